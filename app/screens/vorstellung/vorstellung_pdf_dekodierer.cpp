#include "screens/vorstellung/vorstellung_pdf_dekodierer.h"

#include "screens/vorstellung/vorstellung_pdf_stil.h"
#include "utils/regiebuch/seitenbild.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kulisso {

namespace {
// The two shadows around a page box of `g` device pixels at scale `k`, in a margin of
// `rand`: painted once per size and shared by the decoding threads (two dozen
// translucent rings cost more than decoding the page).
QImage vpSchatten(QSize g, double k, int rand) {
    static QMutex sperre;
    static QHash<QString, QImage> fertig;
    const QString schluessel = QStringLiteral("%1x%2|%3|%4").arg(g.width()).arg(g.height()).arg(k, 0, 'f', 4).arg(rand);
    {
        QMutexLocker l(&sperre);
        if (const auto it = fertig.constFind(schluessel); it != fertig.cend()) return *it;
    }
    QImage aus(g.width() + 2 * rand, g.height() + 2 * rand, QImage::Format_ARGB32_Premultiplied);
    aus.fill(Qt::transparent);
    {
        QPainter q(&aus);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        q.translate(rand, rand);
        q.scale(k, k);
        const QRectF logisch(0, 0, g.width() / k, g.height() / k);
        vsSchatten(q, logisch, 3, QColor(0, 0, 0, 115), 3, 0, QPointF(0, 1), 8);
        vsSchatten(q, logisch, 3, QColor(0, 0, 0, 140), 30, -2, QPointF(0, 12), 15);
    }
    QMutexLocker l(&sperre);
    if (fertig.size() >= 8) fertig.clear();  // a few sizes (zoom steps) at a time
    fertig.insert(schluessel, aus);
    return aus;
}

// The page's picture as the page box shows it; runs on a decoding thread.
QImage vpSeiteMachen(const QByteArray& png, QSize g, double dpr, double zoom) {
    // Decoded at the width rounded up to 64, then fitted to the box once, here.
    QImage b = seitenBild(png, g.width(), 1.0);
    if (b.isNull()) return b;
    if (b.size() != g) b = b.scaled(g, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Framed with the box's two shadows (the same for every page of this size) and
    // its rounded corners.
    const double k = dpr * zoom;
    const int rand = int(std::lround(VsDekodierer::kRand * k));
    QImage aus = vpSchatten(g, k, rand);
    {
        QPainter q(&aus);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF kasten(rand, rand, g.width(), g.height());
        QPainterPath ecken;
        ecken.addRoundedRect(kasten, 3 * k, 3 * k);
        q.setClipPath(ecken);
        q.fillRect(kasten, Qt::white);
        q.drawImage(kasten.topLeft(), b);
    }
    aus.setText(QStringLiteral("rand"), QString::number(rand));
    aus.setDevicePixelRatio(dpr);
    return aus;
}

SeitenDekodierer::Einstellungen vpDekodiererEinstellungen() {
    SeitenDekodierer::Einstellungen e;
    e.behalten = 8;                           // shown page, its neighbours and a few sizes
    e.hoechstensBytes = 96LL * 1024 * 1024;   // zoomed pages are large
    e.nachgeben = true;
    return e;
}
}  // namespace

VsDekodierer::VsDekodierer(QObject* parent) : SeitenDekodierer(vpDekodiererEinstellungen(), parent) {}

const QImage* VsDekodierer::bild(int seite, const QByteArray& png, QSize g, double zoom) {
    if (const QImage* b = SeitenDekodierer::bild(seite, g)) return b;
    vorladen(seite, png, g, zoom, false);
    return nullptr;
}

void VsDekodierer::vorladen(int seite, const QByteArray& png, QSize g, double zoom, bool voraus) {
    if (png.isEmpty()) return;
    const double dpr = dpr_;
    machen(seite, g, [png, g, dpr, zoom] { return vpSeiteMachen(png, g, dpr, zoom); }, voraus);
}

}  // namespace kulisso
