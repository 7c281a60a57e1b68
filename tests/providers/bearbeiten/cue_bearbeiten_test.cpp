// Scene and cue editing: the main paths, the write check with its refusal, ids that
// name nothing, and the references cleaned after deletions.

#include "bearbeiten.h"

#include "providers/cues/app_state_nummern.h"

#include <functional>

namespace kulisso::test {
namespace {

using Cues = Bearbeiten;

// Drives the cue and scene operations of AppState against a small production whose ids (s1, s2, q1
// to q3, a1) the tests use directly. Each test calls an operation and then reads the result back
// from the production, from the selection, or from json(), which stands for the whole state when
// nothing may change. gespeichert() tells whether a save was asked for since it was last called,
// so a bare call only clears it for the next check. The table of write operations serves two
// tests: one expects each entry to be refused, the other expects no refusal.
struct Schreibfall {
    const char* name;
    std::function<void(AppState&)> op;
    QString label;  // the department the refusal names
};

// Every operation that makes, changes or deletes cues, refused alike for a reader.
const QList<Schreibfall>& schreibfaelle() {
    // Calls that name neither a cue nor a department expect Licht, even deleteScene on s1, which
    // also holds the sound cue a1. A key that is no known department, such as pyro, is named in
    // the refusal as it was given.
    static const QList<Schreibfall> f{
        {"updateCue", [](AppState& s) { s.updateCue("s1", "a1", CueAenderung{.title = "x"}); }, "Audio"},
        {"addCue", [](AppState& s) { s.addCue("s1", QStringLiteral("video")); }, "Video"},
        {"addCue fremder Schlüssel", [](AppState& s) { s.addCue("s1", QStringLiteral("pyro")); }, "pyro"},
        {"deleteCue", [](AppState& s) { s.deleteCue("s1", "q1"); }, "Licht"},
        {"setStatusForScene", [](AppState& s) { s.setStatusForScene("s1", "fix"); }, "Licht"},
        {"copyCueToScene", [](AppState& s) { s.copyCueToScene("s1", "a1", "s2", "9"); }, "Audio"},
        {"addScene", [](AppState& s) { s.addScene(); }, "Licht"},
        {"deleteScene", [](AppState& s) { s.deleteScene("s1"); }, "Licht"},
        {"importCues", [](AppState& s) { s.importCues({ImportedCue{.number = "5"}}, "audio", "", std::nullopt); },
         "Audio"},
        {"addCuesBulk", [](AppState& s) { s.addCuesBulk(2, "s1"); }, "Licht"},
        {"cueSchrittSetzen", [](AppState& s) { AppStateNummern::cueSchrittSetzen(s, "technik", 10); }, "Technik"},
        {"cueJeSzeneSetzen", [](AppState& s) { AppStateNummern::cueJeSzeneSetzen(s, "licht", true); }, "Licht"},
    };
    return f;
}

// All cases run on the same state and compare with the JSON taken before the first, so a change
// that slips through makes its own case and the later ones fail.
TEST_F(Cues, LeserDarfNichtsAnlegenAendernOderLoeschen) {
    rolle("readonly");
    EXPECT_FALSE(s->canEditGewerk());
    const QString vorher = json();
    for (const Schreibfall& f : schreibfaelle()) {
        SCOPED_TRACE(f.name);
        // Several neighbouring cases expect the same label, for example addScene and deleteScene.
        // Without the reset, a case that refuses nothing would pass on the label left by the one
        // before.
        s->deniedGewerk.reset();
        f.op(*s);
        EXPECT_EQ(json(), vorher);
        EXPECT_EQ(s->deniedGewerk.value_or("-"), f.label);
        EXPECT_FALSE(gespeichert());
    }
    EXPECT_EQ(s->verweigertText("Licht"),
              u"Diese Produktion ist als „Nur lesen“ verknüpft, Licht-Cues lassen sich damit nicht ändern. "
              u"Rolle in den Einstellungen wechseln, dann geht es.");
}

// A department role may write in other departments too; it only gets a hint that names the new
// cue.
TEST_F(Cues, AbteilungsrolleDarfSchreibenUndWirdBeiFremdemGewerkEinmalGewarnt) {
    rolle("licht+");
    EXPECT_TRUE(s->canEditGewerk());
    const QString a = s->addCue("s1", QStringLiteral("audio"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_TRUE(s->fremdesGewerkHinweis);
    EXPECT_EQ(s->fremdesGewerkHinweis->text, u"Audio-Cue angelegt. Du bist als Licht eingetragen.");
    EXPECT_EQ(s->fremdesGewerkHinweis->cueId, a);
    // Taken away by hand so that the next check shows whether the second sound cue sets it again.
    s->fremdesGewerkHinweis.reset();
    s->addCue("s1", QStringLiteral("audio"));
    EXPECT_FALSE(s->fremdesGewerkHinweis);  // once per department and run
    s->addCue("s1", QStringLiteral("licht"));
    EXPECT_FALSE(s->fremdesGewerkHinweis);
}

// The cases run in order on one production and really take effect here: deleteScene removes s1
// before addCuesBulk names it. Only the absence of a refusal is therefore checked, not what each
// call did.
TEST_F(Cues, OhneVerknuepfungWirdNichtGefragt) {
    for (const Schreibfall& f : schreibfaelle()) {
        SCOPED_TRACE(f.name);
        f.op(*s);
        EXPECT_FALSE(s->deniedGewerk);
    }
}

TEST_F(Cues, UpdateCueSetztFelder) {
    OrdMap<QString> props;
    props.insert("weg", "");
    props.insert("neu", "wert");
    // The key must exist beforehand, otherwise its absence after the update would prove nothing.
    cue("q1")->props.insert("weg", "alt");
    s->updateCue("s1", "q1",
                 CueAenderung{.cueNum = " 7 ", .title = "Sonne", .fadeIn = 2.5,
                              .position = "  links\tvorne  ", .schild = "abcdefghijklmnopqrst",
                              .props = props});
    const Cue& c = *cue("q1");
    EXPECT_EQ(c.num, u" 7 ");  // the card tests the number; the operation stores it as given
    EXPECT_EQ(c.title, u"Sonne");
    EXPECT_EQ(c.fadeIn, 2.5);
    // Outer blanks are cut and the tab inside becomes one space.
    EXPECT_EQ(c.position, u"links vorne");
    // Cut to 16 characters: the input runs from a to t, which is 20, and ends at p.
    EXPECT_EQ(c.schild, u"abcdefghijklmnop");
    // An empty value takes the key out instead of storing an empty string.
    EXPECT_FALSE(c.props.contains("weg"));
    EXPECT_EQ(c.props.value("neu"), u"wert");
    EXPECT_TRUE(gespeichert());
}

// Two kinds of operation behave differently here. The first four return nothing to the caller and
// still notify and save although no id matched; the last three report failure by an empty id or a
// count of 0 and ask for no save.
TEST_F(Cues, UnbekannteIdsAendernNichtsLaufenAberZuEnde) {
    const QString vorher = json();
    QSignalSpy spy(s.get(), &AppState::changed);
    s->updateCue("s1", "nix", CueAenderung{.title = "x"});
    s->deleteCue("nix", "q1");
    s->updateScene("nix", QStringLiteral("x"));
    s->toggleSection("nix");
    EXPECT_EQ(json(), vorher);
    // One notice for each of the four calls above, none left out and none doubled.
    EXPECT_EQ(spy.count(), 4);
    // This also clears the flag, so the last check of the test speaks only for the three calls in
    // between.
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(s->addCue("nix"), u"");
    EXPECT_EQ(s->copyCueToScene("s1", "nix", "s2", "1"), u"");
    EXPECT_EQ(s->setStatusForScene("nix", "fix"), 0);
    EXPECT_EQ(json(), vorher);
    EXPECT_FALSE(gespeichert());
}

TEST_F(Cues, NeuerCueNimmtVorgabenUndFokuspunkteDesLetztenCues) {
    s->defaultCueStatus = "draft";
    // These points belong to the last light cue of s1, which is the one the new cue takes them
    // from.
    cue("q2")->focusPoints = {FocusPoint{.x = 0.2, .y = 0.3}};
    const QString id = s->addCue("s1");
    Cue& c = *cue(id);
    EXPECT_EQ(c.num, u"4");
    EXPECT_EQ(c.status, u"draft");
    EXPECT_EQ(c.fadeIn, 3.0);
    EXPECT_EQ(s->currentCueId, id);
    ASSERT_EQ(c.focusPoints.size(), 1);
    // Moving the point of the new cue must leave q2 at 0.2: the points are copied under the new
    // cue, not shared with the old one.
    s->moveFocusPoint("s1", id, c.focusPoints[0].id, 0.9, 0.9);
    EXPECT_EQ(cue("q2")->focusPoints[0].x, 0.2);
    // Department sections get an empty tag list each.
    EXPECT_TRUE(c.tagValues.contains("moods"));
    const QString t = s->addCue("s1", QStringLiteral("technik"));
    // The default fade of 3.0 is for light; a cue of technik starts with no fade at all rather
    // than with 0.
    EXPECT_FALSE(cue(t)->fadeIn);
}

TEST_F(Cues, KopieTraegtAllesUndUeberspringtBelegteNummern) {
    // The link and the tag are there to tell the two rules apart: tags travel with the copy, links
    // do not.
    cue("q1")->linkedCueIds = {"a1"};
    cue("q1")->tagValues.insert("moods", {"lyrisch"});
    const QString frei = s->copyCueToScene("s1", "q1", "s2", "8");
    EXPECT_EQ(cue(frei)->num, u"8");
    // The partners do not name the copy, so the copy starts without links.
    EXPECT_TRUE(cue(frei)->linkedCueIds.isEmpty());
    EXPECT_EQ(cue("q1")->linkedCueIds, QStringList{"a1"});
    EXPECT_EQ(cue(frei)->tagValues.value("moods"), QStringList{"lyrisch"});
    EXPECT_NE(frei, u"q1");
    // Number 3 is taken by another light cue: the copy takes the next free one.
    const QString belegt = s->copyCueToScene("s1", "q1", "s2", "3");
    EXPECT_EQ(cue(belegt)->num, u"4");
    EXPECT_FALSE(s->currentCueId);  // a copy does not change the selection
}

// What happens to a reference depends on its kind. Marks that stand for the cue are removed with
// it, while entries with a content of their own stay and only lose the id.
TEST_F(Cues, LoeschenRaeumtAlleVerweiseAuf) {
    cue("q2")->linkedCueIds = {"q1", "a1"};
    cue("a1")->linkedCueIds = {"q1", "q2"};
    cue("q1")->linkedCueIds = {"q2", "a1"};
    // m1 goes because it is the mark of q1. m2 only links to it and stays with an empty link. m3
    // links to a cue that never existed, and its link is emptied as well, so the cleaning covers
    // any link without a target and not just the deleted id.
    p().textbookMarkers = {TextbookMarker{.id = "m1", .type = "cue", .cueId = "q1"},
                           TextbookMarker{.id = "m2", .type = "warning", .linkCueId = "q1"},
                           TextbookMarker{.id = "m3", .type = "standby", .linkCueId = "gibtsnicht"}};
    p().timePlan = {TimelineEntry{.id = "e1", .cueId = "q1"}};
    // The cue and warning markers t1 and t2 go with q1. The standby marker t3 stays but loses both
    // its cue and its link.
    p().timeMarkers = {TimeMarker{.id = "t1", .cueId = "q1", .type = "cue"},
                       TimeMarker{.id = "t2", .cueId = "q1", .type = "warning"},
                       TimeMarker{.id = "t3", .cueId = "q1", .type = "standby", .linkCueId = "q1"}};
    p().rehearsalNotes = {RehearsalNote{.id = "n1", .cueId = "q1"}};
    s->currentCueId = "q1";
    s->deleteCue("s1", "q1");

    EXPECT_FALSE(cue("q1"));
    EXPECT_EQ(cue("q2")->linkedCueIds, QStringList{"a1"});
    EXPECT_EQ(cue("a1")->linkedCueIds, QStringList{"q2"});
    ASSERT_EQ(p().textbookMarkers.size(), 2);  // the cue's mark is gone
    for (const TextbookMarker& m : p().textbookMarkers) EXPECT_EQ(m.linkCueId, u"") << m.id.toStdString();
    EXPECT_FALSE(p().timePlan[0].cueId);
    ASSERT_EQ(p().timeMarkers.size(), 1);
    EXPECT_EQ(p().timeMarkers[0].id, u"t3");
    EXPECT_FALSE(p().timeMarkers[0].cueId);
    EXPECT_EQ(p().timeMarkers[0].linkCueId, u"");
    EXPECT_FALSE(p().rehearsalNotes[0].cueId);
    EXPECT_FALSE(s->currentCueId);
}

TEST_F(Cues, SzenenAnlegenUndLoeschen) {
    const QString neu = s->addScene();
    // Two scenes exist at the start, so the new one is the third. It comes with one cue, and both
    // are selected at once.
    EXPECT_EQ(szene(neu).title, u"Szene 3");
    ASSERT_EQ(szene(neu).cues.size(), 1);
    EXPECT_EQ(s->currentSceneId, neu);
    EXPECT_EQ(s->currentCueId, szene(neu).cues[0].id);

    p().timeMarkers = {TimeMarker{.id = "t1", .sceneId = "s1", .cueId = "a1", .type = "standby"}};
    // m1 marks the deleted scene and goes; m2 marks q3, which lies in s2, and stays.
    p().textbookMarkers = {TextbookMarker{.id = "m1", .type = "scene", .sceneId = "s1"},
                           TextbookMarker{.id = "m2", .type = "cue", .cueId = "q3"}};
    cue("q3")->linkedCueIds = {"q1"};
    // addScene left the new scene selected. Only when s1 is the current scene does deleting it
    // show where the selection moves.
    s->selectScene("s1");
    s->deleteScene("s1");
    EXPECT_EQ(p().scenes.size(), 2);
    EXPECT_EQ(s->currentSceneId, u"s2");
    EXPECT_FALSE(s->currentCueId);
    // q3 is in the other scene, yet its link to q1 goes, because q1 disappeared together with s1.
    EXPECT_TRUE(cue("q3")->linkedCueIds.isEmpty());
    ASSERT_EQ(p().textbookMarkers.size(), 1);
    ASSERT_EQ(p().timeMarkers.size(), 1);
    EXPECT_FALSE(p().timeMarkers[0].sceneId);
    EXPECT_FALSE(p().timeMarkers[0].cueId);

    // Deleting down to the last scene is allowed; the selection is then empty and currentScene()
    // gives a null pointer, which callers must expect.
    s->deleteScene("s2");
    s->deleteScene(neu);
    EXPECT_FALSE(s->currentSceneId);
    EXPECT_EQ(s->currentScene(), nullptr);
}

TEST_F(Cues, AuswahlUndStatus) {
    s->currentCueId = "a1";
    s->selectScene("s2");
    // Choosing a scene also chooses its first cue of the active department, here light.
    EXPECT_EQ(s->currentCueId, u"q3");
    s->setActiveGewerk("audio");
    EXPECT_FALSE(s->currentCueId);
    // The id names no cue and is taken as it is, which makes it easy to see below whether
    // selectScene replaced it.
    s->openCue("x");
    s->selectScene("s2");  // no sound cue there: the cue stays
    EXPECT_EQ(s->currentCueId, u"x");
    s->openSceneFirstCue("s1");
    EXPECT_EQ(s->planerFokusCueId, u"a1");
    s->toggleCue("a1");
    // toggleCue closes a cue that is already open, so this also shows that openSceneFirstCue had
    // made a1 the current one.
    EXPECT_FALSE(s->currentCueId);

    QSignalSpy spy(s.get(), &AppState::changed);
    // Neither the department that is already active nor an unknown one sends a notice.
    s->setActiveGewerk("audio");
    s->setActiveGewerk("pyro");
    EXPECT_EQ(spy.count(), 0);

    s->setActiveGewerk("licht");
    // The count is of cues really changed: q1 and q2 the first time, none the second, and then no
    // save is asked for. The sound cue a1 in the same scene keeps its status because only the
    // active department is touched.
    EXPECT_EQ(s->setStatusForScene("s1", "fix"), 2);
    EXPECT_EQ(cue("a1")->status, u"idee");
    gespeichert();
    EXPECT_EQ(s->setStatusForScene("s1", "fix"), 0);
    EXPECT_FALSE(gespeichert());
}

TEST_F(Cues, GewerkCuesNachNatuerlicherNummer) {
    Scene& sc = szene("s1");
    sc.cues = {Cue{.id = "c1", .num = "12a"}, Cue{.id = "c2", .num = "1.10"}, Cue{.id = "c3", .num = ""},
               Cue{.id = "c4", .num = "1.9"}, Cue{.id = "c5", .num = "12"},  Cue{.id = "c6", .num = "2"}};
    QStringList ids;
    // The cues name no department and still all six come back, so a cue without one counts here
    // for the department active at the start.
    for (const Cue* c : s->gewerkCues(sc)) ids << c->id;
    // Leading numbers compare as decimals (1.10 is 1.1, below 1.9), as on the consoles;
    // 12 before 12a; empty numbers last.
    EXPECT_EQ(ids, (QStringList{"c2", "c4", "c6", "c5", "c1", "c3"}));
}

TEST_F(Cues, Sektionen) {
    s->addCustomSection("Extra");
    ASSERT_EQ(p().customSections.size(), 1);
    // A copy, not a reference: the id is still needed after deleteCustomSection has taken the
    // section out of the list.
    const Section r = p().customSections[0];
    EXPECT_TRUE(r.id.startsWith('r'));
    // The letter r and eight more characters.
    EXPECT_EQ(r.id.size(), 9);
    EXPECT_EQ(s->activeSections().last().id, r.id);
    cue("q1")->tagValues.insert(r.id, {"a"});
    s->deleteCustomSection(r.id);
    EXPECT_FALSE(cue("q1")->tagValues.contains(r.id));
    const qsizetype n = s->activeSections().size();
    s->toggleSection("moods");
    // Switching off a built-in section takes it out of the active ones.
    EXPECT_EQ(s->activeSections().size(), n - 1);
}

}  // namespace
}  // namespace kulisso::test
