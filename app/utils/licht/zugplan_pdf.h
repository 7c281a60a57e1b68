#pragma once
// The setup plan as a PDF: the fly bars seen from the audience in page groups, each bar
// with its fixtures' dots and label boxes (wings with their stands), the table of
// fixtures at further places, and one page per light stage plan with every placed
// fixture's symbol and beam. Built from a copy of the production in the language of the
// table given; runs on any thread.

#include "utils/licht/zugplan.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/ton_video/stageplot.h"

#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

struct Grundbuehne;
class AppLocalizations;

// The usable width of a landscape A4 page: every bar drawing is this wide.
inline constexpr double kZugplanPdfBreite = 841.89 - 60;
inline constexpr double kBuehnenplanPlatzBreite = kZugplanPdfBreite;
inline constexpr double kBuehnenplanPlatzHoehe = 450;
// The largest drawing height of a page group of more than one bar.
inline constexpr double kZugplanGruppenHoehe = 440;

// ---- Page groups and measures ------------------------------------------------------

// Splits the bars into page groups whose drawing (`hoehe` of a list) stays within 440
// points; a bar higher than that alone forms its own group.
QList<QList<const Zug*>> zugplanPdfTeile(const std::function<double(const QList<const Zug*>&)>& hoehe,
                                         const QList<const Zug*>& zuege);

// The side margin of every group: the longest bar label with its trim height.
double _pdfRand(const Production& p, const AppLocalizations& l);
// The room a bar needs below its line: label rows of its parts, or its stands.
double zugplanPdfUntenRaum(const Production& p, const Zug& zug, const AppLocalizations& l);
// The row heights of a group: for every bar but the last its room below plus 12.
QList<double> zugplanPdfAbstaende(const Production& p, const QList<const Zug*>& zuege, const AppLocalizations& l);
// The PDF scale of a group.
ZugplanMasse masseFuer(const Production& p, const QList<const Zug*>& zuege, const AppLocalizations& l);

struct ZugplanPdfLage {
    double breite = 0;  // box width
    double mitte = 0;   // x of the box centre
    int reihe = 0;      // label row, 0 right under the bar
};
// The label boxes of the parts of a bar that have a place on it; none for a wing.
QHash<QString, ZugplanPdfLage> zugplanPdfLage(const Production& p, const Zug& zug, const AppLocalizations& l);
// The second line of a label box: side, rope, note.
QString _pdfUnterzeile(const Fixture& f, const AppLocalizations& l);
// The text colour on a bar colour: dark above a luminance of 0.45, else white.
QColor schriftAuf(const QColor& farbe);

// The drawing of one page group; `hinten` for the first group, `vorn` for the last.
pdf::BlockPtr zeichnungFuer(const Production& p, const QList<const Zug*>& zuege, bool hinten, bool vorn,
                            const AppLocalizations& l);

// ---- Stage plans --------------------------------------------------------------------

struct Querseite {
    QRectF ausschnitt;  // in points
    bool gedreht = false;
    double skala = 1;   // points per unit of drawing width (the drawing is 1 wide)
};
// The part of a stage drawing a page shows, whether it is turned (higher than wide) and
// its scale to fit 781.89 × 450 points.
Querseite buehnenplanAufQuerseite(const PlotMass& mass, const Grundbuehne* plan, const QList<QPointF>& orte);

// The ink of a fixture's symbol and beam: its plan colour darkened by its luminance, or
// B98A12 without one.
QColor pdfPlanFarbe(const Fixture& f);
// The label and the second line of a fixture's mark.
std::pair<QString, QString> pdfMarkenText(const Fixture& f);
// Paints the symbol of a fixture centred on `o` in an 18-point cell, in page coordinates
// (y down); the angle turns "leiste", "stripe" and "nebel". Leaves pen and font set,
// the brush empty.
void pdfZeichen(QPainter& p, const Fixture& f, QPointF o, std::optional<double> winkel);
// Paints the beams of the fixtures with an angle over a drawing `w` × `h` points whose
// width is `mass.breite` units.
void pdfRichtungen(QPainter& p, const QList<std::pair<const Fixture*, PlanOrt>>& orte, double w, double h,
                   const PlotMass& mass);
// Paints the mark of a fixture (symbol, label, second line) at its place.
void pdfMarke(QPainter& p, const Fixture& f, const PlanOrt& ort, double w, double h);

// ---- The document -------------------------------------------------------------------

// The document's bytes; `bilder` maps a ground-plan id to the PNG of that plan.
QByteArray zugplanPdfBytes(const Production& p, const QHash<QString, QByteArray>& bilder, bool leereAus,
                           const AppLocalizations& l);
// The same on the thread pool, from a copy taken now.
QFuture<QByteArray> zugplanPdf(const Production& p, const QHash<QString, QByteArray>& bilder, bool leereAus,
                               const AppLocalizations& l);

}  // namespace kulisso
