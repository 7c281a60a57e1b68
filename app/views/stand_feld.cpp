#include "views/stand_feld.h"

#include <QFocusEvent>

namespace kulisso {

namespace {
bool istFokusDesFensters(const QWidget* w) { return w->window() && w->window()->focusWidget() == w; }
}  // namespace

StandFeld::StandFeld(QWidget* parent) : QLineEdit(parent) {}

bool StandFeld::wirdBearbeitet() const { return istFokusDesFensters(this); }

void StandFeld::setStand(const QString& wert) {
    stand_ = wert;
    if (!wirdBearbeitet() && text() != wert) setText(wert);
}

void StandFeld::focusOutEvent(QFocusEvent* e) {
    // The base class ends the edit first (editingFinished); a commit made there has
    // already set the new state through `setStand`.
    QLineEdit::focusOutEvent(e);
    if (!wirdBearbeitet() && text() != stand_) setText(stand_);
}

StandTextFeld::StandTextFeld(QWidget* parent) : QPlainTextEdit(parent) {}

bool StandTextFeld::wirdBearbeitet() const { return istFokusDesFensters(this); }

void StandTextFeld::setStand(const QString& wert) {
    stand_ = wert;
    if (!wirdBearbeitet() && toPlainText() != wert) setPlainText(wert);
}

void StandTextFeld::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (!wirdBearbeitet() && toPlainText() != stand_) setPlainText(stand_);
}

}  // namespace kulisso
