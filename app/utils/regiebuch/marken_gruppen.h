#pragma once
// Blocks of linked prompt-book marks: marks joined through `linkCueId` (naming a cue,
// that is the cue's mark among the given ones, or naming a mark by id) and through the
// linked cues of their cues. Pure functions over the marks handed in.

#include "models/textbook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kulisso {

// The linked cue ids of a cue id; empty for a cue that does not exist.
using VerknuepfteCues = std::function<QStringList(const QString& cueId)>;

// The sets of joined marks as indexes into `marken`: one list per set, the sets in the
// order of their first member, the members in the given order. `nurCueMarken`: only
// marks of type "cue" answer for their cue id (otherwise any mark that names a cue,
// the last one given winning).
QList<QList<qsizetype>> markenVerbinden(const QList<TextbookMarker>& marken, const VerknuepfteCues& verknuepft,
                                        bool nurCueMarken);

// The link groups of the marks: every mark in exactly one group, the groups in the
// order of their first member; in a group of two or more the leading mark first (the
// first cue mark without a link whose cue a member links to, else the first member
// without a link, else the first member), the others in the given order.
QList<QList<TextbookMarker>> verknuepfteGruppen(const QList<TextbookMarker>& marken, const VerknuepfteCues& verknuepft);

}  // namespace kulisso
