// The marks of one prompt-book page: 2,000 marks in 400 link groups (a cue mark with
// four marks hung on it: heads-up, stand-by, entrance, a second cue of another
// department), every department, painted by the page column into a QImage with
// QWidget::render in the layout "aussen" (layer and cue column) and "frei".
//
// - Repaint: a paint with no notification in between. Goal: within 1.5x of the floor.
// - First paint after a notification (caches dropped). Goal: within 3x of the floor.
// - Floor: the same lines, dots and label boxes with their texts drawn by QPainter from
//   geometry computed beforehand; also measured in turns with the repaint, one of each
//   per iteration (BM_NeuzeichnenGegenBoden), for a ratio both sides share the moments of.

#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/textbook/seiten_spalte.h"
#include "screens/textbook/textbook_screen.h"
#include "utils/host/abschluss.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

constexpr int kGruppen = 400;

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<TextbookScreen> screen;
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

bool warte(const std::function<bool()>& fertig) {
    for (int k = 0; k < 2000 && !fertig(); ++k) {
        QEventLoop l;
        QTimer::singleShot(5, &l, &QEventLoop::quit);
        l.exec();
    }
    return fertig();
}

void aufbauen() {
    Umgebung& u = umgebung();
    if (u.screen) return;
    u.state = std::make_unique<AppState>(u.ordner.filePath(QStringLiteral("daten")));
    u.state->init();
    Production& p = *u.state->currentProduction();
    const QStringList gewerke = {"licht", "audio", "video", "technik", "requisiten", "sonstige"};
    Role r;
    r.id = QStringLiteral("r1");
    r.name = QStringLiteral("Marie");
    p.roles = {r};
    Scene s;
    s.id = QStringLiteral("s1");
    s.title = QStringLiteral("Akt");
    QList<TextbookMarker> marken;
    QRandomGenerator zufall(7);
    for (int g = 0; g < kGruppen; ++g) {
        Cue a;
        a.id = QStringLiteral("a%1").arg(g);
        a.num = QString::number(g + 1);
        a.gewerk = gewerke[g % gewerke.size()];
        Cue b;
        b.id = QStringLiteral("b%1").arg(g);
        b.num = QString::number(g + 1);
        b.gewerk = gewerke[(g + 1) % gewerke.size()];
        s.cues << a << b;
        const double y = (g + 0.5) / kGruppen;
        const double x = zufall.bounded(1.0);
        const auto marke = [&](const QString& typ, const QString& cue, const QString& link) {
            TextbookMarker m;
            m.type = typ;
            m.page = 0;
            m.x = x;
            m.y = y;
            m.cueId = cue;
            m.sceneId = s.id;
            m.linkCueId = link;
            if (typ == QLatin1String("standby") || typ == QLatin1String("auftritt")) m.roleId = r.id;
            marken << m;
        };
        marke(QStringLiteral("cue"), a.id, {});
        marke(QStringLiteral("warning"), a.id, a.id);
        marke(QStringLiteral("cue"), b.id, a.id);
        marke(QStringLiteral("standby"), {}, a.id);
        marke(QStringLiteral("auftritt"), {}, a.id);
    }
    p.scenes = {s};
    p.textbookMarkers = marken;
    const QString name = QStringLiteral("buch.pdf");
    {
        QPdfWriter w(AppStateTextbookOps::_textbookDir(*u.state) + QLatin1Char('/') + name);
        w.setPageSize(QPageSize(QPageSize::A4));
        QPainter pa(&w);
        pa.drawText(QPointF(100, 100), QStringLiteral("Seite 1"));
    }
    p.textbookPdfFile = name;
    u.screen = std::make_unique<TextbookScreen>(*u.state);
    u.screen->resize(1400, 1000);
    u.screen->show();
    u.state->notifyListeners();
    warte([&] { return u.screen->inhalt() == QLatin1String("pdf") && !u.screen->bilder().value(0).isEmpty(); });
    // The page's picture decoded (off this thread, asked for by the first paint), so that
    // every paint measured draws it.
    warte([&] { return u.screen->spalte()->bildBereit(0); });
    QApplication::processEvents();
}

QImage& leinwand() {
    static QImage bild;
    SeitenSpalte* s = umgebung().screen->spalte();
    if (bild.size() != s->size()) bild = QImage(s->size(), QImage::Format_ARGB32_Premultiplied);
    return bild;
}

void layoutSetzen(const QString& layout) {
    Umgebung& u = umgebung();
    if (u.state->tbCueLayout != layout) u.state->setTextbookCueLayout(layout);
    QApplication::processEvents();
}

void BM_Neuzeichnen(benchmark::State& st, const char* layout) {
    aufbauen();
    layoutSetzen(QString::fromLatin1(layout));
    SeitenSpalte* s = umgebung().screen->spalte();
    QImage& bild = leinwand();
    s->render(&bild);
    for (auto _ : st) {
        s->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

void BM_NachMeldung(benchmark::State& st, const char* layout) {
    aufbauen();
    layoutSetzen(QString::fromLatin1(layout));
    SeitenSpalte* s = umgebung().screen->spalte();
    QImage& bild = leinwand();
    for (auto _ : st) {
        st.PauseTiming();
        umgebung().state->notifyListeners();  // drops the state's group cache
        st.ResumeTiming();
        s->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

// The floor: the same lines (gradients where the column draws them), dots, label boxes
// and texts, and the page picture, drawn by QPainter from geometry computed once.
struct Boden {
    QRectF r;
    QList<SeitenSpalte::Gemalt> geo;
    bool aussen = false;
    QImage seite;

    explicit Boden(SeitenSpalte* s)
        : r(s->seitenRechteck(0)), geo(s->geometrie(0)), aussen(umgebung().screen->aussen()),
          seite(r.size().toSize(), QImage::Format_ARGB32_Premultiplied) {}

    void malen(QImage& bild) const {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(bild.rect(), Qt::white);
        p.drawImage(r.topLeft(), seite);
        QFont f = p.font();
        f.setPixelSize(13);
        p.setFont(f);
        for (const SeitenSpalte::Gemalt& g : geo) {
            if (aussen) {
                const QLineF linie(QPointF(r.left(), g.g.linieY), g.g.punkt);
                if (g.farben.size() >= 2) {
                    QLinearGradient verlauf(linie.p1(), linie.p2());
                    for (qsizetype i = 0; i < g.farben.size(); ++i)
                        verlauf.setColorAt(double(i) / double(g.farben.size() - 1), g.farben[i]);
                    p.setPen(QPen(QBrush(verlauf), 1.6));
                } else {
                    p.setPen(QPen(g.farben.first(), 1.2));
                }
                p.drawLine(linie);
            }
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(g.farben.first());
            p.drawEllipse(g.g.griff.center(), 5, 5);
            for (const SeitenSpalte::Gemalt::Feld& feld : g.felder) {
                p.setPen(Qt::NoPen);
                p.setBrush(feld.farbe);
                p.drawRoundedRect(feld.rect, 5, 5);
                p.setPen(Qt::black);
                p.drawText(feld.rect.adjusted(8, 0, -6, 0), Qt::AlignVCenter, feld.text);
            }
        }
    }
};

void BM_Boden(benchmark::State& st, const char* layout) {
    aufbauen();
    layoutSetzen(QString::fromLatin1(layout));
    const Boden boden(umgebung().screen->spalte());
    qsizetype felder = 0;
    for (const SeitenSpalte::Gemalt& g : boden.geo) felder += g.felder.size();
    st.counters["gruppen"] = double(boden.geo.size());
    st.counters["schilder"] = double(felder);
    QImage& bild = leinwand();
    for (auto _ : st) boden.malen(bild);
}

// The repaint and its floor in turns, one of each per iteration: on a machine whose
// speed changes from second to second (other work, clock steps) both meet the same
// moments, which runs seconds apart do not. Counters: the mean of each and their ratio.
void BM_NeuzeichnenGegenBoden(benchmark::State& st, const char* layout) {
    aufbauen();
    layoutSetzen(QString::fromLatin1(layout));
    SeitenSpalte* s = umgebung().screen->spalte();
    const Boden boden(s);
    QImage& bild = leinwand();
    s->render(&bild);
    boden.malen(bild);
    double mass = 0, unten = 0;
    QElapsedTimer uhr;
    for (auto _ : st) {
        uhr.start();
        s->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
        mass += double(uhr.nsecsElapsed()) / 1e6;
        uhr.start();
        boden.malen(bild);
        benchmark::DoNotOptimize(bild.constBits());
        unten += double(uhr.nsecsElapsed()) / 1e6;
    }
    const double n = double(st.iterations());
    st.counters["neuzeichnen_ms"] = mass / n;
    st.counters["boden_ms"] = unten / n;
    st.counters["verhaeltnis"] = unten > 0 ? mass / unten : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Neuzeichnen, aussen, "aussen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NachMeldung, aussen, "aussen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Neuzeichnen, frei, "frei")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NachMeldung, frei, "frei")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Boden, aussen, "aussen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Boden, frei, "frei")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NeuzeichnenGegenBoden, aussen, "aussen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NeuzeichnenGegenBoden, frei, "frei")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    abschliessen();
    umgebung().screen.reset();
    umgebung().state.reset();
    return 0;
}
