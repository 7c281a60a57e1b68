#pragma once
// Keeps the keyboard focus inside the main window's content: when no widget of the
// window holds the focus any more (a dialog closed, a text field let go), the keeper's
// own node takes it, so the window's keyboard shortcuts keep working. Widgets that
// hold the focus keep it.

#include <QPointer>
#include <QWidget>

namespace kulisso {

class FokusImProgramm : public QWidget {
    Q_OBJECT
public:
    explicit FokusImProgramm(QWidget* kind, QWidget* parent = nullptr);
    QWidget* kind() const { return kind_; }
    // The keeper's own focus node (object name "FokusImProgramm").
    QWidget* knoten() const { return knoten_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pruefen();

    QPointer<QWidget> fensterBeobachtet_;
    QWidget* kind_;
    QWidget* knoten_;
    bool erstesZeigen_ = true;
};

}  // namespace kulisso
