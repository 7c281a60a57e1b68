/*
 * Lays out and paints one prompt-book page with its marks, notes, strikes and drawings, and
 * handles taps, panning and zooming on it. auslegen computes all places in unzoomed widget
 * coordinates into layout_; malen and tippZiel then work from that same layout, the one through
 * the zoom and the other through its inverse, so a tap hits what is drawn. The zoom, the selection
 * and the page pictures belong to the controller pdf_. Badges and stack frames are drawn from
 * small cached pictures, and the page from one decoded at its exact device size.
 */
#include "screens/vorstellung/vorstellung_pdf_seite.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_pdf_basis.h"
#include "screens/vorstellung/vorstellung_pdf_dekodierer.h"
#include "utils/ansicht/masse.h"
#include "utils/ansicht/notiz_spalte.h"
#include "utils/regiebuch/maler.h"
#include "utils/regiebuch/seitenbild.h"
#include "utils/vorstellung/stapel_ohne_ueberlappen.h"
#include "views/stil/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Opaque ARGB colours given out by a note's position among the page's notes, so the ninth note has
// the first colour again, and removing a note shifts the colours of those after it.
constexpr std::array<uint32_t, 8> kVsNotizFarben = {0xFFFFD54F, 0xFF81D4FA, 0xFFA5D6A7, 0xFFFFAB91,
                                                    0xFFCE93D8, 0xFF80CBC4, 0xFFF48FB1, 0xFFE6EE9C};

// One font for measuring in auslegen and for drawing in badgeMalen; if they differed, the text
// would no longer fit its badge.
QFont vsBadgeSchrift(double px) { return schrift(px, QFont::ExtraBold); }

// Width of a badge's content row: live flag, role dot, icon, text.
double vsBadgeInhalt(const VsMarkenStil& st, const QString& text, bool live, double punkt, double px) {
    // The steps mirror the way badgeMalen advances x; a change to a gap there belongs here too. A
    // live badge with a dot of 10 and px 14 needs 17 + 14 + 17 = 48 plus its text.
    double w = 0;
    if (live) w += 13 + 4;
    if (st.punkt) w += punkt + 4;
    w += px + 3;
    w += QFontMetricsF(vsBadgeSchrift(px)).horizontalAdvance(text);
    return w;
}

QColor vsSchattenFarbe(const QColor& c, double a) { return mitDeckkraft(c, a); }

void vsWeichSchatten(QPainter& p, const QRectF& r, double radius, const QColor& farbe, double blur, double spread,
                     QPointF versatz = {}) {
    // Passes 3 as the last argument, where the decoder's page picture uses 8 and 15 for its
    // shadows.
    vsSchatten(p, r, radius, farbe, blur, spread, versatz, 3);
}

}  // namespace

VorstellungSeite::VorstellungSeite(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent)
    : QWidget(parent), state_(s), pdf_(pdf) {
    setObjectName(QStringLiteral("vs-seite"));
    // Moves have to arrive without a pressed button as well, for the hand cursor over marks that
    // can be tapped.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setFocusPolicy(Qt::NoFocus);
}

// Largest page of the given width-to-height ratio in the field, after `reserve` is taken off the
// width. For 1000 × 600, a ratio of 0.7 and a reserve of 200, the width 800 would need a height of
// about 1143, so the height 600 decides and the page is 420 × 600. A ratio of zero or less falls
// back to the standard one; a reserve wider than the field gives an empty page.
QSizeF VorstellungSeite::seiteEinpassen(QSizeF verfuegbar, double verhaeltnis, double reserve) {
    const double r = verhaeltnis > 0 ? verhaeltnis : kStandardVerhaeltnis;
    const double breite = reserve > 0 ? std::max(verfuegbar.width() - reserve, 0.0) : verfuegbar.width();
    double h = breite / r;
    double w = breite;
    if (h > verfuegbar.height()) {
        h = verfuegbar.height();
        w = r * verfuegbar.height();
    }
    return {w, h};
}

double VorstellungSeite::notizSpalteBreite(double schriftGroesse) { return kulisso::notizSpalteBreite(schriftGroesse, 190); }

// The page size auslegen would choose for any page, not just the shown one. The reserve follows
// the same rule as there, note column if the page has notes and label column if it has marks in
// margin mode; change both together, or the size told here is not the one the page is laid out
// with.
QSizeF VorstellungSeite::boxFuer(int seite) const {
    bool notizen = false;
    if (const Production* p = state_.currentProduction())
        for (const TextbookNote& n : p->textbookNotes)
            if (n.page == seite) {
                notizen = true;
                break;
            }
    const bool labels = state_.textbookMarginMode() && !pdf_.markersOfPage(seite).isEmpty();
    const double reserve = (notizen ? notizSpalteBreite(state_.tbNoteFontSize) : 0) + (labels ? kLabelSpalte : 0);
    return seiteEinpassen(QSizeF(width(), height()), pdf_.seitenVerhaeltnis(seite), reserve);
}

// To be called when something the layout reads has changed: painting uses layout_ and does not
// compute places itself.
void VorstellungSeite::aufbauen() {
    auslegen();
    update();
}

void VorstellungSeite::resizeEvent(QResizeEvent*) { auslegen(); }

bool VorstellungSeite::ringDreht() const { return ring_ && ring_->isActive(); }

// Computes the whole layout in a local `l` and swaps it in at the end. Sizes come first, then the
// places that depend on them: page box, groups with their badge sizes, stacks without overlap,
// badges inside the stacks, and the notes. Without a page picture it stores an empty layout, so
// nothing can be tapped, and turns the waiting ring.
void VorstellungSeite::auslegen() {
    Layout l;
    const int seite = pdf_.seite();
    const QByteArray png = pdf_.seitenPng(seite);
    l.bild = !png.isEmpty();
    l.aussen = state_.textbookMarginMode();
    if (!l.bild) {
        layout_ = l;
        if (!ring_) {
            ring_ = new QTimer(this);
            // 24 degrees every 50 ms: 15 steps, one turn in 750 ms.
            ring_->setInterval(50);
            connect(ring_, &QTimer::timeout, this, [this] {
                ringWinkel_ = (ringWinkel_ + 24) % 360;
                update();
            });
        }
        // On a hidden widget the timer stays off; the Show event starts it later.
        if (isVisible()) ring_->start();
        return;
    }
    if (ring_) ring_->stop();

    const Production* prod = state_.currentProduction();
    const QList<TextbookMarker> marken = pdf_.pageMarkers();
    QList<TextbookNote> notizen;
    if (prod) {
        for (const TextbookNote& n : prod->textbookNotes)
            if (n.page == seite) notizen.append(n);
        for (const TextbookStrike& s : prod->textbookStrikes)
            if (s.page == seite) l.striche.append(s);
        for (const TextbookZeichnung& z : prod->textbookZeichnungen)
            if (z.page == seite) l.zeichnungen.append(z);
    }

    // Fitting: margin room for the notes and the outside labels, the rest for the page.
    l.notizBreite = notizSpalteBreite(state_.tbNoteFontSize);
    const bool mitNotizen = !notizen.isEmpty();
    const bool mitLabels = l.aussen && !marken.isEmpty();
    // Room is reserved just for the columns that have content, so a page without notes and outside
    // labels gets the full width.
    const double reserve = (mitNotizen ? l.notizBreite : 0) + (mitLabels ? kLabelSpalte : 0);
    const double verhaeltnis = pdf_.seitenVerhaeltnis(seite);
    const QSizeF groesse = seiteEinpassen(QSizeF(width(), height()), verhaeltnis, reserve);
    const double w = groesse.width(), h = groesse.height();
    // The row of label column, page and note column is centred as a whole, so the page itself sits
    // off the middle when only one column is there. Rounding down puts the row on a whole logical
    // pixel.
    const double reiheBreite = (mitLabels ? kLabelSpalte : 0) + w + (mitNotizen ? l.notizBreite : 0);
    const double x0 = std::floor((width() - reiheBreite) / 2);
    const double y0 = std::floor((height() - h) / 2);
    if (mitLabels) l.labelSpalte = QRectF(x0, y0, kLabelSpalte, h);
    l.seite = QRectF(x0 + (mitLabels ? kLabelSpalte : 0), y0, w, h);
    if (mitNotizen) l.notizSpalte = QRectF(l.seite.right(), y0, l.notizBreite, h);
    pdf_.seiteAusgelegt(w, devicePixelRatioF());

    // Marks: link groups in the order of their first member, head first.
    const int gewaehlt = pdf_.ausgewaehlt();
    const QList<QList<TextbookMarker>> gruppen = AppStateTextbookOps::groupLinkedMarkers(state_, marken);
    QHash<QString, int> indexVon;
    for (int i = 0; i < marken.size(); ++i) indexVon.insert(marken[i].id, i);
    // The selected mark's group: its members are live.
    QSet<QString> live;
    // With nothing selected, or an index beyond the page's marks, the set stays empty and no badge
    // is live.
    if (gewaehlt >= 0 && gewaehlt < marken.size())
        for (const TextbookMarker& m : pdf_.linkGroupOf(marken, marken[gewaehlt])) live.insert(m.id);

    QList<StapelItem> items;
    for (const QList<TextbookMarker>& gm : gruppen) {
        Gruppe g;
        g.marken = gm;
        const TextbookMarker& kopf = gm.first();
        for (const TextbookMarker& m : gm) {
            const VsMarkenStil st = vsMarkerStyle(state_, m);
            // The role dot's colour wins over the ground colour. Each colour is kept once: two
            // marks of one colour give a plain leader line, two different colours a multicoloured
            // and thicker one.
            const QColor c = st.punkt.value_or(st.farbe);
            if (!g.farben.contains(c)) g.farben.append(c);
        }
        if (!l.aussen && gm.size() == 1) {
            // A single mark at its place, not reacting to taps.
            g.einzeln = true;
            Badge b;
            b.marken = gm;
            b.stil = vsMarkerStyle(state_, kopf);
            b.text = b.stil.text;
            b.live = live.contains(kopf.id);
            // Sizes for the live and the resting badge. The font size, the dot of 10 and the
            // padding on the left are repeated in badgeMalen and have to match it.
            const double px = b.live ? 14 : 12;
            const double ph = b.live ? 8 : 6, pv = b.live ? 5 : 3;
            const double bw = vsBadgeInhalt(b.stil, b.text, b.live, 10, px) + 2 * ph;
            const double bh = std::max(px, QFontMetricsF(vsBadgeSchrift(px)).height()) + 2 * pv;
            // Marks are stored as fractions of the page. x = 0.5 on a page 600 wide puts the
            // badge's left edge at 294, 6 before the mark's point.
            const double left = eingegrenzt(kopf.x * w - 6, 0, w - 12);
            const double top = eingegrenzt(kopf.y * h - 12, 0, h - 24);
            b.rect = QRectF(l.seite.left() + left, l.seite.top() + top, bw, bh);
            g.stapel = b.rect;
            g.badges.append(b);
            l.gruppen.append(g);
            continue;
        }
        // A stack of the group's labels.
        const QList<Schild> schilder = AppStateTextbookOps::schilder(state_, gm);
        g.gerahmt = schilder.size() >= 2;
        double breit = 0;
        for (const Schild& s : schilder) {
            Badge b;
            b.marken = s.marken;
            b.stil = vsMarkerStyle(state_, s.marken.first());
            b.text = s.text.value_or(b.stil.text);
            for (const TextbookMarker& m : s.marken) b.live = b.live || live.contains(m.id);
            // Only the size counts for now; the position follows once the stacks have their
            // places. 12 is the padding of 6 on both sides, and 22 the fixed height the stack sums
            // below rely on.
            b.rect = QRectF(0, 0, vsBadgeInhalt(b.stil, b.text, b.live, 9, 12) + 12, 22);
            breit = std::max(breit, b.rect.width());
            g.badges.append(b);
        }
        const double n = g.badges.size();
        const double rahmen = g.gerahmt ? 5 : 0;
        // Badges of 22 with gaps of 4, and 5 of frame on each side: three framed badges make 66 +
        // 8 + 10 = 84, a single one 22.
        g.stapel = QRectF(0, 0, breit + 2 * rahmen, n * 22 + (n - 1) * 4 + 2 * rahmen);
        // The wanted centre of the stack and its height. In margin mode no group takes the
        // single-mark branch, so items and l.gruppen run in step and the index into the tops below
        // fits.
        if (l.aussen) items.append({eingegrenzt(kopf.y + kopf.schildDy, 0, 1) * h, g.stapel.height()});
        l.gruppen.append(g);
    }

    if (l.aussen) {
        // The tops are measured from the page's top edge, so l.seite.top() is added when the stack
        // is placed.
        const QList<double> tops = stapelOhneUeberlappen(items, h);
        for (int i = 0; i < l.gruppen.size(); ++i) {
            Gruppe& g = l.gruppen[i];
            const TextbookMarker& kopf = g.marken.first();
            const double t = tops.value(i), s = g.stapel.height();
            const double mx = std::clamp(kopf.x * w, 0.0, w);
            const double my = std::clamp(kopf.y * h, 0.0, h);
            const double c = t + s / 2;
            // The line bends when the stack had to move more than 1 from the mark's height. A
            // stack with its centre at 111 and a mark at 90 gives a bent line from 111; with the
            // mark at 110.5 the line starts at 110.5 and is exactly level.
            g.geknickt = std::abs(std::clamp(c, 0.0, h) - my) > 1;
            LeaderPainter lp;
            lp.start = QPointF(0, g.geknickt ? c : my) + l.seite.topLeft();
            lp.ende = QPointF(mx, my) + l.seite.topLeft();
            lp.farbe = g.farben.value(0);
            if (g.farben.size() >= 2) lp.farben = g.farben;
            lp.breite = g.farben.size() >= 2 ? 1.6 : 1.2;
            lp.geknickt = g.geknickt;
            g.linie = lp.punkte();
            g.linienBreite = lp.breite;
            g.punkt = lp.ende;
            // A strip 20 high from the page's left edge to the mark makes the thin line easy to
            // tap. It is at least 24 wide, for marks close to the edge; on a page narrower than
            // that the limit is the page width, which keeps the bounds of the clamp in order.
            g.tapStreifen = QRectF(l.seite.left(), l.seite.top() + my - 10, std::clamp(mx, std::min(w, 24.0), w), 20);
            // The stack in the outside column, right edge 2 from the column's edge.
            g.stapel.moveTopLeft(QPointF(l.labelSpalte.right() - 2 - g.stapel.width(), l.seite.top() + t));
        }
    } else {
        for (Gruppe& g : l.gruppen) {
            if (g.einzeln) continue;
            const TextbookMarker& kopf = g.marken.first();
            // The corner stays 60 from the right edge and 30 from the bottom. The inner max
            // matters on a tiny page: std::clamp needs an upper bound that is not below the lower
            // one.
            const double left = std::clamp(kopf.x * w, 0.0, std::max(w - 60, 0.0));
            const double top = std::clamp(kopf.y * h, 0.0, std::max(h - 30, 0.0));
            g.stapel.moveTopLeft(QPointF(l.seite.left() + left, l.seite.top() + top));
        }
    }
    // The badges inside their stacks, right-aligned in the outside column.
    for (Gruppe& g : l.gruppen) {
        // A single mark got its final place above and has no stack to follow.
        if (g.einzeln) continue;
        const double rahmen = g.gerahmt ? 5 : 0;
        double y = g.stapel.top() + rahmen;
        for (Badge& b : g.badges) {
            const double x = l.aussen ? g.stapel.right() - rahmen - b.rect.width() : g.stapel.left() + rahmen;
            b.rect.moveTopLeft(QPointF(x, y));
            // The same 22 and 4 as in the stack height; otherwise the badges would run out of
            // their frame.
            y += 22 + 4;
        }
    }

    // Notes: measured at the column's text width, stacked 4 apart in the order of y.
    if (mitNotizen) {
        const double fs = state_.tbNoteFontSize;
        QFont f = schrift(fs);
        const QFontMetricsF fm(f);
        // Has to equal the width malen draws the text in: the box is notizBreite - 12 wide and the
        // text 30 less. If they differ, lines break elsewhere than measured and the text outgrows
        // its box.
        const double textBreite = std::max(l.notizBreite - 42, 20.0);
        QList<StapelItem> nItems;
        QList<double> ordnung;
        for (int i = 0; i < notizen.size(); ++i) {
            const TextbookNote& n = notizen[i];
            Notiz nz;
            nz.id = n.id;
            nz.text = n.text.isEmpty() ? tbTextNotiz() : n.text;
            nz.farbe = QColor::fromRgba(kVsNotizFarben[size_t(i) % kVsNotizFarben.size()]);
            // The height of 1e6 puts no practical limit on the text, so the result is its full
            // wrapped height.
            const QRectF r = fm.boundingRect(QRectF(0, 0, textBreite, 1e6), Qt::TextWordWrap, nz.text);
            // Line height 1.25 of the size.
            const int zeilen = std::max(1, int(std::lround(r.height() / fm.lineSpacing())));
            // Three lines at size 14 give 3 × 14 × 1.25 = 52.5, and the box becomes 65.5 high: 5
            // above the text and 8 below it.
            nz.textHoehe = zeilen * fs * 1.25;
            const double hoehe = nz.textHoehe + 13;
            // The wanted top lies 14 above the note's point; half the height is added because an
            // item carries its centre.
            nItems.append({n.y * h - 14 + hoehe / 2, hoehe});
            ordnung.append(n.y);
            l.notizen.append(nz);
        }
        const QList<double> tops = stapelOhneUeberlappen(nItems, h, 4, ordnung);
        for (int i = 0; i < notizen.size(); ++i) {
            Notiz& nz = l.notizen[i];
            const double t = tops.value(i);
            nz.box = QRectF(l.notizSpalte.left() + 8, l.seite.top() + t, l.notizBreite - 12, nItems[i].hoehe);
            const TextbookNote& n = notizen[i];
            // The arrow runs from the page's right edge, 12 below the top of the note's box, to
            // its target on the page. Both ends are clamped to the page, since arrows are painted
            // with the page's clip.
            if (n.hasArrow) {
                const QPointF von(w, std::clamp(t + 12, 0.0, h));
                const QPointF bis(std::clamp(n.arrowX * w, 0.0, w), std::clamp(n.arrowY * h, 0.0, h));
                nz.pfeil = QLineF(von + l.seite.topLeft(), bis + l.seite.topLeft());
            }
        }
    }
    // A new selection on the same page: the badges change their look over 150 ms.
    QStringList neuLive;
    for (const Gruppe& g : l.gruppen)
        for (const Badge& b : g.badges)
            if (b.live) neuLive << b.marken.first().id;
    // start paints the widget in its present state, so layout_ has to be the old layout here and
    // is replaced below. A page turn, a resize with the same selection and the first layout after
    // the waiting ring do not fade.
    if (seite == blendeSeite_ && neuLive != blendeLive_ && layout_.bild) blende_.start(this);
    blendeSeite_ = seite;
    blendeLive_ = neuLive;
    layout_ = std::move(l);
}

QString VorstellungSeite::tbTextNotiz() const {
    return AppLocalizations::of(this).waehle(QStringLiteral("Notiz"), QStringLiteral("Note"));
}

// Turns a point given in fractions of the page into widget coordinates under the present zoom. On
// a page at (100, 50) of 400 × 600, (0.5, 0.5) is (300, 350); scaled by 2 and moved by (-100,
// -100) it shows at (500, 600).
QPointF VorstellungSeite::punktAuf(QPointF bruch) const {
    const QRectF& s = layout_.seite;
    return pdf_.zoom().map(QPointF(s.left() + bruch.x() * s.width(), s.top() + bruch.y() * s.height()));
}

void VorstellungSeite::paintEvent(QPaintEvent*) {
    ++gemalt_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(pdf_.zoom());
    malen(p);
    blende_.malen(p);
}

// Paints from the bottom up: the page, then strikes, drawings, marks and note arrows clipped to
// the page, then the outside labels and the notes without that clip. The painter comes in with the
// zoom set.
void VorstellungSeite::malen(QPainter& p) {
    const Layout& l = layout_;
    if (!l.bild) {
        // The page is on its way: a 40 × 40 ring.
        const QRectF r(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40);
        p.setPen(QPen(farben::akzent, 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree and counterclockwise, so the negative start
        // makes the ring turn clockwise. The inset of 2 is half the pen and keeps the stroke
        // inside the 40 × 40 box.
        p.drawArc(r.adjusted(2, 2, -2, -2), -ringWinkel_ * 16, 270 * 16);
        return;
    }
    const QRectF& s = l.seite;
    const int seite = pdf_.seite();
    const QByteArray png = pdf_.seitenPng(seite);
    const QTransform& zoom = pdf_.zoom();
    const double dpr = devicePixelRatioF();
    const double z = std::max(std::abs(zoom.m11()), 1.0);
    // The page's size in real pixels: 400 × 600 at zoom 1.5 and pixel ratio 2 asks for 1200 ×
    // 1800. Each zoom step is thus a picture of its own.
    const QSize geraet(int(std::lround(s.width() * z * dpr)), int(std::lround(s.height() * z * dpr)));
    // Before bild, which on a miss starts a decode with the ratio set at that moment.
    pdf_.dekodierer().setzePixelRatio(dpr);
    if (const QImage* bild = pdf_.dekodierer().bild(seite, png, geraet, z)) {
        // Decoded at exactly this size with its shadows and corners: copied pixel for
        // pixel, its margin around the page's corner.
        p.save();
        // Zoom and pixel ratio are already in the picture's size; painting it under the zoom would
        // enlarge it a second time.
        p.setWorldTransform(QTransform());
        const double rand = bild->text(QStringLiteral("rand")).toDouble() / dpr;
        const QPointF ecke = zoom.map(s.topLeft()) - QPointF(rand, rand);
        // Rounded to a whole device pixel, or the copy would be resampled and blur: at ratio 2,
        // 10.3 becomes 21 / 2 = 10.5.
        p.drawImage(QPointF(std::round(ecke.x() * dpr) / dpr, std::round(ecke.y() * dpr) / dpr), *bild);
        p.restore();
    } else {
        // Until then: the shadows, a white page and the picture at another size, scaled.
        p.setPen(Qt::NoPen);
        // The colours, blur, spread and offsets are those of the decoder's shadows, so that the
        // look hardly changes when the finished picture takes over.
        vsWeichSchatten(p, s, 3, QColor(0, 0, 0, 115), 3, 0, QPointF(0, 1));
        vsWeichSchatten(p, s, 3, QColor(0, 0, 0, 140), 30, -2, QPointF(0, 12));
        p.save();
        QPainterPath kasten;
        kasten.addRoundedRect(s, 3, 3);
        p.setClipPath(kasten);
        p.fillRect(s, Qt::white);
        if (const QImage* alt = pdf_.dekodierer().irgendeins(seite)) {
            // The picture's margin in its pixels, as the decoder noted it.
            const double rand = alt->text(QStringLiteral("rand")).toDouble();
            // Only the page area inside the margin is stretched onto the box. The margin already
            // holds shadows, which would otherwise end up on the page and shrink it.
            const QRectF quelle(rand, rand, alt->width() - 2 * rand, alt->height() - 2 * rand);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(s, *alt, quelle);
        }
        p.restore();
    }
    p.save();
    // Marks, lines and strokes stay on the page.
    p.setClipRect(s);
    // Strike lines, not scaled with the page.
    for (const TextbookStrike& st : l.striche) {
        p.setPen(QPen(QColor::fromRgba(uint32_t(st.color)), st.width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s.left() + st.x1 * s.width(), s.top() + st.y1 * s.height()),
                   QPointF(s.left() + st.x2 * s.width(), s.top() + st.y2 * s.height()));
    }
    if (!l.zeichnungen.isEmpty()) {
        p.save();
        // The drawings are painted from the page's corner as origin, with the page size handed
        // over.
        p.translate(s.topLeft());
        StiftMaler{l.zeichnungen}.male(p, s.size());
        p.restore();
    }
    // Marks: badges and stacks on the page ("frei"), or leader lines with their dots.
    for (const Gruppe& g : l.gruppen) {
        // Only the lines and dots belong under the page's clip. The labels stand in the column
        // left of the page and would be cut away here, so they follow after the restore.
        if (l.aussen) {
            // Needed for its pen alone; the points of the line come ready from the layout.
            LeaderPainter lp;
            lp.start = g.linie.value(0);
            lp.ende = g.punkt;
            lp.farbe = g.farben.value(0);
            if (g.farben.size() >= 2) lp.farben = g.farben;
            lp.breite = g.linienBreite;
            p.setPen(lp.stift());
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(g.linie);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(g.farben.value(0));
            p.drawEllipse(g.punkt, 3, 3);
        } else {
            stapelMalen(p, g);
        }
    }
    // Arrows of the notes.
    for (const Notiz& n : l.notizen) {
        if (!n.pfeil) continue;
        QColor c = n.farbe;
        c.setAlphaF(0.55f);
        p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(*n.pfeil);
        p.setPen(Qt::NoPen);
        p.setBrush(n.farbe);
        p.drawEllipse(n.pfeil->p2(), 3, 3);
    }
    p.restore();

    if (l.aussen)
        for (const Gruppe& g : l.gruppen) stapelMalen(p, g);

    // The notes column.
    if (!l.notizen.isEmpty()) {
        const double fs = state_.tbNoteFontSize;
        const QFont f = schrift(fs);
        for (const Notiz& n : l.notizen) {
            p.setPen(QPen(n.farbe, 1));
            p.setBrush(Qt::NoBrush);
            vsWeichSchatten(p, n.box, 7, QColor(0, 0, 0, 51), 3, 0);
            p.setPen(QPen(n.farbe, 1));
            p.setBrush(mitDeckkraft(n.farbe, 0.22));
            p.drawRoundedRect(n.box, 7, 7);
            p.setPen(Qt::NoPen);
            p.setBrush(n.farbe);
            p.drawEllipse(QRectF(n.box.left() + 8, n.box.top() + 5 + 0.4 * fs, 8, 8));
            p.setPen(Qt::white);
            p.setFont(f);
            // The width less 30 is the one auslegen measured with; keep the two equal.
            p.drawText(QRectF(n.box.left() + 8 + 8 + 6, n.box.top() + 5, n.box.width() - 30, n.box.height() - 5),
                       Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft, n.text);
        }
    }
}

// Draws a group's frame and badges from cached pictures. The zoom is read first and then taken off
// the painter: the pictures are made at k device pixels per unit, zoom included, and just their
// positions are still mapped through it.
void VorstellungSeite::stapelMalen(QPainter& p, const Gruppe& g) const {
    const QTransform zoom = p.worldTransform();
    const double dpr = devicePixelRatioF();
    const double k = std::max(std::abs(zoom.m11()), 1.0) * dpr;
    p.save();
    p.setWorldTransform(QTransform());
    if (g.gerahmt) {
        // The frame from its picture too: a translucent rounded frame costs more to
        // rasterise than the rest of the stack.
        QPoint ecke;
        // The frame's position goes in as device pixels because its fraction is drawn into the
        // picture; `ecke` comes back as whole pixels.
        const QImage& rahmen = rahmenBild(g.stapel, g.farben.value(0), zoom.map(g.stapel.topLeft()) * dpr, k, ecke);
        p.drawImage(QPointF(ecke) / dpr, rahmen);
    }
    // The badges from their pictures, pixel for pixel.
    for (const Badge& b : g.badges) {
        const QImage& bild = badgeBild(b, g.einzeln, k);
        // The picture's corner lies one margin outside the badge, and the margin grows with the
        // zoom. Unlike the frame, a badge is rounded to the nearest device pixel, so one picture
        // serves wherever it stands.
        const QPointF e = zoom.map(b.rect.topLeft()) - QPointF(kBadgeRand, kBadgeRand) * (k / dpr);
        p.drawImage(QPointF(std::round(e.x() * dpr) / dpr, std::round(e.y() * dpr) / dpr), bild);
    }
    p.restore();
}

// Finds or paints the frame for a stack. The reference points into the cache and holds until a
// later call inserts or clears, so the caller draws it at once.
const QImage& VorstellungSeite::rahmenBild(const QRectF& stapel, const QColor& farbe, QPointF geraet, double k,
                                           QPoint& ecke) const {
    // Outside the frame's box: half its 1.5 pen and the antialiasing.
    const int rand = int(std::ceil(2 * k)) + 1;
    const QPointF ganz(std::floor(geraet.x()), std::floor(geraet.y()));
    // The place within the pixel in the rasteriser's steps (1/64 pixel).
    const int rx = int(std::lround((geraet.x() - ganz.x()) * 64)), ry = int(std::lround((geraet.y() - ganz.y()) * 64));
    // With k = 2 and x = 100.25: rand is 5, ecke.x is 95, rx is 16, and the frame is drawn at 5 +
    // 16/64 = 5.25 in the picture, which lands on 100.25 again.
    ecke = QPoint(int(ganz.x()) - rand, int(ganz.y()) - rand);
    const QString schluessel = QString::number(stapel.width(), 'f', 3) + QLatin1Char('x') +
                               QString::number(stapel.height(), 'f', 3) + QLatin1Char('|') + QString::number(rx) +
                               QLatin1Char(',') + QString::number(ry) + QLatin1Char('|') +
                               QString::number(farbe.rgba()) + QLatin1Char('|') + QString::number(k, 'f', 3);
    auto it = rahmenCache_.find(schluessel);
    if (it != rahmenCache_.end()) return *it;
    if (rahmenCache_.size() > 200) rahmenCache_.clear();
    // The extra 2 leave room for the shift within the pixel, which rounding can bring up to a
    // whole one.
    QImage bild(int(std::ceil(stapel.width() * k)) + 2 * rand + 2, int(std::ceil(stapel.height() * k)) + 2 * rand + 2,
                QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter q(&bild);
        q.setRenderHint(QPainter::Antialiasing);
        q.translate(rand + rx / 64.0, rand + ry / 64.0);
        q.scale(k, k);
        q.setPen(QPen(mitDeckkraft(farbe, 0.55), 1.5));
        q.setBrush(mitDeckkraft(farbe, 0.06));
        q.drawRoundedRect(QRectF(QPointF(0, 0), stapel.size()), 12, 12);
    }
    // Set after painting, as with the badges: the painter above works in raw pixels with k as its
    // scale, and a ratio set earlier would scale a second time.
    bild.setDevicePixelRatio(devicePixelRatioF());
    return *rahmenCache_.insert(schluessel, bild);
}

// Finds or paints a badge's picture; the reference has the same short life as the frame's. The key
// holds what badgeMalen reads except the position, so equal badges share a picture. Whatever else
// badgeMalen comes to depend on has to enter the key.
const QImage& VorstellungSeite::badgeBild(const Badge& b, bool seitenMarke, double k) const {
    const QString schluessel = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                   .arg(b.text)
                                   .arg(b.stil.farbe.rgba())
                                   .arg(b.stil.punkt ? b.stil.punkt->rgba() : 0u)
                                   .arg(uint(b.stil.icon.code))
                                   .arg(int(b.live) * 2 + int(seitenMarke))
                                   .arg(b.rect.width(), 0, 'f', 2)
                                   .arg(b.rect.height(), 0, 'f', 2)
                                   .arg(k, 0, 'f', 3)
                                   .arg(AppTheme::dunkel);
    auto it = badgeCache_.find(schluessel);
    if (it != badgeCache_.end()) return *it;
    // The cache is emptied as a whole once it holds more than 400 pictures; zooming makes new ones
    // for each scale.
    if (badgeCache_.size() > 400) badgeCache_.clear();
    const double dpr = devicePixelRatioF();
    QImage bild(int(std::ceil((b.rect.width() + 2 * kBadgeRand) * k)), int(std::ceil((b.rect.height() + 2 * kBadgeRand) * k)),
                QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter q(&bild);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(k, k);
        // Moves the badge from its place on the page to the margin's inner corner, which is what
        // makes the picture independent of the position. The margin holds the glow.
        q.translate(kBadgeRand - b.rect.left(), kBadgeRand - b.rect.top());
        badgeMalen(q, b, seitenMarke);
    }
    bild.setDevicePixelRatio(dpr);
    return *badgeCache_.insert(schluessel, bild);
}

void VorstellungSeite::badgeMalen(QPainter& p, const Badge& b, bool seitenMarke) const {
    // The same sizes auslegen measured with: 14 and 10 for a live mark on the page, 12 and 9 in a
    // stack.
    const double px = seitenMarke && b.live ? 14 : 12;
    const double punkt = seitenMarke ? 10 : 9;
    const QColor farbe = b.stil.farbe;
    // Shadow, ground and border.
    p.setPen(Qt::NoPen);
    if (b.live)
        vsWeichSchatten(p, b.rect, 6, vsSchattenFarbe(farbe, seitenMarke ? 0.8 : 0.7), seitenMarke ? 12 : 7, seitenMarke ? 2 : 0);
    else
        vsWeichSchatten(p, b.rect, 6, QColor(0, 0, 0, 77), 3, 0);
    const double rand = b.live ? (seitenMarke ? 2.5 : 2.0) : 1.5;
    p.setPen(QPen(b.live ? QColor(0x11, 0x11, 0x11) : QColor(Qt::white), rand));
    p.setBrush(farbe);
    // Inset by half the pen, so that the border's outer edge lies on b.rect whatever its width.
    p.drawRoundedRect(b.rect.adjusted(rand / 2, rand / 2, -rand / 2, -rand / 2), 6, 6);
    // Content: live flag, role dot, icon, text.
    double x = b.rect.left() + (seitenMarke ? (b.live ? 8 : 6) : 6);
    const double my = b.rect.center().y();
    if (b.live) {
        vsLiveFlagge(p, QPointF(x, my - 6.5));
        x += 13 + 4;
    }
    if (b.stil.punkt) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(*b.stil.punkt);
        p.drawEllipse(QRectF(x, my - punkt / 2, punkt, punkt));
        x += punkt + 4;
    }
    zeichneIcon(p, QRectF(x, my - px / 2, px, px), b.stil.icon, Qt::white, px);
    x += px + 3;
    p.setPen(Qt::white);
    p.setFont(vsBadgeSchrift(px));
    p.drawText(QRectF(x, b.rect.top(), b.rect.right() - x, b.rect.height()), Qt::AlignVCenter | Qt::AlignLeft, b.text);
}

// The mark under a widget position, or none. The position is taken back through the zoom, since
// the layout is unzoomed. All badges are tried before the strips of the leader lines, so a badge
// wins where both could match. A badge answers with its first mark and a strip with its group's
// first.
std::optional<TextbookMarker> VorstellungSeite::tippZiel(QPointF pos) const {
    bool ok = true;
    const QPointF q = pdf_.zoom().inverted(&ok).map(pos);
    if (!ok || !layout_.bild) return std::nullopt;
    // Later groups lie above earlier ones: hit-test from the top.
    for (qsizetype i = layout_.gruppen.size() - 1; i >= 0; --i) {
        const Gruppe& g = layout_.gruppen[i];
        if (g.einzeln) continue;
        for (const Badge& b : g.badges)
            if (b.rect.contains(q)) return b.marken.first();
    }
    if (layout_.aussen)
        for (qsizetype i = layout_.gruppen.size() - 1; i >= 0; --i)
            if (layout_.gruppen[i].tapStreifen.contains(q)) return layout_.gruppen[i].marken.first();
    return std::nullopt;
}

void VorstellungSeite::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    zieht_ = true;
    gezogen_ = false;
    // Two positions: zugStart_ stays for telling a tap from a drag, zugLetzt_ moves along and
    // gives the step to pan by.
    zugStart_ = zugLetzt_ = e->position();
    // Let the press reach the screen too: a click on the page recovers the key focus.
    e->ignore();
}

void VorstellungSeite::mouseMoveEvent(QMouseEvent* e) {
    if (zieht_ && (e->buttons() & Qt::LeftButton)) {
        // Once over 4 the press remains a drag, even if the pointer comes back to its start, and
        // its release selects nothing. The way up to the threshold is not made up for: two steps
        // of 3 pan by the second one only.
        if ((e->position() - zugStart_).manhattanLength() > 4) gezogen_ = true;
        if (gezogen_) schwenken(e->position() - zugLetzt_);
        zugLetzt_ = e->position();
        return;
    }
    setCursor(tippZiel(e->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void VorstellungSeite::mouseReleaseEvent(QMouseEvent* e) {
    const bool tippen = zieht_ && !gezogen_ && e->button() == Qt::LeftButton;
    zieht_ = false;
    e->ignore();
    if (!tippen) return;
    const std::optional<TextbookMarker> ziel = tippZiel(e->position());
    if (!ziel) return;
    // The layout holds copies of the marks, while the selection is a position in the page's
    // current list, hence the search by id. A mark gone since the last layout is not found and
    // nothing is selected.
    const QList<TextbookMarker> marken = pdf_.pageMarkers();
    for (int i = 0; i < marken.size(); ++i)
        if (marken[i].id == ziel->id) {
            pdf_.setzeAusgewaehlt(i);
            if (pdf_.anbindung().nachAuswahl) pdf_.anbindung().nachAuswahl();
            return;
        }
}

void VorstellungSeite::schwenken(QPointF delta) {
    QTransform t = pdf_.zoom();
    const double s = t.m11();
    if (s <= 1.0) return;
    // The scaled content keeps covering the field: the pan stays within it.
    const double dx = std::clamp(t.dx() + delta.x(), width() - s * width(), 0.0);
    const double dy = std::clamp(t.dy() + delta.y(), height() - s * height(), 0.0);
    pdf_.setzeZoom(QTransform(s, 0, 0, s, dx, dy));
}

void VorstellungSeite::wheelEvent(QWheelEvent* e) {
    const QTransform t = pdf_.zoom();
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        // The usual wheel step of 120 gives a factor of about 1.2, and steps in opposite
        // directions cancel each other out, apart from the limits of 1 and 4.
        const double faktor = std::pow(1.0015, e->angleDelta().y());
        const double s = std::clamp(t.m11() * faktor, 1.0, 4.0);
        // Zoom about the pointer, then keep the content covering the field.
        const QPointF q = t.inverted().map(e->position());
        // q is the content point under the pointer, and this offset maps it back there. From scale
        // 1 to 2 with the pointer at 300: dx = 300 - 2 × 300 = -300. The clamp may then move it a
        // little near the edges.
        double dx = e->position().x() - s * q.x(), dy = e->position().y() - s * q.y();
        dx = std::clamp(dx, width() - s * width(), 0.0);
        dy = std::clamp(dy, height() - s * height(), 0.0);
        pdf_.setzeZoom(QTransform(s, 0, 0, s, dx, dy));
        e->accept();
        return;
    }
    if (t.m11() > 1.0) {
        // A zoomed page pans by half the wheel's delta, 60 for a step of 120. An unzoomed one
        // leaves the event to the parent.
        schwenken(QPointF(e->angleDelta().x(), e->angleDelta().y()) / 2);
        e->accept();
        return;
    }
    e->ignore();
}

bool VorstellungSeite::event(QEvent* e) {
    // The ring turns only where it is seen: a page left waiting on a hidden tab would
    // wake the program twenty times a second for nothing.
    if (ring_ && e->type() == QEvent::Hide) ring_->stop();
    // auslegen does not start the ring while the widget is hidden, so a page still waiting gets it
    // going here.
    if (ring_ && e->type() == QEvent::Show && !layout_.bild) ring_->start();
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            const QTransform t = pdf_.zoom();
            // The gesture reports the change since its last event: 0.1 at scale 2 gives 2.2.
            // Limits and offset follow the same rules as for the wheel.
            const double s = std::clamp(t.m11() * (1.0 + g->value()), 1.0, 4.0);
            const QPointF q = t.inverted().map(g->position());
            const double dx = std::clamp(g->position().x() - s * q.x(), width() - s * width(), 0.0);
            const double dy = std::clamp(g->position().y() - s * q.y(), height() - s * height(), 0.0);
            pdf_.setzeZoom(QTransform(s, 0, 0, s, dx, dy));
            return true;
        }
    }
    return QWidget::event(e);
}

}  // namespace kulisso
