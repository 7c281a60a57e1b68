/*
 * Keeps the crash count twice: in the settings for the next start and in an atomic for this run,
 * which absturzZaehler reads without touching the settings. Each operation takes a given
 * QSettings, or opens a default one and passes it on.
 */
#include "utils/absturz/absturz_wache.h"

#include <atomic>

namespace kulisso {

namespace {

std::atomic<int> g_zaehler{0};

const QString kLaufOffen = QStringLiteral("lauf_offen");
const QString kAbstuerze = QStringLiteral("abstuerze_in_folge");

bool benutzbar(const QSettings& s) { return s.status() == QSettings::NoError && s.isWritable(); }

}  // namespace

int AbsturzWache::absturzZaehler() { return g_zaehler.load(); }

void AbsturzWache::laufBeginnt(QSettings& s) {
    try {
        if (!benutzbar(s)) {
            g_zaehler = 0;
            return;
        }
        // A stored count of 2 with the last run still open gives 3; after a clean end the count
        // starts at 0 again.
        const int zaehler = s.value(kLaufOffen, false).toBool() ? s.value(kAbstuerze, 0).toInt() + 1 : 0;
        s.setValue(kAbstuerze, zaehler);
        s.setValue(kLaufOffen, true);
        s.sync();
        g_zaehler = s.status() == QSettings::NoError ? zaehler : 0;
    } catch (...) {
        g_zaehler = 0;
    }
}

void AbsturzWache::laufEndetSauber(QSettings& s) {
    try {
        s.setValue(kLaufOffen, false);
        s.setValue(kAbstuerze, 0);
        s.sync();
    } catch (...) {
    }
    g_zaehler = 0;
}

void AbsturzWache::laeuftWiederRund(QSettings& s) {
    // With a count of 0 there is nothing to take back, so the store is not written.
    if (g_zaehler.load() == 0) return;
    try {
        s.setValue(kAbstuerze, 0);
        s.sync();
    } catch (...) {
    }
    g_zaehler = 0;
}

void AbsturzWache::laufBeginnt() {
    QSettings s;
    laufBeginnt(s);
}

void AbsturzWache::laufEndetSauber() {
    QSettings s;
    laufEndetSauber(s);
}

void AbsturzWache::laeuftWiederRund() {
    QSettings s;
    laeuftWiederRund(s);
}

}  // namespace kulisso
