#pragma once
// A cell of the stage crew's views that may hold a text it cannot store (a time that is
// no time, a height without a figure): Enter and leaving the cell call `verlassen`
// with the text, and a text the cell did not store gives way to the stored value when
// the cell is left, so the view never reads as holding a value it does not hold.

#include "views/gewerk/zelle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace kulisso {

class FeldVerlassen : public QObject {
public:
    using Verlassen = std::function<void(const QString& text)>;
    explicit FeldVerlassen(_Cell* zelle, Verlassen verlassen = {})
        : QObject(zelle), zelle_(zelle), verlassen_(std::move(verlassen)) {
        zelle_->editor()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        const bool enter = e->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                                                             static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (!enter && e->type() != QEvent::FocusOut) return false;
        // The window going to the background or a menu opening leaves the edit open,
        // with what was typed.
        if (e->type() == QEvent::FocusOut) {
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason) return false;
        }
        QPointer<_Cell> z(zelle_);
        // A cell that reports on leaving reports first: its text is what the user
        // typed, not yet the stored value it gives way to below.
        if (e->type() == QEvent::FocusOut && zelle_->beimVerlassen()) zelle_->_uebernehmen();
        if (!z) return false;
        if (verlassen_) verlassen_(zelle_->text());
        if (z && e->type() == QEvent::FocusOut && z->zeile() && z->text() != z->stand()) z->zeile()->setText(z->stand());
        return false;
    }

private:
    _Cell* zelle_;
    Verlassen verlassen_;
};

}  // namespace kulisso
