#pragma once
// The layout of the fly-bar drawing (_ZugplanZeichnung) as its layout and its painting
// share it: what a layout puts where, what a bar keeps of its last layout, and where a
// mark's label and the whole mark lie.

#include "models/licht_technik.h"
#include "screens/licht/licht_zugplan.h"
#include "utils/licht/zugplan.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

struct _ZugplanZeichnung::Lage {
    struct Marke {
        QString id, zugId, titel, unter;
        QString titelKurz, unterKurz;  // as they fit into the label
        double y = 0;
        std::optional<double> meter;
        int reihe = 0;
        double versatz = 0;
        double breite = 0;
        QColor farbe;
    };
    struct Zeile {
        QString id, name;
        double y = 0;
        bool gasse = false;
        QColor farbe;  // the bar's display colour
        QColor linie;  // its own colour (dots, lines)
        int ohnePlatz = 0;
        QRectF schild;
        QString hoehe;      // the trim height, empty without one
        QRectF hoeheRect;
        bool operator==(const Zeile&) const = default;
    };
    ZugplanMasse masse{.breite = 600, .buehneM = 16, .zeilen = 0, .rand = 40, .zeilenHoehe = 70, .zeilenHoehen = {},
                       .oben = 22, .untenRaum = 44, .zusatzHoehe = 26};
    QStringList zugIds;
    QList<Zeile> zeilen;
    QList<Marke> marken;
};

struct _ZugplanZeichnung::ZugMemo {
    bool gueltig = false;
    double breite = 0;
    double buehneM = 0;
    double ausgelegtBei = 0;  // the production's stage width when the marks were made
    bool englisch = false;
    QString schriften;  // the labels' fonts
    Zug zug;
    QList<Fixture> teile;
    QList<Lage::Marke> marken;  // without their rows' y
    int reihen = 1;
    int ohne = 0;
    double extra = 0;
    // The labels' rows and offsets at the last widths (newest first).
    struct Platz {
        double breite = 0, buehneM = 0;
        QList<int> reihe;
        QList<double> versatz;
        int reihen = 1;
    };
    QList<Platz> plaetze;
};

// Where a mark's label lies: `versatz` beside x, in label row `reihe` under the bar's
// line at y, `breite` wide.
QRectF schildRect(double x, double y, double versatz, int reihe, double breite);
// What one mark paints: its dot, the leader down to its label and the label, with room
// for pens and antialiasing.
QRectF markenRect(const QPointF& dot, double versatz, int reihe, double breite);

}  // namespace kulisso
