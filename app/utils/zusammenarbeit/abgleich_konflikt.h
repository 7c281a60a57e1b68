#pragma once
// What is kept of a merge conflict with the shared file: a line that names the record,
// the field and both values, and a rehearsal note per conflict that holds the text that
// gave way, so the user can take it back. The notes are records of the production
// itself: they travel with the file to every computer linked to it, and a deletion of
// one by a user holds like any other.
//
// Pure: no file, no clock but the one of a new id.

#include "utils/zusammenarbeit/production_merge.h"

#include <QString>
#include <QStringList>

namespace kulisso {

// The id of every conflict note begins with this.
inline constexpr char kKonfliktNotizVorsilbe[] = "abgleich-konflikt-";
bool istKonfliktNotiz(const QString& id);
// The ids of the conflict notes among the map's rehearsal notes.
QStringList konfliktNotizIds(const Json& produktion);
// The texts of the conflict notes of `produktion` whose ids `vorher` lacks.
QStringList neueKonfliktNotizen(const Json& produktion, const QStringList& vorher);

// The host of the newest role claim in the file not made by `eigeneMid` (the computer
// whose version gave way), or "" when none is known.
QString letzterAndererSchreiber(const Json& datei, const QString& eigeneMid);

// One line: record, field, the value that holds (from `hier`) and the one overwritten
// (from `dort`). `ergebnis` is the merged production (for a cue's number and title).
// `kurz` cuts long values for a notice.
QString konfliktText(const MergeKonflikt& k, const Json& ergebnis, const QString& hier, const QString& dort,
                     bool kurz = false);
// Appends one conflict note per conflict to the rehearsal notes of `ergebnis`.
void konfliktNotizenAnhaengen(Json& ergebnis, const MergeKonflikte& konflikte, const QString& hier, const QString& dort);

}  // namespace kulisso
