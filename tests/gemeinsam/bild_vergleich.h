#pragma once
// How far two pictures of the same size lie apart: how many pixels differ, and by how
// many levels at most in one channel.

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace kulisso::test {

struct Abweichung {
    int pixel = 0;
    int hoechstens = 0;
};

// Pixels for which `auslassen` holds are counted in `hoechstens` only.
inline Abweichung bildAbweichung(const QImage& a, const QImage& b, const std::function<bool(int, int)>& auslassen = {}) {
    Abweichung r;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            r.pixel += d > 0 && !(auslassen && auslassen(x, y));
            r.hoechstens = std::max(r.hoechstens, d);
        }
    return r;
}

}  // namespace kulisso::test
