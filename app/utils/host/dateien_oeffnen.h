#pragma once
// Show files handed over by the host, the application's end of the channel
// "kulisso/dateien".
//
// Paths arrive from two places: the command line (queued by the start-up before any
// screen stands) and the desktop while the program runs (the host queues those until
// the application asks). `einrichten`, called once by the main shell when it stands,
// sets the handler that opens a path; from then on every path goes straight to it.
// The host's queue is handled before the command line's, so files opened from the
// desktop come first. Process-wide state, used on the GUI thread only.

#include "utils/host/kanal.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kulisso {

// A path names a show file when it ends, in any case, with ".kulisso" or
// ".kulissozip" and a file exists there.
bool istShowDatei(const QString& pfad);

class DateienOeffnen {
public:
    using Handler = std::function<void(const QString& pfad)>;

    // Each path in order goes to the handler when one is set; otherwise it waits.
    static void vormerken(const QStringList& pfade);

    // Sets the handler, answers "oeffnen" calls of the host on `kanal` (a list of
    // paths; other elements are skipped; other methods get an empty answer), then asks
    // the host for its queue ("abholen") and hands each path of the answer to the
    // handler, then the paths that waited here. A host without a handler for the
    // channel, or one that answers with an error, costs only its queue.
    static void einrichten(const Kanal& kanal, Handler handler);

    static QStringList wartend();
    static bool eingerichtet();
    // Forgets the handler and the waiting paths (tests run several starts in a process).
    static void zuruecksetzen();
};

}  // namespace kulisso
