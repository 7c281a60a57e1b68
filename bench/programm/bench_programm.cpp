// The real program under Xvfb with a show of 5,000 cues (100 scenes of 50) and, in the
// same run, one of 50 (2 scenes of 25): the processor time the `kulisso` process spends
// on four steps a user takes, keys and pointer through the X server's test extension:
// - tabWechsel: a tab switch between the cue planner and the rehearsal screen (Ctrl+5,
//   Ctrl+8), each given time to end its fade;
// - gewerkWechsel: a click on a department in the sidebar (light and audio in turn);
// - titelSetzen: Enter in a cue card's title after a letter was typed or taken back,
//   with the saves it causes (the store's box and the production folder's show file);
// - karteOeffnen: a click on the header of a card never opened before, a different card
//   each time (closing it again is not counted); a repetition that finds too few such
//   cards in view starts the program afresh.
// The time is the sum over all threads of the process (their scheduler statistics),
// so a save an edit starts on a worker counts when it falls into the step; the main
// thread's share is given beside it. The three pointer steps wait for their effect on
// the screen and then for the process to fall quiet; what the idle program spends
// meanwhile is taken off (for the title, as measured right after the step, while the
// field that keeps the keyboard blinks its cursor).
// Where to click is read from the same screens built in this process at the window's
// size from the same show: the program's own layout, not coordinates written here.
// Goals: at most 16 ms per step, and the large show at most 1.2 x the small one.
// Each program runs on an X server of its own. The small show's steps run alone
// first; the large show's then take turns with more of the small show's, so a load
// that comes and goes over the minutes of a run weighs on both sides of the ratio
// alike (all but the card's: the small show has too few cards in view for twice six
// first openings).
// Counters: cpu_ms per step (all threads), haupt_ms (the main thread); on the large
// run cpu_ms_50_im_wechsel (the small show's steps taken in turns), verhaeltnis
// (large / small in turns, of cpu_ms) and verhaeltnis_allein (large / the small show's
// run alone); for the title, boden_ms (writing the same bytes the edit's saves write,
// with nothing else, see `TitelBoden`), zum_boden (cpu_ms / boden_ms), and on the large
// run boden_ms_50 (the small show's floor) and verhaeltnis_am_boden (the ratio left if
// the large show's step cost what the small show's does but for the large floor in place
// of the small one: (small - small floor + large floor) / small).

#include "draht.h"

#include "providers/app_state.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_screen.h"
#include "screens/shell/main_shell.h"
#include "screens/sidebar/sidebar.h"
#include "screens/sidebar/sidebar_zeilen.h"
#include "views/programm/kulisso_app.h"
#include "views/programm/tab_tabelle.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <X11/keysym.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Processor time of every thread of the process in ms: running, and waiting to run.
struct Cpu {
    double lauf = 0;
    double warten = 0;
    double haupt = 0;  // the main thread's running time
};

// A thread that ended keeps counting with the time last read from it: its time leaves
// the process's task list with it, and a worker of a pool that ends after its idle
// time (Qt's end theirs 30 s after their last job) would otherwise take its whole past
// off the step or the idle time it ends in.
Cpu prozessCpu(qint64 pid) {
    struct Zeiten {
        double lauf = 0;
        double warten = 0;
    };
    static std::map<qint64, std::map<QString, Zeiten>> gelesen;  // by process, by thread
    std::map<QString, Zeiten>& threads = gelesen[pid];
    Cpu c;
    QDirIterator it(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/schedstat"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> teile = f.readAll().split(' ');
        if (teile.size() < 2) continue;
        threads[it.fileName()] = Zeiten{teile.value(0).toDouble() / 1e6, teile.value(1).toDouble() / 1e6};
    }
    for (const auto& [tid, z] : threads) {
        c.lauf += z.lauf;
        c.warten += z.warten;
        if (tid == QString::number(pid)) c.haupt = z.lauf;
    }
    return c;
}

void schlafen(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The program, running on an X server of its own, with its window's place and the
// screens built here to find where a user would click.
struct Lauf {
    XServer x;  // first: it goes after the program that shows on it
    KulissoUnterX programm;
    KulissoUnterX spiegelDaten;
    qint64 pid = 0;
    QPoint ursprung;  // the window's top left on the screen
    QSize groesse;
    std::unique_ptr<AppState> spiegelState;
    std::unique_ptr<QWidget> spiegel;
    MainShell* shell = nullptr;
    double leerJeMs = 0;  // the idle program's processor time per ms of wall time
    double leerHauptJeMs = 0;  // the same of its main thread
    std::map<std::string, int> schritte;  // steps taken so far, by measure
    std::set<int> geoeffnet;              // the cards opened so far, by number
    int cues = 0;
    ~Lauf() {
        spiegel.reset();
        if (spiegelState) spiegelState->dispose();
    }
};

struct Umgebung {
    DrahtEmpfaenger empfaenger;
    std::map<std::pair<std::string, int>, double> ms;  // by measure and cue count
    std::map<int, std::unique_ptr<Lauf>> laeufe;        // by cue count
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

void strg(XTasten& x, unsigned long taste) {
    x.tasteSym(XK_Control_L, true);
    x.tasteSym(taste, true);
    x.tasteSym(taste, false);
    x.tasteSym(XK_Control_L, false);
}

// A click, never taken for the second of a double click: that (which a card's header
// and a field treat otherwise) waits until the double-click time has passed since the
// click before.
// (`klickAbwarten` before a measured step keeps the wait out of it.)
QElapsedTimer& seitLetztemKlick() {
    static QElapsedTimer uhr;
    return uhr;
}

void klickAbwarten() {
    if (!seitLetztemKlick().isValid()) return;
    const qint64 rest = QApplication::doubleClickInterval() + 50 - seitLetztemKlick().elapsed();
    if (rest > 0) schlafen(int(rest));
}

void klick(XTasten& x, const QPoint& p) {
    klickAbwarten();
    x.klick(p.x(), p.y());
    seitLetztemKlick().start();
}

void drueck(XTasten& x, unsigned long taste) {
    x.tasteSym(taste, true);
    x.tasteSym(taste, false);
}

// Until the process has spent (run or waited to run) under 1 ms in each of three
// windows of 50 ms in a row; false after 20 s.
bool warteBisRuhig(qint64 pid) {
    QElapsedTimer uhr;
    uhr.start();
    Cpu vorher = prozessCpu(pid);
    int ruhig = 0;
    while (uhr.elapsed() < 20000) {
        schlafen(50);
        const Cpu jetzt = prozessCpu(pid);
        const bool still = jetzt.lauf - vorher.lauf < 1.0 && jetzt.warten - vorher.warten < 1.0;
        ruhig = still ? ruhig + 1 : 0;
        vorher = jetzt;
        if (ruhig >= 3) return true;
    }
    return false;
}

// Waits (up to a minute) until the program has written its production's show file
// into the production folders under its home folder.
void showDateiAbwarten(const Lauf& l) {
    QElapsedTimer uhr;
    uhr.start();
    const QString wurzel = QDir(l.programm.heimOrdner()).filePath(QStringLiteral("Kulisso"));
    while (uhr.elapsed() < 60000) {
        QDirIterator it(wurzel, {QStringLiteral("*.kulisso")}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext()) return;
        schlafen(200);
    }
}

// The screens of the program built here from the same show at the window's size, on
// the planner's tab: the places of what the steps click.
void spiegelBauen(Lauf& l) {
    l.spiegelState = std::make_unique<AppState>(l.spiegelDaten.datenOrdner());
    l.spiegelState->init();
    l.spiegel = std::make_unique<QWidget>();
    auto* spalte = new QVBoxLayout(l.spiegel.get());
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto* wurzel = new KulissoApp(l.spiegel.get());
    spalte->addWidget(wurzel);
    AppState* s = l.spiegelState.get();
    wurzel->setDarstellungsQuelle([s] { return Darstellung{s->darkMode, s->appLocale}; });
    wurzel->aufbauen();
    l.shell = new MainShell(*s);
    wurzel->setStartseite(l.shell);
    l.spiegel->resize(l.groesse);
    l.spiegel->show();
    l.shell->splashWeg();
    l.shell->_switchTab(tabs::planer);
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QRect imFenster(const Lauf& l, const QWidget* w) {
    return QRect(w->mapTo(l.spiegel.get(), QPoint(0, 0)) + l.ursprung, w->size());
}

PlanerCueCard* karte(const Lauf& l, const QString& cueId) {
    auto* planer = l.shell->seite(tabs::planer)->findChild<PlanerScreen*>();
    if (!planer && l.shell->seite(tabs::planer)->inherits("kulisso::PlanerScreen"))
        planer = static_cast<PlanerScreen*>(l.shell->seite(tabs::planer));
    return planer ? planer->liste()->karte(cueId) : nullptr;
}

bool zuSehen(const QWidget* w) { return w && w->isVisible() && !w->visibleRegion().isEmpty(); }

// A cue whose card in the planner and row in the sidebar are both in view: a title
// stored in the card shows in the row. Empty when none.
QString cueInBeiden(const Lauf& l) {
    const Production* p = l.spiegelState->currentProduction();
    if (!p || p->scenes.isEmpty()) return {};
    for (const Cue& c : p->scenes.first().cues) {
        PlanerCueCard* k = karte(l, c.id);
        if (k && zuSehen(k->titelFeld()) && zuSehen(l.shell->sidebar()->cueZeile(c.id))) return c.id;
    }
    return {};
}

// A point of the card's header that no child covers (the middle of the widest such
// gap on its middle line): a click there opens the card.
std::optional<QPoint> freieKopfStelle(const Lauf& l, PlanerCueCard* karte) {
    auto* kopf = karte->findChild<QWidget*>(QStringLiteral("cue-kopf"));
    if (!kopf) return std::nullopt;
    const int y = kopf->height() / 2;
    int besterAnfang = -1, besteBreite = 0, anfang = -1;
    for (int x = 1; x <= kopf->width() - 1; ++x) {
        const bool frei = x < kopf->width() - 1 && !kopf->childAt(x, y);
        if (frei && anfang < 0) anfang = x;
        if (!frei && anfang >= 0) {
            if (x - anfang > besteBreite) besterAnfang = anfang, besteBreite = x - anfang;
            anfang = -1;
        }
    }
    if (besteBreite < 3) return std::nullopt;
    return kopf->mapTo(l.spiegel.get(), QPoint(besterAnfang + besteBreite / 2, y)) + l.ursprung;
}

// The program built beside the driver, or another build of it named by the
// environment (to compare two builds in one session).
QString programmPfad() {
    const QString anderes = qEnvironmentVariable("KULISSO_PROGRAMM");
    return anderes.isEmpty() ? QStringLiteral(KULISSO_PROGRAMM) : anderes;
}

// Starts the program with `cues` cues once per run, on the planner's tab, its window
// found and its screens built here; null when it did not start.
Lauf* laufFuer(int cues) {
    Umgebung& u = umgebung();
    if (auto it = u.laeufe.find(cues); it != u.laeufe.end()) {
        // On the planner's tab, with the keyboard in its window.
        it->second->x.tasten().fokusAufsFenster();
        strg(it->second->x.tasten(), XK_5);
        warteBisRuhig(it->second->pid);
        return it->second.get();
    }
    // The program of the other show keeps running on its own X server: the large
    // show's steps are taken in turns with the small one's (see `messen`).
    auto l = std::make_unique<Lauf>();
    const int szenen = cues >= 1000 ? 100 : 2;
    if (!l->x.starten() || !l->programm.vorbereiten(u.empfaenger.port(), cues, szenen) ||
        !l->spiegelDaten.vorbereiten(u.empfaenger.port(), cues, szenen) ||
        !l->programm.starten(programmPfad(), l->x.anzeige()) ||
        !l->programm.bereitMachen(l->x.tasten(), u.empfaenger))
        return nullptr;
    l->pid = l->programm.prozess().processId();
    l->cues = cues;
    int x = 0, y = 0, b = 0, h = 0;
    if (!l->x.tasten().fensterOrt(x, y, b, h)) return nullptr;
    l->ursprung = QPoint(x, y);
    l->groesse = QSize(b, h);
    spiegelBauen(*l);
    // Every screen the steps pass built once before measuring: each tab's page at its
    // first showing, and the rows of a department the other one never showed (at 5,000
    // cues the headers of the scenes below the open one, which holds fewer sound cues)
    // at the first switch to it. The planner ends in front, with light's cards.
    strg(l->x.tasten(), XK_5);
    schlafen(1500);
    for (const QString& g : {QStringLiteral("audio"), QStringLiteral("licht")}) {
        if (GewerkKnopf* k = l->shell->sidebar()->gewerkKnopf(g)) klick(l->x.tasten(), imFenster(*l, k).center());
        schlafen(1000);
    }
    for (unsigned long t : {XK_8, XK_5}) {
        strg(l->x.tasten(), t);
        schlafen(1500);
    }
    // The program's first write of its production folders: due 4 s after the start,
    // put off by 30 s because the performance tab showed then (it never competes with a
    // running show). On a worker it encodes the whole show (about 0.2 s of processor
    // time at 5,000 cues), which would otherwise fall into whichever step runs then.
    showDateiAbwarten(*l);
    // The planner builds a card's body once in the background a moment after it is
    // shown (the first opening's caches): done before the program counts as idle.
    schlafen(PlanerScreen::kVorwaermenMs + 500);
    warteBisRuhig(l->pid);
    // The idle program's share of a ms: the median of five windows of 800 ms, so a job
    // that ends in one of them (a late write) does not count as what idling costs.
    std::vector<std::pair<double, double>> fenster;
    for (int i = 0; i < 5; ++i) {
        const Cpu vorher = prozessCpu(l->pid);
        QElapsedTimer uhr;
        uhr.start();
        schlafen(800);
        const Cpu nachher = prozessCpu(l->pid);
        const double ms = double(uhr.elapsed());
        fenster.emplace_back((nachher.lauf - vorher.lauf) / ms, (nachher.haupt - vorher.haupt) / ms);
    }
    std::sort(fenster.begin(), fenster.end());
    l->leerJeMs = fenster[2].first;
    std::vector<double> haupt;
    for (const auto& f : fenster) haupt.push_back(f.second);
    std::sort(haupt.begin(), haupt.end());
    l->leerHauptJeMs = haupt[2];
    Lauf* roh = l.get();
    u.laeufe[cues] = std::move(l);
    return roh;
}

// The small show's program, for the large show's steps to take turns with; null for the
// small show itself, or when it did not start.
Lauf* kleinerLauf(int cues) { return cues >= 1000 ? laufFuer(50) : nullptr; }

// `ms` of the show with `cues` cues. The large show's ratio is to `klein`, the small
// show's figure from the steps taken in turns with its own, when there is one: a load
// that comes and goes over a run then weighs on both alike. The small show's own run
// before (alone) is given beside it.
void ergebnis(benchmark::State& st, const std::string& mass, int cues, double ms, std::optional<double> klein = {}) {
    Umgebung& u = umgebung();
    u.ms[{mass, cues}] = ms;
    st.counters["cpu_ms"] = ms;
    if (klein && *klein > 0) {
        st.counters["cpu_ms_50_im_wechsel"] = *klein;
        st.counters["verhaeltnis"] = ms / *klein;
    }
    if (cues >= 1000 && u.ms.count({mass, 50}) && u.ms[{mass, 50}] > 0)
        st.counters[klein ? "verhaeltnis_allein" : "verhaeltnis"] = ms / u.ms[{mass, 50}];
}

// Longer than the program waits after an edit before it writes the production folder
// (its store's box is written before that).
constexpr int kNachlaufMs = 3500;

// One step: `aktion`, then until the screen's rectangle `sicht` shows something else,
// `nachlaufMs` more and the process is quiet; its processor time less the idle program's. Negative when
// the screen did not change.
struct Kosten {
    double alle = 0;   // all threads
    double haupt = 0;  // the main thread alone
};

// With `ruheDanachMs`, the idle program's share is measured for that long after the step,
// in the state the step left (a field that keeps the keyboard blinks its cursor, which
// the idle figure measured at the start, with no such field, does not hold).
std::optional<Kosten> schritt(Lauf& l, XTasten& x, const QRect& sicht, const std::function<void()>& aktion,
                              int nachlaufMs = 0, int ruheDanachMs = 0) {
    const QByteArray vorher = x.bild(sicht.x(), sicht.y(), sicht.width(), sicht.height());
    QElapsedTimer uhr;
    uhr.start();
    const Cpu cpuVorher = prozessCpu(l.pid);
    aktion();
    bool anders = false;
    while (!anders && uhr.elapsed() < 10000) {
        schlafen(10);
        anders = x.bild(sicht.x(), sicht.y(), sicht.width(), sicht.height()) != vorher;
    }
    if (!anders) return std::nullopt;
    // What the step starts to run later (the saves an edit causes) belongs to it.
    if (nachlaufMs > 0) schlafen(nachlaufMs);
    warteBisRuhig(l.pid);
    const Cpu cpu = prozessCpu(l.pid);
    const double ms = double(uhr.elapsed());
    double leer = l.leerJeMs, leerHaupt = l.leerHauptJeMs;
    if (ruheDanachMs > 0) {
        QElapsedTimer ruhe;
        ruhe.start();
        schlafen(ruheDanachMs);
        const Cpu danach = prozessCpu(l.pid);
        const double ruheMs = double(ruhe.elapsed());
        leer = (danach.lauf - cpu.lauf) / ruheMs;
        leerHaupt = (danach.haupt - cpu.haupt) / ruheMs;
    }
    return Kosten{cpu.lauf - cpuVorher.lauf - leer * ms, cpu.haupt - cpuVorher.haupt - leerHaupt * ms};
}

void tabWechsel(benchmark::State& st) {
    const int cues = int(st.range(0));
    Lauf* klein = kleinerLauf(cues);
    Lauf* l = laufFuer(cues);
    if (!l || (cues >= 1000 && !klein)) {
        st.SkipWithError("Xvfb or the program did not start");
        return;
    }
    constexpr int kWechsel = 10;
    // Processor time of a program over its switches, and what it spends idle in as
    // long: timers and the clock are not the switches'.
    struct Summe {
        double lauf = 0;
        double haupt = 0;
        int n = 0;
        void block(Lauf& w) {
            const Cpu vorher = prozessCpu(w.pid);
            for (int i = 0; i < kWechsel; ++i) {
                strg(w.x.tasten(), i % 2 ? XK_5 : XK_8);
                schlafen(700);
            }
            const Cpu nachher = prozessCpu(w.pid);
            lauf += nachher.lauf - vorher.lauf;
            haupt += nachher.haupt - vorher.haupt;
            n += kWechsel;
        }
        static Cpu leer(const Lauf& w) {
            const Cpu vorher = prozessCpu(w.pid);
            schlafen(700 * kWechsel);
            const Cpu nachher = prozessCpu(w.pid);
            return Cpu{(nachher.lauf - vorher.lauf) / kWechsel, 0, (nachher.haupt - vorher.haupt) / kWechsel};
        }
    };
    Summe gross, kleine;
    for (auto _ : st) {
        gross.block(*l);
        if (klein) kleine.block(*klein);
    }
    const Cpu leer = Summe::leer(*l);
    st.counters["leer_ms"] = leer.lauf;
    // Less what the program spent when it was quiet before (a worker still busy after
    // the switches makes the idle time measured after them too high).
    st.counters["cpu_ms_ruhe"] = gross.n ? gross.lauf / gross.n - l->leerJeMs * 700 : 0;
    st.counters["haupt_ms"] = gross.n ? gross.haupt / gross.n - leer.haupt : 0;
    std::optional<double> kleinMs;
    if (klein && kleine.n) kleinMs = kleine.lauf / kleine.n - Summe::leer(*klein).lauf;
    ergebnis(st, "tab", cues, gross.n ? gross.lauf / gross.n - leer.lauf : 0, kleinMs);
}

// Runs `schritte` measured steps through `einer(i)` (which returns a step's ms, negative
// when it failed) and reports their mean.
void messen(benchmark::State& st, const std::string& mass, int cues, int schritte,
            const std::function<std::optional<Kosten>(Lauf&, XTasten&, int)>& einer, bool imWechsel = true) {
    Lauf* klein = imWechsel ? kleinerLauf(cues) : nullptr;
    Lauf* l = laufFuer(cues);
    if (!l || (imWechsel && cues >= 1000 && !klein)) {
        st.SkipWithError("Xvfb or the program did not start");
        return;
    }
    // What the steps before left to run later is not these steps' cost: the production
    // folder is written some seconds after the last edit (the title steps' commits),
    // on a worker, and would fall into the next steps.
    schlafen(kNachlaufMs);
    warteBisRuhig(l->pid);
    if (klein) warteBisRuhig(klein->pid);
    // One step in `w`, counted on from the steps it took before (a card never opened
    // before, a letter added after one taken back); false when it failed, with what
    // the screen showed saved for the one who reads the error.
    const auto schrittIn = [&](Lauf& w, Kosten& summe) {
        XTasten& x = w.x.tasten();
        const std::optional<Kosten> k = einer(w, x, w.schritte[mass]++);
        if (k) {
            summe.alle += k->alle;
            summe.haupt += k->haupt;
            return true;
        }
        const QString datei = QDir::temp().filePath(QStringLiteral("bench_programm_%1_%2.png")
                                                        .arg(QString::fromStdString(mass))
                                                        .arg(&w == l ? cues : 50));
        const QByteArray b = x.bild(w.ursprung.x(), w.ursprung.y(), w.groesse.width(), w.groesse.height());
        QImage(reinterpret_cast<const uchar*>(b.constData()), w.groesse.width(), w.groesse.height(),
               QImage::Format_RGB32)
            .save(datei);
        static std::string meldung;
        meldung = ("a step showed nothing on the screen (" + datei + ")").toStdString();
        st.SkipWithError(meldung.c_str());
        return false;
    };
    Kosten summe, kleinSumme;
    int n = 0;
    for (auto _ : st) {
        for (int i = 0; i < schritte; ++i) {
            if (!schrittIn(*l, summe)) return;
            // The small show's step right after, on its own X server.
            if (klein && !schrittIn(*klein, kleinSumme)) return;
            ++n;
        }
    }
    ergebnis(st, mass, cues, n ? summe.alle / n : 0,
             klein && n ? std::optional<double>(kleinSumme.alle / n) : std::nullopt);
    st.counters["haupt_ms"] = n ? summe.haupt / n : 0;
}

void gewerkWechsel(benchmark::State& st) {
    const int cues = int(st.range(0));
    // Twenty: a switch costs some ten ms, and what the idle program spends beside it
    // (taken off at its mean rate) varies by a ms or two from step to step.
    messen(st, "gewerk", cues, 20, [](Lauf& l, XTasten& x, int i) -> std::optional<Kosten> {
        GewerkKnopf* licht = l.shell->sidebar()->gewerkKnopf(QStringLiteral("licht"));
        GewerkKnopf* ton = l.shell->sidebar()->gewerkKnopf(QStringLiteral("audio"));
        if (!licht || !ton) return std::nullopt;
        const QRect ziel = imFenster(l, i % 2 ? licht : ton);
        klickAbwarten();
        return schritt(l, x, imFenster(l, licht).united(imFenster(l, ton)),
                       [&] { klick(x, ziel.center()); });
    });
    // Back to the department the show's cues belong to.
    Lauf* l = laufFuer(cues);
    if (GewerkKnopf* licht = l ? l->shell->sidebar()->gewerkKnopf(QStringLiteral("licht")) : nullptr) {
        const QRect r = imFenster(*l, licht);
        klick(l->x.tasten(), r.center());
        warteBisRuhig(l->pid);
    }
}

// The floor of a title edit's saves: writing the same bytes with nothing else into the
// same kind of sink, in this process, right after each of the large show's steps. The
// stored formats want the whole production list appended to the store's box and brought
// onto the device, and the whole show file written beside the old one, brought onto the
// device and renamed over it. Here the box's bytes (the stored value of the same show,
// built here) and the show file's (the program's own file as it last wrote it) are each
// copied into an aligned buffer kept between writes and written in whole blocks past the
// page cache, the rest of the last block through it: the box's appended to a file at a
// block boundary and synced, the show file's to a new file, synced and renamed over the
// old one, its folder synced. The time is this thread's processor time, the kernel's
// share included, as the program's is counted.
class TitelBoden {
public:
    ~TitelBoden() {
        for (int fd : {m_boxFd, m_boxDirektFd})
            if (fd >= 0) ::close(fd);
        std::free(m_puffer);
    }
    bool bereit() const { return m_boxDirektFd >= 0; }
    bool vorbereiten(const QByteArray& box, const QByteArray& show) {
        if (box.isEmpty() || show.isEmpty() || !m_ordner.isValid()) return false;
        m_box = box;
        m_show = show;
        const size_t platz = (size_t(std::max(box.size(), show.size())) + kBlock - 1) / kBlock * kBlock;
        if (::posix_memalign(&m_puffer, kBlock, platz) != 0) return false;
        std::memset(m_puffer, 0, platz);
        const QByteArray pfad = QFile::encodeName(m_ordner.filePath(QStringLiteral("kulisso.quelm")));
        m_boxFd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_boxDirektFd = ::open(pfad.constData(), O_WRONLY | O_CLOEXEC | O_DIRECT);
        return m_boxFd >= 0 && m_boxDirektFd >= 0;
    }
    // One edit's writes; its ms, negative when a write failed.
    double einmal() {
        // The box is compacted as it grows; its file starts over outside the measurement.
        if (m_boxEnde > (off_t(32) << 20)) {
            if (::ftruncate(m_boxFd, 0) != 0) return -1;
            m_boxEnde = 0;
        }
        const QByteArray ziel = QFile::encodeName(m_ordner.filePath(QStringLiteral("Draht.kulisso")));
        const QByteArray tmp = ziel + ".tmp";
        const QByteArray ordner = QFile::encodeName(m_ordner.path());
        const double anfang = threadMs();
        std::memcpy(m_puffer, m_box.constData(), size_t(m_box.size()));
        bool ok = schreiben(m_boxDirektFd, m_boxFd, size_t(m_box.size()), m_boxEnde);
        m_boxEnde += off_t((size_t(m_box.size()) + kBlock - 1) / kBlock * kBlock);
        ok = ::fsync(m_boxFd) == 0 && ok;

        std::memcpy(m_puffer, m_show.constData(), size_t(m_show.size()));
        const int direkt = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_DIRECT, 0644);
        const int fd = direkt >= 0 ? ::open(tmp.constData(), O_WRONLY | O_CLOEXEC) : -1;
        ok = ok && fd >= 0;
        if (ok) {
            (void)::fallocate(fd, 0, 0, off_t(m_show.size()));
            ok = schreiben(direkt, fd, size_t(m_show.size()), 0);
            ok = ::fsync(fd) == 0 && ok;
        }
        for (int d : {direkt, fd})
            if (d >= 0) ::close(d);
        ok = ok && ::rename(tmp.constData(), ziel.constData()) == 0;
        const int dir = ::open(ordner.constData(), O_RDONLY | O_CLOEXEC);
        ok = ok && dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
        const double ms = threadMs() - anfang;
        return ok ? ms : -1;
    }

private:
    static constexpr size_t kBlock = 4096;
    // The buffer's first `n` bytes at `bei` (a block boundary): the whole blocks through
    // `direkt`, the rest through `fd`.
    bool schreiben(int direkt, int fd, size_t n, off_t bei) {
        const size_t bloecke = n / kBlock * kBlock;
        const char* p = static_cast<const char*>(m_puffer);
        return ::pwrite(direkt, p, bloecke, bei) == ssize_t(bloecke) &&
               ::pwrite(fd, p + bloecke, n - bloecke, bei + off_t(bloecke)) == ssize_t(n - bloecke);
    }
    static double threadMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    QTemporaryDir m_ordner;
    QByteArray m_box, m_show;
    void* m_puffer = nullptr;
    int m_boxFd = -1;
    int m_boxDirektFd = -1;
    off_t m_boxEnde = 0;
};

// The bytes the program last wrote to its production's show file; empty when none.
QByteArray showDateiVon(const Lauf& l) {
    const QString wurzel = QDir(l.programm.heimOrdner()).filePath(QStringLiteral("Kulisso"));
    QDirIterator it(wurzel, {QStringLiteral("*.kulisso")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext()) return {};
    QFile f(it.next());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void titelSetzen(benchmark::State& st) {
    const int cues = int(st.range(0));
    // Each step holds the saves its edit causes (the store's box after some 300 ms, the
    // production folder's show file after some seconds, on workers): their threads count
    // as every thread does. Ten steps: each waits out the folder's delay.
    // The floor beside each show's steps (the large one's and, taken in turns, the small
    // one's): the median of one write of its bytes after each.
    std::map<int, TitelBoden> boden;
    std::map<int, std::vector<double>> bodenMs;
    messen(st, "titel", cues, 10, [&](Lauf& l, XTasten& x, int i) -> std::optional<Kosten> {
        // The sidebar's list wheeled to its top, here and in the program: where the
        // program's list stands after the steps before is not known here.
        const QRect seite = imFenster(l, l.shell->sidebar());
        x.rad(seite.center().x(), seite.center().y(), true, 200);
        for (QScrollBar* b : l.shell->sidebar()->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical) b->setValue(b->minimum());
        QCoreApplication::processEvents();
        if (!warteBisRuhig(l.pid)) return std::nullopt;
        const QString id = cueInBeiden(l);
        PlanerCueCard* karte = id.isEmpty() ? nullptr : ::karte(l, id);
        if (!karte) return std::nullopt;
        const QRect feld = imFenster(l, karte->titelFeld());
        // Into the field (which fills it with the stored title), to its end, then a
        // letter added or taken back: each Enter stores a title that differs, and the
        // sidebar's row of the cue shows it.
        klick(x, feld.center());
        drueck(x, XK_End);
        drueck(x, i % 2 ? XK_BackSpace : XK_x);
        if (!warteBisRuhig(l.pid)) return std::nullopt;
        // The title field keeps the keyboard after Enter, and its cursor blinks meanwhile:
        // that idle cost is measured after the step, over whole blinks, and taken off.
        const std::optional<Kosten> k = schritt(l, x, imFenster(l, l.shell->sidebar()->cueZeile(id)),
                                                [&] { drueck(x, XK_Return); }, kNachlaufMs, 2000);
        if (k) {
            TitelBoden& b = boden[l.cues];
            if (!b.bereit()) {
                const QuelmValue wert = l.spiegelState->box()->get(QStringLiteral("productions"));
                const QuelmText* text = wert.getIf<QuelmText>();
                if (!text || !b.vorbereiten(text->utf8(), showDateiVon(l))) return std::nullopt;
                b.einmal();  // the files and buffers made, not counted
            }
            const double ms = b.einmal();
            if (ms < 0) return std::nullopt;
            bodenMs[l.cues].push_back(ms);
        }
        return k;
    });
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double b = median(bodenMs[cues]);
    if (b > 0) {
        st.counters["boden_ms"] = b;
        const auto it = umgebung().ms.find({"titel", cues});
        if (it != umgebung().ms.end()) st.counters["zum_boden"] = it->second / b;
    }
    // What the small show's steps in turns would cost with the large show's writes in
    // place of its own: the ratio the stored formats leave at best.
    const double b50 = cues >= 1000 ? median(bodenMs[50]) : 0;
    if (b > 0 && b50 > 0 && st.counters.count("cpu_ms_50_im_wechsel")) {
        const double klein = st.counters["cpu_ms_50_im_wechsel"];
        st.counters["boden_ms_50"] = b50;
        if (klein > 0) st.counters["verhaeltnis_am_boden"] = (klein - b50 + b) / klein;
    }
}

// The next card never opened before whose header and the room below it for its body
// lie wholly in view, the planner's list not scrolled; null when none does. Marked as
// opened unless `nurSehen`.
PlanerCueCard* naechsteKarte(Lauf& l, bool nurSehen = false, int ab = 1) {
    const QRect fenster(l.ursprung, l.groesse);
    auto* liste = qobject_cast<QAbstractScrollArea*>(l.shell->seite(tabs::planer)->findChild<PlanerListe*>());
    const QRect sicht = liste ? imFenster(l, liste->viewport()) & fenster : fenster;
    for (int nummer = ab;; ++nummer) {
        if (l.geoeffnet.count(nummer)) continue;
        PlanerCueCard* k = karte(l, drahtCueId(nummer));
        if (!k) return nullptr;  // past the cards built for the view
        const QRect ort = imFenster(l, k);
        const QRect koerper(ort.left(), ort.top() + PlanerCueCard::kKopfHoehe + 2, ort.width(), 120);
        if (!zuSehen(k) || !sicht.contains(QRect(ort.topLeft(), QSize(ort.width(), PlanerCueCard::kKopfHoehe))) ||
            !sicht.contains(koerper))
            return nullptr;  // the cards below lie lower still
        if (!nurSehen) l.geoeffnet.insert(nummer);
        else k->setProperty("bench-nummer", nummer);
        return k;
    }
}

// How many cards never opened lie in view as `naechsteKarte` wants them.
int offeneKarten(Lauf& l) {
    int n = 0;
    for (int ab = 1; PlanerCueCard* k = naechsteKarte(l, true, ab); ++n) ab = k->property("bench-nummer").toInt() + 1;
    return n;
}

constexpr int kKartenSchritte = 6;

void karteOeffnen(benchmark::State& st) {
    const int cues = int(st.range(0));
    // A card opened once keeps its body for the life of the program, and the window
    // shows a dozen or so cards with room below them: a repetition that finds fewer than
    // it opens never opened in view runs on the program started afresh.
    Umgebung& u = umgebung();
    if (auto it = u.laeufe.find(cues); it != u.laeufe.end() && offeneKarten(*it->second) < kKartenSchritte)
        u.laeufe.erase(it);
    messen(st, "karte", cues, kKartenSchritte, [](Lauf& l, XTasten& x, int) -> std::optional<Kosten> {
        // A card opened once keeps its body: a reopen costs less than what a user meets
        // on a card's first open.
        PlanerCueCard* karte = naechsteKarte(l);
        if (!karte) return std::nullopt;
        const std::optional<QPoint> stelle = freieKopfStelle(l, karte);
        if (!stelle) return std::nullopt;
        // Below the header: the body comes there.
        const QRect ort = imFenster(l, karte);
        const QRect sicht(ort.left(), ort.top() + PlanerCueCard::kKopfHoehe + 2, ort.width(), 120);
        klickAbwarten();
        const std::optional<Kosten> k = schritt(l, x, sicht, [&] { klick(x, *stelle); });
        // Closed again, not counted.
        klick(x, *stelle);
        warteBisRuhig(l.pid);
        return k;
    },
           // No turns: the small show has too few cards in view, below which a body has
           // room, for a second six first openings.
           false);
}

}  // namespace

// All steps of the small show, then all of the large one, each large step (but the
// card's) followed by one of the small show's (its program still running on its X
// server): the large show's ratio is to those.
#define KULISSO_PROGRAMM_SCHRITTE(cues)                                                                            \
    BENCHMARK(tabWechsel)->Arg(cues)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();                \
    BENCHMARK(gewerkWechsel)->Arg(cues)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();             \
    BENCHMARK(titelSetzen)->Arg(cues)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();               \
    BENCHMARK(karteOeffnen)->Arg(cues)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()
KULISSO_PROGRAMM_SCHRITTE(50);
KULISSO_PROGRAMM_SCHRITTE(5000);

int main(int argc, char** argv) {
    // The driver shows nothing; the program it starts is given the X display. The
    // screens built here to find places read preferences of their own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir eigene;
    qputenv("XDG_CONFIG_HOME", eigene.filePath(QStringLiteral("config")).toLocal8Bit());
    {
        QDir().mkpath(eigene.filePath(QStringLiteral("config/Kulisso")));
        QSettings s(eigene.filePath(QStringLiteral("config/Kulisso/Kulisso.conf")), QSettings::IniFormat);
        s.setValue(QStringLiteral("onboarding_seen_v1"), true);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The programs go before the X server they show on.
    umgebung().laeufe.clear();
    return 0;
}
