// The overview's dashboard on a production of 5,000 cues in 60 scenes (1,200 of the
// active department with 40 tags and 30 colour filters), 200 dates and 300 open notes
// (1,280 × 800, offscreen, exposed before timing): one cue title edit until the state
// has notified, the dashboard has worked out its tallies and cards and the window is
// painted. The floor in the same run: the same edit on the same state, then the cards'
// texts as they were shown, set again on plain QLabels in the same three rows, and that
// window painted. p50 and p99 in µs.

#include "providers/app_state.h"
#include "screens/uebersicht/overview_screen.h"
#include "screens/uebersicht/uebersicht_teile.h"
#include "utils/cues/filters.h"
#include "utils/host/abschluss.h"
#include "views/text/einzeilig_label.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace kulisso;

namespace {

// The order matters: erzeugen reserves index 0 for the active department and picks the others with
// 1 + n % 5, which gives 1 to 5 and so can never hit "licht" by chance.
const QStringList kGewerke{"licht", "audio", "video", "technik", "requisiten", "sonstige"};
const QStringList kStatus{"idee", "draft", "fix", "final"};

// Builds the same cues and notes on every run, since each choice comes from a running number by
// modulo; only the dates move with the current day. The caller passes the section id under which
// the tags are filed.
Production erzeugen(const QString& sektion) {
    Production p;
    p.name = QStringLiteral("Ring");
    QStringList tags;
    for (int i = 0; i < 38; ++i) tags << QStringLiteral("Tag %1").arg(i);
    tags << QStringLiteral("Hazer") << QStringLiteral("Strobe");  // two with safety effects
    const QList<GelFilter>& katalog = FilterCatalog::all();
    int licht = 0;
    for (int s = 0; s < 60; ++s) {
        Scene sc;
        sc.title = QStringLiteral("%1 · Szene").arg(s + 1);
        // 60 scenes of 84 would make 5,040 cues, so the second condition cuts the last scene
        // short: it starts at n = 59 × 84 = 4956 and gets 44 cues.
        for (int k = 0; k < 84 && s * 84 + k < 5000; ++k) {
            const int n = s * 84 + k;
            Cue c;
            // 1,200 of the 5,000 in the active department.
            c.gewerk = (n % 25 < 6 && licht < 1200) ? QStringLiteral("licht") : kGewerke[1 + n % 5];
            // Six of every 25 numbers qualify, and 200 × 6 = 1,200, so the cap is reached exactly
            // with the last group.
            if (c.gewerk == u"licht") ++licht;
            c.num = QString::number(n + 1);
            c.title = QStringLiteral("Cue %1").arg(n + 1);
            c.status = kStatus[n % 4];
            c.fadeIn = (n % 3) + 1;
            if (c.gewerk == u"licht") {
                // The second index moves on only every seventh cue, so the pairs vary. Both can
                // name the same tag: n = 0 gives tag 0 twice.
                c.tagValues.insert(sektion, {tags[n % 40], tags[(n / 7) % 40]});
                // The catalogue must hold at least 30 filters, as the index is not checked.
                const GelFilter& g = katalog[n % 30];
                OrdMap<QString> f;
                f.insert(QStringLiteral("brand"), g.brand);
                f.insert(QStringLiteral("code"), g.code);
                c.filters = {f};
            }
            sc.cues << c;
        }
        p.scenes << sc;
    }
    const QStringList typen{"stellprobe", "hauptprobe", "bauprobe", "vorstellung", "eigener"};
    // Starting 30 days back puts 15 dates in the past, i = 15 on today and the last (i = 199) 368
    // days ahead, so the dashboard has to tell past from coming dates.
    const QDate start = QDate::currentDate().addDays(-30);
    for (int i = 0; i < 200; ++i)
        p.schedule << ScheduleEntry{.type = typen[i % 5], .title = i % 3 ? QStringLiteral("Probe %1").arg(i) : QString(),
                                    .date = start.addDays(i * 2).toString(QStringLiteral("yyyy-MM-dd"))};
    // Start plus 120 days is 90 days from today, the same day as the entry with i = 60.
    p.schedule << ScheduleEntry{.type = "premiere", .date = start.addDays(120).toString(QStringLiteral("yyyy-MM-dd"))};
    const QStringList kategorien{"licht", "regie", "ton", "buehne", "inspizient", "allgemein", "video"};
    for (int i = 0; i < 300; ++i) p.rehearsalNotes << RehearsalNote{.text = QStringLiteral("Notiz %1").arg(i), .category = kategorien[i % 7]};
    return p;
}

// Members are destroyed in reverse order, so the screen goes before the state it was built on, and
// the state before the folder it was given.
struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<OverviewScreen> screen;
    QString sceneId, cueId;
    // The floor: the texts of each card as shown, by card.
    QList<std::pair<QString, QStringList>> texte;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        // An empty production is made current first because the section id must be known before
        // erzeugen can file the tags under it.
        Production leer;
        state->productions = {leer};
        state->currentProd = leer.id;
        QString sektion;
        for (const Section& s : state->activeSections())
            if (s.id != u"moods" && s.id != u"colors") {
                sektion = s.id;
                break;
            }
        Production p = erzeugen(sektion);
        state->productions = {p};
        state->currentProd = p.id;
        state->notifyListeners();
        // Scene index 30 starts at n = 2520; the first match is n = 2525 (2525 % 25 = 0), the
        // sixth cue. If nothing matched, cueId would stay empty, which BM_Uebersicht_CueTitel
        // checks.
        for (const Cue& c : p.scenes[30].cues)
            if (c.gewerk == u"licht") {
                sceneId = p.scenes[30].id;
                cueId = c.id;
                break;
            }
        screen = std::make_unique<OverviewScreen>(*state);
        screen->resize(1280, 800);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());
        QCoreApplication::processEvents();
        // The position of a key here is the card number that BM_Boden_KartenTexte uses in its
        // rows, from 0 for "termine" to 9 for "sicherheit". Reordering the keys means changing
        // those numbers too.
        for (const char* key : {"termine", "offen", "fortschritt", "status", "showcontrol", "schnell", "szenen", "filter", "tags",
                                "sicherheit"}) {
            UeKarte* k = screen->karte(QLatin1String(key));
            QStringList t{k->titel()};
            if (k->inhalt()) {
                for (QLabel* l : k->inhalt()->findChildren<QLabel*>()) t << l->text();
                for (EinzeiligLabel* l : k->inhalt()->findChildren<EinzeiligLabel*>()) t << l->text();
                for (UePille* l : k->inhalt()->findChildren<UePille*>()) t << l->text();
                // Accessible names add the content of widgets that are none of the three text
                // types. A label that has one as well contributes two entries.
                for (QWidget* w : k->inhalt()->findChildren<QWidget*>())
                    if (!w->accessibleName().isEmpty()) t << w->accessibleName();
            }
            texte.append({QLatin1String(key), t});
        }
    }
};

// Held in an optional rather than as a plain static so that main can destroy the widgets while the
// QApplication still exists.
std::optional<Umgebung>& platz() {
    static std::optional<Umgebung> u;
    return u;
}

// Built on first use and then shared, so both benchmarks edit the same cue, and the setup stays
// outside the timed loops.
Umgebung& umgebung() {
    if (!platz()) platz().emplace();
    return *platz();
}

// Sorts the caller's samples in place. With 200 samples p50 is index 100 and p99 index 198, the
// second slowest. The empty case must return first, because size() - 1 would wrap around.
void berichten(benchmark::State& st, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    st.counters["p50_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// Alternating titles make each edit a real change. After 200 edits the last title is
// "Sonnenaufgang", so a following benchmark starting at i = 0 changes it again.
void titelAendern(Umgebung& u, int i) {
    CueAenderung a;
    a.title = (i % 2) ? QStringLiteral("Sonnenaufgang") : QStringLiteral("Sonnenuntergang");
    u.state->updateCue(u.sceneId, u.cueId, a);
}

void BM_Uebersicht_CueTitel(benchmark::State& st) {
    Umgebung& u = umgebung();
    if (u.cueId.isEmpty()) {
        st.SkipWithError("no cue");
        return;
    }
    u.screen->show();
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        titelAendern(u, i++);
        // repaint() paints at once instead of posting an event, so the clock stops after the
        // painting. A hidden widget would not paint, hence the show() above.
        u.screen->repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    berichten(st, us);
}
BENCHMARK(BM_Uebersicht_CueTitel)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

void BM_Boden_KartenTexte(benchmark::State& st) {
    Umgebung& u = umgebung();
    // The dashboard stops listening; the edit still runs on the same state.
    u.screen->hide();
    QScrollArea flaeche;
    auto* seite = new QWidget;
    auto* sp = new QVBoxLayout(seite);
    sp->setContentsMargins(16, 16, 16, 16);
    sp->setSpacing(12);
    QList<QList<QLabel*>> labels;
    // Each pair is a card number and its stretch in the row. Numbers 4, 8 and 9 are missing here
    // and get their columns below; without one, value(k) would return null when the labels are
    // added.
    const QList<QList<std::pair<int, int>>> reihen{{{0, 2}, {1, 2}, {2, 3}}, {{3, 3}, {5, 2}}, {{6, 3}, {7, 2}}};
    QHash<int, QVBoxLayout*> spalten;
    for (const auto& reihe : reihen) {
        auto* r = new QHBoxLayout;
        r->setSpacing(12);
        for (const auto& [karte, anteil] : reihe) {
            auto* rahmen = new QFrame;
            rahmen->setFrameShape(QFrame::StyledPanel);
            auto* l = new QVBoxLayout(rahmen);
            spalten.insert(karte, l);
            r->addWidget(rahmen, anteil, Qt::AlignTop);
        }
        sp->addLayout(r);
    }
    // Show control under the status card, tags and safety under the filter card.
    spalten.insert(4, spalten.value(3));
    spalten.insert(8, spalten.value(7));
    spalten.insert(9, spalten.value(7));
    // labels runs parallel to u.texte, card by card and text by text, which the timed loop relies
    // on when it indexes both.
    for (int k = 0; k < u.texte.size(); ++k) {
        QList<QLabel*> l;
        for (const QString& t : u.texte[k].second) {
            auto* label = new QLabel(t);
            spalten.value(k)->addWidget(label);
            l << label;
        }
        labels << l;
    }
    sp->addStretch(1);
    // The scroll area takes ownership of the page, and with it the frames and labels.
    flaeche.setWidget(seite);
    flaeche.setWidgetResizable(true);
    flaeche.resize(1280, 800);
    flaeche.show();
    (void)QTest::qWaitForWindowExposed(&flaeche);
    QCoreApplication::processEvents();
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        titelAendern(u, i++);
        for (int k = 0; k < labels.size(); ++k)
            for (int j = 0; j < labels[k].size(); ++j) labels[k][j]->setText(u.texte[k].second[j]);
        flaeche.repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    berichten(st, us);
    // The screen is shared, so it is made visible again for whatever runs next.
    u.screen->show();
}
BENCHMARK(BM_Boden_KartenTexte)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Without this reset the static would be destroyed after main returns, when the QApplication
    // is already gone.
    platz().reset();
    abschliessen();
    return 0;
}
