#pragma once
// The crash-loop guard: counts the runs in a row that did not end cleanly.
//
// Two values in the platform preferences outlive the process: "lauf_offen" (true from
// the start of a run until it ends cleanly) and "abstuerze_in_folge". A run that
// passed `laufBeginnt` and never reached `laufEndetSauber` counts as crashed at the
// next start. Every write is synced at once: a run that crashes right after starting
// must still leave "lauf_offen" on disk. None of the operations ever fails to its
// caller; a preferences store that cannot be used gives the count 0.

#include <QSettings>

namespace kulisso {

class AbsturzWache {
public:
    // Runs in a row without a clean end, as counted at this start; 0 when unknown.
    static int absturzZaehler();

    static void laufBeginnt(QSettings& einstellungen);
    static void laufEndetSauber(QSettings& einstellungen);
    // A show runs again after a crash: the stored count returns to 0, "lauf_offen"
    // stays as it is.
    static void laeuftWiederRund(QSettings& einstellungen);

    // The same on the platform preferences (QSettings of the application's names).
    static void laufBeginnt();
    static void laufEndetSauber();
    static void laeuftWiederRund();
};

}  // namespace kulisso
