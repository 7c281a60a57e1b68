/*
 * Converts the sound, video, props and costume records to JSON and back. Each fromJson wraps the
 * object in a JsonLeser and builds the record from named keys; the matching toJson fills a fresh
 * object from the fields. Some keys are written only when they carry something, which relies on
 * the reader giving the empty value for a missing key. Fields whose default is not empty name that
 * default in the reader and are written unconditionally. The key names are separate literals in
 * both directions, so a rename has to be made in both.
 */
#include "models/ton_video_requisite.h"

namespace kulisso {

namespace {

// Names are prefixed so a unity build cannot mix them up with other files' helpers.

void tvTextWennNichtLeer(Json& j, const char* key, const QString& s) {
    // An empty text leaves no key at all, so it cannot be told from a missing key when read back.
    // Use this only for fields that read as "" by default.
    if (!s.isEmpty()) j[key] = jText(s);
}

// Tests whether a value is present, not whether it is non-zero: 0 is written as 0, and only an
// unset value leaves the key out.
void tvGanzzahlWennGesetzt(Json& j, const char* key, const std::optional<int64_t>& v) {
    if (v) j[key] = *v;
}

// The per-scene maps keep only entries of their value type; anything else is dropped
// without an error. The map itself must still be an object.
OrdMap<bool> tvSzenenSchalter(const JsonLeser& l) {
    // Tests the JSON type strictly: {"s1": false, "s2": 1, "s3": "true"} gives a single entry, s1
    // = false. Without a map the result is empty.
    OrdMap<bool> r;
    if (const Json* o = l.objektOderNull("szenen"))
        for (auto it = o->begin(); it != o->end(); ++it)
            if (it.value().is_boolean()) r.insert(QString::fromStdString(it.key()), it.value().get<bool>());
    return r;
}

// An empty text is still a text, so {"s1": "", "s2": null} keeps s1 with "" and drops s2.
OrdMap<QString> tvSzenenTexte(const JsonLeser& l) {
    OrdMap<QString> r;
    if (const Json* o = l.objektOderNull("szenen"))
        for (auto it = o->begin(); it != o->end(); ++it)
            if (it.value().is_string()) r.insert(QString::fromStdString(it.key()), qText(it.value()));
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// MicChannel

MicChannel MicChannel::fromJson(const Json& j) {
    const JsonLeser l(j, "MicChannel");
    // Designated initialisers must follow the order in which the header declares the fields. A
    // field left out here would compile and quietly take its member default, so a new field needs
    // a line here and one in toJson.
    return MicChannel{
        .id = l.id(),
        .number = l.text("number"),
        .roleId = l.text("roleId"),
        .actor = l.text("actor"),
        .pack = l.text("pack"),
        .freq = l.text("freq"),
        .battery = l.text("battery"),
        .note = l.text("note"),
        .szenen = tvSzenenSchalter(l),
    };
}

Json MicChannel::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["number"] = jText(number);
    j["roleId"] = jText(roleId);
    j["actor"] = jText(actor);
    j["pack"] = jText(pack);
    j["freq"] = jText(freq);
    j["battery"] = jText(battery);
    j["note"] = jText(note);
    // Having no entries is the usual state of a channel that nobody set by hand, and it leaves no
    // key.
    if (!szenen.isEmpty()) {
        Json s = Json::object();
        // Entries with false are written too, because closed by hand differs from a scene without
        // an entry. toStdString gives UTF-8, the encoding fromStdString expects on reading.
        for (const auto& [szene, offen] : szenen) s[szene.toStdString()] = offen;
        j["szenen"] = std::move(s);
    }
    return j;
}

// ---------------------------------------------------------------------------
// TonEingang, TonAusgang, Stagebox, StageplotPlatz

TonEingang TonEingang::fromJson(const Json& j) {
    const JsonLeser l(j, "TonEingang");
    return TonEingang{
        .id = l.id(),
        .kanal = l.text("kanal"),
        .quelle = l.text("quelle"),
        .mikrofon = l.text("mikrofon"),
        .stativ = l.text("stativ"),
        .stagebox = l.text("stagebox"),
        .buchse = l.text("buchse"),
        .phantom = l.boolean("phantom"),
        .notiz = l.text("notiz"),
        .funk = l.text("funk"),
        .platz = l.text("platz"),
    };
}

Json TonEingang::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["kanal"] = jText(kanal);
    j["quelle"] = jText(quelle);
    j["mikrofon"] = jText(mikrofon);
    j["stativ"] = jText(stativ);
    j["stagebox"] = jText(stagebox);
    j["buchse"] = jText(buchse);
    j["notiz"] = jText(notiz);  // before "phantom", unlike the field order
    // Only true is stored; a missing key stands for false.
    if (phantom) j["phantom"] = true;
    tvTextWennNichtLeer(j, "funk", funk);
    tvTextWennNichtLeer(j, "platz", platz);
    return j;
}

TonAusgang TonAusgang::fromJson(const Json& j) {
    const JsonLeser l(j, "TonAusgang");
    return TonAusgang{
        .id = l.id(),
        .weg = l.text("weg"),
        .art = l.text("art"),
        .fuer = l.text("fuer"),
        .geraet = l.text("geraet"),
        .stagebox = l.text("stagebox"),
        .buchse = l.text("buchse"),
        .platz = l.text("platz"),
        .notiz = l.text("notiz"),
    };
}

// The first four keys are present in every output, even when empty; the remaining ones appear only
// with a text.
Json TonAusgang::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["weg"] = jText(weg);
    j["art"] = jText(art);
    j["fuer"] = jText(fuer);
    tvTextWennNichtLeer(j, "geraet", geraet);
    tvTextWennNichtLeer(j, "stagebox", stagebox);
    tvTextWennNichtLeer(j, "buchse", buchse);
    tvTextWennNichtLeer(j, "platz", platz);
    tvTextWennNichtLeer(j, "notiz", notiz);
    return j;
}

Stagebox Stagebox::fromJson(const Json& j) {
    const JsonLeser l(j, "Stagebox");
    // The fallbacks 16 and 0 repeat the member defaults in the header; change both places
    // together, or a new box and one read without these keys would differ.
    return Stagebox{
        .id = l.id(),
        .name = l.text("name"),
        .ort = l.text("ort"),
        .buchsen = l.truncated("buchsen", 16),
        .ausgaenge = l.truncated("ausgaenge", 0),
    };
}

Json Stagebox::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["name"] = jText(name);
    j["ort"] = jText(ort);
    // Written even when 0, because a missing key would come back as 16.
    j["buchsen"] = buchsen;
    // A box without outputs gets no key, which reads back as 0.
    if (ausgaenge > 0) j["ausgaenge"] = ausgaenge;
    return j;
}

StageplotPlatz StageplotPlatz::fromJson(const Json& j) {
    const JsonLeser l(j, "StageplotPlatz");
    // A place without a position lands in the middle of the plot, at 0.5 / 0.5, as a newly made
    // one does.
    return StageplotPlatz{
        .id = l.id(),
        .name = l.text("name"),
        .art = l.text("art", QStringLiteral("platz")),
        .x = l.real("x", 0.5),
        .y = l.real("y", 0.5),
    };
}

Json StageplotPlatz::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["name"] = jText(name);
    // Kept unconditional: an empty kind left out here would turn into "platz" on the next reading.
    j["art"] = jText(art);
    j["x"] = jReal(x);
    j["y"] = jReal(y);
    return j;
}

// ---------------------------------------------------------------------------
// VideoOutput

VideoOutput VideoOutput::fromJson(const Json& j) {
    const JsonLeser l(j, "VideoOutput");
    return VideoOutput{
        .id = l.id(),
        .device = l.text("device"),
        .surface = l.text("surface"),
        .resolution = l.text("resolution"),
        .signal = l.text("signal"),
        .note = l.text("note"),
        .szenen = tvSzenenTexte(l),
    };
}

Json VideoOutput::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["device"] = jText(device);
    j["surface"] = jText(surface);
    j["resolution"] = jText(resolution);
    j["signal"] = jText(signal);
    j["note"] = jText(note);
    // As with the microphone channels, no entries means no key.
    if (!szenen.isEmpty()) j["szenen"] = jTextMap(szenen);
    return j;
}

// ---------------------------------------------------------------------------
// PropItem, Umzug

PropItem PropItem::fromJson(const Json& j) {
    const JsonLeser l(j, "PropItem");
    l.arrayOderNull("rollen");  // the list must be a list; only its elements are filtered
    return PropItem{
        .id = l.id(),
        .name = l.text("name"),
        .photo = l.text("photo"),
        .bereitstellung = l.text("bereitstellung"),
        .abgang = l.text("abgang"),
        .verantwortlich = l.text("verantwortlich"),
        .status = l.text("status", QStringLiteral("offen")),
        .szene = l.text("szene"),
        .cueId = l.text("cueId"),
        .rollen = l.texteGefiltert("rollen"),
    };
}

Json PropItem::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["name"] = jText(name);
    tvTextWennNichtLeer(j, "photo", photo);
    j["bereitstellung"] = jText(bereitstellung);
    j["abgang"] = jText(abgang);
    j["verantwortlich"] = jText(verantwortlich);
    // Stored even when empty or "offen"; if it were skipped, an empty status would come back as
    // "offen".
    j["status"] = jText(status);
    tvTextWennNichtLeer(j, "szene", szene);
    tvTextWennNichtLeer(j, "cueId", cueId);
    // An item without roles gets no key instead of an empty list.
    if (!rollen.isEmpty()) j["rollen"] = jTexte(rollen);
    return j;
}

Umzug Umzug::fromJson(const Json& j) {
    const JsonLeser l(j, "Umzug");
    // The two durations stay optional instead of falling back to 0, so that "not known" and "no
    // time at all" remain different.
    return Umzug{
        .id = l.id(),
        .rolle = l.text("rolle"),
        .vorSzene = l.text("vorSzene"),
        .kostuem = l.text("kostuem"),
        .ort = l.text("ort"),
        .helfer = l.text("helfer"),
        .noetig = l.truncatedOderNull("noetig"),
        .zeit = l.truncatedOderNull("zeit"),
        .notiz = l.text("notiz"),
        .cueId = l.text("cueId"),
        .art = l.text("art"),
        .von = l.text("von"),
    };
}

Json Umzug::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["rolle"] = jText(rolle);
    j["vorSzene"] = jText(vorSzene);
    j["kostuem"] = jText(kostuem);
    j["ort"] = jText(ort);
    j["helfer"] = jText(helfer);
    // A duration of 0 is stored as 0. An unset one leaves no key and is unset again after reading;
    // for "zeit" that is what asks for the value from the prompt book.
    tvGanzzahlWennGesetzt(j, "noetig", noetig);
    tvGanzzahlWennGesetzt(j, "zeit", zeit);
    j["notiz"] = jText(notiz);
    // The last three texts appear only when set, so a plain backstage change without a cue has
    // none of these keys.
    tvTextWennNichtLeer(j, "cueId", cueId);
    tvTextWennNichtLeer(j, "art", art);
    tvTextWennNichtLeer(j, "von", von);
    return j;
}

}  // namespace kulisso
