#pragma once
// The bar plan of the light department seen from above: its measures, the metres along
// the bars, the match of fixtures to bars by place name, the colours of bars and wings,
// the label rows under a bar and the stands on a wing. Pure functions of their
// arguments; nothing is cached but the wing palette.

#include "models/production.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace kulisso {

class AppLocalizations;

// The colours of real bars (16) and of wings (14), in the order new ones take them.
const QList<int64_t>& kZugFarben();
const QList<int64_t>& kGassenFarben();

namespace zugplan {

// A metre value with at most two decimals in the language's way (`zahlSchreiben`),
// trailing zeros and mark dropped: 1.5 gives "1,5" ("1.5" in English), 2 gives "2"; ""
// without a value. Without `l`, in the process-wide language.
QString meterText(std::optional<double> m, const AppLocalizations& l);
QString meterText(std::optional<double> m);
// A typed metre value ("2,5 m", "2.5M"), read as the language reads numbers
// (`zahlLesen`); none for an empty text, for one that is no number, and for anything
// that is not a finite number ("inf", "1e999").
std::optional<double> meterAus(const QString& text, const AppLocalizations& l);
// A dragged position snapped to the plan's grid: 0 below 0.15 m, else a multiple of
// 0.05 m (halves away from zero).
double ziehMeter(double m);

}  // namespace zugplan

// ---------------------------------------------------------------------------
// Measures of one drawing

// The measures of one bar-plan drawing in drawing units (pixels or PDF points). Rows
// are the bars, upstage first; the stage spans from `rand` to `breite` − `rand`.
struct ZugplanMasse {
    double breite;
    double buehneM;      // stage width shown across; not above 0 counts as 16 m
    int zeilen;
    double rand;
    double zeilenHoehe;  // every row, unless `zeilenHoehen` is given
    std::optional<QList<double>> zeilenHoehen;
    double oben;         // the first row line lies 34 below it
    double untenRaum;    // between the last row line and the proscenium line
    double zusatzHoehe;  // below the proscenium line

    double zeileY(int i) const;
    double unten() const;
    double hoehe() const { return unten() + zusatzHoehe; }
    double rahmenOben() const { return oben + 14; }
    double mitte() const { return breite / 2; }
    // Units per metre; 0 on a drawing narrower than its two margins.
    double proMeter() const;
    // The x of an offset from the centre line, held on the stage (at the centre when
    // the drawing is narrower than its margins).
    double x(double meter) const;
    // The offset of an x from the centre line, neither rounded nor held (0 when the
    // drawing has no width per metre).
    double meterAusX(double x) const;
    // The ruler step in metres: the first of 1, 2, 5 at least `platz` long, else 10.
    double skalaSchritt(double platz = 44) const;
};

// ---------------------------------------------------------------------------
// Bars, places and parts

// The side margin fitting the longest bar label (`text`, else the name): 4.6 per
// character plus 22, held within 54 … 130.
double zugplanRand(const Production& p, const std::function<std::optional<QString>(const Zug&)>& text = {});
// The signed offset of a part from the centre line: "L" −abstand, "R" +abstand, "M" 0
// (no abstand counts 0); none for any other side: the part is not drawn on its bar.
std::optional<double> meterAbM(const Fixture& f);
// Whether a part is set to the left or the right but has no distance above 0.
bool abstandFehlt(const Fixture& f);
// Where the parts of one bar stand on its plan, in metres from the centre line, in the
// order given: at `meterAbM`; a part set left or right without a distance on its own
// half, the parts so set on one side spread evenly over it in list order, never on the
// centre line; none for a part without a side. A stage width not above 0 counts 16.
QList<std::optional<double>> teileImPlan(const QList<const Fixture*>& teile, double buehneM);
// The fixtures whose place names the bar, in list order.
QList<const Fixture*> teileAmZug(const Production& p, const Zug& zug);
// Where the plan draws a part on its bar (`teileImPlan` among the bar's parts, on the
// production's plan width): a part set left or right without a distance stands on its
// half, not on the centre line. `meterAbM` for a part on no bar.
std::optional<double> meterImPlan(const Production& p, const Fixture& f);
// A real bar and a wing with a colour of its own show it; a wing in one of the two
// first bar colours takes the wing palette by its place among the wings.
int64_t zugFarbe(const Production& p, const Zug& zug);
// Whether a place name denotes a wing ("Gasse …").
bool istGassenOrt(const QString& ort);
// The fixtures' places that name no bar, once each (case ignored), as first written.
QStringList ortVorschlaege(const Production& p);
// Address, channel and name · type of a part, joined by blanks; may be empty.
QString teilTitel(const Fixture& f);
// The fixtures at places that are no bar and that have a place, a name or a channel.
QList<const Fixture*> weitereOrte(const Production& p);
// Whether `weitereOrte` holds the fixture.
bool anWeiteremOrt(const Production& p, const Fixture& f);
// The bars the plan draws: all, or with `leereAus` only those carrying parts.
QList<const Zug*> zuegeImAufbauplan(const Production& p, bool leereAus);
// The number of label rows: the highest row plus one, at least 1.
int reihenZahl(const QList<int>& reihen);

// The second line of a part: its place along the bar (on a wing its side; a side
// without a distance says so), its rope and its note, joined by " · ".
QString _teilUnterzeile(const Fixture& f, const AppLocalizations& l, bool gasse = false);
// "links · Abstand fehlt" / "left · distance missing" (and for the right).
QString _seiteOhneAbstand(const Fixture& f, const AppLocalizations& l);

// ---------------------------------------------------------------------------
// Label rows along a bar

struct ZugSchild {
    double x;  // the wanted centre
    double w;  // the box width
};
struct SchildLage {
    double mitte;
    int reihe;
    bool operator==(const SchildLage&) const = default;
};
// Places the label boxes of one bar in a drawing `breite` wide: boxes of a row never
// overlap; a box that would move further than its play (w/2 − 8) from its place in a
// crowd drops into a lower row. In input order.
QList<SchildLage> schildLage(const QList<ZugSchild>& schilder, double breite);

// ---------------------------------------------------------------------------
// Stands on wings

// The stand's height from the first metre figure in the note ("Gestell 1,5 m hoch").
std::optional<double> gestellHoehe(const Fixture& f);
// The parts on the bar on that side ("L" or "R"): the highest stands first, then those
// without a height in list order.
QList<const Fixture*> gestellTeile(const Production& p, const Zug& zug, const QString& seite);
// Whether the note says more than the stand and its height.
bool gestellZusatzZeigen(const Fixture& f);

}  // namespace kulisso
