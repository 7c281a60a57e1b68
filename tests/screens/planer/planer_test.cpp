// The cue planner: cards in number order built only near the visible part, selection
// with mouse and keys, batch status and delete with one way back, the card header and
// its dialogs, the scene bar with bulk creation and export, the numbering window and
// the tabs bar, driven with simulated input in an offscreen window.

#include "planer_hilfe.h"

#include "gemeinsam/cues.h"
#include "gemeinsam/warten.h"

#include "../../utils/austausch/fixtures.h"
#include "providers/zeitplan/app_state_media_lists.h"
#include "providers/cues/app_state_nummern.h"
#include "providers/produktion_suche.h"
#include "views/knoepfe/knoepfe.h"
#include "quelm/quelm.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/planer/planer_reiter.h"
#include "screens/planer/planer_screen.h"
#include "screens/planer/planer_top_bar.h"
#include "views/dialoge/leer_zustand.h"
#include "views/programm/tab_tabelle.h"
#include "utils/austausch/cue_import.h"
#include "utils/cues/reihenfolge.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/app_dialog.h"
#include "views/cues/cue_nummern_fenster.h"
#include "views/dialoge/hinweise.h"
#include "views/felder/stand_feld.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtConcurrent>

#include <stdexcept>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Starts each test with a production of two scenes written straight into the state: s1 holds five
// light cues and one audio cue, s2 holds a single audio cue. Light is the active department and s1
// the chosen scene. Many expected values follow from this: the shown order 2, 3, 4, 5, 10, the
// chip "5 Licht-Cues", no light cue in s2, and audio numbers spread over two scenes. A change to
// these cues therefore changes the expectations of many tests.
class PlanerTest : public PlanerShellTest {
protected:
    // Fills the model first, then switches to the planner and notifies, so the page is built from
    // finished data. The early return matters because a fatal failure in the base SetUp ends that
    // function only; without the check this one would go on and use a shell or state that may not
    // have been started.
    void SetUp() override {
        PlanerShellTest::SetUp();
        if (HasFatalFailure()) return;
        Production& p = *state()->currentProduction();
        p.name = "Faust Teil 1";
        Scene a;
        a.id = "s1";
        a.title = "Nacht";
        // Cue 10 is stored first on purpose: storage order and text order ("10" before "2") both
        // differ from number order, so a list that does not sort by number fails. The audio cue
        // among them shows whether the department filter works.
        a.cues = {einCue("c10", "10", "licht", "Studierzimmer"), einCue("c2", "2", "licht", "Mond"),
                  einCue("c3", "3", "licht"), einCue("c4", "4", "licht"), einCue("c5", "5", "licht"),
                  einCue("a12", "12", "audio", "Glocken")};
        Scene b;
        b.id = "s2";
        b.title = "Finale";
        b.cues = {einCue("a5", "5", "audio")};
        p.scenes = {a, b};
        state()->activeGewerk = "licht";
        state()->currentSceneId = "s1";
        state()->currentCueId.reset();
        // Called once the production has been filled by direct writes, so that a later undo
        // returns to this content and not to what was there before the test's cues.
        state()->_undoAusgangsstand();
        shell()->_switchTab(tabs::planer);
        // The fields above were assigned directly, which tells no widget anything; this call makes
        // the page read them.
        state()->notifyListeners();
        ASSERT_TRUE(warteBis([&] { return screen() && screen()->isVisible(); }));
        QCoreApplication::processEvents();
    }
    // The planner's hooks and the file dialogs are replaced by some tests with lambdas that
    // capture local variables of the test body by reference. They are put back before the base
    // class takes the program down, so that no later test meets a lambda whose captures are gone.
    void TearDown() override {
        planerNahtstellen() = {};
        dateiDialogeZuruecksetzen();
        PlanerShellTest::TearDown();
    }

    // Null for a cue whose card is not built, which is normal for cards far from the visible part
    // of a long list. Tests that scroll or rebuild ask again by id or wait until the card is there
    // instead of holding on to an earlier pointer.
    PlanerCueCard* karte(const QString& id) const { return screen()->liste()->karte(id); }
    // Needed after a test has written into the production or state directly: the notification
    // reaches the widgets, and the event pass lets work they put off, such as layout, happen
    // before the test looks.
    void bauen() {
        state()->notifyListeners();
        QCoreApplication::processEvents();
    }
    // Waits until the hint card on show has this object name and returns its text. The condition
    // is checked again after the wait, because the wait can also end by running out of time or
    // because there is no host; the result is then an empty string, and the caller's comparison
    // fails with a readable message.
    QString hinweisText(const QString& schluessel) {
        HinweisHost* host = HinweisHost::von(screen());
        warteBis([&] { return host && host->karte() && host->karte()->objectName() == schluessel; });
        return host && host->karte() && host->karte()->objectName() == schluessel ? host->karte()->text() : QString();
    }
    // Numbers of the active department in the order gewerkCues gives them, so the result depends
    // on activeGewerk as well as on the scene. For s1 with light active that is 2, 3, 4, 5, 10,
    // without the audio 12. The id must name a scene of the current production.
    QStringList nummern(const QString& sceneId) {
        QStringList n;
        Scene* s = szeneMitId(state()->currentProduction(), sceneId);
        for (const Cue* c : state()->gewerkCues(*s)) n << c->num;
        return n;
    }
};

TEST_F(PlanerTest, PlatzhalterInIhrerRangfolge) {
    struct Fall {
        const char* name;
        std::function<void(AppState&)> setzen;
        QString leerTitel;
        bool nichtGefunden;
    };
    // The cases run one after another on the same state, so their order counts: the last one
    // empties the scene list, and the second needs scenes that exist while its id matches none of
    // them.
    const QList<Fall> faelle{
        {"no scene chosen", [](AppState& s) { s.currentSceneId.reset(); }, "Szene wählen oder anlegen", false},
        {"scene id that names no scene", [](AppState& s) { s.currentSceneId = "weg"; }, {}, true},
        {"production without scenes", [](AppState& s) { s.currentProduction()->scenes.clear(); s.currentSceneId.reset(); },
         "Noch keine Szenen", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.setzen(*state());
        bauen();
        // The two placeholders exclude each other: an id that leads nowhere shows the "not found"
        // page, while a missing choice or an empty production shows the empty state with its own
        // title. The top bar is hidden in the three cases, since there is no scene it could edit.
        EXPECT_EQ(screen()->findChild<QWidget*>("planer-nicht-gefunden")->isVisible(), f.nichtGefunden);
        auto* leer = screen()->findChild<EmptyState*>("planer-leer");
        EXPECT_EQ(leer && leer->isVisible(), !f.nichtGefunden);  // made only when first shown
        if (!f.nichtGefunden) EXPECT_EQ(leer->titelLabel()->text(), f.leerTitel);
        EXPECT_FALSE(screen()->topBar()->isVisible());
    }
}

TEST_F(PlanerTest, EchteCueListeInNummernfolgeMitZaehler) {
    const CueImportResult r = parseCueFile(QStringLiteral("eos_show.asc"), fixture("eos_show.asc"));
    ASSERT_TRUE(r.ok());
    const int n = state()->importCues(r.cues, "licht", "Eos", std::nullopt);
    // With more than 100 cues the upper bound on built cards further down means something; a short
    // list could stay under 40 even if it built the lot.
    ASSERT_GT(n, 100);
    Scene* eos = nullptr;
    for (Scene& s : state()->currentProduction()->scenes)
        if (s.title == "Eos") eos = &s;
    ASSERT_TRUE(eos);
    state()->currentSceneId = eos->id;
    bauen();
    QStringList erwartet;
    QList<Cue*> cues;
    for (Cue& c : eos->cues)
        if (c.gewerk == "licht") cues.append(&c);
    // The expected order is worked out here from the imported cues and not read from the planner.
    // The sort is stable, so cues with equal numbers keep their file order, and the list has to do
    // the same.
    std::stable_sort(cues.begin(), cues.end(), [](const Cue* a, const Cue* b) { return vergleicheCueNummern(a->num, b->num) < 0; });
    for (const Cue* c : cues) erwartet << c->id;
    EXPECT_EQ(screen()->liste()->ids(), erwartet);
    EXPECT_EQ(screen()->topBar()->anzahlChip()->text(), QStringLiteral("%1 Licht-Cues").arg(cues.size()));
    // Only the cards near the visible part exist.
    EXPECT_LT(screen()->liste()->gebaut(), 40);
    // The lower bound catches a list that builds nothing at all, which would pass the check above
    // it.
    EXPECT_GT(screen()->liste()->gebaut(), 3);
}

TEST_F(PlanerTest, LangeSzeneBautWenigeKartenUndSpringtZumCue) {
    Scene& s = state()->currentProduction()->scenes[0];
    // Numbers 1000 to 1499 sort behind the five cues of the fixture, so x400 ends up at index 405
    // of 505 and x499 is the last card.
    for (int i = 0; i < 500; ++i) s.cues.append(einCue(QStringLiteral("x%1").arg(i), QString::number(1000 + i), "licht"));
    bauen();
    EXPECT_LT(screen()->liste()->gebaut(), 40);
    for (const QString& ziel : {QStringLiteral("x400"), QStringLiteral("x499")}) {
        SCOPED_TRACE(ziel.toStdString());
        // The id is a request that is used up: the next notification makes the list jump to the
        // cue and clears it, as the check after the rebuild shows. If it stayed set, a later
        // notification could pull the list back to this cue.
        state()->planerFokusCueId = ziel;
        bauen();
        EXPECT_FALSE(state()->planerFokusCueId.has_value());
        ASSERT_TRUE(warteBis([&] {
            PlanerCueCard* k = karte(ziel);
            // Until the list has scrolled, the target has no card; that counts as "not yet" and
            // the wait goes on.
            if (!k) return false;
            const int y = k->mapTo(screen()->liste()->viewport(), QPoint()).y();
            QScrollBar* sb = screen()->liste()->verticalScrollBar();
            // Two end positions are accepted: the card at the top edge of the viewport, or the
            // list at the end of its range with the card's top still in view. The last cue, x499,
            // cannot reach the top when too little content follows it.
            return y == 0 || (sb->value() == sb->maximum() && y >= 0 && y < screen()->liste()->viewport()->height());
        }));
        EXPECT_LT(screen()->liste()->gebaut(), 40);
    }
    // A cue far down lands at the very top when the list can scroll that far.
    const int y = karte("x400") ? karte("x400")->mapTo(screen()->liste()->viewport(), QPoint()).y() : -1;
    state()->planerFokusCueId = "x400";
    bauen();
    // Here only the top edge will do, since the 99 cards behind x400 leave enough to scroll. The
    // list comes from x499 this time, so the jump goes upwards.
    ASSERT_TRUE(warteBis([&] { return karte("x400") && karte("x400")->mapTo(screen()->liste()->viewport(), QPoint()).y() == 0; }));
    (void)y;
}

TEST_F(PlanerTest, TastenWaehlenAus) {
    screen()->liste()->setFocus();
    // Sends the key to the list itself and lets the events pass, so that the checks after it see
    // the finished selection.
    auto taste = [&](int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(screen()->liste(), Qt::Key(key), m);
        QCoreApplication::processEvents();
    };
    // Shown order: 2, 3, 4, 5, 10.
    taste(Qt::Key_Escape);
    EXPECT_TRUE(screen()->selectedIds().isEmpty());
    EXPECT_FALSE(screen()->selectMode());
    // With no cursor yet, Up takes the first card and enters select mode. Three times Shift+Down
    // then stretches the selection from c2 to c5, while a plain Down drops it and takes the next
    // card, c10, alone.
    taste(Qt::Key_Up);
    EXPECT_EQ(screen()->selectedIds(), QStringList{"c2"});
    EXPECT_TRUE(screen()->selectMode());
    for (int i = 0; i < 3; ++i) taste(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(screen()->selectedIds(), (QStringList{"c2", "c3", "c4", "c5"}));
    EXPECT_TRUE(screen()->batchLeiste()->isVisible());
    EXPECT_EQ(screen()->findChild<QLabel*>("planer-batch-zahl")->text(), "4 ausgewählt");
    taste(Qt::Key_Down);
    EXPECT_EQ(screen()->selectedIds(), QStringList{"c10"});
    // Down on the last card changes nothing: the cursor stays at index 4, the fifth of five cards,
    // and does not wrap round to the first.
    taste(Qt::Key_Down);
    EXPECT_EQ(screen()->selectedIds(), QStringList{"c10"});
    EXPECT_EQ(screen()->cursorIndex(), 4);
    // Long press on the third card, Escape, then down selects the fourth only.
    taste(Qt::Key_Escape);
    PlanerCueCard* k = karte("c4");
    ASSERT_TRUE(k);
    // The button stays down until select mode begins, because the long press has to take effect
    // while it is held. The release afterwards must leave c4 selected, although a press and
    // release at this same spot opens a card in a plain click.
    QTest::mousePress(k->kopf(), Qt::LeftButton, {}, QPoint(300, 10));
    ASSERT_TRUE(warteBis([&] { return screen()->selectMode(); }));
    QTest::mouseRelease(k->kopf(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(screen()->selectedIds(), QStringList{"c4"});
    EXPECT_TRUE(k->findChild<QCheckBox*>("cue-auswahl")->isVisible());
    taste(Qt::Key_Escape);
    // Escape clears the selection but not the cursor, which still stands on c4. That is why Down
    // goes on to c5 instead of starting again at the first card.
    taste(Qt::Key_Down);
    EXPECT_EQ(screen()->selectedIds(), QStringList{"c5"});
    // Another department prunes the selection but keeps select mode.
    state()->activeGewerk = "audio";
    bauen();
    EXPECT_TRUE(screen()->selectedIds().isEmpty());
    EXPECT_TRUE(screen()->selectMode());
    EXPECT_FALSE(screen()->batchLeiste()->isVisible());
}

// There is one open cue, held in currentCueId: a header click on another card moves it there, and
// a second click on the open card clears it. The point (300, 10) lies on a part of the header that
// takes the click as open or close.
TEST_F(PlanerTest, KopfKlickOeffnetUndSchliesst) {
    QTest::mouseClick(karte("c2")->kopf(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(state()->currentCueId.value_or(""), "c2");
    QTest::mouseClick(karte("c3")->kopf(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(state()->currentCueId.value_or(""), "c3");
    QTest::mouseClick(karte("c3")->kopf(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_FALSE(state()->currentCueId.has_value());
    // A click into the number field neither opens nor closes.
    QTest::mouseClick(karte("c3")->nummerFeld(), Qt::LeftButton);
    EXPECT_FALSE(state()->currentCueId.has_value());
}

TEST_F(PlanerTest, GewerkWechselBehaeltKartenUndStelle) {
    Scene& s = state()->currentProduction()->scenes[0];
    for (int i = 0; i < 200; ++i) s.cues.append(einCue(QStringLiteral("x%1").arg(i), QString::number(1000 + i), "licht"));
    bauen();
    QScrollBar* sb = screen()->liste()->verticalScrollBar();
    sb->setValue(sb->maximum() / 2);
    QCoreApplication::processEvents();
    const int stelle = sb->value();
    ASSERT_GT(stelle, 0);
    // QPointer turns null when a card is deleted. That lets the test tell a card kept and shown
    // again from one destroyed and built anew under the same id.
    QMap<QString, QPointer<PlanerCueCard>> licht;
    for (const QString& id : screen()->liste()->ids())
        if (PlanerCueCard* k = karte(id)) licht.insert(id, k);
    ASSERT_GT(licht.size(), 3);
    // First and last go by the text order of the ids, not by the place in the list. That is enough
    // here: with more than three entries they are two different cards, one to open and one to
    // change out of sight.
    const QString offen = licht.firstKey();
    const QString geaendert = licht.lastKey();
    state()->openCue(offen);
    QCoreApplication::processEvents();
    ASSERT_TRUE(karte(offen)->koerper());
    // Read again after opening, because the body of the open card can change the scroll position;
    // this is the value the way back must restore.
    const int stelleOffen = sb->value();

    state()->setActiveGewerk("audio");
    QCoreApplication::processEvents();
    // The audio list of s1 has one card and begins at the top. The light cards may still exist at
    // this point but must not be visible.
    EXPECT_EQ(screen()->liste()->ids(), QStringList{"a12"});
    ASSERT_TRUE(karte("a12"));
    EXPECT_TRUE(karte("a12")->isVisible());
    EXPECT_EQ(sb->value(), 0);
    for (const QPointer<PlanerCueCard>& k : std::as_const(licht)) EXPECT_FALSE(k && k->isVisible());
    // Changed while another department is shown.
    CueAenderung a;
    a.title = "Neu im Hintergrund";
    // The changed cue belongs to a card that is hidden at this moment. It has to show the new
    // title on its return without being built anew.
    state()->updateCue("s1", geaendert, a);

    // Back: the same cards at the same place, the open one closed (the switch closed
    // it), the change shown.
    state()->setActiveGewerk("licht");
    QCoreApplication::processEvents();
    EXPECT_EQ(sb->value(), stelleOffen);
    for (auto it = licht.cbegin(); it != licht.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The card must have survived the switch and be the very same object, not merely one with
        // the same id. Keeping the cards is what makes the way back keep its place.
        ASSERT_TRUE(it.value());
        EXPECT_EQ(karte(it.key()), it.value().data());
    }
    EXPECT_FALSE(karte(offen)->koerper());
    // A closed card is exactly the header height plus 2, so no space of the former body is left
    // behind.
    EXPECT_EQ(karte(offen)->height(), PlanerCueCard::kKopfHoehe + 2);
    EXPECT_EQ(karte(geaendert)->titelFeld()->placeholderText(), "Neu im Hintergrund");
    EXPECT_FALSE(karte("a12") && karte("a12")->isVisible());
}

TEST_F(PlanerTest, GeschlosseneKarteOeffnetMitIhremKoerper) {
    const auto klick = [&] {
        QTest::mouseClick(karte("c2")->kopf(), Qt::LeftButton, {}, QPoint(300, 10));
        QCoreApplication::processEvents();
    };
    klick();
    // Guards the body widget itself: after closing, koerper() answers null although the widget
    // lives on hidden. The test needs this second pointer to tell "closed" from "destroyed".
    QPointer<QWidget> koerper = karte("c2")->koerper();
    ASSERT_TRUE(koerper);
    klick();
    EXPECT_FALSE(karte("c2")->koerper());
    ASSERT_TRUE(koerper);
    EXPECT_TRUE(koerper->isHidden());
    EXPECT_EQ(karte("c2")->height(), PlanerCueCard::kKopfHoehe + 2);
    // What changed while the card was closed shows when it opens again.
    CueAenderung a;
    a.position = "T. 12";
    // Changes the cue while its body is hidden. The body is kept and not rebuilt, so it has to
    // take in the new position when the card opens again; otherwise the old text would come back
    // with it.
    state()->updateCue("s1", "c2", a);
    klick();
    ASSERT_EQ(karte("c2")->koerper(), koerper.data());
    EXPECT_TRUE(koerper->isVisible());
    EXPECT_EQ(qobject_cast<PlanerCueKoerper*>(koerper.data())->positionFeld()->text(), "T. 12");
    EXPECT_GT(karte("c2")->height(), PlanerCueCard::kKopfHoehe + 2);
}

TEST_F(PlanerTest, StapelLoeschenMitEinemRueckweg) {
    screen()->liste()->setFocus();
    // Up takes c2 and two Shift+Down add c3 and c4, so 5 and 10 are what remains after the
    // deletion.
    QTest::keyClick(screen()->liste(), Qt::Key_Up);
    QTest::keyClick(screen()->liste(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(screen()->liste(), Qt::Key_Down, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(screen()->selectedIds().size(), 3);
    QTest::mouseClick(screen()->findChild<QPushButton*>("planer-batch-loeschen"), Qt::LeftButton);
    QDialog* d = offenerDialog("planer-batch-loeschen-dialog");
    ASSERT_TRUE(d);
    QTest::keyClick(d, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(nummern("s1"), (QStringList{"5", "10"}));
    EXPECT_EQ(hinweisText("undo-hinweis"), "3 Cues gelöscht");
    HinweisKarte* karteH = HinweisHost::von(screen())->karte();
    ASSERT_TRUE(karteH && karteH->aktionKnopf());
    QTest::mouseClick(karteH->aktionKnopf(), Qt::LeftButton);
    // One press on the hint's button has to bring back the three cues together: the count goes
    // from 2 to 5 at once, not one cue per undo.
    ASSERT_TRUE(warteBis([&] { return nummern("s1").size() == 5; }));
    EXPECT_FALSE(screen()->selectMode());
}

TEST_F(PlanerTest, VerweigerterStapelAendertNichts) {
    lesend();
    // Work still waiting from the fixture is written out first. Otherwise it could add its own
    // undo entry during the test and make the size comparison below mean nothing.
    state()->flushPendingSave();
    state()->_flushPendingUndo();
    const qsizetype undoVorher = state()->undoStack.size();
    screen()->liste()->setFocus();
    QTest::keyClick(screen()->liste(), Qt::Key_Up);
    QTest::keyClick(screen()->liste(), Qt::Key_Down, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QTest::mouseClick(screen()->findChild<QPushButton*>("planer-batch-loeschen"), Qt::LeftButton);
    QDialog* d = offenerDialog("planer-batch-loeschen-dialog");
    ASSERT_TRUE(d);
    QTest::keyClick(d, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Undo entries can be pending and not yet on the stack. Flushing again brings to light an
    // entry that the refused deletion might have left behind.
    state()->_flushPendingUndo();
    EXPECT_EQ(nummern("s1").size(), 5);
    EXPECT_EQ(state()->undoStack.size(), undoVorher);
    HinweisHost* host = HinweisHost::von(screen());
    // A way back must not be offered where nothing was deleted. The selection ends all the same,
    // just as after a deletion that went through.
    EXPECT_FALSE(host->karte() && host->karte()->objectName() == "undo-hinweis");
    EXPECT_TRUE(screen()->selectedIds().isEmpty());
}

TEST_F(PlanerTest, StapelStatus) {
    screen()->liste()->setFocus();
    QTest::keyClick(screen()->liste(), Qt::Key_Up);
    QTest::keyClick(screen()->liste(), Qt::Key_Down, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QTest::mouseClick(screen()->findChild<QPushButton*>("planer-batch-status"), Qt::LeftButton);
    QDialog* d = offenerDialog("planer-status-dialog");
    ASSERT_TRUE(d);
    QTest::mouseClick(d->findChild<QPushButton*>("planer-status-fix"), Qt::LeftButton);
    // Only the two selected cues change. c4, which was not selected, keeps "idee", and applying
    // the status ends select mode.
    EXPECT_EQ(state()->findCue("c2")->cue->status, "fix");
    EXPECT_EQ(state()->findCue("c3")->cue->status, "fix");
    EXPECT_EQ(state()->findCue("c4")->cue->status, "idee");
    EXPECT_FALSE(screen()->selectMode());
}

TEST_F(PlanerTest, NummerUndTitelImKopf) {
    // Audio: 12 is taken by another audio cue of another scene.
    state()->activeGewerk = "audio";
    state()->currentSceneId = "s2";
    bauen();
    PlanerCueCard* k = karte("a5");
    ASSERT_TRUE(k);
    StandFeld* nr = k->nummerFeld();
    nr->setFocus();
    nr->selectAll();
    // Audio 12 belongs to a cue in s1 while a5 sits in s2: a number is unique per department
    // across the whole production, not per scene. The refusal leaves the stored 5 alone and puts
    // it back into the field.
    QTest::keyClicks(nr, "12");
    QTest::keyClick(nr, Qt::Key_Return);
    EXPECT_EQ(hinweisText("cue-nummer-vergeben"), "Cue-Nummer A12 existiert bereits, nicht gespeichert.");
    EXPECT_EQ(state()->findCue("a5")->cue->num, "5");
    EXPECT_EQ(nr->text(), "5");
    // The same number in another department is accepted; blanks around it are dropped.
    nr->selectAll();
    // Light already has a cue 10, which does not stand in the way of an audio cue with that
    // number.
    QTest::keyClicks(nr, " 10 ");
    QTest::keyClick(nr, Qt::Key_Return);
    EXPECT_EQ(state()->findCue("a5")->cue->num, "10");
    nr->selectAll();
    // An empty number is a valid value and is stored as such; the duplicate check does not refuse
    // it.
    QTest::keyClick(nr, Qt::Key_Delete);
    QTest::keyClick(nr, Qt::Key_Return);
    EXPECT_EQ(state()->findCue("a5")->cue->num, "");
    // A refused number does not linger once the field is left.
    lesend();
    nr->setFocus();
    QTest::keyClicks(nr, "77");
    QTest::keyClick(nr, Qt::Key_Return);
    EXPECT_EQ(state()->findCue("a5")->cue->num, "");
    k->titelFeld()->setFocus();
    QCoreApplication::processEvents();
    // With the production read-only, 77 was not stored. Once the focus has moved to the title, the
    // field shows the stored empty number again and not the typed one.
    EXPECT_EQ(nr->text(), "");
}

// Undo right after typing a title: a click outside the field ends the edit as Enter
// does (the title is stored and the field lets go of the focus), and one Ctrl+Z then
// takes the title back, also while the field still holds the focus after Enter.
// Escape lets go of the focus too, but gives the title back instead of storing it. A
// field with typing of its own to undo keeps Ctrl+Z for itself.
TEST_F(PlanerTest, RueckgaengigGleichNachDemTippen) {
    // fokusBleibt says whether the title field still holds the focus after the edit has ended,
    // speichert whether the ending stores the text; Escape is the one case here that does not.
    struct Fall {
        const char* name;
        std::function<void(QLineEdit*)> beenden;
        bool fokusBleibt;
        bool speichert = true;
    };
    const std::vector<Fall> faelle = {
        {"Enter", [](QLineEdit* t) { QTest::keyClick(t, Qt::Key_Return); }, true},
        {"Escape", [](QLineEdit* t) { QTest::keyClick(t, Qt::Key_Escape); }, false, false},
        {"Klick ins Leere", [this](QLineEdit*) { QTest::mouseClick(screen(), Qt::LeftButton, {}, QPoint(screen()->width() - 3, screen()->height() - 3)); }, false},
        {"Klick auf einen Knopf ohne Fokus",
         [this](QLineEdit*) {
             auto* k = karte("c3")->findChild<QAbstractButton*>("cue-status-fix");
             ASSERT_NE(k, nullptr);
             // Without a focus policy the button cannot take the focus by being clicked. If the
             // title field still lets go, it is the click outside it that ended the edit, not an
             // ordinary change of focus.
             k->setFocusPolicy(Qt::NoFocus);
             QTest::mouseClick(k, Qt::LeftButton);
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Closes the undo step of the previous round, so that one Ctrl+Z below takes back this
        // round's title and does not reach into the earlier edit.
        state()->_flushPendingUndo();
        const QString vorher = state()->findCue("c3")->cue->title;
        QLineEdit* t = karte("c3")->titelFeld();
        QTest::mouseClick(t, Qt::LeftButton);
        ASSERT_TRUE(t->hasFocus());
        t->selectAll();
        QTest::keyClicks(t, "Gewitter");
        f.beenden(t);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The shortcut goes to whichever widget holds the focus after the edit, as a real key
        // press would. This covers both the title field that kept it after Enter and the widget
        // that took over after a click.
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        EXPECT_EQ(fokus == karte("c3")->titelFeld(), f.fokusBleibt);
        if (!f.speichert) {
            EXPECT_EQ(state()->findCue("c3")->cue->title, vorher);
            bauen();
            continue;
        }
        ASSERT_EQ(state()->findCue("c3")->cue->title, "Gewitter");
        QTest::keyClick(fokus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(warteBis([&] { return state()->findCue("c3")->cue->title == vorher; }))
            << state()->findCue("c3")->cue->title.toStdString();
        bauen();
    }
    // Typing not yet committed is undone in the field, the stored title stays.
    QLineEdit* t = karte("c2")->titelFeld();
    QTest::mouseClick(t, Qt::LeftButton);
    QTest::keyClicks(t, "X");
    // The typed X exists only in the field so far, so the field's own undo must handle the
    // shortcut. If the planner took it, an older stored change would be undone instead and the X
    // would stay.
    QTest::keyClick(t, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t->text(), "Mond");
    EXPECT_EQ(state()->findCue("c2")->cue->title, "Mond");
}

TEST_F(PlanerTest, TitelUeberlebtBenachrichtigung) {
    PlanerCueCard* k = karte("c3");
    QLineEdit* t = k->titelFeld();
    QTest::mouseClick(t, Qt::LeftButton);
    // c3 has no title, so clicking into its field leaves it empty; for c2 further down the click
    // puts the stored "Mond" into the field as text.
    EXPECT_EQ(t->text(), "");
    QTest::keyClicks(t, "  Gewitter ");
    bauen();  // another change arrives while typing
    EXPECT_EQ(t->text(), "  Gewitter ");
    karte("c2")->nummerFeld()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(state()->findCue("c3")->cue->title, "Gewitter");
    // Out of the edit the field itself is empty and the stored title, with its outer blanks
    // removed, appears as the placeholder. A check of the title outside an edit must therefore
    // read placeholderText.
    EXPECT_EQ(t->text(), "");
    EXPECT_EQ(t->placeholderText(), "Gewitter");
    // Clicking in and leaving without a change stores nothing.
    state()->_flushPendingUndo();
    QTest::mouseClick(karte("c2")->titelFeld(), Qt::LeftButton);
    EXPECT_EQ(karte("c2")->titelFeld()->text(), "Mond");
    karte("c3")->nummerFeld()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(state()->findCue("c2")->cue->title, "Mond");
}

// A sound cue's card shows the length of the Audio Mark entry it hangs on: a length
// measured there, and taken back, reaches the card.
TEST_F(PlanerTest, GemesseneLaengeErreichtDieKarte) {
    TimelineEntry e;
    e.type = "audio";
    e.cueId = "a12";
    AppStateMediaListOps::addTimelineEntry(*state(), e);
    state()->activeGewerk = "audio";
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return karte("a12") != nullptr; }));
    EXPECT_FALSE(karte("a12")->zusammenfassungLabel()->text().contains("1:35"));
    // Sets the undo baseline after the entry was added, so that undo further down takes back the
    // measured length alone and the entry stays.
    state()->_undoAusgangsstand();
    // 95000 ms are 95 s, shown as 1:35. The label is read straight afterwards without a rebuild by
    // the test: the update itself has to reach the card, and so does the undo.
    AppStateMediaListOps::updateTimelineEntry(*state(), e.id, {.durationMs = 95000});
    ASSERT_TRUE(karte("a12"));
    EXPECT_EQ(karte("a12")->zusammenfassungLabel()->text(), "1:35");
    state()->undo();
    ASSERT_TRUE(karte("a12"));
    EXPECT_FALSE(karte("a12")->zusammenfassungLabel()->text().contains("1:35"));
}

TEST_F(PlanerTest, ZusammenfassungJeGewerk) {
    struct Fall {
        const char* name;
        std::function<void(Cue&)> setzen;
        QString text;
    };
    Production& p = *state()->currentProduction();
    // The entry points at cue "z", which is in no scene; the summary finds the length through the
    // cue id in the time plan. The light cases use the same id and show no 1:35, so the length
    // appears for audio alone.
    TimelineEntry e;
    e.durationMs = 95000;
    e.type = "audio";
    e.cueId = "z";
    p.timePlan.append(e);
    state()->notifyListeners();
    // Each case starts from a fresh light cue 1. Zero fades are left out, 2.5 is written with a
    // comma, and a "sonstige" cue shows just the word "Notiz" and not the note's text.
    const QList<Fall> faelle{
        {"light fades", [](Cue& c) { c.fadeIn = 3; c.fadeOut = 2.5; }, "3s↑ 2,5s↓"},
        {"light without fades", [](Cue& c) { c.fadeIn = 0; c.fadeOut = 0; c.fadeDelay = 0; }, ""},
        {"audio anchored", [](Cue& c) { c.gewerk = "audio"; c.fadeIn = 2; }, "1:35  2s↑"},
        {"technik", [](Cue& c) { c.gewerk = "technik"; c.props.insert("dauer", "12"); c.props.insert("ziel", "oben"); },
         "12s · oben"},
        {"requisiten", [](Cue& c) { c.gewerk = "requisiten"; c.props.insert("abgang", "links"); }, "→ links"},
        {"sonstige", [](Cue& c) { c.gewerk = "sonstige"; c.notes = " x "; }, "Notiz"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Cue c = einCue("z", "1", "licht");
        f.setzen(c);
        // No summary at all and an empty one count as the same here: a missing result becomes the
        // empty string.
        const auto z = cueZusammenfassung(*state(), c, AppLocalizations::of(screen()));
        EXPECT_EQ(z ? z->second : QString(), f.text);
    }
}

// The header is built again only for what it shows: a note leaves a light cue's
// summary as it is, while its fades and the note of a "sonstige" cue (which only its
// summary tells) reach the summary at once.
TEST_F(PlanerTest, KopfFolgtFadesUndDerNotizEinesSonstigenCues) {
    state()->currentProduction()->scenes[0].cues.append(einCue("x1", "1", "sonstige"));
    struct Fall {
        const char* name;
        QString cueId;
        std::function<void(CueAenderung&)> setzen;
        QString text;
    };
    // The cases build on each other: the third changes only the note of c2 and expects the 7s↑
    // that the second one stored. In the last one a note of blanks counts as no note, so the
    // summary disappears.
    const QList<Fall> faelle{
        {"note of a light cue", "c2", [](CueAenderung& a) { a.notes = "Mond geht auf"; }, ""},
        {"fade of a light cue", "c2", [](CueAenderung& a) { a.fadeIn = 7; }, "7s↑"},
        {"second note of the light cue", "c2", [](CueAenderung& a) { a.notes = "Mond"; }, "7s↑"},
        {"note of a sonstige cue", "x1", [](CueAenderung& a) { a.notes = " x "; }, "Notiz"},
        {"note of a sonstige cue taken back", "x1", [](CueAenderung& a) { a.notes = "  "; }, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A card exists only for cues of the active department, so the planner first follows the
        // cue's own; otherwise karte() would stay null for x1 while light is shown.
        state()->activeGewerk = state()->findCue(f.cueId)->cue->gewerk;
        bauen();
        ASSERT_TRUE(warteBis([&] { return karte(f.cueId) != nullptr; }));
        CueAenderung a;
        f.setzen(a);
        state()->updateCue("s1", f.cueId, a);
        // Read directly after updateCue, with no rebuild in between, because the card has to
        // follow the change by itself. An empty summary hides its label instead of leaving a blank
        // one.
        EXPECT_EQ(karte(f.cueId)->zusammenfassungLabel()->text(), f.text);
        EXPECT_EQ(karte(f.cueId)->zusammenfassungLabel()->isVisible(), !f.text.isEmpty());
    }
}

TEST_F(PlanerTest, StatusPillenOderMenueNachBreite) {
    PlanerCueCard* k = karte("c2");
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->pillen()->isVisible());
    QTest::mouseClick(k->findChild<QAbstractButton*>("cue-status-final"), Qt::LeftButton);
    EXPECT_EQ(state()->findCue("c2")->cue->status, "final");
    // At this width there is no room for the row of pills, and the card changes to one menu
    // button. It shows "final", the status set by the pill before, so both controls reflect the
    // same stored value.
    fenster_->resize(700, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(warteBis([&] { return karte("c2") && karte("c2")->statusWahl()->isVisible(); }));
    EXPECT_FALSE(karte("c2")->pillen()->isVisible());
    EXPECT_EQ(karte("c2")->statusWahl()->text(), "final");
}

TEST_F(PlanerTest, KopierenMitBuchstabeUndEchterNummer) {
    Production& p = *state()->currentProduction();
    // Both cues are linked to each other so that the end of the test can tell copy from source:
    // the copy must start without links, and the source must keep its own.
    state()->findCue("a12")->cue->linkedCueIds = {"a5"};
    state()->findCue("a5")->cue->linkedCueIds = {"a12"};
    state()->activeGewerk = "audio";
    bauen();
    PlanerCueCard* k = karte("a12");
    ASSERT_TRUE(k);
    QTest::mouseClick(k->findChild<QToolButton*>("cue-kopieren"), Qt::LeftButton);
    QDialog* wahl = offenerDialog("cue-kopieren-dialog");
    ASSERT_TRUE(wahl);
    EXPECT_TRUE(wahl->findChild<QPushButton*>("kopie-szene-s1")->text().contains(" (gleiche Szene)"));
    // The count beside a scene covers the copied cue's department: s2 holds one audio cue, hence
    // "1 Cue".
    EXPECT_TRUE(wahl->findChild<QPushButton*>("kopie-szene-s2")->text().endsWith("1 Cue"));
    QTest::mouseClick(wahl->findChild<QPushButton*>("kopie-szene-s2"), Qt::LeftButton);
    QDialog* nr = offenerDialog("cue-nummer-dialog");
    ASSERT_TRUE(nr);
    EXPECT_EQ(nr->findChild<QLabel*>("kopie-praefix")->text(), "A");
    auto* feld = nr->findChild<QLineEdit*>("kopie-nummer");
    EXPECT_EQ(feld->text(), "12.1");
    feld->clear();
    // An empty number is not accepted here, unlike in the card's number field: Return keeps the
    // dialog open.
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_TRUE(nr->isVisible());
    // 5 is taken in audio: the state moves it, and the message names the real number.
    QTest::keyClicks(feld, "5");
    QTest::keyClick(feld, Qt::Key_Return);
    const QString text = hinweisText("cue-kopiert");
    Cue* kopie = nullptr;
    // s2 held a5 alone, so any other cue in it is the copy. It is looked for by exclusion because
    // neither its id nor its final number is known beforehand.
    for (Cue& c : p.scenes[1].cues)
        if (c.id != "a5") kopie = &c;
    ASSERT_TRUE(kopie);
    EXPECT_NE(kopie->num, "5");
    EXPECT_EQ(text, QStringLiteral("A12 als A%1 nach „Finale“ kopiert").arg(kopie->num));
    EXPECT_TRUE(kopie->linkedCueIds.isEmpty());
    EXPECT_EQ(state()->findCue("a12")->cue->linkedCueIds, QStringList{"a5"});
}

TEST_F(PlanerTest, EinzelnLoeschenMitRueckgaengig) {
    // Settles changes still pending from the setup, so that the undo offered by the hint brings
    // back c3 and nothing more.
    state()->_flushPendingUndo();
    QTest::mouseClick(karte("c3")->findChild<QToolButton*>("cue-loeschen"), Qt::LeftButton);
    QDialog* d = offenerDialog("cue-loeschen-dialog");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->findChild<QLabel*>() != nullptr);
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_FALSE(state()->findCue("c3"));
    EXPECT_EQ(hinweisText("undo-hinweis"), "Cue Q3 gelöscht");
    QTest::mouseClick(HinweisHost::von(screen())->karte()->aktionKnopf(), Qt::LeftButton);
    EXPECT_TRUE(warteBis([&] { return state()->findCue("c3").has_value(); }));
}

TEST_F(PlanerTest, SzenenleisteVerliertKeinenText) {
    QLineEdit* t = screen()->topBar()->titelFeld();
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, "Wald");
    // Checked with the cursor still in the field: the scene title is stored as it is typed, not on
    // leaving, and the updates this causes must not disturb the text in the field.
    EXPECT_EQ(szeneMitId(state()->currentProduction(), "s1")->title, "Wald");
    EXPECT_EQ(t->text(), "Wald");
    QTest::keyClicks(screen()->topBar()->notizFeld(), "leise");
    EXPECT_EQ(szeneMitId(state()->currentProduction(), "s1")->notes, "leise");
    // The scene changes right after typing in the note field. The bar must show the values of s2
    // and not carry "leise" over; since s2 has no light cue, the chip reads 0 and the list shows
    // its hint.
    state()->currentSceneId = "s2";
    bauen();
    EXPECT_EQ(t->text(), "Finale");
    EXPECT_EQ(screen()->topBar()->notizFeld()->text(), "");
    EXPECT_EQ(screen()->topBar()->anzahlChip()->text(), "0 Licht-Cues");
    EXPECT_TRUE(screen()->liste()->hinweis()->isVisible());
}

TEST_F(PlanerTest, SzeneAbMarke) {
    Production& p = *state()->currentProduction();
    Scene c;
    c.id = "s3";
    c.title = "Kerker";
    p.scenes.append(c);
    // Only the first and third scene get a start of their own. s2 has none and takes the one
    // before it, which is why its mark reads "ab 100" as well.
    p.scenes[0].startNummer = 100;
    p.scenes[2].startNummer = 200;
    AppStateNummern::cueJeSzeneSetzen(*state(), "licht", true);
    for (const auto& [id, text] : QList<std::pair<QString, QString>>{{"s1", "ab 100"}, {"s2", "ab 100"}, {"s3", "ab 200"}}) {
        state()->currentSceneId = id;
        bauen();
        auto* marke = screen()->topBar()->abMarke();
        EXPECT_TRUE(marke->isVisible()) << id.toStdString();
        EXPECT_EQ(marke->text(), text);
        EXPECT_EQ(marke->objectName(), "szene-ab-" + id);
    }
    // The start numbers stay in the scenes, but with numbering per scene switched off for light
    // the mark has to vanish.
    AppStateNummern::cueJeSzeneSetzen(*state(), "licht", false);
    bauen();
    EXPECT_FALSE(screen()->topBar()->abMarke()->isVisible());
}

TEST_F(PlanerTest, StapelAnlageZeigtDieNummernDieEntstehen) {
    // 6 is taken in a later scene: the preview must show what the creation makes.
    state()->currentProduction()->scenes[1].cues.append(einCue("l6", "6", "licht"));
    bauen();
    QTest::mouseClick(screen()->findChild<QToolButton*>("bulk-knopf"), Qt::LeftButton);
    QDialog* d = offenerDialog("bulk-dialog");
    ASSERT_TRUE(d);
    const QString vorschau = d->findChild<QLabel*>("bulk-vorschau")->text();
    QTest::mouseClick(d->findChild<QPushButton*>("bulk-anlegen"), Qt::LeftButton);
    const QStringList n = nummern("s1");
    // Five cues were there and the dialog's default adds five. Taking out the old numbers leaves
    // the new ones, whose smallest and largest must be the two the preview named before anything
    // was created.
    ASSERT_EQ(n.size(), 10);
    QStringList neu = n;
    for (const char* alt : {"2", "3", "4", "5", "10"}) neu.removeOne(alt);
    std::sort(neu.begin(), neu.end(), [](const QString& a, const QString& b) { return vergleicheCueNummern(a, b) < 0; });
    EXPECT_FALSE(neu.contains("6"));
    EXPECT_EQ(vorschau, QStringLiteral("Legt an: Q%1 … Q%2").arg(neu.first(), neu.last()));
}

TEST_F(PlanerTest, StapelAnlageVonStartMitKomma) {
    QDialog* d = showBulkCueDialog(screen(), *state(), "s1");
    auto* start = d->findChild<QLineEdit*>("bulk-start");
    auto* minus = d->findChild<QToolButton*>("bulk-minus");
    auto* plus = d->findChild<QToolButton*>("bulk-plus");
    auto* anzahl = d->findChild<QLabel*>("bulk-anzahl");
    QTest::mouseClick(d->findChild<QPushButton*>("bulk-schnell-14"), Qt::LeftButton);
    EXPECT_EQ(anzahl->text(), "14");
    // Twenty clicks from 14 would lead to -6; the count stops at 1, and the button's label changes
    // to the singular.
    for (int i = 0; i < 20; ++i) QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_EQ(anzahl->text(), "1");
    EXPECT_EQ(d->findChild<QPushButton*>("bulk-anlegen")->text(), "1 Cue anlegen");
    QTest::mouseClick(plus, Qt::LeftButton);
    QTest::mouseClick(plus, Qt::LeftButton);
    start->clear();
    EXPECT_FALSE(d->findChild<QPushButton*>("bulk-anlegen")->isEnabled());
    // isVisibleTo asks whether the label would show along with the dialog, so the answer does not
    // depend on the dialog itself being on screen.
    EXPECT_FALSE(d->findChild<QLabel*>("bulk-vorschau")->isVisibleTo(d));
    QTest::keyClicks(start, "12,5");
    // The count is 1 plus two clicks, so 3, and the comma is read as a decimal point: 12.5, 13.5,
    // 14.5.
    EXPECT_EQ(d->findChild<QLabel*>("bulk-vorschau")->text(), "Legt an: Q12.5 … Q14.5");
    QTest::mouseClick(d->findChild<QPushButton*>("bulk-anlegen"), Qt::LeftButton);
    EXPECT_TRUE(nummern("s1").contains("12.5"));
    EXPECT_TRUE(nummern("s1").contains("14.5"));
}

TEST_F(PlanerTest, NummernFenster) {
    QTest::mouseClick(screen()->findChild<QToolButton*>("nummern-knopf"), Qt::LeftButton);
    QDialog* d = offenerDialog("nummern-fenster");
    ASSERT_TRUE(d);
    // Focus moves (and the commits they bring) happen only in the active window.
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == d; }));
    QTest::mouseClick(d->findChild<QPushButton*>("nummern-schritt-5"), Qt::LeftButton);
    EXPECT_EQ(AppStateNummern::cueNummerung(*state(), "licht").schritt, 5);
    EXPECT_FALSE(d->findChild<QWidget*>("nummern-szenen")->isVisibleTo(d));
    QTest::mouseClick(d->findChild<QPushButton*>("nummern-je-szene-an"), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QWidget*>("nummern-szenen")->isVisibleTo(d));
    const Production& p = *state()->currentProduction();
    // Switching on numbering per scene fills in the starts in hundreds: 100 for the first scene,
    // 200 for the second.
    EXPECT_EQ(p.scenes[0].startNummer, 100);
    EXPECT_EQ(p.scenes[1].startNummer, 200);
    auto* feld = d->findChild<QLineEdit*>("nummern-ab-s2");
    auto* naechster = d->findChild<QLabel*>("nummern-naechster-s2");
    ASSERT_TRUE(feld && naechster);
    // A start is stored when its edit ends (Tab, a click into another field, Enter, the
    // window closing), never while it is typed: "1" on the way to "1,5" numbers nothing.
    enum class Ende { tab, klick };
    struct Fall {
        const char* eingabe;
        Ende ende;
        std::optional<double> start;
    };
    std::optional<double> vorher = 200;
    // The four inputs run in turn on the same field and alternate between Tab and a click as the
    // end of the edit. A comma is accepted as decimal separator; a negative number and an empty
    // field both remove the start.
    for (const Fall& f : {Fall{"1,5", Ende::tab, 1.5}, Fall{"-5", Ende::klick, std::nullopt},
                          Fall{"250", Ende::tab, 250}, Fall{"", Ende::klick, std::nullopt}}) {
        SCOPED_TRACE(f.eingabe);
        feld->setFocus();
        feld->selectAll();
        // Typing an empty text would send no key and leave the selected old value in place, so
        // that case deletes the selection instead.
        if (*f.eingabe) QTest::keyClicks(feld, f.eingabe);
        else QTest::keyClick(feld, Qt::Key_Delete);
        // Still the value of the previous round: typing alone stores nothing. vorher is carried
        // along at the end of each round for this check.
        EXPECT_EQ(p.scenes[1].startNummer, vorher);
        if (f.ende == Ende::tab) QTest::keyClick(feld, Qt::Key_Tab);
        else QTest::mouseClick(d->findChild<QLineEdit*>("nummern-ab-s1"), Qt::LeftButton);
        EXPECT_EQ(p.scenes[1].startNummer, f.start);
        vorher = f.start;
    }
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "300");
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_EQ(p.scenes[1].startNummer, 300);
    EXPECT_EQ(naechster->text(), "nächster Q" + AppStateNummern::naechsteNummerFuer(*state(), "licht", "s2"));
    // No number: the start stays, and the field shows it again once left.
    feld->setFocus();
    QTest::keyClicks(feld, "abc");
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_EQ(p.scenes[1].startNummer, 300);
    EXPECT_EQ(feld->text(), "300");
    QTest::mouseClick(d->findChild<QPushButton*>("nummern-verteilen-1000"), Qt::LeftButton);
    // Spreading in thousands gives the second scene 2 × 1000 and replaces the 300 entered by hand.
    EXPECT_EQ(p.scenes[1].startNummer, 2000);
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "400");
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(p.scenes[1].startNummer, 400);
    // Typed and the window closed with "Fertig": the start is kept.
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, "500");
    EXPECT_EQ(p.scenes[1].startNummer, 400);
    QTest::mouseClick(d->findChild<QPushButton*>("nummern-fertig"), Qt::LeftButton);
    EXPECT_TRUE(warteBis([&] { return !d || !d->isVisible(); }));
    EXPECT_EQ(p.scenes[1].startNummer, 500);
}

TEST_F(PlanerTest, ReiterAnlegenAbbrechenLoeschen) {
    ReiterManager* r = screen()->reiter();
    r->_startAdding();
    // A name of blanks alone creates nothing, yet Return still ends the input, just as Escape does
    // in the next step.
    QTest::keyClicks(r->namensFeld(), "   ");
    QTest::keyClick(r->namensFeld(), Qt::Key_Return);
    EXPECT_FALSE(r->fuegtHinzu());
    EXPECT_TRUE(state()->currentProduction()->customSections.isEmpty());
    r->_startAdding();
    QTest::keyClicks(r->namensFeld(), "Nebel");
    QTest::keyClick(r->namensFeld(), Qt::Key_Escape);
    EXPECT_FALSE(r->fuegtHinzu());
    EXPECT_TRUE(state()->currentProduction()->customSections.isEmpty());
    r->_startAdding();
    QTest::keyClicks(r->namensFeld(), " Nebel ");
    QTest::keyClick(r->namensFeld(), Qt::Key_Return);
    ASSERT_EQ(state()->currentProduction()->customSections.size(), 1);
    // A copy, not a reference: the section is removed from the list further down, and its id and
    // label are still needed after that.
    const Section s = state()->currentProduction()->customSections.first();
    EXPECT_EQ(s.label, "Nebel");
    EXPECT_EQ(s.gewerk, "licht");
    bauen();
    EXPECT_TRUE(r->findChild<QWidget*>("reiter-" + s.id));
    state()->findCue("c2")->cue->tagValues.insert(s.id, {"dicht"});
    // The tab belongs to light, but the audio cue gets a value under its id too. Deleting the tab
    // must clear its values from cues of other departments as well, or they would stay behind
    // under an id that no longer exists.
    state()->findCue("a12")->cue->tagValues.insert(s.id, {"x"});
    r->_confirmDeleteSection(s.id, s.label);
    QDialog* d = offenerDialog("reiter-loeschen-dialog");
    ASSERT_TRUE(d);
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(state()->currentProduction()->customSections.isEmpty());
    EXPECT_FALSE(state()->findCue("c2")->cue->tagValues.contains(s.id));
    EXPECT_FALSE(state()->findCue("a12")->cue->tagValues.contains(s.id));
}

TEST_F(PlanerTest, TagFarbeAusDerPalette) {
    const Production& p = *state()->currentProduction();
    QString sektion;
    for (const Section& s : p.sections)
        if (s.gewerk == "licht") { sektion = s.id; break; }
    ASSERT_FALSE(sektion.isEmpty());
    const QList<TagDef> tags = state()->visibleTags(sektion);
    ASSERT_FALSE(tags.isEmpty());
    QDialog* d = screen()->reiter()->_showTagColorEditor(sektion, "X");
    QTest::mouseClick(d->findChild<QPushButton*>("tag-farbe-" + tags.first().label), Qt::LeftButton);
    QDialog* picker = offenerDialog("farbe-dialog");
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker->findChild<QPushButton*>("farbe-ff5f5e5a"), Qt::LeftButton);
    bool gefunden = false;
    // The tag is read back through visibleTags, the same way the editor's labels were obtained,
    // and found by its label. The cast compares the full 32 bits as an unsigned value, the leading
    // FF included.
    for (const TagDef& t : state()->visibleTags(sektion))
        if (t.label == tags.first().label) gefunden = uint32_t(t.color) == 0xFF5F5E5Au;
    EXPECT_TRUE(gefunden);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(PlanerTest, CueSheetExport) {
    // The shell installed the plans' pictures and the sheet: the pictures are made off
    // this thread and the sheet gets them by plan id once they are there.
    ASSERT_TRUE(planerNahtstellen().grundbuehnenBilder);
    ASSERT_TRUE(planerNahtstellen().cueSheetPdf);
    QString gewerk;
    // Starts with an entry so that an empty map later proves the hook was really handed one; an
    // untouched variable would still contain "alt".
    QMap<QString, QByteArray> bilder{{"alt", "x"}};
    planerNahtstellen().cueSheetPdf = [&](const Production&, const QMap<QString, QByteArray>& b, const QString& g) {
        gewerk = g;
        bilder = b;
        return QtFuture::makeReadyFuture(QByteArray("%PDF-1.4 stand-in"));
    };
    bauen();
    EXPECT_TRUE(screen()->topBar()->pdfKnopf()->isEnabled());
    QTemporaryDir ziel;
    QString vorschlag;
    QString pfad = ziel.filePath("bogen");
    DateiDialoge dlg;
    // Takes pfad by reference, so later steps of the test choose another target simply by
    // assigning to it. The first one has no ending, and the file must appear as bogen.pdf.
    dlg.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlag = a.vorschlag;
        return pfad;
    };
    setDateiDialoge(dlg);
    screen()->topBar()->_exportCueSheetPdf();
    ASSERT_TRUE(warteBis([&] { return !gewerk.isEmpty(); }));
    // The proposal is built from the production's name with its blanks turned into underscores:
    // "Faust Teil 1" becomes Faust_Teil_1.
    EXPECT_EQ(vorschlag, "Cue-Sheet_Faust_Teil_1.pdf");
    EXPECT_EQ(gewerk, "licht");
    EXPECT_TRUE(bilder.isEmpty());  // no plans
    QFile f(ziel.filePath("bogen.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 stand-in"));
    EXPECT_EQ(hinweisText("cue-sheet-exportiert"), "Cue-Sheet exportiert: bogen.pdf");
    // A path below a plain file cannot be written.
    QFile platt(ziel.filePath("platt"));
    ASSERT_TRUE(platt.open(QIODevice::WriteOnly));
    platt.close();
    pfad = ziel.filePath("platt/unter.pdf");
    screen()->topBar()->_exportCueSheetPdf();
    ASSERT_TRUE(warteBis([&] { return hinweisText("cue-sheet-fehler").startsWith("PDF-Export fehlgeschlagen: "); }));

    // A plan of the production arrives as its light picture, 1400 × 840.
    Grundbuehne plan;
    state()->currentProduction()->grundbuehnen = {plan};
    pfad = ziel.filePath("mit-plaenen.pdf");
    // Emptied before the export so that the wait below reacts to the new call of the sheet hook
    // and not to the value left by the one before.
    gewerk.clear();
    screen()->topBar()->_exportCueSheetPdf();
    ASSERT_TRUE(warteBis([&] { return !gewerk.isEmpty(); }));
    ASSERT_EQ(bilder.keys(), QStringList{plan.id});
    QImage png;
    ASSERT_TRUE(png.loadFromData(bilder.value(plan.id), "PNG"));
    EXPECT_EQ(png.size(), QSize(1400, 840));
    EXPECT_TRUE(QFile::exists(pfad));

    // Without the pictures installed the sheet is asked for at once, without plans.
    planerNahtstellen().grundbuehnenBilder = nullptr;
    gewerk.clear();
    pfad = ziel.filePath("ohne-plaene.pdf");
    screen()->topBar()->_exportCueSheetPdf();
    // Checked without waiting, because with no pictures to render the sheet is requested within
    // the call itself. The map still held a plan from the previous export, so its being empty
    // shows that a new one was passed.
    EXPECT_EQ(gewerk, "licht");
    EXPECT_TRUE(bilder.isEmpty());
    EXPECT_TRUE(warteBis([&] { return QFile::exists(pfad); }));
}

// A worker that ends in an error, rendering the plans or making the sheet, says so in
// the bar's failure hint, and nothing is offered for saving.
TEST_F(PlanerTest, CueSheetFehlerDesArbeiters) {
    bool gefragt = false;
    DateiDialoge dlg;
    dlg.speichern = [&](const SpeicherAnfrage&) -> std::optional<QString> {
        gefragt = true;
        return std::nullopt;
    };
    setDateiDialoge(dlg);
    bauen();
    // In the first round the pictures fail, in the second they succeed with an empty map and the
    // sheet fails. The sheet hook would fail in the first round too, but with a different text, so
    // the exact message also shows that it was the pictures that stopped the export.
    for (const bool beiDenBildern : {true, false}) {
        SCOPED_TRACE(beiDenBildern);
        // The flag is captured by value at both levels, since the inner lambda runs on a worker
        // thread and must not depend on the loop variable still being there.
        planerNahtstellen().grundbuehnenBilder = [beiDenBildern](const Production&) {
            return QtConcurrent::run([beiDenBildern] {
                if (beiDenBildern) throw std::runtime_error("Plan unlesbar");
                return QMap<QString, QByteArray>{};
            });
        };
        planerNahtstellen().cueSheetPdf = [](const Production&, const QMap<QString, QByteArray>&, const QString&) {
            return QtConcurrent::run([]() -> QByteArray { throw std::runtime_error("Bogen unlesbar"); });
        };
        screen()->topBar()->_exportCueSheetPdf();
        const QString erwartet = QStringLiteral("PDF-Export fehlgeschlagen: ") +
                                 (beiDenBildern ? QStringLiteral("Plan unlesbar") : QStringLiteral("Bogen unlesbar"));
        // Both rounds use a hint of the same name, so the wait is for the full text; in the second
        // round the hint left from the first would otherwise be taken for the new one.
        EXPECT_TRUE(warteBis([&] { return hinweisText("cue-sheet-fehler") == erwartet; })) << hinweisText("cue-sheet-fehler").toStdString();
    }
    EXPECT_FALSE(gefragt);
}

TEST_F(PlanerTest, Bild) {
    state()->currentCueId.reset();
    bauen();
    const QImage bild = bildSpeichern(screen(), "planer");
    // The picture is measured in device pixels, the widget in logical ones; the ratio between them
    // makes the check hold on scaled displays too.
    EXPECT_EQ(bild.size(), screen()->size() * bild.devicePixelRatio());
    EXPECT_GT(screen()->width(), 600);
    EXPECT_EQ(screen()->topBar()->titelFeld()->text(), "Nacht");
    EXPECT_EQ(screen()->topBar()->anzahlChip()->text(), "5 Licht-Cues");
    EXPECT_EQ(karte("c2")->titelFeld()->placeholderText(), "Mond");
    EXPECT_EQ(screen()->liste()->addKnopf()->text(), "Cue hinzufügen");
}

}  // namespace

namespace {

TEST_F(PlanerTest, SeitenleistenKlickBringtDenCueInSicht) {
    Scene& s = state()->currentProduction()->scenes[0];
    for (int i = 0; i < 300; ++i) s.cues.append(einCue(QStringLiteral("y%1").arg(i), QString::number(1000 + i), "licht"));
    bauen();
    // The target, number 1250, has no card yet. Later finding one proves that the click made the
    // list scroll and build it.
    ASSERT_FALSE(karte("y250"));
    // From the planner tab and from another tab (the jump to the planner).
    for (const int tab : {tabs::planer, tabs::zeitplaner}) {
        SCOPED_TRACE(tab);
        shell()->_switchTab(tab);
        QCoreApplication::processEvents();
        // Back to the top in each round; otherwise the second jump would find the list already at
        // the cue and prove nothing.
        screen()->liste()->verticalScrollBar()->setValue(0);
        shell()->sidebar()->cueKlick("s1", "y250", false);
        ASSERT_TRUE(warteBis([&] {
            // The page's own visibility is part of the condition, because from the other tab the
            // click also has to switch to the planner.
            return screen()->isVisible() && karte("y250") &&
                   karte("y250")->mapTo(screen()->liste()->viewport(), QPoint()).y() == 0;
        }));
        EXPECT_FALSE(state()->planerFokusCueId.has_value());
        // Closes the cue again, so that the second round also starts without an open card.
        state()->currentCueId.reset();
    }
}

}  // namespace
