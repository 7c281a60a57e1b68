#pragma once
// What the run sheets and the task chart of a set change show, worked out without a
// widget: the text of a run-sheet line, and where the chart puts its rows, bars,
// planned-time line and scale labels in a given width (logical pixels). The views
// only paint these.

#include "models/licht_technik.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppLocalizations;

// "Baum, hoch, Bühne → Lager": what, the action and from → to, the empty ones left out.
QString laufzettelBeschreibung(const UmbauAufgabe& a);
// "45 s · 1:30": the start and, with a length, the length.
QString laufzettelZeit(const UmbauAufgabe& a);

// The chart's rows: every person of every task, in the tasks' order, once each (two
// spellings differing only in case are one person, shown as first written).
QStringList umbauBalkenNamen(const Umbau& umbau);

struct UmbauBalken {
    int zeile = 0;
    QRectF rechteck;
    bool konflikt = false;
    QString was;
    QString tipp;  // "Wand · 0 bis 20 s"
};
struct UmbauBalkenText {
    QRectF rechteck;
    QString text;
};
struct UmbauBalkenLage {
    static constexpr double kZeile = 26;
    static constexpr double kNamen = 110;

    QStringList namen;           // row i at top i × 26
    double spur = 100;           // the track width
    int64_t skala = 10;          // seconds across the track
    bool zuLang = false;
    QList<UmbauBalken> balken;
    std::optional<double> planX;              // the planned-time line
    std::optional<UmbauBalkenText> planText;  // "Zeit 30 s"
    bool planRechts = false;                  // the label right-aligned in its box
    QList<UmbauBalkenText> skalaTexte;
    double hoehe = 20;           // rows, the area's 4 and the 16 for the labels
    double breite() const { return kNamen + spur; }
    double x(double sekunden) const { return kNamen + sekunden / double(skala) * spur; }
};
// The chart of one change in `breite`: the track is the width less 110 for the names,
// at least 100; a time t lies at 110 + t / S × track, S the largest of the needed time,
// the planned one and 10 s.
UmbauBalkenLage umbauBalkenLage(const Umbau& umbau, std::optional<int64_t> geplant, const QSet<QString>& konflikte,
                                double breite, const AppLocalizations& l);

}  // namespace kulisso
