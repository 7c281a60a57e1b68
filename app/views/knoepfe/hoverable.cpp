#include "views/knoepfe/hoverable.h"

#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QImage>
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
        p->translate(rahmen.center());
        p->scale(skala_, skala_);
        p->translate(-rahmen.center());
        p->drawPixmap(versatz, bild);
        p->restore();
    }

private:
    qreal skala_ = 1.0;
};

namespace {

// What assistive tools see of a Hoverable: a button named by its label or tooltip,
// whose press action taps it.
class HoverableZugang : public QAccessibleWidget {
public:
    explicit HoverableZugang(Hoverable* h) : QAccessibleWidget(h, QAccessible::Button) {}
    QAccessible::Role role() const override { return knopf()->istKnopf() ? QAccessible::Button : QAccessible::Client; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString name = knopf()->zugangsName();
            if (name.isEmpty()) name = widget()->toolTip();
            if (name.isEmpty()) name = beschriftung();
            return name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (knopf()->istKnopf() && !knopf()->hatTap()) s.disabled = true;
        return s;
    }
    QStringList actionNames() const override {
        QStringList namen = QAccessibleWidget::actionNames();
        if (knopf()->hatTap()) namen.prepend(pressAction());
        return namen;
    }
    void doAction(const QString& aktion) override {
        if (aktion == pressAction()) knopf()->ausloesen();
        else QAccessibleWidget::doAction(aktion);
    }
    QStringList keyBindingsForAction(const QString& aktion) const override {
        if (aktion == pressAction()) return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(aktion);
    }

private:
    Hoverable* knopf() const { return static_cast<Hoverable*>(widget()); }
    // The texts of the labels it holds (a card or a control made of child widgets),
    // without the glyphs of the icon font.
    QString beschriftung() const {
        QStringList teile;
        for (const QLabel* l : widget()->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(widget())) continue;
            QString text = l->text();
            text.removeIf([](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; });
            if (!text.trimmed().isEmpty()) teile << text.trimmed();
        }
        return teile.join(QLatin1Char(' '));
    }
};

QAccessibleInterface* hoverableZugang(const QString&, QObject* o) {
    if (auto* h = qobject_cast<Hoverable*>(o)) return new HoverableZugang(h);
    return nullptr;
}

}  // namespace

Hoverable::Hoverable(QWidget* parent) : QWidget(parent) {
    static const bool zugang = (QAccessible::installFactory(hoverableZugang), true);
    Q_UNUSED(zugang);
    zeigerSetzen();
}

bool Hoverable::ausloesen() {
    if (!tap_ || !isEnabled()) return false;
    // The action may rebuild or delete this widget; it runs last and on a copy.
    auto aktion = tap_;
    aktion();
    return true;
}

void Hoverable::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    const bool druecken = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!druecken || !tap_ || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::keyPressEvent(e);
    e->accept();
    // One press is one tap: the repeats of a held key do nothing.
    if (!e->isAutoRepeat()) ausloesen();
}

void Hoverable::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
    // Reached by Tab in a list's row that waits outside the list's view for reuse: the
    // focus goes on to the next control, as it would have had this one not been there.
    // Lists leave such rows enabled, which is cheaper than taking them out of the tab
    // order.
    const bool vor = e->reason() == Qt::TabFocusReason;
    if ((!vor && e->reason() != Qt::BacktabFocusReason) || !SichtListe::wartet(this)) return;
    QWidget* w = this;
    while ((w = vor ? w->nextInFocusChain() : w->previousInFocusChain()) != this) {
        if (w->window() != window() || w->focusProxy() || !w->isEnabled() || !w->isVisible() ||
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        if (qobject_cast<Hoverable*>(w) && SichtListe::wartet(w)) continue;
        w->setFocus(e->reason());
        return;
    }
}

void Hoverable::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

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
    delete layout();
    if (inhalt_) inhalt_->deleteLater();
    inhalt_ = inhalt;
    if (!inhalt_) return;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(inhalt_);
    setKinderSkalieren();
}

void Hoverable::setKinderSkalieren() {
    if (effekt_) return;
    effekt_ = new SkalierEffekt(this);
    effekt_->setSkala(skala_);
    setGraphicsEffect(effekt_);
}

Hoverable* Hoverable::umhuellen(QWidget* knopf, qreal druckSkala) {
    auto* h = new Hoverable(knopf->parentWidget());
    h->setSizePolicy(knopf->sizePolicy());
    h->setInhalt(knopf);
    h->setDruckSkala(druckSkala);
    h->druckVomInhalt_ = true;
    knopf->installEventFilter(h);
    return h;
}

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
    // In the tab order while it can be pressed; a control that chose its own focus
    // keeps it.
    if (tap_ && focusPolicy() == Qt::NoFocus) {
        setFocusPolicy(Qt::TabFocus);
        fokusVomTap_ = true;
    } else if (!tap_ && fokusVomTap_) {
        setFocusPolicy(Qt::NoFocus);
        fokusVomTap_ = false;
    }
    zeigerSetzen();
}

void Hoverable::setLangerDruck(std::function<void()> langerDruck) { langerDruck_ = std::move(langerDruck); }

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
    animation_->stop();
    if (qFuzzyCompare(skala_, ziel)) return;
    animation_->setStartValue(skala_);
    animation_->setEndValue(ziel);
    animation_->setDuration(ms);
    animation_->start();
}

void Hoverable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto einrichten = [this](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        if (!effekt_ && !qFuzzyCompare(skala_, 1.0)) {
            const QPointF mitte = QRectF(rect()).center();
            q.translate(mitte);
            q.scale(skala_, skala_);
            q.translate(-mitte);
        }
    };
    if (gesperrtZeigen()) {
        // Disabled: whatever the subclass paints is laid down at 40 % as one picture, so
        // parts drawn over one another (a fill, its border, the label) fade alike.
        const qreal dpr = devicePixelRatioF();
        QImage bild((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        {
            QPainter b(&bild);
            einrichten(b);
            malen(b);
        }
        p.setOpacity(0.4);
        p.drawImage(QPointF(0, 0), bild);
        p.setOpacity(1.0);
    } else {
        einrichten(p);
        malen(p);
    }
    // Reached with Tab: a ring shows where Space and Enter act.
    if (hasFocus()) {
        p.resetTransform();
        p.setOpacity(1.0);
        p.setPen(QPen(AppTheme::aktuell().akzent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

void Hoverable::enterEvent(QEnterEvent* e) {
    // A disabled control is not lit up by the pointer (the toolkit still tells it).
    if (isEnabled()) setzeFlags(true, pressed_);
    QWidget::enterEvent(e);
}

void Hoverable::leaveEvent(QEvent* e) {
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
                langGedrueckt_ = true;
                auto aktion = langerDruck_;
                aktion();
            });
        }
        langerDruckUhr_->start(kLangerDruckMs);
    }
}

void Hoverable::mouseReleaseEvent(QMouseEvent* e) {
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

void Hoverable::changeEvent(QEvent* e) {
    // Disabled under the pointer: it lets go of its hover and press at once.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        if (langerDruckUhr_) langerDruckUhr_->stop();
        if (!qFuzzyCompare(skala_, 1.0)) skalaNach(1.0, kZurueckMs);
        setzeFlags(false, false);
    }
    QWidget::changeEvent(e);
}

void Hoverable::hideEvent(QHideEvent* e) {
    if (langerDruckUhr_) langerDruckUhr_->stop();
    if (animation_) animation_->stop();
    skala_ = 1.0;
    if (effekt_) effekt_->setSkala(1.0);
    setzeFlags(false, false);
    QWidget::hideEvent(e);
}

}  // namespace kulisso
