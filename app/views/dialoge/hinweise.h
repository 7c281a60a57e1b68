#pragma once
// Notices: short message cards floating at the bottom of the window, one at a time;
// later ones wait their turn. A `HinweisHost` attached to a widget (the root view)
// shows them over that widget; every view below finds it with `HinweisHost::von`.
//
// `showUndoSnack` is the notice offered after a deletion.

#include "views/stil/icons.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;
class QLabel;
class QPushButton;
class QToolButton;

namespace kulisso {

class AppLocalizations;

struct HinweisAktion {
    QString text;
    std::optional<Icon> icon;
    std::function<void()> aktion;
};

struct Hinweis {
    QString text;
    int dauerMs = 4000;      // display time; the default is the common one for notices
    QString schluessel;      // object name of the card, for tests and the tours
    std::optional<Icon> icon;
    std::optional<HinweisAktion> aktion;  // the action hides the notice, then runs
    bool schliessenKnopf = false;         // a × that only hides the notice
    int breite = 0;                        // 0: up to 560, as the window allows
    // A fill of its own (green for success, red for failure); text then in white.
    std::optional<QColor> farbe;
};

// The fills of success and failure notices (failure: darker in the dark theme).
QColor hinweisGruen();
QColor hinweisRot();

// One notice card; built by the host.
class HinweisKarte : public QWidget {
    Q_OBJECT
public:
    HinweisKarte(const Hinweis& hinweis, QWidget* parent);
    QLabel* textLabel() const { return text_; }
    QPushButton* aktionKnopf() const { return aktion_; }
    QToolButton* schliessenKnopf() const { return schliessen_; }
    QString text() const;

signals:
    void aktionGewaehlt();
    void schliessenGewaehlt();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void farbenSetzen();
    std::optional<Icon> icon_;
    std::optional<Icon> aktionIcon_;
    std::optional<QColor> farbe_;
    QLabel* iconLabel_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* aktion_ = nullptr;
    QToolButton* schliessen_ = nullptr;
};

class HinweisHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kStandardDauerMs = 4000;
    static constexpr int kAbstand = 16;  // from the bottom and side edges

    // Shows notices over `flaeche`; owned by it.
    explicit HinweisHost(QWidget* flaeche);

    // The host of `kontext` or of its nearest ancestor that has one; null when none.
    static HinweisHost* von(const QWidget* kontext);

    // Shows `hinweis` now, or when the ones before it are done.
    void zeigen(const Hinweis& hinweis);
    // Hides the notice showing and shows `hinweis` at once, ahead of any waiting.
    void sofortZeigen(const Hinweis& hinweis);
    // Hides the notice showing; the next waiting one follows.
    void verbergen();

    HinweisKarte* karte() const { return karte_; }
    // The display time of the notice showing, in ms.
    int anzeigeDauer() const;
    int wartend() const { return int(warteschlange_.size()); }

signals:
    void gezeigt(kulisso::HinweisKarte* karte);
    void verborgen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void naechsten();
    void platzieren();

    QWidget* flaeche_;
    QPointer<HinweisKarte> karte_;
    QQueue<Hinweis> warteschlange_;
    QTimer* uhr_;
};

// What the undo button of a deletion notice takes back: exactly the change that was
// just made, not whatever happens to be on top of the undo history then.
struct UndoZiel {
    // Whether that change can still be taken back (false once something else changed
    // the production in between, or when there is nothing to undo).
    std::function<bool()> moeglich;
    std::function<void()> zuruecknehmen;
};

// The notice after a deletion: a trash icon, `label` + " gelöscht", the button
// "Rückgängig" and a close button, 340 wide, for 5 s. The notice that is showing goes
// at once. "Rückgängig" hides the notice and, when `ziel.moeglich()` holds, calls
// `ziel.zuruecknehmen()`. Call it only after a deletion that changed something.
// Returns false (and shows nothing) when no notice host is above `kontext`.
bool showUndoSnack(QWidget* kontext, const QString& label, UndoZiel ziel);
// What the question before such a deletion says of it, after its first sentence: that
// the notice's "Rückgängig" takes it back right after (a deletion offered with the undo
// notice is not for ever).
QString rueckgaengigSatz(const AppLocalizations& l);

// Shows `text` at once under the key `schluessel` (red when `fehler`) on the notice host
// above `kontext`; nothing when there is none. The outcome of an export, for instance.
void hinweisSofort(QWidget* kontext, const QString& text, const QString& schluessel, bool fehler);

}  // namespace kulisso
