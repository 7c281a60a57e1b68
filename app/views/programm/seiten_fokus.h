#pragma once
// Gives a tab page's own focus node the keyboard focus when the page becomes the
// visible tab, so the page's keys work at once. It does not take the focus from a
// text input, not while a dialog stands above the window, not again while the page
// stays visible, and not when the page's condition says no.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kulisso {

class SeitenFokus : public QWidget {
    Q_OBJECT
public:
    SeitenFokus(QWidget* fokus, std::function<bool()> bedingung, QWidget* kind, QWidget* parent = nullptr);
    QWidget* kind() const { return kind_; }

    // Whether `w` is a text input (single- or multi-line, spin box, editable combo).
    static bool istTexteingabe(const QWidget* w);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void holen();

    QPointer<QWidget> fokus_;
    std::function<bool()> bedingung_;
    QWidget* kind_;
    bool warSichtbar_ = false;
};

}  // namespace kulisso
