#pragma once
// The ink of a painted control: the colour of its picture that stands farthest from the
// colour it is mostly filled with (its label, icon or border). A control that reads as
// disabled has ink close to its fill; one lettered in the accent has the accent's hue.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kulisso::test {

inline double farbAbstand(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

struct Tinte {
    QColor fuellung;  // the commonest colour of the picture
    QColor farbe;     // the colour farthest from it
    double abstand = 0;
};

inline Tinte tinteVon(QWidget* w) {
    const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> anzahl;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) ++anzahl[bild.pixel(x, y)];
    QRgb haeufig = 0;
    int meist = -1;
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it)
        if (it.value() > meist) {
            meist = it.value();
            haeufig = it.key();
        }
    Tinte t;
    t.fuellung = QColor::fromRgb(haeufig);
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it) {
        const double d = farbAbstand(QColor::fromRgb(it.key()), t.fuellung);
        if (d > t.abstand) {
            t.abstand = d;
            t.farbe = QColor::fromRgb(it.key());
        }
    }
    return t;
}

// The contrast ratio of two colours by their relative luminance (1 to 21): a label that
// reads as one that acts stands at 4.5 or more from what it is drawn on.
inline double kontrast(const QColor& a, const QColor& b) {
    const auto kanal = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto leuchte = [&](const QColor& c) {
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double x = leuchte(a), y = leuchte(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Whether two hues lie within `grad` degrees of each other.
inline bool gleicherFarbton(const QColor& a, const QColor& b, int grad = 20) {
    const int d = std::abs(a.hsvHue() - b.hsvHue());
    return std::min(d, 360 - d) <= grad;
}

}  // namespace kulisso::test
