/*
 * Wraps one widget in a layout without margins and tells, by walking up the parents, whether a
 * widget lies in such a wrapper; null gives false.
 */
#include "views/felder/nur_ansehen.h"

#include <QVBoxLayout>

namespace kulisso {

NurAnsehenErlaubt::NurAnsehenErlaubt(QWidget* kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kind_);
}

bool NurAnsehenErlaubt::umfasst(const QWidget* w) {
    for (const QWidget* o = w; o; o = o->parentWidget()) {
        if (qobject_cast<const NurAnsehenErlaubt*>(o)) return true;
    }
    return false;
}

}  // namespace kulisso
