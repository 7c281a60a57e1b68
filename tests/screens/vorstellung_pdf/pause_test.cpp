// The interval clock: what a clock with a target shows at each warning level, and the
// dialog that sets the target.

#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "screens/vorstellung/vorstellung_pause.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// A fixed time of day makes the expected clock times repeatable. The 30 seconds matter: they show
// that times are cut to the minute, and they put 20:39 half a minute ahead.
const QDateTime kPauseJetzt(QDate(2026, 3, 14), QTime(20, 38, 30));

TEST(PausenAnzeige, StagesColoursAndTexts) {
    setzeSprache(QStringLiteral("de"));
    const QColor weiss(Qt::white);
    const QColor amber(0xE0, 0xA0, 0x3A), orange(0xD8, 0x5A, 0x30), rotDunkel(0xA3, 0x2D, 0x2D), rotHell(0xC6, 0x28, 0x28);
    const QColor grauDunkel(0x5F, 0x5E, 0x5A), grauHell(0x8E, 0x8D, 0x88);
    struct Fall {
        const char* name;
        int64_t ziel, uhr;
        bool dunkel;
        QString zeit, status;
        QColor zeitFarbe, statusFarbe;
    };
    // What counts is the target minus the clock, both in milliseconds. 15 minutes less 5 leave
    // exactly 10, which is already amber; 3 minutes and 1 ms are still orange, and exactly 3 are
    // red. Both texts drop the remainder: 3 minutes and 1 ms read 00:03:00, and 20:38:30 plus 25
    // minutes reads 21:03. At zero the status already says the interval is over.
    const QList<Fall> faelle = {
        {"calm", 25 * 60'000, 0, true, "00:25:00", "Wiederbeginn 21:03", weiss, grauDunkel},
        {"calm, light theme", 25 * 60'000, 0, false, "00:25:00", "Wiederbeginn 21:03", weiss, grauHell},
        {"exactly 10 minutes", 15 * 60'000, 5 * 60'000, true, "00:10:00", "Wiederbeginn 20:48", amber, amber},
        {"3 minutes and 1 ms", 4 * 60'000 + 1, 60'000, true, "00:03:00", "Wiederbeginn 20:41", orange, orange},
        {"exactly 3 minutes", 4 * 60'000, 60'000, true, "00:03:00", "Wiederbeginn 20:41", rotDunkel, rotDunkel},
        {"exactly 3 minutes, light", 4 * 60'000, 60'000, false, "00:03:00", "Wiederbeginn 20:41", rotHell, rotHell},
        {"at the target", 60'000, 60'000, true, "00:00:00", QString::fromUtf8("überzogen"), rotDunkel, rotDunkel},
        {"over by 61 s", 60'000, 121'000, false, "-00:01:01", QString::fromUtf8("überzogen"), rotHell, rotHell},
    };
    for (const Fall& f : faelle) {
        const PausenAnzeige a = pausenAnzeige(f.ziel, f.uhr, kPauseJetzt, weiss, f.dunkel, nullptr);
        EXPECT_EQ(a.zeit, f.zeit) << f.name;
        EXPECT_EQ(a.status, f.status) << f.name;
        EXPECT_EQ(a.zeitFarbe, f.zeitFarbe) << f.name;
        EXPECT_EQ(a.statusFarbe, f.statusFarbe) << f.name;
    }
    setzeSprache(QStringLiteral("en"));
    EXPECT_EQ(pausenAnzeige(60'000, 120'000, kPauseJetzt, weiss, true, nullptr).status, QStringLiteral("over"));
    // 60 seconds after 20:38:30 is 20:39:30, shown without its seconds.
    EXPECT_EQ(pausenAnzeige(60'000, 0, kPauseJetzt, weiss, true, nullptr).status, QStringLiteral("Back at 20:39"));
    setzeSprache(QStringLiteral("de"));
}

class PausenDialog : public ::testing::Test {
protected:
    void SetUp() override {
        setzeSprache(QStringLiteral("de"));
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(900, 700);
        fenster_->show();
    }
    void TearDown() override {
        fenster_.reset();
        // The window goes first; deletions that were only scheduled are then carried out here,
        // because no event loop runs between the tests to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Empties the record of applied targets first, so what it holds afterwards comes from this
    // dialog alone. The dialog gets the fixed time instead of the real clock.
    PausenFenster* oeffnen(int64_t ziel) {
        angewandt_.clear();
        return pausenFenster(fenster_.get(), ziel, [this](int64_t ms) { angewandt_.append(ms); },
                             [] { return kPauseJetzt; });
    }
    std::unique_ptr<QWidget> fenster_;
    QList<int64_t> angewandt_;
};

TEST_F(PausenDialog, InputAppliesOrStaysOpenWithTheError) {
    struct Fall {
        const char* eingabe;
        std::optional<int64_t> ziel;
    };
    // \"25 min\" is 25 * 60'000 = 1'500'000 ms. \"20:39\" lies 30 s ahead and gives 30'000.
    // \"20:38\" has just passed, so its next occurrence is almost a day away, beyond the twelve
    // hours the dialog accepts.
    for (const Fall& f : QList<Fall>{{"25 min", 1'500'000}, {"20:39", 30'000}, {"20:38", std::nullopt},
                                     {"1:5", std::nullopt}, {"", std::nullopt}}) {
        // The guarded pointer turns null once the dialog is deleted. That happens some time after
        // it closes, so the success branch waits for it.
        QPointer<PausenFenster> d = oeffnen(0);
        d->feld()->setText(QString::fromUtf8(f.eingabe));
        QTest::keyClick(d->feld(), Qt::Key_Return);
        if (f.ziel) {
            EXPECT_EQ(angewandt_, QList<int64_t>{*f.ziel}) << f.eingabe;
            EXPECT_TRUE(warteBis([&] { return d.isNull(); })) << f.eingabe;
        } else {
            EXPECT_TRUE(angewandt_.isEmpty()) << f.eingabe;
            ASSERT_FALSE(d.isNull());
            EXPECT_TRUE(d->isVisible()) << f.eingabe;
            EXPECT_EQ(d->fehler()->text(),
                      QString::fromUtf8("Das ist weder eine Dauer noch eine Uhrzeit in den nächsten zwölf Stunden."));
            // Typing again takes the error away.
            QTest::keyClick(d->feld(), Qt::Key_2);
            EXPECT_TRUE(d->fehler()->text().isEmpty());
            // Closes the dialog that stayed open, so the next case starts without it.
            d->reject();
        }
    }
}

TEST_F(PausenDialog, QuickChoicesBackToStopwatchAndCancel) {
    PausenFenster* d = oeffnen(0);
    EXPECT_EQ(d->zurueckKnopf(), nullptr);  // no target: no way back to it
    d->schnellKnopf(25)->click();
    EXPECT_EQ(angewandt_, QList<int64_t>{1'500'000});

    d = oeffnen(600'000);
    ASSERT_NE(d->zurueckKnopf(), nullptr);
    EXPECT_EQ(d->zurueckKnopf()->text(), QStringLiteral("Zurück auf Stoppuhr"));
    d->zurueckKnopf()->click();
    // Going back to the stopwatch is applied as target 0, the same value that means no target when
    // the dialog opens.
    EXPECT_EQ(angewandt_, QList<int64_t>{0});

    d = oeffnen(600'000);
    d->findChild<QPushButton*>("pause-abbrechen")->click();
    // The list was emptied on opening, so an empty one shows that cancelling applied nothing, not
    // even the old target.
    EXPECT_TRUE(angewandt_.isEmpty());

    d = oeffnen(0);
    d->feld()->setText(QStringLiteral("30"));
    d->startKnopf()->click();
    // A bare number counts as minutes: 30 * 60'000 = 1'800'000.
    EXPECT_EQ(angewandt_, QList<int64_t>{1'800'000});
    for (int m : {10, 15, 20, 30}) EXPECT_EQ(oeffnen(0)->schnellKnopf(m)->text(), QString::number(m) + QStringLiteral(" min"));
}

}  // namespace
