/*
 * Draws a timeline strip and turns mouse input on it into seek, tap and drag callbacks. The caller
 * feeds in blocks, flags, total length, position and selection, and all geometry goes through xVon
 * and zeitBei, which share the total and the current width. Flags are found again by id in
 * flaggen_, so new data may arrive in the middle of a press. Mouse handlers change the hover,
 * press and drag state and start a timer, whose steps ease the emphasis values that paintEvent
 * reads. While a flag is dragged, flaggenZeit puts its live time in place of the stored one for
 * drawing, ordering and hit testing.
 */
#include "screens/zeitplaner/zeitplaner_streifen.h"

#include "utils/zeichnen/baender.h"
#include "utils/zeitplan/audio_mark_zeit.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr double kSpurY = 34;
constexpr double kSpurH = 40;
constexpr double kFlaggeBreite = 30;
// Stems and hit boxes both end at y 74, which is the lower edge of the track (34 + 40), so a
// change to the track's place or height has to be carried over here.
constexpr double kFlaggeHoehe = 74;
// Full width of the play head's hover zone: 9 px to either side of its x.
constexpr double kKopfZone = 18;
constexpr double kKopfZoneHoehe = 86;

QColor blockFarbe(const QString& type) {
    if (type == u"video") return QColor::fromRgba(0xFF7C4DFF);
    if (type == u"audio") return QColor::fromRgba(0xFF4CAF50);
    return QColor::fromRgba(0xFFFF9800);
}

Icon blockIcon(const QString& type) {
    if (type == u"video") return ic::videocam;
    if (type == u"audio") return ic::music_note;
    return ic::pause;
}

Icon flaggenIcon(const QString& type) {
    if (type == u"warning") return ic::notifications_active;
    if (type == u"auftritt") return ic::directions_walk;
    if (type == u"standby") return ic::pan_tool;
    if (type == u"scene") return ic::theater_comedy;
    return ic::flag;
}

constexpr int kSchrittMs = 16;

// What stands on the screen's background: white in the dark theme, the text colour in
// the light one.
QColor vordergrund() { return AppTheme::dunkel ? QColor(Qt::white) : AppTheme::aktuell().text; }

QColor spurFarbe() { return AppTheme::dunkel ? QColor(255, 255, 255, 20) : mitDeckkraft(AppTheme::aktuell().text, 0.08); }

}  // namespace

ZeitplanerStreifen::ZeitplanerStreifen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("zeitplanerStreifen"));
    setFixedHeight(kHoehe);
    // Without tracking, move events arrive only while a button is held, and schweben would not see
    // the pointer pass over.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    uebergang_ = new QTimer(this);
    uebergang_->setInterval(kSchrittMs);
    connect(uebergang_, &QTimer::timeout, this, &ZeitplanerStreifen::uebergangSchritt);
}

bool ZeitplanerStreifen::betont(const QString& id) const {
    return (ausgewaehlt_ && *ausgewaehlt_ == id) || (schwebend_ && *schwebend_ == id) || (gezogen_ && *gezogen_ == id);
}

// Calling start on a running QTimer restarts its interval, so a quick run of hover changes would
// keep putting off the next step.
void ZeitplanerStreifen::uebergangStarten() {
    if (!uebergang_->isActive()) uebergang_->start();
}

void ZeitplanerStreifen::uebergangSchritt() {
    // 16 / 120 is about 0.133 a step, so a full change from 0 to 1 takes eight steps, the last one
    // cut short by the clamp.
    const qreal schritt = qreal(kSchrittMs) / kStreifenUebergangMs;
    bool weiter = false;
    // Works on a copy of the keys because the loop inserts into and removes from betonung_.
    QList<QString> ids = betonung_.keys();
    // A newly emphasised flag has no entry yet and would not start to grow without being added
    // here.
    for (const auto& id : {ausgewaehlt_, schwebend_, gezogen_})
        if (id && !betonung_.contains(*id)) ids.append(*id);
    for (const QString& id : ids) {
        // Ids whose flag went away with new data are dropped here, which also covers a selection
        // that no longer matches a flag.
        if (!flagge(id)) {
            betonung_.remove(id);
            continue;
        }
        const qreal ziel = betont(id) ? 1.0 : 0.0;
        const qreal jetzt = betonung_.value(id, 0.0);
        // min and max land exactly on the target, so the plain comparison of neu with ziel below
        // is reliable and the timer does come to a stop.
        const qreal neu = ziel > jetzt ? std::min(ziel, jetzt + schritt) : std::max(ziel, jetzt - schritt);
        // A flag back at rest loses its entry; paintEvent reads a missing entry as 0.
        if (neu <= 0 && ziel <= 0) betonung_.remove(id);
        else betonung_.insert(id, neu);
        weiter = weiter || neu != ziel;
    }
    const qreal kopfZiel = ueberKopf_ ? 1.0 : 0.0;
    kopfAnteil_ = kopfZiel > kopfAnteil_ ? std::min(kopfZiel, kopfAnteil_ + schritt) : std::max(kopfZiel, kopfAnteil_ - schritt);
    weiter = weiter || kopfAnteil_ != kopfZiel;
    if (!weiter) uebergang_->stop();
    update();
}

void ZeitplanerStreifen::setDaten(QList<StreifenBlock> bloecke, QList<StreifenFlagge> flaggen, int64_t gesamtMs) {
    bloecke_ = std::move(bloecke);
    flaggen_ = std::move(flaggen);
    gesamt_ = gesamtMs;
    // A flag whose marker went away can be neither hovered nor dragged.
    if (schwebend_ && !flagge(*schwebend_)) schwebend_.reset();
    if (gezogen_ && !flagge(*gezogen_)) gezogen_.reset();
    update();
}

void ZeitplanerStreifen::setPosition(int64_t ms) {
    if (ms == position_) return;
    position_ = ms;
    update();
}

void ZeitplanerStreifen::setAusgewaehlt(const std::optional<QString>& markerId) {
    if (markerId == ausgewaehlt_) return;
    ausgewaehlt_ = markerId;
    uebergangStarten();
    update();
}

// Drops pointer state and jumps the emphasis to rest without easing. Data, position and selection
// stay. As gedrueckt_ is cleared too, the release of a button still held reports neither a tap nor
// a drop.
void ZeitplanerStreifen::zuruecksetzen() {
    schwebend_.reset();
    gezogen_.reset();
    gedrueckt_ = false;
    gedruecktAuf_.reset();
    ueberKopf_ = false;
    betonung_.clear();
    kopfAnteil_ = 0;
    uebergang_->stop();
    update();
}

// With a total of 60000 ms and a width of 600 px, 15000 ms gives x 150. Times outside the total
// land on the nearer edge, and an empty timeline gives 0.
double ZeitplanerStreifen::xVon(int64_t ms) const {
    if (gesamt_ <= 0) return 0;
    return std::clamp(double(ms) / double(gesamt_), 0.0, 1.0) * width();
}

// The inverse of xVon: at 600 px for 60000 ms, x 150 gives 15000. While a button is held the
// pointer can leave the widget, so x may be negative or beyond the width; the clamp then yields 0
// or the total.
int64_t ZeitplanerStreifen::zeitBei(double x) const {
    if (width() <= 0 || gesamt_ <= 0) return 0;
    const double t = x / width() * double(gesamt_);
    return std::clamp<int64_t>(int64_t(std::llround(t)), 0, gesamt_);
}

// The pointer leads into flaggen_ and is valid only until setDaten replaces the list, which is why
// lasting state holds ids instead.
const StreifenFlagge* ZeitplanerStreifen::flagge(const QString& id) const {
    for (const StreifenFlagge& f : flaggen_)
        if (f.id == id) return &f;
    return nullptr;
}

const QPixmap& ZeitplanerStreifen::flaggenBild(const QString& type, int px) const {
    // A frame asks for the same few icons a few hundred times.
    const Icon icon = flaggenIcon(type);
    const auto dpr = quint64(std::lround(qApp->devicePixelRatio() * 100));
    // The key packs the icon code from bit 32 up, the pixel ratio times 100 in bits 16 to 31 (1.5
    // becomes 150) and the size below that. A move to another pixel ratio thus gets its own
    // pixmaps.
    const quint64 schluessel = (quint64(icon.code) << 32) | (dpr << 16) | quint64(px);
    auto it = flaggenBilder_.find(schluessel);
    if (it == flaggenBilder_.end()) it = flaggenBilder_.insert(schluessel, alsQIcon(icon, Qt::white, px).pixmap(px, px));
    return *it;
}

// The drag time wins over the stored one, so data set during a drag doesn't pull the flag back.
int64_t ZeitplanerStreifen::flaggenZeit(const StreifenFlagge& f) const {
    return gezogen_ && *gezogen_ == f.id ? gezogenMs_ : f.ms;
}

QList<const StreifenFlagge*> ZeitplanerStreifen::malReihenfolge() const {
    QList<const StreifenFlagge*> l;
    l.reserve(flaggen_.size());
    for (const StreifenFlagge& f : flaggen_) l.append(&f);
    ordnen(l);
    return l;
}

void ZeitplanerStreifen::ordnen(QList<const StreifenFlagge*>& l) const {
    std::stable_sort(l.begin(), l.end(), [this](const StreifenFlagge* a, const StreifenFlagge* b) {
        const auto oben = [this](const StreifenFlagge* f) {
            return int(schwebend_ && *schwebend_ == f->id) + int(ausgewaehlt_ && *ausgewaehlt_ == f->id);
        };
        // Hovered and selected flags share one upper layer; being both lifts a flag no higher.
        // Within a layer the later time is drawn later, and the stable sort keeps list order for
        // equal times.
        const int oa = oben(a) > 0, ob = oben(b) > 0;
        if (oa != ob) return oa < ob;
        return flaggenZeit(*a) < flaggenZeit(*b);
    });
}

std::optional<QString> ZeitplanerStreifen::flaggeBei(const QPointF& p) const {
    if (gesamt_ <= 0 || p.y() < 0 || p.y() > kFlaggeHoehe) return std::nullopt;
    const auto l = malReihenfolge();
    // Walks the drawing order backwards so that the flag seen on top gets the hit. With flags at x
    // 100 and 110, a point at 108 lies in both boxes and goes to the one at 110, unless only the
    // other is hovered or selected.
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (std::abs(p.x() - xVon(flaggenZeit(**it))) <= kFlaggeBreite / 2) return (*it)->id;
    return std::nullopt;
}

void ZeitplanerStreifen::paintEvent(QPaintEvent* e) {
    ++gemalt_;
    // A zoomed strip is many times wider than its view: only what lies in the exposed
    // part is drawn.
    const QRectF sicht = QRectF(e->rect()).adjusted(-kFlaggeBreite, 0, kFlaggeBreite, 0);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    p.setPen(Qt::NoPen);
    p.setBrush(spurFarbe());
    rundInBaendern(p, QRectF(0, kSpurY, w, kSpurH), 6);
    const QColor vorn = vordergrund();
    // An empty timeline shows just the track; the divisions by gesamt_ below rely on this return.
    if (gesamt_ <= 0) return;

    // Entry blocks.
    const QFontMetrics fm(font());
    for (const StreifenBlock& b : bloecke_) {
        // Even a very short entry stays 2 px wide. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp requires.
        const double anteil = std::clamp(double(b.dauerMs) / double(gesamt_) * w, 2.0, std::max(2.0, w));
        // Half a pixel is taken off each side, leaving a gap of 1 px between adjoining blocks. At
        // 600 px for 60000 ms, an entry from 15000 lasting 6000 spans 150.5 to 209.5: wide enough
        // for the icon, too narrow for text.
        const QRectF r(double(b.startMs) / double(gesamt_) * w + 0.5, kSpurY, anteil - 1, kSpurH);
        if (r.right() < sicht.left() || r.left() > sicht.right()) continue;
        QColor farbe = blockFarbe(b.type);
        farbe.setAlphaF(b.aktuell ? 0.8 : 0.5);
        p.setBrush(farbe);
        p.setPen(Qt::NoPen);
        rundInBaendern(p, r, 4);
        if (b.aktuell) {
            // The outline (opaque) over the fill, as one rounded rectangle with a pen draws it.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(vorn, 1.5));
            p.drawRoundedRect(r, 4, 4);
        }
        if (anteil > 30) {
            const QRectF iconR(r.left() + 6, r.center().y() - 8, 16, 16);
            p.drawPixmap(iconR.toRect(), alsQIcon(blockIcon(b.type), Qt::white, 16).pixmap(16, 16));
            if (anteil > 70) {
                const QString text = b.label.isEmpty() ? audioMarkUhr(b.dauerMs) : b.label;
                const QRectF textR(iconR.right() + 4, r.top(), r.right() - iconR.right() - 8, r.height());
                p.setPen(Qt::white);
                p.drawText(textR, Qt::AlignVCenter | Qt::AlignLeft,
                           fm.elidedText(text, Qt::ElideRight, int(textR.width())));
            }
        }
    }

    // Flags: only those in the exposed part are put in drawing order.
    QList<const StreifenFlagge*> inSicht;
    for (const StreifenFlagge& f : flaggen_) {
        const double x = xVon(flaggenZeit(f));
        // A flag's glow reaches at most 18 px from its x, so the 30 px margin in sicht also
        // catches flags centred just outside the exposed part.
        if (x >= sicht.left() && x <= sicht.right()) inSicht.append(&f);
    }
    ordnen(inSicht);
    for (const StreifenFlagge* f : std::as_const(inSicht)) {
        const double x = xVon(flaggenZeit(*f));
        const bool gewaehlt = ausgewaehlt_ && *ausgewaehlt_ == f->id;
        const bool hervor = betont(f->id);
        // Head, edge and glow grow with the eased emphasis; the stem follows at once.
        const double e = betonung_.isEmpty() ? 0.0 : betonung_.value(f->id, 0.0);
        QColor stiel = f->akzent;
        stiel.setAlphaF(hervor ? 1.0 : 0.75);
        p.setPen(Qt::NoPen);
        p.setBrush(stiel);
        const double sw = gewaehlt ? 3.5 : 2.5;
        rechteckInBaendern(p, QRectF(x - sw / 2, 12, sw, kFlaggeHoehe - 12));
        // The head grows from 24 to 30 px, the full hit box width. The icon follows in whole
        // pixels from 14 to 18, so the easing adds only a handful of pixmaps per icon to the
        // cache.
        const double k = 24 + 6 * e;
        QColor glanz = f->akzent;
        glanz.setAlphaF(0.25 + 0.2 * e);
        p.setBrush(glanz);
        rundInBaendern(p, QRectF(x - k / 2 - 3, -1, k + 6, k + 4), 8);
        p.setBrush(f->akzent);
        p.setPen(QPen(Qt::white, 1.4 + 0.6 * e));
        const QRectF kopf(x - k / 2, 1, k, k);
        p.drawRoundedRect(kopf, 6, 6);
        const int ip = int(k * 0.6);
        p.drawPixmap(QRectF(kopf.center().x() - ip / 2.0, kopf.center().y() - ip / 2.0, ip, ip).toRect(),
                     flaggenBild(f->type, ip));
    }

    // The drag label.
    if (gezogen_)
        if (const StreifenFlagge* f = flagge(*gezogen_)) {
            const double x = xVon(gezogenMs_);
            // Centred on the flag but kept inside the strip: at width 600 and x 590 the left edge
            // stops at 524 instead of 552. On a strip narrower than the label it stays at 0.
            const QRectF r(std::clamp(x - 38, 0.0, std::max(0.0, w - 76)), 33, 76, 20);
            p.setBrush(f->akzent);
            p.setPen(QPen(Qt::white, 1));
            p.drawRoundedRect(r, 6, 6);
            p.drawPixmap(QRect(int(r.left()) + 4, int(r.top()) + 3, 14, 14),
                         alsQIcon(ic::schedule, Qt::white, 14).pixmap(14, 14));
            p.setPen(Qt::white);
            p.drawText(r.adjusted(20, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, audioMarkUhr(gezogenMs_));
        }

    // The play head.
    if (position_ > 0) {
        const double x = xVon(position_);
        const double a = kopfAnteil_;
        const double bw = 2 + 2 * a;
        p.setPen(Qt::NoPen);
        p.setBrush(vorn);
        p.drawRect(QRectF(x - bw / 2, 28 - 2 * a, bw, 52 + 4 * a));
        // The triangle points down and its tip overlaps the bar: at rest it ends at y 31 with the
        // bar starting at 28, at full emphasis at 30 with the bar starting at 26.
        const double dw = 10 + 4 * a, dh = 6 + 2 * a, dy = 25 - 3 * a;
        QPainterPath dreieck;
        dreieck.moveTo(x, dy + dh);
        dreieck.lineTo(x - dw / 2, dy);
        dreieck.lineTo(x + dw / 2, dy);
        dreieck.closeSubpath();
        p.drawPath(dreieck);
    }
}

void ZeitplanerStreifen::schweben(const QPointF& p) {
    const auto f = flaggeBei(p);
    // Starts easing and repaints only when the hovered flag changes, not on every mouse move.
    if (f != schwebend_) {
        schwebend_ = f;
        uebergangStarten();
        update();
    }
    const bool kopf = position_ > 0 && gesamt_ > 0 && std::abs(p.x() - xVon(position_)) <= kKopfZone / 2 &&
                      p.y() >= 0 && p.y() <= kKopfZoneHoehe;
    if (kopf != ueberKopf_) {
        ueberKopf_ = kopf;
        uebergangStarten();
        update();
    }
    setCursor(f || gezogen_ ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void ZeitplanerStreifen::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || gesamt_ <= 0) return QWidget::mousePressEvent(e);
    gedrueckt_ = true;
    druckX_ = letztesX_ = e->position().x();
    // What lies under the press decides the whole gesture: a flag leads to a tap or drag, anything
    // else seeks now and scrubs on later moves.
    gedruecktAuf_ = flaggeBei(e->position());
    if (!gedruecktAuf_ && spulen) spulen(zeitBei(druckX_));
    e->accept();
}

void ZeitplanerStreifen::mouseMoveEvent(QMouseEvent* e) {
    const double x = e->position().x();
    if (!gedrueckt_) {
        schweben(e->position());
        return;
    }
    if (gedruecktAuf_) {
        if (!gezogen_) {
            // Until the pointer has gone the platform's drag distance sideways, the press still
            // counts as a tap.
            if (std::abs(x - druckX_) < QApplication::startDragDistance()) return;
            const StreifenFlagge* f = flagge(*gedruecktAuf_);
            // New data may have removed the flag since the press; then no drag begins.
            if (!f) return;
            gezogen_ = f->id;
            gezogenMs_ = f->ms;
            // Starting from the press point lets the first step include the distance used up by
            // the threshold, so the flag doesn't lag behind the pointer.
            letztesX_ = druckX_;
            uebergangStarten();
            if (flaggeGegriffen) flaggeGegriffen(f->id);
        }
        if (width() > 0) {
            // Adds the movement since the last event instead of taking the time under the pointer,
            // so a flag gripped off centre doesn't jump. At 600 px for 60000 ms, 5 px add 500 ms.
            // If the width changes during a drag, only later movement uses the new scale.
            const double t = double(gezogenMs_) + (x - letztesX_) / width() * double(gesamt_);
            gezogenMs_ = std::clamp<int64_t>(int64_t(std::llround(t)), 0, gesamt_);
        }
        letztesX_ = x;
        update();
        return;
    }
    if (spulen) spulen(zeitBei(x));
}

void ZeitplanerStreifen::mouseReleaseEvent(QMouseEvent* e) {
    if (!gedrueckt_) return QWidget::mouseReleaseEvent(e);
    gedrueckt_ = false;
    // Press and drag state are cleared before the callbacks run, so a handler that sets new data
    // or asks for gezogeneFlagge finds no drag in progress. gezogenMs_ keeps its value and can
    // still be reported.
    const auto auf = std::exchange(gedruecktAuf_, std::nullopt);
    if (gezogen_) {
        const QString id = *std::exchange(gezogen_, std::nullopt);
        uebergangStarten();
        update();
        if (flaggeAbgelegt) flaggeAbgelegt(id, gezogenMs_);
    } else if (auf && flaggeAntippen) {
        flaggeAntippen(*auf);
    }
    // Hover isn't tracked during a press, and the callbacks may have changed the flags, so it is
    // worked out afresh at the release point.
    schweben(e->position());
}

void ZeitplanerStreifen::leaveEvent(QEvent* e) {
    // Only hover ends here; a drag in progress goes on outside the strip.
    if (schwebend_ || ueberKopf_) {
        schwebend_.reset();
        ueberKopf_ = false;
        uebergangStarten();
        update();
    }
    QWidget::leaveEvent(e);
}

bool ZeitplanerStreifen::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        QString text;
        if (const auto id = flaggeBei(h->pos())) {
            // Not null, since flaggeBei has just taken the id from the same list.
            const StreifenFlagge* f = flagge(*id);
            // The hint is in German unless the widget's dynamic property englisch is set to true.
            text = audioMarkUhr(flaggenZeit(*f)) + QStringLiteral(" · ") + f->label + u'\n' +
                   (property("englisch").toBool() ? QStringLiteral("Drag to move the time")
                                                  : QStringLiteral("Ziehen verschiebt die Zeit"));
        } else if (gesamt_ > 0 && h->pos().y() >= kSpurY && h->pos().y() <= kSpurY + kSpurH) {
            const int64_t t = zeitBei(h->pos().x());
            // A block's end is exclusive, so the border between two adjoining blocks belongs to
            // the later one. A block without duration counts as 1 ms long and can still be hit.
            for (const StreifenBlock& b : bloecke_)
                if (t >= b.startMs && t < b.startMs + std::max<int64_t>(b.dauerMs, 1)) {
                    text = (b.label.isEmpty() ? b.type : b.label) + QStringLiteral(" · ") + audioMarkUhr(b.dauerMs);
                    break;
                }
        }
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(h->globalPos(), text, this);
        return true;
    }
    return QWidget::event(e);
}

}  // namespace kulisso
