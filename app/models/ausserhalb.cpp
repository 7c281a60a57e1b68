/*
 * Turns the house profile, the show-control targets and the trash entries into JSON and back, with
 * one reader and one writer per record. The two sides are tied only by their key strings, so a key
 * renamed on one side alone loses its value at the next load. Optional keys are left out by the
 * writers when they hold nothing, and the readers supply the fallback. A trash entry can be
 * refused as a whole, which is why its reader returns an optional while the others return a
 * record.
 */
#include "models/ausserhalb.h"

#include "models/json_filter.h"

namespace kulisso {

// ---- House profile -------------------------------------------------------------

HouseStage HouseStage::fromJson(const Json& j) {
    const JsonLeser l(j, "HouseStage");
    HouseStage s;
    s.id = l.id();
    s.name = l.text("name");
    s.seats = l.text("seats");
    return s;
}

Json HouseStage::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["name"] = jText(name);
    o["seats"] = jText(seats);
    return o;
}

HousePerson HousePerson::fromJson(const Json& j) {
    const JsonLeser l(j, "HousePerson");
    HousePerson p;
    p.id = l.id();
    p.name = l.text("name");
    p.funktion = l.text("funktion");
    return p;
}

Json HousePerson::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["name"] = jText(name);
    o["funktion"] = jText(funktion);
    return o;
}

HouseProfile HouseProfile::fromJson(const Json& j) {
    const JsonLeser l(j, "HouseProfile");
    HouseProfile h;
    h.name = l.text("name");
    h.stages = l.liste<HouseStage>("stages");
    h.contacts = l.liste<Contact>("contacts");
    h.ensemble = l.liste<HousePerson>("ensemble");
    // Elements that are not objects are skipped; an object that cannot be read fails the
    // whole profile like any other list, so no appointment type vanishes on the next save.
    h.terminTypen = objekteGefiltert<ScheduleTypeDef>(l, "terminTypen");
    return h;
}

Json HouseProfile::toJson() const {
    Json o = Json::object();
    o["name"] = jText(name);
    o["stages"] = jListe(stages);
    o["contacts"] = jListe(contacts);
    o["ensemble"] = jListe(ensemble);
    if (!terminTypen.isEmpty()) o["terminTypen"] = jListe(terminTypen);
    return o;
}

// ---- Show-control target -------------------------------------------------------

const QList<ScProtokoll> scProtokolle = {
    {"qlab", "QLab (OSC)"},
    {"eos", "ETC EOS (OSC)"},
    {"ma3", "grandMA3 (OSC)"},
    {"ma2", "grandMA2 (OSC)"},
    {"ableton", "Ableton (AbletonOSC)"},
    {"resolume", "Resolume (OSC)"},
    {"millumin", "Millumin (OSC)"},
    {"yamaha", "Yamaha CL/QL/TF/Rivage (RCP)"},
    {"x32", "Behringer/Midas X32/M32 (OSC)"},
    {"digico", "DiGiCo SD/Quantum (OSC)"},
    {"watchout", "Watchout (TCP)"},
    {"pjlink", "Beamer · PJLink (TCP)"},
    {"osc", "OSC (generisch)"},
    {"msc", "MIDI Show Control"},
    {"midi", "MIDI Note/CC (Ableton)"},
};

ScTarget ScTarget::fromJson(const Json& j) {
    const JsonLeser l(j, "ScTarget");
    ScTarget t;
    t.enabled = l.boolean("enabled");
    // The fallbacks here repeat the member initialisers of `ScTarget`. Change both together,
    // otherwise a target read without a key differs from a newly made one, for example in its port
    // 53000.
    t.protocol = l.text("protocol", QStringLiteral("osc"));
    t.host = l.text("host", QStringLiteral("127.0.0.1"));
    t.port = l.truncated("port", 53000);
    t.midiPort = l.text("midiPort");
    t.midiChannel = l.truncated("midiChannel", 1);
    t.mscDevice = l.truncated("mscDevice", 0);
    t.mscFormat = l.truncated("mscFormat", 127);
    t.eosList = l.text("eosList", QStringLiteral("1"));
    t.oscPrefix = l.text("oscPrefix");
    t.maSeq = l.text("maSeq");
    t.useTcp = l.boolean("useTcp");
    // Without its own status flag a target takes status exactly when it is switched on.
    t.abfragen = l.hat("abfragen") ? l.boolean("abfragen") : t.enabled;
    return t;
}

Json ScTarget::toJson() const {
    Json o = Json::object();
    o["enabled"] = enabled;
    o["protocol"] = jText(protocol);
    o["host"] = jText(host);
    o["port"] = port;
    o["midiPort"] = jText(midiPort);
    o["midiChannel"] = midiChannel;
    o["mscDevice"] = mscDevice;
    o["mscFormat"] = mscFormat;
    o["eosList"] = jText(eosList);
    // Left out at their initial values (empty, empty, false), so a reader meets these three keys
    // only when the user has set something.
    if (!oscPrefix.isEmpty()) o["oscPrefix"] = jText(oscPrefix);
    if (!maSeq.isEmpty()) o["maSeq"] = jText(maSeq);
    if (useTcp) o["useTcp"] = true;
    // Written even when false: a missing key is read as the value of `enabled`, so a target with
    // `enabled` true and `abfragen` false would come back with polling on.
    o["abfragen"] = abfragen;
    return o;
}

// ---- Trash ---------------------------------------------------------------------

std::optional<PapierkorbEintrag> PapierkorbEintrag::fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const JsonLeser l(j, "PapierkorbEintrag");
    const Json* id = l.wert("id");
    const Json* json = l.wert("json");
    // The pointers are tested before they are followed. Only a missing key or a value of another
    // type is refused; an empty text passes.
    if (!id || !id->is_string() || !json || !json->is_string()) return std::nullopt;
    PapierkorbEintrag e;
    e.id = qText(*id);
    e.name = l.text("name");
    // A date that cannot be read is not worth losing the entry for: it takes the time
    // of reading, as a new entry would.
    if (l.hat("geloescht")) {
        // Forgives only a text that is no date. A value of another type still ends the whole read
        // with a type error.
        if (auto z = isoZeitLesen(l.text("geloescht"))) e.geloescht = *z;
    }
    e.json = qText(*json);
    // A link that is not an object is dropped and the entry kept. An object is copied whole, so
    // keys this code does not know survive the next save.
    if (const Json* link = l.wert("link"); link && link->is_object()) e.link = *link;
    e.ordner = l.textOderNull("ordner");
    return e;
}

Json PapierkorbEintrag::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["name"] = jText(name);
    o["geloescht"] = jText(isoZeitText(geloescht));
    // The production goes out as one text value, not as nested JSON, so even one that cannot be
    // parsed is kept unchanged.
    o["json"] = jText(json);
    if (link) o["link"] = *link;
    if (ordner) o["ordner"] = jText(*ordner);
    return o;
}

}  // namespace kulisso
