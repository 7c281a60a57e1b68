#pragma once
// Text fields that show a value of the state. While the user types in one (it is the
// window's focus widget), a rebuild does not overwrite the text being typed; when the
// typing ends (the focus goes elsewhere in the window) the field shows the state's
// value again, so an edit that the state refused or changed does not linger.
//
// `beginn` is the state's value the typing builds on: the value shown when it began,
// or the last one the state took from this field. A value that arrives from elsewhere
// while the user types (another computer's, through a merge) leaves it, so the commit
// can tell a change made under the typing from its own.
//
// The fields tell the state of their typing (`eingabe_lauf.h`): it begins with the
// focus, ends when the focus goes elsewhere in the window, and every event the field
// handles is an edit of it being applied, so whatever its commit saves meets what a
// merge changed under the typing. A value that arrived while nothing was typed since
// (the field still shows `beginn`) is shown before the typing ends or Enter commits:
// the arrived value stands and the field commits nothing over it.

#include "providers/geteilt/eingabe_lauf.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace kulisso {

class StandFeld : public QLineEdit {
    Q_OBJECT
public:
    explicit StandFeld(QWidget* parent = nullptr);
    // The state's value: shown at once unless the user is typing here.
    void setStand(const QString& wert);
    QString stand() const { return stand_; }
    QString beginn() const { return beginn_; }
    // Whether the user is typing here: the field is its window's focus widget (also
    // while the window is in the background or a popup is open).
    bool wirdBearbeitet() const;

    // Called once per ended edit whose text differs from the state's value (Enter on an
    // unchanged text calls nothing). After Enter the field keeps the focus: the value the
    // state gives next replaces the typed text once, so the field shows what was stored
    // (a value clamped, a text refused).
    using Beenden = std::function<void(const QString& text)>;
    void setBeimBeenden(Beenden f);

protected:
    // Whether an ended edit's text stands for the state's value (then nothing is passed).
    virtual bool wieStand(const QString& text) const { return text == stand_; }
    // Enter passed the text on and nothing was typed since: the next value replaces it.
    bool uebernommen() const { return uebernommen_; }
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The field shows the state's value now, over its typing: the typing builds on it.
    void standGenommen();

private:
    void beendet();

    QString stand_;
    QString beginn_;
    Beenden beimBeenden_;
    bool uebernommen_ = false;
    EingabeLauf lauf_;
};

class StandTextFeld : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit StandTextFeld(QWidget* parent = nullptr);
    void setStand(const QString& wert);
    QString stand() const { return stand_; }
    QString beginn() const { return beginn_; }
    bool wirdBearbeitet() const;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString stand_;
    QString beginn_;
    EingabeLauf lauf_;
};

}  // namespace kulisso
