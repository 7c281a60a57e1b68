/*
 * Paints the overview's cards, bars, buttons, pills and timeline lines by hand, taking the theme's
 * colours anew at each repaint. The owner hands in finished texts and colours through the setters,
 * and the paint code works from the stored values. Size hints and the measured height of a hint
 * use the same fonts and paddings as the paint code, so both have to be changed together. The
 * segment bar and the timeline line also answer tooltips themselves, by testing the mouse position
 * against the rectangles they paint.
 */
#include "screens/uebersicht/uebersicht_teile.h"

#include "views/text/einzeilig_label.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Width of `text` in `f`.
qreal breite(const QFont& f, const QString& text) { return QFontMetricsF(f).horizontalAdvance(text); }

}  // namespace

QLabel* ueLabel(const QString& text, qreal px, const QColor& farbe, bool fett, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(schrift(px, fett ? QFont::Bold : QFont::Normal));
    // A palette, not a style sheet: the dashboard shows hundreds of these, and a label
    // with a sheet of its own paints through the sheet's style at every repaint.
    farbeSetzen(l, farbe);
    return l;
}

// Sets both text roles, since widgets differ in which one they draw with: QLabel uses WindowText,
// text fields use Text. Starting from the widget's own palette keeps its other colours.
void farbeSetzen(QWidget* w, const QColor& farbe) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, farbe);
    pal.setColor(QPalette::Text, farbe);
    w->setPalette(pal);
}

// The label is made without a parent, so the caller has to place it in a layout or delete it. The
// object name "text" lets it be found again with findChild.
QWidget* einzeilig(const QString& text, qreal px, std::optional<QColor> farbe) {
    auto* l = new EinzeiligLabel(text, schrift(px), farbe.value_or(AppTheme::aktuell().text));
    l->setObjectName(QStringLiteral("text"));
    return l;
}

QIcon punktIcon(const QColor& farbe) {
    QPixmap bild(12, 12);
    // A new QPixmap has undefined content, so it is cleared before the dot is drawn.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(bild);
}

// ---- Card --------------------------------------------------------------------------

UeKarte::UeKarte(Icon icon, const QString& titel, QWidget* parent) : QWidget(parent), icon_(icon), titel_(titel) {
    spalte_ = new QVBoxLayout(this);
    // The 38 pixels at the top keep the content clear of the head line, which paintEvent draws
    // between y = 10 and y = 32.
    spalte_->setContentsMargins(14, 38, 14, 14);
    spalte_->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void UeKarte::setTitel(const QString& titel) {
    if (titel == titel_) return;
    titel_ = titel;
    update();
}

// Null leaves the card empty. The widget passed must not be the one shown now, as that one is
// scheduled for deletion.
void UeKarte::setInhalt(QWidget* inhalt) {
    if (inhalt_) {
        spalte_->removeWidget(inhalt_);
        // deleteLater waits until control is back in the event loop, so the content can be
        // replaced from one of its own signals; hiding it keeps it from showing until then.
        inhalt_->hide();
        inhalt_->deleteLater();
    }
    inhalt_ = inhalt;
    if (inhalt_) {
        inhalt_->setParent(this);
        spalte_->addWidget(inhalt_);
        // Changing the parent hides a widget, so it has to be shown again.
        inhalt_->show();
    }
}

void UeKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    p.setPen(QPen(t.linie, 1));
    p.setBrush(t.karte);
    // Moved half a pixel inwards, the 1 pixel border falls on whole pixels; on the edge itself
    // antialiasing would blur it.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    zeichneIcon(p, QRectF(14, 12, 18, 18), icon_, t.akzent, 17);
    const QFont f = schrift(12, QFont::Bold);
    p.setFont(f);
    p.setPen(t.akzent);
    const QRectF text(38, 10, width() - 52, 22);
    // The title is put in capitals before it is measured and cut, as capitals are wider; titel()
    // still returns it as given.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(f).elidedText(titel_.toUpper(), Qt::ElideRight, text.width()));
}

// ---- Segment bar -----------------------------------------------------------------------

UeBalken::UeBalken(int hoehe, QWidget* parent) : QWidget(parent), hoehe_(hoehe) {
    setFixedHeight(hoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Segments and a single share exclude each other: this drops the share, setAnteil drops the
// segments, and paintEvent looks at the share first.
void UeBalken::setSegmente(QList<Segment> segmente, std::optional<QColor> leer) {
    segmente_ = std::move(segmente);
    leer_ = leer;
    anteil_.reset();
    update();
}

void UeBalken::setAnteil(qreal anteil, const QColor& farbe) {
    segmente_.clear();
    anteil_ = std::pair{std::clamp(anteil, 0.0, 1.0), farbe};
    update();
}

// Serves painting and tooltips alike, so the two agree. A 200 pixel bar with the values 1 and 3
// gives widths of 50 and 150. A value of 0 still gets a rectangle, without width, so that r[i]
// keeps belonging to segmente_[i]. A sum of 0 gives no rectangles, which also avoids dividing by
// zero.
QList<QRectF> UeBalken::rahmen() const {
    QList<QRectF> r;
    int summe = 0;
    for (const Segment& s : segmente_) summe += s.wert;
    if (summe <= 0) return r;
    qreal x = 0;
    for (const Segment& s : segmente_) {
        const qreal w = width() * qreal(s.wert) / summe;
        r << QRectF(x, 0, w, height());
        x += w;
    }
    return r;
}

void UeBalken::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const qreal radius = height() / 2.0;
    QPainterPath form;
    form.addRoundedRect(QRectF(rect()), radius, radius);
    // Clipping to the rounded shape lets track, share and segments be filled as plain rectangles
    // and still end round.
    p.setClipPath(form);
    p.fillRect(rect(), mitDeckkraft(t.textLeise, 0.15));
    if (anteil_) {
        p.fillRect(QRectF(0, 0, width() * anteil_->first, height()), anteil_->second);
        return;
    }
    // leer_ is for an empty list. Segments that are all 0 pass this test, but rahmen() is then
    // empty and the faint track remains.
    if (segmente_.isEmpty()) {
        if (leer_) p.fillRect(rect(), *leer_);
        return;
    }
    const QList<QRectF> r = rahmen();
    p.setFont(schrift(12, QFont::Bold));
    for (int i = 0; i < r.size(); ++i) {
        p.fillRect(r[i], segmente_[i].fuellung);
        if (segmente_[i].text.isValid()) {
            p.setPen(segmente_[i].text);
            p.drawText(r[i], Qt::AlignCenter, QString::number(segmente_[i].wert));
        }
    }
}

bool UeBalken::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const QList<QRectF> r = rahmen();
        for (int i = 0; i < r.size(); ++i)
            if (r[i].contains(h->pos()) && !segmente_[i].tip.isEmpty()) {
                QToolTip::showText(h->globalPos(), segmente_[i].tip, this);
                return true;
            }
        // Hiding removes the tip of a segment the mouse has left. The event is ignored although
        // the method returns true, so Qt goes on to offer it to the parent widget, which may have
        // a tip of its own.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

// ---- View button -----------------------------------------------------------------------

UeSichtKnopf::UeSichtKnopf(Icon icon, QWidget* parent) : Hoverable(parent), icon_(icon) {
    setTreffer(Treffer::Flaeche);
}

void UeSichtKnopf::setzen(const QString& label, bool gewaehlt) {
    if (label == label_ && gewaehlt == gewaehlt_) return;
    label_ = label;
    gewaehlt_ = gewaehlt;
    updateGeometry();
    update();
}

QSize UeSichtKnopf::sizeHint() const {
    // Measured in bold even when not selected, so the button keeps its width when the selection
    // changes. The 44 are 32 before the text, where the icon sits, and 12 after it.
    return {int(breite(schrift(13, QFont::Bold), label_)) + 44, 32};
}

void UeSichtKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const qreal tint = gewaehlt_ ? 0.16 : (istHovered() ? 0.07 : 0);
    if (tint > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(t.akzent, tint));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QColor farbe = gewaehlt_ ? t.akzent : t.textLeise;
    zeichneIcon(p, QRectF(10, 7, 18, 18), icon_, farbe, 17);
    p.setFont(schrift(13, gewaehlt_ ? QFont::Bold : QFont::Normal));
    p.setPen(gewaehlt_ ? t.akzent : t.text);
    p.drawText(QRectF(32, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

// ---- Pill ----------------------------------------------------------------------------------

UePille::UePille(QWidget* parent) : QWidget(parent) {}

void UePille::setzen(const QString& text, const QColor& fuellung, const QColor& schriftFarbe, bool fett, qreal px) {
    // New colours leave the size as it is, so the layout is asked again only when text, weight or
    // font size differ.
    const bool groesse = text != text_ || fett != fett_ || px != px_;
    text_ = text;
    fuellung_ = fuellung;
    schrift_ = schriftFarbe;
    fett_ = fett;
    px_ = px;
    if (groesse) updateGeometry();
    update();
}

QSize UePille::sizeHint() const {
    return {int(breite(schrift(px_, fett_ ? QFont::Bold : QFont::Normal), text_)) + 18, int(px_) + 10};
}

void UePille::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fuellung_);
    // Half the height gives fully round ends: at the default size hint, 22 high, the radius is 11.
    const qreal r = radius_ < 0 ? height() / 2.0 : radius_;
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setPen(schrift_);
    p.setFont(schrift(px_, fett_ ? QFont::Bold : QFont::Normal));
    p.drawText(rect(), Qt::AlignCenter, text_);
}

// ---- Department button of the timeline ---------------------------------------------------

UeGewerkKnopf::UeGewerkKnopf(QWidget* parent) : Hoverable(parent) { setTreffer(Treffer::Flaeche); }

void UeGewerkKnopf::setzen(const QString& text, std::optional<QColor> farbe) {
    text_ = text;
    farbe_ = farbe;
    updateGeometry();
    update();
}

QSize UeGewerkKnopf::sizeHint() const {
    // Has to match malen: 10 before the text, 24 for the arrow and 6 to spare make 40. The dot
    // adds the 12 by which malen moves x.
    return {int(breite(schrift(12, QFont::DemiBold), text_)) + (farbe_ ? 52 : 40), 28};
}

void UeGewerkKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const QColor farbe = farbe_.value_or(t.textLeise);
    p.setPen(QPen(farbe_ ? *farbe_ : t.linie, 1));
    p.setBrush(farbe_ ? mitDeckkraft(*farbe_, istHovered() ? 0.2 : 0.12)
                      : (istHovered() ? mitDeckkraft(t.textLeise, 0.1) : QColor(Qt::transparent)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    qreal x = 10;
    if (farbe_) {
        p.setPen(Qt::NoPen);
        p.setBrush(*farbe_);
        p.drawEllipse(QPointF(x + 4, height() / 2.0), 4, 4);
        x += 12;
    }
    p.setPen(farbe);
    p.setFont(schrift(12, QFont::DemiBold));
    p.drawText(QRectF(x, 0, width() - x - 24, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    zeichneIcon(p, QRectF(width() - 24, 5, 18, 18), ic::expand_more, farbe, 16);
}

// ---- Timeline line ------------------------------------------------------------------------

TlZeile::TlZeile(QWidget* parent) : QWidget(parent) {}

void TlZeile::setzen(const TlZeilenBild& bild) {
    bild_ = bild;
    update();
}

// Measures the wrapped text in the font paintEvent uses. The 26 are 8 above and 8 below the text
// plus the 10 left free under the box. The width loses 76 here but 54 in painting, so the result
// errs towards too high instead of cutting off a line: 568 is measured at 492 and painted at 514.
int TlZeile::hinweisHoehe(const QString& text, int breiteGesamt) {
    const QFontMetrics fm(schrift(12));
    const int w = std::max(80, breiteGesamt - 32 - 44);
    return fm.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, text).height() + 26;
}

void TlZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const TlZeilenBild& b = bild_;
    // Cleared first because hints, headings and scenes return early and a cue may have no badge;
    // the rectangle of an earlier picture would otherwise still answer tooltips.
    badgeRahmen_ = {};
    const qreal w = width(), h = height();
    using A = TlZeilenBild::Art;

    if (b.art == A::Hinweis) {
        const QColor amber(0xEF, 0x9F, 0x27);
        const QRectF box(0, 0, w, h - 10);
        p.setPen(QPen(mitDeckkraft(amber, 0.5), 1));
        p.setBrush(mitDeckkraft(amber, 0.12));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        zeichneIcon(p, QRectF(12, 10, 20, 20), b.hinweisFrage ? ic::help_outline : ic::info_outline, amber, 18);
        p.setPen(t.text);
        p.setFont(schrift(12));
        p.drawText(box.adjusted(42, 8, -12, -8), Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, b.titel);
        return;
    }
    if (b.art == A::KopfA || b.art == A::KopfU) {
        const QColor farbe = b.art == A::KopfA ? QColor(0x4C, 0xAF, 0x50) : QColor(0xEF, 0x6C, 0x00);
        qreal x = kSchiene;
        // Headings are placed from the bottom edge, so the spare height lies above them as a gap
        // to the section before: 12 pixels in a line of 40.
        zeichneIcon(p, QRectF(x, h - 26, 18, 18), b.art == A::KopfA ? ic::music_note : ic::help_outline, farbe, 16);
        x += 24;
        const QFont fett = schrift(13, QFont::Bold);
        p.setFont(fett);
        p.setPen(farbe);
        p.drawText(QRectF(x, h - 28, w - x, 22), Qt::AlignVCenter | Qt::AlignLeft, b.titel);
        x += breite(fett, b.titel) + 10;
        p.setFont(schrift(12));
        p.setPen(t.textLeise);
        p.drawText(QRectF(x, h - 28, w - x, 22), Qt::AlignVCenter | Qt::AlignLeft, b.nummer);
        return;
    }

    // The rail: node and the line to the next block.
    const bool szene = b.art == A::Szene;
    const qreal knoten = szene ? 14 : 10;
    const qreal mitte = szene ? 16 : 14;
    // A line draws its own piece of the rail, from under its node to its bottom edge: y = 23 to 44
    // for a scene 44 high.
    if (b.linie) {
        p.setPen(QPen(szene ? QColor(0xEF, 0x9F, 0x27) : t.linie, szene ? 2 : 1));
        p.drawLine(QPointF(kSchiene / 2.0, mitte + knoten / 2), QPointF(kSchiene / 2.0, h));
    }
    p.setPen(szene ? QPen(Qt::white, 2) : Qt::NoPen);
    p.setBrush(b.knoten);
    p.drawEllipse(QPointF(kSchiene / 2.0, mitte), knoten / 2, knoten / 2);

    const QRectF karte(kSchiene + 4, 2, w - kSchiene - 4, (szene ? 30 : 26));
    if (szene) {
        const QColor farbe(0xEF, 0x9F, 0x27);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(farbe, 0.14));
        p.drawRoundedRect(karte, 8, 8);
        zeichneIcon(p, QRectF(karte.left() + 8, karte.top() + 6, 18, 18), ic::theater_comedy, farbe, 16);
        qreal x = karte.left() + 32;
        const QFont fett = schrift(13, QFont::Bold);
        qreal rechtsBreite = 0;
        if (!b.rechts.isEmpty()) {
            const QFont klein = schrift(11, QFont::DemiBold);
            rechtsBreite = breite(klein, b.rechts) + 14;
            const QRectF badge(karte.right() - rechtsBreite - 6, karte.top() + 6, rechtsBreite, 18);
            p.setBrush(mitDeckkraft(farbe, 0.25));
            p.drawRoundedRect(badge, 9, 9);
            p.setPen(t.text);
            p.setFont(klein);
            p.drawText(badge, Qt::AlignCenter, b.rechts);
        }
        const qreal frei = karte.right() - rechtsBreite - 12 - x;
        // The title may take 70 percent of the free width so that the cue count after it keeps
        // some room: of 400 pixels it gets at most 280.
        const QString titel = QFontMetricsF(fett).elidedText(b.titel, Qt::ElideRight, std::max<qreal>(20, frei * 0.7));
        p.setFont(fett);
        p.setPen(t.text);
        p.drawText(QRectF(x, karte.top(), frei, karte.height()), Qt::AlignVCenter | Qt::AlignLeft, titel);
        x += breite(fett, titel) + 10;
        p.setFont(schrift(12));
        p.setPen(t.textLeise);
        p.drawText(QRectF(x, karte.top(), std::max<qreal>(0, karte.right() - rechtsBreite - 12 - x), karte.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, b.nummer);
        return;
    }

    // A cue line.
    p.setPen(QPen(t.linie, 1));
    p.setBrush(t.karte);
    p.drawRoundedRect(karte.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const qreal y = karte.top(), hk = karte.height();
    // The right badge first: what is left goes to the title.
    qreal rechts = karte.right() - 8;
    if (!b.rechts.isEmpty()) {
        const QFont klein = schrift(11, QFont::DemiBold);
        // rechts is the right limit for what is drawn after the badge. Both branches move it past
        // the badge and 8 pixels more, and keep the badge's rectangle for event().
        if (b.badge == 0) {
            const qreal bw = breite(klein, b.rechts);
            p.setFont(klein);
            p.setPen(t.textLeise);
            p.drawText(QRectF(rechts - bw, y, bw, hk), Qt::AlignVCenter | Qt::AlignRight, b.rechts);
            badgeRahmen_ = QRectF(rechts - bw, y, bw, hk);
            rechts -= bw + 8;
        } else {
            const QColor farbe = b.badge == 1 ? t.akzent : b.badge == 2 ? QColor(0x4C, 0xAF, 0x50) : QColor(0xEF, 0x6C, 0x00);
            const Icon icon = b.badge == 1 ? ic::schedule : b.badge == 2 ? ic::music_note : ic::help_outline;
            const qreal bw = breite(klein, b.rechts) + 30;
            const QRectF badge(rechts - bw, y + 4, bw, hk - 8);
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(farbe, 0.15));
            p.drawRoundedRect(badge, 9, 9);
            zeichneIcon(p, QRectF(badge.left() + 5, badge.top() + 1, 16, 16), icon, farbe, 13);
            p.setFont(klein);
            p.setPen(farbe);
            p.drawText(badge.adjusted(22, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, b.rechts);
            badgeRahmen_ = badge;
            rechts -= bw + 8;
        }
    }
    qreal x = karte.left() + 10;
    const QFont fett = schrift(13, QFont::Bold);
    p.setFont(fett);
    p.setPen(t.akzent);
    p.drawText(QRectF(x, y, rechts - x, hk), Qt::AlignVCenter | Qt::AlignLeft, b.nummer);
    x += breite(fett, b.nummer) + 8;

    // What follows the title, measured first so the title gets the rest.
    const QFont chip = schrift(11, QFont::DemiBold);
    const QFont fest = [] {
        QFont f = schrift(11);
        f.setFamily(QStringLiteral("monospace"));
        f.setStyleHint(QFont::Monospace);
        return f;
    }();
    // This sum has to repeat the widths and gaps used in the drawing below. The status counts 18:
    // pille adds 12 inside and 4 after it, then x moves by 2. A filter chip counts 26 because of
    // its dot, a tag 16. If a gap changes in one place alone, the title gets too much or too
    // little room.
    qreal folge = breite(chip, b.status) + 12 + 6;
    if (!b.fades.isEmpty()) folge += breite(fest, b.fades) + 8;
    for (const auto& c : b.filter) folge += breite(chip, c.text) + 22 + 4;
    if (!b.filterMehr.isEmpty()) folge += breite(chip, b.filterMehr) + 6;
    for (const auto& c : b.tags) folge += breite(chip, c.text) + 12 + 4;
    if (!b.tagsMehr.isEmpty()) folge += breite(chip, b.tagsMehr) + 6;
    if (!b.titel.isEmpty()) {
        const QFont f = schrift(13);
        // With 500 pixels left and 300 needed by what follows, the title gets 200. On a narrow
        // line it keeps 24, and chips at the end are left out instead.
        const qreal frei = std::max<qreal>(24, rechts - x - folge);
        const QString titel = QFontMetricsF(f).elidedText(b.titel, Qt::ElideRight, frei);
        p.setFont(f);
        p.setPen(t.text);
        p.drawText(QRectF(x, y, frei, hk), Qt::AlignVCenter | Qt::AlignLeft, titel);
        x += breite(f, titel) + 8;
    }
    // Draws one pill at x and moves x past it. Once x has reached the limit nothing is drawn and x
    // stays, so the pills after it are left out too. innen is the padding: 12 for 6 on each side,
    // 22 when a dot and its gap take 10 more.
    const auto pille = [&](const QString& text, const QColor& fuellung, const QColor& schriftFarbe, qreal innen,
                           std::optional<QColor> punkt) {
        if (x >= rechts) return;
        const qreal bw = breite(chip, text) + innen;
        const QRectF r(x, y + 5, bw, hk - 10);
        p.setPen(punkt ? QPen(mitDeckkraft(*punkt, 0.5), 1) : Qt::NoPen);
        p.setBrush(fuellung);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        qreal tx = r.left() + 6;
        if (punkt) {
            p.setPen(Qt::NoPen);
            p.setBrush(*punkt);
            p.drawEllipse(QPointF(tx + 3, r.center().y()), 3, 3);
            tx += 10;
        }
        p.setPen(schriftFarbe);
        p.setFont(chip);
        p.drawText(QRectF(tx, r.top(), r.right() - tx, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += bw + 4;
    };
    pille(b.status, b.statusFuellung, b.statusText, 12, std::nullopt);
    x += 2;
    if (!b.fades.isEmpty() && x < rechts) {
        p.setFont(fest);
        p.setPen(t.textLeise);
        p.drawText(QRectF(x, y, rechts - x, hk), Qt::AlignVCenter | Qt::AlignLeft, b.fades);
        x += breite(fest, b.fades) + 8;
    }
    for (const auto& c : b.filter) pille(c.text, mitDeckkraft(c.farbe, 0.12), c.farbe, 22, c.farbe);
    // The count of chips not shown is plain text without a pill; an empty text draws nothing and
    // leaves x alone.
    const auto mehr = [&](const QString& text) {
        if (text.isEmpty() || x >= rechts) return;
        p.setFont(chip);
        p.setPen(t.textLeise);
        p.drawText(QRectF(x, y, rechts - x, hk), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += breite(chip, text) + 6;
    };
    mehr(b.filterMehr);
    // Tags come with an invalid colour, so the theme's faint text colour is used and c.farbe is
    // not read.
    for (const auto& c : b.tags) pille(c.text, mitDeckkraft(t.textLeise, 0.15), t.textLeise, 12, std::nullopt);
    mehr(b.tagsMehr);
}

bool TlZeile::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        // A tip belongs to the badge alone, and its rectangle dates from the last paintEvent, so
        // it fits what is on screen. Elsewhere on the line the event is ignored and passes to the
        // parent.
        if (!bild_.badgeTip.isEmpty() && badgeRahmen_.contains(h->pos())) {
            QToolTip::showText(h->globalPos(), bild_.badgeTip, this);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    return QWidget::event(e);
}

}  // namespace kulisso
