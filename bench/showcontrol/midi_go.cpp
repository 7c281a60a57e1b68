// Time from a note-on that a JACK port sends (`sendMessage`) to the GO datagram read
// by a loopback receiver: the MIDI remote (mapping "go") puts the action on the state's
// signal, a handler standing in for the performance runner calls `fireCueExternal` for
// a QLab target. The floor in the same run: a bare RtMidiIn on the same port whose
// callback posts a raw sendto of the same OSC bytes to the main loop. Reports p50 and
// p99 in microseconds over 1,000 presses each. It starts a dummy JACK server of its own
// with a short period (`jackd -d dummy -p 64`) under a name no other process uses; the
// name goes into JACK_DEFAULT_SERVER for the server and for every client here (jackd
// crashed when only the clients had it).
#include "loopback_ziel.h"
#include "providers/app_state.h"
#include "services/showcontrol/midi_in.h"
#include "utils/showcontrol/osc.h"

#include "services/showcontrol/midi_faden.h"

#include <RtMidi.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>
#include <vector>

using namespace kulisso;

namespace {

using Uhr = std::chrono::steady_clock;

qint64 jetztNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Uhr::now().time_since_epoch()).count(); }

// A UDP receiver on 127.0.0.1 read by a thread of its own, which stamps each arrival.
struct Empfaenger {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in adresse{};
    std::atomic<qint64> angekommenNs{0};
    std::atomic<int> anzahl{0};
    std::atomic<bool> ende{false};
    std::thread leser;
    Empfaenger() {
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof adresse;
        ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), l);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &l);
        timeval frist{0, 100'000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
        leser = std::thread([this] {
            char puffer[2048];
            while (!ende) {
                if (::recv(fd, puffer, sizeof puffer, 0) > 0) {
                    angekommenNs = jetztNs();
                    ++anzahl;
                }
            }
        });
    }
    ~Empfaenger() {
        ende = true;
        leser.join();
        ::close(fd);
    }
    quint16 port() const { return ntohs(adresse.sin_port); }
};

// A dummy JACK server of this process alone, ended with it.
class JackServer {
public:
    // An empty text when it runs and takes clients, else why not.
    std::string starten() {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty()) return "jackd is missing (scripts/deps --test)";
        const QString name = QStringLiteral("kulisso-bench-%1").arg(QCoreApplication::applicationPid());
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("JACK_DEFAULT_SERVER"), name);
        m_prozess.setProcessEnvironment(umgebung);
        m_prozess.setProcessChannelMode(QProcess::MergedChannels);
        // A benchmark killed from outside takes its server with it: an orphaned jackd1
        // would hold one of the machine's eight server places for good.
        const pid_t bench = ::getpid();
        m_prozess.setChildProcessModifier([bench] {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != bench) ::_exit(1);
        });
        m_prozess.start(jackd, {QStringLiteral("-n"), name, QStringLiteral("--no-realtime"), QStringLiteral("-t"),
                                QStringLiteral("20000"), QStringLiteral("-d"), QStringLiteral("dummy"),
                                QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                                QStringLiteral("64")});
        if (!m_prozess.waitForStarted(10000)) return "jackd did not start";
        const QDeadlineTimer frist(60000);
        while (!frist.hasExpired()) {
            if (m_prozess.state() != QProcess::Running)
                return "jackd ended: " + m_prozess.readAll().right(2000).toStdString();
            if (nimmtClientsAn()) return {};
            QThread::msleep(100);
        }
        return "jackd took no client within 60 s";
    }
    ~JackServer() {
        if (m_prozess.state() == QProcess::NotRunning) return;
        m_prozess.terminate();
        if (!m_prozess.waitForFinished(5000)) m_prozess.kill();
        m_prozess.waitForFinished(5000);
    }

private:
    static bool nimmtClientsAn() {
        bool fehlt = false;
        try {
            const auto probe = rtMidiNeu<RtMidiIn>(RtMidi::UNIX_JACK, "kulisso-probe");
            probe->setErrorCallback(
                [](RtMidiError::Type, const std::string&, void* f) { *static_cast<bool*>(f) = true; }, &fehlt);
            rtMidiGesperrt([&] { probe->getPortCount(); });
        } catch (const RtMidiError&) {
            return false;
        }
        return !fehlt;
    }
    QProcess m_prozess;
};

// The test's controller: a JACK output port.
struct Pedal {
    RtMidiZeiger<RtMidiOut> out;
    QString name;
    Pedal() {
        const std::string client = "kb-" + std::to_string(QCoreApplication::applicationPid());
        out = rtMidiNeu<RtMidiOut>(RtMidi::UNIX_JACK, client);
        rtMidiGesperrt([&] { out->openVirtualPort("pedal"); });
        name = QString::fromStdString(client + ":pedal");
    }
    void druecken() {
        const unsigned char b[3] = {0x90, 36, 100};
        out->sendMessage(b, 3);
    }
};

// Presses 1,000 times; each time from the send to the datagram's arrival.
void messen(benchmark::State& state, Pedal& pedal, Empfaenger& e) {
    std::vector<double> us;
    for (auto _ : state) {
        const int vorher = e.anzahl;
        const qint64 t0 = jetztNs();
        pedal.druecken();
        QElapsedTimer frist;
        frist.start();
        while (e.anzahl == vorher && frist.elapsed() < 2000) QCoreApplication::processEvents();
        if (e.anzahl == vorher) {
            state.SkipWithError("no datagram within 2 s");
            return;
        }
        const double d = double(e.angekommenNs - t0) / 1e9;
        state.SetIterationTime(d);
        us.push_back(d * 1e6);
        // Let the completions and the delayed socket closes run between presses.
        QElapsedTimer p;
        p.start();
        while (p.nsecsElapsed() < 1'000'000) QCoreApplication::processEvents();
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

bool warteBis(const std::function<bool()>& f) {
    QElapsedTimer t;
    t.start();
    while (!f()) {
        if (t.elapsed() > 10000) return false;
        QCoreApplication::processEvents();
    }
    return true;
}

void BM_MidiGoFernbedienung(benchmark::State& state) {
    Pedal pedal;
    Empfaenger e;
    AppState s;
    const Cue cue = bench::audioZielEinrichten(s, e.port());
    QObject::connect(&s, &AppState::midiActionStream, &s, [&](const QString& a) {
        if (a == u"go") s.fireCueExternal(cue);
    });
    s.midiCtrlMap.insert(QStringLiteral("go"), QStringLiteral("n36"));
    s.midiCtrlPort = pedal.name;
    s.setMidiCtrlEnabled(true);
    if (!warteBis([&] { return s.midiIn && s.midiIn->geraet() == pedal.name; })) {
        state.SkipWithError("the remote did not open the JACK port");
        return;
    }
    messen(state, pedal, e);
}

void BM_MidiRohesSendto(benchmark::State& state) {
    Pedal pedal;
    Empfaenger e;
    const QByteArray daten = oscMessage(QStringLiteral("/cue/12/start"));
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    struct Ziel {
        int fd;
        QByteArray daten;
        sockaddr_in adresse;
    } ziel{fd, daten, e.adresse};
    const auto in = rtMidiNeu<RtMidiIn>(RtMidi::UNIX_JACK, "kb-boden");
    in->setCallback(
        [](double, std::vector<unsigned char>*, void* z) {
            auto* ziel = static_cast<Ziel*>(z);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [ziel] {
                    ::sendto(ziel->fd, ziel->daten.constData(), size_t(ziel->daten.size()), 0,
                             reinterpret_cast<const sockaddr*>(&ziel->adresse), sizeof ziel->adresse);
                },
                Qt::QueuedConnection);
        },
        &ziel);
    rtMidiGesperrt([&] {
        for (unsigned i = 0; i < in->getPortCount(); ++i)
            if (QString::fromStdString(in->getPortName(i)) == pedal.name) in->openPort(i, "boden");
    });
    if (!in->isPortOpen()) {
        state.SkipWithError("the floor's port did not open");
        return;
    }
    messen(state, pedal, e);
    in->closePort();
    ::close(fd);
}

BENCHMARK(BM_MidiGoFernbedienung)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidiRohesSendto)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    JackServer server;
    if (const std::string fehler = server.starten(); !fehler.empty()) {
        fprintf(stderr, "bench_midi_go: %s\n", fehler.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
