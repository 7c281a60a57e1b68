#pragma once
// What is kept of a merge conflict: a line that names the record, the field and both
// values, and a rehearsal note per conflict that holds the value that gave way, so the
// user can take it back. The notes are records of the production itself: they travel
// with the shared file and the live session to every computer, and a deletion of one
// by a user holds like any other.
//
// A note's id follows from the conflict (record, field, both values): two computers
// that find the same conflict make the same note, which the merge keeps once.
//
// Pure: no file, no clock.

#include "models/probe.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QString>
#include <QStringList>

namespace kulisso {

bool istKonfliktNotiz(const QString& id);
// The ids of the conflict notes among the map's rehearsal notes.
QStringList konfliktNotizIds(const Json& produktion);
// The texts of the conflict notes of `produktion` whose ids `vorher` lacks.
QStringList neueKonfliktNotizen(const Json& produktion, const QStringList& vorher);

// The host of the newest role claim in the file not made by `eigeneMid` (the computer
// whose version gave way), or "" when none is known.
QString letzterAndererSchreiber(const Json& datei, const QString& eigeneMid);

// The names the text gives the two sides: `hier` is the side whose copy the merge had
// as mine, `dort` the other; an empty name reads "this computer" for the side that is
// this computer (mine, unless `mineIstHier` is false: a host merging a guest's copy
// has the guest's as mine) and "another computer" for the other.
struct KonfliktSeiten {
    QString hier;
    QString dort;
    bool mineIstHier = true;
};

// One line: record, field, the value that holds and the one that gave way (for a
// deleted record: who deleted it and what the other side had changed in it).
// `ergebnis` is the merged production (for a cue's number and title). `kurz` cuts long
// values for a notice.
QString konfliktText(const MergeKonflikt& k, const Json& ergebnis, const QString& hier, const QString& dort,
                     bool kurz = false, bool mineIstHier = true);
// The conflict note of one conflict, with the id that follows from it.
RehearsalNote konfliktNotiz(const MergeKonflikt& k, const Json& ergebnis, const KonfliktSeiten& seiten);
// Appends one conflict note per conflict to the rehearsal notes of `ergebnis`, but
// none whose id the notes already hold.
void konfliktNotizenAnhaengen(Json& ergebnis, const MergeKonflikte& konflikte, const QString& hier, const QString& dort,
                              bool mineIstHier = true);

}  // namespace kulisso
