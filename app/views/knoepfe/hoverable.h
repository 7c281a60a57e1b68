#pragma once
// The hover-and-press wrapper that the shared buttons are built on.
//
// A `Hoverable` keeps two flags, hovered and pressed, and a scale that shrinks the
// content toward the press scale while the pointer is down. Its content is either
// painted by a subclass (`malen`, already scaled about the centre) or a child widget
// given with `setInhalt`, which is then scaled through a graphics effect while the
// scale is not 1. The shaper given with `setGestalter` is called on every change of
// a flag so that child content can restyle itself.
//
// A Hoverable with a tap action is a button for the keyboard and assistive tools: it
// is in its window's tab order (Tab reaches it, a click does not move the focus), Space
// and Enter press it, and it names itself with `zugangsName()` (its label) or else its
// tooltip, with the role of a button whose press action taps it.

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QTimer;

namespace kulisso {

class Hoverable : public QWidget {
    Q_OBJECT
public:
    // Where a press counts: `Inhalt` lets the content decide (a press on a spot of a
    // child-content Hoverable that no child covers goes to the parent), `Flaeche` takes
    // every press inside the box.
    enum class Treffer { Inhalt, Flaeche };
    using Gestalter = std::function<void(bool hovered, bool pressed)>;

    static constexpr int kZuDruckMs = 80;
    static constexpr int kZurueckMs = 120;
    static constexpr int kLangerDruckMs = 500;

    explicit Hoverable(QWidget* parent = nullptr);
    ~Hoverable() override;

    void setInhalt(QWidget* inhalt);
    // Wraps a control that takes its own presses (a tool button): the wrapper takes its
    // place in the layout, shrinks to `druckSkala` while the control is held and
    // follows the pointer's hover; the control keeps its clicks. Call before the
    // control is put into a layout; add the returned wrapper instead.
    static Hoverable* umhuellen(QWidget* knopf, qreal druckSkala);
    // Scales the children with the painting while pressed (a card with child widgets).
    void setKinderSkalieren();
    QWidget* inhalt() const { return inhalt_; }
    void setGestalter(Gestalter gestalter);
    // The tap action; with one the cursor is the given one, without one the arrow.
    void setTap(std::function<void()> tap);
    void setLangerDruck(std::function<void()> langerDruck);
    void setDruckSkala(qreal skala);
    void setZeiger(Qt::CursorShape zeiger);
    void setTreffer(Treffer treffer) { treffer_ = treffer; }
    // Lets `hoverAnteil` fade between 0 and 1 over `ms` when the pointer comes or goes;
    // without it the share jumps.
    void setHoverUebergang(int ms);

    bool istHovered() const { return hovered_; }
    bool istPressed() const { return pressed_; }
    qreal skala() const { return skala_; }
    qreal druckSkala() const { return druckSkala_; }
    bool hatTap() const { return bool(tap_); }
    // Runs the tap action as a tap would (a key, an assistive tool); false without one.
    bool ausloesen();
    // The name assistive tools read when no accessible name is set; a control that
    // shows a label returns it (without one the tooltip names it).
    virtual QString zugangsName() const { return {}; }
    // A button for assistive tools: by default while it has a tap action.
    virtual bool istKnopf() const { return hatTap(); }
    // 0 at rest, 1 fully hovered; fades between the two after `setHoverUebergang`.
    qreal hoverAnteil() const { return hoverAnteil_; }

signals:
    void zustandGeaendert(bool hovered, bool pressed);

protected:
    // Subclasses paint here; the painter is already scaled about the centre. While
    // `gesperrtZeigen` holds (by default while the widget is disabled) what they paint is
    // laid down at 40 % opacity as one picture. A control that does nothing for now is
    // disabled, so its look, its hover, its cursor and its tap agree; it does not fade
    // itself.
    virtual void malen(QPainter& p) { Q_UNUSED(p); }
    virtual bool gesperrtZeigen() const { return !isEnabled(); }

    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setzeFlags(bool hovered, bool pressed);
    void skalaNach(qreal ziel, int ms);
    void zeigerSetzen();

    QWidget* inhalt_ = nullptr;
    Gestalter gestalter_;
    std::function<void()> tap_;
    std::function<void()> langerDruck_;
    qreal druckSkala_ = 0.97;
    Qt::CursorShape zeiger_ = Qt::PointingHandCursor;
    Treffer treffer_ = Treffer::Inhalt;
    bool druckVomInhalt_ = false;  // the content takes its own presses (umhuellen)
    bool fokusVomTap_ = false;     // the tab focus was given with the tap action
    bool hovered_ = false;
    bool pressed_ = false;
    bool langGedrueckt_ = false;
    qreal skala_ = 1.0;
    QVariantAnimation* animation_ = nullptr;  // made on the first press
    qreal hoverAnteil_ = 0;
    QVariantAnimation* hoverUebergang_ = nullptr;
    QTimer* langerDruckUhr_ = nullptr;
    class SkalierEffekt* effekt_ = nullptr;
};

}  // namespace kulisso
