// The schedule's calendar exchange and its order at two sizes in one run (10,000 and
// 100,000 entries), so that a cost growing faster than what is read shows as a ratio
// above ten: reading a calendar of a venue's seasons (every fifth event one day of a
// series, every tenth a moved occurrence, every fiftieth sharing its UID with another),
// giving every entry its UID for the export, writing the calendar, and sorting the
// schedule in time order (a tenth of the dates and times as other programs write them,
// without leading zeros), beside the same sort comparing the texts (the floor).

#include "utils/termine/kalender.h"
#include "utils/termine/termine.h"

#include <QDateTime>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace kulisso;

namespace {

QString kalender(int n) {
    QString t = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//DE\r\n");
    t.reserve(qsizetype(n) * 200);
    for (int i = 0; i < n; ++i) {
        const int tag = i % 28 + 1, monat = i / 28 % 12 + 1, jahr = 2020 + i / 336 % 20;
        const QString uid = i % 50 == 1 ? QStringLiteral("%1@haus").arg(i - 1) : QStringLiteral("%1@haus").arg(i);
        t += QStringLiteral("BEGIN:VEVENT\r\nUID:") + (i % 10 == 9 ? QStringLiteral("%1@haus").arg(i - 4) : uid) + QStringLiteral("\r\n");
        if (i % 10 == 9) t += QStringLiteral("RECURRENCE-ID:%1%2%3T190000\r\n").arg(jahr).arg(monat, 2, 10, QChar(u'0')).arg(tag, 2, 10, QChar(u'0'));
        if (i % 5 == 0) t += QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=6\r\n");
        t += QStringLiteral("DTSTART:%1%2%3T190000\r\nDTEND:%1%2%3T220000\r\nSUMMARY:Vorstellung %4\r\nLOCATION:Großes Haus\r\nEND:VEVENT\r\n")
                 .arg(jahr)
                 .arg(monat, 2, 10, QChar(u'0'))
                 .arg(tag, 2, 10, QChar(u'0'))
                 .arg(i);
    }
    return t + QStringLiteral("END:VCALENDAR\r\n");
}

const QString& text(int n) {
    static QHash<int, QString> texte;
    if (!texte.contains(n)) texte.insert(n, kalender(n));
    return texte[n];
}

const QList<ScheduleEntry>& eintraege(int n) {
    static QHash<int, QList<ScheduleEntry>> listen;
    if (!listen.contains(n)) {
        QList<ScheduleEntry> l = kalenderAuswerten(text(n)).eintraege;
        for (qsizetype i = 0; i < l.size(); i += 10) {
            // As other programs store them: "2026-3-9", "9:00".
            l[i].date = QStringLiteral("%1-%2-%3").arg(2020 + i % 20).arg(i % 12 + 1).arg(i % 28 + 1);
            l[i].time = QStringLiteral("%1:00").arg(i % 24);
        }
        std::reverse(l.begin(), l.end());
        listen.insert(n, l);
    }
    return listen[n];
}

void BM_KalenderLesen(benchmark::State& state) {
    const QString& t = text(int(state.range(0)));
    for (auto _ : state) {
        KalenderLesung l = kalenderAuswerten(t);
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_KalenderUids(benchmark::State& state) {
    const QList<ScheduleEntry>& l = eintraege(int(state.range(0)));
    for (auto _ : state) {
        QStringList u = kalenderUids(l);
        benchmark::DoNotOptimize(u);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_KalenderSchreiben(benchmark::State& state) {
    const QList<ScheduleEntry>& l = eintraege(int(state.range(0)));
    KalenderQuelle q;
    q.eintraege = &l;
    q.jetzt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (auto _ : state) {
        QString t = kalenderSchreiben(q);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TerminVorSortieren(benchmark::State& state) {
    const QList<ScheduleEntry>& l = eintraege(int(state.range(0)));
    for (auto _ : state) {
        QList<ScheduleEntry> kopie = l;
        std::stable_sort(kopie.begin(), kopie.end(), terminVor);
        benchmark::DoNotOptimize(kopie);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the same sort comparing date and time as text (no time order).
void BM_TextVergleichSortieren(benchmark::State& state) {
    const QList<ScheduleEntry>& l = eintraege(int(state.range(0)));
    const auto vor = [](const ScheduleEntry& a, const ScheduleEntry& b) {
        if (a.date.isEmpty() || b.date.isEmpty()) return !a.date.isEmpty() && b.date.isEmpty();
        if (a.date != b.date) return a.date < b.date;
        return a.time < b.time;
    };
    for (auto _ : state) {
        QList<ScheduleEntry> kopie = l;
        std::stable_sort(kopie.begin(), kopie.end(), vor);
        benchmark::DoNotOptimize(kopie);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_KalenderLesen)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KalenderUids)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KalenderSchreiben)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminVorSortieren)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextVergleichSortieren)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
