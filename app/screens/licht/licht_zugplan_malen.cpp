// The fly-bar drawing (_ZugplanZeichnung) painted and under the pointer: the bars, the
// marks with their labels and the dimension line of the selected part; where things
// stand now; selecting, dragging a fixture along its bar and dropping one onto a bar;
// the trim height's tooltip.

#include "screens/licht/licht_zugplan.h"

#include "screens/licht/licht_zugplan_lage.h"
#include "screens/licht/licht_zuginspektor.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/licht/zugplan.h"
#include "utils/licht/zugplan_maler.h"
#include "utils/technik/zuege.h"
#include "utils/zeichnen/baender.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/wahl.h"
#include "views/stil/theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace kulisso {

namespace {

constexpr double kStreifen = 14;  // half the height of a bar's clickable strip
// The layout sets bars 70 or more apart, so two neighbouring targets of 2 × 35 just meet at the
// closest spacing, and the strips of 2 × 14 leave a gap where a press is not meant for a bar.
constexpr double kAblage = 35;    // half the height of a bar's drop target

}  // namespace

// Writes one line as `drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text)` does, from a
// layout kept by text and `schrift` (the painter's font's key and resolution): shaping
// the texts of a hundred labels anew was much of every repaint. The line is placed and
// clipped as `drawText` places and clips it.
void _ZugplanZeichnung::schreiben(QPainter& pt, const QString& schrift, const QRectF& r, const QString& text) {
    if (text.isEmpty()) return;
    // Kept for every drawing: the view is made anew each time it is chosen.
    static QHash<QString, std::shared_ptr<QTextLayout>> saetze_;
    // The table is emptied whole once it passes 8000 lines. This has to come before the reference
    // below is taken, since clearing would leave that reference dangling.
    if (saetze_.size() > 8000) saetze_.clear();
    // The lookup inserts a null pointer for a new text, and the reference lets the block below
    // fill that entry in place.
    std::shared_ptr<QTextLayout>& satz = saetze_[schrift + text];
    if (!satz) {
        satz = std::make_shared<QTextLayout>(text, pt.font());
        QTextOption o(Qt::AlignLeft);
        o.setTextDirection(pt.layoutDirection());
        satz->setTextOption(o);
        satz->setCacheEnabled(true);
        satz->beginLayout();
        QTextLine z = satz->createLine();
        // The line is far wider than a label, so the single createLine takes the whole text
        // without wrapping. Text too long for its rectangle is cut by the clip further down
        // instead.
        z.setLineWidth(0x01000000);
        z.setPosition(QPointF(0, 0));
        satz->endLayout();
    }
    const QTextLine z = satz->lineAt(0);
    double oben = (r.height() - z.height()) / 2;
    const QTransform t = pt.transform();
    if (t.type() <= QTransform::TxScale && t.m22() != 0) oben = -qRound(-oben * t.m22()) / t.m22();
    // Clipping costs a save and a restore of the painter, so it is done only for a line that
    // sticks out of its rectangle.
    const bool schneiden = !r.contains(QRectF(r.x(), r.y() + oben, z.naturalTextWidth(), z.height()));
    if (schneiden) {
        pt.save();
        pt.setClipRect(r, Qt::IntersectClip);
    }
    z.draw(&pt, QPointF(r.x(), r.y() + oben));
    if (schneiden) pt.restore();
}

// The height follows from the rows alone, whatever the width. auslegen fixes the widget's height
// with the same unten() + 34, so the two must change together; the 34 hold the lower caption,
// which ends 24 below unten().
int _ZugplanZeichnung::heightForWidth(int) const { return int(std::ceil(lage_->masse.unten() + 34)); }
QSize _ZugplanZeichnung::sizeHint() const { return {600, heightForWidth(600)}; }

// The width is compared after the same lower limit of 200 that auslegen applies, otherwise a
// drawing 150 wide would never match its layout. As auslegen may set a new height and so cause
// another resize, the unchanged width is also what ends that round.
void _ZugplanZeichnung::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Before the view shows something there is nothing to lay out; the first showing
    // lays out at the width the drawing has then.
    if (gezeigt_ && std::abs(lage_->masse.breite - std::max(width(), 200)) > 0.5) auslegen();
}

// Gives -1 for a bar that is not laid out; paintEvent tests for this before it places the
// dimension line.
double _ZugplanZeichnung::zeileY(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.y;
    return -1;
}

// An offset exists here while a mark is being slid: mouseMoveEvent enters it and mouseReleaseEvent
// takes it out.
std::optional<double> _ZugplanZeichnung::liveVersatz(const QString& fixtureId) const {
    if (!live_.contains(fixtureId)) return std::nullopt;
    return live_.value(fixtureId);
}

// A live offset wins over the laid-out one, so the point follows a drag. Fixtures on a wing or
// without a place get no mark in the layout and yield nothing.
std::optional<QPointF> _ZugplanZeichnung::punkt(const QString& fixtureId) const {
    for (const Lage::Marke& m : lage_->marken)
        if (m.id == fixtureId) {
            const double meter = live_.contains(m.id) ? live_.value(m.id) : m.meter.value_or(0);
            return QPointF(lage_->masse.x(meter), m.y);
        }
    return std::nullopt;
}

// Empty both for an unknown bar and for one without a trim height; wings are laid out without one.
QString _ZugplanZeichnung::hoeheText(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.hoehe;
    return {};
}

QRectF _ZugplanZeichnung::hoeheRect(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.hoeheRect;
    return {};
}

// The key must be built as auslegen builds it, bar id, hyphen and "L" or "R". A side without
// stands has no box, and the result is then null.
_GestellKasten* _ZugplanZeichnung::gestell(const QString& zugId, const QString& seite) const {
    return gestelle_.value(zugId + u'-' + seite);
}

// The name widths are kept by text without the font, so another font would leave them wrong. The
// bars' memos are shared by all drawings and go too; the next layout fills both again. The label
// measures need no clearing, as their keys contain the fonts.
void _ZugplanZeichnung::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        namenBreiten_.clear();
        zugMemos().clear();
    }
}

bool _ZugplanZeichnung::event(QEvent* e) {
    // The trim height beside a bar's name explains itself.
    if (e->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
        for (const Lage::Zeile& z : lage_->zeilen)
            if (!z.hoehe.isEmpty() && z.hoeheRect.contains(pos)) {
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), AppLocalizations::of(this).waehle(
                    QStringLiteral("Einrichtungshöhe des Zugs. Technik trägt sie im Bühnenbild oder im Zugbuch ein."),
                    QStringLiteral("Trim height of the bar. Stage tech enters it in the scenery list or the fly book.")), this,
                    z.hoeheRect.toRect());
                return true;
            }
        // Anywhere else a tip still showing is taken away. The event is ignored but reported as
        // handled, so QWidget's own tooltip handling does not run for this widget.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

// Row 0 lies right under the bar, higher numbers lie deeper; -1 means the fixture has no mark.
int _ZugplanZeichnung::reihe(const QString& fixtureId) const {
    for (const Lage::Marke& m : lage_->marken)
        if (m.id == fixtureId) return m.reihe;
    return -1;
}

// An unknown bar gives a null rectangle, which contains no point, so a release tested against it
// counts as a miss.
QRectF _ZugplanZeichnung::namensSchild(const QString& zugId) const {
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == zugId) return z.schild;
    return {};
}

// Positions come from the last layout, while the bars themselves are read from the current
// production. Nothing is laid out here. The order of painting is the stacking: ground and bars,
// captions, name labels, marks, hang hint, drop target.
void _ZugplanZeichnung::paintEvent(QPaintEvent* e) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const bool dunkel = AppTheme::dunkel;
    const ZugplanMasse& m = lage_->masse;
    // Collects the bars in the order of the laid-out rows, so that entry i belongs to row i. The
    // pointers reach into the production and serve this one painting. A bar that has since gone
    // makes the counts differ, and nothing is painted.
    QList<const Zug*> zuege;
    for (const QString& id : lage_->zugIds)
        for (const Zug& z : p->zuege)
            if (z.id == id) zuege << &z;
    if (zuege.size() != lage_->zugIds.size()) return;  // laid out for another production; a rebuild follows

    // The dimension line needs a selected fixture whose place is a laid-out bar and not a wing.
    // During a slide it measures to the live offset, so its figure runs along with the mark.
    std::optional<_ZugplanMaler::Massband> band;
    if (teil_)
        if (const Fixture* f = fixtureMitId(state_, *teil_))
            if (const Zug* z = zugZumOrt(*p, f->position); z && !z->gasse && zeileY(z->id) >= 0)
                band = _ZugplanMaler::Massband{live_.contains(f->id) ? std::optional(live_.value(f->id)) : meterImPlan(*p, *f), zeileY(z->id)};
    // The marker is held back while a mark is being slid, and wings get none because they have no
    // position along the bar.
    std::optional<_ZugplanMaler::Ablage> marker;
    if (hover_ && live_.isEmpty())
        for (const Lage::Zeile& z : lage_->zeilen)
            if (z.id == hover_->first && !z.gasse) marker = _ZugplanMaler::Ablage{hover_->second, z.y, z.linie};
    const QColor tinte = _ZugplanMaler::linieFuer(dunkel);
    const _ZugplanMaler maler{.produktion = *p,
                              .masse = m,
                              .zuege = zuege,
                              .schritt = m.skalaSchritt(),
                              .gewaehlt = zug_,
                              .massband = band,
                              .ablage = marker,
                              .hintergrund = _ZugplanMaler::hintergrundFuer(dunkel),
                              .linie = tinte,
                              .schraffur = _ZugplanMaler::schraffurFuer(dunkel),
                              .sicht = QRectF(e->rect())};
    QPainter pt(this);
    pt.setRenderHint(QPainter::Antialiasing);
    maler.paint(pt, QSizeF(size()));

    const AppLocalizations& l = AppLocalizations::of(this);
    QFont kopf = schrift(10.5);
    kopf.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    pt.setFont(kopf);
    pt.setPen(tinte);
    pt.drawText(QRectF(0, 4, width(), 16), Qt::AlignHCenter | Qt::AlignTop, l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE")));
    pt.drawText(QRectF(0, m.unten() + 8, width(), 16), Qt::AlignHCenter | Qt::AlignTop,
                l.waehle(QStringLiteral("PORTAL · RAMPE"), QStringLiteral("PROSCENIUM · DOWNSTAGE")));
    // Ruler labels.
    const double schritt = m.skalaSchritt();
    const double halb = (p->zugplanBreite > 0 ? p->zugplanBreite : 0) / 2;
    // Walks outwards from the centre, which is labelled even when no stage width is set. With a
    // width of 16 and a step of 2 it writes M, then 2 to 8 on both sides; the 0.001 keeps the last
    // label when the added steps overshoot slightly. A step of zero would never leave st == 0,
    // hence the break at the end.
    for (double st = 0; st <= halb + 0.001 || st == 0; st += schritt) {
        const QList<double> stellen = st == 0 ? QList<double>{0} : QList<double>{-st, st};
        for (double x : stellen)
            pt.drawText(QRectF(m.x(x) - 22, m.unten() - 19, 44, 14), Qt::AlignCenter,
                        st == 0 ? QStringLiteral("M") : zugplan::meterText(st, l) + QStringLiteral(" m"));
        if (schritt <= 0) break;
    }
    // Bar name labels.
    const QColor grau = gewerkFarbe(0xFF5C5B56, 0xFF888780);
    const QColor orange = dunkel ? QColor::fromRgba(0xFFBA7517) : QColor::fromRgba(0xFFEF6C00);
    // Only what lies in the part to paint (a scrolled view shows a slice; a keystroke
    // repaints one label); shaping the texts of hundreds of labels is the cost here.
    const QRectF sicht = QRectF(e->rect()).adjusted(-4, -4, 4, 4);
    const QFont namenSchrift = schrift(11.5, QFont::ExtraBold);
    for (const Lage::Zeile& z : lage_->zeilen) {
        // Name and trim height are tested as one area: if either touches the part to paint, both
        // are written.
        if (!z.schild.united(z.hoeheRect.isNull() ? z.schild : z.hoeheRect).intersects(sicht)) continue;
        // With nothing selected the optional is empty and equals no id, so no label counts as
        // selected.
        const bool gewaehlt = zug_ == z.id;
        const bool hover = schildUeber_ == z.id;
        // A pressed label shrinks to 96 % about its centre.
        pt.save();
        if (druck_ == Druck::name && druckZiel_ == z.id) {
            pt.translate(z.schild.center());
            pt.scale(0.96, 0.96);
            pt.translate(-z.schild.center());
        }
        QColor fuellung = z.farbe;
        // Three looks: selected has the stronger tint and the thicker border, hovered the weaker
        // tint, and a label at rest an opaque ground with a paler border.
        fuellung.setAlphaF(gewaehlt ? 0.24 : 0.14);
        if (!gewaehlt && !hover) fuellung = dunkel ? QColor::fromRgba(0xFF1A1A1A) : QColor::fromRgba(0xFFF7F6F3);
        QColor rand = z.farbe;
        if (!gewaehlt && !hover) rand.setAlphaF(0.7);
        pt.setPen(QPen(rand, gewaehlt ? 2 : 1.2));
        pt.setBrush(fuellung);
        pt.drawRoundedRect(z.schild, 6, 6);
        pt.setFont(namenSchrift);
        pt.setPen(gewaehlt ? (dunkel ? QColor::fromRgba(0xFFE8E6E1) : QColor::fromRgba(0xFF1C1B18)) : z.farbe);
        const QRectF innen = z.schild.adjusted(10, 0, -10, 0);
        pt.drawText(innen, Qt::AlignVCenter | Qt::AlignLeft, z.name);
        // The count follows directly after the name. auslegen measured the label's width from
        // these same words, so a change of wording has to be made there too or the text will no
        // longer fit.
        if (z.ohnePlatz > 0) {
            const double x = QFontMetricsF(namenSchrift).horizontalAdvance(z.name);
            pt.setFont(schrift(10, QFont::Medium));
            pt.setPen(orange);
            pt.drawText(innen.adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        QStringLiteral("  %1").arg(z.ohnePlatz) + l.waehle(QStringLiteral(" ohne Platz"), QStringLiteral(" not placed")));
        }
        // Restored before the trim height is written, so that only the pressed label shrinks and
        // the height beside it keeps still.
        pt.restore();
        if (!z.hoehe.isEmpty()) {
            pt.setFont(schrift(10.5, QFont::DemiBold));
            pt.setPen(grau);
            pt.drawText(z.hoeheRect, Qt::AlignVCenter | Qt::AlignLeft, z.hoehe);
        }
    }
    // Fixture marks, deeper rows first so the first row's labels lie above the leaders.
    QList<std::pair<const Lage::Marke*, QPointF>> marken;
    for (const Lage::Marke& mk : lage_->marken) {
        // During a slide only the dot's metre is live. The label's offset and row stay as last
        // laid out, so label and leader travel with the dot and are not placed anew until the next
        // layout.
        const double meter = live_.contains(mk.id) ? live_.value(mk.id) : mk.meter.value_or(0);
        const QPointF dot(m.x(meter), mk.y);
        if (markenRect(dot, mk.versatz, mk.reihe, mk.breite).intersects(sicht)) marken.append({&mk, dot});
    }
    // The stable sort keeps marks of one row in layout order, so overlapping ones are stacked the
    // same way at each repaint. The pointers stay valid because the layout is not replaced while
    // painting.
    std::stable_sort(marken.begin(), marken.end(), [](const auto& a, const auto& b) { return a.first->reihe > b.first->reihe; });
    const QFont titelSchrift = schrift(11, QFont::Bold);
    const QFont unterSchrift = schrift(9.5);
    // The fonts as the painter writes with them, as keys of the kept line layouts.
    const QString dpi = QChar(0x1e) + QString::number(pt.device()->logicalDpiY()) + QChar(0x1e);
    pt.setFont(titelSchrift);
    const QString titelSchluessel = pt.font().key() + dpi;
    pt.setFont(unterSchrift);
    const QString unterSchluessel = pt.font().key() + dpi;
    for (const auto& [mk, dot] : marken) {
        QColor leitung = mk->farbe;
        leitung.setAlphaF(0.8);
        // Leaders, label fills and outlines in bands (see `inBaendern`).
        if (mk->reihe > 0) {
            pt.setPen(QPen(leitung, 1.2));
            // The leader has to end where schildRect puts the label's top. For a dot at y 100 in
            // row 1 it runs from 106, the dot's edge, to 148, and schildRect gives 100 + 6 + 42 =
            // 148. The line is vertical, so its rectangle has no width of its own and is widened
            // by 3 for the pen.
            const QPointF von(dot.x(), dot.y() + 6), bis(dot.x(), dot.y() + 6 + mk->reihe * 38 + 4);
            inBaendern(pt, QRectF(von, bis).adjusted(-3, -3, 3, 3), [&] { pt.drawLine(von, bis); });
        }
        pt.setPen(QPen(dunkel ? QColor::fromRgba(0xFF242424) : QColor(Qt::white), 2));
        pt.setBrush(mk->farbe);
        pt.drawEllipse(dot, 6, 6);
        const QRectF r = schildRect(dot.x(), dot.y(), mk->versatz, mk->reihe, mk->breite);
        const bool gewaehlt = teil_ == mk->id;
        pt.setPen(Qt::NoPen);
        pt.setBrush(dunkel ? QColor::fromRgba(0xFF1A1A1A) : QColor::fromRgba(0xFFF7F6F3));
        rundInBaendern(pt, r, 5);
        pt.setPen(gewaehlt ? QPen(QColor::fromRgba(0xFFE9B949), 2) : QPen(leitung, 1));
        pt.setBrush(Qt::NoBrush);
        inBaendern(pt, r.adjusted(-2, -2, 2, 2), [&] { pt.drawRoundedRect(r, 5, 5); });
        // The 7 at either side match the 14 that zugAuslegen takes off before it elides: a label
        // 150 wide leaves 136 for the text. Changing one without the other cuts the text or elides
        // it too early.
        const QRectF innen = r.adjusted(7, 3, -7, -3);
        pt.setFont(titelSchrift);
        pt.setPen(dunkel ? QColor::fromRgba(0xFFE8E6E1) : QColor::fromRgba(0xFF1C1B18));
        schreiben(pt, titelSchluessel, QRectF(innen.left(), innen.top(), innen.width(), 16), mk->titelKurz);
        pt.setFont(unterSchrift);
        pt.setPen(grau);
        schreiben(pt, unterSchluessel, QRectF(innen.left(), innen.top() + 16, innen.width(), 13), mk->unterKurz);
    }
    // Hang hint.
    if (hover_ && live_.isEmpty())
        for (const Lage::Zeile& z : lage_->zeilen)
            if (z.id == hover_->first) {
                const QString text = z.gasse ? l.waehle(QStringLiteral("Gestell hierhin"), QStringLiteral("Boom here"))
                                             : l.waehle(QStringLiteral("Hier aufhängen"), QStringLiteral("Hang here"));
                pt.setFont(schrift(10.5));
                // The hint stands 8 to the right of the pointer and ends 12 above the bar's line,
                // with 6 of room on both sides of its text.
                const QRectF r(hover_->second + 8, z.y - 30, QFontMetricsF(pt.font()).horizontalAdvance(text) + 12, 18);
                pt.setPen(Qt::NoPen);
                pt.setBrush(dunkel ? QColor::fromRgba(0xFF2C2C2A) : QColor::fromRgba(0xFFEFEDE8));
                pt.drawRoundedRect(r, 5, 5);
                pt.setPen(grau);
                pt.drawText(r, Qt::AlignCenter, text);
            }
    // Drop target under a dragged fixture.
    if (ablage_)
        for (const Lage::Zeile& z : lage_->zeilen)
            if (z.id == *ablage_) {
                QColor f = z.farbe, r = z.farbe;
                f.setAlphaF(0.10);
                r.setAlphaF(0.8);
                pt.setPen(QPen(r, 1.5));
                pt.setBrush(f);
                // Drawn with the same kAblage that ablageZug tests, so the frame shows the height
                // in which a drop counts. It lies over the marks, which stay visible through the
                // faint fill.
                pt.drawRoundedRect(QRectF(2, z.y - kAblage, width() - 4, 2 * kAblage), 6, 6);
            }
}

// A left press only records what it met; selecting, storing and creating wait for the release. Any
// other button leaves nothing recorded.
void _ZugplanZeichnung::mousePressEvent(QMouseEvent* e) {
    druck_ = Druck::nichts;
    if (e->button() != Qt::LeftButton) return;
    const QPointF pos = e->position();
    // Marks first (they lie over the strips), then the name labels, then the strips.
    for (const Lage::Marke& mk : lage_->marken) {
        const QPointF dot(lage_->masse.x(live_.contains(mk.id) ? live_.value(mk.id) : mk.meter.value_or(0)), mk.y);
        const QRectF r = schildRect(dot.x(), dot.y(), mk.versatz, mk.reihe, mk.breite);
        // The dot is painted with radius 6 but answers within 8, which makes it easier to hit.
        if (r.contains(pos) || QLineF(dot, pos).length() <= 8) {
            druck_ = Druck::teil;
            druckZiel_ = mk.id;
            // The start is kept in metres and the way in pixels, counted from the press. A mark
            // grabbed at the edge of its label therefore moves by the pointer's way instead of
            // jumping under it.
            ziehStart_ = mk.meter.value_or(0);
            ziehWeg_ = 0;
            letztesX_ = pos.x();
            return;
        }
    }
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.schild.contains(pos)) {
            druck_ = Druck::name;
            druckZiel_ = z.id;
            update();
            return;
        }
    const ZugplanMasse& m = lage_->masse;
    // The strip leaves out the margins at both ends. mouseMoveEvent uses the same test for the
    // hover, so what lights up is what a press will meet; keep the two alike.
    for (const Lage::Zeile& z : lage_->zeilen)
        if (pos.x() >= m.rand && pos.x() <= m.breite - m.rand && std::abs(pos.y() - z.y) <= kStreifen) {
            druck_ = Druck::linie;
            druckZiel_ = z.id;
            return;
        }
    // Empty space: a tap there clears the selection.
    druck_ = Druck::leer;
}

void _ZugplanZeichnung::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    if (druck_ == Druck::teil && (e->buttons() & Qt::LeftButton)) {
        // Pixels are summed up and turned into metres in one go: at 32 pixels per metre, a start
        // at 2 and a way of 48 to the right give 3.5, which ziehMeter then adjusts.
        ziehWeg_ += pos.x() - letztesX_;
        letztesX_ = pos.x();
        const double proM = lage_->masse.proMeter();
        if (proM <= 0) return;
        const Production* p = state_.currentProduction();
        // The mark stays within half the stage width: ±6 for a width of 12. Without a set width 16
        // is assumed, giving ±8.
        const double halb = p ? (p->zugplanBreite > 0 ? p->zugplanBreite : 16) / 2 : 8;
        // This entry is also what tells a slide from a click: once it exists, the release stores a
        // place instead of selecting.
        live_.insert(druckZiel_, std::clamp(zugplan::ziehMeter(ziehStart_ + ziehWeg_ / proM), -halb, halb));
        update();
        return;
    }
    std::optional<QString> schild;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.schild.contains(pos)) schild = z.id;
    if (schild != schildUeber_) {
        schildUeber_ = schild;
        update();
    }
    std::optional<std::pair<QString, double>> neu;
    const ZugplanMasse& m = lage_->masse;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (pos.x() >= m.rand && pos.x() <= m.breite - m.rand && std::abs(pos.y() - z.y) <= kStreifen)
            neu = std::pair{z.id, pos.x()};
    // The pair holds the pointer's x as well as the bar, so moving along a strip repaints each
    // time and the marker follows; elsewhere nothing changes and nothing is repainted.
    if (neu != hover_) {
        hover_ = neu;
        update();
    }
    setCursor(neu || schild ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void _ZugplanZeichnung::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // No move event arrives once the pointer is outside, so without this the marker and the hang
    // hint would stay behind.
    if (hover_ || schildUeber_) {
        hover_.reset();
        schildUeber_.reset();
        update();
    }
}

void _ZugplanZeichnung::mouseReleaseEvent(QMouseEvent* e) {
    // The press is ended and its target copied before any callback runs, so nothing called from
    // here finds a press still in progress.
    const Druck druck = std::exchange(druck_, Druck::nichts);
    const QString ziel = druckZiel_;
    // Brings a pressed label back to full size, even when the button is let go outside it.
    if (druck == Druck::name) update();
    if (druck == Druck::teil) {
        if (live_.contains(ziel)) {
            // The slide is stored as a side and a distance; the live offset goes.
            const double m = live_.take(ziel);
            // A live offset of -2.5 is stored as L with 2.5, and exactly 0 as M with 0. The offset
            // was taken out beforehand, so a layout or painting that follows uses the stored
            // place.
            AppStateFixtureOps::fixturePlatzSetzen(
                state_, ziel,
                {.seite = m > 0 ? QStringLiteral("R") : m < 0 ? QStringLiteral("L") : QStringLiteral("M"), .abstand = std::abs(m)});
            update();
        } else if (teilWahl_) {
            teilWahl_(ziel, false);
        }
        return;
    }
    // The label acts like a button: letting go outside it selects nothing.
    if (druck == Druck::name && lage_->zeilen.size() > 0 && namensSchild(ziel).contains(e->position())) {
        if (zugWahl_) zugWahl_(ziel);
        return;
    }
    if (druck == Druck::leer) {
        // Reports a cleared selection only if a bar or a part was selected.
        if (zugWahl_ && (zug_ || teil_)) zugWahl_(std::nullopt);
        return;
    }
    if (druck == Druck::linie) {
        // The new part goes where the button was released along the bar, not where it was pressed.
        // Only such a new part is reported with true; a click, a drop or a stand's box passes
        // false.
        const double meter = lage_->masse.meterAusX(e->position().x());
        if (const std::optional<Fixture> f = AppStateFixtureOps::zugTeilAnlegen(state_, ziel, meter); f && teilWahl_)
            teilWahl_(f->id, true);
    }
}

// The dragged text has to be the id of a fixture in the current production. Only the height is
// compared, so the margins count as well. With rows at 100 and 170, a pointer at 135 is 35 from
// both, and the row listed first gets it.
std::optional<QString> _ZugplanZeichnung::ablageZug(const QPointF& pos, const QMimeData* daten) const {
    if (!daten || !daten->hasText() || !fixtureMitId(state_, daten->text())) return std::nullopt;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (std::abs(pos.y() - z.y) <= kAblage) return z.id;
    return std::nullopt;
}

void _ZugplanZeichnung::dragEnterEvent(QDragEnterEvent* e) {
    // Only ids of this production's fixtures; anything else is refused at once.
    if (!e->mimeData()->hasText() || !fixtureMitId(state_, e->mimeData()->text())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // A QDragEnterEvent is also a QDragMoveEvent, so the bar under the pointer is highlighted at
    // once and not first at the next movement.
    dragMoveEvent(e);
}

void _ZugplanZeichnung::dragMoveEvent(QDragMoveEvent* e) {
    const std::optional<QString> zug = ablageZug(e->position(), e->mimeData());
    if (zug)
        e->acceptProposedAction();
    else
        e->ignore();
    // Move events come in quick succession; a repaint is due only when another bar, or none,
    // becomes the target.
    if (zug != ablage_) {
        ablage_ = zug;
        update();
    }
}

void _ZugplanZeichnung::dragLeaveEvent(QDragLeaveEvent*) {
    ablage_.reset();
    update();
}

void _ZugplanZeichnung::dropEvent(QDropEvent* e) {
    // The highlight goes first, so it disappears for a refused drop too. The target is then found
    // anew from the place of the drop.
    ablage_.reset();
    update();
    const std::optional<QString> zug = ablageZug(e->position(), e->mimeData());
    if (!zug) {
        e->ignore();
        return;
    }
    const QString id = e->mimeData()->text();
    bool gasse = false;
    for (const Lage::Zeile& z : lage_->zeilen)
        if (z.id == *zug) gasse = z.gasse;
    const double x = e->position().x();
    // On a wing only the side matters: in a drawing 600 wide, x 300 and beyond gives 1.0 and
    // anything left of it -1.0. On a bar the position itself becomes the metre.
    const double meter = gasse ? (x >= lage_->masse.breite / 2 ? 1.0 : -1.0) : lage_->masse.meterAusX(x);
    e->acceptProposedAction();
    AppStateFixtureOps::anZugHaengen(state_, {id}, *zug, meter);
    // The part is selected after it has been hung, so whoever is told finds it already on its new
    // bar.
    if (teilWahl_) teilWahl_(id, false);
}

}  // namespace kulisso
