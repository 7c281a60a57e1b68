#include "utils/dateien/bild_lesen.h"
#include "screens/uebertitel/uebertitel_einlesen_vorschau.h"

#include "utils/host/abschluss.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <stdexcept>

namespace kulisso {

// Owned through shared pointers; only ever touched by tasks of the preview's worker.
struct _PdfVorschauDokument {
    QByteArray bytes;
    QBuffer puffer;
    std::unique_ptr<QPdfDocument> pdf;
    ~_PdfVorschauDokument() {
        pdf.reset();
        puffer.close();
    }
};

namespace {

// One thread that stays, so every document lives on the thread that made it.
QThreadPool* evVorschauPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

bool evLeerenAngemeldet = false;

// Called from the main thread whenever a task is handed to the worker. Quitting waits
// for the tasks (they end on their own, and the last of them drops the document on its
// own thread): a page still being rendered at the end of the program would otherwise
// run into the libraries' torn-down globals.
QThreadPool& evVorschauArbeiter() {
    if (!evLeerenAngemeldet) {
        evLeerenAngemeldet = true;
        beimAbschluss(AbschlussStufe::leser, nullptr, [] { evVorschauPool()->waitForDone(); });
    }
    return *evVorschauPool();
}

// The rasteriser leaves the paper transparent: put it on white. Done by hand rather than
// with a painter, so the worker needs nothing of the GUI's state at any time.
QImage evAufWeiss(const QImage& roh) {
    QImage bild = roh.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = zeile[x];
            const int weiss = 255 - qAlpha(p);
            zeile[x] = qRgb(qRed(p) + weiss, qGreen(p) + weiss, qBlue(p) + weiss);
        }
    }
    return bild.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QFuture<_VorschauOffen> _vorschauDokumentOeffnen(const QByteArray& bytes) {
    return QtConcurrent::run(&evVorschauArbeiter(), [bytes]() -> _VorschauOffen {
        auto dok = std::make_shared<_PdfVorschauDokument>();
        dok->bytes = bytes;
        dok->puffer.setBuffer(&dok->bytes);
        if (!dok->puffer.open(QIODevice::ReadOnly)) throw std::runtime_error("preview buffer cannot be opened");
        dok->pdf = std::make_unique<QPdfDocument>();
        // All bytes are at hand, so the document is ready or failed when load returns.
        dok->pdf->load(&dok->puffer);
        if (dok->pdf->status() != QPdfDocument::Status::Ready || dok->pdf->error() != QPdfDocument::Error::None)
            throw std::runtime_error("not a PDF that can be opened (error " + std::to_string(int(dok->pdf->error())) + ")");
        const int seiten = dok->pdf->pageCount();
        return {std::move(dok), seiten};
    });
}

QFuture<_VorschauSeite> _vorschauSeiteZeichnen(std::shared_ptr<_PdfVorschauDokument> dokument, int seite, int breite) {
    return QtConcurrent::run(&evVorschauArbeiter(), [dokument = std::move(dokument), seite, breite]() -> _VorschauSeite {
        if (!dokument || !dokument->pdf || seite < 1 || seite > dokument->pdf->pageCount())
            throw std::runtime_error("page outside the document");
        const QSizeF punkte = dokument->pdf->pagePointSize(seite - 1);
        if (punkte.width() <= 0 || punkte.height() <= 0) throw std::runtime_error("page without size");
        const double format = punkte.width() / punkte.height();
        const std::optional<QSize> groesse = pdfSeitenPixel(punkte, breite);
        if (!groesse) {
            // A page too narrow or too long to be a picture: a placeholder that says so.
            const QSize platz(std::max(breite, kPdfSeiteKleinsteSeite), std::max(breite / 2, kPdfSeiteKleinsteSeite));
            return {pdfSeitePlatzhalter(punkte, platz), double(platz.width()) / platz.height()};
        }
        const QImage roh = dokument->pdf->render(seite - 1, *groesse);
        if (roh.isNull()) throw std::runtime_error("page rendered no image");
        return {evAufWeiss(roh), format};
    });
}

void _vorschauDokumentSchliessen(std::shared_ptr<_PdfVorschauDokument>& dokument) {
    if (!dokument) return;
    // The worker drops the last reference (unless a render still holds one, which then
    // drops it there), so the document is destroyed on the thread it lives on.
    QThreadPool& pool = evVorschauArbeiter();
    pool.start([d = std::move(dokument)]() mutable { d.reset(); });
    dokument.reset();
}

// ---- The widget ----------------------------------------------------------------------

_EinleseVorschau::_EinleseVorschau(std::function<void(int)> blaettern, QWidget* parent)
    : QWidget(parent), m_blaettern(std::move(blaettern)) {
    setMinimumHeight(160);
    m_dreher = new QTimer(this);
    m_dreher->setInterval(60);
    connect(m_dreher, &QTimer::timeout, this, [this] {
        m_winkel = (m_winkel + 30) % 360;
        update();
    });
    const auto knopf = [this](const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setFixedHeight(28);
        k->setCursor(Qt::PointingHandCursor);
        k->setStyleSheet(QStringLiteral("QPushButton { background: rgba(40, 40, 38, 200); color: white; border: none; "
                                        "border-radius: 6px; padding: 0 8px; } QPushButton:disabled { color: rgba(255, 255, 255, 90); }"));
        return k;
    };
    m_zurueck = knopf(QStringLiteral("‹"));
    m_seite = knopf(QString());
    m_seite->setCursor(Qt::ArrowCursor);
    m_seite->setFocusPolicy(Qt::NoFocus);
    m_weiter = knopf(QStringLiteral("›"));
    connect(m_zurueck, &QPushButton::clicked, this, [this] {
        if (m_seitenNr > 1 && m_blaettern) m_blaettern(m_seitenNr - 1);
    });
    connect(m_weiter, &QPushButton::clicked, this, [this] {
        if (m_seitenNr < m_seiten && m_blaettern) m_blaettern(m_seitenNr + 1);
    });
    // The middle one only shows where we are.
    m_seite->setAttribute(Qt::WA_TransparentForMouseEvents);
    knoepfeSetzen();
}

void _EinleseVorschau::setze(const std::optional<QImage>& bild, double format, int seite, int seiten) {
    const bool neuesBild = bild.has_value() != m_bild.has_value() || (bild && m_bild && bild->cacheKey() != m_bild->cacheKey());
    if (neuesBild) m_bild = bild;
    m_format = format > 0 ? format : 0.72;
    m_seitenNr = seite;
    m_seiten = seiten;
    if (m_bild) m_dreher->stop();
    else if (!m_dreher->isActive()) m_dreher->start();
    knoepfeSetzen();
    update();
}

bool _EinleseVorschau::dreht() const { return m_dreher->isActive(); }

QRect _EinleseVorschau::seitenRahmen() const {
    const QRect feld = rect().adjusted(8, 8, -8, -8);
    if (feld.width() <= 0 || feld.height() <= 0) return {};
    int w = feld.width();
    int h = int(std::lround(w / m_format));
    if (h > feld.height()) {
        h = feld.height();
        w = int(std::lround(h * m_format));
    }
    return QRect(feld.x() + (feld.width() - w) / 2, feld.y() + (feld.height() - h) / 2, w, h);
}

void _EinleseVorschau::knoepfeSetzen() {
    const bool mehrere = m_seiten > 1;
    for (QPushButton* k : {m_zurueck, m_seite, m_weiter}) k->setVisible(mehrere);
    m_seite->setText(QStringLiteral("%1 / %2").arg(m_seitenNr).arg(m_seiten));
    m_zurueck->setEnabled(m_seitenNr > 1);
    m_weiter->setEnabled(m_seitenNr < m_seiten);
    resizeEvent(nullptr);
}

void _EinleseVorschau::resizeEvent(QResizeEvent*) {
    const QRect seite = seitenRahmen();
    int x = (seite.isValid() ? seite.right() : width()) - 8;
    const int y = (seite.isValid() ? seite.bottom() : height()) - 8 - 28;
    for (QPushButton* k : {m_weiter, m_seite, m_zurueck}) {
        const int w = std::max(32, k->fontMetrics().horizontalAdvance(k->text()) + 18);
        x -= w;
        k->setGeometry(x, y, w, 28);
        x -= 4;
    }
}

void _EinleseVorschau::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect seite = seitenRahmen();
    if (!seite.isValid()) return;
    if (!m_bild) {
        // A small spinner where the page will be.
        const QRectF kreis(seite.center().x() - 9, seite.center().y() - 9, 18, 18);
        QPen stift(palette().color(QPalette::Mid), 2);
        stift.setCapStyle(Qt::RoundCap);
        p.setPen(stift);
        p.drawArc(kreis, -m_winkel * 16, 270 * 16);
        return;
    }
    // A faint shadow, then the page on paper colour with small rounded corners.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(seite).translated(0, 2).adjusted(-1, -1, 1, 1), 4, 4);
    QPainterPath rahmen;
    rahmen.addRoundedRect(QRectF(seite), 3, 3);
    p.fillPath(rahmen, QColor::fromRgba(0xFFFBFAF6));
    p.setClipPath(rahmen);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(seite), *m_bild);
}

}  // namespace kulisso
