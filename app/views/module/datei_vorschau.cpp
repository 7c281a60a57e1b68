#include "views/module/datei_vorschau.h"

#include "l10n/app_localizations.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/host/abschluss.h"
#include "utils/host/zustellen.h"
#include "utils/zeichnen/gehalten.h"
#include "views/stil/icons.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <memory>
#include <cmath>

namespace kulisso {

namespace DateiVorschauText {

bool _istDatei(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
    if (schema.match(t).hasMatch()) return false;
    return !t.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

QString _endung(const QString& text) {
    const qsizetype schnitt = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString segment = text.mid(schnitt + 1);
    const qsizetype punkt = segment.lastIndexOf(QLatin1Char('.'));
    return punkt < 0 ? QString() : segment.mid(punkt + 1).toLower();
}

bool moeglich(const QString& text) {
    static const QStringList erlaubt = {QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("bmp"),
                                        QStringLiteral("pdf")};
    return _istDatei(text) && erlaubt.contains(_endung(text));
}

bool istPdf(const QString& text) { return _istDatei(text) && _endung(text) == u"pdf"; }

}  // namespace DateiVorschauText

namespace {

std::atomic<int> g_renders = 0;

// The one render queue: a single worker thread, jobs first asked first run. Quitting
// drops what is queued and waits for the page being drawn.
QThreadPool* renderReihe() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        beimAbschluss(AbschlussStufe::seitenbilder, nullptr, [p] {
            p->clear();
            p->waitForDone();
        });
        return p;
    }();
    return pool;
}

// The key's file part: path, modification time in ms and size; nothing when the path
// is no regular file.
std::optional<QString> dateiSchluessel(const QString& pfad) {
    const QFileInfo info(pfad);
    if (!info.exists() || !info.isFile()) return std::nullopt;
    return pfad + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
           QString::number(info.size());
}

// Renders one page on the worker; nothing on any failure. The document is closed when
// the function returns.
std::optional<PdfSeitenBild> rendere(const QString& pfad, int seite, int breitePx) {
    ++g_renders;
    // Only a regular file within the bound, opened without waiting; the document reads
    // from the file what the page needs, the file is never read whole.
    std::unique_ptr<QFile> datei = oeffneDateiBegrenzt(pfad, kPdfVorschauHoechstBytes);
    if (!datei) return std::nullopt;
    QPdfDocument doc;
    doc.load(datei.get());
    if (doc.status() != QPdfDocument::Status::Ready) return std::nullopt;
    const int n = doc.pageCount();
    if (n < 1) return std::nullopt;
    const int index = std::clamp(seite, 1, n) - 1;
    const QSizeF pt = doc.pagePointSize(index);
    if (pt.width() <= 0 || pt.height() <= 0) return std::nullopt;
    const auto alsPng = [](const QImage& bild) -> std::optional<QByteArray> {
        QByteArray png;
        QBuffer aus(&png);
        aus.open(QIODevice::WriteOnly);
        if (!bild.save(&aus, "PNG")) return std::nullopt;
        return png;
    };
    const std::optional<QSize> px = pdfSeitenPixel(pt, breitePx);
    if (!px) {
        // A page too narrow or too long to be a picture: a placeholder that says so, in a
        // shape a card can show.
        const QSize platz(std::max(breitePx, kPdfSeiteKleinsteSeite), std::max(breitePx / 2, kPdfSeiteKleinsteSeite));
        const std::optional<QByteArray> png = alsPng(pdfSeitePlatzhalter(pt, platz));
        if (!png) return std::nullopt;
        return PdfSeitenBild{*png, n, double(platz.width()) / platz.height()};
    }
    const QImage roh = doc.render(index, *px);
    doc.close();
    if (roh.isNull()) return std::nullopt;
    // Transparent parts of the page show white.
    QImage weiss(roh.size(), QImage::Format_RGB32);
    weiss.fill(Qt::white);
    {
        QPainter p(&weiss);
        p.drawImage(0, 0, roh);
    }
    const std::optional<QByteArray> png = alsPng(weiss);
    if (!png) return std::nullopt;
    return PdfSeitenBild{*png, n, pt.width() / pt.height()};
}

// A page too narrow or too long is a placeholder with words in the program's language:
// the language is part of every remembered render's key, so a switch draws it anew.
QString sprachSchluessel() { return texte().istEnglisch() ? QStringLiteral("|en") : QStringLiteral("|de"); }

template <class T>
QFuture<std::optional<T>> fertigNichts() {
    return QtFuture::makeReadyFuture(std::optional<T>());
}

}  // namespace

QFuture<std::optional<QByteArray>> ersteSeiteAlsBild(const QString& pfad) {
    static QHash<QString, QFuture<std::optional<QByteArray>>> ersteSeiten;
    const auto datei = dateiSchluessel(pfad);
    if (!datei) return fertigNichts<QByteArray>();
    const QString key = *datei + QStringLiteral("|240") + sprachSchluessel();
    if (const auto it = ersteSeiten.constFind(key); it != ersteSeiten.cend()) return *it;
    auto f = QtConcurrent::run(renderReihe(), [pfad]() -> std::optional<QByteArray> {
        const auto r = rendere(pfad, 1, 240);
        return r ? std::optional(r->bild) : std::nullopt;
    });
    ersteSeiten.insert(key, f);
    return f;
}

namespace {

// Page 1 as a picture, decoded once per file on the render worker and shared: a board
// shows the same few PDFs on many tiles, and a box made after the render only takes the
// picture, it decodes nothing on the GUI thread.
QFuture<QImage> ersteSeiteDekodiert(const QString& pfad) {
    static QHash<QString, QFuture<QImage>> bilder;
    const auto datei = dateiSchluessel(pfad);
    if (!datei) return QtFuture::makeReadyFuture(QImage());
    const QString key = *datei + sprachSchluessel();
    if (const auto it = bilder.constFind(key); it != bilder.cend()) return *it;
    auto f = ersteSeiteAlsBild(pfad).then(renderReihe(), [](const std::optional<QByteArray>& png) {
        return png ? QImage::fromData(*png, "PNG") : QImage();
    });
    bilder.insert(key, f);
    return f;
}

}  // namespace

QFuture<std::optional<PdfSeitenBild>> pdfSeiteAlsBild(const QString& pfad, int seite, int breitePx) {
    static QHash<QString, QFuture<std::optional<PdfSeitenBild>>> pdfSeiten;
    const auto datei = dateiSchluessel(pfad);
    if (!datei) return fertigNichts<PdfSeitenBild>();
    const QString key = *datei + QLatin1Char('|') + QString::number(seite) + QLatin1Char('|') + QString::number(breitePx) +
                        sprachSchluessel();
    if (const auto it = pdfSeiten.constFind(key); it != pdfSeiten.cend()) return *it;
    auto f = QtConcurrent::run(renderReihe(), [pfad, seite, breitePx] { return rendere(pfad, seite, breitePx); });
    pdfSeiten.insert(key, f);
    return f;
}

int pdfRenderZaehler() { return g_renders; }

// ---- The preview box ------------------------------------------------------------------

DateiVorschau::DateiVorschau(const QString& pfad, QSizeF groesse, std::function<void()> beimTippen, QWidget* parent)
    : QWidget(parent), m_tippen(std::move(beimTippen)) {
    setFixedSize(groesse.toSize());
    if (m_tippen) setCursor(Qt::PointingHandCursor);
    setPfad(pfad);
}

void DateiVorschau::setPfad(const QString& pfad) {
    if (pfad == m_pfad && m_auftrag) return;
    m_pfad = pfad;
    laden();
}

void DateiVorschau::laden() {
    const quint64 auftrag = ++m_auftrag;
    m_geladen = false;
    // Taken by `zustellen`: a box closed while its picture decodes never hears of it.
    auto setzen = [this, auftrag](const QImage& bild) {
        // A newer path replaced this one meanwhile.
        if (m_auftrag != auftrag) return;
        m_geladen = true;
        if (!bild.isNull()) {
            m_bild = bild;
            update();
            emit bildDa();
        }
        emit fertig();
    };
    if (DateiVorschauText::istPdf(m_pfad)) {
        zustellen(ersteSeiteDekodiert(m_pfad), this, setzen);
        return;
    }
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 2.0;
    const QSize ziel((size() * ratio));
    const QString pfad = m_pfad;
    // Decoded on the picture pool at the size of the box, not at full size; a FIFO, a
    // device or a file past the picture bound gives nothing and never waits.
    zustellen(QtConcurrent::run(bildReihe(),
                                [pfad, ziel] {
                                    const std::optional<QByteArray> bytes = leseDateiBegrenzt(pfad, kBildHoechstBytes);
                                    return bytes ? bildDekodieren(*bytes, ziel) : QImage();
                                }),
              this, setzen);
}

void DateiVorschau::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rand;
    rand.addRoundedRect(r, 6, 6);
    const bool pdf = DateiVorschauText::istPdf(m_pfad);
    // The backing, the picture cut to the rounded box and the outline are each kept as a
    // picture (see `gehaltenMalen`).
    const auto teil = [&](const QByteArray& name, const std::function<void(QPainter&)>& malen) {
        Schluessel k;
        k << QByteArrayLiteral("datei-vorschau") << double(width()) << double(height()) << double(pdf) << name;
        gehaltenMalen(p, k.bytes, QRectF(rect()).adjusted(-1, -1, 1, 1), malen);
    };
    teil(QByteArrayLiteral("grund"), [&](QPainter& q) { q.fillPath(rand, pdf ? QColor(Qt::white) : QColor(0xEE, 0xED, 0xEA)); });
    if (!m_bild.isNull()) {
        Schluessel b;
        b << QByteArrayLiteral("bild") << quint64(m_bild.cacheKey());
        teil(b.bytes, [&](QPainter& q) {
            q.save();
            q.setClipPath(rand);
            // Cropped to cover; a PDF page keeps its head in view.
            const QSizeF bild = QSizeF(m_bild.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
            const qreal x = r.left() + (r.width() - bild.width()) / 2;
            const qreal y = pdf ? r.top() : r.top() + (r.height() - bild.height()) / 2;
            q.drawImage(QRectF(QPointF(x, y), bild), m_bild);
            q.restore();
        });
    } else {
        zeichneIcon(p, r, pdf ? ic::picture_as_pdf : Icon{0xe3f4}, QColor(0x8E, 0x8D, 0x88), 20);
    }
    teil(QByteArrayLiteral("rand"), [&](QPainter& q) {
        q.setPen(QPen(QColor(0xD3, 0xD1, 0xC7), 1));
        q.setBrush(Qt::NoBrush);
        q.drawPath(rand);
    });
}

void DateiVorschau::mouseReleaseEvent(QMouseEvent* e) {
    if (m_tippen && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_tippen();
    QWidget::mouseReleaseEvent(e);
}

}  // namespace kulisso
