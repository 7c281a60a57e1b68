// GO presses that come faster than the screen redraws: each press fires the mark after
// the one the press before fired, even while the page still shows an older selection;
// once the event loop has run, the page, the running block and the stored resume
// position all show the last cue fired.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_pdf_karten.h"
#include "screens/vorstellung/vorstellung_pdf_seite.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsGoFolge : public VsTest {};

// The marks the page shows live (the selected group's badges).
QStringList vgLive(VorstellungScreen& vs) {
    QStringList r;
    for (const VorstellungSeite::Gruppe& g : vs.pdf()->seitenAnsicht()->geometrie().gruppen)
        for (const VorstellungSeite::Badge& b : g.badges)
            if (b.live) r << b.marken.first().id;
    return r;
}

TEST_F(VsGoFolge, PressesBeforeTheRedrawFireMarkAfterMark) {
    OscDump dump(false);
    konsole(dump);
    prod().textbookMarkers = {vsMarke("m1", "cue", 0, 0.10, "c1"), vsMarke("m2", "cue", 0, 0.30, "c2"),
                              vsMarke("m3", "cue", 0, 0.50, "c3"), vsMarke("m4", "cue", 0, 0.70, "c4")};
    oeffnen(1);
    vs().setFocus();
    ASSERT_TRUE(warteBis([&] { return vs().hasFocus(); }));

    struct Runde {
        const char* was;
        int druecke;       // presses without the event loop in between
        QStringList neu;   // addresses these presses add, in order
        QString zuletzt;   // the mark and cue of the last press
        QString cue;
    };
    const Runde runden[] = {
        {"ein Druck", 1, {"/q/c1"}, "m1", "c1"},
        {"zwei Drücke", 2, {"/q/c2", "/q/c3"}, "m3", "c3"},
        {"über das Ende der Seite", 2, {"/q/c4"}, "m4", "c4"},
    };
    QStringList erwartet;
    for (const Runde& r : runden) {
        SCOPED_TRACE(r.was);
        for (int i = 0; i < r.druecke; ++i) {
            vsTaste(true, Qt::Key_Down);
            vsTaste(false, Qt::Key_Down);
        }
        EXPECT_EQ(vs().letzterCue(), r.cue);
        erwartet << r.neu;
        ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
        QTest::qWait(150);  // room for anything sent twice
        EXPECT_EQ(vsAdressen(dump), erwartet);
        EXPECT_TRUE(warteBis([&] { return vgLive(vs()) == QStringList{r.zuletzt}; })) << vgLive(vs()).join(',').toStdString();
        const QList<VorstellungLaufend::Karte>& karten = vs().pdf()->laufend()->karten();
        ASSERT_EQ(karten.size(), 1);
        EXPECT_EQ(karten.first().m.id, r.zuletzt);
        // The writer thread puts the newest position on the disk by itself.
        const auto aufDerPlatte = [&] {
            const std::optional<VorstellungStelle> stelle =
                VorstellungStelleSpeicher(stelleOrdner_.filePath(QStringLiteral("stelle.json")), [this] { return wand_; })
                    .lies(prod().id);
            return stelle ? stelle->cueId : QString();
        };
        EXPECT_TRUE(warteBis([&] { return aufDerPlatte() == r.cue; })) << aufDerPlatte().toStdString();
    }
}

// Q1 on the first page, Q2 and Q3 on the second, nothing on the third, a standby and Q4
// on the fourth. GO goes on from the end of a page with the next page's first mark in
// the same press, passing the empty page, as the call list would; and whatever page
// the operator turns to, the running block names the cue fired last until the next GO.
TEST_F(VsGoFolge, GoCrossesPagesAndTheRunningCueStaysNamed) {
    OscDump dump(false);
    konsole(dump);
    TextbookMarker bereit = vsMarke("b4", "standby", 3, 0.20, "c4");
    prod().textbookMarkers = {vsMarke("m1", "cue", 0, 0.10, "c1"), vsMarke("m2", "cue", 1, 0.20, "c2"),
                              vsMarke("m3", "cue", 1, 0.60, "c3"), bereit, vsMarke("m4", "cue", 3, 0.50, "c4")};
    oeffnen(4);
    vs().setFocus();
    ASSERT_TRUE(warteBis([&] { return vs().hasFocus(); }));
    VorstellungLaufend* laufend = vs().pdf()->laufend();
    const auto go = [&] {
        vsTaste(true, Qt::Key_Down);
        vsTaste(false, Qt::Key_Down);
    };
    struct Schritt {
        const char* was;
        QStringList neu;  // addresses this press adds
        int seite, auswahl;
        QString karte;    // the mark of the running block's card
    };
    const Schritt schritte[] = {
        {"Q1", {"/q/c1"}, 0, 0, "m1"},
        {"Seitenende: Q2 der nächsten Seite", {"/q/c2"}, 1, 0, "m2"},
        {"Q3", {"/q/c3"}, 1, 1, "m3"},
        {"über die leere Seite zum Standby", {}, 3, 0, "b4"},
        {"Q4", {"/q/c4"}, 3, 1, "m4"},
    };
    QStringList erwartet;
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        go();
        erwartet << s.neu;
        if (!s.neu.isEmpty()) ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
        QTest::qWait(150);  // room for anything sent twice
        EXPECT_EQ(vsAdressen(dump), erwartet);
        EXPECT_EQ(vs().seite(), s.seite);
        EXPECT_EQ(vs().ausgewaehlt(), s.auswahl);
        ASSERT_TRUE(warteBis([&] { return laufend->karten().size() == 1 && laufend->karten().first().m.id == s.karte; }));
    }

    // Q4 runs. Turned back by hand to the empty page and to a page where nothing was
    // fired since: the card of Q4 in both languages, no hint that nothing runs.
    const QString q4 = laufend->karten().first().stil.text;
    for (const char* sprache : {"de", "en"}) {
        setzeSprache(QString::fromLatin1(sprache));
        for (const auto& [knopf, seite] : {std::pair{vs().pdf()->seitenSprung()->zurueck(), 2},
                                           std::pair{vs().pdf()->seitenSprung()->zurueck(), 1},
                                           std::pair{vs().pdf()->seitenSprung()->vor(), 2}}) {
            SCOPED_TRACE(std::string(sprache) + " Seite " + std::to_string(seite + 1));
            QTest::mouseClick(knopf, Qt::LeftButton);
            ASSERT_TRUE(warteBis([&] { return vs().seite() == seite; }));
            EXPECT_EQ(vs().ausgewaehlt(), -1);
            QEvent wechsel(QEvent::LanguageChange);
            QApplication::sendEvent(&vs(), &wechsel);
            ASSERT_TRUE(warteBis([&] { return laufend->art() == VorstellungLaufend::Art::Karte; }))
                << laufend->text().toStdString();
            ASSERT_EQ(laufend->karten().size(), 1);
            EXPECT_EQ(laufend->karten().first().m.cueId, "c4");
            EXPECT_EQ(laufend->text(), q4);
        }
        QTest::mouseClick(vs().pdf()->seitenSprung()->vor(), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return vs().seite() == 3; }));
    }
    setzeSprache(QStringLiteral("de"));
    EXPECT_EQ(vsAdressen(dump), erwartet) << "turning pages fires nothing";
}

// A GO finds its cue in the state's index: while the screen shows, the index dropped by
// a notification (the GO's own log line brings one) is built again before the next key.
TEST_F(VsGoFolge, CueIndexIsReadyBetweenGosOnlyWhileShown) {
    oeffnen();
    const auto bereit = [&] {
        QCoreApplication::processEvents();
        return state().cueIndexCache.has_value();
    };
    state().notifyListeners();
    EXPECT_FALSE(state().cueIndexCache.has_value());
    EXPECT_TRUE(warteBis(bereit));
    // Handing the production to the store leaves it standing.
    state()._save();
    state().flushPendingSave();
    EXPECT_TRUE(state().cueIndexCache.has_value());

    fenster_->hide();
    state().notifyListeners();
    QTest::qWait(50);
    EXPECT_FALSE(state().cueIndexCache.has_value());
    fenster_->show();
    EXPECT_TRUE(warteBis(bereit));
    fenster_.reset();
    state().notifyListeners();
    QTest::qWait(50);
    EXPECT_FALSE(state().cueIndexCache.has_value());
}

}  // namespace
