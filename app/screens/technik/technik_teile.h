#pragma once
// What the stage crew's views share: the entry of a list by id, and emptying a layout
// that is built anew.

#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

namespace kulisso {

// The first entry with the id; null when none has it.
template <class T>
const T* technikMitId(const QList<T>& liste, const QString& id) {
    for (const T& x : liste)
        if (x.id == id) return &x;
    return nullptr;
}

// Takes every item out of the layout and its inner layouts. The widgets leave the tree
// at once, so no search finds them, and are deleted once the event that caused the
// rebuild (a click on one of them) has returned.
inline void technikLeeren(QLayout* layout) {
    while (QLayoutItem* alt = layout->takeAt(0)) {
        if (QWidget* w = alt->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        if (QLayout* innen = alt->layout()) technikLeeren(innen);
        delete alt;
    }
}

}  // namespace kulisso
