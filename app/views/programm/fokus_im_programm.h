#pragma once
// Keeps the keyboard focus inside the main window's content: when no widget of the
// window holds the focus any more (a dialog closed, a text field let go), the keeper's
// own node takes it, so the window's keyboard shortcuts keep working. Widgets that
// hold the focus keep it. Where the toolkit would move the focus on its own (the widget
// holding it is hidden, disabled or gone while a dialog was open), the node takes it
// too: a caret comes into a field of the content only where the user put it.
//
// A text field of the content lets go of the focus when the edit ends: on Escape and
// on a click anywhere outside it that does not give another control the focus (the
// field commits on losing the focus as on Enter). Ctrl+Z and Ctrl+Shift+Z in a field
// with nothing of its own to undo or redo reach the program's undo and redo.

#include <QPointer>
#include <QWidget>

namespace kulisso {

class FokusImProgramm : public QWidget {
    Q_OBJECT
public:
    explicit FokusImProgramm(QWidget* kind, QWidget* parent = nullptr);
    ~FokusImProgramm() override;
    QWidget* kind() const { return kind_; }
    // The keeper's own focus node (object name "FokusImProgramm").
    QWidget* knoten() const { return knoten_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pruefen();
    // The text field of the content that holds the keyboard focus, or none.
    QWidget* fokusFeld() const;
    // The field `feld` lets go of the focus if it still holds it, after the event
    // being delivered has done its work.
    void feldLoslassen(QWidget* feld);

    QPointer<QWidget> fensterBeobachtet_;
    QWidget* kind_;
    QWidget* knoten_;
    bool erstesZeigen_ = true;
    bool tabTaste_ = false;  // a Tab key is being delivered
    // In the current turn of the event loop: the widget that let go of the focus, and
    // the widget whose child page hid with it (a stack about to focus its new page).
    QPointer<QWidget> losgelassen_;
    QPointer<QWidget> uebergabe_;
};

}  // namespace kulisso
