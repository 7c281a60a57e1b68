#include "utils/zeichnen/gehalten.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace kulisso {

namespace {

thread_local bool direkt = false;

// Qt's raster engine hands a picture of 96 lines or more to its thread pool and waits
// for it (see utils/zeichnen/baender.cpp); one of 64 lines at a time stays on this thread.
constexpr int kStreifen = 64;

// A kept picture, and of each band of kStreifen lines the columns from the first to
// the last pixel that is not fully transparent (none: an empty band). A beam's cone, a
// slanted stroke or a glow's rim leaves much of its box transparent, and put in place
// such a pixel changes nothing under it (source over: the pixel below times one), yet
// costs its blend as any other: only the columns that hold something are put.
struct Gehalten {
    QImage bild;
    QList<std::pair<int, int>> spalten;
};

Gehalten gehaltenAus(QImage bild) {
    Gehalten g;
    for (int y = 0; y < bild.height(); y += kStreifen) {
        int links = bild.width(), rechts = 0;
        for (int z = y; z < std::min(y + kStreifen, bild.height()); ++z) {
            const QRgb* px = reinterpret_cast<const QRgb*>(bild.constScanLine(z));
            int a = 0;
            while (a < links && px[a] == 0) ++a;
            links = std::min(links, a);
            int b = bild.width();
            while (b > rechts && px[b - 1] == 0) --b;
            rechts = std::max(rechts, b);
        }
        g.spalten.append({links, rechts});
    }
    g.bild = std::move(bild);
    return g;
}

QMutex sperre;
// Cost in KiB. Held by shared pointer: taken out under the lock with one count, not a
// copy of the picture and its columns.
QCache<QByteArray, std::shared_ptr<const Gehalten>> bilder(48 * 1024);
std::atomic<int> gemacht{0};

}  // namespace

void gehaltenMalen(QPainter& p, const QByteArray& schluessel, const QRectF& umfang, MalSchritt malen) {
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
    const double zusatz[] = {d.m11(), d.m22(), stufe(d.dx() - o.x()), stufe(d.dy() - o.y()), double(p.renderHints())};
    QByteArray k(schluessel.size() + qsizetype(sizeof zusatz), Qt::Uninitialized);
    std::memcpy(k.data(), schluessel.constData(), size_t(schluessel.size()));
    std::memcpy(k.data() + schluessel.size(), zusatz, sizeof zusatz);

    std::shared_ptr<const Gehalten> gehalten;
    {
        QMutexLocker s(&sperre);
        if (const std::shared_ptr<const Gehalten>* b = bilder.object(k)) gehalten = *b;
    }
    if (!gehalten) {
        QImage bild(groesse, QImage::Format_ARGB32_Premultiplied);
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
        gehalten = std::make_shared<const Gehalten>(gehaltenAus(std::move(bild)));
        QMutexLocker s(&sperre);
        bilder.insert(k, new std::shared_ptr<const Gehalten>(gehalten),
                      std::max<qsizetype>(1, gehalten->bild.sizeInBytes() / 1024));
    }
    const QImage& bild = gehalten->bild;
    // Placed by whole device pixels: the world transform that makes the device
    // transform a translation to `o`. Only the transform changes for it, so only the
    // transform is put back (a save and restore copies the painter's whole state, a
    // good part of the cost of putting a small element in place).
    bool umkehrbar = false;
    const QTransform zurueck = d.inverted(&umkehrbar);
    if (!umkehrbar) return malen(p);
    const QTransform welt = p.worldTransform();
    p.setWorldTransform(QTransform::fromTranslate(o.x(), o.y()) * zurueck * welt);
    for (int y = 0, n = 0; y < bild.height(); y += kStreifen, ++n) {
        const auto [links, rechts] = gehalten->spalten[n];
        if (links >= rechts) continue;
        const QRect streifen(links, y, rechts - links, std::min(kStreifen, bild.height() - y));
        p.drawImage(streifen.topLeft(), bild, streifen);
    }
    p.setWorldTransform(welt);
}

namespace {

// A value's bytes at the key's end: grown in place, where appending went through the
// general insertion each time (a plan builds some ten keys of ten values per repaint
// and element).
template <class T>
void schluesselAnhaengen(QByteArray& bytes, const T& wert) {
    const qsizetype n = bytes.size();
    bytes.resize(n + qsizetype(sizeof wert));
    std::memcpy(bytes.data() + n, &wert, sizeof wert);
}

}  // namespace

Schluessel& Schluessel::operator<<(double d) {
    schluesselAnhaengen(bytes, d);
    return *this;
}

Schluessel& Schluessel::operator<<(quint64 n) {
    schluesselAnhaengen(bytes, n);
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
