#pragma once
// The cast manager: roles of the current production with their first and alternate
// casts, which cast plays tonight, groups, colours and the house ensemble. It keeps
// no copy of the roles; every change goes through the role operations of the state.

#include "views/stand_ansicht.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kulisso {

class AppState;
class CastRolleBox;
struct Role;
template <class W>
class IdListe;

// The object name of the dot of cast `n` of a role.
QString besetzungPunktKey(const QString& roleId, int n);
// The short token of a role: its first letter, with the second one added when another
// role starts with the same letter; "?" for a blank name.
QString roleToken(const QList<Role>& roles, const Role& role);
// The palette colour after `farbe`; a colour outside the palette gives the first one.
int64_t naechsteRollenFarbe(int64_t farbe);

// The content of the cast dialog; follows the state.
class CastManagerDialog : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kBreite = 480;
    static constexpr int kHoehe = 400;
    static constexpr int kMeldungMs = 2000;

    CastManagerDialog(AppState& state, std::function<void(const QString&)> onJumpToRole, QWidget* parent = nullptr);
    ~CastManagerDialog() override;

    AppState& state() const { return state_; }
    bool mitSprung() const { return bool(onJumpToRole_); }
    CastRolleBox* box(const QString& roleId) const;
    QWidget* leerZustand() const { return leer_; }
    QToolButton* alleAufKnopf() const { return alleAuf_; }
    QWidget* ensembleKnopf() const { return ensemble_; }
    QWidget* erklaerung() const { return erklaerung_; }

    // The actions of the title row.
    void rolleAnlegen(bool gruppe);
    void ensembleUebernehmen();
    void alleAufBesetzung(int n);
    // Closes the dialog window, then jumps to the role's first entrance.
    void zurRolle(const QString& roleId);
    // The members of the house ensemble with a name, as "name" or "name · funktion",
    // with the trimmed name to set.
    QList<std::pair<QString, QString>> ensembleEintraege() const;

protected:
    void aufbauen() override;

private:
    void melden(const QString& text, const QString& schluessel);

    AppState& state_;
    std::function<void(const QString&)> onJumpToRole_;
    QLabel* titel_ = nullptr;
    QWidget* ensemble_ = nullptr;
    QToolButton* alleAuf_ = nullptr;
    QWidget* gruppeNeu_ = nullptr;
    QWidget* rolleNeu_ = nullptr;
    QWidget* leer_ = nullptr;
    QLabel* leerTitel_ = nullptr;
    QLabel* leerText_ = nullptr;
    QWidget* listeBereich_ = nullptr;
    QVBoxLayout* liste_ = nullptr;
    QWidget* erklaerung_ = nullptr;
    QLabel* erklaerungText_ = nullptr;
    std::unique_ptr<IdListe<CastRolleBox>> boxen_;
};

// Opens the modal cast dialog over `kontext`. "Fertig"/"Done" saves and closes; a tap
// beside it or Escape closes without that last save. With `onJumpToRole` a role with
// entrances shows a chip that closes the dialog and then calls it with the role's id.
// `geschlossen` runs once when the dialog is closed in any way. The dialog deletes
// itself when closed.
QDialog* showCastManagerDialog(QWidget* kontext, AppState& state,
                               std::function<void(const QString&)> onJumpToRole = {},
                               std::function<void()> geschlossen = {});

}  // namespace kulisso
