#pragma once
// The surtitle tab: a header with the view switch and, by view, the output tabs and
// switches or the title counter; below it one of four views (import, edit, output,
// run). In the output and run views the screen owns the keyboard: a key press that no
// focused child takes turns into an action on the output service.
//
// The screen is built once at start and lives for the whole run. It binds the output
// service to the current production's titles and follows the state's change signal
// for it until the screen goes. The output view is made once and kept (its collapsed
// sections and own text live there); the other views are made when they are chosen and
// dropped when the operator switches away (the runner starts afresh each time).

#include "utils/keymap/ein_druck.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QStackedLayout;
class QTimer;
class QVBoxLayout;

namespace kulisso {

class IoButton;

class AppState;
class AusgabeDienst;
class PrimaryButton;
class UebertitelFahren;
struct AusgabeKonfig;

enum class _Ansicht { einlesen, bearbeiten, ausgabe, fahren };

// "Einlesen" / "Import", "Bearbeiten" / "Edit", "Ausgabe" / "Output", "Fahren" / "Run".
QString _ansichtLabel(_Ansicht a, const QObject* kontext);

// ---- The screen ---------------------------------------------------------------------

class _AnsichtWahl;

// One switch of the header: icon and label in a rounded box, filled in its colour
// while active, grey otherwise.
class _KopfSchalter : public Hoverable {
    Q_OBJECT
public:
    explicit _KopfSchalter(QWidget* parent = nullptr);
    void setzen(bool aktiv, const QColor& farbe, Icon icon, const QString& label, const QString& tooltip,
                std::function<void()> aktion);
    bool aktiv() const { return aktiv_; }
    QString label() const { return label_; }
    QColor farbe() const { return farbe_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;
    bool event(QEvent* e) override;

private:
    bool aktiv_ = false;
    QColor farbe_;
    Icon icon_;
    QString label_;
    QTimer* tipUhr_ = nullptr;  // the tooltip shows 400 ms after the pointer came
};

class UebertitelScreen : public StandAnsicht {
    Q_OBJECT
public:
    UebertitelScreen(AppState& state, AusgabeDienst& dienst, QWidget* parent = nullptr);
    ~UebertitelScreen() override;

    AppState& state() const { return state_; }
    AusgabeDienst& dienst() const { return dienst_; }

    // ---- State
    _Ansicht _ansicht = _Ansicht::bearbeiten;
    bool _zweiteZeigen = false;
    // The runner while the run view shows; null otherwise.
    QPointer<UebertitelFahren> _fahrenSchluessel;

    // The focus target of the screen's keys.
    QWidget* fokus() const { return fokus_; }
    // Whether the surtitle tab is the visible tab.
    bool tabSichtbar() const;

    // Shows a view (rebuilding); the same view again changes nothing.
    void ansichtSetzen(_Ansicht a);
    // To the editor, with the second-language lines shown when `zweite` (never hidden
    // again): the import's completion and the settings panel's second-language hint.
    void zuBearbeiten(bool zweite);
    // The key handling of the screen; true when the key was taken.
    bool _taste(const QKeyEvent& e);

    // ---- Parts, for the tests
    QWidget* inhalt() const { return inhalt_; }
    QWidget* kopf() const { return kopf_; }
    _AnsichtWahl* ansichtWahl() const { return wahl_; }
    // Where the view switch shows the segment of `a`, on the screen.
    QRect ansichtSegment(_Ansicht a) const;
    QWidget* leerAnsicht() const { return leer_; }
    QList<QWidget*> ausgangReiter() const;
    _KopfSchalter* testbildSchalter() const { return testbildSchalter_; }
    _KopfSchalter* ausgabeSchalter() const { return ausgabeSchalter_; }
    QWidget* zaehler() const { return zaehler_; }

protected:
    void aufbauen() override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // A change of language makes the editor and the import view again in the new one
    // (their words are set once when they are made); the output and the running view
    // stay, they follow the change themselves.
    void changeEvent(QEvent* e) override;

private:
    EinDruck einDruck_;  // a held key acts once

    void binden();
    void kopfBauen();
    void kopfAktualisieren();
    void inhaltBauen();
    void tourWunschPruefen();

    AppState& state_;
    AusgabeDienst& dienst_;
    QPointer<AppState> letzterState_;
    QPointer<AusgabeDienst> letzterDienst_;
    QMetaObject::Connection quelleVerbindung_;

    QWidget* fokus_ = nullptr;
    QStackedLayout* stapel_ = nullptr;  // empty view / column
    QWidget* leer_ = nullptr;
    PrimaryButton* leerKnopf_ = nullptr;
    QWidget* spalte_ = nullptr;
    QVBoxLayout* spaltenLayout_ = nullptr;
    QWidget* kopf_ = nullptr;
    _AnsichtWahl* wahl_ = nullptr;
    QWidget* reiterLeiste_ = nullptr;
    QWidget* reiterZeile_ = nullptr;
    QHBoxLayout* reiterLayout_ = nullptr;
    QString reiterStand_;
    // The tab row's add button, remade with the tabs; its words follow the language.
    IoButton* ausgangDazu_ = nullptr;
    _KopfSchalter* testbildSchalter_ = nullptr;
    _KopfSchalter* ausgabeSchalter_ = nullptr;
    QWidget* zaehlerLeiste_ = nullptr;
    QWidget* zaehler_ = nullptr;
    QWidget* inhalt_ = nullptr;  // the view shown
    std::optional<_Ansicht> inhaltAnsicht_;
    QWidget* ausgabe_ = nullptr;  // the output view, made on first use and kept
    bool tourGeplant_ = false;
};

}  // namespace kulisso
