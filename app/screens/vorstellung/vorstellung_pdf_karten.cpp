/*
 * Turns the selected mark, its link group or the cue still running into cards, measures them and
 * paints them. Data goes one way: aufbauen reads the marks and the state into karten_ and art_,
 * auslegen gives the cards their rectangles and the block its height, and paintEvent draws from
 * these through a kept picture. Painting, tooltips and taps read the stored cards and not the
 * state, so a change shows after the next aufbauen. A tap goes back to the controller as a
 * position among the page's marks.
 */
#include "screens/vorstellung/vorstellung_pdf_karten.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/vorstellung/vorstellung_pdf_basis.h"
#include "views/stil/theme.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace kulisso {

namespace {

// Heights shared by auslegen, which reserves the room, and malen and karteMalen, which fill it;
// the two sides have to agree.
constexpr double kVkKarteHoehe = 48;
constexpr double kVkHinweisHoehe = 46;
const QColor kVkBlau(0x18, 0x5F, 0xA5);

// The literals hold characters outside ASCII, such as the dot in the group head, so they are read
// as UTF-8.
QString vkText(const QObject* k, const char* de, const char* en) {
    return AppLocalizations::of(k).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

}  // namespace

VorstellungLaufend::VorstellungLaufend(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent)
    : QWidget(parent), state_(s), pdf_(pdf) {
    setObjectName(QStringLiteral("vs-laufend"));
    // The height is fixed to sizeHint, so the layout follows this block when auslegen calls
    // updateGeometry.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// Builds the cards anew. The new kind and cards are collected in locals and stored near the end,
// because the fade needs a picture of the old ones first. A selection outside the page's marks,
// such as -1, leaves NochNichts in place.
void VorstellungLaufend::aufbauen() {
    const QList<TextbookMarker> marken = pdf_.pageMarkers();
    const int sel = pdf_.ausgewaehlt();
    Art art = Art::NochNichts;
    QList<Karte> karten;
    if (marken.isEmpty()) {
        art = Art::KeineMarken;
    } else if (sel >= 0 && sel < marken.size()) {
        // The group's members are looked up by id among the page's marks; a member that is not on
        // this page gets no card.
        QList<int> positionen;
        for (const TextbookMarker& g : pdf_.linkGroupOf(marken, marken[sel]))
            for (int i = 0; i < marken.size(); ++i)
                if (marken[i].id == g.id) {
                    positionen.append(i);
                    break;
                }
        // Sorted, the cards follow the order of the page's marks whatever order the group came in.
        // With fewer than two members found here, the selected mark stands alone as a single card.
        std::sort(positionen.begin(), positionen.end());
        if (positionen.size() < 2) positionen = {sel};
        art = positionen.size() >= 2 ? Art::Gruppe : Art::Karte;
        for (int i : positionen) {
            Karte k;
            k.index = i;
            k.m = marken[i];
            k.stil = vsMarkerStyle(state_, k.m);
            k.stelle = vsStelle(state_, k.m);
            k.anker = vsIsAnchoredCueMarker(state_, k.m);
            karten.append(k);
        }
    }
    // Nothing fired on this page (or it has no marks): the cue fired last still runs,
    // until the next GO, and its card says so on every page.
    if (karten.isEmpty() && pdf_.anbindung().laufenderCue) {
        if (const QString cueId = pdf_.anbindung().laufenderCue(); !cueId.isEmpty()) {
            Karte k;
            // No position on this page. Taps pass an index on for Art::Gruppe alone, and group
            // cards come from the loop above, so -1 never reaches setzeAusgewaehlt.
            k.index = -1;
            k.m.type = QStringLiteral("cue");
            k.m.cueId = cueId;
            k.m.id = QStringLiteral("laufend:") + cueId;  // the same every build: no fade
            // The first mark of this cue on any page replaces the makeshift one, so the card gets
            // that mark's look, place and anchor. If there is none, the makeshift mark with just
            // type, cue and id is styled.
            if (const Production* p = state_.currentProduction())
                for (const TextbookMarker& m : p->textbookMarkers)
                    if (m.type == u"cue" && m.cueId == cueId) {
                        k.m = m;
                        break;
                    }
            k.stil = vsMarkerStyle(state_, k.m);
            k.stelle = vsStelle(state_, k.m);
            k.anker = vsIsAnchoredCueMarker(state_, k.m);
            karten.append(k);
            art = Art::Karte;
        }
    }
    // Another mark or group: the block changes over 150 ms (from what shows now).
    QString jetzt = QString::number(int(art));
    // The text is part of the comparison, so a mark that keeps its id but is renamed fades too.
    // One card with id "a" and text "Q1" gives "2|aQ1".
    for (const Karte& k : karten) jetzt += QLatin1Char('|') + k.m.id + k.stil.text;
    // start grabs the widget by painting it, so it has to run while art_ and karten_ still hold
    // the old block; after the assignments it would grab the new one and nothing would fade. The
    // empty gezeigt_ of the first build starts no fade.
    if (jetzt != gezeigt_ && !gezeigt_.isEmpty()) blende_.start(this);
    gezeigt_ = jetzt;
    art_ = art;
    karten_ = karten;
    auslegen();
    update();
}

QString VorstellungLaufend::text() const {
    switch (art_) {
    case Art::KeineMarken: return vkText(this, "Keine Cues auf dieser Seite", "No cues on this page");
    case Art::NochNichts:
        return vkText(this, "Noch nichts gefeuert: GO startet den ersten Cue.", "Nothing fired yet: GO starts the first cue.");
    case Art::Gruppe: return vkText(this, "GRUPPE · ", "GROUP · ") + QString::number(karten_.size());
    case Art::Karte: return karten_.isEmpty() ? QString() : karten_.first().stil.text;
    }
    return {};
}

// Sets the card rectangles and the height. The height depends on the kind and the number of cards
// and not on the width, so a resize that this causes computes the same height and does not ask for
// another.
void VorstellungLaufend::auslegen() {
    const double w = std::max(width(), 100);
    double h = 0;
    gruppe_ = {};
    if (art_ == Art::KeineMarken || art_ == Art::NochNichts) {
        h = kVkHinweisHoehe;
    } else if (art_ == Art::Karte) {
        // Art::Karte is set only together with exactly one card, which makes the index 0 valid
        // here.
        karten_[0].rect = QRectF(0, 0, w, kVkKarteHoehe);
        h = kVkKarteHoehe + 6;
    } else {
        // 8 of margin and 24 for the head row. Two cards start at 32 and 84, y ends at 136, the
        // group box is 140 high and the block 148.
        double y = 8 + 24;
        for (Karte& k : karten_) {
            k.rect = QRectF(8, y, w - 16, kVkKarteHoehe);
            y += kVkKarteHoehe + 4;
        }
        gruppe_ = QRectF(0, 0, w, y + 4);
        h = gruppe_.height() + 8;
    }
    if (int(h) != int(hoehe_)) {
        hoehe_ = h;
        updateGeometry();
    }
}

QSize VorstellungLaufend::sizeHint() const { return QSize(200, int(std::ceil(hoehe_))); }

void VorstellungLaufend::resizeEvent(QResizeEvent*) { auslegen(); }

void VorstellungLaufend::paintEvent(QPaintEvent*) {
    // The picture is reused as long as the key is equal. Anything new that malen or karteMalen
    // reads from the cards has to be added to the key, or the old picture stays on show.
    QPainter p(this);
    // Everything the painting reads besides the size and the theme.
    QString schluessel = QString::number(int(art_)) + QLatin1Char('|') + text() + QLatin1Char('|') +
                         vkText(this, "FEUERT ZUSAMMEN", "FIRES TOGETHER");
    for (const Karte& k : karten_)
        schluessel += QStringLiteral("\n%1,%2,%3,%4|%5|%6|%7|%8|")
                          .arg(k.rect.x())
                          .arg(k.rect.y())
                          .arg(k.rect.width())
                          .arg(k.rect.height())
                          .arg(k.stil.farbe.rgba())
                          .arg(k.stil.punkt ? k.stil.punkt->rgba() : 0u)
                          .arg(uint(k.stil.icon.code))
                          .arg(int(k.anker)) +
                      k.stil.text + QLatin1Char('|') + k.stelle;
    bild_.zeichnen(p, *this, schluessel, [this](QPainter& q) { malen(q); }, true);
    blende_.malen(p);
}

void VorstellungLaufend::malen(QPainter& p) const {
    const Theme& t = AppTheme::aktuell();
    if (art_ == Art::KeineMarken || art_ == Art::NochNichts) {
        // Moved in by half a pixel so that the one-wide pen covers whole units instead of
        // straddling two.
        const QRectF r(0.5, 0.5, width() - 1, kVkHinweisHoehe - 1);
        p.setPen(QPen(t.linie, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 10, 10);
        p.setFont(schrift(12));
        p.setPen(t.textLeise);
        p.drawText(r.adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
        return;
    }
    if (art_ == Art::Gruppe) {
        // The group block: blue ground, border and glow; head row with the pill.
        p.setPen(Qt::NoPen);
        // Three translucent layers, inset by 1, 2 and 3, form the glow: they overlap towards the
        // frame and so grow stronger there. The frame itself is inset by 4, which keeps the glow
        // inside gruppe_.
        for (int i = 3; i >= 1; --i) {
            p.setBrush(mitDeckkraft(kVkBlau, 0.1));
            p.drawRoundedRect(gruppe_.adjusted(4 - i, 4 - i, i - 4, i - 4), 12 + i, 12 + i);
        }
        const QRectF r = gruppe_.adjusted(4, 4, -4, -4);
        p.setPen(QPen(mitDeckkraft(kVkBlau, 0.85), 2));
        p.setBrush(mitDeckkraft(kVkBlau, 0.12));
        p.drawRoundedRect(r, 12, 12);
        zeichneIcon(p, QRectF(r.left() + 8, r.top() + 6, 16, 16), vsic::link, kVkBlau, 16);
        p.setFont(schrift(10, QFont::ExtraBold));
        p.setPen(kVkBlau);
        p.drawText(QRectF(r.left() + 28, r.top() + 4, r.width() / 2, 20), Qt::AlignVCenter | Qt::AlignLeft, text());
        const QString pille = vkText(this, "FEUERT ZUSAMMEN", "FIRES TOGETHER");
        const QFont pf = schrift(9, QFont::Bold);
        const double pw = QFontMetricsF(pf).horizontalAdvance(pille) + 14;
        const QRectF pr(r.right() - 8 - pw, r.top() + 6, pw, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(kVkBlau, 0.9));
        p.drawRoundedRect(pr, 8, 8);
        p.setFont(pf);
        p.setPen(Qt::white);
        p.drawText(pr, Qt::AlignCenter, pille);
    }
    for (const Karte& k : karten_) karteMalen(p, k);
}

void VorstellungLaufend::karteMalen(QPainter& p, const Karte& k) const {
    const QColor c = k.stil.farbe;
    const QRectF r = k.rect.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    // The outermost layer reaches 4 beyond r and so 2 beyond the card's rectangle. Cards in a
    // group lie 4 apart, so neighbouring glows just meet.
    for (int i = 3; i >= 1; --i) {
        p.setBrush(mitDeckkraft(c, 0.5 / 4));
        p.drawRoundedRect(r.adjusted(-i - 1, -i - 1, i + 1, i + 1), 9 + i, 9 + i);
    }
    p.setPen(QPen(c, 2));
    p.setBrush(c);
    p.drawRoundedRect(r, 9, 9);
    double x = r.left() + 10;
    const double my = r.center().y();
    vsLiveFlagge(p, QPointF(x, my - 6.5));
    x += 13 + 6;
    if (k.stil.punkt) {
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(*k.stil.punkt);
        p.drawEllipse(QRectF(x, my - 7.5, 15, 15));
        x += 15 + 7;
    }
    zeichneIcon(p, QRectF(x, my - 11.5, 23, 23), k.stil.icon, Qt::white, 23);
    x += 23 + 9;
    // Room kept for the anchor icon: 20 wide with a gap of 8 before it.
    const double ankerBreite = k.anker ? 8 + 20 : 0;
    const double frei = std::max(r.right() - 10 - x - ankerBreite, 0.0);
    const QFont f = schrift(20, QFont::Black);
    const QFontMetricsF fm(f);
    // With a place badge the text may take two thirds of the free width. If frei is 180, the text
    // gets up to 120; a text 50 wide leaves 180 - 50 - 8 = 122 for the badge, and a full-length
    // text still leaves it the third, 60.
    double textMax = k.stelle.isEmpty() ? frei : frei * 2 / 3;
    const double textW = std::min(fm.horizontalAdvance(k.stil.text), textMax);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(x, r.top(), textMax, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(k.stil.text, Qt::ElideRight, textMax));
    x += textW + 8;
    if (!k.stelle.isEmpty()) {
        const QSizeF ps = vsStellePlaketteGroesse(k.stelle, 14, std::max(frei - textW - 8, frei / 3));
        vsStellePlakette(p, QRectF(x, my - ps.height() / 2, ps.width(), ps.height()), k.stelle, true, 14, Qt::white);
    }
    if (k.anker) zeichneIcon(p, QRectF(r.right() - 10 - 20, my - 10, 20, 20), vsic::anchor, Qt::white, 20);
}

void VorstellungLaufend::mouseReleaseEvent(QMouseEvent* e) {
    // Other kinds have nothing to select, so the event goes to the base class. The card's index
    // counts in the page's marks as they were at the last aufbauen, which therefore has to follow
    // a change of the marks.
    if (art_ != Art::Gruppe || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    for (const Karte& k : karten_)
        if (k.rect.contains(e->position())) {
            pdf_.setzeAusgewaehlt(k.index);
            if (pdf_.anbindung().nachAuswahl) pdf_.anbindung().nachAuswahl();
            return;
        }
}

bool VorstellungLaufend::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // The zone is the right 34 of an anchored card at its full height: the icon spans 32 to 12
        // from the edge, so the pointer need not hit it exactly.
        auto* h = static_cast<QHelpEvent*>(e);
        for (const Karte& k : karten_)
            if (k.anker && QRectF(k.rect.right() - 34, k.rect.top(), 34, k.rect.height()).contains(h->pos())) {
                QToolTip::showText(h->globalPos(),
                                   vkText(this, "Verankert: spielt automatisch ab", "Anchored: plays automatically"), this);
                return true;
            }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

}  // namespace kulisso
