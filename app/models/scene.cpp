/*
 * Turns the cue planner's records into JSON and back, and answers small lookups on departments,
 * statuses, tag texts and days. Each record has three matching paths: `fromJson` reads through a
 * `JsonLeser`, `toJson` builds a tree, and `schreibeJson` writes the same keys in the same order
 * to a `JsonSchreiber`. A new or renamed field therefore has to change in all three. Records nest:
 * a scene reads and writes its cues, a cue its focus points, a section its tags. Values equal to
 * their default are sometimes left out on writing, which works only while `fromJson` falls back to
 * that same default.
 */
#include "models/scene.h"

#include "l10n/app_localizations.h"

#include <QRegularExpression>

namespace kulisso {

// ---- Departments -------------------------------------------------------------

namespace {

// One row of the department table. `code` is the text stored in records; the other columns are
// only looked up from it. The pointers refer to string literals, so a row owns nothing.
struct GewerkZeile {
    const char* code;
    const char* buchstabe;
    const char* de;
    const char* en;
    int64_t farbe;
};

// The row order is the order `gewerkCodes` hands out. The colours need 64 bits to stay positive:
// 0xFFFFC107 is 4294951175, beyond a signed 32-bit value.
constexpr std::array<GewerkZeile, 6> kGewerke = {{
    {"licht", "Q", "Licht", "Lighting", 0xFFFFC107},
    {"audio", "A", "Audio", "Audio", 0xFF4CAF50},
    {"video", "V", "Video", "Video", 0xFF2196F3},
    {"technik", "T", "Technik", "Stage", 0xFF7C4DFF},
    {"requisiten", "R", "Requisiten", "Props", 0xFFFF7043},
    {"sonstige", "S", "Sonstige", "Other", 0xFF90A4AE},
}};

// Exact, case-sensitive search over the six rows. The pointer leads into the constant table and so
// stays valid for the whole run; nullptr means an unknown code, and each caller picks its own
// fallback for that.
const GewerkZeile* gewerkZeile(const QString& code) {
    for (const GewerkZeile& z : kGewerke)
        if (code == QLatin1String(z.code)) return &z;
    return nullptr;
}

}  // namespace

const QStringList& gewerkCodes() {
    // Built from the table on the first call and kept, so the returned reference stays valid and a
    // row added to the table appears here by itself.
    static const QStringList codes = [] {
        QStringList l;
        for (const GewerkZeile& z : kGewerke) l << QString::fromLatin1(z.code);
        return l;
    }();
    return codes;
}

QString gewerkBuchstabe(const QString& gewerk) {
    const GewerkZeile* z = gewerkZeile(gewerk);
    // An unknown code shares "Q" with licht, so a letter cannot be turned back into a code with
    // certainty.
    return QString::fromLatin1(z ? z->buchstabe : "Q");
}

QString gewerkLabel(const AppLocalizations& l10n, const QString& gewerk) {
    const GewerkZeile* z = gewerkZeile(gewerk);
    // Handing back the raw code keeps a department that is not in the table visible under its
    // stored name.
    if (!z) return gewerk;
    return l10n.waehle(QString::fromUtf8(z->de), QString::fromUtf8(z->en));
}

int64_t gewerkFarbe(const QString& gewerk) {
    const GewerkZeile* z = gewerkZeile(gewerk);
    return z ? z->farbe : kAkzentFarbe;
}

const QStringList& cueStatusWerte() {
    // The first entry is also the default status of a new `Cue` and the fallback in
    // `Cue::fromJson`.
    static const QStringList werte = {QStringLiteral("idee"), QStringLiteral("draft"), QStringLiteral("fix"),
                                      QStringLiteral("final")};
    return werte;
}

// ---- Small text helpers ------------------------------------------------------

QString tagAnzeige(const QString& gespeichert) {
    static const std::array<std::pair<const char*, const char*>, 5> umlaute = {{
        {"Oeffnen", "Öffnen"},
        {"Schliessen", "Schließen"},
        {"Uebergabe", "Übergabe"},
        {"gruen", "grün"},
        {"weiss", "weiß"},
    }};
    // Compares the whole text with upper and lower case: "gruen" becomes "grün", but "Gruen" or
    // "gruen hell" comes back as stored. The result is for display; the stored text is not
    // changed.
    for (const auto& [alt, neu] : umlaute)
        if (gespeichert == QLatin1String(alt)) return QString::fromUtf8(neu);
    return gespeichert;
}

bool markerFeuert(const QString& typ) { return typ == QLatin1String("cue"); }

std::optional<QString> tagText(const std::optional<QDate>& tag) {
    // An empty optional and an invalid `QDate` both give nullopt. Below, the widths of 4, 2 and 2
    // fill with zeros, so 5 March of year 33 becomes "0033-03-05".
    if (!tag || !tag->isValid()) return std::nullopt;
    // QDate::toString pads the year only to the digits it has; write it ourselves.
    return QStringLiteral("%1-%2-%3")
        .arg(tag->year(), 4, 10, QLatin1Char('0'))
        .arg(tag->month(), 2, 10, QLatin1Char('0'))
        .arg(tag->day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> tagLesenText(const QString& text) {
    // Extended ("2024-03-05T23:30:00.5+01:00") and basic ("20240305T233000Z") forms;
    // a blank may stand for the "T"; the time may stop after hours or minutes.
    static const QRegularExpression iso(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,]\d+)?)?)?)"
        R"(( ?[zZ]| ?[-+]\d\d(?::?\d\d)?)?)?$)"));
    // Groups 1 to 3 are year, month and day, 4 to 6 hours, minutes and seconds, 7 the offset. In
    // the basic form the year first grabs six digits and then gives some back: "20240305" tries
    // "202403", then "20240", and fits only with "2024", "03", "05". Group 7 is matched but not
    // read, which is why an offset cannot move the day.
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // Optional groups that took no part in the match are empty and yield `def`: "2024-03-05T23"
    // gives hour 23, minute 0 and second 0.
    const auto zahl = [&m](int n, int def) {
        const QStringView s = m.capturedView(n);
        return s.isEmpty() ? def : s.toInt();
    };
    // The pattern only checks that there are digits, so the ranges are tested here:
    // "2024-03-05T24:00" and a second of 60 give no date, although the time is not used further.
    if (zahl(4, 0) > 23 || zahl(5, 0) > 59 || zahl(6, 0) > 59) return std::nullopt;
    // An impossible day (2024-02-30, month 13) is no date rather than some other day.
    const QDate d(zahl(1, 0), zahl(2, 0), zahl(3, 0));
    // This also turns away year 0, which `QDate` does not know: "0000-01-01" gives none.
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QDate> tagLesen(const Json& wert) {
    // A number, null or object gives none instead of an exception, unlike the strict map readers
    // below.
    if (!wert.is_string()) return std::nullopt;
    return tagLesenText(qText(wert));
}

// ---- Shared readers of this file ---------------------------------------------

namespace {

// A text-to-text map given as a bare object (list element); every value a text.
OrdMap<QString> szeneTextMapLesen(const Json& o, const std::string& pfad) {
    // `o` must be an object, since `it.key()` has no meaning for list elements; `szeneFilterLesen`
    // checks that first. The first value that is not a text ends the whole read. With `pfad`
    // ending in "filters[1]" and the key "brand", the error names "filters[1].brand".
    OrdMap<QString> r;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().is_string())
            throw JsonTypFehler(pfad + "." + it.key(),
                                "Text erwartet, " + jsonTypName(it.value()).toStdString() + " gefunden");
        r.insert(QString::fromStdString(it.key()), qText(it.value()));
    }
    return r;
}

// A list of text-to-text maps: every element an object whose values are texts.
QList<OrdMap<QString>> szeneFilterLesen(const JsonLeser& l, const char* key) {
    QList<OrdMap<QString>> r;
    const Json* a = l.arrayOderNull(key);
    // No array to read means no filters: the result is an empty list, not an error.
    if (!a) return r;
    for (size_t i = 0; i < a->size(); ++i) {
        const Json& e = (*a)[i];
        const std::string pfad = l.pfad(key) + "[" + std::to_string(i) + "]";
        // One wrong element fails the whole list rather than being skipped, so nothing is silently
        // lost at the next save. The index in the path counts from 0.
        if (!e.is_object())
            throw JsonTypFehler(pfad, "Objekt erwartet, " + jsonTypName(e).toStdString() + " gefunden");
        r.append(szeneTextMapLesen(e, pfad));
    }
    return r;
}

// Used by `Cue::toJson` and `Scene::toJson`. Their `schreibeJson` counterparts loop over the maps
// themselves, so a change of the format has to be made there too.
Json szeneFilterSchreiben(const QList<OrdMap<QString>>& l) {
    Json a = jListeMitPlatz(size_t(l.size()));
    for (const auto& m : l) a.push_back(jTextMap(m));
    return a;
}

// A "tested" list of texts: a list gives its text elements, any other value none.
std::optional<QStringList> szeneTexteGetestet(const JsonLeser& l, const char* key) {
    const Json* v = l.wert(key);
    // nullopt and an empty list mean different things to the callers. A missing key or a value
    // such as "a" gives nullopt, while [1, 2] gives an empty list and [1, "a"] gives just "a".
    if (!v || !v->is_array()) return std::nullopt;
    QStringList r;
    for (const Json& e : *v)
        if (e.is_string()) r << qText(e);
    return r;
}

// An unset value becomes JSON null, so the key stays in the object.
Json szeneOptReal(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

// A required number: missing or null is an error like a wrong type.
const Json& szenePflicht(const JsonLeser& l, const char* key) {
    const Json* v = l.wert(key);
    // Relies on `fehler` not returning, because `v` is dereferenced right after it.
    if (!v) l.fehler(key, "Pflichtfeld fehlt");
    return *v;
}

}  // namespace

// ---- FocusPoint --------------------------------------------------------------

FocusPoint FocusPoint::fromJson(const Json& j) {
    const JsonLeser l(j, "FocusPoint");
    // The three checks run before any value is read, so an incomplete point is an error and does
    // not end up at 0, 0 with colour 0. If several keys are missing, the first in this order is
    // reported. `intensity` is not checked and has the fallback 1.0.
    szenePflicht(l, "x");
    szenePflicht(l, "y");
    szenePflicht(l, "color");
    // Designated initialisers have to follow the order of the declarations in the struct, so
    // moving a member there means moving its line here.
    return FocusPoint{
        .id = l.id(),
        .x = l.real("x"),
        .y = l.real("y"),
        .color = l.integer("color"),
        .filterBrand = l.text("filterBrand"),
        .filterCode = l.text("filterCode"),
        .intensity = l.real("intensity", 1.0),
    };
}

Json FocusPoint::toJson() const {
    // 7 is the number of keys added below; a new key has to raise it.
    Json j = jObjekt(7);
    jDazu(j, "id", jText(id));
    jDazu(j, "x", jReal(x));
    jDazu(j, "y", jReal(y));
    jDazu(j, "color", color);
    jDazu(j, "filterBrand", jText(filterBrand));
    jDazu(j, "filterCode", jText(filterCode));
    jDazu(j, "intensity", jReal(intensity));
    return j;
}

// Keys and their order have to stay those of `toJson`. A point is part of a cue, whose streamed
// text is meant to equal the dump of its tree.
void FocusPoint::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("x");
    w.real(x);
    w.schluessel("y");
    w.real(y);
    w.schluessel("color");
    w.ganz(color);
    w.schluessel("filterBrand");
    w.text(filterBrand);
    w.schluessel("filterCode");
    w.text(filterCode);
    w.schluessel("intensity");
    w.real(intensity);
    w.objektZu();
}

// ---- Cue ---------------------------------------------------------------------

Cue Cue::fromJson(const Json& j) {
    const JsonLeser l(j, "Cue");
    // Read ahead of the cue itself because a map of lists needs its own loops and error paths; it
    // is moved into the cue at the end.
    OrdMap<QStringList> tagValues;
    if (const Json* o = l.objektOderNull("tagValues")) {
        for (auto it = o->begin(); it != o->end(); ++it) {
            const std::string pfad = l.pfad("tagValues") + "." + it.key();
            // Strict: even null for a section's labels is an error, as is a label that is not a
            // text. This differs from `rollen`, where unfitting values are passed over.
            if (!it.value().is_array())
                throw JsonTypFehler(pfad, "Liste erwartet, " + jsonTypName(it.value()).toStdString() + " gefunden");
            QStringList labels;
            for (const Json& e : it.value()) {
                if (!e.is_string())
                    throw JsonTypFehler(pfad, "Text erwartet, " + jsonTypName(e).toStdString() + " gefunden");
                labels << qText(e);
            }
            // A section with an empty list keeps its entry, so it is written back as well.
            tagValues.insert(QString::fromStdString(it.key()), std::move(labels));
        }
    }
    // The fallbacks repeat the member defaults in the header. "licht" matters most: both writers
    // leave out `gewerk` for that value, so another fallback here would move stored lighting cues
    // to a different department.
    return Cue{
        .id = l.id(),
        .num = l.text("num", QStringLiteral("1")),
        .gewerk = l.text("gewerk", QStringLiteral("licht")),
        .title = l.text("title"),
        .status = l.text("status", QStringLiteral("idee")),
        .notes = l.text("notes"),
        .gbId = l.text("gbId"),
        .fadeIn = l.realOderNull("fadeIn"),
        .fadeOut = l.realOderNull("fadeOut"),
        .fadeDelay = l.realOderNull("fadeDelay"),
        .fadeLinked = l.boolean("fadeLinked", true),
        .filterBrand = l.text("filterBrand"),
        .filterCode = l.text("filterCode"),
        .filters = szeneFilterLesen(l, "filters"),
        .focusPoints = l.liste<FocusPoint>("focusPoints"),
        .tagValues = std::move(tagValues),
        .linkedCueIds = l.texte("linkedCueIds"),
        .lengthMs = l.integer("lengthMs"),
        .props = l.textMap("props"),
        .extTrigger = l.text("extTrigger"),
        .extTarget = l.text("extTarget"),
        .position = l.text("position"),
        .schild = l.text("schild"),
        .rollen = szeneTexteGetestet(l, "rollen"),
    };
}

Json Cue::toJson() const {
    // Room for exactly the keys written (15 always, the rest when set), as the library
    // takes it for a copy of the tree; room for all 24 would be over a kilobyte a cue.
    const bool vonLicht = gewerk == QLatin1String("licht");
    // Each condition counts as 0 or 1 and has to mirror an `if` below. An audio cue with
    // `lengthMs` 5000 and `rollen` set, the other optional fields being empty, gets 15 + 1 + 1 + 1
    // = 18.
    Json j = jObjekt(15 + !vonLicht + !linkedCueIds.isEmpty() + (lengthMs > 0) + !props.isEmpty() +
                     !extTrigger.isEmpty() + !extTarget.isEmpty() + !position.isEmpty() + !schild.isEmpty() +
                     rollen.has_value());
    jDazu(j, "id", jText(id));
    jDazu(j, "num", jText(num));
    jDazu(j, "title", jText(title));
    jDazu(j, "status", jText(status));
    if (!vonLicht) jDazu(j, "gewerk", jText(gewerk));
    jDazu(j, "notes", jText(notes));
    jDazu(j, "gbId", jText(gbId));
    jDazu(j, "fadeIn", szeneOptReal(fadeIn));
    jDazu(j, "fadeOut", szeneOptReal(fadeOut));
    jDazu(j, "fadeDelay", szeneOptReal(fadeDelay));
    jDazu(j, "fadeLinked", fadeLinked);
    jDazu(j, "filterBrand", jText(filterBrand));
    jDazu(j, "filterCode", jText(filterCode));
    jDazu(j, "filters", szeneFilterSchreiben(filters));
    jDazu(j, "focusPoints", jListe(focusPoints));
    // A map's keys keep `operator[]`: two that differ only in lone surrogates become
    // one key in UTF-8.
    Json tv = jObjekt(size_t(tagValues.size()));
    for (const auto& [sektion, labels] : tagValues) tv[utf8Text(sektion)] = jTexte(labels);
    jDazu(j, "tagValues", std::move(tv));
    if (!linkedCueIds.isEmpty()) jDazu(j, "linkedCueIds", jTexte(linkedCueIds));
    // 0 stands for not set, and a negative length is left out in the same way.
    if (lengthMs > 0) jDazu(j, "lengthMs", lengthMs);
    if (!props.isEmpty()) jDazu(j, "props", jTextMap(props));
    if (!extTrigger.isEmpty()) jDazu(j, "extTrigger", jText(extTrigger));
    if (!extTarget.isEmpty()) jDazu(j, "extTarget", jText(extTarget));
    if (!position.isEmpty()) jDazu(j, "position", jText(position));
    if (!schild.isEmpty()) jDazu(j, "schild", jText(schild));
    // Tests for presence, not content: an empty list is written, since it differs from none, where
    // the planner suggests the roles.
    if (rollen) jDazu(j, "rollen", jTexte(*rollen));
    return j;
}

// Follows `toJson` key by key, with the same conditions for optional fields; `gewerk` sits between
// `status` and `notes` in both. Every value needs its `schluessel` call directly before it, and
// every `objektAuf` or `listeAuf` its matching close.
void Cue::schreibeJson(JsonSchreiber& w) const {
    // The counterpart of `szeneOptReal`: an unset fade writes null after its key. Leaving the
    // value out would leave a key without one.
    const auto optReal = [&w](const std::optional<double>& v) {
        if (v)
            w.real(*v);
        else
            w.nichts();
    };
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("num");
    w.text(num);
    w.schluessel("title");
    w.text(title);
    w.schluessel("status");
    w.text(status);
    if (gewerk != QLatin1String("licht")) {
        w.schluessel("gewerk");
        w.text(gewerk);
    }
    w.schluessel("notes");
    w.text(notes);
    w.schluessel("gbId");
    w.text(gbId);
    w.schluessel("fadeIn");
    optReal(fadeIn);
    w.schluessel("fadeOut");
    optReal(fadeOut);
    w.schluessel("fadeDelay");
    optReal(fadeDelay);
    w.schluessel("fadeLinked");
    w.wahrheit(fadeLinked);
    w.schluessel("filterBrand");
    w.text(filterBrand);
    w.schluessel("filterCode");
    w.text(filterCode);
    w.schluessel("filters");
    w.listeAuf();
    for (const auto& m : filters) w.textMap(m);
    w.listeZu();
    w.schluessel("focusPoints");
    w.liste(focusPoints);
    w.schluessel("tagValues");
    w.objektAuf();
    for (const auto& [sektion, labels] : tagValues) {
        w.schluessel(sektion);
        w.texte(labels);
    }
    w.objektZu();
    if (!linkedCueIds.isEmpty()) {
        w.schluessel("linkedCueIds");
        w.texte(linkedCueIds);
    }
    if (lengthMs > 0) {
        w.schluessel("lengthMs");
        w.ganz(lengthMs);
    }
    if (!props.isEmpty()) {
        w.schluessel("props");
        w.textMap(props);
    }
    if (!extTrigger.isEmpty()) {
        w.schluessel("extTrigger");
        w.text(extTrigger);
    }
    if (!extTarget.isEmpty()) {
        w.schluessel("extTarget");
        w.text(extTarget);
    }
    if (!position.isEmpty()) {
        w.schluessel("position");
        w.text(position);
    }
    if (!schild.isEmpty()) {
        w.schluessel("schild");
        w.text(schild);
    }
    // An empty list is written here as well, as in `toJson`.
    if (rollen) {
        w.schluessel("rollen");
        w.texte(*rollen);
    }
    w.objektZu();
}

// `num` is appended as stored. A cue "7" of an unknown department shows as "Q7", just like a
// lighting cue.
QString Cue::displayNum() const { return gewerkBuchstabe(gewerk) + num; }

QString Cue::schildText() const {
    // Trimming happens only for display. A `schild` of blanks alone counts as empty and falls back
    // to the number, yet it is still saved as typed.
    const QString s = schild.trimmed();
    return s.isEmpty() ? displayNum() : s;
}

// ---- Scene -------------------------------------------------------------------

Scene Scene::fromJson(const Json& j) {
    const JsonLeser l(j, "Scene");
    // `startNummer` has no fallback number, so a scene without one stays distinct from a scene
    // that starts at 0.
    return Scene{
        .id = l.id(),
        .title = l.text("title"),
        .notes = l.text("notes"),
        .gbId = l.text("gbId"),
        .filters = szeneFilterLesen(l, "filters"),
        .cues = l.liste<Cue>("cues"),
        .startNummer = l.realOderNull("startNummer"),
    };
}

Json Scene::toJson() const {
    // Six keys are always written; `startNummer` is the possible seventh.
    Json j = jObjekt(7);
    jDazu(j, "id", jText(id));
    jDazu(j, "title", jText(title));
    jDazu(j, "notes", jText(notes));
    jDazu(j, "gbId", jText(gbId));
    jDazu(j, "filters", szeneFilterSchreiben(filters));
    jDazu(j, "cues", jListe(cues));
    // Tests whether a number is set, not its value, so a start number of 0 is kept.
    if (startNummer) jDazu(j, "startNummer", jReal(*startNummer));
    return j;
}

// Same keys and order as `toJson`, including the condition on `startNummer`.
void Scene::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("title");
    w.text(title);
    w.schluessel("notes");
    w.text(notes);
    w.schluessel("gbId");
    w.text(gbId);
    w.schluessel("filters");
    w.listeAuf();
    for (const auto& m : filters) w.textMap(m);
    w.listeZu();
    w.schluessel("cues");
    w.liste(cues);
    if (startNummer) {
        w.schluessel("startNummer");
        w.real(*startNummer);
    }
    w.objektZu();
}

// ---- TagDef and Section ------------------------------------------------------

TagDef TagDef::fromJson(const Json& j) {
    const JsonLeser l(j, "TagDef");
    // A tag without a colour is an error, whereas a missing label is not checked here.
    szenePflicht(l, "color");
    return TagDef{
        .label = l.text("label"),
        .color = l.integer("color"),
        .wirkungen = szeneTexteGetestet(l, "wirkungen"),
    };
}

Json TagDef::toJson() const {
    Json j = jObjekt(3);
    jDazu(j, "label", jText(label));
    jDazu(j, "color", color);
    // An empty list is written too. Dropping it would turn "set by hand to no effects" into "use
    // the suggested effects" at the next read.
    if (wirkungen) jDazu(j, "wirkungen", jTexte(*wirkungen));
    return j;
}

void TagDef::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("label");
    w.text(label);
    w.schluessel("color");
    w.ganz(color);
    if (wirkungen) {
        w.schluessel("wirkungen");
        w.texte(*wirkungen);
    }
    w.objektZu();
}

// The fallback "licht" belongs to the writers below, which omit `gewerk` for exactly that value.
Section Section::fromJson(const Json& j) {
    const JsonLeser l(j, "Section");
    return Section{
        .id = l.id(),
        .label = l.text("label"),
        .gewerk = l.text("gewerk", QStringLiteral("licht")),
        .builtin = l.boolean("builtin"),
        .hidden = l.boolean("hidden"),
        .tags = l.liste<TagDef>("tags"),
        .removed = l.texte("removed"),
    };
}

Json Section::toJson() const {
    // Room for all seven keys; a lighting section uses six, because `gewerk` is left out.
    Json j = jObjekt(7);
    jDazu(j, "id", jText(id));
    jDazu(j, "label", jText(label));
    jDazu(j, "builtin", builtin);
    jDazu(j, "hidden", hidden);
    if (gewerk != QLatin1String("licht")) jDazu(j, "gewerk", jText(gewerk));
    jDazu(j, "tags", jListe(tags));
    jDazu(j, "removed", jTexte(removed));
    return j;
}

// `gewerk` comes after `hidden` here as in `toJson`, not after `label` as in the struct.
void Section::schreibeJson(JsonSchreiber& w) const {
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("label");
    w.text(label);
    w.schluessel("builtin");
    w.wahrheit(builtin);
    w.schluessel("hidden");
    w.wahrheit(hidden);
    if (gewerk != QLatin1String("licht")) {
        w.schluessel("gewerk");
        w.text(gewerk);
    }
    w.schluessel("tags");
    w.liste(tags);
    w.schluessel("removed");
    w.texte(removed);
    w.objektZu();
}

}  // namespace kulisso
