// The performance screen on a production of 5,000 cues (100 scenes of 50), marks on
// 400 script pages (20 cue marks on each of the first 250), the script PDF made with
// QPdfWriter here. Each against a floor in the same run:
// - key to wire: QTest::keyClick(↓) on the screen until the GO's datagram is read by a
//   loopback receiver, 1,000 GOs, in the prompt-book view and in the call list; p50
//   and p99. Floor: a raw sendto of the same bytes to the same receiver. Between two
//   GOs the event loop runs until it has nothing left, as in a show, where seconds
//   pass between them.
// - rebuild: notifyListeners until the screen is laid out and painted, in both views.
//   Floors: a QListView over a QStringListModel of the 5,000 row texts; a widget that
//   paints the decoded page and its 20 badge texts with QPainter.
// Window 1280 × 800, offscreen.

#include "gemeinsam/test_pdf.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/absturz/crash_log.h"
#include "services/vorstellung/vorstellung_stelle.h"
#include "utils/host/abschluss.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace kulisso;

namespace {

constexpr int kSzenen = 100;
constexpr int kCuesJeSzene = 50;
constexpr int kSeiten = 400;
constexpr int kMarkenJeSeite = 20;
constexpr int kGos = 1000;

// A loopback receiver on a thread of its own (plain POSIX): it notes when each
// datagram was read, so what the GUI thread does after its send does not count. While
// measuring it polls instead of sleeping: it stands in for a console on a machine of its
// own, and waking a sleeping thread here (on a virtual machine, up to 3 ms between a
// datagram's arrival and its read, in floor and GO alike) is not the sender's time.
struct Empfaenger {
    int fd = -1;
    quint16 port = 0;
    std::thread leser;
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::chrono::steady_clock::time_point> ankuenfte;
    std::atomic<bool> ende{false};
    std::atomic<bool> abfragen{false};

    Empfaenger() {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), l);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
        port = ntohs(a.sin_port);
        timeval t{0, 200'000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        leser = std::thread([this] {
            char puffer[2048];
            while (!ende) {
                if (::recv(fd, puffer, sizeof puffer, abfragen ? MSG_DONTWAIT : 0) <= 0) continue;
                const auto jetzt = std::chrono::steady_clock::now();
                std::lock_guard<std::mutex> g(m);
                ankuenfte.push_back(jetzt);
                cv.notify_all();
            }
        });
    }
    ~Empfaenger() {
        ende = true;
        leser.join();
        ::close(fd);
    }
    // The arrival time of the next datagram (none after 2 s).
    std::optional<std::chrono::steady_clock::time_point> naechste() {
        std::unique_lock<std::mutex> g(m);
        if (!cv.wait_for(g, std::chrono::seconds(2), [this] { return !ankuenfte.empty(); })) return std::nullopt;
        const auto t = ankuenfte.front();
        ankuenfte.pop_front();
        return t;
    }
    void leeren() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> g(m);
        ankuenfte.clear();
    }
};

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    VorstellungScreen* vs = nullptr;
    Empfaenger empfang;
    QStringList zeilenTexte;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->newProduction(QStringLiteral("Groß"));
        Production& p = *state->currentProduction();
        p.scenes.clear();
        p.textbookMarkers.clear();
        p.timeMarkers.clear();
        p.timePlan.clear();
        int n = 0;
        for (int s = 0; s < kSzenen; ++s) {
            Scene sc;
            sc.title = QStringLiteral("Szene %1").arg(s + 1);
            for (int c = 0; c < kCuesJeSzene; ++c, ++n) {
                Cue cue;
                cue.num = QString::number(n + 1);
                cue.gewerk = QStringLiteral("licht");
                cue.title = QStringLiteral("Cue %1").arg(n + 1);
                cue.extTrigger = QStringLiteral("/q/%1").arg(n + 1);
                sc.cues.append(cue);
                zeilenTexte.append(cue.displayNum() + QStringLiteral("  ") + cue.title);
            }
            p.scenes.append(sc);
        }
        int i = 0;
        for (const Scene& sc : p.scenes)
            for (const Cue& c : sc.cues) {
                TextbookMarker m;
                m.type = QStringLiteral("cue");
                m.cueId = c.id;
                m.page = i / kMarkenJeSeite;
                m.x = 0.5;
                m.y = 0.04 + 0.045 * (i % kMarkenJeSeite);
                p.textbookMarkers.append(m);
                ++i;
            }
        for (int s = i / kMarkenJeSeite; s < kSeiten; ++s) {
            TextbookMarker w;
            w.type = QStringLiteral("warning");
            w.page = s;
            w.y = 0.5;
            w.label = QStringLiteral("Achtung");
            p.textbookMarkers.append(w);
        }
        const QString pdf = AppStateTextbookOps::_textbookDir(*state) + QStringLiteral("/buch.pdf");
        test::a4Pdf(pdf, kSeiten);
        p.textbookPdfFile = QStringLiteral("buch.pdf");
        state->scEnabled = true;
        state->scLive = true;
        ScTarget z;
        z.enabled = true;
        z.protocol = QStringLiteral("osc");
        z.port = empfang.port;
        state->scTargets.insert(QStringLiteral("licht"), z);
        state->notifyListeners();

        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        // The program's window carries the chosen language, so texts are looked up there.
        setzeAnsichtsSprache(fenster.get(), QStringLiteral("de"));
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        vs = new VorstellungScreen(*state, fenster.get());
        vs->setStelleSpeicher(std::make_shared<VorstellungStelleSpeicher>(ordner.filePath(QStringLiteral("stelle.ini"))));
        l->addWidget(vs);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
        (void)QTest::qWaitFor([&] { return vs->seitenAnzahl() == kSeiten; }, 120000);
        // The page pictures are made in the background for the whole script: measure
        // once that is done (no new picture for 3 s), not beside it.
        int zuletzt = -1;
        for (int i = 0; i < 120 && Seitenbilder::instanz().renderungen() != zuletzt; ++i) {
            zuletzt = Seitenbilder::instanz().renderungen();
            QTest::qWait(3000);
        }
        QCoreApplication::processEvents();
    }

    // The prompt-book view, or the call list (the PDF taken away).
    void ansicht(bool textbuch) {
        state->currentProduction()->textbookPdfFile = textbuch ? QStringLiteral("buch.pdf") : QString();
        state->notifyListeners();
        (void)QTest::qWaitFor([&] { return (vs->seitenAnzahl() > 0) == textbuch; }, 120000);
        QCoreApplication::processEvents();
        vs->setFocus();
    }
};

// Made at first use, gone before the application object (main ends it): the screen and
// the state are widgets and workers that must not outlive it.
std::optional<Umgebung>& umgebungPlatz() {
    static std::optional<Umgebung> u;
    return u;
}

Umgebung& umgebung() {
    auto& u = umgebungPlatz();
    if (!u) u.emplace();
    return *u;
}

double microsSeit(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void perzentile(benchmark::State& st, std::vector<double> werte) {
    if (werte.empty()) return;
    std::sort(werte.begin(), werte.end());
    st.counters["p50_us"] = werte[werte.size() / 2];
    st.counters["p99_us"] = werte[std::min(werte.size() - 1, werte.size() * 99 / 100)];
    st.counters["n"] = double(werte.size());
}

// ---- Key to wire -----------------------------------------------------------------

void tasteZumDraht(benchmark::State& st, bool textbuch) {
    Umgebung& u = umgebung();
    u.ansicht(textbuch);
    std::vector<double> werte;
    for (auto _ : st) {
        werte.clear();
        u.vs->zumAnfang();
        QCoreApplication::processEvents();
        u.empfang.leeren();
        u.empfang.abfragen = true;
        while (int(werte.size()) < kGos) {
            const QString vorher = u.vs->letzterCue();
            const auto t0 = std::chrono::steady_clock::now();
            QTest::keyClick(u.vs, Qt::Key_Down);
            if (u.vs->letzterCue() != vorher) {
                const auto an = u.empfang.naechste();
                if (!an) break;
                werte.push_back(std::chrono::duration<double, std::micro>(*an - t0).count());
            }
            // The rebuild and the page that follow the GO, outside the measurement.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        u.empfang.abfragen = false;
    }
    perzentile(st, werte);
}

void BM_Taste_Textbuch(benchmark::State& st) { tasteZumDraht(st, true); }
void BM_Taste_Liste(benchmark::State& st) { tasteZumDraht(st, false); }
BENCHMARK(BM_Taste_Textbuch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Taste_Liste)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Boden_Sendto(benchmark::State& st) {
    Umgebung& u = umgebung();
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(u.empfang.port);
    // "/q/1" with its empty type tag, as the GO sends it.
    const QByteArray bytes = QByteArray("/q/1\0\0\0\0", 8) + QByteArray(",\0\0\0", 4);
    std::vector<double> werte;
    for (auto _ : st) {
        werte.clear();
        u.empfang.leeren();
        u.empfang.abfragen = true;
        for (int i = 0; i < kGos; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            ::sendto(fd, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
            const auto an = u.empfang.naechste();
            if (!an) break;
            werte.push_back(std::chrono::duration<double, std::micro>(*an - t0).count());
            // A pause between datagrams as between two GOs (which are followed by their
            // rebuild).
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        u.empfang.abfragen = false;
    }
    ::close(fd);
    perzentile(st, werte);
}
BENCHMARK(BM_Boden_Sendto)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Rebuild -------------------------------------------------------------------------

void neuAufbau(benchmark::State& st, bool textbuch) {
    Umgebung& u = umgebung();
    u.ansicht(textbuch);
    std::vector<double> werte;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        u.state->notifyListeners();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        u.fenster->repaint();
        werte.push_back(microsSeit(t0));
        QCoreApplication::processEvents();
    }
    perzentile(st, werte);
}

void BM_Aufbau_Textbuch(benchmark::State& st) { neuAufbau(st, true); }
void BM_Aufbau_Liste(benchmark::State& st) { neuAufbau(st, false); }
BENCHMARK(BM_Aufbau_Textbuch)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Aufbau_Liste)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Boden_ListView(benchmark::State& st) {
    Umgebung& u = umgebung();
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    auto* sicht = new QListView(&fenster);
    sicht->setUniformItemSizes(true);
    auto* modell = new QStringListModel(&fenster);
    sicht->setModel(modell);
    l->addWidget(sicht);
    fenster.show();
    (void)QTest::qWaitForWindowExposed(&fenster);
    std::vector<double> werte;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        modell->setStringList(u.zeilenTexte);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        fenster.repaint();
        werte.push_back(microsSeit(t0));
        QCoreApplication::processEvents();
    }
    perzentile(st, werte);
}
BENCHMARK(BM_Boden_ListView)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoded page with 20 badge texts, painted.
class BodenSeite : public QWidget {
public:
    QImage bild;
    QStringList texte;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QSizeF g = bild.size().scaled(size(), Qt::KeepAspectRatio);
        const QRectF r(0, 0, g.width(), g.height());
        p.drawImage(r, bild);
        for (int i = 0; i < texte.size(); ++i) {
            const QRectF b(r.right() - 120, r.top() + r.height() * (0.04 + 0.045 * i), 110, 22);
            p.setBrush(QColor(0x18, 0x5F, 0xA5));
            p.drawRoundedRect(b, 6, 6);
            p.setPen(Qt::white);
            p.drawText(b, Qt::AlignCenter, texte[i]);
        }
    }
};

void BM_Boden_Seite(benchmark::State& st) {
    Umgebung& u = umgebung();
    u.ansicht(true);
    QByteArray png;
    (void)QTest::qWaitFor([&] {
        png = u.vs->pdf()->seitenPngs().value(0);
        return !png.isEmpty();
    }, 60000);
    BodenSeite seite;
    seite.resize(1280, 800);
    seite.bild = QImage::fromData(png);
    for (int i = 0; i < kMarkenJeSeite; ++i) seite.texte.append(QStringLiteral("Q%1").arg(i + 1));
    seite.show();
    (void)QTest::qWaitForWindowExposed(&seite);
    std::vector<double> werte;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        seite.repaint();
        werte.push_back(microsSeit(t0));
        QCoreApplication::processEvents();
    }
    perzentile(st, werte);
}
BENCHMARK(BM_Boden_Seite)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CrashLog::neuerLauf();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    abschliessen();
    umgebungPlatz().reset();
    return 0;
}
