// The three-way merge: one table of the edge cases, then the fingerprint, the roles and
// the merge without reference.

#include "utils/zusammenarbeit/production_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kulisso {
namespace {

// Throws on malformed text, so a typing error in one of the literals shows up as an exception and
// not as a wrong merge result.
Json J(const char* text) { return Json::parse(text); }

// Reduces a list to its ids so that a test can compare content and order in one step. An entry
// without an id shows as "?", so it still takes up its place: [{"id":"b"},{"title":"ohne"}] gives
// {"b", "?"}.
std::vector<std::string> idsVon(const Json& liste) {
    std::vector<std::string> r;
    for (const Json& e : liste) r.push_back(e.value("id", std::string("?")));
    return r;
}

// Looks the cue up by scene id and cue id and points into p itself, so the result holds only while
// p lives unchanged. A missing cue gives nullptr, which the deletion cases rely on. The production
// must have "scenes" and the matching scene "cues", because reading an absent key of a const Json
// is not allowed.
const Json* cueIn(const Json& p, const std::string& szene, const std::string& cue) {
    for (const Json& s : p["scenes"])
        if (s.value("id", "") == szene)
            for (const Json& c : s["cues"])
                if (c.value("id", "") == cue) return &c;
    return nullptr;
}

// A production with one scene "s1" holding the cues given as JSON list text.
Json mitCues(const char* cues) {
    // The scene id "s1" is fixed here and repeated in the lookups and in the expected conflicts,
    // so changing it means changing those too.
    Json p = J(R"({"id":"p","name":"Stueck","scenes":[{"id":"s1","title":"Eins","cues":[]}]})");
    p["scenes"][0]["cues"] = J(cues);
    return p;
}

// One case of the table: the three versions in the order mergeMaster takes them, theirs, mine,
// base, and the check run on the result. Swapping theirs and mine in a case still compiles, but
// turns round who wins. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores only.
struct MergeFall {
    const char* name;
    Json theirs, mine, base;
    std::function<void(const Json&)> pruefe;
};

class MergeTabelle : public ::testing::TestWithParam<MergeFall> {};

// Runs a case's own check and then two rules that hold for the whole table: the result carries a
// valid mark, and the inputs are untouched.
TEST_P(MergeTabelle, Ergebnis) {
    const MergeFall& f = GetParam();
    // Taken as text before the merge because a dump also shows changes that comparing values can
    // miss, such as 1 turned into 1.0.
    const std::string vorT = f.theirs.dump(), vorM = f.mine.dump(), vorB = f.base.dump();
    const Json r = mergeMaster(f.theirs, f.mine, f.base);
    // A failing ASSERT inside the check leaves only that lambda, so the mark and the inputs are
    // still tested afterwards.
    f.pruefe(r);
    // The mark matters for the next merge: the fixtures cases below show that a missing entry
    // there counts as deleted only when all three versions are marked.
    EXPECT_TRUE(traegtGueltigeMarke(r));
    // Pure: the inputs stay as they were.
    EXPECT_EQ(f.theirs.dump(), vorT);
    EXPECT_EQ(f.mine.dump(), vorM);
    EXPECT_EQ(f.base.dump(), vorB);
}

// The common starting point of the cases in which one or both sides touch cue "a". It goes through
// dump() because mitCues takes text.
const Json kCueA = J(R"([{"id":"a","title":"Licht","color":"rot"}])");

// Builds the table. Nearly all cases are one situation with the smallest production that shows it,
// and keys which a case leaves out are themselves part of the input, since a missing list or value
// can mean a deletion.
std::vector<MergeFall> mergeFaelle() {
    std::vector<MergeFall> f;
    {
        // The cues stand before the title on purpose. All three versions are equal, so the only
        // difference in the result is the place of the key.
        const Json p = J(R"({"id":"p","name":"X","scenes":[{"id":"s1","cues":[{"id":"a"}],"title":"T"}]})");
        f.push_back({"alleGleich", p, p, p, [](const Json& r) {
                         EXPECT_EQ(r["name"], "X");
                         // The scene's cues now stand last among its keys.
                         EXPECT_EQ(r["scenes"][0].dump(), R"({"id":"s1","title":"T","cues":[{"id":"a"}]})");
                     }});
    }
    // Against the base, theirs changed only the colour (rot to blau) and mine only the title
    // (Licht to Licht 2). The merge works field by field within a record, so both changes arrive.
    // Taking either whole record would lose one of them.
    f.push_back({"feldweiseBeideAenderungen", mitCues(R"([{"id":"a","title":"Licht","color":"blau"}])"),
                 mitCues(R"([{"id":"a","title":"Licht 2","color":"rot"}])"), mitCues(R"([{"id":"a","title":"Licht","color":"rot"}])"),
                 [](const Json& r) {
                     const Json* c = cueIn(r, "s1", "a");
                     ASSERT_TRUE(c);
                     EXPECT_EQ((*c)["title"], "Licht 2");
                     EXPECT_EQ((*c)["color"], "blau");
                 }});
    // Both sides changed the same field away from "Licht", so one must give way, and with a base
    // that is theirs.
    f.push_back({"beideTitelMeinerGewinnt", mitCues(R"([{"id":"a","title":"Ihrer","color":"rot"}])"),
                 mitCues(R"([{"id":"a","title":"Meiner","color":"rot"}])"), mitCues(kCueA.dump().c_str()),
                 [](const Json& r) { EXPECT_EQ((*cueIn(r, "s1", "a"))["title"], "Meiner"); }});
    // A deletion holds against a change, whichever side deleted. This case and the next are mirror
    // images, so that neither direction can be altered alone without a failure. What was changed
    // in the lost record is reported as a conflict, which MergeZeilen checks.
    f.push_back({"ichLoeschteSieAenderten", mitCues(R"([{"id":"a","title":"Neu","color":"rot"}])"), mitCues("[]"),
                 mitCues(kCueA.dump().c_str()), [](const Json& r) { EXPECT_EQ(cueIn(r, "s1", "a"), nullptr); }});
    f.push_back({"sieLoeschtenIchAenderte", mitCues("[]"), mitCues(R"([{"id":"a","title":"Neu","color":"rot"}])"),
                 mitCues(kCueA.dump().c_str()), [](const Json& r) { EXPECT_EQ(cueIn(r, "s1", "a"), nullptr); }});
    // The id is in neither the base nor the other side's past, so both records count as new. They
    // are still merged as one record and not listed twice, and mine's title holds.
    f.push_back({"beideNeuGleicheId", mitCues(R"([{"id":"n","title":"Ihr"}])"), mitCues(R"([{"id":"n","title":"Mein"}])"),
                 mitCues("[]"), [](const Json& r) { EXPECT_EQ((*cueIn(r, "s1", "n"))["title"], "Mein"); }});
    // An entry without an id cannot be matched with anything, and mine's is dropped. The order is
    // mine's, b before a, because theirs still has the base's order.
    f.push_back({"eintragOhneIdBeiMir", mitCues(R"([{"id":"a"},{"id":"b"}])"), mitCues(R"([{"title":"ohne"},{"id":"b"},{"id":"a"}])"),
                 mitCues(R"([{"id":"a"},{"id":"b"}])"),
                 [](const Json& r) { EXPECT_EQ(idsVon(r["scenes"][0]["cues"]), (std::vector<std::string>{"b", "a"})); }});
    // The counterpart: an entry without an id in theirs is kept, at its place between b and a.
    // Here theirs changed the order and mine did not, so theirs' order holds.
    f.push_back({"eintragOhneIdBeiIhnen", mitCues(R"([{"id":"b"},{"title":"ohne"},{"id":"a"}])"), mitCues(R"([{"id":"a"},{"id":"b"}])"),
                 mitCues(R"([{"id":"a"},{"id":"b"}])"),
                 [](const Json& r) { EXPECT_EQ(idsVon(r["scenes"][0]["cues"]), (std::vector<std::string>{"b", "?", "a"})); }});
    // Mine moved c to the front, so its order c, a, b is the starting point. x has nothing before
    // it in theirs and goes to the front; t follows a there and is put after a. That gives x, c,
    // a, t, b. The last c of theirs adds nothing, since it is already placed.
    f.push_back({"ichVerschobSzeneNachVorn",
                 J(R"({"scenes":[{"id":"x"},{"id":"a"},{"id":"t"},{"id":"b"},{"id":"c"}]})"),
                 J(R"({"scenes":[{"id":"c"},{"id":"a"},{"id":"b"}]})"),
                 J(R"({"scenes":[{"id":"a"},{"id":"b"},{"id":"c"}]})"), [](const Json& r) {
                     // Mine's order; theirs' new scenes after their predecessor in theirs.
                     EXPECT_EQ(idsVon(r["scenes"]), (std::vector<std::string>{"x", "c", "a", "t", "b"}));
                 }});
    // Adding n is not a reordering: without it mine still has the base's a, b, c. So theirs' c, b,
    // a holds, and n goes after a, its predecessor in mine, which now stands last.
    f.push_back({"sieOrdnetenUmIchBehielt", J(R"({"scenes":[{"id":"c"},{"id":"b"},{"id":"a"}]})"),
                 J(R"({"scenes":[{"id":"a"},{"id":"n"},{"id":"b"},{"id":"c"}]})"),
                 J(R"({"scenes":[{"id":"a"},{"id":"b"},{"id":"c"}]})"),
                 [](const Json& r) { EXPECT_EQ(idsVon(r["scenes"]), (std::vector<std::string>{"c", "b", "a", "n"})); }});
    // None of the three versions is marked, so f2 missing from mine is not taken as a deletion and
    // comes back from theirs. The rehearsal notes need no mark for this: r1, in the base and
    // missing from mine, is gone.
    f.push_back({"fixturesOhneMarkeVereinigt", J(R"({"fixtures":[{"id":"f1"},{"id":"f2"}],"rehearsalNotes":[{"id":"r1"}]})"),
                 J(R"({"fixtures":[{"id":"f1"}],"rehearsalNotes":[]})"),
                 J(R"({"fixtures":[{"id":"f1"},{"id":"f2"}],"rehearsalNotes":[{"id":"r1"}]})"), [](const Json& r) {
                     EXPECT_EQ(idsVon(r["fixtures"]), (std::vector<std::string>{"f1", "f2"}));
                     EXPECT_TRUE(r["rehearsalNotes"].empty());  // not a union key
                 }});
    {
        // The same fixtures as in the case before, this time marked, which turns the missing f2
        // into a real deletion.
        Json t = J(R"({"fixtures":[{"id":"f1"},{"id":"f2"}]})");
        Json m = J(R"({"fixtures":[{"id":"f1"}]})");
        // Copied before marking, so that base and theirs start with the same content and each gets
        // a mark of its own.
        Json b = t;
        // Marking comes after the lists are complete, because a later change to them would make
        // the mark invalid and the merge would fall back to the union.
        markiereGeteilt(t);
        markiereGeteilt(m);
        markiereGeteilt(b);
        f.push_back({"fixturesAlleMarkiertGeloescht", t, m, b,
                     [](const Json& r) { EXPECT_EQ(idsVon(r["fixtures"]), (std::vector<std::string>{"f1"})); }});
    }
    // The writer leaves a list out when it is empty: mine deleted its last entry, which
    // travels; what theirs added stays.
    f.push_back({"listeFehltBeiMir", J(R"({"schedule":[{"id":"e1"},{"id":"e2"}]})"), J(R"({})"),
                 J(R"({"schedule":[{"id":"e1"}]})"),
                 [](const Json& r) { EXPECT_EQ(idsVon(r["schedule"]), (std::vector<std::string>{"e2"})); }});
    // Unlike the case before, the base has no schedule either. So e1 is an addition of theirs and
    // not something mine deleted, and it stays.
    f.push_back({"listeFehltUeberall", J(R"({"schedule":[{"id":"e1"}]})"), J(R"({})"), J(R"({})"),
                 [](const Json& r) { EXPECT_EQ(idsVon(r["schedule"]), (std::vector<std::string>{"e1"})); }});
    // Two whole values: textbook was changed on both sides and goes to mine; zugplanBreite is 12
    // in theirs and in the base but missing from mine, which counts as removed.
    f.push_back({"ganzwertTextbookUndNull", J(R"({"textbook":"ihr","zugplanBreite":12})"), J(R"({"textbook":"mein"})"),
                 J(R"({"textbook":"alt","zugplanBreite":12})"), [](const Json& r) {
                     EXPECT_EQ(r["textbook"], "mein");
                     ASSERT_TRUE(r.contains("zugplanBreite"));
                     // The removal is written as null with the key still present, not by leaving
                     // the key out, hence the separate check that the key is there.
                     EXPECT_TRUE(r["zugplanBreite"].is_null());
                 }});
    // The production's own keys go by the same rows as any value: mine's change holds.
    f.push_back({"eigeneSchluessel", J(R"({"id":"p","name":"Ihr","contacts":[{"id":"k1"}],"showReports":[{"id":"b1"}]})"),
                 J(R"({"id":"q","name":"Mein","contacts":[{"id":"k2"}],"showReports":[{"id":"b2"}]})"), J(R"({"name":"Alt"})"),
                 [](const Json& r) {
                     // The id is the exception among these keys: it stays that of theirs, although
                     // mine has another one and the base has none.
                     EXPECT_EQ(r["id"], "p");
                     EXPECT_EQ(r["name"], "Mein");
                     // Lists of records are merged by id even when the base lacks the list: both
                     // additions stay, with mine's first.
                     EXPECT_EQ(idsVon(r["contacts"]), (std::vector<std::string>{"k2", "k1"}));
                     EXPECT_EQ(idsVon(r["showReports"]), (std::vector<std::string>{"b2", "b1"}));
                 }});
    // The Json library finds 1 and 1.0 equal, so a merge comparing with == would see no change and
    // could keep theirs' integer. The type is checked for the same reason, as comparing the value
    // with 1 would pass either way.
    f.push_back({"einsIstNichtEinsKommaNull", mitCues(R"([{"id":"a","dauer":1}])"), mitCues(R"([{"id":"a","dauer":1.0}])"),
                 mitCues(R"([{"id":"a","dauer":1}])"),
                 [](const Json& r) { EXPECT_TRUE((*cueIn(r, "s1", "a"))["dauer"].is_number_float()); }});
    f.push_back({"schluesselReihenfolgeZaehlt", mitCues(R"([{"id":"a","x":1,"y":2}])"), mitCues(R"([{"id":"a","y":2,"x":1}])"),
                 mitCues(R"([{"id":"a","x":1,"y":2}])"),
                 [](const Json& r) { EXPECT_TRUE(cueIn(r, "s1", "a")); }});
    // Maps are merged key by key: licht was changed by mine (1 to 5), ton was removed by mine and
    // is untouched in theirs, neu was added by theirs. The dump also fixes the key order.
    f.push_back({"cueNummernMitLoeschung", J(R"({"cueNummern":{"licht":1,"ton":2,"neu":3}})"), J(R"({"cueNummern":{"licht":5}})"),
                 J(R"({"cueNummern":{"licht":1,"ton":2}})"),
                 [](const Json& r) { EXPECT_EQ(r["cueNummern"].dump(), R"({"licht":5,"neu":3})"); }});
    f.push_back({"checklistenEintraege",
                 J(R"({"checklists":[{"id":"c","items":[{"id":"i1","ok":true},{"id":"i2"}]}]})"),
                 J(R"({"checklists":[{"id":"c","items":[{"id":"i1","ok":false},{"id":"i3"}]}]})"),
                 J(R"({"checklists":[{"id":"c","items":[{"id":"i1","ok":false},{"id":"i2"}]}]})"), [](const Json& r) {
                     // Not all marked: a union, nothing of mine lost, theirs' tick kept, mine's new item after its predecessor in mine.
                     const Json& items = r["checklists"][0]["items"];
                     EXPECT_EQ(idsVon(items), (std::vector<std::string>{"i1", "i3", "i2"}));
                     // Mine still has the base's false, so theirs' true is the only change and
                     // holds.
                     EXPECT_EQ(items[0]["ok"], true);
                 }});
    f.push_back({"textbookPdfFileVonMir", J(R"({"textbookPdfFile":"ihr.pdf"})"), J(R"({"textbookPdfFile":"mein.pdf"})"),
                 J(R"({})"), [](const Json& r) { EXPECT_EQ(r["textbookPdfFile"], "mein.pdf"); }});
    f.push_back({"neuererStandGewinnt", J(R"({"geaendert":100})"), J(R"({"geaendert":200})"), J(R"({})"),
                 [](const Json& r) { EXPECT_EQ(r["geaendert"], 200); }});
    // A stamp of 0 is as good as none: the key is left out of the result and not written as 0.
    f.push_back({"keinStandUnterEins", J(R"({"geaendert":0})"), J(R"({})"), J(R"({})"),
                 [](const Json& r) { EXPECT_FALSE(r.contains("geaendert")); }});
    // Wrong types must not stop the merge. The 7 and the "x" count as lists without entries, and a
    // null base as one that knows nothing, so mine's scene is simply new.
    f.push_back({"unfugWirdLeereListe", J(R"({"scenes":7,"fixtures":"x"})"), J(R"({"scenes":[{"id":"s"}],"fixtures":null})"),
                 J("null"), [](const Json& r) {
                     EXPECT_EQ(idsVon(r["scenes"]), (std::vector<std::string>{"s"}));
                     EXPECT_TRUE(r["fixtures"].empty());
                 }});
    return f;
}

// Names the tests after the cases, so a failure shows which row broke and not just its number.
INSTANTIATE_TEST_SUITE_P(Faelle, MergeTabelle, ::testing::ValuesIn(mergeFaelle()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fingerprint covers only certain keys. A production with nothing but a name gives the same
// one as an empty object, while a fixture changes it. So a valid mark says nothing about the keys
// left out.
TEST(Fingerabdruck, OhneDieFuenfzehnSchluessel) {
    EXPECT_EQ(_fingerabdruck(J(R"({"name":"x"})")), "b5768d2c");
    EXPECT_EQ(_fingerabdruck(J("{}")), "b5768d2c");
    const std::string f = _fingerabdruck(J(R"({"fixtures":[{"id":"f"}]})"));
    EXPECT_EQ(f.size(), 8u);
    EXPECT_NE(f, "b5768d2c");
    Json m = J(R"({"tafel":[1]})");
    // A production that was not marked is not valid; it does not pass for lack of a mark to
    // compare.
    EXPECT_FALSE(traegtGueltigeMarke(m));
    markiereGeteilt(m);
    EXPECT_TRUE(traegtGueltigeMarke(m));
    // Content changed after marking no longer fits the stored fingerprint. Code that alters a
    // covered list must therefore mark again afterwards.
    m["tafel"].push_back(2);
    EXPECT_FALSE(traegtGueltigeMarke(m));
}

// The three questions about a role are independent: regie may write but is neither master nor a
// Gewerk.
TEST(Rollen, Tabelle) {
    struct R {
        const char* rolle;
        bool schreibt, master, gewerk;
        const char* basis;
    };
    // A single trailing plus is taken off for the base name, so "licht+" gives "licht". From
    // "licht++" only one goes, which leaves "licht+", and that role does not count as a Gewerk
    // although it may write.
    for (const R& r : {R{"master", true, true, false, "master"}, R{"licht+", true, false, true, "licht"},
                       R{"licht", true, false, true, "licht"}, R{"readonly", false, false, false, "readonly"},
                       R{"regie", true, false, false, "regie"}, R{"sonstige+", true, false, true, "sonstige"},
                       R{"licht++", true, false, false, "licht+"}}) {
        SCOPED_TRACE(r.rolle);
        const QString rolle = QString::fromLatin1(r.rolle);
        EXPECT_EQ(roleCanWrite(rolle), r.schreibt);
        EXPECT_EQ(isMasterRole(rolle), r.master);
        EXPECT_EQ(isGewerkRole(rolle), r.gewerk);
        EXPECT_EQ(baseGewerk(rolle), QString::fromLatin1(r.basis));
    }
}

// A reader takes over theirs as it is, even the older stamp 5 against mine's 9. Only the PDF file
// name stays local. Comparing the whole text also shows that no mark is added.
TEST(MergeForRole, ReadonlyNimmtIhreMitMeinerPdf) {
    const Json t = J(R"({"name":"Ihr","geaendert":5,"textbookPdfFile":"ihr.pdf"})");
    const Json m = J(R"({"name":"Mein","geaendert":9,"textbookPdfFile":"mein.pdf"})");
    const Json r = mergeForRole(t, m, QStringLiteral("readonly"));
    EXPECT_EQ(r.dump(), R"({"name":"Ihr","geaendert":5,"textbookPdfFile":"mein.pdf"})");
}

TEST(MergeForRole, OhneBasisNichtsVerloren) {
    // Without a baseline nothing local is dropped, and the file wins conflicts.
    const Json t = J(R"({"scenes":[{"id":"s1","cues":[{"id":"a","title":"Datei"}]}],"textbook":""})");
    // Mine has things the file lacks at several levels: a cue, a scene, a list and a map. With no
    // baseline none of them can be told from something the other side deleted, so all are kept.
    const Json m = J(R"({"scenes":[{"id":"s1","cues":[{"id":"a","title":"Lokal"},{"id":"b"}]},{"id":"s2"}],
                         "rehearsalNotes":[{"id":"n"}],"textbook":"Text","tafelBudget":{"x":1}})");
    // Without a baseline the outcome is the same for the master and for a Gewerk, so both go
    // through the same checks.
    for (const char* rolle : {"master", "licht"}) {
        const Json r = mergeForRole(t, m, QString::fromLatin1(rolle));
        EXPECT_EQ(idsVon(r["scenes"]), (std::vector<std::string>{"s1", "s2"}));
        EXPECT_EQ(idsVon(r["scenes"][0]["cues"]), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ((*cueIn(r, "s1", "a"))["title"], "Datei");
        EXPECT_EQ(idsVon(r["rehearsalNotes"]), (std::vector<std::string>{"n"}));
        EXPECT_EQ(r["textbook"], "Text");
        EXPECT_EQ(r["tafelBudget"]["x"], 1);
        EXPECT_TRUE(traegtGueltigeMarke(r));
    }
}

// With a base, mine's missing a and theirs' missing b are both deletions, and nothing is left. The
// second call has the same lists and keeps both entries through its flags. The third has no base,
// so no deletion can be recognised and the lists are united.
TEST(MergeListById, BehalteAlleMeineUndLoeschungen) {
    const Json t = J(R"([{"id":"a"}])"), m = J(R"([{"id":"b"}])"), b = J(R"([{"id":"a"},{"id":"b"}])");
    EXPECT_TRUE(_mergeListById(t, m, true, &b).empty());
    EXPECT_EQ(idsVon(_mergeListById(t, m, false, &b, true)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(idsVon(_mergeListById(t, m, true, nullptr)), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace kulisso

namespace kulisso {
namespace {

// Which merges report a conflict: a field both sides changed to different values since
// the base, and nothing else (one side only, different fields, the same new value, a
// checklist's items that are merged one by one).
TEST(MergeKonflikte, NurWoBeideDasselbeFeldVerschiedenAenderten) {
    const Json basis = mitCues(R"([{"id":"a","title":"Alt","notes":"n"}])");
    struct Fall {
        const char* name;
        Json theirs, mine, base;
        // A null value stands for a side that no longer has the field, as in the case where mine
        // removed the notes and theirs changed them.
        std::vector<std::tuple<std::string, std::string, std::string, Json, Json>> erwartet;  // liste, id, feld, gewinnt, verliert
    };
    // The checklist versions are all copied from this one before they are changed, so every
    // difference between them is one made in the lines below.
    Json checkBasis = J(R"({"id":"p","checklists":[{"id":"k","title":"K","items":[{"id":"i","text":"x"}]}]})");
    Json checkT = checkBasis, checkM = checkBasis;
    // Theirs edits item i while mine adds item j. Both touched the same list, but not the same
    // item, so no conflict may be reported. If the list were compared as a whole, there would be
    // one.
    checkT["checklists"][0]["items"][0]["text"] = "von dort";
    checkM["checklists"][0]["items"].push_back(J(R"({"id":"j","text":"neu"})"));
    // The opposite pair: both edit the text of the same item i, which must be reported once, under
    // "checklists.items" with the item's id.
    Json checkTM = checkBasis, checkMM = checkBasis;
    checkTM["checklists"][0]["items"][0]["text"] = "dort";
    checkMM["checklists"][0]["items"][0]["text"] = "hier";
    const Fall faelle[] = {
        {"beide Titel", mitCues(R"([{"id":"a","title":"Dort","notes":"n"}])"), mitCues(R"([{"id":"a","title":"Hier","notes":"n"}])"),
         basis, {{"cues", "a", "title", "Hier", "Dort"}}},
        {"verschiedene Felder", mitCues(R"([{"id":"a","title":"Alt","notes":"dort"}])"),
         mitCues(R"([{"id":"a","title":"Hier","notes":"n"}])"), basis, {}},
        {"nur hier", basis, mitCues(R"([{"id":"a","title":"Hier","notes":"n"}])"), basis, {}},
        {"nur dort", mitCues(R"([{"id":"a","title":"Dort","notes":"n"}])"), basis, basis, {}},
        {"derselbe neue Wert", mitCues(R"([{"id":"a","title":"Neu","notes":"n"}])"),
         mitCues(R"([{"id":"a","title":"Neu","notes":"x"}])"), basis, {}},
        {"hier entfernt, dort geändert", mitCues(R"([{"id":"a","title":"Alt","notes":"dort"}])"),
         mitCues(R"([{"id":"a","title":"Hier"}])"), basis, {{"cues", "a", "notes", nullptr, "dort"}}},
        {"Szenentitel", J(R"({"scenes":[{"id":"s1","title":"Dort","cues":[]}]})"),
         J(R"({"scenes":[{"id":"s1","title":"Hier","cues":[]}]})"), J(R"({"scenes":[{"id":"s1","title":"Eins","cues":[]}]})"),
         {{"scenes", "s1", "title", "Hier", "Dort"}}},
        {"ganzer Wert", J(R"({"textbook":"dort"})"), J(R"({"textbook":"hier"})"), J(R"({"textbook":"alt"})"),
         {{"textbook", "", "", "hier", "dort"}}},
        {"Eintrag neu und Eintrag geändert", checkT, checkM, checkBasis, {}},
        {"derselbe Eintrag", checkTM, checkMM, checkBasis, {{"checklists.items", "i", "text", "hier", "dort"}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        MergeKonflikte k;
        const Json r = mergeMaster(f.theirs, f.mine, f.base, &k);
        // Reporting changes nothing of the result.
        EXPECT_EQ(r.dump(), mergeMaster(f.theirs, f.mine, f.base).dump());
        // Stops before the indexing below could run past the end of either list. It leaves the
        // whole test, so the cases after a failing one are not run.
        ASSERT_EQ(k.size(), f.erwartet.size());
        for (size_t i = 0; i < k.size(); ++i) {
            const auto& [liste, id, feld, gewinnt, verliert] = f.erwartet[i];
            EXPECT_EQ(k[i].liste, liste);
            EXPECT_EQ(k[i].id, id);
            EXPECT_EQ(k[i].feld, feld);
            EXPECT_EQ(k[i].gewinnt, gewinnt);
            EXPECT_EQ(k[i].verliert, verliert);
        }
    }
    // A cue's scene is named with it; without a baseline the file's title holds and
    // mine's is what gave way.
    MergeKonflikte k;
    // The result is not needed here, only what the merge reports in k.
    mergeMaster(mitCues(R"([{"id":"a","title":"Dort"}])"), mitCues(R"([{"id":"a","title":"Hier"}])"),
                mitCues(R"([{"id":"a","title":"Alt"}])"), &k);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].eltern, "s1");
    EXPECT_FALSE(k[0].meinesGabNach());
    // Emptied so that the count below covers the next merge alone.
    k.clear();
    // The null baseline is passed explicitly to reach the conflict list behind it. The titles are
    // the same as above without the "Alt" between them, and now "Dort" holds instead of "Hier".
    const Json r = mergeForRole(mitCues(R"([{"id":"a","title":"Dort"}])"), mitCues(R"([{"id":"a","title":"Hier"}])"),
                                QStringLiteral("licht"), nullptr, &k);
    EXPECT_EQ((*cueIn(r, "s1", "a"))["title"], "Dort");
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].art, MergeKonflikt::Art::ohneBezug);
    EXPECT_EQ(k[0].gewinnt, "Dort");
    EXPECT_EQ(k[0].verliert, "Hier");
    EXPECT_TRUE(k[0].meinesGabNach());
}

// Every row of the merge, for the production's own keys as for its records and maps:
// what holds, and what gave way (the conflict the caller keeps and tells). A case
// without base ("ohne") is the merge without reference.
TEST(MergeZeilen, JedeZeileMitIhremKonflikt) {
    using Art = MergeKonflikt::Art;
    // A conflict as a row expects it. For a cue, eltern is the scene's id. For a deleted record
    // feld is empty and verliert holds the whole record, since there is no single field to name.
    struct Erwartet {
        Art art;
        std::string liste, eltern, id, feld;
        Json gewinnt, verliert;
    };
    struct Fall {
        const char* name;
        Json theirs, mine;
        // No base is not the same as an empty one. With {} the case goes through mergeMaster,
        // where mine wins what both sides changed; with nullopt it goes through the merge without
        // reference, where the file wins.
        std::optional<Json> base;
        std::function<void(const Json&)> pruefe;
        std::vector<Erwartet> konflikte;
    };
    // Tells a cue that is gone, "(fehlt)", from one that is there without a title, "(ohne)", so
    // that a deletion cannot be confused with a lost field.
    const auto titel = [](const Json& r, const char* cue) {
        const Json* c = cueIn(r, "s1", cue);
        return c ? c->value("title", std::string("(ohne)")) : std::string("(fehlt)");
    };
    const Json cueAlt = mitCues(R"([{"id":"a","title":"Alt"}])");
    // An empty conflict list is an expectation too: nothing may be reported. Note what a missing
    // key means: contacts missing from mine are a deletion, but the unknown key kuenftig missing
    // from mine keeps the file's 1, as mine may simply not know it. When a scene is deleted there,
    // the report names the cue changed inside it (a), and not the unchanged b.
    const std::vector<Fall> faelle = {
        {"name nur hier", J(R"({"name":"Alt"})"), J(R"({"name":"Neu"})"), J(R"({"name":"Alt"})"),
         [](const Json& r) { EXPECT_EQ(r["name"], "Neu"); }, {}},
        {"name nur dort", J(R"({"name":"Neu"})"), J(R"({"name":"Alt"})"), J(R"({"name":"Alt"})"),
         [](const Json& r) { EXPECT_EQ(r["name"], "Neu"); }, {}},
        {"name beide gleich", J(R"({"name":"Neu"})"), J(R"({"name":"Neu"})"), J(R"({"name":"Alt"})"),
         [](const Json& r) { EXPECT_EQ(r["name"], "Neu"); }, {}},
        {"name beide verschieden", J(R"({"name":"Dort"})"), J(R"({"name":"Hier"})"), J(R"({"name":"Alt"})"),
         [](const Json& r) { EXPECT_EQ(r["name"], "Hier"); }, {{Art::beide, "name", "", "", "", "Hier", "Dort"}}},
        {"unbekannter Schlüssel nur hier", J(R"({"kuenftig":1})"), J(R"({"kuenftig":2})"), J(R"({"kuenftig":1})"),
         [](const Json& r) { EXPECT_EQ(r["kuenftig"], 2); }, {}},
        {"unbekannter Schlüssel, den mine nicht schreibt", J(R"({"kuenftig":1})"), J(R"({})"), J(R"({"kuenftig":1})"),
         [](const Json& r) { EXPECT_EQ(r["kuenftig"], 1); }, {}},
        {"Kontakt nur hier geändert", J(R"({"contacts":[{"id":"k","name":"A"}]})"), J(R"({"contacts":[{"id":"k","name":"B"}]})"),
         J(R"({"contacts":[{"id":"k","name":"A"}]})"), [](const Json& r) { EXPECT_EQ(r["contacts"][0]["name"], "B"); }, {}},
        {"letzter Kontakt hier gelöscht", J(R"({"contacts":[{"id":"k"}]})"), J(R"({})"), J(R"({"contacts":[{"id":"k"}]})"),
         [](const Json& r) { EXPECT_TRUE(r["contacts"].empty()); }, {}},
        {"Abendbericht nur hier", J(R"({})"), J(R"({"showReports":[{"id":"b","text":"Gut"}]})"), J(R"({})"),
         [](const Json& r) { EXPECT_EQ(idsVon(r["showReports"]), std::vector<std::string>{"b"}); }, {}},
        {"id und Rollenansprüche bleiben die der Datei", J(R"({"id":"p","_collabRoles":{"master":{"mid":"d"}}})"),
         J(R"({"id":"q","_collabRoles":{"master":{"mid":"h"}}})"), J(R"({"id":"p"})"), [](const Json& r) {
             // Id and role claims are taken from theirs without a report, although mine's differ,
             // so no note arises from them.
             EXPECT_EQ(r["id"], "p");
             EXPECT_EQ(r["_collabRoles"]["master"]["mid"], "d");
         }, {}},
        {"Cue-Titel beide", mitCues(R"([{"id":"a","title":"Dort"}])"), mitCues(R"([{"id":"a","title":"Hier"}])"), cueAlt,
         [&](const Json& r) { EXPECT_EQ(titel(r, "a"), "Hier"); }, {{Art::beide, "cues", "s1", "a", "title", "Hier", "Dort"}}},
        {"dort gelöscht, hier geändert", mitCues("[]"), mitCues(R"([{"id":"a","title":"Neu"}])"), cueAlt,
         [&](const Json& r) { EXPECT_EQ(titel(r, "a"), "(fehlt)"); },
         {{Art::dortGeloescht, "cues", "s1", "a", "", nullptr, J(R"({"id":"a","title":"Neu"})")}}},
        {"hier gelöscht, dort geändert", mitCues(R"([{"id":"a","title":"Neu"}])"), mitCues("[]"), cueAlt,
         [&](const Json& r) { EXPECT_EQ(titel(r, "a"), "(fehlt)"); },
         {{Art::hierGeloescht, "cues", "s1", "a", "", nullptr, J(R"({"id":"a","title":"Neu"})")}}},
        {"gelöscht und sonst unverändert", mitCues("[]"), cueAlt, cueAlt, [&](const Json& r) { EXPECT_EQ(titel(r, "a"), "(fehlt)"); },
         {}},
        {"Szene dort gelöscht, ihr Cue hier geändert", J(R"({"scenes":[]})"),
         J(R"({"scenes":[{"id":"s1","cues":[{"id":"a","title":"Neu"},{"id":"b"}]}]})"),
         J(R"({"scenes":[{"id":"s1","cues":[{"id":"a","title":"Alt"},{"id":"b"}]}]})"),
         [](const Json& r) { EXPECT_TRUE(r["scenes"].empty()); },
         {{Art::dortGeloescht, "cues", "s1", "a", "", nullptr, J(R"({"id":"a","title":"Neu"})")}}},
        {"cueNummern beide", J(R"({"cueNummern":{"licht":{"schritt":10}}})"), J(R"({"cueNummern":{"licht":{"schritt":5}}})"),
         J(R"({"cueNummern":{"licht":{"schritt":1}}})"), [](const Json& r) { EXPECT_EQ(r["cueNummern"]["licht"]["schritt"], 5); },
         {{Art::beide, "cueNummern", "", "licht", "", J(R"({"schritt":5})"), J(R"({"schritt":10})")}}},
        {"cueNummern hier entfernt, dort geändert", J(R"({"cueNummern":{"licht":{"schritt":10}}})"), J(R"({"cueNummern":{}})"),
         J(R"({"cueNummern":{"licht":{"schritt":1}}})"), [](const Json& r) { EXPECT_FALSE(r["cueNummern"].contains("licht")); },
         {{Art::beide, "cueNummern", "", "licht", "", nullptr, J(R"({"schritt":10})")}}},
        {"Budget der Tafel beide", J(R"({"tafelBudget":{"licht":100}})"), J(R"({"tafelBudget":{"licht":200}})"),
         J(R"({"tafelBudget":{"licht":50}})"), [](const Json& r) { EXPECT_EQ(r["tafelBudget"]["licht"], 200); },
         {{Art::beide, "tafelBudget", "", "licht", "", 200, 100}}},
        {"ohne: Cue-Titel verschieden", mitCues(R"([{"id":"a","title":"Datei"}])"), mitCues(R"([{"id":"a","title":"Lokal"},{"id":"b"}])"),
         std::nullopt, [&](const Json& r) {
             EXPECT_EQ(titel(r, "a"), "Datei");
             // Cue b exists only in mine and has no title, so "(ohne)" shows that it was kept.
             EXPECT_EQ(titel(r, "b"), "(ohne)");
         },
         {{Art::ohneBezug, "cues", "s1", "a", "title", "Datei", "Lokal"}}},
        {"ohne: Name verschieden", J(R"({"name":"Datei"})"), J(R"({"name":"Lokal"})"), std::nullopt,
         [](const Json& r) { EXPECT_EQ(r["name"], "Datei"); }, {{Art::ohneBezug, "name", "", "", "", "Datei", "Lokal"}}},
        {"ohne: Ganzwert verschieden, leerer bekommt meinen", J(R"({"textbook":"Datei","focusColors":[]})"),
         J(R"({"textbook":"Lokal","focusColors":[1]})"), std::nullopt, [](const Json& r) {
             EXPECT_EQ(r["textbook"], "Datei");
             // An empty list in the file loses nothing when mine's fills it, so only the textbook
             // is reported.
             EXPECT_EQ(r["focusColors"], J("[1]"));
         },
         {{Art::ohneBezug, "textbook", "", "", "", "Datei", "Lokal"}}},
        {"ohne: cueNummern verschieden", J(R"({"cueNummern":{"licht":1}})"), J(R"({"cueNummern":{"licht":2,"ton":3}})"),
         std::nullopt, [](const Json& r) { EXPECT_EQ(r["cueNummern"], J(R"({"licht":1,"ton":3})")); },
         {{Art::ohneBezug, "cueNummern", "", "licht", "", 1, 2}}},
        {"ohne: gleich", cueAlt, cueAlt, std::nullopt, [&](const Json& r) { EXPECT_EQ(titel(r, "a"), "Alt"); }, {}},
        // A load's text goes with the language it was typed in: read in the other side's
        // language "1.500 kg" would weigh 1.5 kg.
        {"Last beide, in zwei Sprachen", J(R"({"rigPlan":[{"id":"r","load":"1,200 kg","lastSprache":"en"}]})"),
         J(R"({"rigPlan":[{"id":"r","load":"1.500 kg","lastSprache":"de"}]})"),
         J(R"({"rigPlan":[{"id":"r","load":"100 kg","lastSprache":"de"}]})"),
         [](const Json& r) { EXPECT_EQ(r["rigPlan"], J(R"([{"id":"r","load":"1.500 kg","lastSprache":"de"}])")); },
         {{Art::beide, "rigPlan", "", "r", "load", "1.500 kg", "1,200 kg"}}},
        {"Last dort, hier die Notiz", J(R"({"rigPlan":[{"id":"r","load":"1,200 kg","lastSprache":"en","note":""}]})"),
         J(R"({"rigPlan":[{"id":"r","load":"100 kg","lastSprache":"de","note":"neu"}]})"),
         J(R"({"rigPlan":[{"id":"r","load":"100 kg","lastSprache":"de","note":""}]})"),
         [](const Json& r) {
             // Load and language move as a pair: theirs' "1,200 kg" brings its "en" along, while
             // mine's note is merged as a field of its own. The next case shows the reverse:
             // mine's new load has no language, and theirs' "en", which was set for the old load,
             // is not attached to it.
             EXPECT_EQ(r["rigPlan"], J(R"([{"id":"r","load":"1,200 kg","lastSprache":"en","note":"neu"}])"));
         },
         {}},
        {"Last hier ohne Sprache, dort eine Sprache zur selben Last",
         J(R"({"rigPlan":[{"id":"r","load":"1.200 kg","lastSprache":"en"}]})"),
         J(R"({"rigPlan":[{"id":"r","load":"1.500 kg"}]})"), J(R"({"rigPlan":[{"id":"r","load":"1.200 kg"}]})"),
         [](const Json& r) { EXPECT_EQ(r["rigPlan"], J(R"([{"id":"r","load":"1.500 kg"}])")); }, {}},
        {"ohne: Last verschieden, die Datei ohne Sprache", J(R"({"rigPlan":[{"id":"r","load":"1.200 kg"}]})"),
         J(R"({"rigPlan":[{"id":"r","load":"1.500 kg","lastSprache":"de"}]})"), std::nullopt,
         [](const Json& r) { EXPECT_EQ(r["rigPlan"], J(R"([{"id":"r","load":"1.200 kg"}])")); },
         {{Art::ohneBezug, "rigPlan", "", "r", "load", "1.200 kg", "1.500 kg"}}},
        {"Konfliktnotizen beider Seiten", J(R"({"rehearsalNotes":[{"id":"abgleich-konflikt-1","text":"dort"}]})"),
         J(R"({"rehearsalNotes":[{"id":"abgleich-konflikt-1","text":"hier"}]})"), J(R"({})"),
         [](const Json& r) { EXPECT_EQ(r["rehearsalNotes"], J(R"([{"id":"abgleich-konflikt-1","text":"hier"}])")); }, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        MergeKonflikte k;
        // The base decides which of the two merges runs, and both report into the same kind of
        // list.
        const Json r = f.base ? mergeMaster(f.theirs, f.mine, *f.base, &k) : _vereinigeOhneReferenz(f.theirs, f.mine, &k);
        // Runs before the conflicts are counted, so a wrong count does not hide whether the result
        // itself is right.
        f.pruefe(r);
        // Two conflict notes with the same id and different text keep mine's and must report
        // nothing, so that a note about a conflict does not count as a conflict itself.
        ASSERT_EQ(k.size(), f.konflikte.size());
        for (size_t i = 0; i < k.size(); ++i) {
            const Erwartet& e = f.konflikte[i];
            EXPECT_EQ(k[i].art, e.art);
            EXPECT_EQ(k[i].liste, e.liste);
            EXPECT_EQ(k[i].eltern, e.eltern);
            EXPECT_EQ(k[i].id, e.id);
            // Also empty for entries of a map: cueNummern names the key licht as id and gives the
            // whole {"schritt":5} against {"schritt":10}. The 5 wins because it is mine's, not
            // because of its size.
            EXPECT_EQ(k[i].feld, e.feld);
            EXPECT_EQ(k[i].gewinnt, e.gewinnt);
            EXPECT_EQ(k[i].verliert, e.verliert);
        }
    }
}

}  // namespace
}  // namespace kulisso
