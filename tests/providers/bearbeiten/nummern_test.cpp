// Cue numbering settings, the next numbers, bulk creation, import and a cue's roles.

#include "bearbeiten.h"

#include "providers/cues/app_state_nummern.h"

namespace kulisso::test {
namespace {

using Nummern = Bearbeiten;
namespace N = AppStateNummern;

// The numbers come in the order of the cues in the scene, unsorted, so the expected lists also fix
// where new cues are placed.
QStringList nummernIn(const Scene& sc, const QString& gewerk) {
    QStringList l;
    for (const Cue& c : sc.cues)
        if (c.gewerk == gewerk) l << c.num;
    return l;
}

// A step of 1 or less leaves no entry, so the absence of one stands for the default step.
TEST_F(Nummern, SchrittUndJeSzene) {
    struct Fall {
        int64_t schritt;
        bool eintrag;
    };
    for (const Fall f : {Fall{0, false}, Fall{-3, false}, Fall{1, false}, Fall{10, true}}) {
        N::cueSchrittSetzen(*s, "licht", f.schritt);
        EXPECT_EQ(p().cueNummern.contains("licht"), f.eintrag) << f.schritt;
    }
    EXPECT_EQ(N::cueNummerung(*s, "licht").schritt, 10);

    // No scene has a start yet, so switching this on hands out 100 and 200. It does so only while
    // all scenes are without one, as the "technik" call below shows.
    N::cueJeSzeneSetzen(*s, "audio", true);
    EXPECT_EQ(szene("s1").startNummer, 100.0);
    EXPECT_EQ(szene("s2").startNummer, 200.0);
    EXPECT_TRUE(N::cueNummerung(*s, "audio").jeSzene);

    // A negative start is not stored but clears the value. The first scene keeps its 100.
    N::szenenStartSetzen(*s, "s2", -5);
    EXPECT_FALSE(szene("s2").startNummer);
    N::cueJeSzeneSetzen(*s, "technik", true);  // one scene has a start: left alone
    EXPECT_FALSE(szene("s2").startNummer);
    // Called directly, this also replaces starts that exist: the second scene gets 2 × 50 = 100.
    N::szenenStartsVerteilen(*s, 50);
    EXPECT_EQ(szene("s2").startNummer, 100.0);
}

// With a step of 10 the answer is the next multiple, 10, and not the highest number plus 10. With
// numbering per scene, the start of the scene counts: 200 for the second. Without a scene and with
// the last flag set, it is 300, the start that would follow.
TEST_F(Nummern, NaechsteNummerFuer) {
    EXPECT_EQ(N::naechsteNummerFuer(*s, "licht", "s1"), u"4");
    N::cueSchrittSetzen(*s, "licht", 10);
    EXPECT_EQ(N::naechsteNummerFuer(*s, "licht", "s1"), u"10");
    N::cueJeSzeneSetzen(*s, "licht", true);
    EXPECT_EQ(N::naechsteNummerFuer(*s, "licht", "s2"), u"200");
    EXPECT_EQ(N::naechsteNummerFuer(*s, "licht", "", true), u"300");
}

// Numbers are compared as trimmed text within one department, so "2.0" does not clash with "2".
// The third value names a cue to leave out, so that a cue does not collide with itself when
// edited. A blank number is never taken.
TEST_F(Nummern, IstNummerBelegt) {
    struct Fall {
        const char* gewerk;
        const char* num;
        const char* ohne;
        bool belegt;
    };
    for (const Fall f : {Fall{"licht", " 2 ", "", true}, Fall{"audio", "2", "", false},
                         Fall{"licht", "2", "q2", false}, Fall{"licht", "2.0", "", false},
                         Fall{"licht", "  ", "", false}})
        EXPECT_EQ(s->isCueNumTaken(f.gewerk, f.num, f.ohne), f.belegt) << f.num << " " << f.ohne;
}

// The highest number is 7.5, so the next whole one is 8. "x" is no number and is passed over, and
// a department without cues starts at 1.
TEST_F(Nummern, NaechsteFreieGanzeNummer) {
    szene("s1").cues = {Cue{.num = "3"}, Cue{.num = "7.5"}, Cue{.num = "x"}};
    szene("s2").cues.clear();
    s->notifyListeners();
    EXPECT_EQ(s->nextCueNumForGewerk("licht"), 8);
    EXPECT_EQ(s->nextCueNumForGewerk("video"), 1);
}

// The existing numbers are put into the second scene while the new cues go into the first: both
// the continuation and the check for taken numbers cover the whole department.
TEST_F(Nummern, VieleCuesAufEinmal) {
    struct Fall {
        const char* name;
        int schritt;
        std::optional<double> erste;
        QStringList vorher;
        QStringList erwartet;
    };
    const QList<Fall> faelle{
        {"Schritt ab erster", 10, 101, {}, {"101", "111", "121"}},
        {"weiter nach 5", 1, std::nullopt, {"5"}, {"6", "7", "8"}},
        // A number the department already uses is skipped, the step kept.
        {"belegte überspringen", 10, 101, {"111"}, {"101", "121", "131"}},
        {"Bruchzahlen", 1, 2.5, {"3.5"}, {"2.5", "4.5", "5.5"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        szene("s1").cues.clear();
        szene("s2").cues.clear();
        for (const QString& n : f.vorher) szene("s2").cues.append(Cue{.num = n});
        p().cueNummern.clear();
        // A step of 1 is represented by having no entry, the same as cueSchrittSetzen leaves it.
        if (f.schritt != 1) p().cueNummern.insert("licht", CueNummerung{.schritt = f.schritt});
        s->notifyListeners();
        s->addCuesBulk(3, "s1", f.erste);
        EXPECT_EQ(nummernIn(szene("s1"), "licht"), f.erwartet);
        EXPECT_EQ(s->currentCueId, szene("s1").cues.last().id);
        EXPECT_EQ(szene("s1").cues.last().status, u"idee");
        EXPECT_FALSE(szene("s1").cues.last().fadeIn);
    }
    // A count of zero and an unknown scene must both leave the state untouched.
    const QString vorher = json();
    s->addCuesBulk(0, "s1");
    s->addCuesBulk(2, "nix");
    EXPECT_EQ(json(), vorher);
}

// In "licht" 1 to 3 are taken, so both cues with "1" become 4 and 5, and the one without a number
// 6. "2.5" is free and kept, while "1,5" with its comma is not accepted and becomes 7. The "7" for
// "audio" stays, as each department counts for itself.
TEST_F(Nummern, ImportVergibtFreieNummern) {
    szene("s1").cues = {Cue{.num = "1"}, Cue{.num = "2"}, Cue{.num = "3"}};
    szene("s2").cues.clear();
    s->defaultCueStatus = "draft";
    const int n = s->importCues({ImportedCue{.number = "1"}, ImportedCue{.number = "1"}, ImportedCue{},
                                 ImportedCue{.number = "2.5", .label = "frei"}, ImportedCue{.number = "1,5"},
                                 ImportedCue{.number = "7", .gewerk = QStringLiteral("audio")}},
                                "licht", "", std::optional<QString>("s2"));
    EXPECT_EQ(n, 6);
    EXPECT_EQ(nummernIn(szene("s2"), "licht"), (QStringList{"4", "5", "6", "2.5", "7"}));
    EXPECT_EQ(nummernIn(szene("s2"), "audio"), QStringList{"7"});
    EXPECT_EQ(szene("s2").cues[3].title, u"frei");
    EXPECT_EQ(szene("s2").cues[3].status, u"draft");
    EXPECT_EQ(s->currentSceneId, u"s2");
}

// Without a target scene a new one is appended and made current. The notes are trimmed and the
// time is added: 75300 ms are 75.3 s, shown as 01:15.3. An empty list or an unknown scene imports
// nothing and returns 0.
TEST_F(Nummern, ImportNotizenUndNeueSzene) {
    const int n = s->importCues({ImportedCue{.number = "9", .up = 2.0, .timeMs = 75300, .notes = "  Regen  "}},
                                "audio", "", std::nullopt);
    EXPECT_EQ(n, 1);
    const Scene& neu = p().scenes.last();
    EXPECT_EQ(neu.title, u"Import");
    EXPECT_EQ(s->currentSceneId, neu.id);
    EXPECT_EQ(neu.cues[0].notes, u"Regen  ·  @ 01:15.3");
    EXPECT_EQ(neu.cues[0].fadeIn, 2.0);
    EXPECT_FALSE(neu.cues[0].fadeOut);
    EXPECT_EQ(s->importCues({}, "audio", "", std::nullopt), 0);
    EXPECT_EQ(s->importCues({ImportedCue{}}, "audio", "", std::optional<QString>("nix")), 0);
}

// As long as a cue has no role list of its own, its roles are found by name in the title. The
// first change copies those into an own list and then edits it, which is why r2 appears although
// only "hamlet" was entered.
TEST_F(Nummern, RollenEinesCues) {
    p().roles = {Role{.id = "r1", .name = "Hamlet"}, Role{.id = "r2", .name = "Ophelia"},
                 Role{.id = "r3", .name = "Horatio"}};
    cue("q1")->title = "Hamlet und Ophelia";
    // The name is trimmed and compared without regard to case, so the existing role is used and
    // none is created.
    EXPECT_EQ(s->cueRolleNeu("s1", "q1", "  hamlet "), u"r1");
    EXPECT_EQ(p().roles.size(), 3);
    EXPECT_EQ(cue("q1")->rollen, (QStringList{"r1", "r2"}));
    const auto neu = s->cueRolleNeu("s1", "q1", "Geist");
    ASSERT_TRUE(neu);
    EXPECT_EQ(p().roles.last().name, u"Geist");
    EXPECT_EQ(cue("q1")->rollen, (QStringList{"r1", "r2", *neu}));
    EXPECT_FALSE(s->cueRolleNeu("s1", "q1", "  "));
    EXPECT_FALSE(s->cueRolleNeu("s1", "nix", "Geist"));

    // Resetting removes the own list altogether. The next toggle therefore starts again from r1
    // and r2 of the title and adds r3, and "Geist" is no longer on the cue.
    s->cueRollenZuruecksetzen("s1", "q1");
    EXPECT_FALSE(cue("q1")->rollen);
    s->cueRolleUmschalten("s1", "q1", "r3");
    EXPECT_EQ(cue("q1")->rollen, (QStringList{"r1", "r2", "r3"}));
    // A role named in the title can be taken off too, because from now on the own list decides.
    s->cueRolleUmschalten("s1", "q1", "r1");
    EXPECT_EQ(cue("q1")->rollen, (QStringList{"r2", "r3"}));
    s->cueRollenZuruecksetzen("s1", "q1");
    gespeichert();
    s->cueRollenZuruecksetzen("s1", "q1");  // nothing of its own left: nothing saved
    EXPECT_FALSE(gespeichert());
}

}  // namespace
}  // namespace kulisso::test
