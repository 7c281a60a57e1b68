// Painting a large ground plan: a 5:3 plan of 4,000 elements (every kind; a third of the
// rectangles theatre shapes of all 31 keys; 600 texts in three families; 20 pictures
// of 800 × 600; a quarter of the elements turned; one of three layers hidden), with a
// selection, a group of 30 and two guides, into a 1600 × 960 picture (no window).
//
// Each painter runs against a floor in the same run: the very primitives it hands the
// painter, recorded once outside the timed loop into a QPicture (geometry computed,
// texts laid out) and played back by plain QPainter calls with the same pens, brushes
// and transforms. The PNG of the plan runs against decoding the same 20 data URLs, the
// floor's playback at 1400 × 840 and a PNG of that size.

#include "utils/grundbuehne/gb_painter.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/grundbuehne/theater_shapes.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPicture>

#include <benchmark/benchmark.h>

#include <numbers>
#include <random>

using namespace kulisso;

namespace {

// Builds one test picture and returns it as a PNG data URL. The hue step of 17 keeps the 20
// pictures apart: number 19 gets 323, still below 360, so no two calls from the plan yield the
// same URL.
QString bildUrl(int i) {
    QImage b(800, 600, QImage::Format_RGB32);
    b.fill(QColor::fromHsv(i * 17 % 360, 160, 200));
    QPainter p(&b);
    // The moduli keep each 40-pixel tile inside the picture: x is at most 759 and y at most 559.
    for (int k = 0; k < 40; ++k) p.fillRect((k * 97) % 760, (k * 53) % 560, 40, 40, QColor::fromHsv(k * 9, 200, 120));
    // The painter has to let go of the image before the writer reads it.
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter(&puffer, "png").write(b);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

StagePunkt pkt(double x, double y) {
    StagePunkt p;
    p.insert(QStringLiteral("x"), x);
    p.insert(QStringLiteral("y"), y);
    return p;
}

struct Umgebung {
    Grundbuehne plan;
    GbBilder bilder;
    GBEditorBild editor;

    // The fixed seed gives the same plan on each start, so times from separate runs compare. The
    // pictures are decoded last, once all elements are in the plan.
    Umgebung() {
        std::mt19937 zufall(7);
        std::uniform_real_distribution<double> x(0, 660), y(0, 390), g(8, 60);
        // Elements go to the layers by `i % 3`, so this hides 1,333 of them, among them ten of the
        // group of 30.
        plan.layers[2].visible = false;
        const QStringList familien{QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                                   QStringLiteral("Liberation Mono")};
        const StageElemType arten[] = {StageElemType::rect,     StageElemType::circle, StageElemType::line,
                                       StageElemType::poly,     StageElemType::triangle, StageElemType::star,
                                       StageElemType::arrow,    StageElemType::arc};
        int texte = 0, bilderZahl = 0, rechtecke = 0;
        for (int i = 0; i < 4000; ++i) {
            StageElem e;
            e.layerId = plan.layers[i % 3].id;
            e.fillColor = 0xFF000000u | (uint32_t(zufall()) & 0xFFFFFF);
            e.strokeColor = 0xFF000000u | (uint32_t(zufall()) & 0xFFFFFF);
            e.strokeWidth = 1.5;
            // All four numbers are drawn for each element, even where its kind uses fewer, so
            // changing one element's kind leaves the random values of those after it as they were.
            const double x0 = x(zufall), y0 = y(zufall), w = g(zufall), h = g(zufall);
            // Multiples of 200 below 4,000 are exactly 20. They are even and text indices odd, so
            // the two kinds never compete for an index.
            if (i % 200 == 0 && bilderZahl < 20) {
                e.type = StageElemType::image;
                e.x = x0, e.y = y0, e.w = w * 2, e.h = h * 1.5;
                e.imageDataUrl = bildUrl(bilderZahl++);
            } else if (i % 6 == 1 && texte < 600) {
                e.type = StageElemType::text;
                e.x = x0, e.y = y0;
                e.text = QStringLiteral("Text %1 auf der Bühne").arg(texte);
                e.fontFamily = familien[texte % 3];
                e.fontSize = 10 + texte % 8;
                // Every second text gets a fixed width, the others have none, so both ways of
                // laying out text are painted.
                if (texte % 2) e.w = 80;
                ++texte;
            } else {
                e.type = arten[i % 8];
                switch (e.type) {
                case StageElemType::rect:
                    e.x = x0, e.y = y0, e.w = w, e.h = h;
                    // The index is read after the increment: presets go to entries 1, 4, 7 and so
                    // on, and the eleventh to 31 % 31 = 0. As 3 and 31 share no factor, the 160
                    // presets reach all 31 keys; the table must hold at least that many.
                    if (rechtecke++ % 3 == 0) e.preset = theaterShapes()[rechtecke % 31].key;
                    break;
                case StageElemType::circle: e.cx = x0, e.cy = y0, e.rx = w / 2, e.ry = h / 2; break;
                case StageElemType::line:
                    e.x1 = x0, e.y1 = y0, e.x2 = x0 + w, e.y2 = y0 + h;
                    // Lines sit at `i % 8 == 2`, so this makes every second one a connector: 2 is
                    // one, 10 is not, 18 is.
                    e.isConnector = i % 16 == 2;
                    break;
                case StageElemType::arc: e.pts = QList<StagePunkt>{pkt(x0, y0), pkt(x0 + w / 2, y0 - h), pkt(x0 + w, y0)}; break;
                default:
                    e.pts = QList<StagePunkt>{pkt(x0, y0), pkt(x0 + w, y0), pkt(x0 + w, y0 + h), pkt(x0 + w / 3, y0 + h / 2)};
                    break;
                }
            }
            // Index 3 modulo 4 meets only polygons, arcs and texts; rectangles, circles and
            // pictures stay unturned.
            if (i % 4 == 3) e.rotation = 0.3;
            if (i >= 100 && i < 130) e.groupId = QStringLiteral("g_bench");
            plan.elems << e;
        }
        bilder = planBilder(plan);
        editor.zoom = 1.5;
        editor.pan = QPointF(-0.2, -0.1);
        editor.snapToGrid = true;
        editor.selectedId = plan.elems[100].id;
        for (int i = 100; i < 130; ++i) editor.activeIds.insert(plan.elems[i].id);
        editor.guides = {GuideLine{true, 300, 50, 380}, GuideLine{false, 200, 40, 600}};
    }
};

// Built on the first call, which must come after `main` has made the application object. All
// benchmarks share it, so none may change it, or a painter and its floor would draw different
// plans.
Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

const QSize kGroesse(1600, 960);

// Records what `malen` paints. The clip is recorded too and so holds again at playback; `g` should
// be the size of the later target.
template <class Maler>
QPicture aufnehmen(Maler&& malen, QSize g) {
    QPicture bild;
    QPainter p(&bild);
    p.setClipRect(QRect(QPoint(0, 0), g));
    malen(p);
    // Ends the recording before the picture is handed out.
    p.end();
    return bild;
}

// The target is made once outside the loop, so its allocation is not timed, while beginning and
// ending the painter is, here as in the floor.
void BM_EditorMaler(benchmark::State& st) {
    Umgebung& u = umgebung();
    QImage ziel(kGroesse, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter p(&ziel);
        GBEditorPainter(u.plan, u.bilder, u.editor).paint(p, kGroesse);
    }
}
// Real time also counts work that other threads do while the painting call waits for them.
BENCHMARK(BM_EditorMaler)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorBoden(benchmark::State& st) {
    Umgebung& u = umgebung();
    // The recording must use the same plan, pictures, editor state and size as `BM_EditorMaler`,
    // else the two times do not compare.
    QPicture aufnahme = aufnehmen(
        [&](QPainter& p) { GBEditorPainter(u.plan, u.bilder, u.editor).paint(p, kGroesse); }, kGroesse);
    QImage ziel(kGroesse, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter p(&ziel);
        aufnahme.play(&p);
    }
}
BENCHMARK(BM_EditorBoden)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VorschauMaler(benchmark::State& st) {
    Umgebung& u = umgebung();
    QImage ziel(kGroesse, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter p(&ziel);
        GBPreviewPainter(u.plan, u.bilder).paint(p, kGroesse);
    }
}
BENCHMARK(BM_VorschauMaler)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VorschauBoden(benchmark::State& st) {
    Umgebung& u = umgebung();
    QPicture aufnahme =
        aufnehmen([&](QPainter& p) { GBPreviewPainter(u.plan, u.bilder).paint(p, kGroesse); }, kGroesse);
    QImage ziel(kGroesse, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter p(&ziel);
        aufnahme.play(&p);
    }
}
BENCHMARK(BM_VorschauBoden)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Png(benchmark::State& st) {
    Umgebung& u = umgebung();
    // Only the plan is passed, not the decoded pictures in `u.bilder`, hence the decoding in the
    // floor's loop.
    for (auto _ : st) benchmark::DoNotOptimize(grundbuehnePngJetzt(u.plan, false));
}
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngBoden(benchmark::State& st) {
    Umgebung& u = umgebung();
    const QSize g(1400, 840);
    QPicture aufnahme = aufnehmen([&](QPainter& p) { GBPreviewPainter(u.plan, u.bilder).paint(p, g); }, g);
    for (auto _ : st) {
        // Run for its cost alone: the recording was made with the pictures decoded earlier.
        benchmark::DoNotOptimize(planBilder(u.plan));
        QImage ziel(g, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before anything is blended onto it.
        ziel.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is encoded.
            QPainter p(&ziel);
            aufnahme.play(&p);
        }
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        QImageWriter(&puffer, "png").write(ziel);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PngBoden)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform while the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
