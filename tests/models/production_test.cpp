/*
 * Reads and writes whole productions as JSON and pins their defaults, key order, number limits,
 * error paths and the conversion of data in older shapes. Most cases feed a short JSON text to
 * Production::fromJson and look at the fields or at the text that toJson gives back. Comparing
 * dumped texts makes key order and number spelling part of the check. Bulkier input comes from
 * fixture files through prodFixture, and prodCue then finds single cues in the result. Each test
 * builds its own production, so nothing carries over between them.
 */
#include "l10n/app_localizations.h"
#include "models/models.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// KULISSO_FIXTURES must be defined by the build as a string literal, because it is joined to
// "/models/" at compile time. A file that cannot be opened throws with its name, which is easier
// to trace than a parse error on empty text.
Json prodFixture(const char* name) {
    QFile f(QStringLiteral(KULISSO_FIXTURES "/models/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("Fixture fehlt: ") + name);
    return Json::parse(f.readAll().toStdString());
}

// Joins the keys in the order in which the object holds them, so one text comparison covers both
// presence and order.
QString prodSchluessel(const Json& j) {
    QStringList keys;
    for (const auto& [k, v] : j.items()) keys << QString::fromStdString(k);
    return keys.join(',');
}

// Returns the first cue with this id in scene order, or nullptr. The pointer leads into p, so it
// is valid only while p lives and its scene and cue lists stay unchanged.
const Cue* prodCue(const Production& p, const QString& id) {
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

TEST(Produktion, LeeresObjekt) {
    const Production p = Production::fromJson(Json::object());
    EXPECT_EQ(p.id.size(), 36);
    // Reading an empty object does not give the same result as a default-constructed production:
    // the name is "Produktion" here but "Neue Produktion" below, and there are two focus colours
    // instead of six.
    EXPECT_EQ(p.name, "Produktion");
    // ASSERT and not EXPECT, because index 9 is read next and would be out of range in a shorter
    // list.
    ASSERT_EQ(p.sections.size(), 18);
    EXPECT_EQ(p.sections[9].id, "vi_geraet");
    EXPECT_EQ(p.sections[9].label, QString::fromUtf8("Ausspielgerät"));
    // Colours with a full alpha byte exceed the range of a signed 32-bit integer, hence int64_t.
    EXPECT_EQ(p.focusColors, (QList<int64_t>{0xFFE24B4A, 0xFF378ADD}));
    EXPECT_EQ(p.zugplanBreite, 24.0);
    EXPECT_EQ(p.uebertitelMaxZeichen, 40);
    EXPECT_EQ(p.uebertitelMaxZeilen, 2);
    EXPECT_EQ(p.timelineOrderMode, "textbuch");
    EXPECT_TRUE(p.scenes.isEmpty() && p.roles.isEmpty() && p.sicherheitsGruppen.isEmpty());

    const Json j = p.toJson();
    // This is the set of keys written even for an empty production. showReports, contacts,
    // schedule, scheduleTypes and geaendert are missing from it and appear once they are filled,
    // as the next test shows.
    EXPECT_EQ(prodSchluessel(j),
              "id,name,scenes,sections,customSections,grundbuehnen,textbook,textbookPdfFile,textbookMarkers,"
              "textbookHighlights,textbookStrikes,textbookZeichnungen,roles,textbookNotes,focusColors,fixtures,"
              "verfolgerplan,zuege,sicherheitsGruppen,zugplanBreite,cueNummern,inputliste,ausgaenge,stageboxen,"
              "umbauten,stageplot,stageplotGb,buehnenplanGb,buehnenplanWeitere,umzuege,fixtureCsvHeaders,eosCues,"
              "eosChannelNames,rehearsalNotes,checklists,uebertitel,uebertitelRollen,uebertitelMaxZeichen,"
              "uebertitelMaxZeilen,timePlan,timeMarkers,micPlan,rigPlan,propPlan,videoOutputs,videoClips,"
              "customModules,tafel,tafelBudget,tafelMassstab,timelineOrderMode");
    // An empty map is written as an empty object, neither as null nor as a list.
    EXPECT_EQ(j["cueNummern"].dump(), "{}");

    // A new production has the six focus colours; written and read it stays itself.
    const Production neu;
    EXPECT_EQ(neu.name, "Neue Produktion");
    EXPECT_EQ(neu.focusColors.size(), 6);
    const Json a = neu.toJson();
    // The first written text is the reference: anything that reading drops, defaults or reorders
    // shows up as a difference in the second.
    EXPECT_EQ(Production::fromJson(a).toJson().dump(), a.dump());
}

TEST(Produktion, VolleProduktionRundreiseUndBedingteSchluessel) {
    Production p;
    p.name = "Faust";
    Scene s;
    s.title = "Nacht";
    Cue c;
    c.gewerk = "audio";
    c.num = "3";
    // The list type is spelled out because rollen is an optional list, in which an empty list and
    // no list are different things.
    c.rollen = QStringList{"r1"};
    s.cues = {c};
    s.startNummer = 100.0;
    p.scenes = {s};
    p.customSections = {Section{.id = "eigen", .label = "Eigen", .gewerk = "video", .builtin = false, .hidden = true,
                                .tags = {TagDef{.label = "rot", .color = 1, .wirkungen = std::nullopt}},
                                .removed = {}}};
    p.textbook = "Habe nun, ach!";
    p.textbookPdfFile = "faust.pdf";
    TextbookMarker m;
    m.type = "cue";
    m.page = 1;
    // The copy of c already placed in the scene has the same id, so the marker refers to a cue
    // that exists in this production.
    m.cueId = c.id;
    p.textbookMarkers = {m};
    p.textbookHighlights = {TextbookHighlight{}};
    p.textbookStrikes = {TextbookStrike{}};
    p.textbookZeichnungen = {TextbookZeichnung{}};
    Role r;
    r.id = "r1";
    r.actor = "A";
    p.roles = {r};
    p.textbookNotes = {TextbookNote{}};
    p.sicherheitsGruppen = {SicherheitsGruppe{.id = "laser", .wer = "SM", .massnahmen = ""},
                            SicherheitsGruppe{.id = "feuer", .wer = " ", .massnahmen = ""}};
    p.zugplanBreite = 12.5;
    // Has to be above zero, since 0 and negative values are not written at all. It also needs more
    // than 32 bits.
    p.geaendertMs = 1700000000000;
    // Both members differ from their defaults, so both are written. The "licht" entry below keeps
    // the defaults and must still survive as an entry.
    p.cueNummern.insert("audio", CueNummerung{.schritt = 10, .jeSzene = true});
    p.cueNummern.insert("licht", CueNummerung{});
    p.buehnenplanWeitere = {"gb2"};
    p.fixtureCsvHeaders = {"Kanal", "Typ"};
    p.eosChannelNames = {"Vorne"};
    p.tafelBudget.insert("licht", 1500.0);
    p.tafelMassstab.insert("licht", 0.01);
    p.uebertitelMaxZeichen = 60;
    p.uebertitelMaxZeilen = 3;
    p.timelineOrderMode = "zeit";
    // One record in every list of the other departments, so every key is read and written.
    p.grundbuehnen = {Grundbuehne{}};
    p.fixtures = {Fixture{}};
    p.verfolgerplan = {VerfolgerEinsatz{}};
    p.zuege = {Zug{}};
    p.inputliste = {TonEingang{}};
    p.ausgaenge = {TonAusgang{}};
    p.stageboxen = {Stagebox{}};
    p.stageplot = {StageplotPlatz{}};
    p.umbauten = {Umbau{}};
    p.umzuege = {Umzug{}};
    p.eosCues = {EosCue{}};
    p.rehearsalNotes = {RehearsalNote{}};
    p.checklists = {Checklist("Vor der Show")};
    p.showReports = {ShowReport("2025-03-07", {}, {})};
    p.timePlan = {TimelineEntry{}};
    p.timeMarkers = {TimeMarker{}};
    p.micPlan = {MicChannel{}};
    p.rigPlan = {RigItem{}};
    p.propPlan = {PropItem{}};
    p.videoOutputs = {VideoOutput{}};
    p.videoClips = {VideoClip{}};
    p.contacts = {Contact{}};
    p.schedule = {ScheduleEntry{}};
    p.customModules = {CustomModule("audio", "note")};
    p.tafel = {TafelElement("audio", "notiz")};
    p.uebertitel = {UebertitelTitel{}};
    p.uebertitelRollen = {UebertitelRolle("ur1", "Chor")};
    p.scheduleTypes = {ScheduleTypeDef(0xFF00AA00, "Probe")};

    // Written after the last assignment above, so that text a covers all the lists filled in this
    // test.
    const Json a = p.toJson();
    // These keys depend on content. Without the values set above they would be missing, and the
    // round trip alone would not reveal it.
    for (const char* key : {"showReports", "contacts", "schedule", "scheduleTypes", "geaendert"}) {
        EXPECT_TRUE(a.contains(key)) << key;
    }
    // Guards the filling above: a record list that toJson writes but this test leaves empty fails
    // here by name, and needs a record added so that its keys take part in the round trip. The
    // four excepted keys hold plain texts or numbers, not records.
    for (const auto& [key, wert] : a.items()) {
        if (wert.is_array() && key != "buehnenplanWeitere" && key != "fixtureCsvHeaders" &&
            key != "eosChannelNames" && key != "focusColors") {
            EXPECT_FALSE(wert.empty()) << key;
        }
    }
    EXPECT_EQ(Production::fromJson(a).toJson().dump(), a.dump());
    EXPECT_EQ(a["geaendert"], 1700000000000);
    // The blank group is not written; step 1 without per-scene numbering is an empty object.
    EXPECT_EQ(a["sicherheitsGruppen"].dump(), R"([{"id":"laser","wer":"SM"}])");
    EXPECT_EQ(a["cueNummern"].dump(), R"({"audio":{"schritt":10,"jeSzene":true},"licht":{}})");
    // Amounts stay real numbers, so 1500 keeps its ".0" in the text.
    EXPECT_EQ(a["tafelBudget"].dump(), R"({"licht":1500.0})");
    EXPECT_EQ(a["zugplanBreite"].dump(), "12.5");
}

TEST(Produktion, SektionenNurBeiFehlendemSchluesselVorgegeben) {
    // An empty list is a valid choice and stays empty, while null on the next line counts as a
    // missing key and brings back the 18 defaults.
    EXPECT_EQ(Production::fromJson(Json::parse(R"({"sections":[]})")).sections.size(), 0);
    EXPECT_EQ(Production::fromJson(Json::parse(R"({"sections":null})")).sections.size(), 18);
    const auto en = lookupAppLocalizations("en");
    const QList<Section> englisch = defaultSections(*en);
    EXPECT_EQ(englisch[1].label, "Colour");
    const QList<Section> gewerk = gewerkDefaultSections(*en);
    // Stops the test before first() and last(), which must not be called on an empty list.
    ASSERT_EQ(gewerk.size(), 14);
    EXPECT_EQ(gewerk.first().id, "au_typ");
    EXPECT_EQ(gewerk.last().label, "Priority");
    EXPECT_EQ(gewerk.last().toJson().dump(),
              R"({"id":"so_prio","label":"Priority","builtin":true,"hidden":false,"gewerk":"sonstige","tags":[],)"
              R"("removed":[]})");
}

TEST(Produktion, ZahlenWerdenGeklemmtUndGeschnitten) {
    struct Fall {
        const char* json;
        const char* key;  // key as written back
        const char* erwartet;  // nullptr: key not written
    };
    // Map entries of the wrong kind, like the budget "viel", vanish without failing the read, and
    // amounts are held within plus and minus 1e12. A schritt of 0 is raised to 1, which is the
    // default and therefore leaves an empty object, while 5000 comes down to 1000. Of the five
    // safety groups only "feuer" stays: the others are no object, lack an id, have a numeric id or
    // hold nothing but blanks.
    for (const Fall& f : std::vector<Fall>{
             {R"({"zugplanBreite":30})", "zugplanBreite", "24.0"},
             {R"({"zugplanBreite":0.1})", "zugplanBreite", "0.5"},
             {R"({"zugplanBreite":12})", "zugplanBreite", "12.0"},
             {R"({"uebertitelMaxZeichen":7.5})", "uebertitelMaxZeichen", "10"},
             {R"({"uebertitelMaxZeichen":250})", "uebertitelMaxZeichen", "200"},
             {R"({"uebertitelMaxZeichen":55.5})", "uebertitelMaxZeichen", "56"},
             {R"({"uebertitelMaxZeilen":0})", "uebertitelMaxZeilen", "1"},
             {R"({"uebertitelMaxZeilen":12.4})", "uebertitelMaxZeilen", "12"},
             {R"({"geaendert":1500.9})", "geaendert", "1500"},
             {R"({"geaendert":0})", "geaendert", nullptr},
             {R"({"geaendert":-5})", "geaendert", nullptr},
             {R"({"focusColors":[1,2,3]})", "focusColors", "[1,2,3]"},
             {R"({"tafelBudget":{"licht":1000,"audio":"viel","video":2.5}})", "tafelBudget",
              R"({"licht":1000.0,"video":2.5})"},
             {R"({"tafelBudget":{"licht":1e308,"audio":-1e300}})", "tafelBudget", R"({"licht":1e12,"audio":-1e12})"},
             {R"({"cueNummern":{"licht":{"schritt":0},"audio":{"schritt":5000},"video":"x","technik":{"schritt":2.9}}})",
              "cueNummern", R"({"licht":{},"audio":{"schritt":1000},"technik":{"schritt":2}})"},
             {R"({"cueNummern":{"licht":{"jeSzene":"ja"},"audio":{"jeSzene":true}}})", "cueNummern",
              R"({"licht":{},"audio":{"jeSzene":true}})"},
             {R"({"sicherheitsGruppen":[5,{"wer":"x"},{"id":7},{"id":"laser","wer":" "},{"id":"feuer","wer":"A"}]})",
              "sicherheitsGruppen", R"([{"id":"feuer","wer":"A"}])"},
         }) {
        SCOPED_TRACE(f.json);
        // Reading and writing both take part, so a row cannot tell whether a value was corrected
        // by fromJson or left out by toJson.
        const Json j = Production::fromJson(Json::parse(f.json)).toJson();
        // The expected text is parsed and dumped as well, so its spelling need not match the
        // writer's: 1e12 in the table equals the same number written out in full. at() throws when
        // the key is missing, which fails the test.
        if (f.erwartet)
            EXPECT_EQ(j.at(f.key).dump(), Json::parse(f.erwartet).dump());
        else
            EXPECT_FALSE(j.contains(f.key));
    }
}

TEST(Produktion, UnlesbareDokumenteNennenSchluessel) {
    struct Fall {
        const char* json;
        const char* pfad;
    };
    // An element that is not an object is reported under the name of its list, as in
    // "Production.scenes". Once reading is inside an element the path carries its index, so a bad
    // lengthMs in the second cue of the first scene gives scenes[0].cues[1].lengthMs. A required
    // key that is missing, such as y, is named like one of the wrong type.
    for (const Fall& f : std::vector<Fall>{
             {R"({"scenes":[5]})", "Production.scenes"},
             {R"({"name":5})", "Production.name"},
             {R"({"scenes":[{"cues":[{},{"lengthMs":1.5}]}]})", "Production.scenes[0].cues[1].lengthMs"},
             {R"({"roles":[{"name":"A"},"B"]})", "Production.roles"},
             {R"({"textbookMarkers":[{"type":"cue","page":0,"x":0}]})", "Production.textbookMarkers[0].y"},
             {R"({"focusColors":[1,1.5]})", "Production.focusColors"},
             {R"({"eosChannelNames":["a",1]})", "Production.eosChannelNames"},
             {R"({"tafelBudget":[1]})", "Production.tafelBudget"},
             {R"({"cueNummern":{"licht":{"schritt":"2"}}})", "Production.cueNummern.licht.schritt"},
             {R"({"sicherheitsGruppen":[{"id":"laser","wer":5}]})", "Production.sicherheitsGruppen[0].wer"},
             {R"({"scenes":[{"cues":[{"sicherheit":{"laser":{"wer":5}}}]}]})",
              "Production.scenes[0].cues[0].sicherheit.laser.wer"},
         }) {
        SCOPED_TRACE(f.json);
        const Json j = Json::parse(f.json);
        // Kept to show that a read which breaks off halfway leaves its input as it was.
        const std::string vorher = j.dump();
        try {
            // ADD_FAILURE records the failure without leaving the test, so the check that the
            // input is unchanged still runs when no error is thrown.
            Production::fromJson(j);
            ADD_FAILURE() << "kein Fehler";
        } catch (const JsonTypFehler& e) {
            EXPECT_EQ(e.pfad(), f.pfad);
        }
        EXPECT_EQ(j.dump(), vorher);
    }
}

TEST(Produktion, UnlesbaresElementStrengeGegenGefilterteListe) {
    // The same unreadable element: a strict list fails the whole read, a filtered one drops it.
    EXPECT_THROW(Production::fromJson(Json::parse(R"({"customSections":[{"id":"a"},7]})")), JsonTypFehler);
    // In uebertitel the plain text, the entry with a numeric id and the one without an id are
    // dropped, leaving u1. In uebertitelRollen r2 is dropped because it has no name.
    const Production p = Production::fromJson(Json::parse(
        R"({"tafel":[7,{"id":"t1"}],"uebertitel":["x",{"id":"u1"},{"id":5},{"nummer":"2"}],)"
        R"("uebertitelRollen":[{"id":"r1","name":"Chor"},{"id":"r2"}]})"));
    ASSERT_EQ(p.tafel.size(), 1);
    EXPECT_EQ(p.tafel[0].id, "t1");
    ASSERT_EQ(p.uebertitel.size(), 1);
    EXPECT_EQ(p.uebertitel[0].toJson()["id"], "u1");
    EXPECT_EQ(p.uebertitelRollen.size(), 1);
    // Only non-objects are skipped from the whiteboard: an object that cannot be read fails.
    EXPECT_THROW(Production::fromJson(Json::parse(R"({"tafel":[{"id":"t1","text":5}]})")), JsonTypFehler);
}

TEST(Produktion, VerknuepfteCueGruppenWerdenGeheilt) {
    const Production p = Production::fromJson(prodFixture("alte_verknuepfungen.json"));
    // Once healed, the members of a group list all the others but not themselves: A, B and C each
    // hold the other two, and E and F point at each other. The order inside a list counts in the
    // comparison.
    const std::vector<std::pair<const char*, QStringList>> erwartet = {
        {"A", {"B", "C"}}, {"B", {"A", "C"}}, {"C", {"A", "B"}}, {"D", {}}, {"E", {"F"}}, {"F", {"E"}},
    };
    for (const auto& [id, links] : erwartet) {
        const Cue* c = prodCue(p, id);
        // prodCue returns nullptr for an unknown id, so the test must stop here before the pointer
        // is used.
        ASSERT_TRUE(c) << id;
        EXPECT_EQ(c->linkedCueIds, links) << id;
    }
    // Written back, the cue without links has no "linkedCueIds".
    EXPECT_FALSE(p.toJson()["scenes"][1]["cues"][1].contains("linkedCueIds"));
}

TEST(Produktion, VerknuepfungenMitDoppelterId) {
    // The later of two cues with one id is the one repaired; the earlier keeps what it had.
    Production p = Production::fromJson(Json::parse(
        R"({"scenes":[{"cues":[{"id":"X","linkedCueIds":["Y"]},{"id":"Y"},{"id":"X","num":"2","linkedCueIds":["Q"]}]}]})"));
    // The first X keeps its link to Y, yet Y gets no link back to X. The second X loses "Q", since
    // no cue has that id.
    const QList<Cue>& cues = p.scenes[0].cues;
    EXPECT_EQ(cues[0].linkedCueIds, QStringList{"Y"});
    EXPECT_EQ(cues[1].linkedCueIds, QStringList{});
    EXPECT_EQ(cues[2].linkedCueIds, QStringList{});
}

TEST(Produktion, AlteSicherheitsdatenVomCue) {
    const Production p = Production::fromJson(prodFixture("alte_sicherheit.json"));
    QStringList gruppen;
    // Flattens a group to "id=wer/massnahmen" so that one list comparison covers content and
    // order. Nothing after the slash means that no measures were recorded, as for laser.
    for (const SicherheitsGruppe& g : p.sicherheitsGruppen) gruppen << g.id + "=" + g.wer + "/" + g.massnahmen;
    EXPECT_EQ(gruppen, (QStringList{QString::fromUtf8("feuer=Feuerwehr/Feuerlöscher in Gasse 2"),
                                    "laser=Stage management/", QString::fromUtf8("trockeneis=Technik/Lüften")}));
    // The cues themselves no longer carry the old key.
    EXPECT_FALSE(p.toJson()["scenes"][0]["cues"][0].contains("sicherheit"));
}

TEST(Produktion, AlteKostenkartenWerdenBudgetmodule) {
    // Not const, because the conversion is called a second time below. The first conversion has
    // already happened inside fromJson, as the written text shows.
    Production p = Production::fromJson(prodFixture("alte_kostenkarte.json"));
    const Json j = p.toJson();
    // The module id is "kosten-" plus the id of the card, so card k2 yields kosten-k2. Order
    // matters too: kosten-k2 comes before kosten-k1 here, although k1 comes first on the
    // whiteboard.
    EXPECT_EQ(j["customModules"].dump(),
              Json::parse(R"([
        {"id":"kosten-k2","gewerk":"technik","type":"budget","title":" Stoffe ","columns":["A"],
         "posten":[{"id":"p1","text":"Molton","menge":12.0,"einheit":"m","preis":9.5,"status":"bestellt"}],
         "mitSteuer":true},
        {"id":"kosten-k1","gewerk":"requisiten","type":"budget","title":"Kostenrechnung"}])")
                  .dump());
    // A converted card keeps its id and place and becomes a "modul" whose bezug names the new
    // module. The element m1 keeps its own bezug.
    EXPECT_EQ(j["tafel"].dump(), Json::parse(R"([
        {"id":"k1","gewerk":"requisiten","art":"modul","x":10.0,"y":20.0,"b":660.0,"h":430.0,"farbe":4294104171,
         "bezug":"kosten-k1"},
        {"id":"k2","gewerk":"technik","art":"modul","x":0.0,"y":0.0,"b":800.0,"h":330.0,"farbe":4294104171,
         "bezug":"kosten-k2"},
        {"id":"m1","gewerk":"audio","art":"modul","x":0.0,"y":0.0,"b":300.0,"h":200.0,"farbe":4294104171,
         "bezug":"irgendwas"}])")
                                     .dump());
    // A turned card is not touched again.
    p.kostenrechnungenUmziehen();
    // The conversion must be repeatable: a second run may not add another module for k1 or k2.
    EXPECT_EQ(p.toJson().dump(), j.dump());
}

TEST(Produktion, CueNummerungMit) {
    const CueNummerung n{.schritt = 10, .jeSzene = true};
    // mit returns a changed copy, and a member that is not passed keeps its value, so jeSzene
    // stays true.
    EXPECT_EQ(n.mit(5), (CueNummerung{.schritt = 5, .jeSzene = true}));
    // std::nullopt means "leave the step alone" and is needed to reach the second argument.
    EXPECT_EQ(n.mit(std::nullopt, false), (CueNummerung{.schritt = 10, .jeSzene = false}));
}
