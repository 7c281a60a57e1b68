// The settings screen in the running program: a stage manager switches show control on
// through the safety question, points the lighting target at liblo's oscdump, tests it
// and fires GO on the performance screen; a refused TCP target shows its error; the
// confirmation outlives a restart and leaves its line in the crash log.

#include "shell_hilfe.h"

#include "screens/einstellungen/kategorie_kachel.h"
#include "screens/einstellungen/settings_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "services/showcontrol/hilfen.h"
#include "views/dialoge/hinweise.h"
#include "views/programm/tab_tabelle.h"
#include "gemeinsam/warten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

namespace kulisso::test {
namespace {

class EinstellungenShell : public GestarteteShellTest {
protected:
    SettingsScreen* es() { return qobject_cast<SettingsScreen*>(shell()->seite(tabs::einstellungen)); }
    // A shown widget of the page (a part built afresh leaves its old widgets hidden
    // until they are deleted).
    template <class W = QWidget>
    W* finde(const QString& name) {
        for (W* w : es()->seite()->findChildren<W*>(name))
            if (w->isVisibleTo(es()->seite())) return w;
        return nullptr;
    }
    void ruhe() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(50);
    }
    // The page's widget of that name, once the page has built it.
    QWidget* warte(const QString& name) {
        warteBis([&] { return es()->seite() && finde(name); });
        return es()->seite() ? finde(name) : nullptr;
    }
    QString meldung() {
        HinweisHost* h = HinweisHost::von(es());
        return h && h->karte() && h->karte()->isVisible() ? h->karte()->text() : QString();
    }
    void feld(const QString& name, const QString& text) {
        auto* f = finde<QLineEdit>(name);
        ASSERT_NE(f, nullptr) << name.toStdString();
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
        ruhe();
    }
};

TEST_F(EinstellungenShell, ShowControlFromTheSettingsReachesARealReceiver) {
    OscDump dump(false);
    ASSERT_TRUE(dump.laeuft());
    // A production with one lighting cue that sends to its own address.
    state()->newProduction(QStringLiteral("Faust"));
    Scene sc;
    Cue c;
    c.num = QStringLiteral("1");
    c.gewerk = QStringLiteral("licht");
    c.extTrigger = QStringLiteral("/e2e/go");
    sc.cues = {c};
    state()->currentProduction()->scenes = {sc};
    state()->notifyListeners();

    shell()->_switchTab(tabs::einstellungen);
    ASSERT_NE(es(), nullptr);
    QTest::mouseClick(es()->kachel(QStringLiteral("showcontrol")), Qt::LeftButton);
    ruhe();
    QTimer::singleShot(0, [] {
        warteBis([] { return QApplication::activeModalWidget() != nullptr; });
        QWidget* d = QApplication::activeModalWidget();
        d->findChild<QCheckBox*>(QStringLiteral("sc-hinweis-haken"))->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("sc-hinweis-an")), Qt::LeftButton);
    });
    // The category's page is built once its tile was pressed; a busy machine may take a while.
    ASSERT_NE(warte(QStringLiteral("sc-master")), nullptr);
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
    ruhe();
    ASSERT_TRUE(state()->scEnabled);
    EXPECT_TRUE(CrashLog::read().contains(QStringLiteral("Showcontrol-Sicherheitshinweis bestätigt")));

    ASSERT_NE(warte(QStringLiteral("sc-ziel-senden")), nullptr);
    QWidget* licht = finde(QStringLiteral("sc-ziel-licht"));
    ASSERT_NE(licht, nullptr);
    QTest::mouseClick(licht->findChild<QAbstractButton*>(QStringLiteral("sc-ziel-senden")), Qt::LeftButton);
    ASSERT_NE(warte(QStringLiteral("sc-ziel-protokoll")), nullptr);
    auto* protokoll = finde<QComboBox>(QStringLiteral("sc-ziel-protokoll"));
    protokoll->setCurrentIndex(protokoll->findData(QStringLiteral("osc")));
    emit protokoll->activated(protokoll->currentIndex());
    ASSERT_NE(warte(QStringLiteral("sc-ziel-host")), nullptr);
    feld(QStringLiteral("sc-ziel-host"), QStringLiteral("127.0.0.1"));
    feld(QStringLiteral("sc-ziel-port"), QString::number(dump.port()));
    EXPECT_EQ(state()->scTargetFor(QStringLiteral("licht")).port, dump.port());

    // "Test": green, and oscdump hears it.
    QTest::mouseClick(finde(QStringLiteral("sc-ziel-test")), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return meldung().startsWith(QStringLiteral("Test → 127.0.0.1:")); }));
    EXPECT_TRUE(meldung().contains(QStringLiteral("kein Empfangs-Nachweis")));
    ASSERT_TRUE(warteBis([&] { return !dump.nutzZeilen().isEmpty(); }));

    // GO on the performance screen, armed, reaches the console.
    shell()->_switchTab(tabs::vorstellung);
    ruhe();
    auto* vs = shell()->seite(tabs::vorstellung)->findChild<VorstellungScreen*>();
    ASSERT_NE(vs, nullptr);
    // Armed as the operator arms it at the show.
    state()->setScLive(true);
    QTest::mouseClick(vs->listenAnsicht()->go(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] {
        for (const QString& z : dump.zeilen())
            if (z.startsWith(QStringLiteral("/e2e/go"))) return true;
        return false;
    })) << dump.zeilen().join(QLatin1Char('\n')).toStdString();

    // A TCP target nobody listens on: "Fehler: …" in red.
    shell()->_switchTab(tabs::einstellungen);
    ruhe();
    QTcpServer frei;
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    const quint16 zu = frei.serverPort();
    frei.close();
    state()->setScTarget(QStringLiteral("licht"), {.useTcp = true, .protocol = QStringLiteral("eos"), .port = zu});
    ruhe();
    ASSERT_NE(warte(QStringLiteral("sc-ziel-test")), nullptr);
    QTest::mouseClick(finde(QStringLiteral("sc-ziel-test")), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return meldung().startsWith(QStringLiteral("Fehler: ")); })) << meldung().toStdString();

    // After a restart no question is asked any more.
    state()->setScMaster(false);
    fenster_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    starten();
    ASSERT_NE(shell(), nullptr);
    EXPECT_TRUE(state()->scHinweisBestaetigt());
    shell()->_switchTab(tabs::einstellungen);
    es()->kategorieWaehlen(QStringLiteral("showcontrol"));
    ruhe();
    ASSERT_NE(warte(QStringLiteral("sc-master")), nullptr);
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("sc-master")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(state()->scEnabled);
    state()->setScMaster(false);
}

}  // namespace
}  // namespace kulisso::test
