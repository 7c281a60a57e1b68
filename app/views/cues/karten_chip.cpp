/*
 * Draws the chips of a cue card as flat pictures and turns mouse and hover events into the
 * callbacks set from outside. A setter compares first; a change that affects the measure drops the
 * cached size hint and tells the layout, and a change of look empties the picture key. The next
 * paint builds a key from the look, takes the finished picture from the shared pixmap cache or
 * draws it, and lays the "×" over it as a separate picture. Measuring and painting walk the same
 * parts with the same gaps, so a new part has to go into both and into the key.
 */
#include "views/cues/karten_chip.h"

#include "utils/zeichnen/baender.h"
#include "views/stil/theme.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QHash>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Text measures of the chips' fonts: an open card measures the same tags, roles and
// filters at every opening, and shaping a text costs more than the rest of a chip.
// `f` is the font made by `schrift(px, gewicht)`.
struct MassSchluessel {
    // In hundredths of a pixel, so fractional sizes stay apart as whole numbers: 12.5 becomes
    // 1250.
    int px;
    int gewicht;
    // The width a text was cut to; 0 in the table of plain widths, where nothing is cut.
    int hoechstens;
    QString text;
    bool operator==(const MassSchluessel&) const = default;
};
// Has to hash no field that the comparison ignores, or equal keys would land in different places
// and lookups would miss.
size_t qHash(const MassSchluessel& k, size_t seed = 0) { return qHashMulti(seed, k.px, k.gewicht, k.hoechstens, k.text); }

// Bound for each of the two tables below; a full table is emptied as a whole instead of tracking
// which entry is oldest.
constexpr int kHoechstensGemessen = 4096;

// Width of a text in one line, measured once per size, weight and text. The font itself is not in
// the key, so `f` has to match `px` and `gewicht`, or a wrong width stays in the table. The table
// has no lock and belongs to the GUI thread.
int breite(const QFont& f, qreal px, int gewicht, const QString& text) {
    static QHash<MassSchluessel, int> gemessen;
    const MassSchluessel k{int(std::lround(px * 100)), gewicht, 0, text};
    if (const auto it = gemessen.constFind(k); it != gemessen.constEnd()) return *it;
    if (gemessen.size() >= kHoechstensGemessen) gemessen.clear();
    const int b = QFontMetrics(f).horizontalAdvance(text);
    gemessen.insert(k, b);
    return b;
}

// Like `breite`, but keeps the cut text. The limit is part of the key, since one text cut at 80
// and at 120 pixels gives two results.
QString gekuerzt(const QFont& f, qreal px, int gewicht, const QString& text, int hoechstens) {
    static QHash<MassSchluessel, QString> gekuerzt;
    const MassSchluessel k{int(std::lround(px * 100)), gewicht, hoechstens, text};
    if (const auto it = gekuerzt.constFind(k); it != gekuerzt.constEnd()) return *it;
    if (gekuerzt.size() >= kHoechstensGemessen) gekuerzt.clear();
    const QString t = QFontMetrics(f).elidedText(text, Qt::ElideRight, hoechstens);
    gekuerzt.insert(k, t);
    return t;
}


}  // namespace

// The key carries hover, pixel ratio and size, so screens of different scaling get their own
// picture. At a ratio of 1.5 the 16 logical pixels become 24 device pixels.
QPixmap kartenChipWegBild(bool hover, qreal dpr) {
    const QString key = QStringLiteral("kchip-weg|%1|%2|%3").arg(hover).arg(dpr).arg(kKartenChipWeg);
    QPixmap bild;
    if (QPixmapCache::find(key, &bild)) return bild;
    bild = QPixmap(QSize(kKartenChipWeg, kKartenChipWeg) * dpr);
    // Set before the painter starts, so that all coordinates below stay logical whatever the
    // ratio.
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, hover ? 120 : 70));
    const QRectF ort(0, 0, kKartenChipWeg, kKartenChipWeg);
    p.drawEllipse(ort.adjusted(1, 1, -1, -1));
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.4));
    const QRectF r = ort.adjusted(5, 5, -5, -5);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    // The painter has to let go of the pixmap before the cache takes its copy.
    p.end();
    QPixmapCache::insert(key, bild);
    return bild;
}

KartenChip::KartenChip(QWidget* parent) : QWidget(parent) {
    // Makes Qt send the hover events that `event` uses to follow the pointer onto the "×"; without
    // it only entering and leaving the chip would be noticed.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The theme is read here once; a chip that should follow a later change of theme needs a new
    // `setAussehen`.
    const Theme& t = AppTheme::aktuell();
    aussehen_.fuellung = t.neutralFuellung;
    aussehen_.fuellungHover = mitDeckkraft(farben::akzent, 0.2);
    aussehen_.rand = t.linie;
    aussehen_.randHover = farben::akzent;
    aussehen_.text = t.text;
    aussehen_.textHover = t.text;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KartenChip::setIcon(std::optional<Icon> icon, QColor farbe) {
    // Every rebuild sets everything again: only a real change may reach the layout.
    if (icon == icon_ && farbe == iconFarbe_) return;
    icon_ = icon;
    iconFarbe_ = farbe;
    // An invalid size makes the next `sizeHint` measure again. It has to be reset before the
    // layout is told, or the layout could ask and get the old width. The other setters follow the
    // same order.
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

void KartenChip::setPunkt(std::optional<QColor> punkt) {
    if (punkt == punkt_) return;
    punkt_ = punkt;
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

void KartenChip::setFett(const QString& fett, bool nachText) {
    if (fett == fett_ && nachText == fettNach_) return;
    fett_ = fett;
    fettNach_ = nachText;
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

// A limit of 0 or less leaves the text whole. The limit counts for this text alone, not for the
// bold part, the small text or the chip as a whole.
void KartenChip::setText(const QString& text, int hoechstensBreite) {
    if (text == text_ && hoechstensBreite == hoechstens_) return;
    text_ = text;
    hoechstens_ = hoechstensBreite;
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

void KartenChip::setKlein(const QString& klein) {
    if (klein == klein_) return;
    klein_ = klein;
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

void KartenChip::setWeg(bool weg, const QString& wegTip) {
    // Stored before the comparison, so a new tip arrives even when the "×" itself stays as it was;
    // a tip needs neither layout nor repaint.
    wegTip_ = wegTip;
    if (weg == weg_) return;
    weg_ = weg;
    // A "×" that appears anew starts at rest until the next hover event finds the pointer on it.
    wegHover_ = false;
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

void KartenChip::setMarke(const QString& zeichen, const QString& name) {
    if (marke_ && marke_->text() == zeichen && marke_->objectName() == name) return;
    if (zeichen.isEmpty()) {
        if (marke_) {
            // The label is deleted only back in the event loop, so it is hidden at once and the
            // pointer cleared, and measuring and painting no longer count it from here on.
            marke_->deleteLater();
            marke_->hide();
            marke_ = nullptr;
            hint_ = QSize();
    updateGeometry();
            neuMalen();
        }
        return;
    }
    if (!marke_) {
        marke_ = new QLabel(this);
        marke_->setAttribute(Qt::WA_TransparentForMouseEvents);
        marke_->setAlignment(Qt::AlignCenter);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        marke_->show();
    }
    marke_->setText(zeichen);
    marke_->setObjectName(name);
    marke_->setFont(schrift(px_));
    hint_ = QSize();
    updateGeometry();
    // Places the label now: the chip's size may stay the same, and then no resize event would
    // come. The null event tells the handler to skip the base class.
    resizeEvent(nullptr);
    neuMalen();
}

void KartenChip::setAussehen(const Aussehen& a) {
    // Colours, outline and radius do not enter the width, so the size hint stays valid. A new
    // field of the look has to be compared here and written in `lookSchluessel`, or its change
    // would go unseen.
    if (a.fuellung == aussehen_.fuellung && a.fuellungHover == aussehen_.fuellungHover && a.rand == aussehen_.rand &&
        a.randHover == aussehen_.randHover && a.randBreite == aussehen_.randBreite && a.text == aussehen_.text &&
        a.textHover == aussehen_.textHover && a.radius == aussehen_.radius)
        return;
    aussehen_ = a;
    neuMalen();
}

void KartenChip::setSchrift(qreal px, bool halbfett) {
    if (px == px_ && halbfett == halbfett_) return;
    px_ = px;
    halbfett_ = halbfett;
    hint_ = QSize();
    updateGeometry();
    neuMalen();
}

// Used for measuring and for painting alike, so the width reserved is that of the text after
// cutting.
QString KartenChip::gezeigterText() const {
    if (hoechstens_ <= 0) return text_;
    const QFont f = schrift(px_, halbfett_ ? QFont::DemiBold : QFont::Normal);
    return gekuerzt(f, px_, halbfett_ ? QFont::DemiBold : QFont::Normal, text_, hoechstens_);
}

// Sums the widths of the parts that are present, with a gap before each one but the first. At size
// 12 an icon takes 15; with a text of 40 and a "×" of 16 that makes 15 + 5 + 40 + 5 + 16 = 81.
// Whether the bold part stands before or after the text does not change the sum.
int KartenChip::innenBreite() const {
    const QFont f = schrift(px_, halbfett_ ? QFont::DemiBold : QFont::Normal);
    const QFont fett = schrift(px_, QFont::Bold);
    const QFont klein = schrift(px_ - 2);
    int b = 0;
    auto teil = [&b](int w) {
        if (w <= 0) return;
        if (b > 0) b += kKartenChipLuecke;
        b += w;
    };
    if (marke_) teil(int(px_));
    if (icon_) teil(int(px_ + 3));
    if (punkt_) teil(10);
    if (!fett_.isEmpty()) teil(breite(fett, px_, QFont::Bold, fett_));
    if (!text_.isEmpty())
        teil(breite(f, px_, halbfett_ ? QFont::DemiBold : QFont::Normal, gezeigterText()));
    if (!klein_.isEmpty()) teil(breite(klein, px_ - 2, QFont::Normal, klein_));
    if (weg_) teil(kKartenChipWeg);
    return b;
}

QSize KartenChip::sizeHint() const {
    // Layouts ask often; the measure changes only with what the chip shows.
    if (!hint_.isValid()) hint_ = QSize(innenBreite() + 2 * kKartenChipRandX, kKartenChipHoehe);
    return hint_;
}

// Without a "×" the rectangle is empty and contains no point, so the mouse handlers need no check
// of their own. The 3 moves it into the right margin: in a chip 99 wide it starts at 99 - 9 - 16 +
// 3 = 77 and leaves 6 pixels to the edge.
QRect KartenChip::wegRect() const {
    if (!weg_) return {};
    return QRect(width() - kKartenChipRandX - kKartenChipWeg + 3, (height() - kKartenChipWeg) / 2, kKartenChipWeg, kKartenChipWeg);
}

void KartenChip::resizeEvent(QResizeEvent* e) {
    if (e) QWidget::resizeEvent(e);
    // The sign is the first part, so it sits right at the left margin, in the space that `malen`
    // leaves free for it.
    if (marke_) marke_->setGeometry(kKartenChipRandX, 0, int(px_), height());
}

void KartenChip::paintEvent(QPaintEvent*) {
    // A chip is drawn once per look and kept in the shared pixmap cache: the open card
    // repaints dozens of chips on every keystroke, and antialiased shapes and shaped
    // text cost more than copying a picture.
    const qreal dpr = devicePixelRatioF();
    // Size and pixel ratio change without passing through `neuMalen`, so they are compared here at
    // each paint.
    if (schluessel_.isEmpty() || schluesselGroesse_ != size() || schluesselDpr_ != dpr) {
        schluessel_ = lookSchluessel(dpr);
        schluesselGroesse_ = size();
        schluesselDpr_ = dpr;
    }
    const QString& key = schluessel_;
    QPixmap bild;
    // The cache may drop pictures when it is full; a miss just draws the look again.
    if (!QPixmapCache::find(key, &bild)) {
        bild = QPixmap(size() * dpr);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        malen(bp);
        bp.end();
        QPixmapCache::insert(key, bild);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, bild);
    // Kept out of the chip's picture and key: moving onto the "×" needs no second picture of the
    // whole chip.
    if (weg_) p.drawPixmap(wegRect().topLeft(), kartenChipWegBild(wegHover_, dpr));
}

void KartenChip::neuMalen() {
    // Whatever changes the look has to come through here; an `update` alone would fetch the old
    // picture by the old key.
    schluessel_.clear();
    update();
}

QString KartenChip::lookSchluessel(qreal dpr) const {
    // Built at a chip's first paint, for dozens of chips at each opening of a card:
    // appended, not formatted.
    QString key;
    // Room for the numbers and the three texts, to spare the string from growing step by step.
    key.reserve(128 + fett_.size() + text_.size() + klein_.size());
    const auto zahl = [&key](double v) {
        key += QString::number(v);
        key += QLatin1Char('|');
    };
    const auto farbe = [&key](const QColor& c) {
        key += QString::number(c.isValid() ? c.rgba() : 0u, 16);
        key += QLatin1Char('|');
    };
    key += QLatin1String("kchip|");
    zahl(width());
    zahl(height());
    zahl(dpr);
    zahl(hover_);
    zahl(px_);
    zahl(halbfett_);
    zahl(hoechstens_);
    zahl(fettNach_);
    zahl(weg_);
    // Only whether there is a sign: the label paints its own text, the picture just leaves the
    // space.
    zahl(marke_ ? 1 : 0);
    zahl(icon_ ? int(icon_->code) : -1);
    farbe(iconFarbe_);
    farbe(punkt_.value_or(QColor()));
    // An invalid dot colour and no dot both write 0 above; this flag tells them apart.
    zahl(punkt_ ? 1 : 0);
    for (const QColor& c : {aussehen_.fuellung, aussehen_.fuellungHover, aussehen_.rand, aussehen_.randHover,
                            aussehen_.text, aussehen_.textHover})
        farbe(c);
    zahl(aussehen_.randBreite);
    zahl(aussehen_.radius);
    // The texts last, each with its length, so no two looks meet in one key.
    for (const QString* t : {&fett_, &text_, &klein_}) {
        // Without the lengths, "ab" and "c" would read like "a" and "bc"; with them the key holds
        // 2|ab1|c or 1|a2|bc.
        zahl(double(t->size()));
        key += *t;
    }
    return key;
}

void kartenChipGrundMalen(QPainter& p, QSizeF groesse, const KartenChip::Aussehen& a, bool hover) {
    // The outline is centred on this edge, so the inset of 0.75 keeps lines up to 1.5 wide inside
    // the area. A chip 26 high leaves 24.5, which gives a pill a radius of 12.25.
    const QRectF r = QRectF(QPointF(0, 0), groesse).adjusted(0.75, 0.75, -0.75, -0.75);
    const qreal radius = a.radius < 0 ? r.height() / 2 : a.radius;
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? a.fuellungHover : a.fuellung);
    rundInBaendern(p, r, radius);
    p.setPen(QPen(hover ? a.randHover : a.rand, a.randBreite));
    p.setBrush(Qt::NoBrush);
    // Half the line lies outside the rectangle; the bands reach 2 pixels further, so antialiased
    // edges are not cut off.
    const qreal aussen = a.randBreite / 2 + 2;
    inBaendern(p, r.adjusted(-aussen, -aussen, aussen, aussen), [&] { p.drawRoundedRect(r, radius, radius); });
}

// Moves `x` from the left margin over each part in the order shown. It has to stay in step with
// `innenBreite`, or texts run into the margin or the "×".
void KartenChip::malen(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    kartenChipGrundMalen(p, QSizeF(size()), aussehen_, hover_);
    const QColor textFarbe = hover_ ? aussehen_.textHover : aussehen_.text;
    qreal x = kKartenChipRandX;
    const qreal mitte = height() / 2.0;
    auto luecke = [&x] { x += kKartenChipLuecke; };
    bool erstes = true;
    auto vor = [&] {
        if (!erstes) luecke();
        erstes = false;
    };
    if (marke_) {
        vor();
        x += px_;
    }
    if (icon_) {
        vor();
        zeichneIcon(p, QRectF(x, mitte - (px_ + 3) / 2, px_ + 3, px_ + 3), *icon_,
                    iconFarbe_.isValid() ? iconFarbe_ : textFarbe, px_ + 2);
        x += px_ + 3;
    }
    if (punkt_) {
        vor();
        p.setPen(Qt::NoPen);
        p.setBrush(*punkt_);
        p.drawEllipse(QRectF(x, mitte - 5, 10, 10));
        x += 10;
    }
    const auto schreiben = [&](qreal groesse, QFont::Weight gewicht, const QString& s, const QColor& farbe) {
        const QFont f = schrift(groesse, gewicht);
        vor();
        p.setFont(f);
        p.setPen(farbe);
        // The same cached width that `innenBreite` counted; the rectangle gets one pixel more, as
        // the width is a whole number.
        const int w = breite(f, groesse, gewicht, s);
        p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, s);
        x += w;
    };
    if (!fett_.isEmpty() && !fettNach_) schreiben(px_, QFont::Bold, fett_, textFarbe);
    if (!text_.isEmpty()) schreiben(px_, halbfett_ ? QFont::DemiBold : QFont::Normal, gezeigterText(), textFarbe);
    if (!fett_.isEmpty() && fettNach_) schreiben(px_, QFont::Bold, fett_, textFarbe);
    if (!klein_.isEmpty()) schreiben(px_ - 2, QFont::Normal, klein_, mitDeckkraft(textFarbe, 0.7));
}

bool KartenChip::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        // A leave event counts as off the "×" whatever position it carries.
        const bool drauf = e->type() != QEvent::HoverLeave &&
                           wegRect().contains(static_cast<QHoverEvent*>(e)->position().toPoint());
        if (drauf != wegHover_) {
            wegHover_ = drauf;
            // The chip's picture stays valid, so just the area of the "×" is repainted and the key
            // is kept.
            update(wegRect());
        }
        break;
    }
    case QEvent::ToolTip: {
        // The "×" has its own tip; without one the chip's shows.
        auto* h = static_cast<QHelpEvent*>(e);
        if (!wegTip_.isEmpty() && wegRect().contains(h->pos())) {
            // The rectangle makes Qt hide the tip as soon as the pointer leaves the "×".
            QToolTip::showText(h->globalPos(), wegTip_, this, wegRect());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void KartenChip::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    hover_ = true;
    // Hover is part of the key, so a look has up to two pictures in the cache, and coming back to
    // either costs a copy.
    neuMalen();
}

void KartenChip::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    hover_ = false;
    neuMalen();
}

void KartenChip::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The "×" takes its own click, whatever the chip does with one.
    if (wegRect().contains(e->position().toPoint())) {
        e->accept();
        wegGedrueckt_ = true;
        return;
    }
    if (!onKlick && !onMenue) {
        // A chip without an action of its own leaves the click to what it stands in.
        e->ignore();
        return;
    }
    e->accept();
    gedrueckt_ = true;
    langGewesen_ = false;
    // Half a second of holding opens the menu; without a menu no timer runs and a long press stays
    // a click.
    if (onMenue) langDruck_ = startTimer(500);
}

void KartenChip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    if (wegGedrueckt_) {
        e->accept();
        wegGedrueckt_ = false;
        // Letting go outside the "×" cancels. The flag is already reset, and no member is touched
        // after the callback.
        if (wegRect().contains(e->position().toPoint()) && onWeg) onWeg();
        return;
    }
    if (!gedrueckt_) {
        e->ignore();
        return;
    }
    e->accept();
    if (langDruck_) killTimer(langDruck_);
    langDruck_ = 0;
    // A click needs a release inside the chip and no menu before it: after 600 ms of holding, the
    // timer has fired at 500 and the release does nothing more.
    const bool klick = gedrueckt_ && !langGewesen_ && rect().contains(e->position().toPoint());
    gedrueckt_ = false;
    if (klick && onKlick) onKlick();
}

void KartenChip::timerEvent(QTimerEvent* e) {
    if (e->timerId() != langDruck_) return;
    // Qt timers repeat, so this one is stopped at its first shot.
    killTimer(langDruck_);
    langDruck_ = 0;
    // Set before the menu opens, so the release that follows does not count as a click as well.
    langGewesen_ = true;
    if (onMenue) onMenue();
}

void KartenChip::contextMenuEvent(QContextMenuEvent* e) {
    if (!onMenue) {
        QWidget::contextMenuEvent(e);
        return;
    }
    e->accept();
    onMenue();
}

}  // namespace kulisso
