/*
 * Reads and writes the whole production document, supplies its built-in sections and focus
 * colours, and repairs data kept in older shapes. Reading first collects the lists that need
 * filtering, then builds the record in one initialiser, then runs three repairs on it: cue links,
 * safety groups and cost sheets. Writing exists twice, as a Json tree and as a direct stream into
 * a JsonSchreiber, and both follow the same key order and the same rules for leaving keys out. A
 * new field therefore needs the reader and both writers. The table at the end ties department
 * codes to the top-level keys used by the writers.
 */
#include "models/production.h"

#include "models/gewerk_plaene.h"

#include "l10n/app_localizations.h"
#include "models/json_filter.h"

#include <QHash>

#include <algorithm>

namespace kulisso {

// ---- CueNummerung and SicherheitsGruppe --------------------------------------

CueNummerung CueNummerung::fromJson(const Json& j) {
    // The step is held in 1 to 1000 on reading: 0 or -5 becomes 1, and 5000 becomes 1000.
    const JsonLeser l(j, "CueNummerung");
    return CueNummerung{
        .schritt = std::clamp<int64_t>(l.truncated("schritt", 1), 1, 1000),
        .jeSzene = l.istTrue("jeSzene"),
    };
}

// Default values are left out, so a numbering with step 1 that does not restart per scene becomes
// an empty object, which reads back as the same defaults.
Json CueNummerung::toJson() const {
    Json j = jObjekt(2);
    if (schritt != 1) j["schritt"] = schritt;
    if (jeSzene) j["jeSzene"] = true;
    return j;
}

// Gives a changed copy; an argument without a value keeps the present setting. The step is taken
// as passed, since the range is applied in fromJson and not here.
CueNummerung CueNummerung::mit(std::optional<int64_t> s, std::optional<bool> je) const {
    return CueNummerung{.schritt = s.value_or(schritt), .jeSzene = je.value_or(jeSzene)};
}

SicherheitsGruppe SicherheitsGruppe::fromJson(const Json& j) {
    const JsonLeser l(j, "SicherheitsGruppe");
    return SicherheitsGruppe{.id = l.text("id"), .wer = l.text("wer"), .massnahmen = l.text("massnahmen")};
}

// The id is written in any case because fromJson of the production drops a group whose id is
// missing or not a text.
Json SicherheitsGruppe::toJson() const {
    Json j = jObjekt(3);
    j["id"] = jText(id);
    if (!wer.isEmpty()) j["wer"] = jText(wer);
    if (!massnahmen.isEmpty()) j["massnahmen"] = jText(massnahmen);
    return j;
}

// Texts made of blanks count as empty. Both production writers skip such groups, so a group with
// nothing but an id does not survive saving and reading.
bool SicherheitsGruppe::leer() const { return wer.trimmed().isEmpty() && massnahmen.trimmed().isEmpty(); }

// ---- Built-in sections -------------------------------------------------------

namespace {

// One row of the table below: section id, department code, and the label in German and English.
struct SektionsZeile {
    const char* id;
    const char* gewerk;
    const char* de;
    const char* en;
};

// The order carries meaning: the light rows stand first, so that the remaining departments can be
// taken as one run from a start index. The array size has to match the rows, since a row missing
// at the end would be filled with null pointers without a compile error.
constexpr std::array<SektionsZeile, 18> kVorgabeSektionen = {{
    {"moods", "licht", "Stimmung", "Mood"},
    {"colors", "licht", "Farbe", "Colour"},
    {"intensity", "licht", "Intensität", "Intensity"},
    {"tech", "licht", "Technik", "Tech"},
    {"au_typ", "audio", "Typ", "Type"},
    {"au_aktion", "audio", "Aktion", "Action"},
    {"au_quelle", "audio", "Quelle", "Source"},
    {"vi_typ", "video", "Typ", "Type"},
    {"vi_aktion", "video", "Aktion", "Action"},
    {"vi_geraet", "video", "Ausspielgerät", "Playback device"},
    {"te_typ", "technik", "Typ", "Type"},
    {"te_aktion", "technik", "Aktion", "Action"},
    {"te_bereich", "technik", "Bereich", "Area"},
    {"rq_aktion", "requisiten", "Aktion", "Action"},
    {"rq_ort", "requisiten", "Ort", "Place"},
    {"rq_effekt", "requisiten", "Effekt", "Effect"},
    {"so_typ", "sonstige", "Typ", "Type"},
    {"so_prio", "sonstige", "Priorität", "Priority"},
}};
// Number of "licht" rows at the top of the table and thus the index of the first other row,
// "au_typ". It has to change when a light row is added or removed.
constexpr size_t kLichtSektionen = 4;

// Builds sections from row `ab` to the end of the table. With 0 that gives all 18, with 4 the 14
// rows from "au_typ" to "so_prio".
QList<Section> sektionenAb(const AppLocalizations& l10n, size_t ab) {
    QList<Section> r;
    for (size_t i = ab; i < kVorgabeSektionen.size(); ++i) {
        const SektionsZeile& z = kVorgabeSektionen[i];
        Section s;
        s.id = QString::fromLatin1(z.id);
        // The labels hold umlauts, as in "Intensität", and are therefore decoded as UTF-8; the ids
        // and department codes are plain ASCII, for which Latin-1 is enough.
        s.label = l10n.waehle(QString::fromUtf8(z.de), QString::fromUtf8(z.en));
        s.gewerk = QString::fromLatin1(z.gewerk);
        s.builtin = true;
        r.append(std::move(s));
    }
    return r;
}

}  // namespace

QList<Section> defaultSections(const AppLocalizations& l10n) { return sektionenAb(l10n, 0); }

QList<Section> gewerkDefaultSections(const AppLocalizations& l10n) { return sektionenAb(l10n, kLichtSektionen); }

// Used by fromJson for a document without "sections". The language is fixed to German, so the
// labels do not depend on the language of whoever opens the document.
QList<Section> _deutscheVorgabeSektionen() { return defaultSections(*lookupAppLocalizations(QStringLiteral("de"))); }

QList<int64_t> vorgabeFokusFarben() {
    return {0xFFE24B4A, 0xFF378ADD, 0xFFEF9F27, 0xFF639922, 0xFF7F77DD, 0xFFD4537E};
}

// Used by fromJson for a document without "focusColors". These are the first two colours of
// vorgabeFokusFarben, so colour positions 0 and 1 mean the same in both lists.
QList<int64_t> alteFokusFarben() { return {0xFFE24B4A, 0xFF378ADD}; }

// ---- Reading -----------------------------------------------------------------

namespace {

// Department code -> real: entries whose value is not a number are skipped.
OrdMap<double> prodRealMap(const JsonLeser& l, const char* key) {
    // A missing object gives an empty map. With {"licht": 100, "audio": "x"} only the entry for
    // "licht" is kept and no error is raised.
    OrdMap<double> r;
    if (const Json* o = l.objektOderNull(key))
        for (auto it = o->begin(); it != o->end(); ++it)
            if (it.value().is_number()) r.insert(QString::fromStdString(it.key()), it.value().get<double>());
    return r;
}

// The whiteboard budgets, clamped to what an amount may be.
OrdMap<double> prodBudgets(const JsonLeser& l) {
    // The loop binds the amount by reference, so the limit is written back into the map that is
    // returned.
    OrdMap<double> r = prodRealMap(l, "tafelBudget");
    for (auto& [gewerk, betrag] : r) betrag = betragBegrenzt(betrag);
    return r;
}

// Counterpart of prodRealMap; the stream writer has its own version of this in the lambda realMap.
Json prodRealMapJson(const OrdMap<double>& m) {
    Json o = jObjekt(size_t(m.size()));
    for (const auto& [k, v] : m) o[utf8Text(k)] = jReal(v);
    return o;
}

}  // namespace

Production Production::fromJson(const Json& j) {
    const JsonLeser l(j, "Production");

    // Filtered: only objects whose "id" is a text; within those the usual rules hold.
    QList<SicherheitsGruppe> gruppen;
    // An entry of the wrong shape is dropped silently, but a wrongly typed field inside an
    // accepted entry still ends the reading with an error. The index put into the error path
    // counts positions in the file, dropped entries included, so it points at the right place.
    if (const Json* a = l.arrayOderNull("sicherheitsGruppen"))
        for (size_t i = 0; i < a->size(); ++i) {
            const Json& e = (*a)[i];
            if (!e.is_object()) continue;
            const auto id = e.find("id");
            // Tested on the raw value, before SicherheitsGruppe::fromJson reads it, so that a
            // group with a number as its id is skipped and cannot raise a type error.
            if (id == e.end() || !id->is_string()) continue;
            try {
                gruppen.append(SicherheitsGruppe::fromJson(e));
            } catch (const JsonTypFehler& f) {
                throw f.davor(l.pfad("sicherheitsGruppen") + "[" + std::to_string(i) + "]");
            }
        }

    OrdMap<CueNummerung> nummern;
    // Keyed by department code. Values that are not objects are skipped; a type error inside an
    // object is passed on with the department's key in its path.
    if (const Json* o = l.objektOderNull("cueNummern"))
        for (auto it = o->begin(); it != o->end(); ++it)
            if (it.value().is_object()) {
                try {
                    nummern.insert(QString::fromStdString(it.key()), CueNummerung::fromJson(it.value()));
                } catch (const JsonTypFehler& f) {
                    throw f.davor(l.pfad("cueNummern") + "." + it.key());
                }
            }

    // Designated initialisers have to follow the declaration order of the members. Sections and
    // focus colours fall back to defaults only when `hat` finds no key, so a list that is present
    // is used as it stands. Numbers are held in range: a bar plan width of 30 becomes 24, a
    // surtitle line length of 250 becomes 200 characters, and 0 surtitle lines become 1.
    // letzterAbdruck is not taken from the document and starts without a value.
    Production p{
        .id = l.id(),
        .name = l.text("name", QStringLiteral("Produktion")),
        .scenes = l.liste<Scene>("scenes"),
        .sections = l.hat("sections") ? l.liste<Section>("sections") : _deutscheVorgabeSektionen(),
        .customSections = l.liste<Section>("customSections"),
        .grundbuehnen = l.liste<Grundbuehne>("grundbuehnen"),
        .textbook = l.text("textbook"),
        .textbookPdfFile = l.text("textbookPdfFile"),
        .textbookMarkers = l.liste<TextbookMarker>("textbookMarkers"),
        .textbookHighlights = l.liste<TextbookHighlight>("textbookHighlights"),
        .textbookStrikes = l.liste<TextbookStrike>("textbookStrikes"),
        .textbookZeichnungen = l.liste<TextbookZeichnung>("textbookZeichnungen"),
        .roles = l.liste<Role>("roles"),
        .textbookNotes = l.liste<TextbookNote>("textbookNotes"),
        .focusColors = l.hat("focusColors") ? l.ganzzahlen("focusColors") : alteFokusFarben(),
        .fixtures = l.liste<Fixture>("fixtures"),
        .verfolgerplan = l.liste<VerfolgerEinsatz>("verfolgerplan"),
        .zuege = l.liste<Zug>("zuege"),
        .sicherheitsGruppen = std::move(gruppen),
        .inputliste = l.liste<TonEingang>("inputliste"),
        .ausgaenge = l.liste<TonAusgang>("ausgaenge"),
        .stageboxen = l.liste<Stagebox>("stageboxen"),
        .stageplot = l.liste<StageplotPlatz>("stageplot"),
        .umbauten = l.liste<Umbau>("umbauten"),
        .umzuege = l.liste<Umzug>("umzuege"),
        .zugplanBreite = std::clamp(l.real("zugplanBreite", 24.0), 0.5, 24.0),
        .geaendertMs = l.truncated("geaendert"),
        .letzterAbdruck = std::nullopt,
        .cueNummern = std::move(nummern),
        .stageplotGb = l.text("stageplotGb"),
        .buehnenplanGb = l.text("buehnenplanGb"),
        .buehnenplanWeitere = l.texte("buehnenplanWeitere"),
        .fixtureCsvHeaders = l.texte("fixtureCsvHeaders"),
        .eosCues = l.liste<EosCue>("eosCues"),
        .eosChannelNames = l.texte("eosChannelNames"),
        .rehearsalNotes = l.liste<RehearsalNote>("rehearsalNotes"),
        .checklists = l.liste<Checklist>("checklists"),
        .showReports = l.liste<ShowReport>("showReports"),
        .timePlan = l.liste<TimelineEntry>("timePlan"),
        .timeMarkers = l.liste<TimeMarker>("timeMarkers"),
        .micPlan = l.liste<MicChannel>("micPlan"),
        .rigPlan = l.liste<RigItem>("rigPlan"),
        .propPlan = l.liste<PropItem>("propPlan"),
        .videoOutputs = l.liste<VideoOutput>("videoOutputs"),
        .videoClips = l.liste<VideoClip>("videoClips"),
        .contacts = l.liste<Contact>("contacts"),
        .schedule = l.liste<ScheduleEntry>("schedule"),
        .customModules = l.liste<CustomModule>("customModules"),
        .tafel = objekteGefiltert<TafelElement>(l, "tafel"),
        .tafelBudget = prodBudgets(l),
        .tafelMassstab = prodRealMap(l, "tafelMassstab"),
        .uebertitel = l.listeGefiltert<UebertitelTitel>("uebertitel", &UebertitelTitel::fromJson),
        .uebertitelRollen = l.listeGefiltert<UebertitelRolle>("uebertitelRollen", &UebertitelRolle::fromJson),
        .uebertitelMaxZeichen = std::clamp<int64_t>(l.rounded("uebertitelMaxZeichen", 40), 10, 200),
        .uebertitelMaxZeilen = std::clamp<int64_t>(l.rounded("uebertitelMaxZeilen", 2), 1, 12),
        .scheduleTypes = l.liste<ScheduleTypeDef>("scheduleTypes"),
        .timelineOrderMode = l.text("timelineOrderMode", QStringLiteral("textbuch")),
    };
    // The repairs need the filled record. The second one also gets the raw JSON, because it reads
    // safety entries straight from the cue objects, and it has to follow the reading of the safety
    // groups, whose own texts take precedence over those from the cues.
    p.verknuepfungenHeilen();
    p._sicherheitVomCueHolen(j);
    p.kostenrechnungenUmziehen();
    return p;
}

// ---- Writing -----------------------------------------------------------------

Json Production::toJson() const {
    // Most keys are written even when their value is empty. Left out are the change time when it
    // is not positive, and the show reports, contacts, schedule and schedule types when empty.
    // letzterAbdruck is not written. The order of the keys matches schreibeJson and has to be
    // changed in both.
    Json j = jObjekt(57);
    jDazu(j, "id", jText(id));
    jDazu(j, "name", jText(name));
    jDazu(j, "scenes", jListe(scenes));
    jDazu(j, "sections", jListe(sections));
    jDazu(j, "customSections", jListe(customSections));
    jDazu(j, "grundbuehnen", jListe(grundbuehnen));
    jDazu(j, "textbook", jText(textbook));
    jDazu(j, "textbookPdfFile", jText(textbookPdfFile));
    jDazu(j, "textbookMarkers", jListe(textbookMarkers));
    jDazu(j, "textbookHighlights", jListe(textbookHighlights));
    jDazu(j, "textbookStrikes", jListe(textbookStrikes));
    jDazu(j, "textbookZeichnungen", jListe(textbookZeichnungen));
    jDazu(j, "roles", jListe(roles));
    jDazu(j, "textbookNotes", jListe(textbookNotes));
    jDazu(j, "focusColors", jGanzzahlen(focusColors));
    jDazu(j, "fixtures", jListe(fixtures));
    jDazu(j, "verfolgerplan", jListe(verfolgerplan));
    jDazu(j, "zuege", jListe(zuege));
    // Filtered by hand because empty groups are not stored; the room asked for is thus an upper
    // bound.
    Json gruppen = jListeMitPlatz(size_t(sicherheitsGruppen.size()));
    for (const SicherheitsGruppe& g : sicherheitsGruppen)
        if (!g.leer()) gruppen.push_back(g.toJson());
    jDazu(j, "sicherheitsGruppen", std::move(gruppen));
    jDazu(j, "zugplanBreite", jReal(zugplanBreite));
    if (geaendertMs > 0) jDazu(j, "geaendert", geaendertMs);
    Json nummern = jObjekt(size_t(cueNummern.size()));
    // An entry with default numbering is kept as an empty object, so its department code is still
    // listed after reading.
    for (const auto& [gewerk, n] : cueNummern) nummern[utf8Text(gewerk)] = n.toJson();
    jDazu(j, "cueNummern", std::move(nummern));
    jDazu(j, "inputliste", jListe(inputliste));
    jDazu(j, "ausgaenge", jListe(ausgaenge));
    jDazu(j, "stageboxen", jListe(stageboxen));
    jDazu(j, "umbauten", jListe(umbauten));
    jDazu(j, "stageplot", jListe(stageplot));
    jDazu(j, "stageplotGb", jText(stageplotGb));
    jDazu(j, "buehnenplanGb", jText(buehnenplanGb));
    jDazu(j, "buehnenplanWeitere", jTexte(buehnenplanWeitere));
    jDazu(j, "umzuege", jListe(umzuege));
    jDazu(j, "fixtureCsvHeaders", jTexte(fixtureCsvHeaders));
    jDazu(j, "eosCues", jListe(eosCues));
    jDazu(j, "eosChannelNames", jTexte(eosChannelNames));
    jDazu(j, "rehearsalNotes", jListe(rehearsalNotes));
    jDazu(j, "checklists", jListe(checklists));
    jDazu(j, "uebertitel", jListe(uebertitel));
    jDazu(j, "uebertitelRollen", jListe(uebertitelRollen));
    jDazu(j, "uebertitelMaxZeichen", uebertitelMaxZeichen);
    jDazu(j, "uebertitelMaxZeilen", uebertitelMaxZeilen);
    if (!showReports.isEmpty()) jDazu(j, "showReports", jListe(showReports));
    jDazu(j, "timePlan", jListe(timePlan));
    jDazu(j, "timeMarkers", jListe(timeMarkers));
    jDazu(j, "micPlan", jListe(micPlan));
    jDazu(j, "rigPlan", jListe(rigPlan));
    jDazu(j, "propPlan", jListe(propPlan));
    jDazu(j, "videoOutputs", jListe(videoOutputs));
    jDazu(j, "videoClips", jListe(videoClips));
    if (!contacts.isEmpty()) jDazu(j, "contacts", jListe(contacts));
    if (!schedule.isEmpty()) jDazu(j, "schedule", jListe(schedule));
    jDazu(j, "customModules", jListe(customModules));
    jDazu(j, "tafel", jListe(tafel));
    jDazu(j, "tafelBudget", prodRealMapJson(tafelBudget));
    jDazu(j, "tafelMassstab", prodRealMapJson(tafelMassstab));
    if (!scheduleTypes.isEmpty()) jDazu(j, "scheduleTypes", jListe(scheduleTypes));
    jDazu(j, "timelineOrderMode", jText(timelineOrderMode));
    return j;
}

// Passes an empty function, which makes the other overload write the scenes itself.
void Production::schreibeJson(JsonSchreiber& w) const { schreibeJson(w, {}); }

// Streams the same document as toJson without building the whole tree first. If `szene` is set, it
// writes each scene in place of the normal list writer, for instance to put in text made earlier.
// If `stempelStelle` is not null, it receives the writer's position at the change time.
void Production::schreibeJson(JsonSchreiber& w, const std::function<void(JsonSchreiber&, const Scene&)>& szene,
                              size_t* stempelStelle) const {
    const auto realMap = [&w](const OrdMap<double>& m) {
        w.objektAuf();
        for (const auto& [k, v] : m) {
            w.schluessel(k);
            w.real(v);
        }
        w.objektZu();
    };
    w.objektAuf();
    w.schluessel("id");
    w.text(id);
    w.schluessel("name");
    w.text(name);
    w.schluessel("scenes");
    // An empty std::function tests as false. The callback runs inside the open list, once per
    // scene and in list order, so it has to write exactly one complete value each time.
    if (szene) {
        w.listeAuf();
        for (const Scene& s : scenes) szene(w, s);
        w.listeZu();
    } else {
        w.liste(scenes);
    }
    w.schluessel("sections");
    w.liste(sections);
    w.schluessel("customSections");
    w.liste(customSections);
    w.schluessel("grundbuehnen");
    w.liste(grundbuehnen);
    w.schluessel("textbook");
    w.text(textbook);
    w.schluessel("textbookPdfFile");
    w.text(textbookPdfFile);
    w.schluessel("textbookMarkers");
    w.liste(textbookMarkers);
    w.schluessel("textbookHighlights");
    w.liste(textbookHighlights);
    w.schluessel("textbookStrikes");
    w.liste(textbookStrikes);
    w.schluessel("textbookZeichnungen");
    w.liste(textbookZeichnungen);
    w.schluessel("roles");
    w.liste(roles);
    w.schluessel("textbookNotes");
    w.liste(textbookNotes);
    w.schluessel("focusColors");
    w.listeAuf();
    for (int64_t f : focusColors) w.ganz(f);
    w.listeZu();
    w.schluessel("fixtures");
    w.liste(fixtures);
    w.schluessel("verfolgerplan");
    w.liste(verfolgerplan);
    w.schluessel("zuege");
    w.liste(zuege);
    w.schluessel("sicherheitsGruppen");
    w.listeAuf();
    // The same filter as in toJson; without it the two forms would differ for a production with
    // empty groups.
    for (const SicherheitsGruppe& g : sicherheitsGruppen)
        if (!g.leer()) w.wert(g.toJson());
    w.listeZu();
    w.schluessel("zugplanBreite");
    w.real(zugplanBreite);
    // Taken before the test, so the caller learns the place of the "geaendert" entry even when
    // none is written. It has to stay between "zugplanBreite" and that entry.
    if (stempelStelle) *stempelStelle = w.stelle();
    if (geaendertMs > 0) {
        w.schluessel("geaendert");
        w.ganz(geaendertMs);
    }
    w.schluessel("cueNummern");
    w.objektAuf();
    for (const auto& [gewerk, n] : cueNummern) {
        w.schluessel(gewerk);
        w.wert(n.toJson());
    }
    w.objektZu();
    w.schluessel("inputliste");
    w.liste(inputliste);
    w.schluessel("ausgaenge");
    w.liste(ausgaenge);
    w.schluessel("stageboxen");
    w.liste(stageboxen);
    w.schluessel("umbauten");
    w.liste(umbauten);
    w.schluessel("stageplot");
    w.liste(stageplot);
    w.schluessel("stageplotGb");
    w.text(stageplotGb);
    w.schluessel("buehnenplanGb");
    w.text(buehnenplanGb);
    w.schluessel("buehnenplanWeitere");
    w.texte(buehnenplanWeitere);
    w.schluessel("umzuege");
    w.liste(umzuege);
    w.schluessel("fixtureCsvHeaders");
    w.texte(fixtureCsvHeaders);
    w.schluessel("eosCues");
    w.liste(eosCues);
    w.schluessel("eosChannelNames");
    w.texte(eosChannelNames);
    w.schluessel("rehearsalNotes");
    w.liste(rehearsalNotes);
    w.schluessel("checklists");
    w.liste(checklists);
    w.schluessel("uebertitel");
    w.liste(uebertitel);
    w.schluessel("uebertitelRollen");
    w.liste(uebertitelRollen);
    w.schluessel("uebertitelMaxZeichen");
    w.ganz(uebertitelMaxZeichen);
    w.schluessel("uebertitelMaxZeilen");
    w.ganz(uebertitelMaxZeilen);
    // Left out when empty, as in toJson; the same goes for the contacts, schedule and schedule
    // types below.
    if (!showReports.isEmpty()) {
        w.schluessel("showReports");
        w.liste(showReports);
    }
    w.schluessel("timePlan");
    w.liste(timePlan);
    w.schluessel("timeMarkers");
    w.liste(timeMarkers);
    w.schluessel("micPlan");
    w.liste(micPlan);
    w.schluessel("rigPlan");
    w.liste(rigPlan);
    w.schluessel("propPlan");
    w.liste(propPlan);
    w.schluessel("videoOutputs");
    w.liste(videoOutputs);
    w.schluessel("videoClips");
    w.liste(videoClips);
    if (!contacts.isEmpty()) {
        w.schluessel("contacts");
        w.liste(contacts);
    }
    if (!schedule.isEmpty()) {
        w.schluessel("schedule");
        w.liste(schedule);
    }
    w.schluessel("customModules");
    w.liste(customModules);
    w.schluessel("tafel");
    w.liste(tafel);
    w.schluessel("tafelBudget");
    realMap(tafelBudget);
    w.schluessel("tafelMassstab");
    realMap(tafelMassstab);
    if (!scheduleTypes.isEmpty()) {
        w.schluessel("scheduleTypes");
        w.liste(scheduleTypes);
    }
    w.schluessel("timelineOrderMode");
    w.text(timelineOrderMode);
    w.objektZu();
}

// ---- Repair: linked cue groups -----------------------------------------------

void Production::verknuepfungenHeilen() {
    // 1. Index every cue by id; a later cue with the same id takes the place where
    //    the id first appeared.
    QHash<QString, qsizetype> stelle;
    // Holds pointers into the cue lists of the scenes. They stay valid because nothing in this
    // method adds, removes or moves a scene or cue; only linkedCueIds is changed. `stelle` maps a
    // cue id to its position in this list.
    QList<Cue*> index;
    for (Scene& s : scenes)
        for (Cue& c : s.cues) {
            const auto it = stelle.constFind(c.id);
            if (it != stelle.constEnd()) {
                // For cues with the ids A, B, A the index holds the second A at 0 and B at 1. The
                // first A is then no longer in the index, and the steps below do not change it.
                index[*it] = &c;
            } else {
                stelle.insert(c.id, index.size());
                index.append(&c);
            }
        }

    // 3. Without any link there is nothing to repair (and nothing changes).
    if (std::none_of(index.begin(), index.end(), [](const Cue* c) { return !c->linkedCueIds.isEmpty(); })) return;

    // 2. The undirected link graph; nodes and neighbours keep insertion order.
    QHash<QString, qsizetype> knoten;
    // The place in this list is the node number, and `nachbarn` runs parallel to it. Example with
    // cues A, B, C, D, where A links to B, B to C and D to a missing X: the nodes are A=0, B=1,
    // C=2. The walk finds one group, so A gets B and C, B gets A and C, and C gets A and B. D has
    // no node and loses its link.
    QList<QString> knotenIds;
    QList<QList<qsizetype>> nachbarn;
    // Returns the node number of an id and makes the node on first use. Both lists grow together
    // here, which keeps their positions in step.
    const auto knotenVon = [&](const QString& id) {
        const auto it = knoten.constFind(id);
        if (it != knoten.constEnd()) return *it;
        const qsizetype n = knotenIds.size();
        knoten.insert(id, n);
        knotenIds.append(id);
        nachbarn.append(QList<qsizetype>());
        return n;
    };
    // Adds one direction only, so the caller calls it twice. The test keeps a neighbour from being
    // listed twice when two cues name each other or one names the other repeatedly.
    const auto verbinde = [&](qsizetype a, qsizetype b) {
        if (!nachbarn[a].contains(b)) nachbarn[a].append(b);
    };
    for (const Cue* c : index)
        for (const QString& ziel : c->linkedCueIds) {
            // Links to the cue itself or to an id no cue has are ignored. This comes before any
            // node is made, so a cue with only such links stays outside the graph and is cleared
            // in step 5.
            if (ziel == c->id || !stelle.contains(ziel)) continue;
            // Nodes are made in pairs and joined at once, so each node has a neighbour and each
            // group at least two members.
            const qsizetype a = knotenVon(c->id);
            const qsizetype b = knotenVon(ziel);
            verbinde(a, b);
            verbinde(b, a);
        }

    // 4. Each connected group by a depth-first walk; every member names all others.
    QList<bool> erreicht(knotenIds.size(), false);
    for (qsizetype start = 0; start < knotenIds.size(); ++start) {
        if (erreicht[start]) continue;
        // The braces make a list with the one element `start`; round brackets would make a list of
        // `start` elements.
        QList<qsizetype> gruppe{start};
        erreicht[start] = true;
        QList<qsizetype> stapel{start};
        while (!stapel.isEmpty()) {
            const qsizetype k = stapel.takeLast();
            for (qsizetype n : nachbarn[k])
                if (!erreicht[n]) {
                    // Marked when put on the stack and not when taken off. Otherwise a node
                    // reached from two neighbours could be stacked twice and appear twice in the
                    // group.
                    erreicht[n] = true;
                    gruppe.append(n);
                    stapel.append(n);
                }
        }
        // The others are listed in the order the walk reached them, which need not be the order of
        // the cues in the scenes.
        for (qsizetype m : gruppe) {
            QStringList andere;
            andere.reserve(gruppe.size() - 1);
            for (qsizetype o : gruppe)
                if (o != m) andere << knotenIds[o];
            // Leads from node number to id to position in the index. The lookup finds an entry for
            // each node, because nodes are made only for ids that are in `stelle`.
            index[stelle.value(knotenIds[m])]->linkedCueIds = std::move(andere);
        }
    }

    // 5. Cues outside the graph have no (valid) links.
    for (Cue* c : index)
        if (!knoten.contains(c->id)) c->linkedCueIds.clear();
}

// ---- Repair: safety data once kept on each cue -------------------------------

void Production::_sicherheitVomCueHolen(const Json& gelesen) {
    // Walks the raw JSON down to the "sicherheit" object of each cue, whose keys are group ids and
    // whose values hold "wer" and "massnahmen". Levels that are missing or of another type are
    // skipped without an error.
    if (!gelesen.is_object()) return;
    const auto szenen = gelesen.find("scenes");
    if (szenen == gelesen.end() || !szenen->is_array()) return;
    for (size_t si = 0; si < szenen->size(); ++si) {
        const Json& szene = (*szenen)[si];
        if (!szene.is_object()) continue;
        const auto cues = szene.find("cues");
        if (cues == szene.end() || !cues->is_array()) continue;
        for (size_t ci = 0; ci < cues->size(); ++ci) {
            const Json& cue = (*cues)[ci];
            if (!cue.is_object()) continue;
            const auto sicherheit = cue.find("sicherheit");
            if (sicherheit == cue.end() || !sicherheit->is_object()) continue;
            for (auto it = sicherheit->begin(); it != sicherheit->end(); ++it) {
                if (!it.value().is_object()) continue;
                // The outer levels are walked without a JsonLeser, so the path for an error is put
                // together by hand. Scene 0, cue 2 and the key "feuer" give
                // "Production.scenes[0].cues[2].sicherheit.feuer".
                const std::string pfad = "Production.scenes[" + std::to_string(si) + "].cues[" + std::to_string(ci) +
                                         "].sicherheit." + it.key();
                QString wer, massnahmen;
                try {
                    // The container checks above are lenient, but a wrongly typed text in here
                    // raises an error that ends the reading of the production.
                    const JsonLeser e(it.value(), "sicherheit");
                    wer = e.text("wer");
                    massnahmen = e.text("massnahmen");
                } catch (const JsonTypFehler& f) {
                    throw f.davor(pfad);
                }
                const QString art = QString::fromStdString(it.key());
                const auto g = std::find_if(sicherheitsGruppen.begin(), sicherheitsGruppen.end(),
                                            [&art](const SicherheitsGruppe& x) { return x.id == art; });
                if (g != sicherheitsGruppen.end()) {
                    // Only gaps are filled, each field by itself, so a text in the group list wins
                    // over the cues, and an earlier cue wins over a later one. If two cues give
                    // "A" and "B" as `wer` for a group without one, "A" stays.
                    if (g->wer.isEmpty()) g->wer = wer;
                    if (g->massnahmen.isEmpty()) g->massnahmen = massnahmen;
                } else {
                    SicherheitsGruppe neu{.id = art, .wer = wer, .massnahmen = massnahmen};
                    // An entry without content makes no group. A later cue with the same key can
                    // still make it, since the search runs again for each entry.
                    if (!neu.leer()) sicherheitsGruppen.append(std::move(neu));
                }
            }
        }
    }
}


// ---- Repair: cost sheets once kept as whiteboard cards -----------------------

void Production::kostenrechnungenUmziehen() {
    // Turns each card of the kind "kosten" into a budget module plus a card that refers to it. The
    // kind is changed at the end, so a card already moved is passed over at the next reading and
    // is not enlarged again.
    for (TafelElement& karte : tafel) {
        if (karte.art != QLatin1String("kosten")) continue;
        // Derived from the card id and not generated, so the same card leads to the same module
        // each time: card "k7" belongs to module "kosten-k7".
        const QString modulId = QStringLiteral("kosten-") + karte.id;
        // A card with no text or only blanks gets the standard title; any other text is taken over
        // unchanged, outer blanks included.
        const QString titel = karte.text.trimmed().isEmpty() ? QStringLiteral("Kostenrechnung") : karte.text;
        const auto vorhanden = std::find_if(customModules.begin(), customModules.end(),
                                            [&modulId](const CustomModule& m) { return m.id == modulId; });
        // If a module with the derived id exists, the card's contents replace its type,
        // department, title, items and tax setting. Its other fields are left as they are.
        if (vorhanden != customModules.end()) {
            vorhanden->type = QStringLiteral("budget");
            vorhanden->gewerk = karte.gewerk;
            vorhanden->title = titel;
            vorhanden->posten = karte.posten;
            vorhanden->mitSteuer = karte.mitSteuer;
        } else {
            CustomModule modul(karte.gewerk, QStringLiteral("budget"));
            // Replaces the id from construction. Without this the card's reference set below would
            // not find the module.
            modul.id = modulId;
            modul.title = titel;
            modul.posten = karte.posten;
            modul.mitSteuer = karte.mitSteuer;
            customModules.append(std::move(modul));
        }
        // Now a card of the module: it needs the room of a budget card.
        karte.art = QStringLiteral("modul");
        // The reference ties the card to its module. The fields after it are emptied because the
        // module now holds them, so this has to come after the copying above.
        karte.bezug = modulId;
        karte.text.clear();
        karte.posten.clear();
        karte.mitSteuer = false;
        // The width is a minimum, while the height grows by a fixed amount: a card of 400 by 200
        // becomes 660 by 330, and one of 800 by 200 becomes 800 by 330.
        karte.b = std::max(karte.b, 660.0);
        karte.h += 130.0;
    }
}

// Lists by department code the top-level document keys of that department's plans. The names are
// plain texts the compiler cannot check, so a key renamed in the reader and writers has to be
// renamed here too.
const OrdMap<QStringList>& gewerkPlanSchluessel() {
    // Built once on the first call, which C++ makes safe across threads. The returned reference
    // stays valid until the program ends.
    static const OrdMap<QStringList> m = [] {
        OrdMap<QStringList> t;
        t.insert("licht", {"fixtures", "fixtureCsvHeaders", "eosCues", "eosChannelNames", "zugplanBreite",
                           "buehnenplanGb", "buehnenplanWeitere"});
        t.insert("audio", {"micPlan", "inputliste", "ausgaenge", "stageboxen", "stageplot", "stageplotGb"});
        t.insert("video", {"videoOutputs", "videoClips"});
        t.insert("technik", {"rigPlan", "umbauten"});
        t.insert("requisiten", {"propPlan"});
        t.insert("sonstige", {"umzuege"});
        return t;
    }();
    return m;
}

}  // namespace kulisso
