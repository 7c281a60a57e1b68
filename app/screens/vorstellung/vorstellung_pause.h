#pragma once
// The interval clock: the dialog that gives the performance clock or the second
// stopwatch a target (an interval length or the time the show resumes), and what the
// clock's chip shows while it has one (the time remaining, coloured by warning level,
// and when the show resumes). The reading of the input and the levels are
// utils/vorstellung/pausenuhr.

#include "utils/vorstellung/pausenuhr.h"
#include "utils/vorstellung/vorstellung_uhr.h"
#include "views/dialoge/app_dialog.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kulisso {

// The colour of a level: `ruhig` the usual colour; `zehn` amber, `fuenf` orange,
// `drei` and `ueberzogen` red (darker red in the dark theme).
QColor pausenFarbe(PausenStufe stufe, const QColor& ueblich, bool dunkel);

// What a clock's chip shows while the clock has a target.
struct PausenAnzeige {
    QString zeit;         // remaining HH:MM:SS, "-" in front once over
    QColor zeitFarbe;
    QString status;       // "überzogen" / "over", else "Wiederbeginn 20:38" / "Back at 20:38"
    QColor statusFarbe;
    PausenStufe stufe = PausenStufe::ruhig;
};
// `zielMs` > 0: the target; `uhrMs`: the clock's value; `textFarbe`: the chip's usual
// text colour; `kontext`: the widget whose language the texts follow.
PausenAnzeige pausenAnzeige(int64_t zielMs, int64_t uhrMs, const QDateTime& jetzt, const QColor& textFarbe,
                            bool dunkel, const QObject* kontext);

// The dialog. `zielMs`: the clock's present target (0: none); `anwenden` receives the
// new target in ms (0: back to a plain stopwatch) and the dialog closes.
class PausenFenster : public AppDialog {
    Q_OBJECT
public:
    PausenFenster(QWidget* parent, int64_t zielMs, std::function<void(int64_t)> anwenden, WandUhr uhr = {});

    QLineEdit* feld() const { return feld_; }
    QLabel* fehler() const { return fehler_; }
    // Null while the clock has no target.
    QPushButton* zurueckKnopf() const { return zurueck_; }
    QPushButton* startKnopf() const { return start_; }
    // The quick choice of `minuten` (10, 15, 20, 25, 30).
    QPushButton* schnellKnopf(int minuten) const;

    // Applies the typed input: the target, or the error text and the dialog stays.
    void eingabeAnwenden();

private:
    struct Teile;
    static Teile* teileBauen(QWidget* kontext, int64_t zielMs);
    PausenFenster(QWidget* parent, Teile* teile, int64_t zielMs, std::function<void(int64_t)> anwenden, WandUhr uhr);
    void uebergeben(int64_t ms);

    std::function<void(int64_t)> anwenden_;
    WandUhr uhr_;
    QLineEdit* feld_ = nullptr;
    QLabel* fehler_ = nullptr;
    QPushButton* zurueck_ = nullptr;
    QPushButton* start_ = nullptr;
    QList<QPushButton*> schnell_;
};

// Opens the dialog over `kontext` (non-blocking); returns it.
PausenFenster* pausenFenster(QWidget* kontext, int64_t zielMs, std::function<void(int64_t)> anwenden,
                             WandUhr uhr = {});

}  // namespace kulisso
