/*
 * Decodes data URLs into pictures, renders plans to PNG and shrinks large imports. A render
 * decodes the element pictures first, paints them with GBPreviewPainter into a QImage and hands
 * that to the PNG writer. The asynchronous forms capture their arguments by value and call the
 * synchronous ones in a pool task. Failure shows as an empty optional, a null image or empty
 * bytes, depending on the function.
 */
#include "utils/grundbuehne/grundbuehne_bilder.h"

#include "models/production.h"
#include "utils/dateien/bild_lesen.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kulisso {

namespace {

// Larger pictures are never stored (imports shrink them to 1600) and not decoded here.
constexpr int kGroessteSeite = 16384;
constexpr int kKleinerAls = 1600;

// Empty bytes stand for a failed write, and both callers test for them.
QByteArray alsPng(const QImage& bild) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    if (!schreiber.write(bild)) return {};
    return bytes;
}

}  // namespace

std::optional<QByteArray> dataUrlBytes(const QString& dataUrl) {
    const qsizetype komma = dataUrl.lastIndexOf(QLatin1Char(','));
    // Decoding is strict, so surrounding whitespace is trimmed first or it would reject the whole
    // text.
    const QByteArray text = (komma < 0 ? dataUrl : dataUrl.mid(komma + 1)).trimmed().toLatin1();
    auto r = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return std::nullopt;
    return r.decoded;
}

QImage bildAusBytes(const QByteArray& bytes) {
    // An SVG only without its references to other files: a plan from elsewhere must not
    // draw a private picture of this computer into the plan and its PDFs.
    return bildOderSvgDekodieren(bytes, kGroessteSeite);
}

GbBilder planBilder(const Grundbuehne& plan) {
    GbBilder bilder;
    for (const StageElem& e : plan.elems) {
        if (e.type != StageElemType::image || !e.imageDataUrl) continue;
        const auto bytes = dataUrlBytes(*e.imageDataUrl);
        if (!bytes) continue;
        QImage bild = bildAusBytes(*bytes);
        if (!bild.isNull()) bilder.insert(e.id, std::move(bild));
    }
    return bilder;
}

std::optional<QByteArray> grundbuehnePngJetzt(const Grundbuehne& plan, bool hell) {
    const double w2 = 2 * plan.baseW(), h2 = 2 * plan.baseH();
    // Written as a negated "and" so that NaN fails too; the bounds also keep the int conversions
    // below in range.
    if (!(w2 >= 1 && h2 >= 1 && w2 <= kGroessteSeite && h2 <= kGroessteSeite)) return std::nullopt;
    QByteArray png;
    {
        const GbBilder bilder = planBilder(plan);
        QImage bild(int(w2), int(h2), QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        {
            // The painter has its own scope because it must have ended before the image is
            // encoded.
            QPainter p(&bild);
            GBPreviewPainter(plan, bilder, hell).paint(p, QSizeF(w2, h2));
        }
        png = alsPng(bild);
    }
    if (png.isEmpty()) return std::nullopt;
    return png;
}

QFuture<std::optional<QByteArray>> grundbuehnePng(const Grundbuehne& plan, bool hell) {
    return QtConcurrent::run([plan, hell] { return grundbuehnePngJetzt(plan, hell); });
}

QFuture<QMap<QString, QByteArray>> grundbuehnenBilder(const Production& production) {
    // Only the list of plans is captured, not the production.
    return QtConcurrent::run([plaene = production.grundbuehnen] {
        QMap<QString, QByteArray> bilder;
        for (const Grundbuehne& plan : plaene)
            if (auto png = grundbuehnePngJetzt(plan, true)) bilder.insert(plan.id, *png);
        return bilder;
    });
}

QByteArray shrinkImageBytesJetzt(const QByteArray& roh) {
    // What is kept is never an SVG that names other files.
    const std::optional<QByteArray> sicher = bildOhneVerweise(roh);
    // The one case with an empty result; later failures return `bytes`, the checked form, not
    // `roh`.
    if (!sicher) return {};
    const QByteArray& bytes = *sicher;
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    const QSize g = leser.size();
    if (!g.isValid() || (g.width() <= kKleinerAls && g.height() <= kKleinerAls)) return bytes;
    // The long side becomes 1600 and the other follows: 4000 × 1000 gives 1600 × 400. The lower
    // bound of 1 matters for extreme strips: 10000 × 2 would round 0.32 down to 0.
    const QSize ziel = g.height() > g.width()
                           ? QSize(std::max(1, int(std::lround(double(g.width()) * kKleinerAls / g.height()))), kKleinerAls)
                           : QSize(kKleinerAls, std::max(1, int(std::lround(double(g.height()) * kKleinerAls / g.width()))));
    leser.setScaledSize(ziel);
    QImage bild;
    if (!leser.read(&bild)) return bytes;
    const QByteArray png = alsPng(bild);
    // A PNG can be longer than the compressed original despite having fewer pixels, so the shorter
    // one wins.
    return !png.isEmpty() && png.size() < bytes.size() ? png : bytes;
}

QFuture<QByteArray> shrinkImageBytes(const QByteArray& bytes) {
    return QtConcurrent::run([bytes] { return shrinkImageBytesJetzt(bytes); });
}

}  // namespace kulisso
