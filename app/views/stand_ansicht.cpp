#include "views/stand_ansicht.h"

#include "l10n/app_localizations.h"

#include <QEvent>
#include <QLocale>

#include <utility>

namespace kulisso {

namespace {
StandAnsicht::FehlerbildBauer& fehlerbildBauer() {
    static StandAnsicht::FehlerbildBauer bauer;
    return bauer;
}
// The number format and the process-wide language a build reads besides its texts.
QString standSprachlage() { return QLocale().name() + QLatin1Char('|') + prozessSprache(); }
StandAnsicht::AufbauGelungen& aufbauGelungen() {
    static StandAnsicht::AufbauGelungen gelungen;
    return gelungen;
}
}  // namespace

StandAnsicht::StandAnsicht(QWidget* parent) : QWidget(parent) {}

void StandAnsicht::setzeFehlerbildBauer(FehlerbildBauer bauer) { fehlerbildBauer() = std::move(bauer); }

void StandAnsicht::setzeAufbauGelungen(AufbauGelungen gelungen) { aufbauGelungen() = std::move(gelungen); }

void StandAnsicht::neuAufbauen() { melden(Aenderung::allesNeu()); }

void StandAnsicht::melden(const Aenderung& a) {
    if (!a.alles() && !betrifftMich(a)) return;
    anstehend_.vereinigen(a);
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
        imBau_ = std::exchange(anstehend_, Aenderung());
        // A build asked for without a notice (`sofortAufbauen` from outside) reads all.
        if (imBau_.leer()) imBau_ = Aenderung::allesNeu();
        if (fehlerbildBauer()) {
            try {
                aufbauen();
            } catch (...) {
                // The rest of the window goes on; this screen shows its error view.
                baut_ = false;
                fehlerbildBauer()(this, std::current_exception());
                emit aufgebaut();
                return;
            }
        } else {
            aufbauen();
        }
        ++aufbauten_;
        gebautInTexten_ = &AppLocalizations::of(this);
        gebautInFormat_ = standSprachlage();
        if (!nochmal_) break;
    }
    if (aufbauGelungen()) aufbauGelungen()(this);
    if (nochmal_) veraltet_ = true;
    baut_ = false;
    emit aufgebaut();
}

void StandAnsicht::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (veraltet_) sofortAufbauen();
}

void StandAnsicht::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange &&
        (gebautInTexten_ != &AppLocalizations::of(this) || gebautInFormat_ != standSprachlage()))
        neuAufbauen();
    QWidget::changeEvent(e);
}

}  // namespace kulisso
