#pragma once
// What the rehearsal screen does when a note is taken or its text edited, apart from
// the widgets: the note's time from one reading of the rehearsal clock, adding the note
// (never without a production), and the elapsed time kept through a text edit.
//
// The live session reaches these steps through `ProbenSitzung`, a seam of plain
// callbacks that the screen fills from the session service once it exists; empty
// callbacks send nothing.

#include "models/probe.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kulisso {

class AppState;
class AppLocalizations;

// "hh:mm:ss" of whole seconds; hours do not wrap at 24 and may take more digits.
QString probenZeitText(int64_t ms);

// The rehearsal clock at one moment: text and milliseconds always from the same source.
struct ProbenZeit {
    QString text = QStringLiteral("00:00:00");
    int64_t ms = 0;
};

// What the clock can read from. Exactly one source gives a note its time: the loaded
// medium's position, else the followed show clock, else the stopwatch.
struct ProbenUhrQuellen {
    std::optional<int64_t> medienPositionMs;    // a medium is loaded and its player exists
    std::optional<int64_t> vorstellungMs;       // the display follows a show clock: its reading
    int64_t stoppuhrMs = 0;
    QString angezeigt = QStringLiteral("00:00:00");  // the stopwatch's last shown text
};
ProbenZeit probenZeitLesen(const ProbenUhrQuellen& quellen);

// The live session as the note input sees it.
struct ProbenSitzung {
    std::function<bool()> verbunden;                      // hosting or joined
    std::function<void(const RehearsalNote&)> sendeNotiz;  // "note_add"
    std::function<void(bool)> sendeTippen;                 // "typing"
};

enum class NotizAnlage {
    leer,             // only white space: nothing happens, the input keeps its text
    keineProduktion,  // nothing stored, nothing sent, the input keeps its text
    angelegt,         // stored (and sent while connected); the input is cleared
};

// Adds the note typed in `eingabe` to the current production with the clock reading
// `zeit`, the current scene and cue and the roles the text names.
NotizAnlage probenNotizAnlegen(AppState& state, const QString& eingabe, const QString& kategorie,
                               const ProbenZeit& zeit, const ProbenSitzung& sitzung,
                               RehearsalNote* angelegt = nullptr);
// The message shown when a note could not be stored for want of a production.
QString keineProduktionMeldung(const AppLocalizations& l10n);

// The elapsed milliseconds to store when a note's card saves an edit whose time text is
// `zeitText`: the note's own value while the text is the stored one (so fractions of a
// second and a show note's wall-clock label keep their time), else the hh:mm:ss read.
int64_t elapsedNachBearbeitung(const RehearsalNote& note, const QString& zeitText);

}  // namespace kulisso
