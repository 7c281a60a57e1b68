// The evening report in a live session: two states on loopback, the guest's report
// editor open while the host's edit merges in (which puts new report objects in place
// of the old ones); the typing goes on into the report and reaches the host.

#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/berichte/app_state_reports.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "screens/berichte/show_report_screen.h"
#include "services/sitzung/sync_service.h"
#include "utils/absturz/crash_log.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {
namespace {

// One side of the session. Members die in reverse order, so the service goes before the state it
// is wired to.
struct Rechner {
    std::unique_ptr<AppState> state;
    std::unique_ptr<SyncService> dienst;
};

class AbendberichtSitzung : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner_.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner_.filePath(QStringLiteral("log")));
        setzeSprache(QStringLiteral("de"));
    }
    void TearDown() override {
        CrashLog::neuerLauf();
        setzeSprache(QString());
    }
    // Each name gets its own folder below the temporary one, so the two sides share nothing on
    // disk. State and service live on the heap, so returning the struct leaves the addresses used
    // in the wiring unchanged.
    Rechner rechner(const QString& name) {
        Rechner r;
        r.state = std::make_unique<AppState>(ordner_.filePath(name));
        r.state->init();
        r.dienst = std::make_unique<SyncService>();
        sitzungVerdrahten(*r.dienst, *r.state);
        return r;
    }
    QTemporaryDir ordner_;
};

// The pointer leads into the production's report list, which a merge replaces, so callers ask
// again after each wait and do not keep it. Null without a production or a report of today.
const ShowReport* heutigerBericht(AppState& s) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const ShowReport& b : p->showReports)
        if (b.date == AppStateReportOps::_isoDate(QDateTime::currentDateTime())) return &b;
    return nullptr;
}

TEST_F(AbendberichtSitzung, TypingGoesOnAcrossAMergeAndReachesTheHost) {
    Rechner h = rechner(QStringLiteral("h"));
    Rechner g = rechner(QStringLiteral("g"));
    Production faust;
    faust.name = QStringLiteral("Faust");
    faust.scenes.append(Scene{.title = QStringLiteral("Eins")});
    h.state->productions.append(faust);
    h.state->currentProd = faust.id;
    h.state->_save();
    h.state->notifyListeners();
    h.dienst->startHost(QStringLiteral("1"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                        std::nullopt, 0);
    ASSERT_TRUE(h.dienst->isHost);
    g.dienst->_gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("1"), h.dienst->port, QStringLiteral("Licht"),
                           QStringLiteral("licht"));
    // The guest was never given this production, so its id can only come over the session. The
    // report is made after that, so that it belongs to the shared production.
    ASSERT_TRUE(warteBis([&] { return g.state->currentProduction() && g.state->currentProduction()->id == faust.id; }));

    const BerichtSchluessel k = AppStateReportOps::ensureTodayReport(*g.state);

    ShowReportScreen bildschirm(*g.state, k);
    bildschirm.resize(900, 700);
    bildschirm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bildschirm));
    // This same pointer is typed into again after the merge, so the field has to outlive it.
    QLineEdit* beginn = bildschirm.findChild<QLineEdit*>(QStringLiteral("bericht-beginn"));
    ASSERT_TRUE(beginn);
    beginn->setFocus();
    QTest::keyClicks(beginn, QStringLiteral("19:"));
    // The report must have reached the host before the host edits; otherwise the rename would not
    // meet a report that both sides know.
    ASSERT_TRUE(warteBis([&] {
        const ShowReport* b = heutigerBericht(*h.state);
        return b && b->begin == u"19:";
    }));

    // The host renames the scene; the merge replaces the guest's production.
    h.state->currentProduction()->scenes.first().title = QStringLiteral("Zwei");
    h.state->_save();
    // "Zwei" on the guest's side is the sign that the merge is through. Typing earlier could still
    // reach the old report object.
    ASSERT_TRUE(warteBis([&] { return g.state->currentProduction()->scenes.first().title == u"Zwei"; }));

    QTest::keyClicks(beginn, QStringLiteral("30"));
    ASSERT_TRUE(heutigerBericht(*g.state));
    EXPECT_EQ(heutigerBericht(*g.state)->begin, QStringLiteral("19:30"));
    EXPECT_TRUE(warteBis([&] {
        const ShowReport* b = heutigerBericht(*h.state);
        return b && b->begin == u"19:30";
    }));
    EXPECT_TRUE(bildschirm.isVisible());
    // Both services stop while the screen and both states still exist.
    g.dienst->stop();
    h.dienst->stop();
}

}  // namespace
}  // namespace kulisso::test
