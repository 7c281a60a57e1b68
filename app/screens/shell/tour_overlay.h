#pragma once
// Draws the current step of a guided tour over the whole main window: the window
// dimmed with a hole over the step's target, a ring around it, an arrow towards an
// anchored target, and the explanation bubble where there is room. While the user
// tries the step's task only a small practice card remains and the window is free.

#include "screens/shell/tour.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace kulisso {

// Where the bubble goes relative to the target.
enum class BlasenOrt { mitte, unten, oben, rechts, links, untenMittig };

struct BlasenLage {
    BlasenOrt ort = BlasenOrt::mitte;
    qreal links = 0;
    qreal oben = 0;  // for `oben`: the top that follows from the bottom offset and the height
    std::optional<qreal> untenAbstand;  // only for `oben`: distance of the bubble's bottom from the window's
    QPointF pfeilStart;
};

// The bubble's place for a window of `fenster` and a target (none: centred at the top).
// `hoehe` is the bubble's height, needed for the place above the target.
BlasenLage _blasenLage(QSizeF fenster, const std::optional<QRectF>& ziel, qreal hoehe);

// The dimming: black at 60 % over everything but a rounded hole (even-odd) around the target.
struct _ScrimPainter {
    static void malen(QPainter& p, const QRectF& alles, const std::optional<QRectF>& ziel);
};

// The green arrow pointing at an anchored target from the bubble's side.
struct _ArrowPainter {
    static void malen(QPainter& p, const QRectF& ziel, QPointF von);
};

class _Bubble;
class _PracticeCard;

class TourOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlasenBreite = 340;
    static constexpr int kKartenBreite = 330;

    struct Eingaben {
        std::function<QList<TourStep>()> steps;
        std::function<QWidget*(const TourStep&)> resolveKey;
        std::function<void()> onNext, onPrev, onClose;
        std::function<void()> onLoadExample;  // none for the detailed tour
        std::function<QMap<int, QWidget*>()> tabKeys;
        std::function<std::optional<QColor>(int)> phaseColorFor;
    };

    TourOverlay(Eingaben eingaben, QWidget* parent = nullptr);

    // The shell's build: the current step (a change of index ends practising and
    // measures again over the next 700 ms).
    void setIndex(int index);
    int index() const { return index_; }
    bool _practising() const { return practising_; }
    void setPractising(bool an);

    // What the last build measured, in the overlay's coordinates.
    std::optional<QRectF> zielRahmen() const { return ziel_; }
    _Bubble* blase() const { return blase_; }
    _PracticeCard* karte() const { return karte_; }
    BlasenLage lage() const { return lage_; }

    void neuMessen();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void _scheduleRemeasure();
    void aufbauen();
    std::optional<QRectF> _targetRect(const TourStep& s) const;

    Eingaben ein_;
    int index_ = -1;
    bool practising_ = false;
    std::optional<QRectF> ziel_;
    QPointer<QWidget> beobachtet_;
    // The target and its ancestors: a header that lays out again moves the target
    // without the target itself receiving a Move event.
    QList<QPointer<QWidget>> beobachteteKette_;
    BlasenLage lage_;
    _Bubble* blase_ = nullptr;
    _PracticeCard* karte_ = nullptr;
};

// The explanation of a step: head with icon, title, counter and close; the body;
// "Probier es gleich aus" when there is a task; Back / Next (Done on the last step).
class _Bubble : public QWidget {
    Q_OBJECT
public:
    explicit _Bubble(QWidget* parent);
    void zeigen(const TourStep& s, int index, int count, bool mitBeispiel);
    QLabel* titel() const { return titel_; }
    QLabel* zaehler() const { return zaehler_; }
    QPushButton* weiter() const { return weiter_; }
    QPushButton* zurueck() const { return zurueck_; }
    QPushButton* probieren() const { return probieren_; }
    QWidget* beispiel() const { return beispiel_; }
    QPushButton* schliessen() const { return schliessen_; }
    std::function<void()> beiBeispiel;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* icon_;
    QLabel* titel_;
    QLabel* zaehler_;
    QLabel* text_;
    QPushButton* schliessen_;
    QPushButton* probieren_;
    QWidget* beispiel_;
    QPushButton* zurueck_;
    QPushButton* weiter_;
};

class _PracticeCard : public QWidget {
    Q_OBJECT
public:
    explicit _PracticeCard(QWidget* parent);
    void zeigen(const QString& text);
    QPushButton* erklaerung() const { return erklaerung_; }
    QPushButton* weiter() const { return weiter_; }
    QPushButton* schliessen() const { return schliessen_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* text_;
    QPushButton* erklaerung_;
    QPushButton* weiter_;
    QPushButton* schliessen_;
};

}  // namespace kulisso
