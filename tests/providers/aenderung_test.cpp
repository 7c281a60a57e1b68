// What a change notice says it changed, and the derived data that follows it: an edit
// that does not touch what the cue index or the link groups are made of leaves them
// as built; one that does makes them anew on their next use. An undo step says what
// the edits it takes back changed.

#include "hilfen.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "providers/zeitplan/app_state_media_lists.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "utils/ton_video/video_ausgabe.h"

#include <QSignalSpy>

namespace kulisso::test {
namespace {

class Aenderungen : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        s = starte();
        szene = s->addScene(QStringLiteral("Eins"));
        a = s->addCue(szene, QStringLiteral("licht"), QStringLiteral("A"));
        b = s->addCue(szene, QStringLiteral("licht"), QStringLiteral("B"));
        s->flushPendingSave();
    }
    // The description `schritt` notified with (its last notice).
    QString beschreibungVon(const std::function<void()>& schritt) {
        QSignalSpy spy(s.get(), &AppState::changed);
        schritt();
        if (spy.isEmpty()) return QStringLiteral("(keine)");
        return spy.last().at(0).value<Aenderung>().beschreibung();
    }
    CueAenderung notiz(const QString& text) {
        CueAenderung x;
        x.notes = text;
        return x;
    }

    std::unique_ptr<AppState> s;
    QString szene, a, b;
};

TEST_F(Aenderungen, JedeOperationSagtWasSieAendert) {
    struct Fall {
        const char* name;
        std::function<void()> schritt;
        QString erwartet;
    };
    CueAenderung nummer;
    nummer.cueNum = QStringLiteral("7");
    Fixture neu;
    neu.id = QStringLiteral("f1");
    s->currentProduction()->fixtures << neu;
    const QString fixture = neu.id;
    PropItem requisit;
    s->currentProduction()->propPlan << requisit;
    AppStateMediaListOps::PropAenderung anCue;
    anCue.cueId = a;
    const std::optional<Umbau> umbau = AppStateFixtureOps::umbauAmCue(*s, a);
    ASSERT_TRUE(umbau);
    // A video output whose label cue b carries as its device tag.
    VideoOutput ausgabe;
    ausgabe.device = QStringLiteral("Beamer");
    s->currentProduction()->videoOutputs << ausgabe;
    s->findCue(b)->cue->tagValues.insert(QStringLiteral("vi_geraet"),
                                         {videoAusgabeEtikett(ausgabe, s->currentProduction()->videoOutputs)});
    AppStateMediaListOps::VideoAenderung umbenannt;
    umbenannt.device = QStringLiteral("Projektor");
    AppStateMediaListOps::VideoAenderung notizDerAusgabe;
    notizDerAusgabe.note = QStringLiteral("links");
    // Two Audio Mark entries, the second hanging on cue a.
    TimelineEntry t1, t2, t3;
    t1.id = QStringLiteral("t1");
    t2.id = QStringLiteral("t2");
    t2.cueId = a;
    t3.id = QStringLiteral("t3");
    s->currentProduction()->timePlan << t1 << t2;
    const QList<Fall> faelle{
        {"Notiz eines Cues", [&] { s->updateCue(szene, a, notiz(QStringLiteral("x"))); }, "Cues[" + a + "]"},
        {"Nummer eines Cues", [&] { s->updateCue(szene, b, nummer); }, "CueListe[" + szene + "] Cues[" + b + "]"},
        {"Cue angelegt", [&] { s->addCue(szene); }, "Auswahl CueListe[" + szene + "]"},
        {"Karte geöffnet", [&] { s->openCue(a); }, "Auswahl"},
        {"anderer Reiter", [&] { s->setCurrentTab(3); }, "Reiter"},
        {"Probennotiz", [&] { s->addRehearsalNote(RehearsalNote{}); }, "Notizen"},
        {"Übertitel", [&] { AppStateUebertitelOps::uebertitelGrenzenSetzen(*s, 30, 2); }, "Titel"},
        {"Einstellung", [&] { s->setTbMarkerScale(1.5); }, "Einstellungen"},
        // A department list is the rest of the production: cue screens stay as they are.
        // A fixture's edit names the fixture (the rig views lay out only what shows it).
        {"Scheinwerfer", [&] { AppStateFixtureOps::updateFixture(*s, fixture, {.name = QStringLiteral("PC")}); },
         "Produktion[" + fixture + "]"},
        {"Platz eines Scheinwerfers", [&] { AppStateFixtureOps::fixturePlatzSetzen(*s, fixture, {.seite = QStringLiteral("L")}); },
         "Produktion[" + fixture + "]"},
        {"Requisit an einem Cue", [&] { AppStateMediaListOps::updatePropItem(*s, requisit.id, anCue); }, "Produktion"},
        {"Umbau", [&] { AppStateFixtureOps::umbauAendern(*s, umbau->id, QStringLiteral("offen"), 90, false); },
         "Produktion"},
        {"Ausgabe", [&] { AppStateMediaListOps::updateVideoOutput(*s, ausgabe.id, notizDerAusgabe); }, "Produktion"},
        // A renamed output renames the device tag in the cues that carry it.
        {"Ausgabe umbenannt", [&] { AppStateMediaListOps::updateVideoOutput(*s, ausgabe.id, umbenannt); },
         "Cues[" + b + "] Produktion"},
        // Audio Mark entries changed or added in place are named; a removal is not.
        {"Länge eines Eintrags", [&] { AppStateMediaListOps::updateTimelineEntry(*s, "t1", {.durationMs = 5000}); },
         "Produktion[t1]"},
        {"Anker eines anderen übernommen", [&] { AppStateMediaListOps::updateTimelineEntry(*s, "t1", {.cueId = a}); },
         "Produktion[t1,t2]"},
        {"Eintrag angehängt", [&] { AppStateMediaListOps::addTimelineEntry(*s, t3); }, "Produktion[t3]"},
        {"Eintrag entfernt", [&] { AppStateMediaListOps::removeTimelineEntry(*s, "t3"); }, "Produktion"},
        // An operation that does not say what it changed may have changed anything.
        {"ohne Angabe", [&] { s->persistAndNotify(); }, "alles"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(beschreibungVon(f.schritt), f.erwartet);
    }
}

TEST_F(Aenderungen, CueIndexNurNachAenderungDerCueListen) {
    // The first edit after a save copies the lists the saved copy shares, and the index
    // follows them there once.
    s->updateCue(szene, a, notiz(QStringLiteral("erst")));
    ASSERT_TRUE(s->findCue(a));
    const int gebaut = s->cueIndexAufbauten();
    // Fields of a cue, a selection, a tab, notes, titles: the index stays.
    s->updateCue(szene, a, notiz(QStringLiteral("neu")));
    s->openCue(b);
    s->setCurrentTab(2);
    s->addRehearsalNote(RehearsalNote{});
    AppStateUebertitelOps::uebertitelGrenzenSetzen(*s, 30, 2);
    ASSERT_TRUE(s->findCue(a));
    EXPECT_EQ(s->findCue(a)->cue->notes, QStringLiteral("neu"));
    EXPECT_EQ(s->cueIndexAufbauten(), gebaut);

    // A new cue changes the scene's list: built once more, and it finds the new cue.
    const QString c = s->addCue(szene);
    ASSERT_TRUE(s->findCue(c));
    EXPECT_EQ(s->cueIndexAufbauten(), gebaut + 1);
    ASSERT_TRUE(s->findCue(a));
    EXPECT_EQ(s->cueIndexAufbauten(), gebaut + 1);
}

// A notice that says nothing of what changed keeps the index while every cue stands
// where it stood; where a place holds another id than the index was made with, the
// cue of that id is found (and the one that went is not).
TEST_F(Aenderungen, CueIndexNachMeldungOhneAngabe) {
    ASSERT_TRUE(s->findCue(a));
    const int gebaut = s->cueIndexAufbauten();
    s->findCue(a)->cue->title = QStringLiteral("direkt");
    s->notifyListeners();
    ASSERT_TRUE(s->findCue(a));
    EXPECT_EQ(s->findCue(a)->cue->title, QStringLiteral("direkt"));
    EXPECT_EQ(s->cueIndexAufbauten(), gebaut);

    const struct {
        const char* name;
        int platz;
        std::function<void(Cue&)> aendern;
    } faelle[] = {
        {"an id changed in place", 0, [](Cue& c) { c.id = QStringLiteral("umbenannt"); }},
        {"a cue replaced by a new one at its place", 1, [](Cue& c) {
             Cue neu;
             neu.id = QStringLiteral("ersatz");
             neu.gewerk = QStringLiteral("licht");
             c = neu;
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Cue& cue = s->findCue(b)->scene->cues[f.platz];
        const QString weg = cue.id;
        f.aendern(cue);
        const QString da = cue.id;
        s->notifyListeners();
        const std::optional<CueOrt> ort = s->findCue(da);
        ASSERT_TRUE(ort);
        EXPECT_EQ(ort->cue->id, da);
        EXPECT_FALSE(s->findCue(weg));
    }
}

// The index holds places: a store hand-over and an undo step share the lists with the
// writer and the edit after them copies them again for writing, but no cue moves, so
// the index stays; what it hands out is still the production's own.
TEST_F(Aenderungen, CueIndexBleibtUeberSpeichernUndUndoSchritt) {
    ASSERT_TRUE(s->findCue(a));
    const int gebaut = s->cueIndexAufbauten();
    for (const QString& titel : {QStringLiteral("eins"), QStringLiteral("zwei")}) {
        s->_persistNow();
        s->_pushUndoImHintergrund();
        CueAenderung t;
        t.title = titel;
        s->updateCue(szene, a, t);
        const std::optional<CueOrt> ort = s->findCue(a);
        ASSERT_TRUE(ort);
        EXPECT_EQ(ort->cue->title, titel);
        EXPECT_EQ(s->cueZumLesen(b)->title, QStringLiteral("B"));
    }
    const std::shared_ptr<const Production> abzug = s->produktionsAbzug(*s->currentProduction());
    s->findCue(a)->cue->title = QStringLiteral("nur hier");
    const Cue* imAbzug = nullptr;
    for (const Scene& sz : abzug->scenes)
        for (const Cue& c : sz.cues)
            if (c.id == a) imAbzug = &c;
    ASSERT_TRUE(imAbzug);
    EXPECT_EQ(imAbzug->title, QStringLiteral("zwei"));
    EXPECT_EQ(s->cueIndexAufbauten(), gebaut);
    s->flushPendingSave();
}

// A cue handed out by the index is the production's own: writing to it never reaches a
// copy that shares the lists (the one a save hands the writer).
TEST_F(Aenderungen, GefundenerCueSchreibtNieInEineGeteilteKopie) {
    ASSERT_TRUE(s->findCue(a));
    const Production geteilt = *s->currentProduction();
    for (const QString& id : {a, b}) {
        std::optional<CueOrt> ort = s->findCue(id);
        ASSERT_TRUE(ort);
        ort->cue->notes = QStringLiteral("nur hier");
        EXPECT_EQ(s->findCue(id)->cue->notes, QStringLiteral("nur hier"));
    }
    for (const Scene& sz : geteilt.scenes)
        for (const Cue& c : sz.cues) EXPECT_NE(c.notes, QStringLiteral("nur hier")) << c.id.toStdString();
}

TEST_F(Aenderungen, LinkGruppenNurNachAenderungDerMarken) {
    TextbookMarker m;
    m.type = QStringLiteral("cue");
    m.cueId = a;
    m.page = 1;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*s, m));
    auto gruppen = [&] { return AppStateTextbookOps::linkGruppen(*s, s->currentProduction()->textbookMarkers); };
    const auto erste = gruppen();
    const int gebaut = s->markenGruppenAufbauten();
    s->updateCue(szene, b, notiz(QStringLiteral("Tastendruck")));
    s->openCue(a);
    EXPECT_EQ(gruppen(), erste);  // the same object, not grouped again
    EXPECT_EQ(s->markenGruppenAufbauten(), gebaut);

    TextbookMarker zweite;
    zweite.type = QStringLiteral("cue");
    zweite.cueId = b;
    zweite.page = 2;
    ASSERT_TRUE(AppStateTextbookOps::addTextbookMarker(*s, zweite));
    const auto neue = gruppen();
    EXPECT_NE(neue, erste);
    EXPECT_GT(neue->size(), erste->size());
    EXPECT_EQ(s->markenGruppenAufbauten(), gebaut + 1);
}

TEST_F(Aenderungen, UndoMeldetWasDerSchrittAenderte) {
    s->_undoAusgangsstand();
    s->updateCue(szene, a, notiz(QStringLiteral("eins")));
    CueAenderung titel;
    titel.title = QStringLiteral("Neu");
    s->updateCue(szene, b, titel);
    s->_pushUndoNow();
    ASSERT_TRUE(s->findCue(a));

    s->undo();
    const Aenderung zurueck = s->letzteAenderung();
    EXPECT_FALSE(zurueck.alles());
    EXPECT_TRUE(zurueck.betrifft(Aenderung::Cues, a));
    EXPECT_TRUE(zurueck.betrifft(Aenderung::Cues, b));
    EXPECT_FALSE(zurueck.betrifft(Aenderung::Titel | Aenderung::Notizen | Aenderung::Marken));
    // The production was put back whole: the index points into the new one.
    ASSERT_TRUE(s->findCue(b));
    EXPECT_EQ(s->findCue(b)->cue->title, QStringLiteral("B"));
    EXPECT_EQ(s->findCue(a)->cue->notes, QString());

    s->redo();
    EXPECT_TRUE(s->letzteAenderung().betrifft(Aenderung::Cues, b));
    EXPECT_FALSE(s->letzteAenderung().alles());
    EXPECT_EQ(s->findCue(b)->cue->title, QStringLiteral("Neu"));
}

// A screen gathers the notices it gets into one description: what it gathers and adds
// later never changes a notice as the others got it, and a kind gathered whole stays
// whole.
TEST(AenderungSammeln, GesammeltesLaesstJedeMeldungWieSieKam) {
    Aenderung erste;
    erste.dazu(Aenderung::Cues, QStringLiteral("a"));
    Aenderung zweite;
    zweite.dazu(Aenderung::Cues, QStringLiteral("b")).dazu(Aenderung::Szenen, QStringLiteral("s"));
    Aenderung gesammelt;
    gesammelt.vereinigen(erste);
    gesammelt.vereinigen(zweite);
    EXPECT_EQ(gesammelt.beschreibung(), QStringLiteral("Szenen[s] Cues[a,b]"));
    gesammelt.dazu(Aenderung::Cues, QStringLiteral("c"));
    EXPECT_EQ(erste.beschreibung(), QStringLiteral("Cues[a]"));
    EXPECT_EQ(zweite.beschreibung(), QStringLiteral("Szenen[s] Cues[b]"));
    EXPECT_TRUE(gesammelt.betrifft(Aenderung::Cues, QStringLiteral("c")));
    EXPECT_FALSE(erste.betrifft(Aenderung::Cues, QStringLiteral("c")));

    Aenderung ganz;
    ganz.dazu(Aenderung::Cues);
    Aenderung danach;
    danach.vereinigen(ganz);
    danach.vereinigen(erste);
    EXPECT_EQ(danach.beschreibung(), QStringLiteral("Cues"));
    EXPECT_TRUE(danach.betrifft(Aenderung::Cues, QStringLiteral("z")));
    EXPECT_EQ(erste.beschreibung(), QStringLiteral("Cues[a]"));
}

}  // namespace
}  // namespace kulisso::test
