/*
 * Waits for the page to change from hidden to shown, then hands the focus to its node from a zero
 * timer, provided nothing else has a claim to it by then.
 */
#include "views/programm/seiten_fokus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kulisso {

SeitenFokus::SeitenFokus(QWidget* fokus, std::function<bool()> bedingung, QWidget* kind, QWidget* parent)
    : QWidget(parent), fokus_(fokus), bedingung_(std::move(bedingung)), kind_(kind) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kind_);
}

// Walks up the parents because the focus may sit on an inner part of an input. The nearest known
// type decides, so a read-only line edit inside a spin box counts as no text input.
bool SeitenFokus::istTexteingabe(const QWidget* w) {
    for (const QWidget* o = w; o; o = o->parentWidget()) {
        if (auto* le = qobject_cast<const QLineEdit*>(o)) return !le->isReadOnly();
        if (auto* pt = qobject_cast<const QPlainTextEdit*>(o)) return !pt->isReadOnly();
        if (auto* te = qobject_cast<const QTextEdit*>(o)) return !te->isReadOnly();
        if (qobject_cast<const QAbstractSpinBox*>(o)) return true;
        if (auto* cb = qobject_cast<const QComboBox*>(o)) return cb->isEditable();
    }
    return false;
}

void SeitenFokus::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    const bool sichtbar = isVisible();
    // Only the change from hidden to shown asks; after the frame, so the switch is done.
    if (sichtbar && !warSichtbar_) QTimer::singleShot(0, this, &SeitenFokus::holen);
    warSichtbar_ = sichtbar;
}

void SeitenFokus::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    warSichtbar_ = false;
}

// All conditions are checked here and not in showEvent(), since the page may have been hidden or a
// dialog opened before the timer fires.
void SeitenFokus::holen() {
    if (!isVisible() || !fokus_) return;
    if (fokus_->hasFocus() || !isAncestorOf(fokus_)) return;
    // A dialog or popup above the window: the page is not the current route.
    const QWidget* modal = QApplication::activeModalWidget();
    // A page that itself lies in the modal window may still take the focus.
    if (modal && modal != window()) return;
    if (QApplication::activePopupWidget()) return;
    if (istTexteingabe(QApplication::focusWidget())) return;
    if (bedingung_ && !bedingung_()) return;
    fokus_->setFocus(Qt::OtherFocusReason);
}

}  // namespace kulisso
