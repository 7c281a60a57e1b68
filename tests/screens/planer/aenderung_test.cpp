// Screens build only for the changes they show: a note, a surtitle or another tab
// leaves the planner and the sidebar alone; a cue's title refreshes the planner and its
// card shows it; a hidden planer gathers changes and builds once when shown.

#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "gemeinsam/warten.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/planer/planer_screen.h"
#include "screens/sidebar/sidebar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kulisso::test {
namespace {

class SchirmAenderung : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->activeGewerk = QStringLiteral("licht");
        szene = s->addScene(QStringLiteral("Eins"));
        a = s->addCue(szene, QStringLiteral("licht"), QStringLiteral("A"));
        b = s->addCue(szene, QStringLiteral("licht"), QStringLiteral("B"));
        s->currentSceneId = szene;
        s->currentCueId.reset();
        s->notifyListeners();
        fenster = std::make_unique<QWidget>();
        fenster->resize(1200, 800);
        auto* reihe = new QHBoxLayout(fenster.get());
        leiste = new Sidebar(*s, fenster.get());
        planer = new PlanerScreen(*s, fenster.get());
        reihe->addWidget(leiste);
        reihe->addWidget(planer, 1);
        fenster->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        fenster.reset();
        s->flushPendingSave();
    }
    void titelSetzen(const QString& cue, const QString& titel) {
        CueAenderung x;
        x.title = titel;
        s->updateCue(szene, cue, x);
        QCoreApplication::processEvents();
    }
    QString titelDerKarte(const QString& cue) const {
        PlanerCueCard* k = planer->liste()->karte(cue);
        return k && k->titelFeld() ? k->titelFeld()->placeholderText() : QString();
    }

    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    std::unique_ptr<QWidget> fenster;
    Sidebar* leiste = nullptr;
    PlanerScreen* planer = nullptr;
    QString szene, a, b;
};

TEST_F(SchirmAenderung, NurWasDerSchirmZeigtBautIhn) {
    const int planerVorher = planer->aufbauten();
    const int leisteVorher = leiste->aufbauten();
    s->addRehearsalNote(RehearsalNote{});
    AppStateUebertitelOps::uebertitelGrenzenSetzen(*s, 30, 2);
    s->setCurrentTab(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(planer->aufbauten(), planerVorher);
    EXPECT_EQ(leiste->aufbauten(), leisteVorher);

    titelSetzen(a, QStringLiteral("Neu"));
    EXPECT_EQ(planer->aufbauten(), planerVorher + 1);
    EXPECT_EQ(titelDerKarte(a), QStringLiteral("Neu"));
    EXPECT_EQ(titelDerKarte(b), QStringLiteral("B"));
}

TEST_F(SchirmAenderung, VersteckterSchirmBautEinmalBeimZeigen) {
    planer->hide();
    const int vorher = planer->aufbauten();
    titelSetzen(a, QStringLiteral("Eins"));
    titelSetzen(a, QStringLiteral("Zwei"));
    s->openCue(b);
    EXPECT_EQ(planer->aufbauten(), vorher);
    EXPECT_TRUE(planer->veraltet());

    planer->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(planer->aufbauten(), vorher + 1);
    EXPECT_EQ(titelDerKarte(a), QStringLiteral("Zwei"));

    // A change the planner does not show leaves it up to date while hidden.
    planer->hide();
    s->addRehearsalNote(RehearsalNote{});
    EXPECT_FALSE(planer->veraltet());
}

// Left alone on the screen for a moment, the planner builds a card's body once in the
// background and lets it go: no card shows a body it did not have, no change is
// notified, and a screen hidden before the moment builds nothing; the moment counts
// from the latest showing.
TEST_F(SchirmAenderung, VorwaermenBautEinmalEinenKoerperImHintergrund) {
    int gebaut = 0;
    const auto bauen = [](AppState& st, const QString& sc, const QString& cue, QWidget* eltern) -> QWidget* {
        return new PlanerCueKoerper(st, sc, cue, eltern);
    };
    setKartenKoerperBauer([&gebaut, bauen](AppState& st, const QString& sc, const QString& cue, QWidget* eltern) {
        ++gebaut;
        return bauen(st, sc, cue, eltern);
    });
    struct Zurueck {
        std::function<void()> f;
        ~Zurueck() { f(); }
    } zurueck{[bauen] { setKartenKoerperBauer(bauen); }};
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    planer->setVorwaermen(true);
    planer->hide();
    planer->show();
    planer->hide();
    QTest::qWait(PlanerScreen::kVorwaermenMs + 300);
    EXPECT_EQ(gebaut, 0);

    // Hidden and shown again within the moment: it counts from the latest showing, not
    // from the first (a build then would fall into the tab's fade).
    planer->show();
    QElapsedTimer seitErstem;
    seitErstem.start();
    QTest::qWait(PlanerScreen::kVorwaermenMs / 2);
    planer->hide();
    // A machine that stalled past the whole moment before the second showing lets the
    // first one's build come rightly: then the count from the latest showing is not seen.
    const bool rechtzeitig = seitErstem.elapsed() < PlanerScreen::kVorwaermenMs * 9 / 10;
    planer->show();
    QElapsedTimer seitZeigen;
    seitZeigen.start();
    ASSERT_TRUE(warteBis([&] { return planer->vorgewaermt(); }));
    // (A coarse timer may fire up to 5 % early.)
    if (rechtzeitig) EXPECT_GE(seitZeigen.elapsed(), PlanerScreen::kVorwaermenMs * 9 / 10);
    EXPECT_EQ(gebaut, 1);
    EXPECT_TRUE(fenster->findChildren<PlanerCueKoerper*>().isEmpty());
    EXPECT_EQ(planer->liste()->karte(a)->koerper(), nullptr);
    // (The state of the save, which the writer reports meanwhile, is no change of data.)
    for (const QList<QVariant>& m : gemeldet)
        EXPECT_FALSE(m.at(0).value<Aenderung>().betrifftAusser(Aenderung::Zustand))
            << m.at(0).value<Aenderung>().beschreibung().toStdString();

    // Once only; an opening builds its own body as before.
    planer->hide();
    planer->show();
    QTest::qWait(PlanerScreen::kVorwaermenMs + 300);
    EXPECT_EQ(gebaut, 1);
    s->openCue(a);
    QCoreApplication::processEvents();
    EXPECT_NE(planer->liste()->karte(a)->koerper(), nullptr);
    EXPECT_EQ(gebaut, 2);
}

}  // namespace
}  // namespace kulisso::test
