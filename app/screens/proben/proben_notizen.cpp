/*
 * Turns typed text and one clock reading into a stored note, and works out the elapsed time when a
 * note's time text is edited. A note is checked first, then stored, and only then passed to the
 * live session.
 */
#include "screens/proben/proben_notizen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "utils/rollen/darsteller_notizen.h"
#include "utils/zeitplan/audio_mark_zeit.h"

#include <QStringList>

namespace kulisso {

QString probenZeitText(int64_t ms) { return audioMarkUhr(ms); }

ProbenZeit probenZeitLesen(const ProbenUhrQuellen& q) {
    // The optional is tested, not its value, so a medium standing at 0 still wins over the other
    // clocks.
    if (q.medienPositionMs) return {probenZeitText(*q.medienPositionMs), *q.medienPositionMs};
    // One reading of the show clock gives both: the text shown a tick ago and the
    // stopwatch's milliseconds would describe two different moments.
    if (q.vorstellungMs) return {probenZeitText(*q.vorstellungMs), *q.vorstellungMs};
    return {q.angezeigt, q.stoppuhrMs};
}

NotizAnlage probenNotizAnlegen(AppState& state, const QString& eingabe, const QString& kategorie,
                               const ProbenZeit& zeit, const ProbenSitzung& sitzung, RehearsalNote* angelegt) {
    const QString text = eingabe.trimmed();
    if (text.isEmpty()) return NotizAnlage::leer;
    const Production* p = state.currentProduction();
    // Without a production the note would be kept nowhere; clearing the input and
    // telling the session would lose it silently.
    if (!p) return NotizAnlage::keineProduktion;
    RehearsalNote n;
    n.text = text;
    n.timestamp = zeit.text;
    n.elapsedMs = zeit.ms;
    n.sceneId = state.currentSceneId;
    n.cueId = state.currentCueId;
    n.category = kategorie;
    n.roleIds = rollenImText(text, p->roles);
    state.addRehearsalNote(n);
    // Each callback is tested before its call, as calling an empty `std::function` throws. The
    // typing sign is withdrawn once the note is out.
    if (sitzung.verbunden && sitzung.verbunden()) {
        if (sitzung.sendeNotiz) sitzung.sendeNotiz(n);
        if (sitzung.sendeTippen) sitzung.sendeTippen(false);
    }
    if (angelegt) *angelegt = n;
    return NotizAnlage::angelegt;
}

QString keineProduktionMeldung(const AppLocalizations& l10n) {
    return l10n.waehle(QStringLiteral("Keine Produktion geöffnet – Notiz nicht gespeichert"),
                       QStringLiteral("No production open – note not saved"));
}

int64_t elapsedNachBearbeitung(const RehearsalNote& note, const QString& zeitText) {
    const QString t = zeitText.trimmed();
    if (t == note.timestamp.trimmed()) return note.elapsedMs;
    // "1:02:03" gives 3723000. Text without exactly three parts, such as "62:03", leaves the
    // stored time as it is.
    const QStringList teile = t.split(u':');
    if (teile.size() != 3) return note.elapsedMs;
    // A part that is no number counts as 0, so "1:xx:05" gives 3605000.
    const auto zahl = [](const QString& s) {
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        return ok ? int64_t(v) : int64_t(0);
    };
    return (zahl(teile[0]) * 3600 + zahl(teile[1]) * 60 + zahl(teile[2])) * 1000;
}

}  // namespace kulisso
