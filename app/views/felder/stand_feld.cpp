#include "views/felder/stand_feld.h"

#include <QFocusEvent>

#include <utility>

namespace kulisso {

namespace {
bool istFokusDesFensters(const QWidget* w) {
    const QWidget* f = w->window();
    return f && f->focusWidget() == w;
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
    if (!beimBeenden_ || text() == stand_) return;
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

void StandFeld::focusOutEvent(QFocusEvent* e) {
    // The base class ends the edit first (editingFinished); a commit made there has
    // already set the new state through `setStand`.
    QLineEdit::focusOutEvent(e);
    if (wirdBearbeitet()) return;
    beginn_ = stand_;
    if (text() != stand_) setText(stand_);
}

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

void StandTextFeld::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (wirdBearbeitet()) return;
    beginn_ = stand_;
    if (toPlainText() != stand_) setPlainText(stand_);
}

}  // namespace kulisso
