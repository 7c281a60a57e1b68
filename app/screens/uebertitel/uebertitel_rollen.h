#pragma once
// The surtitle editor's handling of roles: the choice values shared by the roles menu
// and the inspector's drop-down, resolving a choice to a role name (creating the role
// from the cast, the house ensemble or a typed name), giving a voice or a line a role,
// the roles section of the sidebar and the colour dialog of a role.

#include "models/uebertitel_titel.h"
#include "screens/uebertitel/uebertitel_bearbeiten_basis.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kulisso {

class AppState;
class _InlineName;

// A choice is "" (no role), a role name, or one of these marker values.
QString _wahlVorschlag(const QString& name);  // U+0001 "vorschlag:" name
QString _wahlNeu();                           // U+0001 "neu"
QString _wahlKopfBesetzung();                 // header entries, never chosen
QString _wahlKopfEnsemble();

struct _RollenEintrag {
    enum class Art { ohne, name, kopf, vorschlag, neu };
    Art art = Art::ohne;
    QString text;
    QString wert;
};
// The entries of the roles menu and of a voice's drop-down, for a voice with that role.
QList<_RollenEintrag> _rollenEintraege(const AppState& s, const QString& stimmenRolle);

// The colour that stands for a voice: its role's, else its own, else medium grey.
int64_t _farbeVon(const AppState& s, const UebertitelStimme& st, const QWidget* bezug = nullptr);

// One row of the sidebar's role list: every role, then names only voices use.
struct _RollenZeile {
    QString name;
    int64_t farbe = 0;
    int titel = 0;  // titles in which the role speaks
    bool operator==(const _RollenZeile&) const = default;
};
QList<_RollenZeile> _rollenListe(const AppState& s);

// The id of the role named exactly `name`, created with `farbe` when there is none.
std::optional<QString> _rolleSicher(AppState& s, const QString& name, int64_t farbe);
// Resolves a choice to a role name; asks for the name of a new role in a dialog.
void _rollenName(UebertitelBearbeitenSteuerung& ed, const QString& wahl, std::function<void(std::optional<QString>)> fertig);
// Gives voice `stimme` of the title the role of the choice, with that role's colour.
void _rolleZuweisen(UebertitelBearbeitenSteuerung& ed, const QString& titelId, int stimme, const std::optional<QString>& wahl);
// Opens the roles menu below `unter`; with `zeile` the choice goes to that line only.
void _rollenMenue(UebertitelBearbeitenSteuerung& ed, QWidget* unter, const QString& titelId, int stimme,
                  std::optional<int> zeile = std::nullopt);

// The twelve palette colours to pick a role's colour from; closes on a click.
class _RollenFarbeDialog : public QDialog {
    Q_OBJECT
public:
    _RollenFarbeDialog(int64_t aktuell, bool englisch, QWidget* parent = nullptr);
    std::optional<int64_t> ergebnis() const { return m_ergebnis; }
    QList<QToolButton*> knoepfe() const { return m_knoepfe; }

private:
    std::optional<int64_t> m_ergebnis;
    QList<QToolButton*> m_knoepfe;
};

// The "Roles" section of the editor's sidebar.
class _RollenBereich : public QWidget {
    Q_OBJECT
public:
    _RollenBereich(UebertitelBearbeitenSteuerung& ed, QWidget* parent);
    void build();

    // For the tests.
    QLineEdit* anlegenFeld() const { return m_anlegen; }
    QPushButton* uebernehmenKnopf() const { return m_uebernehmen; }
    QLabel* hinweis() const { return m_hinweis; }
    _InlineName* nameFeld(const QString& name) const;
    QToolButton* farbPunkt(const QString& name) const;
    QLabel* anzahl(const QString& name) const;
    QStringList namen() const;

private:
    struct Zeile {
        QWidget* w = nullptr;
        QToolButton* punkt = nullptr;
        _InlineName* name = nullptr;
        QLabel* anzahl = nullptr;
        int64_t farbe = 0;
    };
    Zeile* zeileFuer(const QString& name);
    void umbenennen(const QString& name, const QString& text);
    void farbeWaehlen(const QString& name);

    UebertitelBearbeitenSteuerung& m_ed;
    QVBoxLayout* m_zeilenLayout = nullptr;
    QHash<QString, Zeile> m_zeilen;
    QStringList m_reihe;
    QLineEdit* m_anlegen = nullptr;
    QPushButton* m_uebernehmen = nullptr;
    QLabel* m_hinweis = nullptr;
};

}  // namespace kulisso
