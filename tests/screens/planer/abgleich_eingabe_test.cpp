// A cue title typed in the planner while another computer's change of the same title
// arrives through the shared file: the typing keeps the focus, and when it is committed
// both texts are kept (the typed one as the title, the other in a conflict note) and a
// notice says so; a click into the field that types nothing leaves the other's title.

#include "planer_hilfe.h"

#include "gemeinsam/cues.h"
#include "screens/planer/planer_cue_card.h"
#include "services/geteilt/shared_abgleich.h"
#include "services/geteilt/shared_file.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "views/dialoge/hinweise.h"

#include <QLineEdit>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class AbgleichEingabe : public PlanerShellTest {
protected:
    std::optional<QString> bisFertig(const std::function<void(std::function<void(std::optional<QString>)>)>& op) {
        bool fertig = false;
        std::optional<QString> ergebnis;
        op([&](std::optional<QString> f) {
            ergebnis = f;
            fertig = true;
        });
        EXPECT_TRUE(warteBis([&] { return fertig; }, 90000));
        return ergebnis;
    }
    static QString titel(AppState& s, const QString& cue) {
        const auto ort = s.findCue(cue);
        return ort ? ort->cue->title : QStringLiteral("(fehlt)");
    }
    static QStringList konfliktTexte(const Json& karte) {
        QStringList r;
        for (const Json& n : karte.value("rehearsalNotes", Json::array()))
            if (istKonfliktNotiz(QString::fromStdString(n.value("id", std::string()))))
                r << QString::fromStdString(n.value("text", std::string()));
        return r;
    }
    static QStringList konfliktTexte(AppState& s) {
        return s.currentProduction() ? konfliktTexte(s.currentProduction()->toJson()) : QStringList();
    }
    static bool ruhig(AppState& s) { return s.sharedSyncStatus() == u"ok" && !s._abgleich().ausstehend(); }

    // The planner's production linked to a new shared file and opened by a second state
    // (another computer, with its own folder); one scene with the cue "q512".
    void zweiRechner() {
        ASSERT_TRUE(nas_.isValid() && zweiter_.isValid());
        pfad_ = nas_.filePath(QStringLiteral("Show.kulisso"));
        AppState& d = *state();
        Production& p = *d.currentProduction();
        Scene a;
        a.id = "s1";
        a.title = "Eins";
        a.cues = {einCue("q512", "512", "licht", "Anfang"), einCue("q513", "513", "licht")};
        p.scenes = {a};
        d.activeGewerk = "licht";
        d.currentSceneId = "s1";
        d.currentCueId.reset();
        d._save();
        d.linkShared(d.currentProd, pfad_, QStringLiteral("master"));
        ASSERT_EQ(bisFertig([&](auto cb) { d.saveCurrentToShared(cb); }), std::nullopt);
        c_ = std::make_unique<AppState>(zweiter_.filePath(QStringLiteral("daten")));
        c_->init();
        ASSERT_EQ(bisFertig([&](auto cb) { c_->openSharedFile(pfad_, QStringLiteral("master"), cb); }), std::nullopt);
        shell()->_switchTab(tabs::planer);
        d.notifyListeners();
        ASSERT_TRUE(warteBis([&] { return screen() && screen()->isVisible() && screen()->liste()->karte("q512"); }));
        ASSERT_TRUE(warteBis([&] { return ruhig(d) && ruhig(*c_); }, 60000));
    }
    QLineEdit* titelFeld() const {
        PlanerCueCard* k = screen()->liste()->karte("q512");
        return k ? k->titelFeld() : nullptr;
    }
    // C changes the title and saves; D's poll pulls it while D types.
    void cAendertUndDPullt(const QString& text) {
        CueAenderung a;
        a.title = text;
        c_->updateCue("s1", "q512", a);
        ASSERT_TRUE(warteBis([&] { return titel(*state(), "q512") == text; }, 60000)) << titel(*state(), "q512").toStdString();
    }
    void TearDown() override {
        if (c_) c_->dispose();
        c_.reset();
        PlanerShellTest::TearDown();
    }

    QTemporaryDir nas_, zweiter_;
    QString pfad_;
    std::unique_ptr<AppState> c_;
};

TEST_F(AbgleichEingabe, TitelDerUnterDemTippenAnkommtIstEinKonflikt) {
    zweiRechner();
    AppState& d = *state();
    QLineEdit* feld = titelFeld();
    ASSERT_TRUE(feld);
    QTest::mouseClick(feld, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    feld->selectAll();
    QTest::keyClicks(feld, "Ben");
    cAendertUndDPullt(QStringLiteral("Von C"));
    // The typing was not taken: the field still has the focus and the text.
    QLineEdit* jetzt = titelFeld();
    ASSERT_EQ(jetzt, feld);
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(feld->text(), QStringLiteral("Ben"));
    QTest::keyClicks(feld, "jamin");
    QTest::keyClick(feld, Qt::Key_Tab);
    ASSERT_TRUE(warteBis([&] { return titel(d, "q512") == u"Benjamin"; }));
    // Both texts: the typed one as the title, C's in a conflict note, told here.
    ASSERT_EQ(konfliktTexte(d).size(), 1) << konfliktTexte(d).join(u'|').toStdString();
    EXPECT_TRUE(konfliktTexte(d).first().contains(QStringLiteral("„Von C“"))) << konfliktTexte(d).first().toStdString();
    EXPECT_TRUE(konfliktTexte(d).first().contains(QStringLiteral("„Benjamin“")));
    HinweisHost* host = HinweisHost::von(shell());
    ASSERT_TRUE(warteBis([&] {
        // The cards before it are put out of the way.
        if (host->karte() && host->karte()->objectName() != u"abgleich-konflikt") host->verbergen();
        return host->karte() && host->karte()->text().contains(QStringLiteral("Von C"));
    }));
    // Settled: the file and C hold the title and the note; C was told too.
    ASSERT_TRUE(warteBis([&] { return titel(*c_, "q512") == u"Benjamin" && ruhig(d) && ruhig(*c_); }, 90000));
    EXPECT_EQ(konfliktTexte(*c_), konfliktTexte(d));
    EXPECT_EQ(konfliktTexte(*SharedFile::read(pfad_)), konfliktTexte(d));
    EXPECT_FALSE(c_->konfliktHinweise().isEmpty());
}

// The window loses the activation while the title is typed (another program comes to
// the front, a popup opens): what is typed so far is stored, and the typing goes on
// where it was when the window comes back, so the whole title is stored in the end.
TEST_F(AbgleichEingabe, FensterVerliertDieAktivierungBeimTippen) {
    zweiRechner();
    AppState& d = *state();
    QLineEdit* feld = titelFeld();
    ASSERT_TRUE(feld);
    QTest::mouseClick(feld, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    feld->selectAll();
    QTest::keyClicks(feld, "Ben");
    QFocusEvent weg(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(feld, &weg);
    EXPECT_EQ(titel(d, "q512"), QStringLiteral("Ben"));
    EXPECT_EQ(feld->text(), QStringLiteral("Ben"));
    QFocusEvent zurueck(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(feld, &zurueck);
    QTest::keyClicks(feld, "jamin");
    QTest::keyClick(feld, Qt::Key_Tab);
    ASSERT_TRUE(warteBis([&] { return titel(d, "q512") == u"Benjamin"; })) << titel(d, "q512").toStdString();
    EXPECT_TRUE(konfliktTexte(d).isEmpty());
}

// A click into the field (which fills it with the title as it stood) and leaving it
// without typing changes nothing, also when the other computer's title arrived meanwhile.
TEST_F(AbgleichEingabe, NichtsGetipptLaesstDenAnderenTitel) {
    zweiRechner();
    AppState& d = *state();
    QLineEdit* feld = titelFeld();
    ASSERT_TRUE(feld);
    QTest::mouseClick(feld, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    EXPECT_EQ(feld->text(), QStringLiteral("Anfang"));
    cAendertUndDPullt(QStringLiteral("Von C"));
    QTest::keyClick(feld, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(titel(d, "q512"), QStringLiteral("Von C"));
    EXPECT_TRUE(konfliktTexte(d).isEmpty());
}

}  // namespace
