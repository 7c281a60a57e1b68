#pragma once
// Rehearsal notes, time markers, timeline entries and video clips of a production.
//
// Plain mutable records owned by their production. Times and lengths are whole
// milliseconds. A field of type std::optional<QString> distinguishes "none" from the
// empty text; the readers keep that distinction.

#include "models/json_lesen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

class JsonSchreiber;

// One note taken in a rehearsal, or an incident logged during a performance. Its JSON
// is also what the live session sends for a note.
struct RehearsalNote {
    QString id = neueId();
    QString timestamp = QStringLiteral("00:00:00");  // rehearsal clock, "hh:mm:ss"
    int64_t elapsedMs = 0;                           // the same moment in ms
    QString text;
    std::optional<QString> cueId;
    std::optional<QString> sceneId;
    // "licht", "regie", "ton", "video", "buehne", "inspizient" or "allgemein"; other
    // texts are kept as they are.
    QString category = QStringLiteral("licht");
    bool done = false;
    bool fromShow = false;  // logged during a performance
    std::optional<QString> assignee;
    std::optional<QString> doneBy;
    std::optional<QString> doneAt;  // "dd.MM. hh:mm"
    std::optional<QString> photoPath;
    QStringList roleIds;
    std::optional<QString> vorstellung;  // date of the performance, "yyyy-MM-dd"

    static RehearsalNote fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
};

// One mark on the timeline. Types: "cue" (the default; fires its cue, or marks a scene
// start when it has only a scene, or is a plain note), "scene", "auftritt", "standby",
// "warning".
struct TimeMarker {
    QString id = neueId();
    int64_t timestampMs = 0;  // from the start of the timeline
    std::optional<QString> sceneId;
    std::optional<QString> cueId;
    QString note;
    QString type = QStringLiteral("cue");
    QString roleId;          // role of an entrance or stand-by
    QString linkCueId;       // cue the mark is listed with (and with the cues linked to it)
    QString parentMarkerId;  // marker this one was made for

    static TimeMarker fromJson(const Json& j);
    Json toJson() const;
};

// One segment of the timeline: "audio", "video" or "pause". The timeline is the
// entries laid one after another.
struct TimelineEntry {
    QString id = neueId();
    QString type = QStringLiteral("pause");
    QString label;
    QString filePath;        // empty for a pause
    int64_t durationMs = 0;  // 0 until a media file's length is measured
    QString note;
    std::optional<QString> sceneId;
    std::optional<QString> cueId;  // firing this cue in a performance starts the segment

    static TimelineEntry fromJson(const Json& j);
    Json toJson() const;
};

// A clip the video department plays. All texts are free text; `cue` names the cue
// that starts it and is not an id.
struct VideoClip {
    QString id = neueId();
    QString title;
    QString file;
    QString length;
    QString format;
    QString device;
    bool loop = false;
    QString cue;

    static VideoClip fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kulisso
