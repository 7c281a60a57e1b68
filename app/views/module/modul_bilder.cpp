#include "views/module/modul_bilder.h"

#include "utils/zeichnen/baender.h"
#include "utils/zeichnen/gehalten.h"
#include "views/icons.h"

#include <QBuffer>
#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent>

#include <optional>

#include <libheif/heif.h>

namespace kulisso {

namespace {

// HEIC through libheif: the primary image as RGBA.
QImage heifDekodieren(const QByteArray& bytes) {
    heif_context* ctx = heif_context_alloc();
    QImage r;
    heif_image_handle* handle = nullptr;
    heif_image* bild = nullptr;
    if (heif_context_read_from_memory_without_copy(ctx, bytes.constData(), size_t(bytes.size()), nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &bild, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code ==
            heif_error_Ok) {
        int stride = 0;
        const uint8_t* daten = heif_image_get_plane_readonly(bild, heif_channel_interleaved, &stride);
        const int w = heif_image_get_width(bild, heif_channel_interleaved);
        const int h = heif_image_get_height(bild, heif_channel_interleaved);
        if (daten && w > 0 && h > 0) r = QImage(daten, w, h, stride, QImage::Format_RGBA8888).copy();
    }
    if (bild) heif_image_release(bild);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(ctx);
    return r;
}

bool istHeif(const QByteArray& b) {
    if (b.size() < 12 || b.mid(4, 4) != "ftyp") return false;
    const QByteArray marke = b.mid(8, 4);
    return marke == "heic" || marke == "heix" || marke == "mif1" || marke == "msf1" || marke == "heim" || marke == "heis";
}

// Decoded photos by a hash of their data and the size shown; the pictures are small.
QCache<QString, QImage>& fotoCache() {
    static QCache<QString, QImage> c(64 * 1024 * 1024);
    return c;
}

}  // namespace

QByteArray fotoBytes(const QString& data) {
    const QString b64 = data.mid(data.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
    const auto r = QByteArray::fromBase64Encoding(b64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? *r : QByteArray();
}

QImage bildDekodieren(const QByteArray& bytes, QSize ziel) {
    if (bytes.isEmpty()) return {};
    QImage bild;
    if (istHeif(bytes)) {
        bild = heifDekodieren(bytes);
    } else {
        QBuffer puffer;
        puffer.setData(bytes);
        puffer.open(QIODevice::ReadOnly);
        QImageReader leser(&puffer);
        leser.setAutoTransform(true);
        const QSize voll = leser.size();
        if (ziel.isValid() && voll.isValid() && (voll.width() > ziel.width() || voll.height() > ziel.height()))
            leser.setScaledSize(voll.scaled(ziel, Qt::KeepAspectRatioByExpanding));
        bild = leser.read();
    }
    if (!bild.isNull() && ziel.isValid() && (bild.width() > ziel.width() * 2 || bild.height() > ziel.height() * 2))
        bild = bild.scaled(ziel, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return bild;
}

QImage fotoDekodieren(const QString& data, QSize ziel) { return bildDekodieren(fotoBytes(data), ziel); }

QString fotoDatenUrl(const QString& pfad, const QByteArray& bytes, bool endungAlsTyp) {
    const QString e = pfad.mid(pfad.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    QString typ = endungAlsTyp ? e : (e == u"png" || e == u"gif") ? e : QStringLiteral("jpeg");
    return QStringLiteral("data:image/") + typ + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

ModulFoto::ModulFoto(const QString& data, QSize groesse, QWidget* parent) : Hoverable(parent) {
    setFixedSize(groesse);
    setDruckSkala(0.97);
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 2.0;
    const QSize ziel = groesse * ratio;
    const QString key = QString::number(qHash(data)) + QLatin1Char('|') + QString::number(data.size()) +
                        QLatin1Char('|') + QString::number(ziel.width()) + QLatin1Char('x') +
                        QString::number(ziel.height());
    if (const QImage* c = fotoCache().object(key)) {
        bild_ = *c;
        return;
    }
    QPointer<ModulFoto> selbst(this);
    QtConcurrent::run([data, ziel] { return fotoDekodieren(data, ziel); }).then(this, [selbst, key](const QImage& b) {
        if (!selbst) return;
        if (b.isNull()) {
            selbst->kaputt_ = true;
            selbst->setTap({});
        } else {
            fotoCache().insert(key, new QImage(b), int(std::min<qsizetype>(b.sizeInBytes(), INT_MAX)));
            selbst->bild_ = b;
        }
        selbst->update();
        emit selbst->fertig();
    });
}

void ModulFoto::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rand;
    rand.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The backing, the photo cut to the rounded box and the outline are each kept as a
    // picture (see `gehaltenMalen`): a board of photos builds and scrolls without cutting
    // every photo anew. While pressed (shrunk) they are painted directly.
    std::optional<DirektMalen> direkt;
    if (p.worldTransform().type() > QTransform::TxTranslate) direkt.emplace();
    const auto teil = [&](const QByteArray& name, const std::function<void(QPainter&)>& malen) {
        Schluessel k;
        k << QByteArrayLiteral("modul-foto") << double(width()) << double(height()) << name;
        gehaltenMalen(p, k.bytes, QRectF(rect()).adjusted(-1, -1, 1, 1), malen);
    };
    // The rounded backing and outline in bands (see `inBaendern`).
    teil(QByteArrayLiteral("grund"),
         [&](QPainter& q) { inBaendern(q, QRectF(rect()), [&] { q.fillPath(rand, QColor(128, 128, 128, 30)); }); });
    if (!bild_.isNull()) {
        Schluessel b;
        b << QByteArrayLiteral("bild") << quint64(bild_.cacheKey());
        teil(b.bytes, [&](QPainter& q) {
            q.save();
            q.setClipPath(rand);
            const QSizeF s = QSizeF(bild_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
            q.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), bild_);
            q.restore();
        });
    } else if (kaputt_) {
        zeichneIcon(p, rect(), Icon{0xe3ad}, QColor(0x8E, 0x8D, 0x88), 28);
    }
    teil(QByteArrayLiteral("rand"), [&](QPainter& q) {
        q.setPen(QPen(QColor(128, 128, 128, 80), 1));
        q.setBrush(Qt::NoBrush);
        inBaendern(q, QRectF(rect()), [&] { q.drawPath(rand); });
    });
}

}  // namespace kulisso
