/*
 * Turns left clicks on a widget into tap and long-press actions, with hover and press feedback.
 * Mouse events feed two state changers: setzeFlags holds the hovered and pressed flags and reports
 * their changes, skalaNach animates the scale. Painting then reads the results, skala_ and
 * hoverAnteil_. The scale reaches the screen through the painter in paintEvent or, once
 * setKinderSkalieren has run, through the graphics effect, which covers child widgets too.
 */
#include "views/hoverable.h"

#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kulisso {

// Draws the widget scaled about its centre. Enabled only while the scale is not 1,
// so a resting Hoverable renders directly without an offscreen copy.
class SkalierEffekt : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setSkala(qreal s) {
        skala_ = s;
        setEnabled(!qFuzzyCompare(s, 1.0));
        update();
    }

protected:
    void draw(QPainter* p) override {
        QPoint versatz;
        const QPixmap bild = sourcePixmap(Qt::LogicalCoordinates, &versatz, QGraphicsEffect::PadToEffectiveBoundingRect);
        const QRectF rahmen = boundingRect();
        p->save();
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moves the centre to the origin, scales, and moves back. At scale 0.9 and a width of 100,
        // the left edge lands at 50 - 0.9 * 50 = 5 and the right edge at 95.
        p->translate(rahmen.center());
        p->scale(skala_, skala_);
        p->translate(-rahmen.center());
        p->drawPixmap(versatz, bild);
        p->restore();
    }

private:
    qreal skala_ = 1.0;
};

Hoverable::Hoverable(QWidget* parent) : QWidget(parent) { zeigerSetzen(); }

// Until this is called, setzeFlags switches hoverAnteil_ straight between 0 and 1. Later calls
// only change the duration.
void Hoverable::setHoverUebergang(int ms) {
    if (!hoverUebergang_) {
        hoverUebergang_ = new QVariantAnimation(this);
        connect(hoverUebergang_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            hoverAnteil_ = v.toReal();
            update();
        });
    }
    hoverUebergang_->setDuration(ms);
}

Hoverable::~Hoverable() = default;

void Hoverable::setInhalt(QWidget* inhalt) {
    if (inhalt_ == inhalt) return;
    // A widget accepts no second layout while it has one, so the old one goes first. Deleting it
    // leaves the content widget alive.
    delete layout();
    // Deferred, because the call may come from one of the old content's own event handlers.
    if (inhalt_) inhalt_->deleteLater();
    inhalt_ = inhalt;
    if (!inhalt_) return;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(inhalt_);
    setKinderSkalieren();
}

// Child widgets paint themselves, so a transform on this widget's painter would not reach them.
// The effect scales the rendered whole and starts at the current scale. setGraphicsEffect takes
// ownership of it.
void Hoverable::setKinderSkalieren() {
    if (effekt_) return;
    effekt_ = new SkalierEffekt(this);
    effekt_->setSkala(skala_);
    setGraphicsEffect(effekt_);
}

// Reads the parent before setInhalt moves the button into the wrapper. Placing the returned
// wrapper in a layout is left to the caller.
Hoverable* Hoverable::umhuellen(QWidget* knopf, qreal druckSkala) {
    auto* h = new Hoverable(knopf->parentWidget());
    h->setSizePolicy(knopf->sizePolicy());
    h->setInhalt(knopf);
    h->setDruckSkala(druckSkala);
    h->druckVomInhalt_ = true;
    knopf->installEventFilter(h);
    return h;
}

// Mirrors the wrapped button's presses as flags and scale only. The event is passed on unconsumed,
// so the button still handles its own click.
bool Hoverable::eventFilter(QObject* o, QEvent* e) {
    if (druckVomInhalt_ && o == inhalt_) {
        // Only mouse events are QMouseEvents: the type is checked before the cast.
        const auto taste = [e] { return static_cast<QMouseEvent*>(e)->button(); };
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
            taste() == Qt::LeftButton) {
            setzeFlags(true, true);
            skalaNach(druckSkala_, kZuDruckMs);
        } else if (e->type() == QEvent::MouseButtonRelease && taste() == Qt::LeftButton && pressed_) {
            const auto* m = static_cast<QMouseEvent*>(e);
            // The event's local position is relative to the button, so the global one is mapped
            // into the wrapper.
            setzeFlags(rect().contains(mapFromGlobal(m->globalPosition().toPoint())), false);
            skalaNach(1.0, kZurueckMs);
        }
    }
    return QWidget::eventFilter(o, e);
}

void Hoverable::setGestalter(Gestalter gestalter) {
    gestalter_ = std::move(gestalter);
    if (gestalter_) gestalter_(hovered_, pressed_);
}

void Hoverable::setTap(std::function<void()> tap) {
    tap_ = std::move(tap);
    zeigerSetzen();
}

void Hoverable::setLangerDruck(std::function<void()> langerDruck) { langerDruck_ = std::move(langerDruck); }

// 0.05 becomes 0.1 and 1.3 becomes 1.0; at 1.0 a press does not shrink a resting widget.
void Hoverable::setDruckSkala(qreal skala) { druckSkala_ = std::clamp(skala, 0.1, 1.0); }

void Hoverable::setZeiger(Qt::CursorShape zeiger) {
    zeiger_ = zeiger;
    zeigerSetzen();
}

void Hoverable::zeigerSetzen() { setCursor(tap_ ? zeiger_ : Qt::ArrowCursor); }

void Hoverable::setzeFlags(bool hovered, bool pressed) {
    if (hovered == hovered_ && pressed == pressed_) return;
    hovered_ = hovered;
    pressed_ = pressed;
    if (gestalter_) gestalter_(hovered_, pressed_);
    if (hoverUebergang_) {
        hoverUebergang_->stop();
        // Starts from the share reached so far: leaving at 0.6 fades from 0.6 to 0 without a jump.
        hoverUebergang_->setStartValue(hoverAnteil_);
        hoverUebergang_->setEndValue(hovered_ ? 1.0 : 0.0);
        hoverUebergang_->start();
    } else {
        hoverAnteil_ = hovered_ ? 1.0 : 0.0;
    }
    update();
    emit zustandGeaendert(hovered_, pressed_);
}

void Hoverable::skalaNach(qreal ziel, int ms) {
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            skala_ = v.toReal();
            if (effekt_) effekt_->setSkala(skala_);
            update();
        });
    }
    // Stops before the comparison, or a running animation would carry the scale away from a target
    // it already matches.
    animation_->stop();
    if (qFuzzyCompare(skala_, ziel)) return;
    animation_->setStartValue(skala_);
    animation_->setEndValue(ziel);
    animation_->setDuration(ms);
    animation_->start();
}

void Hoverable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // With an effect set the painter stays unscaled, otherwise 0.9 would be applied twice and give
    // 0.81.
    if (!effekt_ && !qFuzzyCompare(skala_, 1.0)) {
        const QPointF mitte = QRectF(rect()).center();
        p.translate(mitte);
        p.scale(skala_, skala_);
        p.translate(-mitte);
    }
    malen(p);
}

void Hoverable::enterEvent(QEnterEvent* e) {
    setzeFlags(true, pressed_);
    QWidget::enterEvent(e);
}

void Hoverable::leaveEvent(QEvent* e) {
    // Must precede setzeFlags, which clears pressed_.
    if (pressed_) skalaNach(1.0, kZurueckMs);
    setzeFlags(false, false);
    if (langerDruckUhr_) langerDruckUhr_->stop();
    QWidget::leaveEvent(e);
}

void Hoverable::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // In this mode a press that hits no child is ignored and passes on to the parent.
    if (treffer_ == Treffer::Inhalt && inhalt_ && !childAt(e->position().toPoint())) {
        e->ignore();
        return;
    }
    e->accept();
    langGedrueckt_ = false;
    setzeFlags(true, true);
    skalaNach(druckSkala_, kZuDruckMs);
    if (langerDruck_) {
        if (!langerDruckUhr_) {
            langerDruckUhr_ = new QTimer(this);
            langerDruckUhr_->setSingleShot(true);
            connect(langerDruckUhr_, &QTimer::timeout, this, [this] {
                if (!pressed_ || !langerDruck_) return;
                // Set before the action runs, so the release that follows does not tap as well.
                // The action runs on a copy, since it may replace langerDruck_.
                langGedrueckt_ = true;
                auto aktion = langerDruck_;
                aktion();
            });
        }
        langerDruckUhr_->start(kLangerDruckMs);
    }
}

void Hoverable::mouseReleaseEvent(QMouseEvent* e) {
    // A release also ends here when leaving or hiding has already cleared the press.
    if (e->button() != Qt::LeftButton || !pressed_) {
        e->ignore();
        return;
    }
    e->accept();
    if (langerDruckUhr_) langerDruckUhr_->stop();
    const bool drinnen = rect().contains(e->position().toPoint());
    const bool tippen = drinnen && !langGedrueckt_;
    setzeFlags(drinnen, false);
    skalaNach(1.0, kZurueckMs);
    if (tippen && tap_) {
        // The action may rebuild or delete this widget; it runs last and on a copy.
        auto aktion = tap_;
        aktion();
    }
}

void Hoverable::hideEvent(QHideEvent* e) {
    if (langerDruckUhr_) langerDruckUhr_->stop();
    // Stopped first, as a further animation value would overwrite the reset. The scale jumps to 1
    // so the widget reappears at full size.
    if (animation_) animation_->stop();
    skala_ = 1.0;
    if (effekt_) effekt_->setSkala(1.0);
    setzeFlags(false, false);
    QWidget::hideEvent(e);
}

}  // namespace kulisso
