// Two computers of a live session on loopback, each with its performance screen: the
// follower mirrors the driver's GO and clock and sends nothing to the consoles, its GO
// key does nothing; when the driver drops it shows the backup banner, and "Live
// übernehmen" makes its own GO reach the console.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_sections.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "services/sitzung/sync_service.h"
#include "gemeinsam/warten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsSitzung : public VsTest {
protected:
    void TearDown() override {
        fensterB_.reset();
        if (gast_) gast_->stop();
        if (host_) host_->stop();
        gast_.reset();
        host_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stateB_.reset();
        VsTest::TearDown();
    }

    // The second computer with the same production and console, and a session on
    // loopback: this one hosts and drives, the second one follows as its guest.
    void zweiterRechnerFolgt() {
        stateB_ = std::make_unique<AppState>(ordnerB_.filePath(QStringLiteral("daten")));
        stateB_->init();
        stateB_->appLocale = QStringLiteral("de");
        stateB_->productions = {prod()};
        stateB_->currentProd = prod().id;
        stateB_->scEnabled = true;
        stateB_->scLive = true;
        stateB_->scTargets = state().scTargets;
        stateB_->notifyListeners();
        fensterB_ = std::make_unique<QWidget>();
        fensterB_->resize(1280, 800);
        auto* l = new QVBoxLayout(fensterB_.get());
        vsB_ = new VorstellungScreen(*stateB_, fensterB_.get());
        vsB_->setStelleSpeicher(std::make_shared<VorstellungStelleSpeicher>(ordnerB_.filePath(QStringLiteral("stelle.json"))));
        l->addWidget(vsB_);
        fensterB_->show();

        host_ = std::make_unique<SyncService>();
        sitzungVerdrahten(*host_, state());
        host_->startHost(QStringLiteral("4711"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                         std::nullopt, 0);
        ASSERT_TRUE(host_->isHost);
        vs().setSitzung(host_.get());
        gast_ = std::make_unique<SyncService>();
        sitzungVerdrahten(*gast_, *stateB_);
        vsB_->setSitzung(gast_.get());
        gast_->_gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("4711"), host_->port, QStringLiteral("Backup"),
                            QStringLiteral("regie"));
        ASSERT_TRUE(warteBis([&] { return gast_->isConnected && host_->users().size() == 2; }));
        ASSERT_TRUE(warteBis([&] { return vsB_->folgt() && !vs().folgt(); }));
    }

    VsBanner* bannerB() { return static_cast<VsBanner*>(vsB_->backupBanner()); }

    std::unique_ptr<AppState> stateB_;
    std::unique_ptr<QWidget> fensterB_;
    VorstellungScreen* vsB_ = nullptr;
    std::unique_ptr<SyncService> host_, gast_;
    QTemporaryDir ordnerB_;
};

TEST_F(VsSitzung, FollowerMirrorsAndTakesOverWhenTheDriverDrops) {
    OscDump dump(false);
    konsole(dump);
    oeffnen();
    ASSERT_NO_FATAL_FAILURE(zweiterRechnerFolgt());

    ASSERT_NE(vsB_->backupBanner(), nullptr);
    EXPECT_EQ(static_cast<VsBanner*>(vsB_->backupBanner())->text(), u"BACKUP: folgt dem Live-Caller. GO ist gesperrt.");
    // Its GO looks locked, not as one that fires to the consoles (the driver's does).
    const auto goText = [](VorstellungScreen* v) {
        auto* go = v->findChild<VsKnopf*>(QStringLiteral("vs-liste-go"));
        return go ? go->zweite() : QStringLiteral("(kein GO)");
    };
    EXPECT_EQ(goText(vsB_), u"gesperrt · Backup");
    EXPECT_EQ(goText(&vs()), u"feuert an Pulte");

    // The driver's GOs: the follower moves along and sends nothing.
    vs().listenGo();
    vs().listenGo();
    ASSERT_TRUE(warteBis([&] { return vsB_->letzterCue() == u"c2"; }));
    EXPECT_EQ(vsB_->listIndex(), 1);
    ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= 2; }));  // the driver's two
    vsB_->setFocus();
    vsB_->performCallerAction(QStringLiteral("next"));
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(vsB_, &runter);
    QTest::qWait(300);
    EXPECT_EQ(vsAdressen(dump), (QStringList{"/q/c1", "/q/c2"}));
    EXPECT_EQ(vsB_->letzterCue(), u"c2");

    // The driver's clock: the follower's clock 1 follows its start and position.
    vs().hdr1Toggle();
    vs().uhrVerteilen();
    ASSERT_TRUE(warteBis([&] { return vsB_->hdr1Laeuft(); }));

    // The driver drops: the follower keeps GO locked and says so; taking over frees it.
    host_->stop();
    ASSERT_TRUE(warteBis([&] {
        return vsB_->backupBanner() &&
               static_cast<VsBanner*>(vsB_->backupBanner())->text() ==
                   u"BACKUP: Verbindung zum fahrenden Gerät verloren. GO bleibt gesperrt, bis du übernimmst.";
    }));
    vsB_->listenGo();
    QTest::qWait(200);
    EXPECT_EQ(vsAdressen(dump).size(), 2);
    QTest::mouseClick(static_cast<VsBanner*>(vsB_->backupBanner())->knopf1(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !vsB_->folgt(); }));
    EXPECT_TRUE(warteBis([&] { return goText(vsB_) == u"feuert an Pulte"; })) << goText(vsB_).toStdString();
    vsB_->listenGo();
    ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() == 3; }));
    EXPECT_EQ(vsAdressen(dump).last(), u"/q/c3");
}

// The backup's prompt-book GO and the GO of the folded cue-list strip are locked as its
// list GO is: they say so, they are painted dark with a lock and never in the green of
// a GO that fires, and a press fires nothing; taking over frees both, and the prompt
// book's GO then reaches the console.
TEST_F(VsSitzung, PromptBookGoAndFoldedStripAreLockedOnTheBackup) {
    OscDump dump(false);
    konsole(dump);
    prod().textbookMarkers = {vsMarke("m1", "cue", 0, 0.2, "c1"), vsMarke("m2", "cue", 0, 0.5, "c2")};
    oeffnen(1);
    ASSERT_NO_FATAL_FAILURE(zweiterRechnerFolgt());
    // The second computer has the same prompt book.
    const QString buchB = AppStateTextbookOps::_textbookDir(*stateB_) + QStringLiteral("/buch.pdf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(buchB).absolutePath()));
    ASSERT_TRUE(QFile::copy(AppStateTextbookOps::_textbookDir(state()) + QStringLiteral("/buch.pdf"), buchB));
    stateB_->notifyListeners();
    vsB_->setAnsicht(QStringLiteral("textbuch"));
    ASSERT_TRUE(warteBis([&] { return vsB_->seitenAnzahl() == 1; }));

    // Green as a GO that fires to the consoles: pixels far greener than red and blue.
    const auto gruen = [](QWidget* w) {
        const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                if (c.green() - c.red() > 60 && c.green() - c.blue() > 60) ++n;
            }
        return n;
    };
    const auto knopf = [&](const char* name) { return vsB_->pdf()->findChild<QWidget*>(QString::fromLatin1(name)); };
    // The GO beside the page in a landscape window; in a portrait one the strip the cue
    // list folds into.
    struct Go {
        const char* name;
        QSize fenster;
        bool eingeklappt;
        const char* gesperrt;  // what it says while locked
    };
    const Go gos[] = {{"vs-go", QSize(1280, 800), false, "gesperrt · Backup folgt dem Live-Caller"},
                      {"vs-go-schmal", QSize(800, 1280), true, "gesperrt · Backup"}};
    const auto zeigen = [&](const Go& g) {
        fensterB_->resize(g.fenster);
        vsB_->pdf()->setzeCueListeEingeklappt(g.eingeklappt);
    };
    for (const Go& g : gos) {
        SCOPED_TRACE(g.name);
        zeigen(g);
        QWidget* go = knopf(g.name);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(warteBis([&] { return go->isVisible(); }));
        EXPECT_EQ(go->accessibleDescription(), QString::fromUtf8(g.gesperrt));
        EXPECT_EQ(gruen(go), 0);
        // A press moves nothing on the backup.
        const int vorher = vsB_->ausgewaehlt();
        QTest::mouseClick(go, Qt::LeftButton);
        EXPECT_EQ(vsB_->ausgewaehlt(), vorher);
        EXPECT_EQ(vsB_->letzterCue(), QString());
    }

    // Taken over: both are free, green, and the prompt book's GO fires its first mark.
    gast_->claimLiveCaller();
    ASSERT_TRUE(warteBis([&] { return !vsB_->folgt() && vs().folgt(); }));
    for (const Go& g : {gos[1], gos[0]}) {
        SCOPED_TRACE(g.name);
        zeigen(g);
        QWidget* go = knopf(g.name);
        ASSERT_TRUE(warteBis([&] { return go->isVisible(); }));
        EXPECT_TRUE(warteBis([&] { return !go->accessibleDescription().startsWith(QStringLiteral("gesperrt")); }))
            << go->accessibleDescription().toStdString();
        EXPECT_GT(gruen(go), 0);
    }
    QTest::mouseClick(knopf("vs-go"), Qt::LeftButton);
    EXPECT_EQ(vsB_->letzterCue(), u"c1");
    ASSERT_TRUE(warteBis([&] { return vsAdressen(dump) == QStringList{QStringLiteral("/q/c1")}; }))
        << vsAdressen(dump).join(',').toStdString();
}

// The guest took the GO, the host took it back, then the host left: the guest hosts now,
// with no other device. GO still waits for "Live übernehmen", but the banner says that
// no other device holds it (not that another one drives), and the button gives it here.
TEST_F(VsSitzung, BannerOfAGuestLeftAloneSaysNoOtherDeviceHoldsGo) {
    OscDump dump(false);
    konsole(dump);
    oeffnen();
    ASSERT_NO_FATAL_FAILURE(zweiterRechnerFolgt());
    gast_->claimLiveCaller();
    ASSERT_TRUE(warteBis([&] { return !vsB_->folgt() && vs().folgt(); }));
    host_->claimLiveCaller();
    ASSERT_TRUE(warteBis([&] { return vsB_->folgt() && !vs().folgt(); }));
    ASSERT_TRUE(warteBis([&] {
        return bannerB() && bannerB()->text() == u"BACKUP: Ein anderes Gerät hat übernommen und fährt jetzt. GO ist gesperrt.";
    })) << (bannerB() ? bannerB()->text().toStdString() : "no banner");

    bool verlassen = false;
    host_->verlassen([&] { verlassen = true; });
    ASSERT_TRUE(warteBis([&] { return verlassen && gast_->isHost; }));
    ASSERT_TRUE(warteBis([&] {
        return bannerB() && bannerB()->text() == u"BACKUP: Kein anderes Gerät hat GO. Mit „Live übernehmen“ fährt dieses Gerät.";
    })) << (bannerB() ? bannerB()->text().toStdString() : "no banner");
    EXPECT_TRUE(vsB_->folgt());

    // The button gives the GO to this device, and its GO reaches the console.
    const qsizetype vorher = vsAdressen(dump).size();
    QTest::mouseClick(bannerB()->knopf1(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !vsB_->folgt(); }));
    vsB_->listenGo();
    ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() == vorher + 1; }));
}

}  // namespace
