#include "views/felder/stand_feld.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <utility>

namespace kulisso {

namespace {
bool istFokusDesFensters(const QWidget* w) {
    const QWidget* f = w->window();
    return f && f->focusWidget() == w;
}

bool standEnter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<const QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// The menu's edits (paste, delete, undo) are edits of the field too: it is shown
// while the field handles the request, not after.
void standMenue(QMenu* menu, const QPoint& wo) {
    if (!menu) return;
    QPointer<QMenu> m(menu);
    menu->exec(wo);
    delete m.data();
}
}  // namespace

StandFeld::StandFeld(QWidget* parent) : QLineEdit(parent) {}

bool StandFeld::wirdBearbeitet() const { return istFokusDesFensters(this); }

void StandFeld::setBeimBeenden(Beenden f) {
    if (!beimBeenden_) {
        // Enter, and the focus leaving after a change (Tab, a click elsewhere, the window
        // closing).
        connect(this, &QLineEdit::editingFinished, this, &StandFeld::beendet);
        connect(this, &QLineEdit::textEdited, this, [this] { uebernommen_ = false; });
    }
    beimBeenden_ = std::move(f);
}

void StandFeld::beendet() {
    if (!beimBeenden_ || wieStand(text())) return;
    uebernommen_ = true;
    const Beenden f = beimBeenden_;  // the call may rebuild the view that owns the field
    f(text());
}

void StandFeld::setStand(const QString& wert) {
    stand_ = wert;
    const bool nachEnter = std::exchange(uebernommen_, false);
    // The text compare first: a table refreshes hundreds of unchanged cells per notice,
    // and finding the window's focus walks up the parents.
    if (text() == wert) {
        beginn_ = wert;
    } else if (nachEnter || !wirdBearbeitet()) {
        beginn_ = wert;
        setText(wert);
    }
}

void StandFeld::standGenommen() { lauf_.standGenommen(); }

bool StandFeld::event(QEvent* e) {
    const EingabeUebernahme bearbeitung;
    // Nothing typed since the typing began (or the state last took the text), and
    // another value arrived: it is shown before the leaving or Enter commits.
    if ((e->type() == QEvent::FocusOut || standEnter(e)) && text() == beginn_ && stand_ != beginn_) {
        setText(stand_);
        beginn_ = stand_;
        standGenommen();
    }
    return QLineEdit::event(e);
}

void StandFeld::focusInEvent(QFocusEvent* e) {
    lauf_.beginnen();
    QLineEdit::focusInEvent(e);
}

void StandFeld::focusOutEvent(QFocusEvent* e) {
    // The base class ends the edit first (editingFinished); a commit made there has
    // already set the new state through `setStand`.
    QLineEdit::focusOutEvent(e);
    if (wirdBearbeitet()) return;
    lauf_.beenden();
    beginn_ = stand_;
    if (text() != stand_) setText(stand_);
}

void StandFeld::contextMenuEvent(QContextMenuEvent* e) { standMenue(createStandardContextMenu(), e->globalPos()); }

StandTextFeld::StandTextFeld(QWidget* parent) : QPlainTextEdit(parent) {}

bool StandTextFeld::wirdBearbeitet() const { return istFokusDesFensters(this); }

void StandTextFeld::setStand(const QString& wert) {
    stand_ = wert;
    if (toPlainText() == wert) {
        beginn_ = wert;
    } else if (!wirdBearbeitet()) {
        beginn_ = wert;
        setPlainText(wert);
    }
}

bool StandTextFeld::event(QEvent* e) {
    const EingabeUebernahme bearbeitung;
    if (e->type() == QEvent::FocusOut && toPlainText() == beginn_ && stand_ != beginn_) {
        setPlainText(stand_);
        beginn_ = stand_;
        lauf_.standGenommen();
    }
    return QPlainTextEdit::event(e);
}

// The mouse's edits (a drop, a paste with the middle button) reach the viewport.
bool StandTextFeld::viewportEvent(QEvent* e) {
    const EingabeUebernahme bearbeitung;
    return QPlainTextEdit::viewportEvent(e);
}

void StandTextFeld::focusInEvent(QFocusEvent* e) {
    lauf_.beginnen();
    QPlainTextEdit::focusInEvent(e);
}

void StandTextFeld::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (wirdBearbeitet()) return;
    lauf_.beenden();
    beginn_ = stand_;
    if (toPlainText() != stand_) setPlainText(stand_);
}

void StandTextFeld::contextMenuEvent(QContextMenuEvent* e) {
    standMenue(createStandardContextMenu(e->pos()), e->globalPos());
}

}  // namespace kulisso
