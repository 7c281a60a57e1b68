// A crash in the middle of a show: a child process (this test program, with the
// parent's support and preferences folders) runs the example production's show, fires
// a cue to oscdump and is killed with SIGKILL once the datagram arrived and the resume
// position's writer wrote it. The next start offers that cue on the amber crash banner;
// "Weitermachen" moves there and sends nothing; after a clean end the banner is the
// green one.

#include "screens/shell_hilfe.h"
#include "views/programm/tab_tabelle.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "utils/absturz/absturz_wache.h"
#include "services/vorstellung/vorstellung_stelle.h"
#include "vs_hilfe.h"
#include "gemeinsam/warten.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

const char* const kKindDaten = "KULISSO_VS_KIND_DATEN";
const char* const kKindPrefs = "KULISSO_VS_KIND_PREFS";
const char* const kKindPort = "KULISSO_VS_KIND_PORT";

class VsAbsturz : public ShellTest {
protected:
    // Like the shell tests' set-up, but this process touches its preferences only after
    // the child has ended: it would keep them in memory and not see the child's writes.
    // The child works on the folders of the test that started it.
    void SetUp() override {
        const bool kind = !qEnvironmentVariableIsEmpty(kKindDaten);
        // Without an organisation the platform preferences report an access error, and
        // the crash-loop guard counts nothing; the program's host names one.
        QCoreApplication::setOrganizationName(QStringLiteral("Kulisso"));
        ASSERT_TRUE(ordner_.isValid() && einstellungen_.isValid());
        qputenv("KULISSO_DATEN", kind ? qgetenv(kKindDaten) : ordner_.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           kind ? QString::fromUtf8(qgetenv(kKindPrefs)) : einstellungen_.path());
        if (kind) QSettings().setValue(QStringLiteral("onboarding_seen_v1"), true);
        CrashLog::neuerLauf();
        DateienOeffnen::zuruecksetzen();
        setzeSprache(QStringLiteral("de"));
    }
    VorstellungScreen* vs() const { return shell()->seite(tabs::vorstellung)->findChild<VorstellungScreen*>(); }

    // Show control on, every department at oscdump.
    void konsole(quint16 port) {
        AppState* s = state();
        s->scEnabled = true;
        s->scLive = true;
        for (const QString& g : gewerkCodes()) {
            ScTarget z;
            z.enabled = true;
            z.protocol = QStringLiteral("osc");
            z.port = port;
            s->scTargets.insert(g, z);
        }
    }
    void zurVorstellung() {
        QApplication::setActiveWindow(fenster_.get());
        QTest::keyClick(fenster_.get(), Qt::Key_0, Qt::ControlModifier);
        ASSERT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::vorstellung; }));
    }
};

// The child: only when started by the test below.
TEST_F(VsAbsturz, Kind) {
    if (qEnvironmentVariableIsEmpty(kKindDaten)) GTEST_SKIP() << "runs only as the crash test's child";
    starten();
    ASSERT_NE(shell(), nullptr);
    state()->loadExampleProduction();
    konsole(quint16(qEnvironmentVariableIntValue(kKindPort)));
    state()->flushPendingSave();
    zurVorstellung();
    VorstellungScreen* s = vs();
    ASSERT_TRUE(warteBis([&] { return s->seitenAnzahl() > 0; }));
    ASSERT_TRUE(warteBis([&] { return s->hasFocus(); }));
    // GO until a cue has gone out; then wait for the kill.
    while (s->letzterCue().isEmpty() && !(s->seite() == s->seitenAnzahl() - 1 && s->ausgewaehlt() >= s->seitenMarken().size() - 1)) {
        vsTaste(true, Qt::Key_Down);
        vsTaste(false, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    const std::optional<CueOrt> ort = state()->findCue(s->letzterCue());
    ASSERT_TRUE(ort.has_value());
    // The store's writer thread writes the position by itself, within its pause; the
    // kill comes once it is there, and nothing ends the run cleanly before.
    const QString datei = VorstellungStelleSpeicher::standardDatei();
    ASSERT_TRUE(warteBis([&] {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"" + s->letzterCue().toUtf8() + "\"");
    }));
    std::printf("GEFEUERT %s\n", qPrintable(ort->cue->displayNum()));
    std::fflush(stdout);
    QTest::qWait(120'000);
}

TEST_F(VsAbsturz, KilledMidShowResumesAtTheLastCue) {
    OscDump dump(false);
    ASSERT_TRUE(dump.laeuft());
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kKindDaten, ordner_.path());
    env.insert(kKindPrefs, einstellungen_.path());
    env.insert(kKindPort, QString::number(dump.port()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=VsAbsturz.Kind")});
    ASSERT_TRUE(kind.waitForStarted(10000));
    // The GO's datagram arrives and the GO has been handled: the child dies at once,
    // without any clean end.
    QString ausgabe;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        ausgabe += QString::fromUtf8(kind.readAllStandardOutput());
        return !dump.nutzZeilen().isEmpty() && ausgabe.contains(QStringLiteral("GEFEUERT "));
    }, 60000)) << ausgabe.toStdString();
    kind.kill();
    ASSERT_TRUE(kind.waitForFinished(30000));
    const qsizetype stelle = ausgabe.indexOf(QStringLiteral("GEFEUERT "));
    QString label;
    if (stelle >= 0) label = ausgabe.mid(stelle + 9).section(QLatin1Char('\n'), 0, 0).trimmed();
    const qsizetype gesendet = dump.nutzZeilen().size();
    // This process keeps its preferences in memory: take in what the child wrote.
    QSettings().sync();
    // The next start of the program on the same folders.
    struct Start {
        const char* was;
        const char* anfang;
    };
    const Start starts[] = {{"nach dem Absturz", "Kulisso ist zuletzt bei "}, {"nach sauberem Ende", "Zuletzt bei "}};
    for (const Start& st : starts) {
        SCOPED_TRACE(st.was);
        starten();
        ASSERT_NE(shell(), nullptr);
        konsole(dump.port());
        zurVorstellung();
        VorstellungScreen* s = vs();
        ASSERT_TRUE(warteBis([&] { return s->resumeBanner() != nullptr; }));
        auto* banner = static_cast<VsBanner*>(s->resumeBanner());
        EXPECT_TRUE(banner->text().startsWith(S(st.anfang))) << banner->text().toStdString();
        if (!label.isEmpty()) EXPECT_TRUE(banner->text().contains(QStringLiteral(" ") + label + QStringLiteral(" ")) ||
                                          banner->text().contains(QStringLiteral(" ") + label + QStringLiteral(".")))
            << banner->text().toStdString();
        QTest::mouseClick(banner->knopf1(), Qt::LeftButton);
        EXPECT_FALSE(s->letzterCue().isEmpty());
        QTest::qWait(300);
        EXPECT_EQ(dump.nutzZeilen().size(), gesendet);  // "Weitermachen" sends nothing
        // A clean end of this run.
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AbsturzWache::laufEndetSauber();
    }
}

}  // namespace
