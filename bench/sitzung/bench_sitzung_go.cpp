// A GO claim in a live session: a host and ten guests in one process on loopback. One
// guest claims; measured until the host and the nine other guests hold the claim.
// Floor: a raw WebSocket client sends the session's claim text to a raw server that
// forwards it to nine raw clients: the same socket kind, the same frame, the same one
// thread, with TCP_NODELAY on every socket as the session sets it. Both run in the same
// process and in the same run, in pairs of blocks of 25, so that a floor and a case side
// by side meet the same load. Each device claims at most once per 50 ms, a hand's pace
// (the host folds faster claims of one guest into its next turn). Goal: p50 within 1.5x
// of the floor, p99 within 2x the floor's plus 0.5 ms. Counters: p50_us, p99_us and
// boden_p50_us, boden_p99_us over every claim of the run; p50_x and p99_x their ratios;
// p99_ziel_x the case's p99 over 2x the floor's plus 0.5 ms (goal <= 1); verhaeltnis the
// median over the pairs of the ratio of their blocks' medians.
// One more row, the floor with Qt's defaults (Nagle on), shows what the option saves.
//
// Also a flood of large session messages at the host: a guest (a Python client, its own
// process) sends 60 notes of 900 KB as fast as it can. Measured on the host's event
// loop, which also runs GO: the longest gap between two turns of a 1 ms timer while the
// flood is read, and the 99th percentile of the gaps; and the time one such note takes
// to parse, which is what each note held the loop for when the parse ran there (ms).
//
// And a flood of GO claims: a guest (the Python client) claims as fast as it can for 5 s
// while another guest listens. Counters: claims_pro_s, what the flood sent; weiter_pro_s,
// the claims the listener was passed; haupt_last_pct, the host thread's processor time
// over the flood's wall time; luecke_max_ms and luecke_p99_ms of a 1 ms timer on the
// host's loop as above; hand_claim_us, how long a claim of the listener took to reach the
// host while the flood ran (the median of 20); nachlauf_s, how long the host went on
// with the flood after the guest had stopped sending.

#include "../gepaart.h"
#include "models/json_lesen.h"
#include "services/sitzung/sync_felder.h"
#include "services/sitzung/sync_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <time.h>

namespace kulisso {
namespace {

constexpr int kClaims = 1000;
// Pairs of blocks, floor and case in turns which first: 1,000 claims of each.
constexpr int kPaare = 40;
constexpr int kJeBlock = 25;
constexpr int kAnlauf = 20;  // claims of each kind before anything is measured

// Until `f` holds (false after 30 s). The loop sleeps until a socket or timer has
// something for it, as the program's own loop does: spinning on the loop cost the floor
// without TCP_NODELAY, whose frames wait out the delayed acknowledgement, some 50 s of
// processor time per run. Both sides of the comparison wait the same way; a timer wakes
// the loop now and then so the deadline is seen without a socket event.
template <class F>
bool sitzungBenchWarte(F f) {
    QElapsedTimer t;
    t.start();
    QTimer wecker;
    wecker.start(100);
    while (!f()) {
        if (t.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Each device claims at a hand's pace: the host folds one guest's claims that come
// faster into its next turn, which is not what a claim's way through the session costs.
// The floor's clients keep the same pace, so both meet the same load. Not measured.
struct HandTakt {
    std::vector<QElapsedTimer> zuletzt = std::vector<QElapsedTimer>(10);
    void vor(size_t wer) {
        QElapsedTimer& t = zuletzt[wer];
        if (t.isValid() && t.elapsed() < SyncService::kClaimAbstandMs) {
            QEventLoop pause;
            QTimer::singleShot(int(SyncService::kClaimAbstandMs - t.elapsed()) + 1, &pause, &QEventLoop::quit);
            pause.exec();
        }
        t.start();
    }
};

double quantil(std::vector<double> us, double q) {
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    return us[std::min(us.size() - 1, size_t(double(us.size()) * q))];
}

void quantile(benchmark::State& state, const std::vector<double>& us) {
    state.counters["p50_us"] = quantil(us, 0.5);
    state.counters["p99_us"] = quantil(us, 0.99);
}

// The session: a host and ten guests that have all joined.
struct Sitzung {
    SyncService host;
    std::vector<std::unique_ptr<SyncService>> gaeste;
    int naechster = 0;
    HandTakt takt;

    bool aufbauen() {
        host.startHost({}, QStringLiteral("Host"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, 0);
        for (int i = 0; i < 10; ++i) {
            gaeste.push_back(std::make_unique<SyncService>());
            gaeste.back()->_gastStarten(QStringLiteral("127.0.0.1"), {}, host.port, QStringLiteral("G%1").arg(i),
                                        QStringLiteral("licht"));
        }
        return sitzungBenchWarte([&] {
            for (auto& g : gaeste)
                if (g->users().size() != 11) return false;
            return true;
        });
    }

    // The next guest in turn claims; microseconds until every device holds the claim,
    // a negative number when it did not arrive.
    double claim() {
        const size_t welcher = size_t(naechster++ % 10);
        takt.vor(welcher);
        SyncService& wer = *gaeste[welcher];
        QElapsedTimer t;
        t.start();
        wer.claimLiveCaller();
        const QString id = wer.me->id;
        const int64_t nr = wer.fahrerNummer;
        if (!sitzungBenchWarte([&] {
                if (host.fahrerId != id || host.fahrerNummer != nr) return false;
                for (auto& g : gaeste)
                    if (g->fahrerId != id || g->fahrerNummer != nr) return false;
                return true;
            }))
            return -1;
        return double(t.nsecsElapsed()) / 1000.0;
    }

    // The text a guest sends for its claim (what claimLiveCaller sends, at the session's
    // current counter and clock).
    QString claimText() const {
        const SyncService& g = *gaeste[0];
        Json m = Json::object();
        m["type"] = "caller_claim";
        m["userId"] = jText(g.me->id);
        m["fn"] = host.fahrerNummer + 1;
        m["fz"] = QDateTime::currentMSecsSinceEpoch();
        m["fi"] = jText(g.me->id);
        return sitzung_feld::alsText(m);
    }
};

// The floor: a raw server that forwards each text to every other of ten raw clients.
struct Boden {
    // The connections are taken on a TCP server of its own and handed to the WebSocket
    // server, as the session's host does, so that the option is set on the very socket
    // that carries the frames (a WebSocket that was handed its socket has it as no child).
    QTcpServer tcpServer;
    QWebSocketServer server{QStringLiteral("boden"), QWebSocketServer::NonSecureMode};
    std::vector<QWebSocket*> verbunden;
    std::vector<std::unique_ptr<QWebSocket>> clients;
    std::vector<int> empfangen = std::vector<int>(10, 0);
    int naechster = 0;
    HandTakt takt;

    bool aufbauen(bool ohneVerzoegerung) {
        tcpServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&tcpServer, &QTcpServer::newConnection, [this, ohneVerzoegerung] {
            while (QTcpSocket* s = tcpServer.nextPendingConnection()) {
                if (ohneVerzoegerung) s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                server.handleConnection(s);
            }
        });
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (server.hasPendingConnections()) {
                QWebSocket* v = server.nextPendingConnection();
                verbunden.push_back(v);
                QObject::connect(v, &QWebSocket::textMessageReceived, [this, v](const QString& t) {
                    for (QWebSocket* w : verbunden)
                        if (w != v) w->sendTextMessage(t);
                });
            }
        });
        for (int i = 0; i < 10; ++i) {
            clients.push_back(std::make_unique<QWebSocket>());
            QWebSocket* c = clients.back().get();
            QObject::connect(c, &QWebSocket::textMessageReceived, [this, i] { ++empfangen[size_t(i)]; });
            QObject::connect(c, &QWebSocket::connected, [c, ohneVerzoegerung] {
                if (auto* tcp = c->findChild<QTcpSocket*>(); tcp && ohneVerzoegerung)
                    tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            });
            c->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(tcpServer.serverPort())));
        }
        // Both ends: a frame sent before its client has its handshake answered is dropped.
        return sitzungBenchWarte([&] {
            return verbunden.size() == 10 && std::all_of(clients.begin(), clients.end(), [](const auto& c) {
                       return c->state() == QAbstractSocket::ConnectedState;
                   });
        });
    }

    // The next client in turn sends `rahmen`; microseconds until the nine others have it,
    // a negative number when it did not arrive.
    double frame(const QString& rahmen) {
        const size_t wer = size_t(naechster++ % 10);
        takt.vor(wer);
        const std::vector<int> vorher = empfangen;
        QElapsedTimer t;
        t.start();
        clients[wer]->sendTextMessage(rahmen);
        if (!sitzungBenchWarte([&] {
                for (size_t k = 0; k < 10; ++k)
                    if (k != wer && empfangen[k] == vorher[k]) return false;
                return true;
            }))
            return -1;
        return double(t.nsecsElapsed()) / 1000.0;
    }
};

void BM_SitzungGoClaim(benchmark::State& state) {
    Sitzung sitzung;
    Boden boden;
    if (!sitzung.aufbauen()) {
        state.SkipWithError("guests did not join");
        return;
    }
    if (!boden.aufbauen(true)) {
        state.SkipWithError("clients did not connect");
        return;
    }
    const QString rahmen = sitzung.claimText();
    for (int i = 0; i < kAnlauf; ++i)
        if (sitzung.claim() < 0 || boden.frame(rahmen) < 0) {
            state.SkipWithError("a claim or frame did not reach every device");
            return;
        }
    // Blocks of a fixed count rather than gepaart's 20 ms: one claim stalled by the load
    // in its probe would size every block of the run at a few claims.
    std::vector<double> fall, bodenZeiten, verhaeltnisse;
    bool bodenZuerst = true;
    for (auto _ : state) {
        std::vector<double> f, b;
        for (int seite = 0; seite < 2; ++seite) {
            const bool jetztBoden = (seite == 0) == bodenZuerst;
            for (int i = 0; i < kJeBlock; ++i) {
                const double us = jetztBoden ? boden.frame(rahmen) : sitzung.claim();
                if (us < 0) {
                    state.SkipWithError("a claim or frame did not reach every device");
                    return;
                }
                (jetztBoden ? b : f).push_back(us);
            }
        }
        bodenZuerst = !bodenZuerst;
        double summe = 0;
        for (double us : f) summe += us;
        state.SetIterationTime(summe / 1e6 / double(f.size()));
        verhaeltnisse.push_back(bench::gpMedian(f) / bench::gpMedian(b));
        fall.insert(fall.end(), f.begin(), f.end());
        bodenZeiten.insert(bodenZeiten.end(), b.begin(), b.end());
    }
    quantile(state, fall);
    const double b50 = quantil(bodenZeiten, 0.5), b99 = quantil(bodenZeiten, 0.99);
    state.counters["boden_p50_us"] = b50;
    state.counters["boden_p99_us"] = b99;
    state.counters["p50_x"] = b50 > 0 ? quantil(fall, 0.5) / b50 : 0;
    state.counters["p99_x"] = b99 > 0 ? quantil(fall, 0.99) / b99 : 0;
    state.counters["p99_ziel_x"] = quantil(fall, 0.99) / (2 * b99 + 500);
    state.counters["verhaeltnis"] = bench::gpMedian(verhaeltnisse);
    state.counters["claims"] = double(fall.size());
}

// The floor alone with Qt's defaults (Nagle on): what TCP_NODELAY saves.
void BM_SitzungGoBodenNagle(benchmark::State& state) {
    Boden boden;
    if (!boden.aufbauen(false)) {
        state.SkipWithError("clients did not connect");
        return;
    }
    // A claim text of the session's size.
    const QString rahmen = QStringLiteral(R"({"fi":"G0_1700000000000","fn":1234,"fz":1700000000000,"type":"caller_claim","userId":"G0_1700000000000"})");
    std::vector<double> zeiten;
    for (auto _ : state) {
        zeiten.clear();
        for (int i = 0; i < kClaims; ++i) {
            const double us = boden.frame(rahmen);
            if (us < 0) {
                state.SkipWithError("a frame did not reach every client");
                return;
            }
            zeiten.push_back(us);
        }
    }
    quantile(state, zeiten);
}

BENCHMARK(BM_SitzungGoClaim)->Iterations(kPaare)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SitzungGoBodenNagle)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kNotizen = 60;

void BM_SitzungNachrichtenFlut(benchmark::State& state) {
    SyncService host;
    host.startHost(QStringLiteral("4711"), QStringLiteral("Host"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, 0);
    int notizen = 0;
    host.onNoteAdded = [&](const RehearsalNote&) { ++notizen; };
    std::vector<double> luecken;
    double parseMs = 0;
    for (auto _ : state) {
        notizen = 0;
        luecken.clear();
        QProcess flut;
        flut.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flut.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FLUT_SKRIPT), QStringLiteral("flut"), QString::number(host.port),
                                                        QStringLiteral("4711"), QString::number(kNotizen)});
        QElapsedTimer seit;
        seit.start();
        QTimer takt;
        takt.setTimerType(Qt::PreciseTimer);
        QObject::connect(&takt, &QTimer::timeout, [&] {
            luecken.push_back(double(seit.nsecsElapsed()) / 1e6);
            seit.restart();
        });
        takt.start(1);
        QElapsedTimer frist;
        frist.start();
        while (notizen < kNotizen + 1 && frist.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        takt.stop();
        flut.waitForFinished(30000);
        if (notizen < kNotizen + 1) {
            state.SkipWithError("the flood did not arrive");
            return;
        }
        // One note parsed where it was parsed before.
        const std::string note = R"({"type":"note_add","note":{"id":"x","text":")" + std::string(900 * 1024, 'x') + R"("}})";
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(liesJsonBegrenzt(QString::fromStdString(note).toStdString()));
        parseMs = double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(luecken.begin(), luecken.end());
    state.counters["luecke_max_ms"] = luecken.empty() ? 0 : luecken.back();
    state.counters["luecke_p99_ms"] = luecken.empty() ? 0 : luecken[std::min(luecken.size() - 1, luecken.size() * 99 / 100)];
    state.counters["parse_einer_notiz_ms"] = parseMs;
}

BENCHMARK(BM_SitzungNachrichtenFlut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_SitzungAnspruchsFlut(benchmark::State& state) {
    constexpr double kSekunden = 5;
    SyncService host;
    host.startHost(QStringLiteral("4711"), QStringLiteral("Host"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, 0);
    SyncService hoerer;
    hoerer._gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("4711"), host.port, QStringLiteral("Hand"),
                        QStringLiteral("licht"));
    if (!sitzungBenchWarte([&] { return hoerer.users().size() == 2; })) {
        state.SkipWithError("the listening guest did not join");
        return;
    }
    int weitergegeben = 0;
    bool ende = false;
    QObject::connect(&hoerer, &SyncService::geaendert, [&] {
        for (const SyncUser& u : hoerer.users())
            if (u.isTyping) ende = true;
    });
    std::vector<double> luecken, hand;
    double last = 0, claimsProS = 0, weiterProS = 0;
    for (auto _ : state) {
        QProcess flut;
        flut.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flut.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FLUT_SKRIPT), QStringLiteral("claims"),
                                                        QString::number(host.port), QStringLiteral("4711"),
                                                        QString::number(kSekunden)});
        // The flood has begun once the host passes its first claim on.
        const int64_t vorFlut = hoerer.fahrerNummer;
        if (!sitzungBenchWarte([&] { return hoerer.fahrerNummer > vorFlut; })) {
            state.SkipWithError("the flood did not begin");
            return;
        }
        const int64_t amAnfang = hoerer.fahrerNummer;
        QElapsedTimer wand;
        wand.start();
        const double cpu0 = threadCpuMs();
        QElapsedTimer seit;
        seit.start();
        QTimer takt;
        takt.setTimerType(Qt::PreciseTimer);
        QObject::connect(&takt, &QTimer::timeout, [&] {
            luecken.push_back(double(seit.nsecsElapsed()) / 1e6);
            seit.restart();
        });
        takt.start(1);
        // A hand's claim now and then: until the host takes it (it notifies then).
        QTimer handTakt;
        QElapsedTimer handUhr;
        bool handOffen = false;
        int handClaims = 0;
        const QMetaObject::Connection genommen = QObject::connect(&host, &SyncService::geaendert, [&] {
            if (handOffen && host.fahrerId == hoerer.me->id) {
                handOffen = false;
                hand.push_back(double(handUhr.nsecsElapsed()) / 1000.0);
            }
        });
        QObject::connect(&handTakt, &QTimer::timeout, [&] {
            if (handOffen || hand.size() >= 20) return;
            handUhr.start();
            handOffen = true;
            ++handClaims;
            hoerer.claimLiveCaller();
        });
        handTakt.start(200);
        ende = false;
        while (!ende && wand.elapsed() < 180000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double dauerMs = double(wand.elapsed());
        last = (threadCpuMs() - cpu0) / dauerMs * 100;
        takt.stop();
        handTakt.stop();
        QObject::disconnect(genommen);
        flut.waitForFinished(30000);
        const Json aus = Json::parse(flut.readAllStandardOutput().toStdString(), nullptr, false);
        if (!ende || !aus.is_object()) {
            state.SkipWithError("the flood did not end");
            return;
        }
        claimsProS = aus.value("claims", 0.0) / kSekunden;
        weitergegeben = int(hoerer.fahrerNummer - amAnfang) - handClaims;
        weiterProS = double(weitergegeben) / (dauerMs / 1000);
        state.counters["nachlauf_s"] = dauerMs / 1000 - kSekunden;
    }
    std::sort(luecken.begin(), luecken.end());
    state.counters["claims_pro_s"] = claimsProS;
    state.counters["weiter_pro_s"] = weiterProS;
    state.counters["haupt_last_pct"] = last;
    state.counters["luecke_max_ms"] = luecken.empty() ? 0 : luecken.back();
    state.counters["luecke_p99_ms"] = luecken.empty() ? 0 : luecken[std::min(luecken.size() - 1, luecken.size() * 99 / 100)];
    state.counters["hand_claim_us"] = hand.empty() ? 0 : quantil(hand, 0.5);
}

BENCHMARK(BM_SitzungAnspruchsFlut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kulisso

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
