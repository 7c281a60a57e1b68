/*
 * Shows a drawn plan inside a scroll area and changes its scale by having the plan rebuilt, not by
 * painting it enlarged. Wheel, trackpad and touch events are caught by event filters on the
 * viewport and the plan and end up in `_zoomen()`, as do the buttons; it is the one place that
 * changes `zoom_`. From there `aufbauen()` asks for the plan at the new scale, sizes the padded
 * content and fixes the view's size, and only then is the scroll position corrected. Scroll ranges
 * may lag behind a new size, so jumps are also deferred to the next pass of the event loop.
 */
#include "views/gewerk/zoom_plan.h"

#include "l10n/app_localizations.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineF>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {
// Zooms closer together than this count as equal, so rounding neither triggers a rebuild nor holds
// a button on the same step.
constexpr double kZoomGenau = 0.001;
// The wheel's vertical delta (Qt's eighths of a degree, negative toward the user) that
// changes the zoom by the factor e.
constexpr double kRadProE = 300.0;
// The shortest starting distance between two fingers that counts as a pinch. It is the divisor of
// the scale, so from 5 pixels a move to 10 would already double the zoom.
constexpr double kMindestAbstand = 10.0;
// A trackpad pinch has to change the scale by more than 1 % in total before it zooms.
constexpr double kGestenSchwelle = 0.01;
}  // namespace

// `_stufe()` relies on the ascending order, and the ends match `kMin` and `kMax`.
const QList<double>& _ZoomPlan::stufen() {
    static const QList<double> s{1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
    return s;
}

_ZoomPlan::_ZoomPlan(Angaben angaben, QWidget* parent) : QWidget(parent), angaben_(std::move(angaben)) {
    setObjectName(QStringLiteral("plan-zoom"));
    bereich_ = new QScrollArea(this);
    bereich_->setObjectName(QStringLiteral("plan-zoom-bereich"));
    bereich_->setFrameShape(QFrame::NoFrame);
    // `aufbauen()` sizes the content itself, padding included; a resizable widget would be
    // stretched to the viewport instead.
    bereich_->setWidgetResizable(false);
    bereich_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bereich_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bereich_->viewport()->setAutoFillBackground(false);
    bereich_->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    bereich_->viewport()->installEventFilter(this);
    inhalt_ = new QWidget;
    inhalt_->setObjectName(QStringLiteral("plan-zoom-inhalt"));
    // The scroll area takes ownership of the content here. `setWidget()` also switches its
    // background filling on, so switching it off has to come afterwards.
    bereich_->setWidget(inhalt_);
    inhalt_->setAutoFillBackground(false);

    leiste_ = new QFrame(this);
    leiste_->setObjectName(QStringLiteral("plan-zoom-leiste"));
    auto* reihe = new QHBoxLayout(leiste_);
    reihe->setContentsMargins(2, 2, 2, 2);
    reihe->setSpacing(0);
    const auto knopf = [&](const QString& name, Icon icon) {
        auto* b = new QToolButton(leiste_);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(iconSchrift(17));
        b->setText(iconText(icon));
        b->setFixedSize(28, 28);
        reihe->addWidget(b);
        return b;
    };
    weg_ = knopf(QStringLiteral("plan-zoom-weg"), ic::remove);
    wert_ = new QLabel(leiste_);
    wert_->setObjectName(QStringLiteral("plan-zoom-wert"));
    wert_->setFixedWidth(46);
    wert_->setAlignment(Qt::AlignCenter);
    wert_->setFont(schrift(11.5));
    reihe->addWidget(wert_);
    hin_ = knopf(QStringLiteral("plan-zoom-hin"), ic::add);
    ganz_ = knopf(QStringLiteral("plan-zoom-ganz"), ic::fit_screen);
    connect(weg_, &QToolButton::clicked, this, [this] { _stufe(0); });
    connect(hin_, &QToolButton::clicked, this, [this] { _stufe(1); });
    // Centring is queued even if the zoom is already 1 and `_zoomen()` returns early. After a real
    // change it runs behind the deferred jump of `_zoomen()`, so the focus decides the final
    // position.
    connect(ganz_, &QToolButton::clicked, this, [this] {
        _zoomen(1.0);
        nachDemBild([this] { _aufFokus(); });
    });
    leisteGestalten();
    texteSetzen();
    aufbauen();
}

// The comparison has to come before the assignment, which overwrites the old values. The plan is
// rebuilt in either case, since its content may differ although the geometry is the same.
void _ZoomPlan::setAngaben(Angaben angaben) {
    const bool neuZentrieren = angaben.fenster != angaben_.fenster || angaben.fokus != angaben_.fokus ||
                               angaben.massstab != angaben_.massstab;
    angaben_ = std::move(angaben);
    aufbauen();
    if (neuZentrieren) nachDemBild([this] { _aufFokus(); });
}

// Uses the base scale without `zoom_`, so zooming never resizes the view. Without a window or a
// size function the result is an invalid, negative size, which `aufbauen()` raises to zero.
QSizeF _ZoomPlan::_fenster() const {
    if (angaben_.fenster) return *angaben_.fenster;
    const QSizeF s = angaben_.groesse ? angaben_.groesse(angaben_.massstab) : QSizeF();
    return {angaben_.maxBreite ? std::min(s.width(), *angaben_.maxBreite) : s.width(), s.height()};
}

// Each side gets what is missing between the point to centre and half the window. With a window
// 400 wide, a plan 300 wide and the point at x = 50, the left gets 200 - 50 = 150 and the right
// max(0, 200 - 250) = 0.
QMarginsF _ZoomPlan::_rand(double z) const {
    if (!angaben_.fenster || !angaben_.groesse) return {};
    const double s = angaben_.massstab * z;
    const QSizeF S = angaben_.groesse(s);
    const QSizeF F = *angaben_.fenster;
    // The focus is given at scale 1 and has to be scaled; the plan's size already is.
    const QPointF c = angaben_.fokus ? angaben_.fokus->center() * s : QPointF(S.width() / 2, S.height() / 2);
    return {std::max(0.0, F.width() / 2 - c.x()), std::max(0.0, F.height() / 2 - c.y()),
            std::max(0.0, F.width() / 2 - (S.width() - c.x())), std::max(0.0, F.height() / 2 - (S.height() - c.y()))};
}

QPointF _ZoomPlan::_einzug(double z) const {
    const QMarginsF r = _rand(z);
    return {r.left(), r.top()};
}

QPointF _ZoomPlan::scrollStand() const {
    return {double(bereich_->horizontalScrollBar()->value()), double(bereich_->verticalScrollBar()->value())};
}

// `p` is a pixel position on the plan as drawn at the current zoom: at x = 100, with 50 of padding
// and scrolled by 30, it appears at 120.
QPointF _ZoomPlan::_imFenster(QPointF p) const { return p + _einzug(zoom_) - scrollStand(); }

QString _ZoomPlan::zoomText() const { return QString::number(std::lround(zoom_ * 100)) + QStringLiteral(" %"); }

// Brings content, plan, view size and zoom text in line with `angaben_` and `zoom_`. It leaves the
// scroll position to the caller.
void _ZoomPlan::aufbauen() {
    const double s = angaben_.massstab * zoom_;
    const QSizeF S = angaben_.groesse ? angaben_.groesse(s) : QSizeF();
    const QMarginsF r = _rand(zoom_);
    // Rounded up so that a fractional size does not cut off the plan's last pixel.
    const QSize innen(qCeil(S.width() + r.left() + r.right()), qCeil(S.height() + r.top() + r.bottom()));
    if (inhalt_->size() != innen) inhalt_->resize(innen);
    if (angaben_.plan) {
        QWidget* neu = angaben_.plan(s, plan_.data());
        if (neu != plan_.data()) {
            // Deleted later, not at once: a rebuild can run while the old plan's own wheel or
            // pinch event is still being handled in the filter.
            if (plan_) plan_->deleteLater();
            plan_ = neu;
            if (neu) {
                // Setting a parent hides a widget, hence the `show()` below. The filter goes on
                // each new plan because events over it reach it before the viewport.
                neu->setParent(inhalt_);
                neu->installEventFilter(this);
                neu->show();
            }
        }
        if (plan_) plan_->setGeometry(QRectF(QPointF(r.left(), r.top()), S).toAlignedRect());
    }
    const QSize kasten = _fenster().toSize().expandedTo(QSize(0, 0));
    // The minimum is compared too, since a view that happens to have the right size may not be
    // fixed to it yet.
    if (size() != kasten || minimumSize() != kasten) setFixedSize(kasten);
    bereich_->setGeometry(rect());
    wert_->setText(zoomText());
}

void _ZoomPlan::scrollenAuf(QPointF ziel) {
    QScrollBar* h = bereich_->horizontalScrollBar();
    QScrollBar* v = bereich_->verticalScrollBar();
    // The inner `max` keeps the upper bound from falling below the lower one, which `std::clamp`
    // requires.
    h->setValue(std::clamp(int(std::lround(ziel.x())), 0, std::max(0, h->maximum())));
    v->setValue(std::clamp(int(std::lround(ziel.y())), 0, std::max(0, v->maximum())));
}

// With `this` as context, a pending step is dropped if the view is destroyed first.
void _ZoomPlan::nachDemBild(std::function<void()> schritt) { QTimer::singleShot(0, this, std::move(schritt)); }

// Turns `um` into a point on the plan, scales it by the ratio of the zooms and scrolls so that it
// lies under `um` again. From zoom 1 to 2 without padding, unscrolled and with `um` at x = 100,
// the target is 100 * 2 - 100 = 100.
void _ZoomPlan::_zoomen(double faktor, std::optional<QPointF> um) {
    const double z = std::clamp(faktor, kMin, kMax);
    if (std::abs(z - zoom_) < kZoomGenau) return;
    const QSizeF F = _fenster();
    const QPointF u = um.value_or(QPointF(F.width() / 2, F.height() / 2));
    const QPointF stand = scrollStand();
    const double r = z / zoom_;
    // The padding shrinks as the plan grows, so the old inset is taken off before scaling and the
    // new one added after. Both this and the scroll position must be read before `zoom_` changes.
    const QPointF e0 = _einzug(zoom_);
    const QPointF e1 = _einzug(z);
    const QPointF planPunkt = stand + u - e0;
    zoom_ = z;
    aufbauen();
    const QPointF ziel = planPunkt * r + e1 - u;
    // The scroll ranges follow the new size at once while the view is shown, else once
    // it has been laid out: the second jump catches that.
    scrollenAuf(ziel);
    nachDemBild([this, ziel] { scrollenAuf(ziel); });
}

// Goes to the nearest step beyond the current zoom, which may lie between steps after a wheel or
// pinch: from 1.3 it goes in to 1.5 and out to 1.25. At either end the target equals the current
// zoom and `_zoomen()` does nothing.
void _ZoomPlan::_stufe(int richtung) {
    double ziel = richtung >= 1 ? kMax : kMin;
    if (richtung >= 1) {
        for (double s : stufen())
            if (s > zoom_ + kZoomGenau) {
                ziel = s;
                break;
            }
    } else {
        // No `break` here: the last match in ascending order is the nearest smaller step.
        for (double s : stufen())
            if (s < zoom_ - kZoomGenau) ziel = s;
    }
    _zoomen(ziel);
}

void _ZoomPlan::_aufFokus() {
    if (!angaben_.fokus) return;
    const QPointF t = angaben_.fokus->center() * (angaben_.massstab * zoom_) + _einzug(zoom_);
    const QSizeF F = _fenster();
    scrollenAuf(t - QPointF(F.width() / 2, F.height() / 2));
}

// With fewer than two fingers there is no pinch, so the next one has to measure its own starting
// distance.
void _ZoomPlan::_fingerWeg(int punkt) {
    finger_.remove(punkt);
    if (finger_.size() <= 1) startAbstand_.reset();
}

QPointF _ZoomPlan::imKasten(QObject* o, QPointF lokal) const {
    auto* w = qobject_cast<QWidget*>(o);
    // `mapTo()` is given whole pixels here; the fraction lost by rounding is added back.
    return w ? QPointF(w->mapTo(this, lokal.toPoint())) + (lokal - lokal.toPoint()) : lokal;
}

// Returns true when the event is used up, which makes the filter withhold it from its target.
bool _ZoomPlan::eingabe(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::Wheel: {
        auto* rad = static_cast<QWheelEvent*>(e);
        if (!(rad->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
        // Toward the user (down) zooms out, away from the user zooms in.
        const double delta = rad->pixelDelta().y() != 0 ? -rad->pixelDelta().y() : -rad->angleDelta().y();
        // Exponential, so equal turns up and down cancel out. An angle delta of 120 away from the
        // user gives exp(0.4), about 1.49: from 100 % to 149 %.
        _zoomen(zoom_ * std::exp(-delta / kRadProE), imKasten(o, rad->position()));
        rad->accept();
        return true;
    }
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::BeginNativeGesture) {
            zoomBeiBeginn_ = zoom_;
            gestenSkala_ = 1.0;
        } else if (g->gestureType() == Qt::ZoomNativeGesture) {
            // Qt gives each step's change; the pinch compares the whole scale so far.
            gestenSkala_ *= 1.0 + g->value();
            // The scale is cumulative and so applies to the zoom at the beginning: from 1.5, two
            // steps of 0.1 give 1.21 and a zoom of 1.815.
            if (std::abs(gestenSkala_ - 1.0) > kGestenSchwelle)
                _zoomen(zoomBeiBeginn_ * gestenSkala_, imKasten(o, g->position()));
        } else if (g->gestureType() == Qt::EndNativeGesture) {
            zoomBeiBeginn_ = zoom_;
            gestenSkala_ = 1.0;
        } else {
            return false;
        }
        g->accept();
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* t = static_cast<QTouchEvent*>(e);
        // Touch events from other devices, such as a trackpad, are left alone.
        if (t->device() && t->device()->type() != QInputDevice::DeviceType::TouchScreen) return false;
        bool gedrueckt = false;
        bool bewegt = false;
        for (const QEventPoint& p : t->points()) {
            // Kept in the view's coordinates, which stay put while the plan moves under the
            // fingers.
            const QPointF ort = imKasten(o, p.position());
            if (e->type() == QEvent::TouchCancel || p.state() == QEventPoint::Released) {
                _fingerWeg(p.id());
            } else if (p.state() == QEventPoint::Pressed) {
                finger_.insert(p.id(), ort);
                gedrueckt = true;
            } else if (p.state() == QEventPoint::Updated && finger_.contains(p.id())) {
                // Only a move updates a finger: a stationary one keeps its place.
                if (finger_.value(p.id()) != ort) bewegt = true;
                finger_.insert(p.id(), ort);
            }
        }
        // The second finger fixes the starting distance and zoom that later moves are measured
        // against.
        if (gedrueckt && finger_.size() == 2) {
            const QList<QPointF> f = finger_.values();
            startAbstand_ = QLineF(f[0], f[1]).length();
            zoomBeiBeginn_ = zoom_;
        } else if (bewegt && finger_.size() == 2 && startAbstand_ && *startAbstand_ >= kMindestAbstand) {
            const QList<QPointF> f = finger_.values();
            // Fingers moving from 100 to 150 pixels apart take a starting zoom of 2 to 3, around
            // the midpoint between them.
            _zoomen(zoomBeiBeginn_ * QLineF(f[0], f[1]).length() / *startAbstand_, (f[0] + f[1]) / 2);
        }
        // Taken, so the touch sequence keeps coming here.
        e->accept();
        return true;
    }
    default:
        return false;
    }
}

bool _ZoomPlan::eventFilter(QObject* o, QEvent* e) {
    if ((o == bereich_->viewport() || o == plan_.data()) && eingabe(o, e)) return true;
    return QWidget::eventFilter(o, e);
}

// Handles gestures delivered to the view itself, which the filters on its children do not see.
bool _ZoomPlan::event(QEvent* e) {
    if (e->type() == QEvent::NativeGesture && eingabe(this, e)) return true;
    return QWidget::event(e);
}

void _ZoomPlan::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing centres the plan; hiding and showing it again keeps the user's scroll
    // position.
    if (!ersterFokus_) {
        ersterFokus_ = true;
        nachDemBild([this] { _aufFokus(); });
    }
}

void _ZoomPlan::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bereich_->setGeometry(rect());
    leiste_->adjustSize();
    leiste_->move(width() - 6 - leiste_->width(), 6);
    // The bar overlaps the scroll area, its sibling, and has to stay above it.
    leiste_->raise();
}

void _ZoomPlan::leisteGestalten() {
    const QColor grund = mitDeckkraft(gewerkFarbe(0xFFFFFFFF, 0xFF242424), 0.94);
    const QColor rand = gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38);
    const QColor leise = gewerkFarbe(0xFF5C5B56, 0xFF888780);
    // The background is written with its alpha, as plain `name()` would drop the 94 % opacity.
    leiste_->setStyleSheet(
        QStringLiteral("QFrame#plan-zoom-leiste { background: %1; border: 1px solid %2; border-radius: 8px; }"
                       " QToolButton { color: %3; border: none; background: transparent; }"
                       " QLabel { color: %3; background: transparent; }")
            .arg(grund.name(QColor::HexArgb), rand.name(), leise.name()));
}

void _ZoomPlan::texteSetzen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    weg_->setToolTip(l.waehle(QStringLiteral("Verkleinern"), QStringLiteral("Zoom out")));
    hin_->setToolTip(l.waehle(QStringLiteral("Vergrößern"), QStringLiteral("Zoom in")));
    ganz_->setToolTip(l.waehle(QStringLiteral("Ganz zeigen"), QStringLiteral("Show all")));
}

// Colours and tooltips are fixed when set, so a change of palette or language has to set them
// again.
void _ZoomPlan::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) texteSetzen();
    if (e->type() == QEvent::PaletteChange) leisteGestalten();
    QWidget::changeEvent(e);
}

}  // namespace kulisso
