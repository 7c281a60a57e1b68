/*
 * Draws the theatre shapes of a ground plan and supplies their labels and groups in German or
 * English. A drawing call looks the key up in a static table of functions and runs the match on a
 * Former, which turns fractions of the target rectangle into coordinates and holds the paints. The
 * shape list with its sizes, the English labels and the drawing functions are three separate
 * tables joined only by the key, so a new shape needs an entry in each. The preview class fits one
 * shape into a given size and draws a plain rectangle when the key has no drawing.
 */
#include "utils/grundbuehne/theater_shapes.h"

#include "l10n/app_localizations.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace kulisso {

namespace {

constexpr double kPi = std::numbers::pi;

struct Beschriftung {
    const char* key;
    const char* en;
};

// English labels; the German ones are the table's.
constexpr Beschriftung kEnglisch[] = {
    {"stuhl", "Chair"},         {"sessel", "Armchair"},       {"sofa", "Sofa"},
    {"hocker", "Stool"},        {"tisch", "Table"},           {"rundtisch", "Round table"},
    {"bank", "Bench"},          {"bett", "Bed"},              {"regal", "Shelf"},
    {"podest", "Rostrum"},      {"treppe", "Stairs"},         {"rampe", "Ramp"},
    {"stellwand", "Flat"},      {"vorhang", "Curtain"},       {"tuer", "Door"},
    {"fenster", "Window"},      {"saeule", "Column"},         {"drehbuehne", "Revolve"},
    {"rundhorizont", "Cyclorama"}, {"praktikabel", "Practical"}, {"scheinwerfer", "Lantern"},
    {"lautsprecher", "Speaker"}, {"monitor", "Stage monitor"}, {"mikrofon", "Microphone"},
    {"person", "Person"},       {"fluegel", "Grand piano"},   {"klavier", "Upright piano"},
    {"notenpult", "Music stand"}, {"pflanze", "Plant"},       {"kiste", "Crate"},
    {"teppich", "Rug"},
};

// Everything one drawing needs: the rectangle, the paints and the detail pen, whose
// width a shape may widen for the rest of its drawing.
class Former {
public:
    // `s_` is the shorter side. Radii based on it keep circles round and inside a rectangle that
    // is not square.
    Former(QPainter& p, const QRectF& r, const QBrush& fill, const QPen& stroke)
        : p_(p), r_(r), fill_(fill), stroke_(stroke), s_(std::min(r.width(), r.height())) {
        // Only colour and width come from the stroke. Its dash pattern, caps and joins are
        // dropped, so details are solid even for a dashed element.
        detail_ = QPen(stroke.color(), stroke.widthF(), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    }

    // Maps fractions to coordinates, with (0, 0) at the top left and (1, 1) at the bottom right.
    // In a rectangle at (100, 50) of size 40 × 20, pt(0.25, 0.5) is (110, 60).
    QPointF pt(double fx, double fy) const { return {r_.left() + fx * r_.width(), r_.top() + fy * r_.height()}; }
    QPointF c() const { return r_.center(); }
    double s() const { return s_; }
    double w() const { return r_.width(); }
    double h() const { return r_.height(); }
    QPainter& p() { return p_; }
    const QPen& stroke() const { return stroke_; }

    // The factor applies to the original stroke width, not the current one, so calls do not add
    // up: breite(2) followed by breite(1.5) gives 1.5 times. It lasts until the next breite or
    // grundbreite, which is why shapes draw their thin parts first or reset it.
    void breite(double faktor) { detail_.setWidthF(stroke_.widthF() * faktor); }
    void grundbreite() { detail_.setWidthF(stroke_.widthF()); }

    // The corners are given as fractions, the radius as a fraction of the shorter side: 0.05 in a
    // 60 × 40 rectangle is 2. Fill and outline are separate passes so that either can be left out.
    void rrect(double x1, double y1, double x2, double y2, double r, bool doFill = true, bool doStroke = true) {
        const QRectF box = QRectF(pt(x1, y1), pt(x2, y2)).normalized();
        const double rad = r * s_;
        if (doFill) zeichne(Qt::NoPen, fill_, [&] { p_.drawRoundedRect(box, rad, rad); });
        if (doStroke) zeichne(detail_, Qt::NoBrush, [&] { p_.drawRoundedRect(box, rad, rad); });
    }
    void kreisGefuellt(QPointF m, double rad, const QBrush& b) {
        zeichne(Qt::NoPen, b, [&] { p_.drawEllipse(m, rad, rad); });
    }
    void kreisUmriss(QPointF m, double rad, const QPen& pen) {
        zeichne(pen, Qt::NoBrush, [&] { p_.drawEllipse(m, rad, rad); });
    }
    void kreisUmriss(QPointF m, double rad) { kreisUmriss(m, rad, detail_); }
    // `f` is a radius, not a diameter: 0.38 covers 76 % of the shorter side.
    void disc(double f) {
        kreisGefuellt(c(), f * s_, fill_);
        kreisUmriss(c(), f * s_);
    }
    void ring(double f) { kreisUmriss(c(), f * s_); }
    void line(QPointF a, QPointF b) {
        zeichne(detail_, Qt::NoBrush, [&] { p_.drawLine(a, b); });
    }
    void line(double x1, double y1, double x2, double y2) { line(pt(x1, y1), pt(x2, y2)); }
    void pfadFuellenUndUmreissen(const QPainterPath& path) {
        p_.fillPath(path, fill_);
        p_.strokePath(path, detail_);
    }
    void pfad(const QPainterPath& path, const QPen& pen) { p_.strokePath(path, pen); }
    const QBrush& fill() const { return fill_; }
    const QPen& detail() const { return detail_; }

private:
    template <typename F>
    void zeichne(const QPen& pen, const QBrush& brush, F f) {
        // Pen and brush are both set on each call, so nothing carries over from the step before.
        // They are not put back here; drawTheaterShape restores the painter after the whole shape.
        p_.setPen(pen);
        p_.setBrush(brush);
        f();
    }

    // Held by reference, so the painter must outlive this object; the rectangle and the paints are
    // copies.
    QPainter& p_;
    QRectF r_;
    QBrush fill_;
    QPen stroke_;
    QPen detail_;
    double s_;
};

// An open arc of the circle (or ellipse box) `box`, starting at `start` radians and
// sweeping `sweep` radians clockwise on screen. Qt counts angles counter-clockwise.
QPainterPath bogen(const QRectF& box, double start, double sweep) {
    QPainterPath path;
    // Both signs are flipped to get from clockwise radians to Qt's counter-clockwise degrees. The
    // door's start of -π/2 and sweep of π/2 become 90 and -90: from the top, clockwise to the
    // right.
    const double a = -start * 180.0 / kPi, b = -sweep * 180.0 / kPi;
    // Without this move, arcTo would first draw a line from the path's origin to the start of the
    // arc.
    path.arcMoveTo(box, a);
    path.arcTo(box, a, b);
    return path;
}

QRectF kreisBox(QPointF m, double r) { return {m.x() - r, m.y() - r, 2 * r, 2 * r}; }

using Zeichnung = std::function<void(Former&)>;

// Filled once on first use, which C++ guards against concurrent callers, and only read afterwards.
// The order of steps within a shape matters: later fills cover earlier outlines.
const QHash<QString, Zeichnung>& zeichnungen() {
    static const QHash<QString, Zeichnung> tabelle = [] {
        QHash<QString, Zeichnung> t;
        t.insert("stuhl", [](Former& f) {
            f.rrect(0.15, 0.25, 0.85, 0.95, 0.1);
            // Widened only after the seat is drawn, so that just the backrest line is thick.
            f.breite(2.2);
            f.line(0.15, 0.22, 0.85, 0.22);
        });
        t.insert("hocker", [](Former& f) { f.disc(0.38); });
        t.insert("sessel", [](Former& f) {
            f.rrect(0.12, 0.28, 0.88, 0.95, 0.12);
            // Backrest and then armrests are painted over the seat and hide its edges where they
            // overlap.
            f.rrect(0.08, 0.12, 0.92, 0.3, 0.08);
            f.rrect(0.02, 0.28, 0.16, 0.9, 0.06);
            f.rrect(0.84, 0.28, 0.98, 0.9, 0.06);
        });
        t.insert("sofa", [](Former& f) {
            f.rrect(0.06, 0.3, 0.94, 0.96, 0.1);
            f.rrect(0.03, 0.1, 0.97, 0.32, 0.06);
            f.rrect(0.01, 0.3, 0.1, 0.9, 0.05);
            f.rrect(0.9, 0.3, 0.99, 0.9, 0.05);
            f.line(0.5, 0.32, 0.5, 0.94);
        });
        t.insert("tisch", [](Former& f) {
            f.rrect(0.06, 0.14, 0.94, 0.86, 0.05);
            // Outline only: a second fill would double up wherever the fill is translucent.
            f.rrect(0.12, 0.24, 0.88, 0.76, 0.03, false);
        });
        t.insert("rundtisch", [](Former& f) {
            f.disc(0.3);
            // From here on `t` is the table's radius, and the seats are measured by it instead of
            // by the rectangle.
            const double t = 0.3 * f.s();
            const QPen pen(f.stroke().color(), f.stroke().widthF(), Qt::SolidLine, Qt::FlatCap);
            for (int i = 0; i < 4; ++i) {
                // Starts at 45 degrees, which puts the four seats towards the corners, where a
                // square rectangle has the most room.
                const double a = i * kPi / 2 + kPi / 4;
                const QPointF m = f.c() + 1.55 * t * QPointF(std::cos(a), std::sin(a));
                // The arc starts 0.9 before the direction back to the table and sweeps 1.8, so it
                // is centred on that direction. Its nearest point is 1.55 t - 0.5 t = 1.05 t from
                // the centre, just outside the table's edge.
                f.pfad(bogen(kreisBox(m, t / 2), a + kPi - 0.9, 1.8), pen);
            }
        });
        t.insert("bank", [](Former& f) {
            f.rrect(0.03, 0.35, 0.97, 0.95, 0.1);
            f.breite(2);
            f.line(0.03, 0.28, 0.97, 0.28);
        });
        t.insert("bett", [](Former& f) {
            f.rrect(0.08, 0.05, 0.92, 0.95, 0.05);
            f.rrect(0.14, 0.08, 0.86, 0.24, 0.04, false);
        });
        t.insert("regal", [](Former& f) {
            f.rrect(0.02, 0.15, 0.98, 0.85, 0.02);
            // Four dividers, at 0.2 to 0.8, make five compartments.
            for (int i = 1; i <= 4; ++i) f.line(i / 5.0, 0.15, i / 5.0, 0.85);
        });
        t.insert("podest", [](Former& f) {
            f.rrect(0.04, 0.06, 0.96, 0.94, 0.03);
            f.rrect(0.1, 0.14, 0.9, 0.86, 0.02, false);
        });
        t.insert("treppe", [](Former& f) {
            f.rrect(0.06, 0.04, 0.94, 0.96, 0.02);
            for (int i = 1; i <= 6; ++i) {
                // Six lines split the height of 0.92 into seven equal steps: the first lies at
                // about 0.17, the last at about 0.83.
                const double y = 0.04 + i * 0.92 / 7;
                f.line(0.06, y, 0.94, y);
            }
            // The remaining lines form an arrow pointing to the top edge, thicker than the steps
            // so that it stands out from them.
            f.breite(1.6);
            f.line(0.5, 0.9, 0.5, 0.16);
            f.line(0.5, 0.16, 0.4, 0.3);
            f.line(0.5, 0.16, 0.6, 0.3);
        });
        t.insert("rampe", [](Former& f) {
            f.rrect(0.05, 0.08, 0.95, 0.92, 0.02);
            f.line(0.05, 0.92, 0.95, 0.08);
            // As with the stairs, the arrow comes last because the wider pen stays in force.
            f.breite(1.5);
            f.line(0.5, 0.85, 0.5, 0.2);
            f.line(0.5, 0.2, 0.42, 0.33);
            f.line(0.5, 0.2, 0.58, 0.33);
        });
        t.insert("stellwand", [](Former& f) { f.rrect(0, 0.15, 1, 0.85, 0.02); });
        t.insert("vorhang", [](Former& f) {
            QPainterPath zick;
            for (int i = 0; i <= 8; ++i) {
                // Nine points alternate between 0.15 and 0.65 of the height; as 0 and 8 are both
                // even, the curtain starts and ends at the upper level.
                const QPointF q = f.pt(i / 8.0, 0.15 + (i % 2 ? 0.5 : 0));
                if (i == 0) zick.moveTo(q);
                else zick.lineTo(q);
            }
            // Uses its own pen because the detail pen has mitred joins, which would give the folds
            // sharp spikes.
            f.pfad(zick, QPen(f.stroke().color(), 2 * f.stroke().widthF(), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            f.line(0, 0.1, 1, 0.1);
        });
        t.insert("tuer", [](Former& f) {
            f.breite(1.8);
            f.line(0.05, 0.95, 0.05, 0.15);
            // Back to the normal width, so that only the door leaf is thick and not its swing or
            // the threshold.
            f.grundbreite();
            // The quarter circle around the hinge runs from straight up to the right. Its radius
            // follows the height alone, so it always starts at the tip of the leaf, but it meets
            // the end of the threshold at 0.85 only in a square: at 40 × 40 the radius is 32 and
            // the arc ends at x = 2 + 32 = 34.
            f.pfad(bogen(kreisBox(f.pt(0.05, 0.95), 0.8 * f.h()), -kPi / 2, kPi / 2), f.detail());
            f.line(0.05, 0.95, 0.85, 0.95);
        });
        t.insert("fenster", [](Former& f) {
            f.rrect(0, 0.25, 1, 0.75, 0);
            f.line(0, 0.5, 1, 0.5);
        });
        t.insert("saeule", [](Former& f) {
            QColor c = f.stroke().color();
            // The body takes the stroke colour, not the fill, and this alpha replaces the one the
            // stroke brought along.
            c.setAlphaF(0.85f);
            f.kreisGefuellt(f.c(), 0.42 * f.s(), c);
            f.ring(0.42);
        });
        t.insert("person", [](Former& f) {
            f.disc(0.4);
            // Marks the facing direction, towards the top. In a square the disc ends at 0.1, so
            // the line just passes its edge.
            f.line(0.5, 0.5, 0.5, 0.08);
        });
        t.insert("notenpult", [](Former& f) {
            f.kreisGefuellt(f.c(), 0.14 * f.s(), f.fill());
            f.line(0.5, 0.5, 0.5, 0.1);
            f.line(0.28, 0.22, 0.72, 0.22);
        });
        t.insert("fluegel", [](Former& f) {
            QPainterPath k;
            k.moveTo(f.pt(0.1, 0));
            k.lineTo(f.pt(0.9, 0));
            k.quadTo(f.pt(1, 0.45), f.pt(0.72, 0.82));
            k.quadTo(f.pt(0.5, 1), f.pt(0.3, 0.86));
            k.lineTo(f.pt(0.1, 0.86));
            k.closeSubpath();
            f.pfadFuellenUndUmreissen(k);
            // Drawn after the body so that the keyboard covers the body's lower left edge.
            f.rrect(0.08, 0.84, 0.52, 0.98, 0.01);
        });
        t.insert("klavier", [](Former& f) {
            f.rrect(0.02, 0.05, 0.98, 0.7, 0.03);
            f.rrect(0.05, 0.7, 0.95, 0.96, 0.02);
        });
        t.insert("pflanze", [](Former& f) {
            // Half the shorter side. The leaves reach 0.45 q + 0.42 q = 0.87 q from the centre and
            // so stay inside the rectangle.
            const double q = f.s() / 2;
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * kPi / 5;
                // Each leaf is filled on its own, so with a translucent fill the overlaps come out
                // stronger.
                f.kreisGefuellt(f.c() + 0.45 * q * QPointF(std::cos(a), std::sin(a)), 0.42 * q, f.fill());
            }
            f.kreisGefuellt(f.c(), 0.5 * q, f.fill());
            f.kreisUmriss(f.c(), 0.14 * q);
        });
        t.insert("kiste", [](Former& f) {
            f.rrect(0.06, 0.06, 0.94, 0.94, 0.02);
            f.line(0.06, 0.06, 0.94, 0.94);
            f.line(0.94, 0.06, 0.06, 0.94);
        });
        t.insert("teppich", [](Former& f) {
            f.rrect(0.02, 0.03, 0.98, 0.97, 0.03);
            f.rrect(0.1, 0.12, 0.9, 0.88, 0.02, false);
        });
        t.insert("drehbuehne", [](Former& f) {
            f.disc(0.46);
            const double t = 0.46 * f.s();
            f.kreisGefuellt(f.c(), 0.05 * f.s(), f.stroke().color());
            // The arc spans 1.2 radians to either side of the right-hand direction, at 0.62 of the
            // disc's radius.
            f.pfad(bogen(kreisBox(f.c(), 0.62 * t), -1.2, 2.4), f.detail());
            // The end of the arc, at angle 1.2; as y grows downwards it lies at the lower right.
            // The two short lines from it form an arrowhead for clockwise rotation.
            const QPointF e = f.c() + 0.62 * t * QPointF(std::cos(1.2), std::sin(1.2));
            f.line(e, e + QPointF(-0.06 * f.w(), -0.02 * f.h()));
            f.line(e, e + QPointF(-0.01 * f.w(), 0.07 * f.h()));
        });
        t.insert("rundhorizont", [](Former& f) {
            // The ellipse's box is twice as high as the rectangle, so its upper half fills the
            // rectangle exactly: 96 × 42 gives a box of 96 × 84. The sweep runs from the left over
            // the top to the right.
            const QRectF box(f.pt(0, 0), QSizeF(f.w(), 2 * f.h()));
            f.pfad(bogen(box, kPi, kPi), QPen(f.stroke().color(), 2 * f.stroke().widthF()));
        });
        t.insert("praktikabel", [](Former& f) {
            f.rrect(0.04, 0.06, 0.96, 0.94, 0.02);
            // Each line ends 0.12 further left at the bottom than at the top. The first runs from
            // 0.167 to 0.047 and so still stays inside the frame's left edge at 0.04.
            for (int i = 1; i <= 5; ++i) f.line(i / 6.0, 0.06, i / 6.0 - 0.12, 0.94);
        });
        t.insert("scheinwerfer", [](Former& f) {
            f.rrect(0.18, 0.05, 0.82, 0.55, 0.06);
            // The radius follows the width alone, so the lens keeps its proportion to the
            // housing's width but not to its height.
            f.kreisGefuellt(f.pt(0.5, 0.62), 0.26 * f.w(), f.fill());
            f.kreisUmriss(f.pt(0.5, 0.62), 0.26 * f.w());
            f.breite(1.3);
            f.line(0.3, 0.95, 0.5, 0.75);
            f.line(0.7, 0.95, 0.5, 0.75);
        });
        t.insert("lautsprecher", [](Former& f) {
            QPainterPath k;
            k.moveTo(f.pt(0.28, 0));
            k.lineTo(f.pt(0.72, 0));
            k.lineTo(f.pt(1, 1));
            k.lineTo(f.pt(0, 1));
            k.closeSubpath();
            f.pfadFuellenUndUmreissen(k);
            f.kreisUmriss(f.pt(0.5, 0.62), 0.28 * f.w());
            f.kreisUmriss(f.pt(0.5, 0.28), 0.12 * f.w());
        });
        t.insert("monitor", [](Former& f) {
            f.rrect(0.05, 0.1, 0.95, 0.62, 0.04);
            f.rrect(0.14, 0.62, 0.86, 0.94, 0.03, false);
            f.kreisUmriss(f.pt(0.5, 0.36), 0.16 * f.w());
        });
        t.insert("mikrofon", [](Former& f) {
            f.disc(0.2);
            f.ring(0.44);
        });
        return t;
    }();
    return tabelle;
}

}  // namespace

const QList<TheaterShape>& theaterShapes() {
    // Each entry holds key, German label, German group, width and height. The group text doubles
    // as the lookup key in formGruppe, so a new or renamed group must be changed there too.
    static const QList<TheaterShape> t = {
        {"stuhl", "Stuhl", "Möbel", 30, 30},
        {"sessel", "Sessel", "Möbel", 40, 38},
        {"sofa", "Sofa", "Möbel", 78, 34},
        {"hocker", "Hocker", "Möbel", 24, 24},
        {"tisch", "Tisch", "Möbel", 60, 40},
        {"rundtisch", "Rundtisch", "Möbel", 46, 46},
        {"bank", "Bank", "Möbel", 76, 22},
        {"bett", "Bett", "Möbel", 56, 78},
        {"regal", "Regal", "Möbel", 60, 16},
        {"podest", "Podest", "Bühne", 80, 50},
        {"treppe", "Treppe", "Bühne", 48, 60},
        {"rampe", "Rampe", "Bühne", 60, 42},
        {"stellwand", "Stellwand", "Bühne", 84, 10},
        {"vorhang", "Vorhang", "Bühne", 92, 16},
        {"tuer", "Tür", "Bühne", 40, 40},
        {"fenster", "Fenster", "Bühne", 54, 12},
        {"saeule", "Säule", "Bühne", 26, 26},
        {"drehbuehne", "Drehbühne", "Bühne", 72, 72},
        {"rundhorizont", "Rundhorizont", "Bühne", 96, 42},
        {"praktikabel", "Praktikabel", "Bühne", 60, 40},
        {"scheinwerfer", "Scheinwerfer", "Technik", 30, 26},
        {"lautsprecher", "Lautsprecher", "Technik", 28, 34},
        {"monitor", "Bühnenmonitor", "Technik", 32, 20},
        {"mikrofon", "Mikrofon", "Technik", 18, 18},
        {"person", "Person", "Personen", 24, 24},
        {"fluegel", "Flügel", "Instrumente", 72, 92},
        {"klavier", "Klavier", "Instrumente", 62, 26},
        {"notenpult", "Notenpult", "Instrumente", 22, 22},
        {"pflanze", "Pflanze", "Sonstiges", 30, 30},
        {"kiste", "Kiste", "Sonstiges", 30, 30},
        {"teppich", "Teppich", "Sonstiges", 90, 60},
    };
    return t;
}

QString formGruppe(const AppLocalizations& texte, const QString& group) {
    static const QList<std::pair<QString, QString>> gruppen = {
        {"Möbel", "Furniture"}, {"Bühne", "Stage"},          {"Technik", "Tech"},
        {"Personen", "People"}, {"Instrumente", "Instruments"}, {"Sonstiges", "Other"},
    };
    for (const auto& [de, en] : gruppen)
        if (group == de) return texte.waehle(de, en);
    // An unknown group is shown as it stands, in either language.
    return group;
}

QString formBeschriftung(const AppLocalizations& texte, const QString& key) {
    for (const TheaterShape& s : theaterShapes()) {
        if (s.key != key) continue;
        // Only the English text is looked up here. A listed shape without one shows its German
        // label in both languages, and a key that is not listed at all is returned itself.
        for (const Beschriftung& b : kEnglisch)
            if (key == QLatin1String(b.key)) return texte.waehle(s.label, QString::fromUtf8(b.en));
        return s.label;
    }
    return key;
}

bool drawTheaterShape(QPainter& p, const QRectF& rect, const QString& key, const QBrush& fill, const QPen& stroke) {
    const auto it = zeichnungen().constFind(key);
    // Returns before the painter is touched, so the caller can draw a substitute, as the preview
    // does with its rectangle.
    if (it == zeichnungen().constEnd()) return false;
    p.save();
    Former f(p, rect, fill, stroke);
    (*it)(f);
    p.restore();
    return true;
}

QRectF TheaterShapePreview::formRechteck(QSizeF size) const {
    const double a = size.width() - 10, b = size.height() - 10;
    // A height of 0 counts as square, which avoids dividing by zero.
    const double r = shape_.height > 0 ? shape_.width / shape_.height : 1;
    // With a margin of 5 all round, the width is used fully unless the height would then not fit.
    // In 60 × 60 the sofa, 78 × 34, becomes 50 × 21.8 at (5, 19.1); the bed, 56 × 78, would need a
    // height of 69.6 and so becomes 35.9 × 50.
    const double w = a / r > b ? r * b : a;
    const double h = a / r > b ? b : a / r;
    return {5 + (a - w) / 2, 5 + (b - h) / 2, w, h};
}

void TheaterShapePreview::paint(QPainter& p, QSizeF size) const {
    const QRectF r = formRechteck(size);
    const QPen stroke(stroke_, 1.2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!drawTheaterShape(p, r, shape_.key, fill_, stroke)) {
        p.setPen(stroke);
        p.setBrush(fill_);
        p.drawRect(r);
    }
    p.restore();
}

bool TheaterShapePreview::shouldRepaint(const TheaterShapePreview& old) const {
    // Shapes are told apart by key alone; label, group and size are not compared.
    return !(old.shape_.key == shape_.key && old.fill_ == fill_ && old.stroke_ == stroke_);
}

}  // namespace kulisso
