#include "views/module/modul_bilder.h"

#include "utils/dateien/bild_lesen.h"
#include "utils/host/zustellen.h"
#include "utils/zeichnen/baender.h"
#include "utils/zeichnen/gehalten.h"
#include "views/stil/icons.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <QtConcurrent>

#include <optional>

namespace kulisso {

namespace {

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
    // Taken by `zustellen`, not `then(this, ...)`: a board rebuilt while its photos decode
    // destroys photos whose decode is just ending.
    zustellen(QtConcurrent::run(bildReihe(), [data, ziel] { return fotoDekodieren(data, ziel); }), this,
              [this, key](const QImage& b) {
                  if (b.isNull()) {
                      kaputt_ = true;
                      setTap({});
                  } else {
                      fotoCache().insert(key, new QImage(b), int(std::min<qsizetype>(b.sizeInBytes(), INT_MAX)));
                      bild_ = b;
                  }
                  update();
                  emit fertig();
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
