#include "views/fokus_im_programm.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace kulisso {

FokusImProgramm::FokusImProgramm(QWidget* kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // The node is an invisible child: it takes key events without being part of the
    // tab chain and without a look of its own.
    knoten_ = new QWidget(this);
    knoten_->setObjectName(QStringLiteral("FokusImProgramm"));
    knoten_->setFocusPolicy(Qt::NoFocus);
    knoten_->setFixedSize(0, 0);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kind_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        // Only the loss of every focus matters; decide after the toolkit has finished
        // moving the focus (a closing dialog hands it back in the same turn).
        if (!jetzt) QTimer::singleShot(0, this, &FokusImProgramm::pruefen);
    });
}

bool FokusImProgramm::eventFilter(QObject* o, QEvent* e) {
    // The window turns active again (a dialog closed): the focus it had may be gone.
    if (o == fensterBeobachtet_ && e->type() == QEvent::WindowActivate) {
        QTimer::singleShot(0, this, &FokusImProgramm::pruefen);
    }
    return QWidget::eventFilter(o, e);
}

void FokusImProgramm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (fensterBeobachtet_ != window()) {
        if (fensterBeobachtet_) fensterBeobachtet_->removeEventFilter(this);
        fensterBeobachtet_ = window();
        fensterBeobachtet_->installEventFilter(this);
    }
    if (erstesZeigen_) {
        erstesZeigen_ = false;
        // Ask before the window is activated: otherwise the toolkit hands the focus to
        // the first field of the window (the sidebar's search), and the page keys would
        // type into it.
        if (!window()->focusWidget()) knoten_->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, this, &FokusImProgramm::pruefen);
    }
}

void FokusImProgramm::pruefen() {
    if (!isVisible()) return;
    // A widget holds the focus: leave it there.
    if (QApplication::focusWidget()) return;
    // The window's own scope must be the active one, not a dialog above it.
    if (QApplication::activeWindow() != window()) return;
    knoten_->setFocus(Qt::OtherFocusReason);
}

}  // namespace kulisso
