// The global search typed letter by letter over a large production: time per
// keystroke from the field's change to the result model holding its rows, against the
// floor of one loop that lower-cases the same fields and tests the query.

#include "models/production.h"
#include "providers/app_state.h"
#include "views/programm/global_search.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

// Times two loops over one shared in-memory production, one through the real search dialog and one
// through hand-written field tests. Both benchmarks fetch that production before their timed loop,
// so building it never counts, and neither changes it, so their order does not matter. Each
// iteration takes the next prefix from this list and wraps round after the last, so a result is a
// mean over short, broad queries and long, narrow ones.
const QStringList kTippen = {QStringLiteral("l"), QStringLiteral("li"), QStringLiteral("lic"), QStringLiteral("lich"),
                             QStringLiteral("licht")};

// 200 scenes × 50 cues (tags and filters on each), 50 checklists × 40 items, 2,000
// notes, 300 dates, 120 roles.
AppState& grosserStand() {
    // Declared before the state that keeps its data there, so it is destroyed after it.
    static QTemporaryDir dir;
    static AppState s(dir.path());
    // The library may call a benchmark function several times while it settles on an iteration
    // count; the flag makes later calls return the filled state at once.
    static bool fertig = false;
    if (fertig) return s;
    fertig = true;
    const QStringList gewerke = {"licht", "audio", "video", "technik", "requisiten", "sonstige"};
    Production p;
    for (int i = 0; i < 200; ++i) {
        Scene sz;
        sz.title = QStringLiteral("Szene %1 Wald und Heide").arg(i);
        sz.notes = QStringLiteral("Umbau hinter dem Vorhang");
        for (int j = 0; j < 50; ++j) {
            Cue c;
            c.num = QString::number(j + 1);
            c.gewerk = gewerke[j % 6];
            // Titles hit for j = 0, 7, … 49, so 8 cues per scene and 1,600 in all contain "licht".
            // The notes below contain an "l" but no "li", so the first letter matches all 10,000
            // cues.
            c.title = j % 7 == 0 ? QStringLiteral("Morgenlicht kommt") : QStringLiteral("Auftritt Marie %1").arg(j);
            c.notes = QStringLiteral("langsam einblenden");
            c.status = QStringLiteral("draft");
            c.position = QStringLiteral("Rampe");
            c.tagValues.insert(QStringLiteral("tuer"), {QStringLiteral("Oeffnen")});
            c.tagValues.insert(QStringLiteral("farbe"), {QStringLiteral("gruen"), QStringLiteral("weiss")});
            OrdMap<QString> f;
            f.insert(QStringLiteral("brand"), QStringLiteral("Lee"));
            f.insert(QStringLiteral("code"), QString::number(100 + j));
            c.filters = {f};
            sz.cues.append(c);
        }
        p.scenes.append(sz);
    }
    for (int i = 0; i < 50; ++i) {
        Checklist cl(QStringLiteral("Liste %1").arg(i));
        for (int j = 0; j < 40; ++j) {
            ChecklistItem it(j % 5 == 0 ? QStringLiteral("Licht prüfen %1").arg(j) : QStringLiteral("Kabel %1").arg(j));
            it.channel = QString::number(j);
            cl.items.append(it);
        }
        p.checklists.append(cl);
    }
    for (int i = 0; i < 2000; ++i) {
        RehearsalNote n;
        n.text = i % 3 == 0 ? QStringLiteral("Licht früher") : QStringLiteral("Ton leiser %1").arg(i);
        p.rehearsalNotes.append(n);
    }
    for (int i = 0; i < 300; ++i) {
        ScheduleEntry e;
        // Matches "l" but not "li", so the dates drop out at the second letter.
        e.type = QStringLiteral("beleuchtungsprobe");
        e.location = QStringLiteral("Großes Haus");
        p.schedule.append(e);
    }
    for (int i = 0; i < 120; ++i) {
        Role r;
        r.name = QStringLiteral("Rolle %1").arg(i);
        r.actor = QStringLiteral("Lisa Licht %1").arg(i);
        p.roles.append(r);
    }
    // Stored only once filled, because the list takes a copy; the id then selects it for
    // currentProduction().
    s.productions = {p};
    s.currentProd = p.id;
    return s;
}

void BM_Tastendruck(benchmark::State& st) {
    AppState& s = grosserStand();
    GlobalSearchDialog d(nullptr, s);
    int i = 0;
    for (auto _ : st) {
        // Neighbouring prefixes differ, also from "licht" back to "l", so each setText is a real
        // change. No events are processed before the row count is read, so only work done within
        // setText is timed.
        d.suchFeld()->setText(kTippen[i++ % kTippen.size()]);
        benchmark::DoNotOptimize(d.liste()->model()->rowCount());
    }
}
BENCHMARK(BM_Tastendruck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same fields lower-cased and tested, matches counted.
void BM_Tastendruck_Boden(benchmark::State& st) {
    AppState& s = grosserStand();
    const Production& p = *s.currentProduction();
    int i = 0;
    for (auto _ : st) {
        const QString q = kTippen[i++ % kTippen.size()];
        int n = 0;
        auto t = [&](const QString& x) { return x.toLower().contains(q); };
        for (const Scene& sz : p.scenes) {
            // The || yields 0 or 1, so a scene with hits in both fields counts once.
            n += t(sz.title) || t(sz.notes);
            for (const Cue& c : sz.cues) {
                bool m = t(c.displayNum()) || t(c.title) || t(c.notes) || t(c.status) || t(c.position);
                // Once m is true the remaining tests are short-circuited, so cues that miss cost
                // the most.
                for (const auto& [k, werte] : c.tagValues)
                    for (const QString& w : werte) m = m || t(w) || t(tagAnzeige(w));
                // Brand and code are tested as one text, such as "Lee 107" for j = 7.
                for (const auto& f : c.filters) m = m || t(f.value("brand") + QLatin1Char(' ') + f.value("code"));
                n += m;
            }
        }
        for (const Checklist& cl : p.checklists)
            for (const ChecklistItem& it : cl.items)
                n += t(it.text) || t(it.focusTarget.value_or(QString())) || t(it.channel.value_or(QString()));
        for (const RehearsalNote& r : p.rehearsalNotes) n += t(r.text);
        for (const ScheduleEntry& e : p.schedule) n += t(e.title) || t(e.location) || t(e.note) || t(e.type);
        for (const Role& r : p.roles) {
            bool m = t(r.name);
            for (const QString& b : r.besetzungen()) m = m || t(b);
            n += m;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Tastendruck_Boden)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
