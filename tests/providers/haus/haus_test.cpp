// House templates, the shared props stock, standard locations and the small edits of
// the current production that go with them.

#include "hilfen.h"

#include "providers/box_werte.h"

#include <QRegularExpression>

namespace kulisso::test {
namespace {

using Haus = ZustandTest;

// Fields not named here keep their defaults, the id among them. The insert test counts distinct
// ids and so relies on each fixture getting one of its own.
Fixture scheinwerfer(const char* kanal, const char* name, const char* typ = "") {
    return Fixture{.channel = kanal, .name = name, .type = typ};
}

// Reads the text stored under the key, so a test can check what was written and not just the lists
// in memory.
QString boxWert(AppState& s, const char* key) { return boxText(*s.box(), key, {}); }

// Saving trims the name, drops a template whose name differs at most in case, and puts the new one
// at the end. So "  Grundrig " replaces "grundrig" and lands behind "Zweites", with the two
// fixtures of that moment.
TEST_F(Haus, VorlageSpeichernErsetztOhneGrossKleinUndHaengtAn) {
    AppState& st = starte();
    prod().fixtures = {scheinwerfer("1", "A")};
    st.saveTemplate("licht", "grundrig");
    st.saveTemplate("licht", "Zweites");
    prod().fixtures.append(scheinwerfer("2", "B"));
    const qsizetype vorher = meldungen();
    st.saveTemplate("licht", "  Grundrig ");
    EXPECT_EQ(meldungen(), vorher + 1);
    EXPECT_EQ(st.templateNames("licht"), QStringList({"Zweites", "Grundrig"}));
    EXPECT_EQ(st.templateItemCount("licht", "Grundrig"), 2);
    EXPECT_EQ(st.templateItemCount("licht", "grundrig"), 0);  // exact names here

    // A blank name: nothing, not even a notification.
    st.saveTemplate("licht", "   ");
    EXPECT_EQ(meldungen(), vorher + 1);
    EXPECT_EQ(st.templateNames("licht").size(), 2);

    // Stored under the kind's key, items as the fixtures write themselves.
    const Json gespeichert = Json::parse(boxWert(st, "tpl_licht").toStdString());
    // Two entries, not three: the replaced template has gone from the store as well.
    ASSERT_EQ(gespeichert.size(), 2u);
    EXPECT_EQ(gespeichert[1]["name"], "Grundrig");
    EXPECT_EQ(gespeichert[1]["items"][1], prod().fixtures[1].toJson());

    st.deleteTemplate("licht", "zweites");  // case counts: nothing goes
    EXPECT_EQ(st.templateNames("licht").size(), 2);
    st.deleteTemplate("licht", "Zweites");
    EXPECT_EQ(st.templateNames("licht"), QStringList({"Grundrig"}));
}

// Inserting adds to what the production has and replaces nothing: 3 + 5 = 8, then 13 after the
// second time.
TEST_F(Haus, VorlageEinfuegenFuegtMitNeuenIdsHinzu) {
    AppState& st = starte();
    prod().fixtures = {scheinwerfer("1", "A"), scheinwerfer("2", "B"), scheinwerfer("3", "C"),
                       scheinwerfer("4", "D"), scheinwerfer("5", "E")};
    st.saveTemplate("licht", "Fuenf");
    prod().fixtures = {scheinwerfer("10", "X"), scheinwerfer("11", "Y"), scheinwerfer("12", "Z")};
    // The answer is dropped on purpose. Asking clears the mark left by earlier changes, so the
    // next call tells about the insert alone.
    gespeichert();
    st.insertTemplate("licht", "Fuenf");
    EXPECT_TRUE(gespeichert());
    ASSERT_EQ(prod().fixtures.size(), 8);
    // The template's items follow the three existing ones, in their saved order.
    EXPECT_EQ(prod().fixtures[3].channel, "1");
    st.insertTemplate("licht", "Fuenf");
    ASSERT_EQ(prod().fixtures.size(), 13);
    QSet<QString> ids;
    for (const Fixture& f : prod().fixtures) ids.insert(f.id);
    // The same five items went in twice, so 13 distinct ids are possible only if each insert gives
    // new ones.
    EXPECT_EQ(ids.size(), 13);

    // Unknown template or kind: nothing added, still saved.
    st.insertTemplate("licht", "fehlt");
    st.insertTemplate("sonstige", "Fuenf");
    EXPECT_EQ(prod().fixtures.size(), 13);
    EXPECT_TRUE(gespeichert());
}

// A technical template carries the bars along with the hanging plan. Inserting it merges bars by
// name, ignoring case and outer blanks, but simply appends the plan's rows.
TEST_F(Haus, TechnikVorlageFuegtZuegeEinOhneDoppelte) {
    AppState& st = starte();
    // Covers a bar with a load, one without, a wing that must be left out, and one whose id will
    // clash later.
    prod().zuege = {Zug{.id = "z1", .name = "Zug 1", .traglast = 100.0}, Zug{.id = "z2", .name = "Zug 2"},
                    Zug{.id = "g", .name = "Gasse 1", .gasse = true}, Zug{.id = "z3", .name = "Zug 3", .traglast = 50.0}};
    prod().rigPlan = {RigItem{.bar = "Zug 1", .content = "Brücke"}};
    st.saveTemplate("technik", "Hängung");
    const Json t = Json::parse(boxWert(st, "tpl_technik").toStdString())[0];
    ASSERT_TRUE(t.contains("zuege"));
    ASSERT_EQ(t["zuege"].size(), 3u);  // no wings
    // Fields without a value, such as the positions, are not written. The test sets no colour, so
    // farbe is the default, 0xFF378ADD in decimal.
    EXPECT_EQ(t["zuege"][0].dump(), R"({"id":"z1","name":"Zug 1","farbe":4281830109,"traglast":100.0})");

    // Another production: "zug 2" exists (other case, blanks) without a load and with a
    // position; "z3" is taken by an unrelated bar.
    st.newProduction("Andere");
    // prod() now means the new production. Its bars stand in another order and around the known
    // one, so the test can see where new bars are slotted in.
    prod().zuege = {Zug{.id = "a", .name = "Vorne"}, Zug{.id = "b", .name = " zug 2 ", .staende = {ZugStand{.cue = "c", .h = 3.0}}},
                    Zug{.id = "z3", .name = "Hinten"}};
    st.insertTemplate("technik", "Hängung");
    QStringList namen;
    // Trimmed for the comparison, since the bar already there keeps its own spelling, blanks and
    // small letter included.
    for (const Zug& z : prod().zuege) namen << z.name.trimmed();
    // Zug 1 slots in before the next bar the production has (zug 2); Zug 3 after it.
    EXPECT_EQ(namen, QStringList({"Vorne", "Zug 1", "zug 2", "Zug 3", "Hinten"}));
    // This id was free in the new production, so the bar keeps it.
    EXPECT_EQ(prod().zuege[1].id, "z1");
    EXPECT_EQ(prod().zuege[1].traglast, 100.0);
    // A matched bar keeps its positions; the merge doesn't put the template's bar in its place.
    EXPECT_EQ(prod().zuege[2].staende.size(), 1);
    EXPECT_FALSE(prod().zuege[2].traglast.has_value());  // template had none
    EXPECT_NE(prod().zuege[3].id, "z3");                  // id taken: a new one
    EXPECT_EQ(prod().zuege[3].traglast, 50.0);
    EXPECT_EQ(prod().rigPlan.size(), 1);

    // A second insert adds no bars, only the loads again.
    st.insertTemplate("technik", "Hängung");
    // Zug 3 got a new id in the first insert, so it can be recognised this time by its name alone.
    EXPECT_EQ(prod().zuege.size(), 5);
    EXPECT_EQ(prod().rigPlan.size(), 2);
}

TEST_F(Haus, VorlagenUeberstehenDenNeustartAuchAlteSchluessel) {
    {
        // The block limits this st to the first run; the start after it has to find everything in
        // the store.
        AppState& st = starte();
        prod().propPlan = {PropItem{.name = "Kelch"}};
        st.saveTemplate("requisiten", "Grundausstattung");
        // An older single template of the fixtures, with the new key holding an empty list.
        st._put("global_fixtures", QString::fromStdString(Json::array({scheinwerfer("1", "A").toJson()}).dump()));
        // Written straight to the store, past the template methods. An empty list under the new
        // key must not hide the old data, which turns up as a template named "Standard".
        st._put("tpl_licht", QStringLiteral("[]"));
    }
    AppState& st = starte();
    EXPECT_EQ(st.templateNames("requisiten"), QStringList({"Grundausstattung"}));
    EXPECT_EQ(st.templateItemCount("requisiten", "Grundausstattung"), 1);
    EXPECT_EQ(st.templateNames("licht"), QStringList({"Standard"}));
}

// Each kind has its own way to make a checklist line from an item. Every case runs through the
// same steps, and its expected text serves as the trace on failure.
TEST_F(Haus, CheckUebersichtAusVorlage) {
    struct Fall {
        const char* kind;
        Json item;
        const char* text;
    };
    AppState& st = starte();
    Role hamlet;
    hamlet.name = QStringLiteral("Hamlet");
    prod().roles = {hamlet};
    // Empty parts vanish together with their separators: without channel and type, " Front " gives
    // just "Front". A microphone without an actor takes the name of its role, found by id. A kind
    // without a rule of its own joins its non-empty values with blanks: "x", 2 and "" give "x 2".
    const std::vector<Fall> faelle = {
        {"licht", {{"channel", "12"}, {"name", "Front"}, {"type", "PAR"}}, "12 Front · PAR"},
        {"licht", {{"channel", ""}, {"name", " Front "}, {"type", ""}}, "Front"},
        {"audio", {{"number", "3"}, {"actor", ""}, {"pack", "B"}}, "Kanal 3 (B)"},
        {"audio", {{"number", "1"}, {"roleId", hamlet.id.toStdString()}}, "Kanal 1 Hamlet"},
        {"technik", {{"bar", "Zug 1"}, {"content", "Brücke"}}, "Zug 1: Brücke"},
        {"technik", {{"bar", ""}, {"content", "Brücke"}}, "Brücke"},
        {"video", {{"device", "Beamer"}, {"surface", "Gaze"}}, "Beamer → Gaze"},
        {"requisiten", {{"name", "Kelch"}, {"bereitstellung", "SR"}}, "Kelch · SR"},
        {"sonstige", {{"a", "x"}, {"b", 2}, {"c", ""}}, "x 2"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // The second item has nothing but an empty name and yields no line, hence one entry below
        // and not two.
        Json t = {{"name", "T"}, {"items", Json::array({f.item, Json::object({{"name", ""}})})}};
        // Inserting under an existing key replaces its value, so a case sees its own template and
        // not one left by the case before.
        st.templates.insert(f.kind, {t});
        // The lists pile up in the production over the loop, so growth by one is checked and not a
        // fixed number.
        const qsizetype vorher = prod().checklists.size();
        const Checklist c = st.createChecklistFromTemplate(f.kind, "T");
        EXPECT_EQ(c.name, "T (aufgebaut/geprüft)");
        EXPECT_EQ(c.type, "custom");
        ASSERT_EQ(c.items.size(), 1);
        EXPECT_EQ(c.items[0].text, QString::fromUtf8(f.text));
        EXPECT_FALSE(c.items[0].done);
        ASSERT_EQ(prod().checklists.size(), vorher + 1);
        EXPECT_EQ(prod().checklists.last().id, c.id);
    }
    // Only empty labels: the list is made, empty.
    st.templates.insert("video", {Json{{"name", "Leer"}, {"items", Json::array({Json{{"device", " "}}})}}});
    // A device of one blank counts as empty too.
    EXPECT_TRUE(st.createChecklistFromTemplate("video", "Leer").items.isEmpty());
}

// The stock is addressed by position, and the order changes: replacing moves an entry to the end,
// deleting shifts the later ones down.
TEST_F(Haus, RequisitenLager) {
    AppState& st = starte();
    Cue c{.gewerk = "requisiten", .title = "  Schädel "};
    c.props.insert("bereitstellung", "SR");
    c.props.insert("photo", "data:image/png;base64,AA");
    st.saveGlobalProp(c);
    st.saveGlobalPropItem(PropItem{.name = "", .bereitstellung = "x"});
    st.saveGlobalPropItem(PropItem{.name = " ", .bereitstellung = "y"});
    ASSERT_EQ(st.globalProps.size(), 3);  // two unnamed ones coexist
    // The cue set just two of the fields. The text fields it lacked are there all the same, as
    // empty strings.
    EXPECT_EQ(st.globalProps[0].keys(), QStringList({"name", "bereitstellung", "abgang", "verantwortlich", "photo"}));
    EXPECT_EQ(st.globalProps[0].value("name"), "Schädel");
    EXPECT_EQ(st.globalProps[0].value("abgang"), "");

    // A named entry replaces one of the same name in other case, at the end.
    st.saveGlobalPropItem(PropItem{.name = "SCHÄDEL", .verantwortlich = "Rosa"});
    ASSERT_EQ(st.globalProps.size(), 3);
    EXPECT_EQ(st.globalProps[2].value("name"), "SCHÄDEL");
    EXPECT_EQ(Json::parse(boxWert(st, "global_props").toStdString()).size(), 3u);

    // Out of range: nothing, no notification.
    const qsizetype vorher = meldungen();
    st.deleteGlobalProp(-1);
    // 3 equals the size, the first position past the end.
    st.deleteGlobalProp(3);
    EXPECT_EQ(st.globalProps.size(), 3);
    EXPECT_EQ(meldungen(), vorher);
    st.deleteGlobalProp(0);
    EXPECT_EQ(st.globalProps.size(), 2);
    EXPECT_EQ(meldungen(), vorher + 1);

    // Into the props list of the production, as a new open prop.
    gespeichert();
    // After the deletion one unnamed entry is left at 0, and SCHÄDEL has moved from 2 to 1.
    st.insertGlobalProp(st.globalProps[1]);
    ASSERT_EQ(prod().propPlan.size(), 1);
    EXPECT_EQ(prod().propPlan[0].name, "SCHÄDEL");
    EXPECT_EQ(prod().propPlan[0].verantwortlich, "Rosa");
    EXPECT_EQ(prod().propPlan[0].status, "offen");
    EXPECT_TRUE(gespeichert());

    starte();
    EXPECT_EQ(s->globalProps.size(), 2);
}

// Adding trims, skips blank names and compares without case, so the first spelling stays. Removing
// wants the exact text.
TEST_F(Haus, StandardOrte) {
    AppState& st = starte();
    st.addStandardLocation("  Großes Haus ");
    st.addStandardLocation("großes haus");
    st.addStandardLocation("   ");
    EXPECT_EQ(st.standardLocations, QStringList({"Großes Haus"}));
    st.removeStandardLocation("großes haus");  // exact only
    EXPECT_EQ(st.standardLocations.size(), 1);
    st.addStandardLocation("Werkstatt");
    st.removeStandardLocation("Großes Haus");
    EXPECT_EQ(st.standardLocations, QStringList({"Werkstatt"}));
    starte();
    EXPECT_EQ(s->standardLocations, QStringList({"Werkstatt"}));
}

// Of six people two are new. BEN matches an understudy and anna an actor, both despite case and
// blanks; the second cleo repeats one just added, and the empty name is skipped. That leaves Cleo
// and Dora.
TEST_F(Haus, EnsembleUebernehmen) {
    AppState& st = starte();
    Role r;
    r.actor = QStringLiteral("Anna");
    r.zweitbesetzung = {QStringLiteral(" Ben ")};
    prod().roles = {r};
    const auto person = [](const char* n) { return HousePerson{.name = n}; };
    st.houseProfile.ensemble = {person("BEN"), person(" Cleo "), person("cleo"), person(""), person("anna"),
                                person("Dora")};
    gespeichert();
    EXPECT_EQ(st.adoptHouseEnsemble(), 2);
    EXPECT_TRUE(gespeichert());
    ASSERT_EQ(prod().roles.size(), 3);
    EXPECT_EQ(prod().roles[1].actor, "Cleo");
    EXPECT_EQ(prod().roles[1].name, "");
    // The colour goes by the place in the role list. One role was there before, so the new ones
    // take colours 1 and 2.
    EXPECT_EQ(prod().roles[1].color, rollenFarbe(1));
    EXPECT_EQ(prod().roles[2].color, rollenFarbe(2));

    st.houseProfile.ensemble = {person("  "), person("")};
    EXPECT_EQ(st.adoptHouseEnsemble(), 0);
    // With nobody to add there is no save at all, unlike the insert of an unknown template, which
    // saves even so.
    EXPECT_FALSE(gespeichert());
}

TEST_F(Haus, EbenenUndScheinwerfer) {
    AppState& st = starte();
    Grundbuehne g;
    g.elems = {StageElem{.layerId = "l1"}, StageElem{.layerId = "l2"}, StageElem{.layerId = "l2"}};
    prod().grundbuehnen = {g};
    // Looks the plan up anew at each call, since prod() holds a copy of g and the operations
    // change that copy. The return type is spelled out so that a reference comes back and not
    // another copy.
    const auto plan = [&]() -> const Grundbuehne& { return prod().grundbuehnen.at(0); };

    st.addLayer(g.id, "Licht");
    ASSERT_EQ(plan().layers.size(), 4);
    // A new plan starts with three layers, so the added one is at index 3. Its id is an l and
    // eight hex digits: nine characters.
    EXPECT_EQ(plan().layers[3].id.size(), 9);
    EXPECT_TRUE(QRegularExpression("^l[0-9a-f]{8}$").match(plan().layers[3].id).hasMatch());
    EXPECT_EQ(plan().layers[3].name, "Licht");

    st.toggleLayer(g.id, "l2");
    EXPECT_FALSE(plan().layers[1].visible);
    // Deleting a layer takes its elements along: two of the three were on l2.
    st.deleteLayer(g.id, "l2");
    EXPECT_EQ(plan().layers.size(), 3);
    ASSERT_EQ(plan().elems.size(), 1);
    EXPECT_EQ(plan().elems[0].layerId, "l1");

    // Unknown plan or layer: nothing changes, but the save step runs.
    gespeichert();
    st.toggleLayer(g.id, "fehlt");
    st.deleteLayer("fehlt", "l1");
    st.addLayer("fehlt", "x");
    EXPECT_EQ(plan().layers.size(), 3);
    EXPECT_EQ(plan().elems.size(), 1);
    EXPECT_TRUE(gespeichert());

    st.addFixture();
    ASSERT_EQ(prod().fixtures.size(), 1);
    const QString id = prod().fixtures[0].id;
    // An id that isn't found leaves the list as it was.
    st.deleteFixture("fehlt");
    EXPECT_EQ(prod().fixtures.size(), 1);
    st.deleteFixture(id);
    EXPECT_TRUE(prod().fixtures.isEmpty());
}

// Storing and notifying are separate: with false the profile is saved silently, and without an
// argument listeners hear of it once.
TEST_F(Haus, HausProfilOhneMeldungSpeichern) {
    AppState& st = starte();
    st.houseProfile.name = QStringLiteral("Stadttheater");
    const qsizetype vorher = meldungen();
    st.saveHouse(false);
    EXPECT_EQ(meldungen(), vorher);
    st.saveHouse();
    EXPECT_EQ(meldungen(), vorher + 1);
    starte();
    EXPECT_EQ(s->houseProfile.name, "Stadttheater");
}

}  // namespace
}  // namespace kulisso::test
