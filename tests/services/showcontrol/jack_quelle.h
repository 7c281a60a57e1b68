#pragma once
// MIDI ports of a test on a dummy JACK server of the test process's own: a source
// that sends to the program's inputs, and a sink that keeps what the program sends.
// Both select RtMidi's JACK API explicitly.

#include "services/showcontrol/midi_faden.h"
#include "gemeinsam/warten.h"

#include <RtMidi.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kulisso::test {

// A dummy JACK server process under a name of its own. What the server prints goes to
// a file of its own, so that a failing test can show it; it ends with this object.
class JackServerProzess {
public:
    // `echtzeit`: the server runs with realtime scheduling, as a show computer's audio
    // server does; a client that activates on it then locks its process's memory (libjack
    // calls mlockall). It needs the right to realtime scheduling (root, or the audio
    // group's limits).
    explicit JackServerProzess(const QString& name, bool echtzeit = false)
        : m_name(name), m_protokoll(QDir::temp().filePath(name + QStringLiteral(".log"))), m_echtzeit(echtzeit) {}
    ~JackServerProzess() {
        beenden();
        QFile::remove(m_protokoll);
    }
    JackServerProzess(const JackServerProzess&) = delete;
    JackServerProzess& operator=(const JackServerProzess&) = delete;

    // Starts the server and waits until it takes clients. No realtime scheduling unless
    // asked for (a test machine may refuse it) and a long client timeout: on a loaded
    // machine the server then waits for a slow client instead of dropping it together
    // with its MIDI bytes.
    // jackd1 runs at most eight servers per machine ("too many servers already active"):
    // with many test processes at once, a server that exits before it took clients is
    // started again once another test's server has ended.
    bool starten() {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty()) return false;
        m_prozess.setProcessChannelMode(QProcess::MergedChannels);
        m_prozess.setStandardOutputFile(m_protokoll, QIODevice::Append);
        // A test process that dies (a crash, ctest's time-out) takes its server with it:
        // an orphaned server would hold one of the machine's eight places for good.
        const pid_t test = ::getpid();
        m_prozess.setChildProcessModifier([test] {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != test) ::_exit(1);
        });
        QDeadlineTimer frist(120000);
        bool freigegeben = false;
        while (!frist.hasExpired()) {
            m_prozess.start(jackd, {QStringLiteral("-n"), m_name,
                                    m_echtzeit ? QStringLiteral("--realtime") : QStringLiteral("--no-realtime"),
                                    QStringLiteral("-t"), QStringLiteral("20000"), QStringLiteral("-d"),
                                    QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000")});
            if (!m_prozess.waitForStarted(10000)) return false;
            const bool bereit = QTest::qWaitFor(
                [this] { return m_prozess.state() != QProcess::Running || nimmtClientsAn(); }, 60000) &&
                                m_prozess.state() == QProcess::Running;
            if (bereit) return true;
            beenden();
            if (!freigegeben && protokoll().find("too many servers already active") != std::string::npos) {
                verwaisteFreigeben(jackd);
                freigegeben = true;
            }
            QTest::qWait(250);
        }
        return false;
    }
    // Ends the server as its user quitting it would; it then gives its place in the
    // machine's list of servers back. Only a server that does not end in time is killed,
    // and its place is then taken back at once under the same name.
    void beenden() {
        if (m_prozess.state() == QProcess::NotRunning) return;
        m_prozess.terminate();
        if (m_prozess.waitForFinished(30000)) return;
        m_prozess.kill();
        m_prozess.waitForFinished(5000);
        freigeben(QStandardPaths::findExecutable(QStringLiteral("jackd")), m_name);
    }
    qint64 pid() const { return m_prozess.processId(); }
    // The end of what the server printed (its refusals name their reason there).
    std::string protokoll() const {
        QFile f(m_protokoll);
        if (!f.open(QIODevice::ReadOnly)) return "(no output of jackd)";
        const QByteArray alles = f.readAll();
        return "jackd said:\n" + alles.right(3000).toStdString();
    }

private:
    // jackd1 keeps at most eight servers in a list of the machine's, and a killed server
    // leaves its entry there; only a server registering under the same name takes a dead
    // entry back. A server of that name is started and ended: it takes the place if the
    // one before is dead, and if it lives it is refused at once and nothing changes.
    static void freigeben(const QString& jackd, const QString& name) {
        if (jackd.isEmpty()) return;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(jackd, {QStringLiteral("-n"), name, QStringLiteral("--no-realtime"), QStringLiteral("-d"),
                        QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000")});
        if (!p.waitForStarted(10000)) return;
        if (p.waitForFinished(1500)) return;  // refused: its namesake still runs
        p.terminate();
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    // The places of test servers that died before they could end (earlier runs killed
    // from outside): their folders are the only trace of their names.
    static void verwaisteFreigeben(const QString& jackd) {
        const QDir ordner(QStringLiteral("/dev/shm/jack-%1").arg(::getuid()));
        for (const QString& name : ordner.entryList({QStringLiteral("kulisso-test-*")}, QDir::Dirs))
            freigeben(jackd, name);
    }

    // Asks the server named in JACK_DEFAULT_SERVER, which is this one while it starts.
    bool nimmtClientsAn() const {
        const QByteArray vorher = qgetenv("JACK_DEFAULT_SERVER");
        qputenv("JACK_DEFAULT_SERVER", m_name.toUtf8());
        bool fehlt = false;
        try {
            const auto probe = rtMidiNeu<RtMidiIn>(RtMidi::UNIX_JACK, "kulisso-probe");
            probe->setErrorCallback([](RtMidiError::Type, const std::string&, void* f) { *static_cast<bool*>(f) = true; },
                                   &fehlt);
            rtMidiGesperrt([&] { probe->getPortCount(); });
        } catch (const RtMidiError&) {
            fehlt = true;
        }
        qputenv("JACK_DEFAULT_SERVER", vorher);
        return !fehlt;
    }

    QString m_name;
    QString m_protokoll;
    bool m_echtzeit = false;
    QProcess m_prozess;
};

// A dummy JACK server for this process alone, started on first use and ended with the
// process. Its name goes into JACK_DEFAULT_SERVER before any JACK client is made, so
// the receiver here and the program's MIDI output both talk to it.
class EigenerJackServer {
public:
    static bool vorhanden() { return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty(); }
    static bool laeuft() { return get().m_bereit; }
    static QString name() { return get().m_name; }
    static std::string protokoll() { return get().m_server.protokoll(); }

private:
    static EigenerJackServer& get() {
        static EigenerJackServer server;
        return server;
    }
    EigenerJackServer()
        : m_name(QStringLiteral("kulisso-test-%1").arg(QCoreApplication::applicationPid())), m_server(m_name) {
        qputenv("JACK_DEFAULT_SERVER", m_name.toUtf8());
        m_bereit = m_server.starten();
    }

    QString m_name;
    JackServerProzess m_server;
    bool m_bereit = false;
};

// While it stands, the JACK clients this process makes go to a second server of that
// name (beside the test's own), and afterwards again to the test's own.
class AndererJackServer {
public:
    explicit AndererJackServer(const QString& name) { qputenv("JACK_DEFAULT_SERVER", name.toUtf8()); }
    ~AndererJackServer() { qputenv("JACK_DEFAULT_SERVER", EigenerJackServer::name().toUtf8()); }
    AndererJackServer(const AndererJackServer&) = delete;
    AndererJackServer& operator=(const AndererJackServer&) = delete;
};

// Fails the test when jackd is missing (scripts/deps installs it; a skip would hide a
// missing install step), the server did not start or the port did not open.
#define JACK_BEREIT(port)                                                                        \
    ASSERT_TRUE(::kulisso::test::EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)"; \
    ASSERT_TRUE((port).bereit()) << "the dummy JACK port did not open: " << (port).fehler() << "\n"          \
                                 << ::kulisso::test::EigenerJackServer::protokoll()

inline std::string jackClientName(const std::string& port) {
    return "kt-" + std::to_string(QCoreApplication::applicationPid()) + "-" + port;
}

// A client of the test's server with one port of the test's own. Under load the dummy
// jackd1 now and then refuses a port registration ("cannot deliver port registration
// request"): the port is then tried again with a new client, a few times, and what
// RtMidi reported is kept for the test's failure message.
template <class M>
class JackPort {
public:
    bool bereit() const { return m_midi && m_fehler.empty() && !m_name.isEmpty(); }
    QString name() const { return m_name; }
    std::string fehler() const { return m_fehler; }

protected:
    // `einrichten` prepares the client before its port opens (callbacks, filters).
    template <class F>
    void oeffnen(const std::string& port, F einrichten) {
        const std::string client = jackClientName(port);
        if (!EigenerJackServer::laeuft()) {
            m_fehler = "the dummy JACK server did not start";
            return;
        }
        for (int versuch = 0; versuch < 5; ++versuch) {
            if (versuch > 0) QTest::qWait(200);
            m_midi.reset();
            m_fehler.clear();
            try {
                m_midi = rtMidiNeu<M>(RtMidi::UNIX_JACK, client);
            } catch (const RtMidiError& e) {
                m_fehler = e.getMessage();
                continue;
            }
            m_midi->setErrorCallback(&JackPort::melden, this);
            rtMidiGesperrt([&] { m_midi->getPortCount(); });  // connects to the server, or reports that none runs
            if (!m_fehler.empty()) continue;
            einrichten(*m_midi);
            rtMidiGesperrt([&] { m_midi->openVirtualPort(port); });
            if (m_fehler.empty()) {
                m_name = QString::fromStdString(client + ":" + port);
                return;
            }
        }
    }
    void schliessen() { m_midi.reset(); }
    RtMidiZeiger<M> m_midi;

private:
    static void melden(RtMidiError::Type, const std::string& text, void* selbst) {
        auto* p = static_cast<JackPort*>(selbst);
        p->m_fehler += (p->m_fehler.empty() ? "" : "; ") + text;
    }
    std::string m_fehler;
    QString m_name;
};

// A JACK output port of the test (a controller, a keyboard, a time-code source).
class JackQuelle : public JackPort<RtMidiOut> {
public:
    explicit JackQuelle(const std::string& port) {
        oeffnen(port, [](RtMidiOut&) {});
    }
    void senden(const QByteArray& b) {
        m_midi->sendMessage(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()));
    }
};

// A JACK input port of the test that keeps every message with its arrival time.
class JackSenke : public JackPort<RtMidiIn> {
public:
    struct Nachricht {
        QByteArray bytes;
        std::chrono::steady_clock::time_point an;
    };
    explicit JackSenke(const std::string& port) {
        oeffnen(port, [this](RtMidiIn& in) {
            in.ignoreTypes(false, false, true);  // system exclusive and time code are wanted
            in.setCallback(&JackSenke::empfangen, this);
        });
    }
    // JACK's thread may deliver until the port is closed: close it before the list goes.
    ~JackSenke() { schliessen(); }
    JackSenke(const JackSenke&) = delete;
    JackSenke& operator=(const JackSenke&) = delete;
    QList<Nachricht> nachrichten() {
        std::lock_guard l(m_mutex);
        return m_nachrichten;
    }
    QList<QByteArray> bytes() {
        QList<QByteArray> r;
        for (const Nachricht& n : nachrichten()) r << n.bytes;
        return r;
    }
    void leeren() {
        std::lock_guard l(m_mutex);
        m_nachrichten.clear();
    }
    template <class F>
    bool warteBis(F bedingung, int ms = 30000) {
        return kulisso::test::warteBis([&] { return bedingung(nachrichten()); }, ms);
    }

private:
    // Runs on JACK's thread.
    static void empfangen(double, std::vector<unsigned char>* m, void* selbst) {
        auto* s = static_cast<JackSenke*>(selbst);
        const auto jetzt = std::chrono::steady_clock::now();
        std::lock_guard l(s->m_mutex);
        s->m_nachrichten.append({QByteArray(reinterpret_cast<const char*>(m->data()), qsizetype(m->size())), jetzt});
    }
    std::mutex m_mutex;
    QList<Nachricht> m_nachrichten;
};

// Waits until the program's MIDI remote listens on `port`. The remote's own port may
// meet the same refusal of the dummy server as a port of the test; it then reports a
// failure, and the remote is switched off and on again, at most twice. The result names
// every failure and what the server printed.
template <class State>
::testing::AssertionResult fernbedienungHoert(State& s, const QString& port, int ms = 30000) {
    std::string berichte;
    for (int versuch = 0; versuch < 3; ++versuch) {
        if (versuch > 0) {
            s.setMidiCtrlEnabled(false);
            QTest::qWait(200);
            s.setMidiCtrlEnabled(true);
        }
        (void)kulisso::test::warteBis(
            [&] { return (s.midiIn && s.midiIn->geraet() == port) || s.midiCtrlFehler.has_value(); }, ms);
        if (s.midiIn && s.midiIn->geraet() == port && !s.midiCtrlFehler) return ::testing::AssertionSuccess();
        berichte += "\n  " + (s.midiCtrlFehler ? s.midiCtrlFehler->toStdString() : std::string("no answer in time"));
    }
    return ::testing::AssertionFailure() << "the MIDI remote does not listen on " << port.toStdString() << ":"
                                         << berichte << "\n" << EigenerJackServer::protokoll();
}

}  // namespace kulisso::test
