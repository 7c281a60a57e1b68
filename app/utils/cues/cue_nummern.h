#pragma once
// The numbering rules of a department: its setting, the number range of a scene,
// the next free numbers and the start numbers of scenes. Pure except
// `startnummernVerteilen`, which writes the scenes' start numbers.

#include "models/production.h"

#include <optional>
#include <utility>

namespace kulisso {

// The department's stored setting, or step 1 and not per scene.
CueNummerung cueNummerungVon(const Production& production, const QString& gewerk);

// (start, end) of the scene's number range; end none = open.
std::pair<double, std::optional<double>> szenenBereich(const Production& production,
                                                       const QString& sceneId);

// The next number for a new cue of the department; `dazu` counts as taken too.
// An empty scene id means no scene.
QString naechsteCueNummer(const Production& production, const QString& gewerk,
                          const QString& sceneId = {}, const QStringList& dazu = {});

// `count` numbers: following one another by the rules above, or, with a start,
// start + i x step without any check.
QStringList naechsteCueNummern(const Production& production, const QString& gewerk,
                               const QString& sceneId, int count,
                               std::optional<double> start = std::nullopt);

// The start number of a scene appended after the last; none when no scene has one.
std::optional<double> naechsterSzenenStart(const Production& production);

// The number the department's first cue would get in a scene appended with
// `naechsterSzenenStart`. The production is left as it was.
QString naechsteCueNummerNeueSzene(const Production& production, const QString& gewerk);

// Scene i (from 0) gets the start number (i + 1) x step.
void startnummernVerteilen(Production& production, int64_t step);

// 120.0 -> "120"; otherwise six decimals with trailing zeros removed.
QString nummerText(double value);

// Whether a cue of the department already carries this number (trimmed, exact).
bool isCueNumTaken(const Production& production, const QString& gewerk, const QString& num);

// The first number from `num` on, going up by `step`, that the department does
// not use and that is not in `dazu`. Numbers without a leading number are
// returned unchanged when free, otherwise the next free whole number is used.
QString naechsteFreieCueNummer(const Production& production, const QString& gewerk,
                               const QString& num, double step, const QStringList& dazu = {});

}  // namespace kulisso

namespace kulisso {

// The numbers a batch of `count` new cues of `gewerk` in the scene gets, the same for
// the preview of the batch and for its creation. Two cues of one department with the
// same number would both answer one GO, so a number in use is skipped: from `first`
// on the next one on the step's grid, without `first` the next free number.
QStringList bulkCueNummern(const Production& production, const QString& gewerk, const QString& sceneId,
                           int count, std::optional<double> first = std::nullopt);

}  // namespace kulisso
