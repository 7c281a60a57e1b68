#pragma once
// The structure of the Audio Mark's flat marker list: which markers are GOs (the
// moments the performance fires), which heads-ups and stand-bys lead in to which GO,
// and how the list falls into blocks (a GO time with its lead-in lines) and loose
// lines. Pure functions over a list of markers; none changes a marker. The marker
// list, the lead editing and `AppState::zeitMarkenSetzen` all ask these, so a lead-in
// moves with the GO whose block it is shown in.

#include "models/production.h"

#include <QList>

#include <optional>

namespace kulisso {

// A "cue" marker with a non-empty cue id, or an entrance.
bool amIstGo(const TimeMarker& m);

// The GO a heads-up or stand-by leads in to, from `markers`, else null (always null
// for other types). A heads-up follows its cue, else the cue it is linked to; a
// stand-by its parent marker when that is a GO, else the cue it is linked to. Of a
// cue's markers the first at or after the lead-in counts, else the first of all.
const TimeMarker* amGoVon(const TimeMarker& m, const QList<TimeMarker>& markers);
// The same over markers given by pointer ("first" is first in `markers`).
const TimeMarker* amGoVon(const TimeMarker& m, const QList<const TimeMarker*>& markers);

// The heads-ups and stand-bys whose GO (by `amGoVon` over the same list) is `go`, in
// list order.
QList<const TimeMarker*> amVorzeilenVon(const TimeMarker& go, const QList<TimeMarker>& markers);

// Markers of one time and one type, shown as one row.
using AmLinie = QList<const TimeMarker*>;

// A GO time with its lead-in lines, or one loose line. Points into the given list.
struct AmBlock {
    QList<AmLinie> vorzeilen;  // lead-in lines in display order; empty for a loose block
    std::optional<QList<const TimeMarker*>> gos;
    std::optional<AmLinie> lose;
    int64_t zeit() const { return gos ? gos->first()->timestampMs : lose->first()->timestampMs; }
};

// Every marker in exactly one block; blocks by time, loose before GO blocks at one
// time, then by list position. Inside a block the lead-in lines come by time,
// stand-bys first at one time.
QList<AmBlock> amBloecke(const QList<TimeMarker>& markers);
// The same over markers given by pointer, their order in `liste` counting as their
// position. Over a part of a list that holds every marker of some block times (the GOs
// and loose lines at those times, every lead-in whose GO is at one of them) and every
// GO those lead-ins could go to, it gives the whole list's blocks at those times.
QList<AmBlock> amBloecke(const QList<const TimeMarker*>& liste);

}  // namespace kulisso
