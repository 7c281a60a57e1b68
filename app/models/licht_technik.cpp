/*
 * Translates lighting and rigging records between their structs and Json trees. Each fromJson puts
 * a JsonLeser over the object and fills the struct in one initializer; each toJson starts from an
 * empty object and adds the keys. Some keys are written every time, others only when they hold
 * something, and small file-local helpers carry that choice. Nested records use the same pair of
 * methods, as when a Zug reads its ZugStand entries. The two directions are tied together only by
 * the key strings, so a key changed in one has to change in the other.
 */
#include "models/licht_technik.h"

namespace kulisso {

namespace {

// Names are prefixed so a unity build cannot mix them up with other files' helpers.

void ltTextWennNichtLeer(Json& j, const char* key, const QString& s) {
    // An empty text leaves no key at all, unlike the fields that toJson assigns directly, which
    // appear even as an empty text.
    if (!s.isEmpty()) j[key] = jText(s);
}

// Tests whether a value is present, not what it is: an optional holding 0 is written, an empty one
// leaves the key out.
void ltRealWennGesetzt(Json& j, const char* key, const std::optional<double>& v) {
    if (v) j[key] = jReal(*v);
}

void ltGanzzahlWennGesetzt(Json& j, const char* key, const std::optional<int64_t>& v) {
    // The integer goes in as it is, without jReal, so it stays a whole number in the tree.
    if (v) j[key] = *v;
}

// A number that must be present (missing or null is an error), read as a real.
double ltPflichtReal(const JsonLeser& l, const char* key) {
    // Asked before the read so that a gap is reported under its own message. PlanOrt holds x and y
    // as plain reals and could not express "not set", as its optional winkel can.
    if (!l.hat(key)) l.fehler(key, "Pflichtfeld fehlt");
    return l.real(key);
}

// Reads the places of a fixture, one per plan, keyed by the plan's id. Without a planOrte object
// the map is empty; an entry that is no object is reported as an error, not skipped.
OrdMap<PlanOrt> ltPlanOrteLesen(const JsonLeser& l) {
    OrdMap<PlanOrt> r;
    const Json* o = l.objektOderNull("planOrte");
    if (!o) return r;
    for (auto it = o->begin(); it != o->end(); ++it) {
        const std::string schluessel = "planOrte." + it.key();
        if (!it.value().is_object())
            l.fehler(schluessel.c_str(),
                     "Objekt erwartet, " + jsonTypName(it.value()).toStdString() + " gefunden");
        // The nested reader carries the full path as its record name: for the plan p1 it is
        // "Fixture.planOrte.p1". The string is a local of the loop body, so the pointer handed to
        // e stays valid while e is in use.
        const std::string record = "Fixture." + schluessel;
        const JsonLeser e(it.value(), record.c_str());
        // The braces fix the order of the reads, so a missing x is reported before a missing y.
        // The angle may be absent, and its key is the short "w".
        PlanOrt ort{.x = ltPflichtReal(e, "x"), .y = ltPflichtReal(e, "y"), .winkel = e.realOderNull("w")};
        r.insert(QString::fromStdString(it.key()), ort);
    }
    return r;
}

// Mirrors ltPlanOrteLesen: one object per plan id, with "w" only where an angle is set. An empty
// map would give an empty object; Fixture::toJson leaves the key out before it comes to that.
Json ltPlanOrteSchreiben(const OrdMap<PlanOrt>& m) {
    Json o = Json::object();
    for (const auto& [planId, ort] : m) {
        Json p = Json::object();
        p["x"] = jReal(ort.x);
        p["y"] = jReal(ort.y);
        ltRealWennGesetzt(p, "w", ort.winkel);
        o[planId.toStdString()] = std::move(p);
    }
    return o;
}

// Filtered list of positions: elements that are not objects are skipped; an object
// that cannot be read still fails the read.
QList<ZugStand> ltStaendeLesen(const JsonLeser& l) {
    QList<ZugStand> r;
    const Json* a = l.arrayOderNull("staende");
    if (!a) return r;
    for (size_t i = 0; i < a->size(); ++i) {
        const Json& e = (*a)[i];
        // A skipped element is not kept anywhere, so it is gone once the Zug is written again.
        if (!e.is_object()) continue;
        try {
            r.append(ZugStand::fromJson(e));
        } catch (const JsonTypFehler& f) {
            // The nested read knows only its own ZugStand, so the list and the position are put in
            // front of its error. The position is the one in the stored list: in [null, {...}] an
            // error in the object is reported for index 1, though r is still empty.
            throw f.davor(l.pfad("staende") + "[" + std::to_string(i) + "]");
        }
    }
    return r;
}

OrdMap<double> ltParameterLesen(const JsonLeser& l) {
    OrdMap<double> r;
    const Json* o = l.objektOderNull("parameters");
    if (!o) return r;
    for (auto it = o->begin(); it != o->end(); ++it) {
        const Json& v = it.value();
        // Stricter than ltStaendeLesen: one value that is no number, null included, fails the
        // read. The message names the entry, since the path given is only "parameters".
        if (!v.is_number())
            l.fehler("parameters", "Wert von \"" + it.key() + "\": Zahl erwartet, " +
                                       jsonTypName(v).toStdString() + " gefunden");
        r.insert(QString::fromStdString(it.key()), v.get<double>());
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fixture

QString Fixture::bezeichnung() const {
    // Both parts are trimmed before they are compared, so the name " PAR " with the type "PAR"
    // gives just "PAR". The comparison minds case: "Par" and "PAR" are both shown, joined by the
    // dot. With both empty the result is empty.
    const QString n = name.trimmed();
    const QString t = type.trimmed();
    if (n.isEmpty()) return t;
    if (t.isEmpty() || t == n) return n;
    return n + QStringLiteral(" \u00B7 ") + t;
}

Fixture Fixture::fromJson(const Json& j) {
    const JsonLeser l(j, "Fixture");
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new field goes in at its declared place here.
    return Fixture{
        .id = l.id(),
        .channel = l.text("channel"),
        .name = l.text("name"),
        .type = l.text("type"),
        .position = l.text("position"),
        .orientation = l.text("orientation"),
        .extras = l.textMap("extras"),
        .seite = l.text("seite"),
        .abstand = l.realOderNull("abstand"),
        // Older documents called the rope length "laenge"; it is only read, never written.
        .seil = l.hat("seil") ? l.realOderNull("seil") : l.realOderNull("laenge"),
        .zusatz = l.text("zusatz"),
        .adresse = l.text("adresse"),
        .planX = l.realOderNull("planX"),
        .planY = l.realOderNull("planY"),
        .planWinkel = l.realOderNull("planWinkel"),
        .planOrte = ltPlanOrteLesen(l),
        .planSymbol = l.text("planSymbol"),
        .planFarbe = l.truncatedOderNull("planFarbe"),
    };
}

Json Fixture::toJson() const {
    Json j = Json::object();
    // The keys from "id" to "extras" are written even when empty; those after them only when set.
    // A record's own writer for JsonSchreiber has to keep the same order and conditions, since its
    // bytes must match a dump of this tree.
    j["id"] = jText(id);
    j["channel"] = jText(channel);
    j["name"] = jText(name);
    j["type"] = jText(type);
    j["position"] = jText(position);
    j["orientation"] = jText(orientation);
    j["extras"] = jTextMap(extras);
    ltTextWennNichtLeer(j, "seite", seite);
    ltRealWennGesetzt(j, "abstand", abstand);
    ltRealWennGesetzt(j, "seil", seil);
    ltTextWennNichtLeer(j, "zusatz", zusatz);
    ltTextWennNichtLeer(j, "adresse", adresse);
    // Half a place on the plan is no place: both coordinates or neither.
    if (planX && planY) {
        j["planX"] = jReal(*planX);
        j["planY"] = jReal(*planY);
    }
    // Independent of the place above: an angle is written even when planX and planY were left out.
    ltRealWennGesetzt(j, "planWinkel", planWinkel);
    ltTextWennNichtLeer(j, "planSymbol", planSymbol);
    ltGanzzahlWennGesetzt(j, "planFarbe", planFarbe);
    // Written last, although the struct declares planOrte before planSymbol: the order of the keys
    // is not the order of the members.
    if (!planOrte.isEmpty()) j["planOrte"] = ltPlanOrteSchreiben(planOrte);
    return j;
}

// ---------------------------------------------------------------------------
// ZugStand, Zug

ZugStand ZugStand::fromJson(const Json& j) {
    const JsonLeser l(j, "ZugStand");
    return ZugStand{
        .cue = l.text("cue"),
        .h = l.realOderNull("h"),
        .r = l.text("r"),
        .tag = l.boolean("tag"),
    };
}

Json ZugStand::toJson() const {
    // The cue is written even when empty, the rest only when it says something. A state with the
    // cue "12", h at 0, no r and tag false becomes an object with just "cue" and "h".
    Json j = Json::object();
    j["cue"] = jText(cue);
    ltRealWennGesetzt(j, "h", h);
    ltTextWennNichtLeer(j, "r", r);
    if (tag) j["tag"] = true;
    return j;
}

Zug Zug::fromJson(const Json& j) {
    const JsonLeser l(j, "Zug");
    // Only farbe has a fallback of its own here. As toJson writes it without a condition, a colour
    // filled in from kVorgabeFarbe stands in the document after the next write.
    return Zug{
        .id = l.id(),
        .name = l.text("name"),
        .farbe = l.truncated("farbe", kVorgabeFarbe),
        .gasse = l.boolean("gasse"),
        .traglast = l.realOderNull("traglast"),
        .hoehe = l.realOderNull("hoehe"),
        .staende = ltStaendeLesen(l),
    };
}

Json Zug::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["name"] = jText(name);
    j["farbe"] = farbe;
    if (gasse) j["gasse"] = true;
    ltRealWennGesetzt(j, "traglast", traglast);
    ltRealWennGesetzt(j, "hoehe", hoehe);
    // An empty list leaves the key out, and ltStaendeLesen turns a missing key back into an empty
    // list.
    if (!staende.isEmpty()) j["staende"] = jListe(staende);
    return j;
}

// ---------------------------------------------------------------------------
// RigItem

RigItem RigItem::fromJson(const Json& j) {
    const JsonLeser l(j, "RigItem");
    // height and load are texts, so an entry such as "4,5 m" stays as typed and cannot be
    // calculated with directly; breite and mitteM are optional reals.
    return RigItem{
        .id = l.id(),
        .bar = l.text("bar"),
        .content = l.text("content"),
        .height = l.text("height"),
        .load = l.text("load"),
        .lastSprache = l.text("lastSprache"),
        .note = l.text("note"),
        .breite = l.realOderNull("breite"),
        .mitteM = l.realOderNull("mitteM"),
        .abhaengung = l.text("abhaengung"),
    };
}

Json RigItem::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["bar"] = jText(bar);
    j["content"] = jText(content);
    j["height"] = jText(height);
    j["load"] = jText(load);
    // Stands between "load" and "note" even though it is optional; a separate writer has to put it
    // in the same place.
    ltTextWennNichtLeer(j, "lastSprache", lastSprache);
    j["note"] = jText(note);
    ltRealWennGesetzt(j, "breite", breite);
    ltRealWennGesetzt(j, "mitteM", mitteM);
    ltTextWennNichtLeer(j, "abhaengung", abhaengung);
    return j;
}

// ---------------------------------------------------------------------------
// VerfolgerEinsatz

VerfolgerEinsatz VerfolgerEinsatz::fromJson(const Json& j) {
    const JsonLeser l(j, "VerfolgerEinsatz");
    // Three fields have a default: verfolger, kante and groesse. toJson writes these three
    // unconditionally, so a default taken here becomes an explicit value with the next write.
    return VerfolgerEinsatz{
        .id = l.id(),
        .verfolger = l.text("verfolger", QStringLiteral("V1")),
        .rolleId = l.text("rolleId"),
        .person = l.text("person"),
        .von = l.text("von"),
        .bis = l.text("bis"),
        .wo = l.text("wo"),
        .folie = l.text("folie"),
        .kante = l.text("kante", QStringLiteral("scharf")),
        .groesse = l.text("groesse", QStringLiteral("mittel")),
        .notiz = l.text("notiz"),
        .cueId = l.text("cueId"),
    };
}

Json VerfolgerEinsatz::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["verfolger"] = jText(verfolger);
    ltTextWennNichtLeer(j, "rolleId", rolleId);
    ltTextWennNichtLeer(j, "person", person);
    j["von"] = jText(von);
    j["bis"] = jText(bis);
    ltTextWennNichtLeer(j, "wo", wo);
    ltTextWennNichtLeer(j, "folie", folie);
    j["kante"] = jText(kante);
    j["groesse"] = jText(groesse);
    ltTextWennNichtLeer(j, "notiz", notiz);
    ltTextWennNichtLeer(j, "cueId", cueId);
    return j;
}

// ---------------------------------------------------------------------------
// UmbauAufgabe, Umbau

UmbauAufgabe UmbauAufgabe::fromJson(const Json& j) {
    const JsonLeser l(j, "UmbauAufgabe");
    // The member vonHand is stored under the key "hand", here and in toJson; the names differ, so
    // a search for the member alone misses the key.
    return UmbauAufgabe{
        .id = l.id(),
        .was = l.text("was"),
        .aktion = l.text("aktion"),
        .von = l.text("von"),
        .nach = l.text("nach"),
        .wer = l.text("wer"),
        .cue = l.text("cue"),
        .start = l.truncated("start"),
        .dauer = l.truncatedOderNull("dauer"),
        .vonHand = l.istTrue("hand"),
        .richtung = l.text("richtung"),
    };
}

Json UmbauAufgabe::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["was"] = jText(was);
    j["aktion"] = jText(aktion);
    j["von"] = jText(von);
    j["nach"] = jText(nach);
    j["wer"] = jText(wer);
    j["cue"] = jText(cue);
    // start is written even at 0, while dauer is left out when unset, so a duration of 0 stays
    // distinct from no duration.
    j["start"] = start;
    ltGanzzahlWennGesetzt(j, "dauer", dauer);
    if (vonHand) j["hand"] = true;
    ltTextWennNichtLeer(j, "richtung", richtung);
    return j;
}

Umbau Umbau::fromJson(const Json& j) {
    const JsonLeser l(j, "Umbau");
    // A missing art becomes "offen". soll is optional, so a target of 0 and no target are two
    // different things.
    return Umbau{
        .id = l.id(),
        .cueId = l.text("cueId"),
        .nachSzene = l.text("nachSzene"),
        .art = l.text("art", QStringLiteral("offen")),
        .soll = l.truncatedOderNull("soll"),
        .notiz = l.text("notiz"),
        .aufgaben = l.liste<UmbauAufgabe>("aufgaben"),
    };
}

Json Umbau::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    ltTextWennNichtLeer(j, "cueId", cueId);
    j["nachSzene"] = jText(nachSzene);
    j["art"] = jText(art);
    ltGanzzahlWennGesetzt(j, "soll", soll);
    // Written even when empty, as is the task list below; VerfolgerEinsatz leaves an empty notiz
    // out and Zug an empty staende.
    j["notiz"] = jText(notiz);
    j["aufgaben"] = jListe(aufgaben);
    return j;
}

// ---------------------------------------------------------------------------
// EosChannelLevel, EosCue

EosChannelLevel EosChannelLevel::fromJson(const Json& j) {
    const JsonLeser l(j, "EosChannelLevel");
    return EosChannelLevel{
        .channel = l.text("channel"),
        .intens = l.real("intens"),
        .parameters = ltParameterLesen(l),
    };
}

Json EosChannelLevel::toJson() const {
    Json j = Json::object();
    j["channel"] = jText(channel);
    j["intens"] = jReal(intens);
    Json p = Json::object();
    // With no parameters this adds nothing and "parameters" is written as an empty object, which
    // ltParameterLesen reads back as an empty map.
    for (const auto& [name, wert] : parameters) p[name.toStdString()] = jReal(wert);
    j["parameters"] = std::move(p);
    return j;
}

// Returns copies in the order of channels, so changing the result leaves the cue as it is. The
// bound is strict: of the levels 0, 0.5 and 50 the last two remain.
QList<EosChannelLevel> EosCue::activeChannels() const {
    QList<EosChannelLevel> r;
    for (const EosChannelLevel& c : channels)
        if (c.intens > 0) r.append(c);
    return r;
}

EosCue EosCue::fromJson(const Json& j) {
    const JsonLeser l(j, "EosCue");
    return EosCue{
        .id = l.text("id"),  // the console's cue number: no id is made up when it is missing
        .label = l.text("label"),
        .fadeTime = l.real("fadeTime"),
        .notes = l.text("notes"),
        .channels = l.liste<EosChannelLevel>("channels"),
    };
}

// All five keys are written without a condition, so an empty id, which fromJson accepts, is kept
// as an empty text.
Json EosCue::toJson() const {
    Json j = Json::object();
    j["id"] = jText(id);
    j["label"] = jText(label);
    j["fadeTime"] = jReal(fadeTime);
    j["notes"] = jText(notes);
    j["channels"] = jListe(channels);
    return j;
}

}  // namespace kulisso
