/*
 * Paints the test card in layers: grid, picture frame and centre cross, text region with its
 * corner marks, anchor, and last the texts, so that later layers stay visible on top. Line widths
 * and mark lengths grow with linienMass(), while text sizes follow the picture and region heights.
 * paint() changes only the painter, whose state it saves and restores, and reads the four constant
 * fields that shouldRepaint() compares.
 */
#include "utils/uebertitel/testbild_maler.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// The alpha in argb counts unless deckkraft is given, which then replaces it.
QColor testbildFarbe(uint32_t argb, std::optional<double> deckkraft = std::nullopt) {
    QColor c = QColor::fromRgba(argb);
    if (deckkraft) c.setAlphaF(float(*deckkraft));
    return c;
}

void testbildLinie(QPainter& maler, QPointF a, QPointF b, const QColor& farbe, double breite) {
    // Flat caps end the line exactly at a and b, so marks keep their computed length.
    maler.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::FlatCap));
    maler.drawLine(a, b);
}

}  // namespace

// 1920 × 1080 gives 1080 / 540 = 2; 1280 × 400 would give 0.74 and is raised to 1, so lines don't
// get thinner than a pixel.
double TestbildMaler::linienMass() const {
    return std::max(1.0, std::min(groesse.width(), groesse.height()) / 540.0);
}

bool TestbildMaler::shouldRepaint(const TestbildMaler& alt) const {
    return groesse != alt.groesse || bereich != alt.bereich || anker != alt.anker || name != alt.name;
}

void TestbildMaler::paint(QPainter& maler, const QSizeF&) const {
    const double W = groesse.width(), H = groesse.height();
    const double s = linienMass();
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing, true);
    maler.setBrush(Qt::NoBrush);

    // Grid: every 100 pixels, every fifth line lighter.
    for (int x = 0; x <= W; x += 100)
        testbildLinie(maler, {double(x), 0}, {double(x), H}, testbildFarbe(x % 500 == 0 ? 0xFF4A4A4A : 0xFF262626), s);
    for (int y = 0; y <= H; y += 100)
        testbildLinie(maler, {0, double(y)}, {W, double(y)}, testbildFarbe(y % 500 == 0 ? 0xFF4A4A4A : 0xFF262626), s);

    // Picture frame and centre.
    maler.setPen(QPen(Qt::white, 1));
    // A pen of width 1 lies centred on its path. Inset by half a pixel, the frame fills the
    // outermost pixel row and column instead of being half cut off.
    maler.drawRect(QRectF(QPointF(0.5, 0.5), QPointF(W - 0.5, H - 0.5)));
    const QPointF c(W / 2, H / 2);
    testbildLinie(maler, c - QPointF(40 * s, 0), c + QPointF(40 * s, 0), testbildFarbe(0xFF9E9E9E), s);
    testbildLinie(maler, c - QPointF(0, 40 * s), c + QPointF(0, 40 * s), testbildFarbe(0xFF9E9E9E), s);

    // The text region: fill, diagonals, frame.
    maler.fillRect(bereich, testbildFarbe(0xFF26C6DA, 0.12));
    testbildLinie(maler, bereich.topLeft(), bereich.bottomRight(), testbildFarbe(0xFF26C6DA, 0.35), s);
    testbildLinie(maler, bereich.topRight(), bereich.bottomLeft(), testbildFarbe(0xFF26C6DA, 0.35), s);
    maler.setPen(QPen(testbildFarbe(0xFF26C6DA), 2 * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen is 2 * s wide, so an inset of s puts its outer edge exactly on the region's edge.
    maler.drawRect(bereich.adjusted(s, s, -s, -s));

    // Corner marks pointing into the region along its edges.
    const double L = std::min(60 * s, std::min(bereich.width(), bereich.height()) / 3);
    // Half the 3 * s width of the marks, which keeps them inside the region.
    const QRectF e = bereich.adjusted(1.5 * s, 1.5 * s, -1.5 * s, -1.5 * s);
    const QColor gelb = testbildFarbe(0xFFFFEB3B);
    // dx and dy are the signs that lead inward from the corner; y grows downward, so the lower
    // corners have dy = -1.
    struct Ecke {
        QPointF p;
        double dx, dy;
    };
    for (const Ecke& k : {Ecke{e.topLeft(), 1, 1}, Ecke{e.topRight(), -1, 1}, Ecke{e.bottomLeft(), 1, -1},
                          Ecke{e.bottomRight(), -1, -1}}) {
        testbildLinie(maler, k.p, k.p + QPointF(k.dx * L, 0), gelb, 3 * s);
        testbildLinie(maler, k.p, k.p + QPointF(0, k.dy * L), gelb, 3 * s);
    }

    // The anchor of the text.
    maler.setPen(QPen(gelb, 2 * s));
    maler.drawEllipse(anker, 12 * s, 12 * s);
    testbildLinie(maler, anker - QPointF(20 * s, 0), anker + QPointF(20 * s, 0), gelb, 2 * s);
    testbildLinie(maler, anker - QPointF(0, 20 * s), anker + QPointF(0, 20 * s), gelb, 2 * s);

    // Texts: name and picture size about the centre, the region at its top left corner.
    const double P = std::max(0.04 * H, 14.0);
    const double Q = std::max(0.3 * bereich.height(), 12.0);
    // Follows the picture height but shrinks with a low region: at H = 1080, 30.24 is cut to 18
    // for a region 60 high. It stays at 12 or more, even if the text then overflows the region.
    const double R = std::max(12.0, std::min(0.028 * H, Q));
    const QString n = name.trimmed();
    // 70 * s from the centre clears the cross, whose arms are 40 * s long. A blank name is left
    // out.
    if (!n.isEmpty()) schreibe(maler, n, c - QPointF(0, 70 * s), P, std::nullopt, true);
    schreibe(maler, QStringLiteral("%1 × %2").arg(std::llround(W)).arg(std::llround(H)), c + QPointF(0, 70 * s), P,
             std::nullopt, true);
    schreibe(maler,
             QStringLiteral("X %1  Y %2  ·  %3 × %4")
                 .arg(std::llround(bereich.left()))
                 .arg(std::llround(bereich.top()))
                 .arg(std::llround(bereich.width()))
                 .arg(std::llround(bereich.height())),
             bereich.topLeft() + QPointF(10 * s, 8 * s), R, testbildFarbe(0xFF26C6DA));
    maler.restore();
}

// punkt is the top left corner of the text, or its centre with zentriert. groesse is the text size
// here and hides the field of that name.
void TestbildMaler::schreibe(QPainter& maler, const QString& text, QPointF punkt, double groesse,
                             const std::optional<QColor>& farbe, bool zentriert) const {
    QFont schrift;
    // Qt wants a pixel size above 0, and whole pixels, so the value is rounded and held at 1 or
    // more.
    schrift.setPixelSize(std::max(1, int(std::lround(groesse))));
    schrift.setWeight(QFont::DemiBold);
    schrift.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF mass(schrift);
    const QSizeF ausmass(mass.horizontalAdvance(text), mass.height());
    if (zentriert) punkt -= QPointF(ausmass.width() / 2, ausmass.height() / 2);
    maler.setFont(schrift);
    maler.setPen(farbe.value_or(QColor(Qt::white)));
    // drawText() takes the baseline, so the ascent is added to get there from the top edge.
    maler.drawText(QPointF(punkt.x(), punkt.y() + mass.ascent()), text);
}

}  // namespace kulisso
