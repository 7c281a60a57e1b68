// From the start of the real program to its first picture on the screen, under Xvfb:
// the program is started with a large production (5,000 cues in 200 scenes, prompt-book
// marks, rehearsal notes, photos) and a second one of the same size in its store, and
// in the same run, in turns, with a store holding one empty production. The time runs
// from just before the process is started to the first frame the program hands the
// X server (seen by a library preloaded into it); each start is a fresh process on the
// same folders, ended by SIGTERM as a logout ends it. The same library notes when the
// program first maps a window: from then until the first frame the window stands on the
// screen without a picture of its own.
// Goals: under 1 s for the large production and at most 1.3 x the empty one; the window
// mapped with its first frame: blank at most as long as the first frame takes to paint
// once everything is built, which the empty store's start shows (the goal: within
// 50 ms, in every start of both).
// Counters, over five pairs of starts (bench/gepaart.h), the order within a pair
// alternating: boden_ms (the empty store's start, median), gross_ms (the large one's,
// median) and verhaeltnis (the median of large / empty within a pair); leer_gross_ms
// and leer_boden_ms (the longest blank of each), erreicht_leer (1 when both are within
// the goal).

#include "../gepaart.h"
#include "../providers/grosse_produktion.h"

#include "models/production.h"
#include "providers/app_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kulisso;

namespace {

using Uhr = std::chrono::steady_clock;

constexpr double kZielLeerMs = 50;

void startSchlafen(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Xvfb on a display it picks itself.
class StartX {
public:
    bool starten() {
        int rohr[2];
        if (::pipe(rohr) != 0) return false;
        p_.setProgram(QStringLiteral("Xvfb"));
        p_.setArguments({"-displayfd", QString::number(rohr[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        p_.setChildProcessModifier([fd = rohr[1]] { ::fcntl(fd, F_SETFD, 0); });
        p_.start();
        ::close(rohr[1]);
        QByteArray nummer;
        if (p_.waitForStarted(10000)) {
            char c = 0;
            while (::read(rohr[0], &c, 1) == 1 && c != '\n') nummer += c;
        }
        ::close(rohr[0]);
        if (nummer.isEmpty()) return false;
        anzeige_ = ":" + QString::fromLatin1(nummer);
        return true;
    }
    ~StartX() {
        p_.terminate();
        if (!p_.waitForFinished(5000)) p_.kill();
        p_.waitForFinished(5000);
    }
    const QString& anzeige() const { return anzeige_; }

private:
    QProcess p_;
    QString anzeige_;
};

// The program's folders with a store made by the state itself.
class StartOrdner {
public:
    // `gross`: the large production (current) and a second one; else one empty production.
    bool vorbereiten(bool gross) {
        if (!wurzel_.isValid()) return false;
        for (const char* o : {"daten", "home", "config", "data", "cache", "laufzeit", "tmp"}) QDir().mkpath(wurzel_.filePath(o));
        QFile::setPermissions(wurzel_.filePath("laufzeit"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        {
            QSettings s(wurzel_.filePath("config/Kulisso/Kulisso.conf"), QSettings::IniFormat);
            s.setValue(QStringLiteral("onboarding_seen_v1"), true);
            s.sync();
        }
        AppState s(wurzel_.filePath("daten"));
        s.init();
        if (gross) {
            Production a = grosseProduktion(0);
            Production b = grosseProduktion(1);
            const QString id = a.id;
            s.productions = {std::move(a), std::move(b)};
            s.currentProd = id;
            s.currentSceneId = s.productions.first().scenes.first().id;
        } else {
            s.newProduction(QStringLiteral("Leer"));
            const QString id = s.currentProd;
            s.productions.removeIf([&](const Production& p) { return p.id != id; });
        }
        s._save();
        s.flushPendingSave();
        const bool ok = s.vorDemBeenden();
        s.dispose();
        return ok;
    }

    struct Start {
        double ms = 0;      // from just before the process starts to its first frame
        double leerMs = 0;  // from its first map of a window to that frame
    };

    // One start; empty when no frame came within a minute.
    std::optional<Start> einmal(const QString& anzeige) {
        const QString marke = wurzel_.filePath("erstes_bild");
        QFile::remove(marke);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("DISPLAY"), anzeige);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("KULISSO_DATEN"), wurzel_.filePath("daten"));
        env.insert(QStringLiteral("HOME"), wurzel_.filePath("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), wurzel_.filePath("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), wurzel_.filePath("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), wurzel_.filePath("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), wurzel_.filePath("laufzeit"));
        env.insert(QStringLiteral("TMPDIR"), wurzel_.filePath("tmp"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ERSTES_BILD));
        env.insert(QStringLiteral("ERSTES_BILD_DATEI"), marke);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(wurzel_.path());
        const Uhr::time_point start = Uhr::now();
        p.start(QStringLiteral(KULISSO_PROGRAMM), {});
        if (!p.waitForStarted(20000)) return std::nullopt;
        std::optional<Start> ms;
        const Uhr::time_point frist = start + std::chrono::seconds(60);
        const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        while (Uhr::now() < frist && p.state() == QProcess::Running) {
            QFile f(marke);
            if (f.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> zahlen = f.readAll().simplified().split(' ');
                const long long bild = zahlen.value(0).toLongLong(), karte = zahlen.value(1).toLongLong();
                // A frame without a map before it was never blank.
                ms = Start{double(bild - startNs) / 1e6, karte > 0 ? double(bild - karte) / 1e6 : 0.0};
                break;
            }
            startSchlafen(5);
        }
        // Ended as a logout ends it, so the next start finds a run that ended cleanly
        // (a killed one would count as a crash).
        startSchlafen(500);
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(10000);
        }
        return ms;
    }

private:
    QTemporaryDir wurzel_;
};

struct StartUmgebung {
    StartX x;
    StartOrdner leer, gross;
    bool bereit = false;
};

StartUmgebung* startUmgebung() {
    static std::unique_ptr<StartUmgebung> u = [] {
        auto v = std::make_unique<StartUmgebung>();
        v->bereit = v->x.starten() && v->leer.vorbereiten(false) && v->gross.vorbereiten(true);
        // One start of each that is not counted: the program's files and the stores are
        // read from the page cache alike in every counted start.
        if (v->bereit) v->bereit = v->leer.einmal(v->x.anzeige()) && v->gross.einmal(v->x.anzeige());
        return v;
    }();
    return u.get();
}

void BM_StartBisErstesBild(benchmark::State& st) {
    StartUmgebung* u = startUmgebung();
    if (!u->bereit) {
        st.SkipWithError("Xvfb or the program's folders are not available");
        return;
    }
    // In pairs (bench/gepaart.h): the empty store's start and the large one's side by
    // side, in turns which first, so that both meet the same load of the machine; the
    // ratio is the median of the pairs'.
    bool fehlt = false;
    std::vector<double> grosse;
    double leerGross = 0, leerBoden = 0;
    const auto start = [&](StartOrdner& o, std::vector<double>* merken, double& leer) {
        const std::optional<StartOrdner::Start> s = o.einmal(u->x.anzeige());
        if (!s) {
            fehlt = true;
            return 0.0;
        }
        if (merken) merken->push_back(s->ms);
        leer = std::max(leer, s->leerMs);
        return s->ms / 1000.0;
    };
    bench::gepaart(
        st, [&] { return start(u->leer, nullptr, leerBoden); }, [&] { return start(u->gross, &grosse, leerGross); });
    if (fehlt) {
        st.SkipWithError("the program showed no frame within a minute");
        return;
    }
    // The first large start only measured the block size.
    if (!grosse.empty()) grosse.erase(grosse.begin());
    st.counters["gross_ms"] = bench::gpMedian(grosse);
    st.counters["leer_gross_ms"] = leerGross;
    st.counters["leer_boden_ms"] = leerBoden;
    st.counters["ziel_leer_ms"] = kZielLeerMs;
    st.counters["erreicht_leer"] = leerGross <= kZielLeerMs && leerBoden <= kZielLeerMs ? 1 : 0;
}
BENCHMARK(BM_StartBisErstesBild)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The driver shows nothing; the state that writes the stores reads preferences of
    // its own.
    QTemporaryDir eigene;
    qputenv("XDG_CONFIG_HOME", eigene.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
