#pragma once
// The Audio Mark timeline's entry operations (part of `AppStateMediaListOps`, see
// app_state_media_list_ops.h for the department lists). Each works on the current
// production and does nothing without one; each change saves and notifies.
//
// A cue hangs on one entry at most: giving an entry a cue takes that cue off every
// other entry (their `cueId` and `sceneId` become empty).

#include "models/production.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppState;

namespace AppStateMediaListOps {

// Inserts at `insertAt`; appends when it is absent, negative or past the end.
void addTimelineEntry(AppState& s, const TimelineEntry& entry, std::optional<int> insertAt = std::nullopt);

struct TimelineAenderung {
    std::optional<QString> label;
    std::optional<int64_t> durationMs;
    std::optional<QString> sceneId;
    std::optional<QString> cueId;  // empty: the entry's anchor is released
    std::optional<QString> filePath;
};
// Changes the given fields of the first entry with `id`; nothing (no save) when none
// has it.
void updateTimelineEntry(AppState& s, const QString& id, const TimelineAenderung& a);
// Takes the entry out at `von` and inserts it at `nach`, counted after the removal.
// Indexes outside the list change nothing.
void reorderTimeline(AppState& s, int von, int nach);
// Removes every entry with `id`; saves and notifies also when none had it.
void removeTimelineEntry(AppState& s, const QString& id);
void clearTimeline(AppState& s);

}  // namespace AppStateMediaListOps
}  // namespace kulisso
