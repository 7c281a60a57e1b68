/*
 * Wraps one widget in a margin-free row whose stretches decide its position.
 */
#include "views/anordnung/eigene_reihe.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QWidget>

namespace kulisso {

QHBoxLayout* inEigeneReihe(QBoxLayout* spalte, QWidget* w, Qt::Alignment ausrichtung, int index) {
    auto* zeile = new QHBoxLayout;
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    // Left alignment drops the leading stretch, right alignment the trailing one; centring keeps
    // both.
    if (!(ausrichtung & Qt::AlignLeft)) zeile->addStretch(1);
    zeile->addWidget(w);
    if (!(ausrichtung & Qt::AlignRight)) zeile->addStretch(1);
    spalte->insertLayout(index, zeile);
    return zeile;
}

}  // namespace kulisso
