/*
 * Geometry of the ground plan's elements: their boxes, text layout, hit tests, resizing and the
 * outlines of the extra shapes. elemBounds is the common base; hitTest and hitTestHandle turn the
 * pointer back around the centre of that box and test it unrotated, and the handle name they yield
 * is what applyResize understands. Text boxes and text painting share one layout routine, so a
 * text is hit where it is drawn. Two caches hold the costly text work: measured heights behind a
 * mutex for any thread, finished layouts for the application's thread alone.
 */
#include "utils/grundbuehne/gb_geometrie.h"

#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace kulisso {

namespace {

// The keys under which a StagePunkt keeps its coordinates. Reading goes through value(key, 0), so
// a point that lacks one counts as 0 there.
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");

bool endlich(double v) { return std::isfinite(v); }

// The box between two corners given in any order; a line drawn from right to left still gets a
// width that is not negative.
QRectF gespannt(double x1, double y1, double x2, double y2) {
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

// The box around all points, without rotation; nullopt for no points, since the infinite start
// values would otherwise remain.
std::optional<QRectF> punktBounds(const StageElem& e) {
    if (!e.pts || e.pts->isEmpty()) return std::nullopt;
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const StagePunkt& p : *e.pts) {
        const double x = p.value(kX, 0), y = p.value(kY, 0);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// ---- Text layout ------------------------------------------------------------------

constexpr double kZeilenHoehe = 1.15;

// A missing or empty text becomes one blank, so that it still has a line with a height.
// QTextLayout does not break at a newline, only at the line separator put in here.
QString satzText(const StageElem& e) {
    QString t = e.text && !e.text->isEmpty() ? *e.text : QStringLiteral(" ");
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

// Without a stored width, 0.6 of the font size per character but at least one font size: three
// characters at 20 give 36, an empty text gives 20.
double boxBreite(const StageElem& e, double f) {
    if (e.w) return *e.w;
    const double n = e.text ? double(e.text->size()) : 1.0;
    return std::max(n * f * 0.6, f);
}

// The layout width handed to the text engine: a damaged width stays within what the
// engine's fixed-point arithmetic holds.
double satzBreite(double b) { return endlich(b) ? std::clamp(b, 1.0, 1.0e6) : 1.0; }

// Lays the text out in centred lines of the given width. The font size f is in pixels of the
// device and is converted to points: 16 at 96 dots per inch is 12 points. zeilen, when given,
// receives the line count, at least 1.
std::unique_ptr<QTextLayout> setze(const QString& text, const std::optional<QString>& familie, double f,
                                   double breite, QPaintDevice* geraet, int* zeilen) {
    QFont font;
    if (familie && !familie->isEmpty()) font.setFamilies({*familie});
    const int dpi = geraet ? geraet->logicalDpiY() : 96;
    font.setPointSizeF(f * 72.0 / std::max(dpi, 1));
    auto l = std::make_unique<QTextLayout>(text, font, geraet);
    QTextOption opt(Qt::AlignHCenter);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTextDirection(Qt::LeftToRight);
    l->setTextOption(opt);
    l->setCacheEnabled(true);
    const double lh = kZeilenHoehe * f;
    int n = 0;
    l->beginLayout();
    for (;;) {
        QTextLine z = l->createLine();
        if (!z.isValid()) break;
        z.setLineWidth(breite);
        // Lines stand 1.15 font sizes apart whatever the font's own height, each centred in its
        // slot. That keeps the total height at line count times 1.15 f, which textElemBox relies
        // on. The width must be set first, because the line's height is known only afterwards.
        z.setPosition(QPointF(0, n * lh + (lh - z.height()) / 2));
        ++n;
    }
    l->endLayout();
    if (zeilen) *zeilen = std::max(n, 1);
    return l;
}

// The device texts are measured on: a QImage at 96 dots per inch, the same as a
// plan painted into a picture.
QPaintDevice* messGeraet() {
    thread_local QImage bild(1, 1, QImage::Format_ARGB32_Premultiplied);
    return &bild;
}

// The separator character keeps neighbouring parts from running together, and 17 digits tell any
// two different doubles apart. A missing and an empty family give the same key, which fits setze:
// it uses the default font for both.
QString satzSchluessel(const QString& text, const std::optional<QString>& familie, double f, double breite, int dpi) {
    return text + QChar(0x1f) + familie.value_or(QString()) + QChar(0x1f) + QString::number(f, 'g', 17) +
           QChar(0x1f) + QString::number(breite, 'g', 17) + QChar(0x1f) + QString::number(dpi);
}

// Measured heights by text, family, size and width; any thread.
struct HoehenCache {
    // Guards hoehen; held for a lookup or an insert, not while a text is laid out.
    QMutex sperre;
    QHash<QString, double> hoehen;
};
HoehenCache& hoehenCache() {
    static HoehenCache c;
    return c;
}

// Layouts for painting, only on the thread of the application object (the editor
// repaints its texts many times); dropped before the application goes. Other threads
// lay out each text as they paint it.
struct SatzCache {
    // Shared pointers, so a layout in use outlives a clearing of the cache.
    QHash<QString, std::shared_ptr<QTextLayout>> saetze;
};
SatzCache* hauptSatzCache() {
    static SatzCache* cache = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    // This check must stay ahead of any use of the pointer: cache has no lock and is sound only
    // because a single thread gets past here.
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    if (!cache) {
        cache = new SatzCache;
        qAddPostRoutine([] {
            delete cache;
            // Reset as well as deleted, so that no later call can return the freed cache.
            cache = nullptr;
        });
    }
    return cache;
}

// A cache holding more entries than this is emptied whole before the next insert. This only costs
// new layouts, since every entry can be computed again.
constexpr int kCacheGrenze = 4096;

}  // namespace

// ---- Tools ---------------------------------------------------------------------------

QString gbToolText(GBTool t) {
    // Indexed by the tool's number, so the names must stand in the order of GBTool, and a new tool
    // needs its name at the same place.
    static const char* namen[] = {"pointer", "rect", "circle", "line", "poly", "text", "connector", "audience",
                                  "triangle", "star", "arrow", "diamond", "pentagon", "hexagon", "octagon",
                                  "trapezoid", "cross", "curve"};
    return QStringLiteral("GBTool.") + QLatin1String(namen[int(t)]);
}

QString gbToolHinweis(const AppLocalizations& l, GBTool t, bool snapToGrid, int polyPunkte) {
    switch (t) {
    case GBTool::pointer:
        return l.waehle(
            QStringLiteral("Klick = Auswählen · Ziehen = Verschieben · Drehknopf: Klick = 90° · Rechte Maustaste ziehen "
                           "= Fläche verschieben · Mausrad = Zoom · Entf = Löschen · Strg/Cmd+D = Duplizieren · "
                           "Strg/Cmd+Z = Rückgängig"),
            QStringLiteral("Click = select · Drag = move · Rotate knob: click = 90° · Right-drag = pan · Wheel = zoom · "
                           "Del = delete · Ctrl/Cmd+D = duplicate · Ctrl/Cmd+Z = undo"));
    case GBTool::rect:
        return l.waehle(QStringLiteral("Klick + Ziehen = Rechteck zeichnen · Raster: "),
                        QStringLiteral("Click + drag = draw rectangle · Grid: ")) +
               (snapToGrid ? l.waehle(QStringLiteral("An"), QStringLiteral("On"))
                           : l.waehle(QStringLiteral("Aus"), QStringLiteral("Off")));
    case GBTool::circle:
        return l.waehle(QStringLiteral("Klick + Ziehen = Kreis/Ellipse zeichnen"),
                        QStringLiteral("Click + drag = draw circle/ellipse"));
    case GBTool::line:
    case GBTool::connector:
        return l.waehle(QStringLiteral("Klick + Ziehen = Linie zeichnen"), QStringLiteral("Click + drag = draw line"));
    case GBTool::poly: {
        QString h = l.waehle(QStringLiteral("Klick = Punkt setzen · auf Startpunkt klicken / Doppelklick / Enter = "
                                            "abschließen · Esc = Abbrechen"),
                             QStringLiteral("Click = add point · click the start point / double-click / Enter = "
                                            "finish · Esc = cancel"));
        // The number of points set so far is added only once there is one.
        if (polyPunkte > 0)
            h += QStringLiteral(" · ") + l.anzahl(polyPunkte, QStringLiteral("%1 Punkt"), QStringLiteral("%1 Punkte"),
                                                  QStringLiteral("%1 point"), QStringLiteral("%1 points"));
        return h;
    }
    case GBTool::text:
        return l.waehle(QStringLiteral("Klick = Text platzieren"), QStringLiteral("Click = place text"));
    case GBTool::audience:
        return l.waehle(QStringLiteral("Klick = Zuschauerraum platzieren (Seite wählen)"),
                        QStringLiteral("Click = place auditorium (choose side)"));
    case GBTool::curve:
        return QStringLiteral("Klick + Ziehen = Bogen · dann an den 3 Punkten verformen");
    default:
        return l.waehle(QStringLiteral("Klick + Ziehen = Form zeichnen"), QStringLiteral("Click + drag = draw shape"));
    }
}

QString stageElemTypeLabel(const AppLocalizations& l, StageElemType t) {
    switch (t) {
    case StageElemType::rect: return l.waehle(QStringLiteral("Rechteck"), QStringLiteral("Rectangle"));
    case StageElemType::circle: return l.waehle(QStringLiteral("Kreis/Ellipse"), QStringLiteral("Circle/Ellipse"));
    case StageElemType::line: return l.waehle(QStringLiteral("Linie"), QStringLiteral("Line"));
    case StageElemType::poly: return QStringLiteral("Polygon");
    case StageElemType::text: return QStringLiteral("Text");
    case StageElemType::image: return l.waehle(QStringLiteral("Bild"), QStringLiteral("Image"));
    case StageElemType::triangle: return l.waehle(QStringLiteral("Dreieck"), QStringLiteral("Triangle"));
    case StageElemType::star: return l.waehle(QStringLiteral("Stern"), QStringLiteral("Star"));
    case StageElemType::arrow: return l.waehle(QStringLiteral("Pfeil"), QStringLiteral("Arrow"));
    case StageElemType::arc: return l.waehle(QStringLiteral("Bogen"), QStringLiteral("Arc"));
    }
    return {};
}

// ---- Bounds --------------------------------------------------------------------------

std::optional<QRectF> elemBounds(const StageElem& e) {
    switch (e.type) {
    case StageElemType::rect:
    case StageElemType::image:
        if (!e.x || !e.y) return std::nullopt;
        return QRectF(*e.x, *e.y, e.w.value_or(50), e.h.value_or(50));
    case StageElemType::circle: {
        if (!e.cx || !e.cy) return std::nullopt;
        const double rx = e.rx.value_or(20), ry = e.ry.value_or(20);
        return QRectF(*e.cx - rx, *e.cy - ry, 2 * rx, 2 * ry);
    }
    case StageElemType::line:
        if (!e.x1 || !e.y1 || !e.x2 || !e.y2) return std::nullopt;
        return gespannt(*e.x1, *e.y1, *e.x2, *e.y2);
    case StageElemType::text: {
        if (!e.x) return std::nullopt;
        // The measured box rather than the stored one: it grows with the text when the stored
        // height is too small.
        const TextBox b = textElemBox(e);
        return QRectF(*e.x, e.y.value_or(0), b.breite, b.hoehe);
    }
    // Everything made of points. For an arc this includes the middle point, which the curve itself
    // does not reach, so the box can be larger than the visible bow.
    default:
        return punktBounds(e);
    }
}

// More lenient and cheaper than elemBounds: only the first coordinate must be there, the others
// count as 0.
std::optional<QRectF> vorschauBounds(const StageElem& e) {
    switch (e.type) {
    case StageElemType::line:
        if (!e.x1) return std::nullopt;
        return gespannt(*e.x1, e.y1.value_or(0), e.x2.value_or(0), e.y2.value_or(0));
    case StageElemType::circle: {
        if (!e.cx) return std::nullopt;
        const double rx = e.rx.value_or(20), ry = e.ry.value_or(20);
        return QRectF(*e.cx - rx, e.cy.value_or(0) - ry, 2 * rx, 2 * ry);
    }
    case StageElemType::rect:
    case StageElemType::image:
        if (!e.x) return std::nullopt;
        return QRectF(*e.x, e.y.value_or(0), e.w.value_or(50), e.h.value_or(50));
    case StageElemType::text: {
        if (!e.x) return std::nullopt;
        // An estimate without any layout, with stored width and height ignored: five characters at
        // 14 give 42 by 19.6.
        const double s = e.fontSize.value_or(14);
        const double n = e.text ? double(e.text->size()) : 1.0;
        return QRectF(*e.x, e.y.value_or(0), n * s * 0.6, s * 1.4);
    }
    default:
        return punktBounds(e);
    }
}

QList<QPointF> elemPunkte(const StageElem& e) { return e.pts ? alsPunkte(*e.pts) : QList<QPointF>{}; }

QList<QPointF> alsPunkte(const QList<StagePunkt>& pts) {
    QList<QPointF> r;
    r.reserve(pts.size());
    for (const StagePunkt& p : pts) r << QPointF(p.value(kX, 0), p.value(kY, 0));
    return r;
}

// Keeps the font size within 0.5 to 500. Infinite or undefined values are caught first, as clamp
// would let an undefined one through.
double fontSizeBegrenzt(const StageElem& e) {
    const double f = e.fontSize.value_or(14);
    return endlich(f) ? std::clamp(f, 0.5, 500.0) : 14.0;
}

double strokeWidthBegrenzt(double w) { return endlich(w) ? std::clamp(w, 0.0, 200.0) : 1.0; }

// The box a text takes up and how far down in it the text begins. Callable from any thread.
TextBox textElemBox(const StageElem& e) {
    const double f = fontSizeBegrenzt(e);
    const double breite = boxBreite(e, f);
    const QString text = satzText(e);
    const double satzB = satzBreite(breite);
    // Dots per inch are 0 in this key because heights are always measured on messGeraet, whatever
    // the text is painted on later.
    const QString schluessel = satzSchluessel(text, e.fontFamily, f, satzB, 0);
    double th = -1;
    {
        HoehenCache& c = hoehenCache();
        QMutexLocker lock(&c.sperre);
        th = c.hoehen.value(schluessel, -1);
    }
    // The lock is free while the text is laid out. Two threads may then measure the same text,
    // which is harmless: both store the same height.
    if (th < 0) {
        int zeilen = 1;
        setze(text, e.fontFamily, f, satzB, messGeraet(), &zeilen);
        th = zeilen * kZeilenHoehe * f;
        HoehenCache& c = hoehenCache();
        QMutexLocker lock(&c.sperre);
        if (c.hoehen.size() > kCacheGrenze) c.hoehen.clear();
        c.hoehen.insert(schluessel, th);
    }
    TextBox b;
    b.breite = breite;
    // A stored height can enlarge the box but not cut the text. Two lines at 20 need 46: a stored
    // 30 gives 46 with offset 0, a stored 100 stays and gives offset 27.
    b.hoehe = std::max(e.h.value_or(th), th);
    b.offset = (b.hoehe - th) / 2;
    return b;
}

// Draws nothing without x or text. Rotation is not applied here; the painter must already carry
// it.
void zeichneElemText(QPainter& p, const StageElem& e, const QColor& farbe) {
    if (!e.x || !e.text) return;
    const TextBox b = textElemBox(e);
    const double f = fontSizeBegrenzt(e);
    const QString text = satzText(e);
    const double satzB = satzBreite(b.breite);
    // Laid out for the device painted on, so the font size in points matches its resolution. The
    // key below carries that resolution, keeping screen and print layouts apart.
    QPaintDevice* geraet = p.device() ? p.device() : messGeraet();
    std::shared_ptr<QTextLayout> satz;
    SatzCache* cache = hauptSatzCache();
    const QString schluessel = satzSchluessel(text, e.fontFamily, f, satzB, geraet->logicalDpiY());
    if (cache) satz = cache->saetze.value(schluessel);
    if (!satz) {
        satz = setze(text, e.fontFamily, f, satzB, geraet, nullptr);
        if (cache) {
            if (cache->saetze.size() > kCacheGrenze) cache->saetze.clear();
            cache->saetze.insert(schluessel, satz);
        }
    }
    p.save();
    p.setPen(farbe);
    satz->draw(&p, QPointF(*e.x, e.y.value_or(0) + b.offset));
    p.restore();
}

// ---- Snapping and hit tests ---------------------------------------------------------------

double gbSnap(double v, bool an) { return an ? std::round(v / kGridStep) * kGridStep : v; }

QPointF gbSnap(QPointF p, bool an) { return {gbSnap(p.x(), an), gbSnap(p.y(), an)}; }

// Turns p back by r radians about c, into the frame in which the element lies straight. With r a
// quarter turn and c at the origin, (0, 10) becomes (10, 0).
QPointF unrotate(QPointF p, QPointF c, double r) {
    const double cs = std::cos(-r), sn = std::sin(-r);
    const double dx = p.x() - c.x(), dy = p.y() - c.y();
    return {c.x() + dx * cs - dy * sn, c.y() + dx * sn + dy * cs};
}

// Counts the edges a ray towards larger x crosses; an odd count is inside. j runs one behind i and
// starts at the last point, which closes the outline.
bool pointInPoly(QPointF q, const QList<QPointF>& pts) {
    bool drin = false;
    for (qsizetype i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[j];
        // Comparing the two ends with a strict > counts a shared corner once and skips level
        // edges, so the division is never by zero.
        if ((a.y() > q.y()) != (b.y() > q.y()) && q.x() < (b.x() - a.x()) * (q.y() - a.y()) / (b.y() - a.y()) + a.x())
            drin = !drin;
    }
    return drin;
}

double distToLine(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    // The lower bound lets a line of length zero act as a point instead of dividing by zero.
    const double l2 = std::max(QPointF::dotProduct(ab, ab), 0.0001);
    // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4)
    // is measured to the end and gives 5.
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / l2, 0.0, 1.0);
    const QPointF n = a + t * ab;
    return std::hypot(p.x() - n.x(), p.y() - n.y());
}

// A layer id the plan does not know counts as visible, so its elements can still be hit.
bool ebeneVersteckt(const Grundbuehne& plan, const QString& layerId) {
    for (const StageLayer& l : plan.layers)
        if (l.id == layerId) return !l.visible;
    return false;
}

namespace {

// Expects q already turned into the element's unrotated frame. Most shapes accept a margin around
// them in plan units, which makes thin ones easier to catch; closed outlines of points have none.
bool trifft(const StageElem& e, QPointF q) {
    switch (e.type) {
    case StageElemType::rect:
    case StageElemType::image: {
        if (!e.x) return false;
        const double x = *e.x, y = e.y.value_or(0), w = e.w.value_or(50), h = e.h.value_or(50);
        return x - 4 <= q.x() && q.x() < x + w + 4 && y - 4 <= q.y() && q.y() < y + h + 4;
    }
    case StageElemType::circle: {
        if (!e.cx) return false;
        // Both radii grow by the margin: with rx 20, a point 23 to the side of the centre gives
        // 23/24 and still hits.
        const double a = (q.x() - *e.cx) / (e.rx.value_or(20) + 4);
        const double b = (q.y() - e.cy.value_or(0)) / (e.ry.value_or(20) + 4);
        return a * a + b * b <= 1;
    }
    case StageElemType::line:
        if (!e.x1) return false;
        return distToLine(q, {*e.x1, e.y1.value_or(0)}, {e.x2.value_or(0), e.y2.value_or(0)}) < 10;
    case StageElemType::text: {
        const auto b = elemBounds(e);
        if (!b) return false;
        const QRectF g = b->adjusted(-6, -6, 6, 6);
        return g.left() <= q.x() && q.x() < g.right() && g.top() <= q.y() && q.y() < g.bottom();
    }
    case StageElemType::arc: {
        const QList<QPointF> p = elemPunkte(e);
        if (p.size() < 3) return false;
        // A quadratic curve from the first to the third point, pulled towards the second; halfway
        // it lies at a quarter, a half and a quarter of the three. It is tested as 24 straight
        // pieces.
        auto kurve = [&](double t) { return (1 - t) * (1 - t) * p[0] + 2 * (1 - t) * t * p[1] + t * t * p[2]; };
        for (int i = 1; i <= 24; ++i)
            if (distToLine(q, kurve((i - 1) / 24.0), kurve(i / 24.0)) < 8) return true;
        return false;
    }
    default: {
        const QList<QPointF> p = elemPunkte(e);
        return p.size() >= 3 && pointInPoly(q, p);
    }
    }
}

}  // namespace

// Runs from the end of the list, so of overlapping elements the later one wins. The plan's
// background and elements on hidden layers are passed over.
std::optional<QString> hitTest(const Grundbuehne& plan, QPointF p) {
    for (qsizetype i = plan.elems.size() - 1; i >= 0; --i) {
        const StageElem& e = plan.elems[i];
        if (e.id == StageElem::pdfGrundId || ebeneVersteckt(plan, e.layerId)) continue;
        QPointF q = p;
        if (e.rotation != 0)
            if (const auto b = elemBounds(e)) q = unrotate(p, b->center(), e.rotation);
        if (trifft(e, q)) return e.id;
    }
    return std::nullopt;
}

std::optional<QString> hitTestHandle(const StageElem& e, QPointF p, double zoom, double skala) {
    if (e.type == StageElemType::arc) return std::nullopt;
    // A text that sizes itself has no handles; both width and height must be stored.
    if (e.type == StageElemType::text && (!e.w || !e.h)) return std::nullopt;
    const auto b = elemBounds(e);
    if (!b) return std::nullopt;
    const QPointF q = unrotate(p, b->center(), e.rotation);
    const QRectF B = b->adjusted(-4, -4, 4, 4);
    // skala divides below and is kept above zero here; zoom gets no such limit, so the caller must
    // pass a positive one.
    skala = std::max(skala, 0.01);
    const QPointF knopf(B.center().x(), B.top() - 34 / skala);
    // Tested before the handles, so the rotate knob wins where their reaches overlap.
    if (std::hypot(q.x() - knopf.x(), q.y() - knopf.y()) < 15 / skala) return QStringLiteral("rotate");
    const std::pair<const char*, QPointF> griffe[] = {
        {"tl", B.topLeft()},
        {"tr", B.topRight()},
        {"bl", B.bottomLeft()},
        {"br", B.bottomRight()},
        {"t", {B.center().x(), B.top()}},
        {"b", {B.center().x(), B.bottom()}},
        {"l", {B.left(), B.center().y()}},
        {"r", {B.right(), B.center().y()}},
    };
    for (const auto& [key, punkt] : griffe)
        if (std::hypot(q.x() - punkt.x(), q.y() - punkt.y()) < 14 / zoom) return QString::fromLatin1(key);
    return std::nullopt;
}

// ---- Resizing ------------------------------------------------------------------------------

namespace {

// A corner belongs to two of these groups, so one drag by "tl" moves both the left and the top
// side.
bool links(const QString& h) { return h == u"l" || h == u"tl" || h == u"bl"; }
bool rechts(const QString& h) { return h == u"r" || h == u"tr" || h == u"br"; }
bool oben(const QString& h) { return h == u"t" || h == u"tl" || h == u"tr"; }
bool unten(const QString& h) { return h == u"b" || h == u"bl" || h == u"br"; }
bool ecke(const QString& h) { return h == u"tl" || h == u"tr" || h == u"bl" || h == u"br"; }

// A box dragged by a handle. Proportional needs a box with a size: a flat or
// degenerate box has no proportion to keep and goes by the handle's sides.
QRectF neueBox(const QRectF& alt, const QString& handle, QPointF d, bool proportional) {
    double x = alt.x(), y = alt.y(), w = alt.width(), h = alt.height();
    const double w0 = w, h0 = h;
    if (proportional && w0 > 0 && h0 > 0) {
        // The signs make a drag away from the box count as growth at whichever corner is held.
        const double sx = (handle == u"tr" || handle == u"br") ? 1 : -1;
        const double sy = (handle == u"bl" || handle == u"br") ? 1 : -1;
        const double k = w0 / std::max(h0, 1.0);
        double dw, dh;
        // The larger part of the drag leads and the other side follows the ratio: 100 by 50
        // dragged at "br" by (20, 5) becomes 120 by 60.
        if (std::abs(d.x()) >= std::abs(d.y())) dw = d.x() * sx, dh = dw / k;
        else dh = d.y() * sy, dw = k * dh;
        // The corner opposite the handle stays put, so a left or top handle moves the origin by
        // what the box gained.
        x = sx > 0 ? alt.x() : alt.x() - dw;
        y = sy > 0 ? alt.y() : alt.y() - dh;
        w = w0 + dw;
        h = h0 + dh;
    } else {
        if (links(handle)) x = alt.x() + d.x(), w = w0 - d.x();
        if (rechts(handle)) w = w0 + d.x();
        if (oben(handle)) y = alt.y() + d.y(), h = h0 - d.y();
        if (unten(handle)) h = h0 + d.y();
    }
    // Width or height can come out negative when a side is dragged past its opposite; the callers
    // apply the lower limit.
    return {x, y, w, h};
}

bool alleEndlich(std::initializer_list<double> werte) {
    return std::all_of(werte.begin(), werte.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

// Adds the drag d to the element as it stands, in place. resizeBounds matters only for shapes made
// of points. If any result is not finite, the element stays exactly as it was.
void applyResize(StageElem& e, const QString& handle, QPointF d, bool shift, std::optional<QRectF>& resizeBounds,
                 bool snapToGrid) {
    const double r = e.rotation;
    if (r != 0)
        d = QPointF(d.x() * std::cos(r) + d.y() * std::sin(r), -d.x() * std::sin(r) + d.y() * std::cos(r));
    const bool proportional = ecke(handle) && shift;

    switch (e.type) {
    case StageElemType::rect:
    case StageElemType::image:
    case StageElemType::text: {
        const double x0 = e.x.value_or(0), y0 = e.y.value_or(0), w0 = e.w.value_or(50), h0 = e.h.value_or(50);
        const QRectF n = neueBox({x0, y0, w0, h0}, handle, d, proportional);
        double x = n.x(), y = n.y(), w = n.width(), h = n.height();
        // Holds the new right edge while enforcing the minimum: a left side dragged to x 18 with
        // width 2 becomes x 15 with width 5, and the edge stays at 20.
        if (w < 5) x += w - 5, w = 5;
        if (h < 5) y += h - 5, h = 5;
        if (r != 0) {
            // Rotation is about the centre, and resizing shifts the centre by (u, v) in the
            // element's axes. That shift is turned into plan axes, or the side opposite the handle
            // would wander. For 100 by 50 at a quarter turn, widening by 10 moves the centre 5
            // down instead of 5 right.
            const double u = (x + w / 2) - (x0 + w0 / 2), v = (y + h / 2) - (y0 + h0 / 2);
            x += u * std::cos(r) - v * std::sin(r) - u;
            y += u * std::sin(r) + v * std::cos(r) - v;
        }
        if (!alleEndlich({x, y, w, h})) return;
        e.x = x, e.y = y, e.w = w, e.h = h;
        return;
    }
    case StageElemType::circle: {
        const double cx0 = e.cx.value_or(0), cy0 = e.cy.value_or(0);
        double cx = cx0, cy = cy0, rx = e.rx.value_or(20), ry = e.ry.value_or(20);
        if (proportional) {
            const double sx = (handle == u"tr" || handle == u"br") ? 1 : -1;
            const double sy = (handle == u"bl" || handle == u"br") ? 1 : -1;
            const double s = std::abs(d.x()) >= std::abs(d.y()) ? d.x() * sx : d.y() * sy;
            rx += s / 2, ry += s / 2, cx += sx * s / 2, cy += sy * s / 2;
        } else {
            // Half the drag goes to the radius and half to the centre, so the far side holds: cx
            // 100 and rx 20 pulled right by 10 give 105 and 25, with the left edge still at 80.
            if (links(handle)) rx -= d.x() / 2, cx += d.x() / 2;
            if (rechts(handle)) rx += d.x() / 2, cx += d.x() / 2;
            if (oben(handle)) ry -= d.y() / 2, cy += d.y() / 2;
            if (unten(handle)) ry += d.y() / 2, cy += d.y() / 2;
        }
        rx = std::max(rx, 3.0);
        ry = std::max(ry, 3.0);
        if (r != 0) {
            // The centre's shift is turned into plan axes here too, for the same reason as with
            // the box.
            const double u = cx - cx0, v = cy - cy0;
            cx = cx0 + u * std::cos(r) - v * std::sin(r);
            cy = cy0 + u * std::sin(r) + v * std::cos(r);
        }
        if (!alleEndlich({cx, cy, rx, ry})) return;
        e.cx = cx, e.cy = cy, e.rx = rx, e.ry = ry;
        return;
    }
    case StageElemType::line: {
        // A line has only two ends to move: these four handles take the first, the others the
        // second.
        const bool start = handle == u"tl" || handle == u"l" || handle == u"bl" || handle == u"t";
        std::optional<double>& px = start ? e.x1 : e.x2;
        std::optional<double>& py = start ? e.y1 : e.y2;
        const double nx = gbSnap(px.value_or(0) + d.x(), snapToGrid), ny = gbSnap(py.value_or(0) + d.y(), snapToGrid);
        if (!alleEndlich({nx, ny})) return;
        px = nx, py = ny;
        return;
    }
    case StageElemType::poly:
    case StageElemType::triangle:
    case StageElemType::star:
    case StageElemType::arrow: {
        // The old box divides below, so a missing one or one thinner than 1 leaves the shape
        // alone. It must be the box of the current points.
        if (!e.pts || !resizeBounds || resizeBounds->width() < 1 || resizeBounds->height() < 1) return;
        const QRectF alt = *resizeBounds;
        QRectF n = neueBox(alt, handle, d, proportional);
        n.setWidth(std::max(n.width(), 5.0));
        n.setHeight(std::max(n.height(), 5.0));
        if (!alleEndlich({n.x(), n.y(), n.width(), n.height()})) return;
        // Works on a copy, so a bad coordinate halfway through cannot leave the shape partly
        // scaled.
        QList<StagePunkt> neu = *e.pts;
        for (StagePunkt& p : neu) {
            // Each point keeps its relative place: x 25 in a box from 0 to 100 goes to 50 when the
            // box becomes 0 to 200.
            const double x = (p.value(kX, 0) - alt.left()) / alt.width() * n.width() + n.left();
            const double y = (p.value(kY, 0) - alt.top()) / alt.height() * n.height() + n.top();
            if (!alleEndlich({x, y})) return;
            p.insert(kX, x);
            p.insert(kY, y);
        }
        e.pts = neu;
        // Must follow the points, as the next call scales from this box.
        resizeBounds = n;
        return;
    }
    case StageElemType::arc:
        // An arc has no resize handles, in line with hitTestHandle.
        return;
    }
}

// ---- Extra shape tools -----------------------------------------------------------------

QList<StagePunkt> shapePts(GBTool tool, double x, double y, double w, double h) {
    const double cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    QList<QPointF> p;
    // n corners on the ellipse inscribed in the box, starting at a0 degrees. As y grows downwards,
    // -90 is the top.
    auto regular = [&](int n, double a0) {
        for (int i = 0; i < n; ++i) {
            const double a = (i * 360.0 / n + a0) * std::numbers::pi / 180.0;
            p << QPointF(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
    };
    switch (tool) {
    case GBTool::diamond: p = {{cx, y}, {x + w, cy}, {cx, y + h}, {x, cy}}; break;
    case GBTool::pentagon: regular(5, -90); break;
    case GBTool::hexagon: regular(6, -90); break;
    // Starting at -67.5 puts two corners evenly beside the top, so the octagon has a level upper
    // edge. Its corners lie slightly inside the box.
    case GBTool::octagon: regular(8, -67.5); break;
    case GBTool::trapezoid: p = {{x + 0.22 * w, y}, {x + 0.78 * w, y}, {x + w, y + h}, {x, y + h}}; break;
    case GBTool::cross: {
        // The arms are 0.34 of the shorter side thick and centred: a box of 100 by 50 gives g 17,
        // with the upright arm starting 41.5 from the left and the crossbar 16.5 from the top.
        const double g = 0.34 * std::min(w, h), a = x + (w - g) / 2, b = y + (h - g) / 2;
        p = {{a, y}, {a + g, y}, {a + g, b}, {x + w, b}, {x + w, b + g}, {a + g, b + g},
             {a + g, y + h}, {a, y + h}, {a, b + g}, {x, b + g}, {x, b}, {a, b}};
        break;
    }
    default: break;
    }
    QList<StagePunkt> r;
    r.reserve(p.size());
    for (const QPointF& q : p) r << stagePunkt(q.x(), q.y());
    return r;
}

// The counterpart of alsPunkte: writes both coordinates under the keys that the rest of the
// geometry reads.
StagePunkt stagePunkt(double x, double y) {
    StagePunkt s;
    s.insert(kX, x);
    s.insert(kY, y);
    return s;
}

}  // namespace kulisso
