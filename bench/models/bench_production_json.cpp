// Writing and reading a large production, beside the bare JSON library on the same
// text (the floor): toJson + dump against a copy of the same tree + dump (goal 1.5x),
// the direct writer against dump (1.2x), parse + fromJson against parse, the
// depth-bounded parse of outside JSON against the plain parse, and that parse against
// the JSON library's own ordered map (1.0x). The two writes are also measured in turns
// with their floors, one of each per iteration (BM_ToJsonGegenKopie,
// BM_DirektGegenDump). BM_DoppeltSovieleSchluessel parses one object of 40,000 keys
// against one of 20,000 (2x: linear in the keys).

#include "models/json_schreiber.h"
#include "models/models.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

using namespace kulisso;

namespace {

// 200 scenes, 5,000 cues, 2,000 prompt-book marks, 300 rehearsal notes and 30
// photos of about 100 KB as data URLs.
Production grosseProduktion() {
    QRandomGenerator zufall(42);
    Production p;
    p.name = "Benchmark";
    for (int r = 0; r < 24; ++r) {
        Role rolle;
        rolle.name = QStringLiteral("Rolle %1").arg(r);
        rolle.actor = QStringLiteral("Darstellerin %1").arg(r);
        rolle.color = rollenFarbe(r);
        p.roles.append(rolle);
    }
    for (int s = 0; s < 200; ++s) {
        Scene szene;
        szene.title = QStringLiteral("Szene %1").arg(s + 1);
        szene.notes = "Auftritt von links, Licht kommt langsam";
        szene.startNummer = (s + 1) * 100.0;
        for (int c = 0; c < 25; ++c) {
            Cue cue;
            cue.gewerk = gewerkCodes()[(s + c) % 6];
            cue.num = QString::number((s + 1) * 100 + c);
            cue.title = QStringLiteral("Übergang nach Stimmung %1").arg(c);
            cue.status = cueStatusWerte()[c % 4];
            cue.notes = "Auf das Wort \"Morgen\", langsam";
            cue.fadeIn = 3.5;
            cue.fadeOut = 2.0;
            cue.tagValues.insert("moods", {"warm", "Nacht"});
            if (c % 5 == 0) {
                FocusPoint f;
                f.x = zufall.generateDouble();
                f.y = zufall.generateDouble();
                f.color = 0xFFE24B4A;
                cue.focusPoints.append(f);
            }
            if (c % 3 == 0) cue.props.insert("dauer", "4");
            cue.rollen = QStringList{p.roles[c % 24].id};
            szene.cues.append(cue);
        }
        p.scenes.append(szene);
    }
    for (int m = 0; m < 2000; ++m) {
        const Scene& s = p.scenes[m % 200];
        const Cue& c = s.cues[m % 25];
        TextbookMarker mark;
        mark.type = m % 10 == 0 ? "scene" : "cue";
        mark.page = m / 10;
        mark.x = 0.1;
        mark.y = zufall.generateDouble();
        mark.label = c.displayNum();
        mark.cueId = c.id;
        mark.sceneId = s.id;
        p.textbookMarkers.append(mark);
    }
    for (int n = 0; n < 300; ++n) {
        RehearsalNote note;
        note.timestamp = "01:02:03";
        note.elapsedMs = 3723000 + n;
        note.text = "Scheinwerfer 12 flackert im zweiten Bild, bitte prüfen";
        note.cueId = p.scenes[n % 200].cues[0].id;
        note.sceneId = p.scenes[n % 200].id;
        note.category = n % 2 ? "licht" : "regie";
        note.roleIds = {p.roles[n % 24].id};
        p.rehearsalNotes.append(note);
    }
    CustomModule fotos("requisiten", "photos");
    fotos.title = "Fotos";
    for (int f = 0; f < 30; ++f) {
        QByteArray bild(75 * 1024, Qt::Uninitialized);
        zufall.fillRange(reinterpret_cast<quint32*>(bild.data()), bild.size() / 4);
        CustomPhoto foto;
        foto.data = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bild.toBase64());
        foto.caption = QStringLiteral("Foto %1").arg(f + 1);
        fotos.photos.append(foto);
    }
    p.customModules.append(fotos);
    return p;
}

const Production& produktion() {
    static const Production p = grosseProduktion();
    return p;
}

const std::string& text() {
    static const std::string t = produktion().toJson().dump();
    return t;
}

void BM_ToJsonUndDump(benchmark::State& state) {
    text();  // the production and its text are made outside the timing
    for (auto _ : state) {
        std::string s = produktion().toJson().dump();
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

// The direct writer: the same text straight from the model objects (goal: within 1.2x of
// the plain dump below).
void BM_DirektSchreiben(benchmark::State& state) {
    text();  // the production and its text are made outside the timing
    for (auto _ : state) {
        std::string s;
        JsonSchreiber w(s);
        produktion().schreibeJson(w);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void BM_NurDump(benchmark::State& state) {
    const Json j = Json::parse(text());
    for (auto _ : state) {
        std::string s = j.dump();
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

// The fair floor of toJson + dump: a tree of the same nodes made by the library itself
// (a copy of the parsed text) and dumped. It allocates what toJson must allocate; the
// bare dump above builds no tree at all.
void BM_KopieUndDump(benchmark::State& state) {
    const Json j = Json::parse(text());
    for (auto _ : state) {
        Json kopie = j;
        std::string s = kopie.dump();
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

// A write and its floor in turns, one of each per iteration, the floor first in every
// second one, each exactly as its run above does it (what it frees included): on a
// machine whose speed changes from second to second both meet the same moments, which
// the runs above, a second or more apart, do not. Counters: the mean of each and their
// ratio.
template <class Messung, class Boden>
void imWechsel(benchmark::State& state, Messung messung, Boden boden) {
    using Uhr = std::chrono::steady_clock;
    const auto ms = [](Uhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double messungMs = 0, bodenMs = 0;
    bool bodenZuerst = false;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const bool jetztBoden = (i == 0) == bodenZuerst;
            const auto anfang = Uhr::now();
            if (jetztBoden)
                boden();
            else
                messung();
            (jetztBoden ? bodenMs : messungMs) += ms(Uhr::now() - anfang);
        }
        bodenZuerst = !bodenZuerst;
    }
    const double n = double(state.iterations());
    state.counters["messung_ms"] = messungMs / n;
    state.counters["boden_ms"] = bodenMs / n;
    state.counters["verhaeltnis"] = bodenMs > 0 ? messungMs / bodenMs : 0;
}

void BM_ToJsonGegenKopie(benchmark::State& state) {
    const Json j = Json::parse(text());
    imWechsel(
        state,
        [] {
            std::string s = produktion().toJson().dump();
            benchmark::DoNotOptimize(s);
        },
        [&j] {
            Json kopie = j;
            std::string s = kopie.dump();
            benchmark::DoNotOptimize(s);
        });
}

void BM_DirektGegenDump(benchmark::State& state) {
    const Json j = Json::parse(text());
    imWechsel(
        state,
        [] {
            std::string s;
            JsonSchreiber w(s);
            produktion().schreibeJson(w);
            benchmark::DoNotOptimize(s);
        },
        [&j] {
            std::string s = j.dump();
            benchmark::DoNotOptimize(s);
        });
}

void BM_ParseUndFromJson(benchmark::State& state) {
    text();  // the production and its text are made outside the timing
    for (auto _ : state) {
        Production p = Production::fromJson(Json::parse(text()));
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

void BM_NurParse(benchmark::State& state) {
    text();  // the production and its text are made outside the timing
    for (auto _ : state) {
        Json j = Json::parse(text());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

// The reading of show files and packages: the same parse with the depth checked as each
// map or list opens.
void BM_ParseBegrenzt(benchmark::State& state) {
    text();  // the production and its text are made outside the timing
    for (auto _ : state) {
        Json j = liesJsonBegrenzt(text());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}

// The production's objects are small; their lookups and inserts stay a search in a
// line. Floor: the same text read by the JSON library's own ordered map (goal 1.0x).
void BM_ParseGegenOrderedMap(benchmark::State& state) {
    text();
    imWechsel(
        state,
        [] {
            Json j = Json::parse(text());
            benchmark::DoNotOptimize(j);
        },
        [] {
            nlohmann::ordered_json j = nlohmann::ordered_json::parse(text());
            benchmark::DoNotOptimize(j);
        });
}

// One object of many keys, as a hostile show file or update answer holds it: parsing
// twice the keys takes twice the time (verhaeltnis about 2, not 4 as when each key was
// looked for in a line). 20,000 and 40,000 keys, measured in turns.
std::string objektMitSchluesseln(int n) {
    std::string t = "{";
    for (int i = 0; i < n; ++i) {
        if (i) t += ',';
        t += "\"schluessel-" + std::to_string((i * 7919) % n) + "\":" + std::to_string(i);
    }
    return t + "}";
}

void BM_DoppeltSovieleSchluessel(benchmark::State& state) {
    const std::string klein = objektMitSchluesseln(20000);
    const std::string gross = objektMitSchluesseln(40000);
    imWechsel(
        state,
        [&gross] {
            Json j = liesJsonBegrenzt(gross);
            benchmark::DoNotOptimize(j);
        },
        [&klein] {
            Json j = liesJsonBegrenzt(klein);
            benchmark::DoNotOptimize(j);
        });
}

}  // namespace

BENCHMARK(BM_ToJsonUndDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirektSchreiben)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KopieUndDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToJsonGegenKopie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirektGegenDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseUndFromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NurParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBegrenzt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGegenOrderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoppeltSovieleSchluessel)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Keep freed memory in the process. Otherwise glibc hands large blocks back to the
    // kernel and takes them again, and on virtual machines where page faults are dear
    // the figures measure the kernel (up to ten times slower, varying from run to run)
    // rather than the JSON code. The floors run under the same setting.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
