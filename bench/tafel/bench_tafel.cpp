// The department whiteboard full of cards: 1,200 cards (three-line notes, shapes,
// 100-point drawings, 30 pictures) and 300 labelled connectors at zoom 0.6, all in view
// on a 1600 × 1000 canvas, shown and exposed before timing. Measured: a 40-point pan to
// the frame painted, and a keystroke in a note (stored through the state, notified) to
// the frame painted. Each measured frame is counted as painted.
//
// Floor in the same run: one widget painting the same rectangles, texts, polylines and
// decoded pictures at the same screen positions with QPainter. Goal: both within 2× of
// the floor.
//
// Run with QT_QPA_PLATFORM=offscreen (set here when unset).

#include "models/production.h"
#include "providers/app_state.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "screens/tafel/gewerk_tafel.h"
#include "utils/tafel/tafel_zeichnen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace kulisso;

namespace {

constexpr double kZoom = 0.6;
// The floor turns a board position into a screen position as position * kZoom + offset, so a card
// at 66, 55 lands at 59.6, 53. The board's camera is given the same two values.
const QPointF kVersatz(20, 20);

// Counts the paint events of a widget.
struct MalZaehler : QObject {
    int zahl = 0;
    // Returning false lets the paint event go on to the widget; true would swallow it and no frame
    // would be drawn.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++zahl;
        return false;
    }
};

// The order matters to callers: cards first, connectors after. Indexes 0 to 29 are pictures, then
// the kinds take turns, so 30 is a note, 31 a rectangle and 32 a drawing.
QList<TafelElement> karten(const QString& bilderOrdner) {
    QList<TafelElement> r;
    for (int i = 0; i < 1200; ++i) {
        // Forty cards a row give 30 rows; the last card starts at 2574, 1595 on the board, which
        // is 1564.4, 977 on the screen.
        const int spalte = i % 40, zeile = i / 40;
        QString art = i < 30 ? QStringLiteral("bild") : i % 3 == 0 ? QStringLiteral("notiz")
                                                      : i % 3 == 1 ? QStringLiteral("rechteck")
                                                                   : QStringLiteral("zeichnung");
        TafelElement e(QStringLiteral("licht"), art);
        e.x = spalte * 66, e.y = zeile * 55, e.b = 60, e.h = 48;
        if (art == u"notiz") e.text = QStringLiteral("Zeile eins\nZeile zwei\nZeile drei");
        if (art == u"bild") e.datei = bilderOrdner + QStringLiteral("/b%1.png").arg(i);
        if (art == u"zeichnung") {
            QList<double> strich;
            // A flat list of x, y pairs as fractions of the card's box: x runs from 0 to 1, y
            // stays between 0.1 and 0.9.
            for (int k = 0; k < 100; ++k) strich << k / 99.0 << 0.5 + 0.4 * std::sin(k / 8.0);
            e.striche = {strich};
        }
        r << e;
    }
    for (int i = 0; i < 300; ++i) {
        TafelElement v(QStringLiteral("licht"), QStringLiteral("verbinder"));
        // Each connector joins a note to the rectangle after it, from 30 and 31 up to 927 and 928.
        // Most are neighbours in a row, but 39 to 40 runs from the end of one row to the start of
        // the next, across the whole board.
        v.von = r[30 + 3 * i].id;
        v.nach = r[31 + 3 * i].id;
        v.text = QStringLiteral("Kabel %1").arg(i);
        r << v;
    }
    return r;
}

// Built anew on each call of a benchmark function, which the library may call several times while
// it looks for an iteration count. None of this setup falls into the measured time.
struct Aufbau {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    TafelSteuerung steuerung;
    std::unique_ptr<GewerkTafel> tafel;
    MalZaehler zaehler;

    Aufbau() {
        for (int i = 0; i < 30; ++i) {
            QImage b(200, 100, QImage::Format_RGB32);
            b.fill(QColor::fromHsv(i * 12, 200, 200));
            // The names must match those karten gives the picture cards, b0.png to b29.png.
            b.save(ordner.filePath(QStringLiteral("b%1.png").arg(i)));
        }
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->currentProduction()->tafel = karten(ordner.path());
        tafel = std::make_unique<GewerkTafel>(*state, QStringLiteral("licht"), QColor(0xFFC107), steuerung);
        tafel->resize(1600, 1000);
        tafel->show();
        (void)QTest::qWaitForWindowExposed(tafel.get());
        tafel->setKamera(kVersatz, kZoom);
        tafel->flaeche()->installEventFilter(&zaehler);
        // The pictures decoded before timing.
        for (int i = 0; i < 200; ++i) {
            tafel->flaeche()->repaint();
            // Runs the event loop between repaints, so queued work gets its turn; the loop takes
            // at least two seconds. Its paints are counted too, which is why the benchmarks
            // subtract the count they start with.
            QTest::qWait(10);
        }
    }
    ~Aufbau() {
        // The widget was built on the state and steuerung, so it goes first, while both and the
        // event filter still exist.
        tafel.reset();
        state->dispose();
    }
};

void BM_Verschieben(benchmark::State& st) {
    Aufbau a;
    int schritt = 0;
    const int vorher = a.zaehler.zahl;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        // Odd steps add 40 points and even steps none, so the camera moves in every iteration.
        a.tafel->setKamera(kVersatz + QPointF(++schritt % 2 ? 40 : 0, 0), kZoom);
        // repaint() paints before it returns, so the elapsed time includes the frame; update()
        // would only queue it.
        a.tafel->flaeche()->repaint();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    // 1 means one paint per iteration; a higher value shows extra paints.
    st.counters["gemalt_je_bild"] = double(a.zaehler.zahl - vorher) / double(st.iterations());
}

void BM_Tastendruck(benchmark::State& st) {
    Aufbau a;
    // The first note, since the 30 pictures come before it.
    const QString id = a.state->currentProduction()->tafel[30].id;
    const int vorher = a.zaehler.zahl;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        // The note grows by one character per iteration, so its text differs in every frame.
        AppStateTafelOps::tafelAendern(*a.state, id, [](TafelElement& e) { e.text += u'x'; });
        a.tafel->flaeche()->repaint();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // Flushed after the time is taken, so it is not measured and no save is left pending for
        // the next iteration.
        a.state->flushPendingSave();
    }
    st.counters["gemalt_je_bild"] = double(a.zaehler.zahl - vorher) / double(st.iterations());
}

// The floor: the same rectangles, texts, polylines and pictures painted by one widget.
class Boden : public QWidget {
public:
    QList<TafelElement> elemente;
    QHash<QString, QImage> bilder;
    QPointF versatz = kVersatz;
    int zahl = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++zahl;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0x1A, 0x1B, 0x1E));
        // Rebuilt in every paint, so its cost is part of the floor. The pointers hold because
        // elemente does not change while painting.
        QHash<QString, const TafelElement*> nachId;
        for (const TafelElement& e : elemente) nachId.insert(e.id, &e);
        for (const TafelElement& e : elemente) {
            const QRectF s(e.x * kZoom + versatz.x(), e.y * kZoom + versatz.y(), e.b * kZoom, e.h * kZoom);
            if (e.art == u"verbinder") {
                const QList<QPointF> weg = verbinderRoute(e, nachId);
                if (weg.size() < 2) continue;
                p.setPen(QPen(Qt::white, 3 * kZoom));
                // The route is in board coordinates and is scaled here; only its first two points
                // are drawn, as one straight line.
                p.drawLine(weg[0] * kZoom + versatz, weg[1] * kZoom + versatz);
                p.drawText(QRectF((weg[0] + weg[1]) / 2 * kZoom + versatz - QPointF(30, 8), QSizeF(60, 16)), Qt::AlignCenter, e.text);
            } else if (e.art == u"bild") {
                p.drawImage(s, bilder.value(e.datei));
            } else if (e.art == u"zeichnung") {
                QPolygonF linie;
                const QList<double>& z = e.striche.first();
                // Scales the fractions to the card's box on the screen; the bound i + 1 keeps a
                // lone last value from being read as a pair.
                for (qsizetype i = 0; i + 1 < z.size(); i += 2) linie << QPointF(s.x() + z[i] * s.width(), s.y() + z[i + 1] * s.height());
                p.setPen(QPen(Qt::yellow, 3 * kZoom));
                p.drawPolyline(linie);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xF2, 0xD4, 0x6B));
                p.drawRoundedRect(s, 4 * kZoom, 4 * kZoom);
                if (!e.text.isEmpty()) {
                    // Text is drawn with the pen, which was switched off above to leave the card
                    // without an outline.
                    p.setPen(Qt::black);
                    p.drawText(s, Qt::TextWordWrap, e.text);
                }
            }
        }
    }
};

void BM_Boden(benchmark::State& st) {
    QTemporaryDir ordner;
    Boden b;
    // No picture files are written here; the paths only serve as keys into bilder, filled below
    // with images already in memory.
    b.elemente = karten(ordner.path());
    for (const TafelElement& e : b.elemente)
        if (e.art == u"bild") {
            QImage i(200, 100, QImage::Format_RGB32);
            i.fill(Qt::red);
            b.bilder.insert(e.datei, i);
        }
    b.resize(1600, 1000);
    b.show();
    (void)QTest::qWaitForWindowExposed(&b);
    int schritt = 0;
    const int vorher = b.zahl;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        b.versatz = kVersatz + QPointF(++schritt % 2 ? 40 : 0, 0);
        b.repaint();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    st.counters["gemalt_je_bild"] = double(b.zahl - vorher) / double(st.iterations());
}

}  // namespace

BENCHMARK(BM_Boden)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verschieben)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tastendruck)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed; a value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
