#pragma once
// MIDI ports of a test on a dummy JACK server of the test process's own: a source
// that sends to the program's inputs, and a sink that keeps what the program sends.
// Both select RtMidi's JACK API explicitly.

#include "services/showcontrol/midi_faden.h"

#include <RtMidi.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace kulisso::test {

// A dummy JACK server for this process alone, started on first use and ended with the
// process. Its name goes into JACK_DEFAULT_SERVER before any JACK client is made, so
// the receiver here and the program's MIDI output both talk to it.
class EigenerJackServer {
public:
    static bool vorhanden() { return !QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty(); }
    static bool laeuft() {
        static EigenerJackServer server;
        return server.m_bereit;
    }

private:
    EigenerJackServer() {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty()) return;
        const QString name = QStringLiteral("kulisso-test-%1").arg(QCoreApplication::applicationPid());
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        // No realtime scheduling (a test machine may refuse it) and a long client timeout:
        // on a loaded machine the server then waits for a slow client instead of
        // dropping it together with its MIDI bytes.
        // jackd1 runs at most eight servers per machine ("too many servers already
        // active"): with many test processes at once, a server that exits before it
        // took clients is started again once another test's server has ended.
        QDeadlineTimer frist(120000);
        while (!frist.hasExpired()) {
            m_prozess.start(jackd, {QStringLiteral("-n"), name, QStringLiteral("--no-realtime"), QStringLiteral("-t"),
                                    QStringLiteral("20000"), QStringLiteral("-d"), QStringLiteral("dummy"),
                                    QStringLiteral("-r"), QStringLiteral("48000")});
            if (!m_prozess.waitForStarted(10000)) return;
            m_bereit = QTest::qWaitFor(
                [this] { return m_prozess.state() != QProcess::Running || nimmtClientsAn(); }, 60000) &&
                       m_prozess.state() == QProcess::Running;
            if (m_bereit) return;
            m_prozess.kill();
            m_prozess.waitForFinished(5000);
            QTest::qWait(250);
        }
    }
    ~EigenerJackServer() {
        m_prozess.terminate();
        if (!m_prozess.waitForFinished(5000)) m_prozess.kill();
    }
    static bool nimmtClientsAn() {
        bool fehlt = false;
        try {
            const auto probe = rtMidiNeu<RtMidiIn>(RtMidi::UNIX_JACK, "kulisso-probe");
            probe->setErrorCallback([](RtMidiError::Type, const std::string&, void* f) { *static_cast<bool*>(f) = true; },
                                   &fehlt);
            probe->getPortCount();
        } catch (const RtMidiError&) {
            return false;
        }
        return !fehlt;
    }

    QProcess m_prozess;
    bool m_bereit = false;
};

// Fails the test when jackd is missing (scripts/deps installs it; a skip would hide a
// missing install step) or the server did not start.
#define JACK_BEREIT(port)                                                                        \
    ASSERT_TRUE(::kulisso::test::EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)"; \
    ASSERT_TRUE((port).bereit()) << "the dummy JACK server did not start"

inline std::string jackClientName(const std::string& port) {
    return "kt-" + std::to_string(QCoreApplication::applicationPid()) + "-" + port;
}

// A JACK output port of the test (a controller, a keyboard, a time-code source).
class JackQuelle {
public:
    explicit JackQuelle(const std::string& port) {
        const std::string client = jackClientName(port);
        if (!EigenerJackServer::laeuft()) return;
        try {
            m_out = rtMidiNeu<RtMidiOut>(RtMidi::UNIX_JACK, client);
        } catch (const RtMidiError&) {
            return;
        }
        m_out->setErrorCallback(&JackQuelle::fehler, this);
        m_out->getPortCount();  // connects to the server, or reports that none runs
        if (m_serverFehlt) return;
        m_out->openVirtualPort(port);
        m_name = QString::fromStdString(client + ":" + port);
    }
    bool bereit() const { return m_out && !m_serverFehlt && !m_name.isEmpty(); }
    QString name() const { return m_name; }
    void senden(const QByteArray& b) {
        m_out->sendMessage(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()));
    }

private:
    static void fehler(RtMidiError::Type, const std::string& text, void* selbst) {
        if (text.find("not running") != std::string::npos || text.find("JACK server") != std::string::npos)
            static_cast<JackQuelle*>(selbst)->m_serverFehlt = true;
    }
    RtMidiZeiger<RtMidiOut> m_out;
    bool m_serverFehlt = false;
    QString m_name;
};

// A JACK input port of the test that keeps every message with its arrival time.
class JackSenke {
public:
    struct Nachricht {
        QByteArray bytes;
        std::chrono::steady_clock::time_point an;
    };
    explicit JackSenke(const std::string& port) {
        const std::string client = jackClientName(port);
        if (!EigenerJackServer::laeuft()) return;
        try {
            m_in = rtMidiNeu<RtMidiIn>(RtMidi::UNIX_JACK, client);
        } catch (const RtMidiError&) {
            return;
        }
        m_in->setErrorCallback(&JackSenke::fehler, this);
        m_in->getPortCount();
        if (m_serverFehlt) return;
        m_in->ignoreTypes(false, false, true);  // system exclusive and time code are wanted
        m_in->setCallback(&JackSenke::empfangen, this);
        m_in->openVirtualPort(port);
        m_name = QString::fromStdString(client + ":" + port);
    }
    // JACK's thread may deliver until the port is closed: close it before the list goes.
    ~JackSenke() { m_in.reset(); }
    JackSenke(const JackSenke&) = delete;
    JackSenke& operator=(const JackSenke&) = delete;
    bool bereit() const { return m_in && !m_serverFehlt && !m_name.isEmpty(); }
    QString name() const { return m_name; }
    QList<Nachricht> nachrichten() {
        std::lock_guard l(m_mutex);
        return m_nachrichten;
    }
    void leeren() {
        std::lock_guard l(m_mutex);
        m_nachrichten.clear();
    }
    template <class F>
    bool warteBis(F bedingung, int ms = 10000) {
        return QTest::qWaitFor([&] { return bedingung(nachrichten()); }, ms);
    }

private:
    static void fehler(RtMidiError::Type, const std::string& text, void* selbst) {
        if (text.find("not running") != std::string::npos || text.find("JACK server") != std::string::npos)
            static_cast<JackSenke*>(selbst)->m_serverFehlt = true;
    }
    // Runs on JACK's thread.
    static void empfangen(double, std::vector<unsigned char>* m, void* selbst) {
        auto* s = static_cast<JackSenke*>(selbst);
        const auto jetzt = std::chrono::steady_clock::now();
        std::lock_guard l(s->m_mutex);
        s->m_nachrichten.append({QByteArray(reinterpret_cast<const char*>(m->data()), qsizetype(m->size())), jetzt});
    }
    RtMidiZeiger<RtMidiIn> m_in;
    bool m_serverFehlt = false;
    QString m_name;
    std::mutex m_mutex;
    QList<Nachricht> m_nachrichten;
};

}  // namespace kulisso::test
