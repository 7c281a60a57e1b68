// Set changes derived from the tags of stage-technology cues, and the operations of
// the set-change plan.

#include "bearbeiten.h"

#include "providers/gewerk/app_state_fixture_ops.h"

namespace kulisso::test {
namespace {

namespace ops = AppStateFixtureOps;

class UmbauAbleitung : public Bearbeiten {
protected:
    // A stage-technology cue in scene 2 with the given tags.
    Cue& technikCue(const QString& id, const QString& titel, const OrdMap<QStringList>& tags) {
        Cue c{.id = id, .num = QStringLiteral("7"), .gewerk = QStringLiteral("technik")};
        c.title = titel;
        c.tagValues = tags;
        szene("s2").cues.append(c);
        s->notifyListeners();  // the state's cue index learns the new cue
        return szene("s2").cues.last();
    }
    const Umbau* umbau(const QString& id) {
        for (const Umbau& u : p().umbauten)
            if (u.id == id) return &u;
        return nullptr;
    }
    QStringList aufgabenIds(const QString& umbauId) {
        QStringList r;
        if (const Umbau* u = umbau(umbauId))
            for (const UmbauAufgabe& a : u->aufgaben) r << a.id;
        return r;
    }
    int ableiten() { return ops::_umbauAbgleichen(p()); }
    // Looked up in the scenes: cues added here are not in the state's index yet.
    Cue* tc(const QString& id) {
        for (Scene& sz : p().scenes)
            for (Cue& c : sz.cues)
                if (c.id == id) return &c;
        return nullptr;
    }
};

OrdMap<QStringList> tags(std::initializer_list<std::pair<QString, QStringList>> l) {
    OrdMap<QStringList> m;
    for (const auto& [k, v] : l) m.insert(k, v);
    return m;
}

TEST_F(UmbauAbleitung, MaschinenwerteMachenAufgabenUndGehenMitIhremEtikett) {
    technikCue("t1", "Podium hoch", tags({{"te_typ", {"Hubpodium", "Wagen"}}, {"te_aktion", {"auf", "Oeffnen", "umbau"}}}));
    EXPECT_EQ(ableiten(), 2);
    EXPECT_EQ(aufgabenIds("umbau-t1"), (QStringList{"tag-t1-hubpodium", "tag-t1-wagen"}));
    const UmbauAufgabe& a = umbau("umbau-t1")->aufgaben.first();
    EXPECT_EQ(a.aktion, QString::fromUtf8("Hubpodium Auf Öffnen"));
    EXPECT_EQ(a.was, u"Podium hoch");
    EXPECT_EQ(a.cue, u"T7");
    EXPECT_EQ(ableiten(), 0);  // in step: a load saves nothing

    tc("t1")->tagValues.insert("te_typ", {"Hubpodium"});
    EXPECT_EQ(ableiten(), 1);
    EXPECT_EQ(aufgabenIds("umbau-t1"), QStringList{"tag-t1-hubpodium"});
    tc("t1")->tagValues.remove("te_typ");
    EXPECT_EQ(ableiten(), 2);  // the task and the empty change
    EXPECT_EQ(umbau("umbau-t1"), nullptr);
}

TEST_F(UmbauAbleitung, EineGewaehlteRichtungSchreibtDieAktionUm) {
    technikCue("t1", "", tags({{"te_typ", {"Hubpodium"}}, {"te_aktion", {"auf"}}}));
    ableiten();
    ops::umbauRichtungSetzen(*s, "umbau-t1", "tag-t1-hubpodium", "ab");
    EXPECT_EQ(umbau("umbau-t1")->aufgaben[0].aktion, u"Hubpodium Ab");
    EXPECT_EQ(ableiten(), 0);
    EXPECT_TRUE(ops::umbauRichtungWaehlbar(*s, *umbau("umbau-t1"), umbau("umbau-t1")->aufgaben[0]));
    ops::umbauRichtungSetzen(*s, "umbau-t1", "tag-t1-hubpodium", "ab");  // the same again takes it back
    EXPECT_EQ(umbau("umbau-t1")->aufgaben[0].richtung, u"");
    EXPECT_EQ(umbau("umbau-t1")->aufgaben[0].aktion, u"Hubpodium Auf");
    EXPECT_FALSE(umbau("umbau-t1")->aufgaben[0].vonHand);
}

TEST_F(UmbauAbleitung, ZugfahrtNimmtDenVorschlagDesZugesImTitel) {
    p().zuege = {Zug{.id = "z3", .name = "Zug 3"}};
    p().rigPlan = {RigItem{.id = "r1", .bar = "zug 3", .content = "Wald"}};
    technikCue("t1", "Zug 3 kommt", tags({{"te_typ", {QString::fromUtf8("Bühnenzug"), "Hubpodium"}}, {"te_aktion", {"ab"}}}));
    EXPECT_EQ(ableiten(), 1);
    ASSERT_EQ(aufgabenIds("umbau-t1"), QStringList{"tag-t1"});
    const UmbauAufgabe& a = umbau("umbau-t1")->aufgaben[0];
    EXPECT_EQ(a.was, QString::fromUtf8("zug 3 · Wald"));
    EXPECT_EQ(a.aktion, QString::fromUtf8("fährt ein"));
    EXPECT_EQ(a.von, u"oben");
    EXPECT_EQ(a.nach, QString::fromUtf8("Spielhöhe"));

    tc("t1")->tagValues.insert("te_aktion", {"ab", "auf"});  // no single direction: nothing wanted
    EXPECT_EQ(ableiten(), 2);
    EXPECT_TRUE(p().umbauten.isEmpty());
}

TEST_F(UmbauAbleitung, VonHandGeschriebenOderBearbeitetBleibt) {
    technikCue("t1", "Vorhang", tags({{"te_typ", {QString::fromUtf8("Bühnenzug")}}, {"te_aktion", {"auf"}}}));
    Umbau hand;
    hand.id = "eigen";
    hand.cueId = "t1";
    hand.aufgaben = {UmbauAufgabe{.id = "h1", .was = "Vorhang", .cue = "T7", .vonHand = true}};
    p().umbauten = {hand};
    EXPECT_EQ(ableiten(), 0);  // the crew's task stands for the wanted one
    EXPECT_EQ(aufgabenIds("eigen"), QStringList{"h1"});

    p().umbauten.clear();
    ableiten();
    ops::umbauAufgabeAendern(*s, "umbau-t1", "tag-t1", {.wer = QStringLiteral("Jan")});
    tc("t1")->tagValues.clear();
    EXPECT_EQ(ableiten(), 0);
    EXPECT_EQ(aufgabenIds("umbau-t1"), QStringList{"tag-t1"});
    EXPECT_TRUE(umbau("umbau-t1")->aufgaben[0].vonHand);
}

// After a language switch the tasks written in the other language are the
// derivation's own: not rewritten (two computers in two languages would rewrite them
// back and forth), and still removed with their cue.
TEST_F(UmbauAbleitung, SprachwechselSchreibtNichtsUmUndRaeumtDochAuf) {
    technikCue("t1", "Prospekt", tags({{"te_typ", {QString::fromUtf8("Bühnenzug")}}, {"te_aktion", {"ab"}}}));
    ableiten();
    setzeSprache("en");
    EXPECT_EQ(ableiten(), 0);
    EXPECT_EQ(umbau("umbau-t1")->aufgaben[0].von, u"oben");
    tc("t1")->tagValues.clear();
    EXPECT_EQ(ableiten(), 2);
    EXPECT_TRUE(p().umbauten.isEmpty());

    technikCue("t2", "Prospekt", tags({{"te_typ", {QString::fromUtf8("Bühnenzug")}}, {"te_aktion", {"auf"}}}));
    ableiten();
    EXPECT_EQ(umbau("umbau-t2")->aufgaben[0].aktion, u"flies out");
    EXPECT_EQ(umbau("umbau-t2")->aufgaben[0].nach, u"top");
}

TEST_F(UmbauAbleitung, DasBeispielInBeidenSprachenIstNachEinemLaufImSchritt) {
    for (const char* sprache : {"de", "en"}) {
        s->appLocale = sprache;
        setzeSprache(sprache);
        s->loadExampleProduction();
        Production& b = p();
        ops::etikettFolgenIn(*s, b);
        EXPECT_FALSE(ops::etikettFolgenIn(*s, b)) << sprache;
        EXPECT_EQ(ops::_umbauAbgleichen(b), 0) << sprache;
    }
}

TEST_F(UmbauAbleitung, OperationenDesUmbauplans) {
    technikCue("t1", "", {});
    const std::optional<Umbau> u = ops::umbauAmCue(*s, "t1");
    ASSERT_TRUE(u);
    EXPECT_EQ(ops::umbauAmCue(*s, "t1")->id, u->id);  // the first with the cue, not a second
    EXPECT_EQ(p().umbauten.size(), 1);
    gespeichert();

    Umbau& x = p().umbauten[0];
    x.aufgaben = {UmbauAufgabe{.start = 10, .dauer = 30}, UmbauAufgabe{.start = 5}};
    const UmbauAufgabe neu = ops::umbauAufgabeAnlegen(*s, u->id);
    EXPECT_EQ(neu.start, 40);
    EXPECT_EQ(neu.cue, u"T7");
    EXPECT_EQ(p().umbauten[0].aufgaben.size(), 3);
    EXPECT_TRUE(gespeichert());

    ops::umbauAendern(*s, "gibt-es-nicht", QStringLiteral("zu"));
    EXPECT_FALSE(gespeichert());
    ops::umbauAufgabeLoeschen(*s, "gibt-es-nicht", "auch-nicht");
    EXPECT_TRUE(gespeichert());  // deletes save in any case

    // The planned time of a change with a cue is the cue's "dauer".
    ops::umbauGeplantSetzen(*s, u->id, 90);
    EXPECT_EQ(tc("t1")->props.value("dauer"), u"90");
    ops::umbauGeplantSetzen(*s, u->id, std::nullopt);
    EXPECT_FALSE(tc("t1")->props.contains("dauer"));

    const std::optional<Umbau> zweiter = ops::neuerUmbau(*s, "s1", "Pause");
    ASSERT_TRUE(zweiter);
    EXPECT_EQ(tc(zweiter->cueId)->gewerk, u"technik");
    EXPECT_FALSE(ops::neuerUmbau(*s, "keine-szene", "x"));
}

}  // namespace
}  // namespace kulisso::test
