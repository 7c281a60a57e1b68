#include "utils/regiebuch/seitenbild.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace kulisso {

int seitenBildBreite(double breite, double pixelRatio) {
    const double px = breite * pixelRatio;
    if (!std::isfinite(px) || px <= 64) return 64;
    return std::max(64, int(std::ceil(px / 64.0)) * 64);
}

QImage seitenBild(const QByteArray& png, double breite, double pixelRatio) {
    QBuffer puffer;
    puffer.setData(png);
    if (!puffer.open(QIODevice::ReadOnly)) return {};
    QImageReader leser(&puffer);
    const QSize gross = leser.size();
    if (!gross.isValid() || gross.width() <= 0) return {};
    const int w = seitenBildBreite(breite, pixelRatio);
    const int h = std::max(1, int(std::lround(double(gross.height()) * w / gross.width())));
    leser.setScaledSize(QSize(w, h));
    QImage bild = leser.read();
    if (!bild.isNull() && bild.width() != w) bild = bild.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bild;
}

}  // namespace kulisso
