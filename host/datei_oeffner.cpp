/*
 * Both directions share one channel: the application's "abholen" empties the queue and sets the
 * flag that turns later oeffne() calls into direct calls, so einrichten() has to come first.
 */
#include "datei_oeffner.h"

#include <QPointer>

namespace kulisso {

DateiOeffner& DateiOeffner::shared() {
    // Never destroyed: the channel's handler may still be asked while the process ends.
    static auto* instanz = new DateiOeffner;
    return *instanz;
}

DateiOeffner::DateiOeffner(QObject* parent) : QObject(parent) {}

void DateiOeffner::einrichten(Bote& bote) {
    kanal_ = Kanal(QStringLiteral("kulisso/dateien"), bote);
    kanal_.setzeBehandler([selbst = QPointer<DateiOeffner>(this)](const KanalAufruf& aufruf,
                                                                   KanalErgebnis ergebnis) {
        if (!selbst) {
            ergebnis.wert();
            return;
        }
        selbst->behandle(aufruf, ergebnis);
    });
}

void DateiOeffner::behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis) {
    if (aufruf.methode == QLatin1String("abholen")) {
        // Set before the reply: a path arriving while the reply goes out is then sent directly,
        // not queued and wiped by the clear() below.
        appBereit_ = true;
        ergebnis.wert(wartend_);
        wartend_.clear();
        return;
    }
    ergebnis.nichtImplementiert();
}

void DateiOeffner::oeffne(const QStringList& pfade) {
    if (pfade.isEmpty()) return;
    if (appBereit_ && kanal_.gebunden()) {
        kanal_.rufe(QStringLiteral("oeffnen"), pfade);
        return;
    }
    // Batches merge here: [a], then [b, c], are fetched as one list [a, b, c].
    wartend_ += pfade;
}

}  // namespace kulisso
