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
