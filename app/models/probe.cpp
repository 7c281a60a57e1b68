/*
 * Converts rehearsal notes, time markers, timeline entries and video clips to and from JSON.
 * Reading wraps the object in a JsonLeser and fills a default record key by key; writing builds a
 * Json object in a fixed key order. The rehearsal note has a second writer that puts the same keys
 * in the same order straight into a JsonSchreiber, so a new note field has to go into its reader
 * and both of its writers.
 */
#include "models/probe.h"

#include "models/json_schreiber.h"

namespace kulisso {

namespace {

// The text form of any JSON value: a text as it is, anything else as compact JSON.
QString alsText(const Json& v) {
    // The split is needed because dump() would put quotes around a text. The text "r1" stays r1,
    // the number 7 becomes "7" and null becomes "null".
    return v.is_string() ? qText(v) : QString::fromStdString(v.dump());
}

}  // namespace

// ---- RehearsalNote -------------------------------------------------------------

RehearsalNote RehearsalNote::fromJson(const Json& j) {
    const JsonLeser l(j, "RehearsalNote");
    RehearsalNote n;
    n.id = l.id();
    n.timestamp = l.text("timestamp", QStringLiteral("00:00:00"));
    n.elapsedMs = l.integer("elapsedMs");
    n.text = l.text("text");
    n.cueId = l.textOderNull("cueId");
    n.sceneId = l.textOderNull("sceneId");
    n.category = l.text("category", QStringLiteral("licht"));
    n.done = l.boolean("done");
    n.fromShow = l.boolean("fromShow");
    n.assignee = l.textOderNull("assignee");
    n.doneBy = l.textOderNull("doneBy");
    n.doneAt = l.textOderNull("doneAt");
    n.photoPath = l.textOderNull("photoPath");
    // Every role id is taken in its text form, whatever its JSON type, so a stray number
    // never makes the note (and with it the production) unreadable.
    if (const Json* a = l.arrayOderNull("roleIds")) {
        n.roleIds.reserve(qsizetype(a->size()));
        for (const Json& e : *a) n.roleIds << alsText(e);
    }
    n.vorstellung = l.textOderNull("vorstellung");
    return n;
}

// cueId and sceneId are written even when there is none, as null. The later optional fields are
// left out instead, as are the flags when false and roleIds when empty. The size 15 is the key
// count when nothing is left out.
Json RehearsalNote::toJson() const {
    Json o = jObjekt(15);
    jDazu(o, "id", jText(id));
    jDazu(o, "timestamp", jText(timestamp));
    jDazu(o, "elapsedMs", elapsedMs);
    jDazu(o, "text", jText(text));
    jDazu(o, "cueId", jTextOderNull(cueId));
    jDazu(o, "sceneId", jTextOderNull(sceneId));
    jDazu(o, "category", jText(category));
    if (done) jDazu(o, "done", true);
    if (fromShow) jDazu(o, "fromShow", true);
    if (assignee) jDazu(o, "assignee", jText(*assignee));
    if (doneBy) jDazu(o, "doneBy", jText(*doneBy));
    if (doneAt) jDazu(o, "doneAt", jText(*doneAt));
    if (photoPath) jDazu(o, "photoPath", jText(*photoPath));
    if (!roleIds.isEmpty()) jDazu(o, "roleIds", jTexte(roleIds));
    if (vorstellung) jDazu(o, "vorstellung", jText(*vorstellung));
    return o;
}

// Has to agree with toJson in keys, order and the conditions for leaving a key out, or the two
// forms of a note drift apart.
void RehearsalNote::schreibeJson(JsonSchreiber& w) const {
    // For keys that are always present: no value becomes null, while the empty text is written as
    // a text.
    const auto textOderNull = [&w](const std::optional<QString>& t) {
        if (t)
            w.text(*t);
        else
            w.nichts();
    };
    // For keys that are left out when there is no value. The test comes before the key is written,
    // because a key without a value would break the JSON.
    const auto wennDa = [&w](const char* key, const std::optional<QString>& t) {
        if (!t) return;
        w.schluessel(key);
        w.text(*t);
    };
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("timestamp");
    w.text(timestamp);
    w.schluessel("elapsedMs");
    w.ganz(elapsedMs);
    w.schluessel("text");
    w.text(text);
    w.schluessel("cueId");
    textOderNull(cueId);
    w.schluessel("sceneId");
    textOderNull(sceneId);
    w.schluessel("category");
    w.text(category);
    if (done) {
        w.schluessel("done");
        w.wahrheit(true);
    }
    if (fromShow) {
        w.schluessel("fromShow");
        w.wahrheit(true);
    }
    wennDa("assignee", assignee);
    wennDa("doneBy", doneBy);
    wennDa("doneAt", doneAt);
    wennDa("photoPath", photoPath);
    if (!roleIds.isEmpty()) {
        w.schluessel("roleIds");
        w.texte(roleIds);
    }
    wennDa("vorstellung", vorstellung);
    w.objektZu();
}

// ---- TimeMarker ----------------------------------------------------------------

TimeMarker TimeMarker::fromJson(const Json& j) {
    const JsonLeser l(j, "TimeMarker");
    TimeMarker m;
    m.id = l.id();
    m.timestampMs = l.integer("timestampMs");
    m.sceneId = l.textOderNull("sceneId");
    m.cueId = l.textOderNull("cueId");
    m.note = l.text("note");
    m.type = l.text("type", QStringLiteral("cue"));
    // This id and the next two are plain texts, so a missing key and an empty text mean the same
    // here; toJson leaves them out when empty.
    m.roleId = l.text("roleId");
    m.linkCueId = l.text("linkCueId");
    m.parentMarkerId = l.text("parentMarkerId");
    return m;
}

// Unlike in a rehearsal note, a missing sceneId or cueId is left out here and not written as null.
Json TimeMarker::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["timestampMs"] = timestampMs;
    if (sceneId) o["sceneId"] = jText(*sceneId);
    if (cueId) o["cueId"] = jText(*cueId);
    o["note"] = jText(note);
    // Left out for "cue" because fromJson puts in the same text for a missing key. The two have to
    // change together, or saved markers would come back with another type.
    if (type != QLatin1String("cue")) o["type"] = jText(type);
    if (!roleId.isEmpty()) o["roleId"] = jText(roleId);
    if (!linkCueId.isEmpty()) o["linkCueId"] = jText(linkCueId);
    if (!parentMarkerId.isEmpty()) o["parentMarkerId"] = jText(parentMarkerId);
    return o;
}

// ---- TimelineEntry -------------------------------------------------------------

TimelineEntry TimelineEntry::fromJson(const Json& j) {
    const JsonLeser l(j, "TimelineEntry");
    TimelineEntry e;
    e.id = l.id();
    e.type = l.text("type", QStringLiteral("pause"));
    e.label = l.text("label");
    e.filePath = l.text("filePath");
    e.durationMs = l.integer("durationMs");
    e.note = l.text("note");
    e.sceneId = l.textOderNull("sceneId");
    e.cueId = l.textOderNull("cueId");
    return e;
}

// The type is written even when it is the default "pause"; only the two optional ids can be
// missing from the object.
Json TimelineEntry::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["type"] = jText(type);
    o["label"] = jText(label);
    o["filePath"] = jText(filePath);
    o["durationMs"] = durationMs;
    o["note"] = jText(note);
    if (sceneId) o["sceneId"] = jText(*sceneId);
    if (cueId) o["cueId"] = jText(*cueId);
    return o;
}

// ---- VideoClip -----------------------------------------------------------------

VideoClip VideoClip::fromJson(const Json& j) {
    const JsonLeser l(j, "VideoClip");
    VideoClip c;
    c.id = l.id();
    c.title = l.text("title");
    c.file = l.text("file");
    c.length = l.text("length");
    c.format = l.text("format");
    c.device = l.text("device");
    c.loop = l.boolean("loop");
    c.cue = l.text("cue");
    return c;
}

// All eight keys are written, including empty texts and a false loop.
Json VideoClip::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["title"] = jText(title);
    o["file"] = jText(file);
    o["length"] = jText(length);
    o["format"] = jText(format);
    o["device"] = jText(device);
    o["loop"] = loop;
    o["cue"] = jText(cue);
    return o;
}

}  // namespace kulisso
