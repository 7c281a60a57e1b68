#include "views/stand_ansicht.h"

#include <QEvent>

namespace kulisso {

StandAnsicht::StandAnsicht(QWidget* parent) : QWidget(parent) {}

void StandAnsicht::neuAufbauen() {
    if (isVisible()) {
        sofortAufbauen();
    } else {
        veraltet_ = true;
    }
}

void StandAnsicht::sofortAufbauen() {
    if (baut_) {
        nochmal_ = true;
        return;
    }
    baut_ = true;
    // A few rounds at most: a build that keeps changing the state would loop forever.
    for (int runde = 0; runde < 4; ++runde) {
        nochmal_ = false;
        veraltet_ = false;
        aufbauen();
        ++aufbauten_;
        if (!nochmal_) break;
    }
    if (nochmal_) veraltet_ = true;
    baut_ = false;
}

void StandAnsicht::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (veraltet_) sofortAufbauen();
}

void StandAnsicht::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) neuAufbauen();
    QWidget::changeEvent(e);
}

}  // namespace kulisso
