/*
 * Shapes a line once and keeps it in a memo under its text, font and vertical resolution.
 * zeichneZeile hands whatever the memo does not cover to drawText; other texts get their layout
 * from gesetzt and are placed here by hand. The two measuring functions read the advance from the
 * same entries, so measuring a text also prepares its drawing when font and resolution agree. The
 * memo has no lock, which is why each public function checks the thread before reaching it.
 */
#include "views/text/gesetzter_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QThread>
#include <QCoreApplication>

#include <memory>

namespace kulisso {

namespace {

// Texts kept at most; past that the memo starts afresh (more than any screen shows).
constexpr qsizetype kGesetztHoechstens = 2048;

struct GesetztSchluessel {
    QString text;
    QFont schrift;
    int dpi = 0;
    bool operator==(const GesetztSchluessel& o) const {
        return dpi == o.dpi && text == o.text && schrift == o.schrift;
    }
};

// Hashes the same three fields that operator== compares; equal keys must give equal hashes.
size_t qHash(const GesetztSchluessel& k, size_t seed = 0) noexcept {
    return qHashMulti(seed, k.text, k.schrift, k.dpi);
}

struct Gesetzt {
    // The device's resolution decides the metrics, as for the painter's own layout.
    Gesetzt(const QString& text, const QFont& schrift, const QPaintDevice* geraet) : layout(text, schrift, geraet) {}
    QTextLayout layout;
    qreal breite = 0;     // the line's natural width
    qreal hoehe = 0;      // the line's height, without leading
    qreal vorschub = 0;   // the advance of the whole text
};

// The reference survives growth of the hash, as the entry sits behind a shared pointer, but not
// the clearing of a full memo. Use it before the next call and do not store it.
Gesetzt& gesetzt(const QFont& schrift, const QString& text, const QPaintDevice* geraet) {
    // User-interface thread only, like every painting of widgets.
    static QHash<GesetztSchluessel, std::shared_ptr<Gesetzt>> memo;
    // Without a device the resolution counts as 0, so such entries stay apart from those measured
    // for a device.
    GesetztSchluessel schluessel{text, schrift, geraet ? geraet->logicalDpiY() : 0};
    if (const auto it = memo.constFind(schluessel); it != memo.constEnd()) return *it.value();
    if (memo.size() >= kGesetztHoechstens) memo.clear();
    auto g = std::make_shared<Gesetzt>(text, schrift, geraet);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    g->layout.setTextOption(option);
    g->layout.setCacheEnabled(true);
    g->layout.beginLayout();
    QTextLine zeile = g->layout.createLine();
    if (zeile.isValid()) {
        // Far wider than a line on screen, so the width sets no limit and alignment is left to
        // zeichneZeile.
        zeile.setLineWidth(1e6);
        zeile.setPosition(QPointF(0, 0));
    }
    g->layout.endLayout();
    if (zeile.isValid()) {
        g->breite = zeile.naturalTextWidth();
        g->hoehe = zeile.ascent() + zeile.descent();
    }
    g->vorschub = (geraet ? QFontMetricsF(schrift, geraet) : QFontMetricsF(schrift)).horizontalAdvance(text);
    Gesetzt& ergebnis = *g;
    memo.insert(std::move(schluessel), std::move(g));
    return ergebnis;
}

// The memo belongs to the user-interface thread; a painting on another thread (a
// picture made by a worker) shapes its texts itself.
bool aufOberflaechenThread() {
    // Without an application object the answer is no, and the callers work without the memo.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool einfacherText(const QString& text) {
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

}  // namespace

void zeichneZeile(QPainter& p, const QRectF& r, int ausrichtung, const QString& text) {
    const QFont& f = p.font();
    // A flag such as Qt::TextWordWrap lies outside both alignment masks and leaves a bit set here.
    if ((ausrichtung & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) != 0 ||
        p.layoutDirection() == Qt::RightToLeft || f.underline() || f.overline() || f.strikeOut() || !einfacherText(text) ||
        !aufOberflaechenThread()) {
        p.drawText(r, ausrichtung, text);
        return;
    }
    if (text.isEmpty()) return;
    Gesetzt& g = gesetzt(f, text, p.device());
    if (g.layout.lineCount() != 1) {
        p.drawText(r, ausrichtung, text);
        return;
    }
    QTextLine zeile = g.layout.lineAt(0);
    qreal x = 0, y = 0;
    if (ausrichtung & Qt::AlignBottom)
        y = r.height() - g.hoehe;
    else if (ausrichtung & Qt::AlignVCenter)
        y = (r.height() - g.hoehe) / 2;
    const qreal vorschub = zeile.horizontalAdvance();
    if (ausrichtung & (Qt::AlignRight | Qt::AlignTrailing))
        x = r.width() - vorschub;
    else if (ausrichtung & Qt::AlignHCenter)
        x = (r.width() - vorschub) / 2;
    // The outline only decides about clipping; the drawing position comes from the advance. A
    // centred text 120 wide in a frame of 100 starts at -10 and is therefore clipped.
    const QRectF umriss(r.x() + (ausrichtung & Qt::AlignHCenter ? (r.width() - g.breite) / 2
                                 : ausrichtung & (Qt::AlignRight | Qt::AlignTrailing) ? r.width() - g.breite
                                                                                       : 0),
                        r.y() + y, g.breite, g.hoehe);
    // As drawText: cut to the frame when the text reaches beyond it.
    const bool schneiden = !r.contains(umriss);
    if (schneiden) {
        p.save();
        // Intersecting keeps a clip the caller has set, and save and restore confine the narrower
        // one to this line.
        p.setClipRect(r, Qt::IntersectClip);
    }
    zeile.draw(&p, QPointF(r.x() + x, r.y() + y));
    if (schneiden) p.restore();
}

qreal zeilenVorschub(const QFont& schrift, const QString& text, const QPaintDevice* geraet) {
    if (!aufOberflaechenThread())
        return (geraet ? QFontMetricsF(schrift, geraet) : QFontMetricsF(schrift)).horizontalAdvance(text);
    return gesetzt(schrift, text, geraet).vorschub;
}

QString zeileGekuerzt(const QFont& schrift, const QString& text, int breite, const QPaintDevice* geraet) {
    // Only a fitting text is answered from the memo; a longer one is cut anew on each call. An
    // advance of 100.4 at a breite of 100 does not count as fitting here and is left to
    // QFontMetrics.
    if (aufOberflaechenThread() && gesetzt(schrift, text, geraet).vorschub <= breite) return text;
    return (geraet ? QFontMetrics(schrift, geraet) : QFontMetrics(schrift)).elidedText(text, Qt::ElideRight, breite);
}

}  // namespace kulisso
