#include "views/stand_ansicht.h"

#include <QEvent>

namespace kulisso {

namespace {
StandAnsicht::FehlerbildBauer& fehlerbildBauer() {
    static StandAnsicht::FehlerbildBauer bauer;
    return bauer;
}
StandAnsicht::AufbauGelungen& aufbauGelungen() {
    static StandAnsicht::AufbauGelungen gelungen;
    return gelungen;
}
}  // namespace

StandAnsicht::StandAnsicht(QWidget* parent) : QWidget(parent) {}

void StandAnsicht::setzeFehlerbildBauer(FehlerbildBauer bauer) { fehlerbildBauer() = std::move(bauer); }

void StandAnsicht::setzeAufbauGelungen(AufbauGelungen gelungen) { aufbauGelungen() = std::move(gelungen); }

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
        if (fehlerbildBauer()) {
            try {
                aufbauen();
            } catch (...) {
                // The rest of the window goes on; this screen shows its error view.
                baut_ = false;
                fehlerbildBauer()(this, std::current_exception());
                return;
            }
        } else {
            aufbauen();
        }
        ++aufbauten_;
        if (!nochmal_) break;
    }
    if (aufbauGelungen()) aufbauGelungen()(this);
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
