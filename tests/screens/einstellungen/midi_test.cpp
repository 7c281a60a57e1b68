// The MIDI remote card and the time code card against MIDI peers on a dummy JACK server
// of the test's own: controllers and notes learnt and moved between actions, a note-on
// of velocity 0 ignored, and a chased time code shown on the card.

#include "es_hilfe.h"

#include "services/showcontrol/hilfen.h"
#include "services/showcontrol/jack_quelle.h"
#include "services/showcontrol/midi_in.h"
#include "utils/showcontrol/mtc.h"
#include "gemeinsam/warten.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class EsMidi : public EsTest {
protected:
    QString zelle(const char* aktion) {
        auto* l = finde<QLabel>(QStringLiteral("midi-zelle-") + QString::fromLatin1(aktion));
        return l ? l->text() : QStringLiteral("<fehlt>");
    }
    void lernen(const char* aktion) {
        QTest::mouseClick(finde<QPushButton>(QStringLiteral("midi-lernen-") + QString::fromLatin1(aktion)), Qt::LeftButton);
        ruhe();
    }
};

TEST_F(EsMidi, RemoteLearnsControllersAndNotes) {
    JackQuelle pedal("es-pedal");
    JACK_BEREIT(pedal);
    oeffnen(QStringLiteral("showcontrol"));
    EXPECT_EQ(finde<QWidget>(QStringLiteral("midi-remote-eingang")), nullptr);
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("midi-remote-schalter")), Qt::LeftButton);
    ruhe();
    ASSERT_TRUE(state().midiCtrlEnabled);
    for (const char* a : {"go", "back", "pageNext", "pagePrev"}) EXPECT_EQ(zelle(a), u"—") << a;
    // The input drop-down lists the JACK source once the list is read afresh.
    QTest::mouseClick(finde<QWidget>(QStringLiteral("midi-remote-neu-laden")), Qt::LeftButton);
    auto* eingang = finde<QComboBox>(QStringLiteral("midi-remote-eingang"));
    ASSERT_TRUE(warteBis([&] { return eingang->findData(pedal.name()) >= 0; }));
    eingang->setCurrentIndex(eingang->findData(pedal.name()));
    emit eingang->activated(eingang->currentIndex());
    ruhe();
    EXPECT_EQ(state().midiCtrlPort, pedal.name());
    ASSERT_TRUE(fernbedienungHoert(state(), pedal.name()));

    // CC 64 learnt for "back", then moved to "go".
    lernen("back");
    EXPECT_EQ(zelle("back"), u"drücke…");
    ASSERT_TRUE(warteBis([&] {
        pedal.senden(hex("B0 40 7F"));
        return QTest::qWaitFor([&] { return zelle("back") == u"CC 64"; }, 200);
    }));
    EXPECT_EQ(state().midiCtrlMap.value(QStringLiteral("back")), u"c64");
    lernen("go");
    pedal.senden(hex("B0 40 00"));  // a control change of value 0 counts too
    ASSERT_TRUE(warteBis([&] { return zelle("go") == u"CC 64"; }));
    EXPECT_EQ(zelle("back"), u"—");

    // Velocity 0 is no note-on; velocity 100 binds "n60". Starting another learn first
    // leaves the waiting action's binding as it was.
    lernen("pagePrev");
    lernen("pageNext");
    pedal.senden(hex("90 3C 00"));
    pedal.senden(hex("90 3C 64"));
    ASSERT_TRUE(warteBis([&] { return zelle("pageNext") == u"Note 60"; }));
    EXPECT_EQ(zelle("pagePrev"), u"—");
    EXPECT_EQ(zelle("go"), u"CC 64");
    // Delete a mapping.
    QTest::mouseClick(finde<QWidget>(QStringLiteral("midi-loeschen-go")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(zelle("go"), u"—");
    state().setMidiCtrlEnabled(false);
}

TEST_F(EsMidi, TimecodeChaseAndMaster) {
    JackQuelle quelle("es-mtc");
    JACK_BEREIT(quelle);
    JackSenke senke("es-mtc-aus");
    JACK_BEREIT(senke);
    oeffnen(QStringLiteral("showcontrol"));
    EXPECT_TRUE(finde<QPushButton>(QStringLiteral("tc-aus"))->isChecked());
    EXPECT_EQ(finde<QWidget>(QStringLiteral("tc-zeit")), nullptr);

    // Chase with no input: "Kein Signal" and "kein Gerät".
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-chase")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(finde<QLabel>(QStringLiteral("tc-chip"))->text(), u"Kein Signal");
    EXPECT_EQ(finde<QComboBox>(QStringLiteral("tc-geraet"))->currentText(), u"kein Gerät");
    tc_->setInDevice(quelle.name());
    SmpteTime t;
    t.hours = 1;
    t.minutes = 2;
    t.seconds = 3;
    t.frames = 4;
    ASSERT_TRUE(warteBis([&] {
        quelle.senden(Mtc::fullFrame(t));
        return QTest::qWaitFor([&] { return finde<QLabel>(QStringLiteral("tc-chip"))->text() == u"Sync"; }, 200);
    }));
    EXPECT_EQ(finde<QLabel>(QStringLiteral("tc-zeit"))->text(), u"01:02:03:04");

    // Master: no device, no start; at zero no reset; running at 29.97 shows ● 30 fps.
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-master")), Qt::LeftButton);
    tc_->zuruecksetzen();
    ruhe();
    tc_->setOutDevice(QString());
    ruhe();
    EXPECT_FALSE(finde<QPushButton>(QStringLiteral("tc-start"))->isEnabled());
    EXPECT_FALSE(finde<QPushButton>(QStringLiteral("tc-zuruecksetzen"))->isEnabled());
    tc_->setOutDevice(senke.name());
    tc_->setRate(SmpteRate::fps2997df);
    ruhe();
    ASSERT_TRUE(finde<QPushButton>(QStringLiteral("tc-start"))->isEnabled());
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-start")), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return tc_->running; }));
    ruhe();
    EXPECT_EQ(finde<QLabel>(QStringLiteral("tc-chip"))->text(), u"● 30 fps");
    EXPECT_EQ(finde<QPushButton>(QStringLiteral("tc-start"))->text(), u"Stopp");
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-start")), Qt::LeftButton);
    ruhe();
    EXPECT_FALSE(tc_->running);
    tc_->setMode(TcMode::off);
}

// Inputs chosen while their JACK server was not running: the remote shows "not
// connected" with its reason; once the server and the devices are there, one press of
// "Geräte neu laden" connects every chosen input (the remote and the chase), the row
// says "connected", the pedal's note is a GO and the chased time code shows.
TEST_F(EsMidi, ReloadConnectsInputsWhoseServerStartedLater) {
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    const QString spaeterName = EigenerJackServer::name() + QStringLiteral("-spaet");
    const AndererJackServer anderer(spaeterName);
    const auto portName = [](const std::string& port) { return QString::fromStdString(jackClientName(port) + ":" + port); };
    const QString pedalName = portName("es-spaet-pedal");
    const QString mtcName = portName("es-spaet-mtc");
    QStringList aktionen;
    QObject::connect(&state(), &AppState::midiActionStream, &state(), [&](const QString& a) { aktionen << a; });
    const auto verbindung = [&] {
        auto* l = finde<QLabel>(QStringLiteral("midi-remote-verbindung"));
        return l ? l->text() : QStringLiteral("<fehlt>");
    };

    oeffnen(QStringLiteral("showcontrol"));
    state().midiCtrlMap.insert(QStringLiteral("go"), QStringLiteral("n36"));
    state().setMidiCtrlPort(pedalName);
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("midi-remote-schalter")), Qt::LeftButton);
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-chase")), Qt::LeftButton);
    tc_->setInDevice(mtcName);
    ASSERT_TRUE(warteBis([&] { return state().midiCtrlFehler.has_value() && tc_->chaseFehler.has_value(); }));
    ruhe();
    EXPECT_TRUE(verbindung().startsWith(QStringLiteral("nicht verbunden: "))) << verbindung().toStdString();

    JackServerProzess spaeter(spaeterName);
    ASSERT_TRUE(spaeter.starten()) << spaeter.protokoll();
    JackQuelle pedal("es-spaet-pedal");
    ASSERT_TRUE(pedal.bereit()) << pedal.fehler() << "\n" << spaeter.protokoll();
    JackQuelle mtc("es-spaet-mtc");
    ASSERT_TRUE(mtc.bereit()) << mtc.fehler() << "\n" << spaeter.protokoll();
    ASSERT_EQ(pedal.name(), pedalName);

    QTest::mouseClick(finde<QWidget>(QStringLiteral("midi-remote-neu-laden")), Qt::LeftButton);
    EXPECT_TRUE(warteBis([&] { return state().midiIn && state().midiIn->geraet() == pedalName; }))
        << (state().midiCtrlFehler ? state().midiCtrlFehler->toStdString() : std::string("no failure"));
    EXPECT_TRUE(warteBis([&] { return verbindung() == QStringLiteral("● verbunden"); }))
        << verbindung().toStdString();
    EXPECT_EQ(state().midiCtrlFehler, std::nullopt);
    pedal.senden(hex("90 24 64"));
    EXPECT_TRUE(warteBis([&] { return aktionen.contains(QStringLiteral("go")); }));

    SmpteTime t;
    t.hours = 2;
    EXPECT_TRUE(warteBis([&] {
        mtc.senden(Mtc::fullFrame(t));
        return QTest::qWaitFor([&] { return tc_->receiving; }, 200);
    })) << (tc_->chaseFehler ? tc_->chaseFehler->toStdString() : std::string("no failure"));

    state().setMidiCtrlEnabled(false);
    tc_->setMode(TcMode::off);
}

// The remote and the chase follow their JACK server. When it stops, the remote's row no
// longer says "connected" and the chase says why it hears nothing, before anyone presses
// a button; ⟳ while it is down shows the device offline and not connected; once the
// server is back, one press of either reload button connects both inputs again: the row
// says "connected", the pedal's note is a GO and the chased time shows. In both
// languages, once with each button.
TEST_F(EsMidi, InputsGoWithTheirServerAndReconnectWhenItIsBack) {
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    struct Fall {
        const char* sprache;
        const char* verbunden;
        const char* weg;  // %1: the device
        const char* knopf;
    };
    const Fall faelle[] = {
        {"de", "● verbunden", "nicht verbunden: MIDI-Gerät „%1“ nicht gefunden", "midi-remote-neu-laden"},
        {"en", "● connected", "not connected: MIDI device “%1” not found", "tc-neu-laden"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sprache);
        state().setAppLocale(QString::fromLatin1(f.sprache));
        const QString serverName = EigenerJackServer::name() + QStringLiteral("-weg-") + QString::fromLatin1(f.sprache);
        const AndererJackServer anderer(serverName);
        auto server = std::make_unique<JackServerProzess>(serverName);
        ASSERT_TRUE(server->starten()) << server->protokoll();
        auto pedal = std::make_unique<JackQuelle>("es-weg-pedal");
        ASSERT_TRUE(pedal->bereit()) << pedal->fehler() << "\n" << server->protokoll();
        auto mtc = std::make_unique<JackQuelle>("es-weg-mtc");
        ASSERT_TRUE(mtc->bereit()) << mtc->fehler() << "\n" << server->protokoll();
        const QString pedalName = pedal->name();
        const QString mtcName = mtc->name();
        const QString weg = QString::fromUtf8(f.weg).arg(pedalName);
        QStringList aktionen;
        const QMetaObject::Connection abo =
            QObject::connect(&state(), &AppState::midiActionStream, &state(), [&](const QString& a) { aktionen << a; });
        const auto verbindung = [&] {
            auto* l = finde<QLabel>(QStringLiteral("midi-remote-verbindung"));
            return l ? l->text() : QStringLiteral("<fehlt>");
        };
        const auto chip = [&] {
            auto* l = finde<QLabel>(QStringLiteral("tc-chip"));
            return l ? l->text() : QStringLiteral("<fehlt>");
        };
        const auto hoertAlles = [&](QStringList& aktionen) {
            aktionen.clear();
            EXPECT_TRUE(warteBis([&] { return verbindung() == QString::fromUtf8(f.verbunden); })) << verbindung().toStdString();
            EXPECT_TRUE(warteBis([&] {
                pedal->senden(hex("90 24 64"));
                return QTest::qWaitFor([&] { return aktionen.contains(QStringLiteral("go")); }, 200);
            }));
            SmpteTime t;
            t.hours = 3;
            EXPECT_TRUE(warteBis([&] {
                mtc->senden(Mtc::fullFrame(t));
                return QTest::qWaitFor([&] { return tc_->receiving; }, 200);
            })) << (tc_->chaseFehler ? tc_->chaseFehler->toStdString() : std::string("no failure"));
        };

        oeffnen(QStringLiteral("showcontrol"));
        state().midiCtrlMap.insert(QStringLiteral("go"), QStringLiteral("n36"));
        state().setMidiCtrlPort(pedalName);
        state().setMidiCtrlEnabled(true);
        tc_->setMode(TcMode::chase);
        tc_->setInDevice(mtcName);
        ruhe();
        ASSERT_TRUE(fernbedienungHoert(state(), pedalName));
        hoertAlles(aktionen);

        // The server stops: both say so by themselves.
        server->beenden();
        pedal.reset();
        mtc.reset();
        EXPECT_TRUE(warteBis([&] { return verbindung() == weg; })) << verbindung().toStdString();
        EXPECT_TRUE(warteBis([&] { return tc_->chaseFehler.has_value(); }));
        EXPECT_TRUE(warteBis([&] { return !tc_->receiving; }));
        ruhe();
        EXPECT_EQ(chip(), f.sprache == QLatin1String("de") ? u"Kein Signal" : u"No signal");

        // ⟳ while it is down: offline and not connected, not both at once.
        QTest::mouseClick(finde<QWidget>(QStringLiteral("midi-remote-neu-laden")), Qt::LeftButton);
        auto* eingang = finde<QComboBox>(QStringLiteral("midi-remote-eingang"));
        ASSERT_NE(eingang, nullptr);
        EXPECT_TRUE(warteBis([&] {
            return eingang->currentIndex() == -1 && eingang->placeholderText() == pedalName + QStringLiteral(" (offline)");
        })) << eingang->currentText().toStdString() << " / " << eingang->placeholderText().toStdString();
        ruhe();
        EXPECT_EQ(verbindung(), weg) << verbindung().toStdString();

        // The server is back with both devices: one press connects both inputs again.
        server = std::make_unique<JackServerProzess>(serverName);
        ASSERT_TRUE(server->starten()) << server->protokoll();
        pedal = std::make_unique<JackQuelle>("es-weg-pedal");
        ASSERT_TRUE(pedal->bereit()) << pedal->fehler() << "\n" << server->protokoll();
        mtc = std::make_unique<JackQuelle>("es-weg-mtc");
        ASSERT_TRUE(mtc->bereit()) << mtc->fehler() << "\n" << server->protokoll();
        ASSERT_EQ(pedal->name(), pedalName);
        QTest::mouseClick(finde<QWidget>(QString::fromLatin1(f.knopf)), Qt::LeftButton);
        EXPECT_TRUE(warteBis([&] { return state().midiIn && state().midiIn->geraet() == pedalName; }))
            << (state().midiCtrlFehler ? state().midiCtrlFehler->toStdString() : std::string("no failure"));
        EXPECT_EQ(state().midiCtrlFehler, std::nullopt);
        hoertAlles(aktionen);

        QObject::disconnect(abo);
        state().setMidiCtrlEnabled(false);
        tc_->setMode(TcMode::off);
        ruhe();
    }
}

// "Geräte neu laden" reads the ports afresh, in both modes: a port that appears after
// the devices were listed is offered once the button is pressed.
TEST_F(EsMidi, TimecodeReloadFindsPortsThatAppearedLater) {
    JackQuelle fruehEin("es-tc-frueh-ein");
    JACK_BEREIT(fruehEin);
    JackSenke fruehAus("es-tc-frueh-aus");
    JACK_BEREIT(fruehAus);
    struct Fall {
        const char* was;
        const char* modus;
        bool eingang;
        QString frueh;
    };
    const Fall faelle[] = {{"Chase: Eingänge", "tc-chase", true, fruehEin.name()},
                           {"Master: Ausgänge", "tc-master", false, fruehAus.name()}};
    oeffnen(QStringLiteral("showcontrol"));
    const auto angeboten = [&](const QString& port) {
        return warteBis([&] {
            auto* g = finde<QComboBox>(QStringLiteral("tc-geraet"));
            return g && g->findData(port) >= 0;
        });
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QTest::mouseClick(finde<QPushButton>(QString::fromLatin1(f.modus)), Qt::LeftButton);
        ruhe();
        // A reading that knows the test's JACK ports is done ...
        QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-neu-laden")), Qt::LeftButton);
        ASSERT_TRUE(angeboten(f.frueh)) << f.frueh.toStdString();
        // ... then a port appears, and the reload offers it.
        const std::string name = std::string("es-tc-spaet-") + (f.eingang ? "ein" : "aus");
        std::unique_ptr<JackQuelle> quelle;
        std::unique_ptr<JackSenke> senke;
        QString spaet;
        if (f.eingang) {
            quelle = std::make_unique<JackQuelle>(name);
            JACK_BEREIT(*quelle);
            spaet = quelle->name();
        } else {
            senke = std::make_unique<JackSenke>(name);
            JACK_BEREIT(*senke);
            spaet = senke->name();
        }
        QTest::mouseClick(finde<QPushButton>(QStringLiteral("tc-neu-laden")), Qt::LeftButton);
        EXPECT_TRUE(angeboten(spaet)) << spaet.toStdString();
    }
    tc_->setMode(TcMode::off);
}

}  // namespace
