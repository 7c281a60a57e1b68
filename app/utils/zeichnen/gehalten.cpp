#include "utils/zeichnen/gehalten.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <atomic>
#include <cmath>

namespace kulisso {

namespace {

thread_local bool direkt = false;

QMutex sperre;
// Cost in KiB.
QCache<QByteArray, QImage> bilder(48 * 1024);
std::atomic<int> gemacht{0};

// Qt's raster engine hands a picture of 96 lines or more to its thread pool and waits
// for it (see utils/zeichnen/baender.cpp); one of 64 lines at a time stays on this thread.
constexpr int kStreifen = 64;

}  // namespace

void gehaltenMalen(QPainter& p, const QByteArray& schluessel, const QRectF& umfang,
                   const std::function<void(QPainter&)>& malen) {
    const QTransform d = p.deviceTransform();
    if (direkt || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster ||
        d.type() > QTransform::TxScale || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return malen(p);
    const QRectF g = d.mapRect(umfang);
    if (g.isEmpty()) return malen(p);
    const QPoint o(int(std::floor(g.left())) - 1, int(std::floor(g.top())) - 1);
    const QSize groesse(int(std::ceil(g.right())) - o.x() + 1, int(std::ceil(g.bottom())) - o.y() + 1);
    if (qint64(groesse.width()) * groesse.height() > 512 * 512) return malen(p);
    // Where the element lies within the picture: moved by whole pixels it is the same
    // picture. Rounded far below what the rasterizer resolves, so the last bit of a sum
    // does not make a new one.
    const auto stufe = [](double v) { return std::round(v * 4096) / 4096; };
    Schluessel k;
    k.bytes = schluessel;
    k << d.m11() << d.m22() << stufe(d.dx() - o.x()) << stufe(d.dy() - o.y()) << double(p.renderHints());

    QImage bild;
    {
        QMutexLocker s(&sperre);
        if (QImage* b = bilder.object(k.bytes)) bild = *b;
    }
    if (bild.isNull()) {
        bild = QImage(groesse, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        {
            QPainter q(&bild);
            q.setRenderHints(p.renderHints());
            q.setFont(p.font());
            q.setPen(p.pen());
            q.setBrush(p.brush());
            q.setTransform(d * QTransform::fromTranslate(-o.x(), -o.y()));
            malen(q);
        }
        ++gemacht;
        QMutexLocker s(&sperre);
        bilder.insert(k.bytes, new QImage(bild), std::max<qsizetype>(1, bild.sizeInBytes() / 1024));
    }
    // Placed by whole device pixels: the world transform that makes the device
    // transform a translation to `o`.
    bool umkehrbar = false;
    const QTransform zurueck = d.inverted(&umkehrbar);
    if (!umkehrbar) return malen(p);
    p.save();
    p.setWorldTransform(QTransform::fromTranslate(o.x(), o.y()) * zurueck * p.worldTransform());
    for (int y = 0; y < bild.height(); y += kStreifen) {
        const QRect streifen(0, y, bild.width(), std::min(kStreifen, bild.height() - y));
        p.drawImage(streifen.topLeft(), bild, streifen);
    }
    p.restore();
}

Schluessel& Schluessel::operator<<(double d) {
    bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
    return *this;
}

Schluessel& Schluessel::operator<<(quint64 n) {
    bytes.append(reinterpret_cast<const char*>(&n), sizeof n);
    return *this;
}

Schluessel& Schluessel::operator<<(const QString& s) {
    *this << double(s.size());
    bytes.append(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
    return *this;
}

Schluessel& Schluessel::operator<<(const QByteArray& b) {
    *this << double(b.size());
    bytes.append(b);
    return *this;
}

bool direktMalenAn() { return direkt; }

DirektMalen::DirektMalen() : vorher_(direkt) { direkt = true; }
DirektMalen::~DirektMalen() { direkt = vorher_; }

int gehalteneBilderGemacht() { return gemacht.load(); }

}  // namespace kulisso
