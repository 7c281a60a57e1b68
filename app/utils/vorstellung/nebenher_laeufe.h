#pragma once
// Background runs: media segments of the timeline left running when another cue's
// segment started. Each advances by the wall clock on its own; while the auto-pilot is
// on, the cue markers it passes fire like those of the timeline clock.
//
// One instance per performance screen, used on the user-interface thread only.
// Nothing of it is stored or sent to other computers.

#include "models/probe.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace kulisso {

struct Lauf {
    QString segmentId;
    QString cueId;
    int64_t startMs = 0;  // global start of the timeline entry
    int64_t endMs = 0;
    int64_t posMs = 0;    // startMs ≤ posMs ≤ endMs after every advance

    // Share played, 0 … 1; 1 for an entry without length.
    double anteil() const;
};

class NebenherLaeufe {
public:
    bool leer() const { return m_laeufe.isEmpty(); }
    const QList<Lauf>& laeufe() const { return m_laeufe; }

    // Keeps a segment running from `posMs`, replacing an older run of it; nothing
    // when it has already reached its end.
    void uebernehmen(const QString& cueId, int64_t endMs, int64_t posMs, const QString& segmentId, int64_t startMs);
    void entferne(const QString& segmentId);
    void alleStoppen() { m_laeufe.clear(); }

    // Advances every run by `deltaMs` and gives the markers that became due (runs in
    // order, each run's markers in the given order); runs that reached their end are
    // removed afterwards. A step below 1 ms changes nothing; one above 10 s moves the
    // runs but makes nothing due.
    QList<TimeMarker> weiter(int64_t deltaMs, const QList<TimeMarker>& markers);

private:
    QList<Lauf> m_laeufe;
};

}  // namespace kulisso
