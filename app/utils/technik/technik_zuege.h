#pragma once
// The drawing of the stage-technology bars: the technical fly bars in cross-section,
// upstage first, with the light department's fixtures as dots, the scenery pieces as
// boxes under each bar and a label with each bar's load. `technikZeichnung` lays it out
// for a width (pixels) from the production, with the centres of pieces being dragged;
// `technikZeichnungMalen` paints it over the shared bar-plan painter. The view adds the
// pointer: its hit areas are the rectangles laid out here.

#include "utils/licht/zugplan.h"
#include "utils/technik/buehnenbild.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

class QPainter;

namespace kulisso {

class AppLocalizations;

struct TechnikTeilKasten {
    const RigItem* teil = nullptr;
    QRectF rechteck;
    bool ziehbar = false;  // a width narrower than the stage
    QString text;          // `rigBandText` with the stage width, "?" when empty
};
struct TechnikZugZeile {
    const Zug* zug = nullptr;
    double y = 0;
    QRectF strich;            // the line's hit strip: a tap hangs a new piece there
    QList<QPointF> lichter;   // centres of the light department's fixtures on the bar
    QList<TechnikTeilKasten> teile;
    QRectF schild;            // the bar's label
    QString last;             // its load text; empty without load and limit
    LastZustand zustand = LastZustand::offen;
};
struct TechnikZeichnung {
    ZugplanMasse masse;
    double schritt = 1;                         // ruler step in metres
    double hoehe = 0;                           // `unten` + 34
    QList<std::pair<double, QString>> skala;    // x and text of each ruler label
    QList<TechnikZugZeile> zuege;
};

// 20 × the most pieces on one bar (at least 1) + 44, at least 70.
double technikZeilenHoehe(const Production& p);
// The drawing `breite` wide; `mitten` holds the live centre (metres) of each piece
// being dragged.
TechnikZeichnung technikZeichnung(const Production& p, double breite, const QHash<QString, double>& mitten,
                                  const AppLocalizations& l);
// The centre a drag starts from: where the piece is drawn now.
double technikZiehStart(const RigItem& teil, double buehneM);
// The live centre after `distanz` pixels of horizontal movement since the start.
double technikZiehMitte(const TechnikZeichnung& z, double start, double distanz, double buehneM, double breite);

struct TechnikMalStand {
    std::optional<QString> zug;       // selected bar
    std::optional<QString> teil;      // selected piece
    std::optional<QString> zugUeber;  // bar label under the pointer
    bool dunkel = false;
    std::optional<QString> zugGedrueckt;  // bar label held down: drawn at 96 %
};
void technikZeichnungMalen(QPainter& p, const Production& prod, const TechnikZeichnung& z, const TechnikMalStand& stand,
                           const AppLocalizations& l);

}  // namespace kulisso
