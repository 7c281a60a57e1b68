// The prompt-book view of the performance on a 5,000-cue production (100 scenes of 50
// cues, 20 marks on each of 400 pages, the script PDF made with QPdfWriter here): the
// shown page carries 20 marks in link groups of one to three.
//
// - Rebuild: the state notifies, the view builds (page layout, side column, preview)
//   and the page is painted into an image, as the screen does after any change.
//   Goal: within 2x of the floor, read from "NeuaufbauGepaart" (the two in pairs, see
//   gepaart.h).
//   A pair's runs are timed less the time the thread stood in the run queue, and each
//   block starts with a run not counted (see gepaart.h): on a busy machine those two
//   made the ratio of one run stray from the next by up to half.
// - Rebuild of the whole view painted (page, side column, preview, GO row), for
//   reference; and the parts of a rebuild alone: the notification, the build, the
//   paint of the page.
// - Floor: a widget that paints the decoded page picture and its 20 badge texts with
//   QPainter, at the same size.

#include "../gepaart.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_pdf_seite.h"
#include "utils/host/abschluss.h"
#include "utils/regiebuch/seitenbild.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

constexpr int kSzenen = 100;
constexpr int kCuesJeSzene = 50;
constexpr int kSeiten = 400;
constexpr int kMarkenJeSeite = 20;
constexpr int kSeite = 200;

struct BvUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    VorstellungPdf* pdf = nullptr;
};

BvUmgebung& bvUmgebung() {
    static BvUmgebung u;
    return u;
}

bool bvWarte(const std::function<bool()>& fertig, int ms = 120'000) {
    for (int k = 0; k < ms / 5 && !fertig(); ++k) {
        QEventLoop l;
        QTimer::singleShot(5, &l, &QEventLoop::quit);
        l.exec();
    }
    return fertig();
}

void bvAufbauen() {
    BvUmgebung& u = bvUmgebung();
    if (u.pdf) return;
    u.state = std::make_unique<AppState>(u.ordner.filePath(QStringLiteral("daten")));
    u.state->init();
    u.state->newProduction(QStringLiteral("Bench"));
    Production& p = *u.state->currentProduction();
    const QStringList gewerke = {"licht", "audio", "video", "technik", "requisiten", "sonstige"};
    QList<QString> cueIds;
    for (int s = 0; s < kSzenen; ++s) {
        Scene sc;
        sc.id = QStringLiteral("s%1").arg(s);
        sc.title = QStringLiteral("Szene %1").arg(s + 1);
        for (int c = 0; c < kCuesJeSzene; ++c) {
            Cue cue;
            cue.id = QStringLiteral("c%1_%2").arg(s).arg(c);
            cue.num = QString::number(s * kCuesJeSzene + c + 1);
            cue.gewerk = gewerke[c % gewerke.size()];
            cue.position = c % 4 == 0 ? QStringLiteral("Portal links") : QString();
            sc.cues << cue;
            cueIds << cue.id;
        }
        p.scenes << sc;
    }
    // 20 marks per page: cue marks, every third hung on the one before (groups of up to
    // three), a heads-up and a stand-by among them.
    int n = 0;
    for (int seite = 0; seite < kSeiten; ++seite)
        for (int k = 0; k < kMarkenJeSeite; ++k) {
            TextbookMarker m;
            m.page = seite;
            m.x = 0.1 + 0.04 * (k % 20);
            m.y = 0.04 + 0.045 * k;
            m.type = k == 7 ? QStringLiteral("warning") : k == 13 ? QStringLiteral("standby") : QStringLiteral("cue");
            m.cueId = k == 13 ? QString() : cueIds[n % cueIds.size()];
            if (k % 3 == 2 && m.type == QLatin1String("cue")) m.linkCueId = cueIds[(n - 1) % cueIds.size()];
            ++n;
            p.textbookMarkers << m;
        }
    const QString name = QStringLiteral("buch.pdf");
    {
        QPdfWriter w(AppStateTextbookOps::_textbookDir(*u.state) + QLatin1Char('/') + name);
        w.setPageSize(QPageSize(QPageSize::A5));
        QPainter pa(&w);
        for (int s = 0; s < kSeiten; ++s) {
            if (s > 0) w.newPage();
            pa.drawText(QPointF(200, 200), QStringLiteral("Seite %1").arg(s + 1));
        }
    }
    p.textbookPdfFile = name;
    u.fenster = std::make_unique<QWidget>();
    u.fenster->resize(1400, 900);
    u.pdf = new VorstellungPdf(*u.state, {}, u.fenster.get());
    u.pdf->setGeometry(0, 0, 1400, 900);
    u.fenster->show();
    u.state->notifyListeners();
    u.pdf->aufbauen();
    bvWarte([&] { return u.pdf->seitenAnzahl() == kSeiten; });
    u.pdf->zeigeSeite(kSeite, 4);
    // Every page rendered by the page-image service before measuring (no background work).
    bvWarte([&] { return u.pdf->seitenPngs().size() == kSeiten; }, 600'000);
    u.pdf->aufbauen();
    // The shown page decoded.
    bvWarte([&] { return u.pdf->dekodierer().hat(kSeite, u.pdf->geraetFuer(kSeite)); });
    QApplication::processEvents();
}

void BM_Neuaufbau(benchmark::State& st) {
    bvAufbauen();
    BvUmgebung& u = bvUmgebung();
    VorstellungSeite* s = u.pdf->seitenAnsicht();
    QImage bild(s->size(), QImage::Format_ARGB32_Premultiplied);
    st.counters["marken"] = double(u.pdf->pageMarkers().size());
    for (auto _ : st) {
        u.state->notifyListeners();
        u.pdf->aufbauen();
        s->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

void BM_NeuaufbauGanz(benchmark::State& st) {
    bvAufbauen();
    BvUmgebung& u = bvUmgebung();
    QImage bild(u.pdf->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        u.state->notifyListeners();
        u.pdf->aufbauen();
        u.pdf->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

// The parts of a rebuild.
void BM_TeilMeldung(benchmark::State& st) {
    bvAufbauen();
    BvUmgebung& u = bvUmgebung();
    for (auto _ : st) u.state->notifyListeners();
}
void BM_TeilAufbau(benchmark::State& st) {
    bvAufbauen();
    BvUmgebung& u = bvUmgebung();
    for (auto _ : st) {
        st.PauseTiming();
        u.state->notifyListeners();
        st.ResumeTiming();
        u.pdf->aufbauen();
    }
}
void BM_TeilMalen(benchmark::State& st) {
    bvAufbauen();
    BvUmgebung& u = bvUmgebung();
    VorstellungSeite* s = u.pdf->seitenAnsicht();
    QImage bild(s->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        s->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}
BENCHMARK(BM_TeilMeldung)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TeilAufbau)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TeilMalen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the decoded page and its 20 badge texts.
class BvBoden : public QWidget {
public:
    QImage seite;
    QRectF rahmen;
    QList<std::pair<QRectF, QString>> texte;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(rahmen, seite);
        p.setFont(schrift(12, QFont::ExtraBold));
        for (const auto& [r, t] : texte) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xC1, 0x07));
            p.drawRoundedRect(r, 6, 6);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, t);
        }
    }
};

// The floor at the shown page's size, with its picture and texts.
std::unique_ptr<BvBoden> bvBoden() {
    bvAufbauen();
    BvUmgebung& u = bvUmgebung();
    VorstellungSeite* s = u.pdf->seitenAnsicht();
    const QRectF r = s->geometrie().seite;
    auto boden = std::make_unique<BvBoden>();
    boden->resize(s->size());
    boden->rahmen = r;
    boden->seite = seitenBild(u.pdf->seitenPngs().value(kSeite), r.width(), s->devicePixelRatioF())
                       .scaled(r.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int k = 0; k < kMarkenJeSeite; ++k)
        boden->texte.append({QRectF(r.left() + 20, r.top() + 10 + k * 30, 90, 22), QStringLiteral("Q%1").arg(4000 + k)});
    return boden;
}

void BM_Boden(benchmark::State& st) {
    const std::unique_ptr<BvBoden> boden = bvBoden();
    QImage bild(boden->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        boden->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

// The rebuild and its floor in pairs (see gepaart.h): "verhaeltnis" is the ratio the
// goal is read from.
void BM_NeuaufbauGepaart(benchmark::State& st) {
    const std::unique_ptr<BvBoden> boden = bvBoden();
    BvUmgebung& u = bvUmgebung();
    VorstellungSeite* s = u.pdf->seitenAnsicht();
    QImage bildBoden(boden->size(), QImage::Format_ARGB32_Premultiplied);
    QImage bild(s->size(), QImage::Format_ARGB32_Premultiplied);
    bench::gepaart(
        st,
        [&] {
            return bench::gpZeit([&] {
                boden->render(&bildBoden);
                benchmark::DoNotOptimize(bildBoden.constBits());
            });
        },
        [&] {
            return bench::gpZeit([&] {
                u.state->notifyListeners();
                u.pdf->aufbauen();
                s->render(&bild);
                benchmark::DoNotOptimize(bild.constBits());
            });
        });
}

}  // namespace

BENCHMARK(BM_Neuaufbau)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NeuaufbauGanz)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Boden)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NeuaufbauGepaart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    abschliessen();
    bvUmgebung().fenster.reset();
    bvUmgebung().state.reset();
    return 0;
}
