// The module board of one department with 160 modules, 20 of each type at working size
// (tables of 40 rows, 8 JPEGs of 1600 × 1200 per photo module, link lists with existing
// PDFs), in a 1280 × 800 window exposed before timing; each step ends at a counted paint.
//
// - BM_BrettAufbau: building the board to its first painted frame (PDF thumbnails may
//   still be placeholders), against BM_BrettBoden: as many framed tiles of plain labels
//   and pictures, texts computed and photos decoded beforehand, painted; and against
//   BM_BrettBodenGerahmt, the same with a frame per tile of one plain label per line.
// - BM_Tastendruck: one keystroke in a cell of an open tile window on a 200-row table
//   to the repainted window and tile, against BM_TastendruckBoden: repainting them with
//   no state change. Keys come at a human pace (the pause between them is not timed).

#include "models/custom_module.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "views/anordnung/fliess_layout.h"
#include "views/module/custom_modules.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

// Counts paint events per widget, for "the step ends at a painted frame".
class Maler : public QObject {
public:
    QList<QPointer<QWidget>> ziele;
    QSet<QWidget*> erreicht;  // the targets inside which something was painted
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        for (const QPointer<QWidget>& z : ziele)
            if (z && (z == w || z->isAncestorOf(w))) erreicht.insert(z);
        return false;
    }
    void warte(std::initializer_list<QWidget*> ws) {
        ziele.clear();
        for (QWidget* w : ws) ziele << w;
        auto alle = [&] {
            for (QWidget* w : ws)
                if (!erreicht.contains(w)) return false;
            return true;
        };
        while (!alle()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ziele.clear();
        erreicht.clear();
    }
};

Maler& maler() {
    static Maler* m = [] {
        auto* x = new Maler;
        qApp->installEventFilter(x);
        return x;
    }();
    return *m;
}

QString jpegUrl(int i) {
    QImage b(1600, 1200, QImage::Format_RGB32);
    b.fill(QColor::fromHsv(i * 37 % 360, 120, 200));
    QPainter p(&b);
    for (int k = 0; k < 30; ++k) p.fillRect((k * 97) % 1500, (k * 53) % 1100, 100, 100, QColor::fromHsv(k * 11, 200, 120));
    p.end();
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    b.save(&puffer, "JPEG", 85);
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

struct Umgebung {
    QTemporaryDir ordner;
    AppState s{ordner.path()};

    Umgebung() {
        s.init();
        QStringList pdfs;
        for (int i = 0; i < 3; ++i) {
            const QString pfad = ordner.filePath(QStringLiteral("rider%1.pdf").arg(i));
            QPdfWriter w(pfad);
            QPainter p(&w);
            p.drawText(QPointF(100, 100), QStringLiteral("Rider %1").arg(i));
            p.end();
            pdfs << pfad;
        }
        QStringList fotos;
        for (int i = 0; i < 8; ++i) fotos << jpegUrl(i);
        Production& p = *s.currentProduction();
        for (int n = 0; n < 20; ++n)
            for (const QString& typ : AppStateModuleOps::modulTypen()) {
                CustomModule m(QStringLiteral("licht"), typ);
                m.title = typ + QLatin1Char(' ') + QString::number(n);
                if (typ == u"table") {
                    m.columns = {"Gerät", "Ort", "Kanal"};
                    // The board's first module is the 200-row table the keystrokes go into.
                    const int zeilen = n == 0 ? 200 : 40;
                    for (int r = 0; r < zeilen; ++r) m.rows << QStringList{QStringLiteral("PAR %1").arg(r), "Zug 3", QString::number(r)};
                } else if (typ == u"datasheet") {
                    for (int r = 0; r < 10; ++r) m.rows << QStringList{QStringLiteral("Feld %1").arg(r), "Wert"};
                } else if (typ == u"links") {
                    for (const QString& pdf : pdfs) m.rows << QStringList{QString(), pdf};
                    m.rows << QStringList{"Hersteller", "https://example.org/datenblatt.pdf"};
                } else if (typ == u"photos") {
                    for (const QString& f : fotos) m.photos << CustomPhoto{f, {}};
                } else if (typ == u"checklist") {
                    for (int r = 0; r < 10; ++r) m.items << CustomCheckItem{.text = QStringLiteral("Punkt %1").arg(r), .done = r % 3 == 0};
                } else if (typ == u"note") {
                    m.text = QStringLiteral("Zug 4 hängt tiefer als im Plan. Fokus am Montag nachziehen.");
                } else if (typ == u"budget") {
                    for (int r = 0; r < 5; ++r) m.posten << KostenPosten{.text = QStringLiteral("Filter %1").arg(r), .preis = 12.5};
                } else if (typ == u"leihe") {
                    for (int r = 0; r < 5; ++r) m.leihe << LeihEintrag{.was = QStringLiteral("Hazer %1").arg(r), .kosten = 40};
                }
                p.customModules << m;
            }
        s.notifyListeners();
        // The save and the folder write this starts are done before anything is timed.
        s.flushPendingSave();
        QTest::qWait(500);
    }
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

std::unique_ptr<QWidget> fenster() {
    auto w = std::make_unique<QWidget>();
    w->resize(1280, 800);
    new QVBoxLayout(w.get());
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) std::abort();
    return w;
}

// Each of the three builds once before it is timed: the first build in the process also
// pays what any first widgets pay (fonts, styles, the paint threads), which the floors,
// running after it, would otherwise be spared. That build's time is shown as "erster_ms".
template <class Bauen>
void aufbauMessen(benchmark::State& st, Bauen bauen) {
    QElapsedTimer uhr;
    uhr.start();
    delete bauen();
    st.counters["erster_ms"] = double(uhr.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    for (auto _ : st) {
        auto* gebaut = bauen();
        st.PauseTiming();
        delete gebaut;
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
}

void BM_BrettAufbau(benchmark::State& st) {
    Umgebung& u = umgebung();
    auto w = fenster();
    const auto bauen = [&] {
        maler().erreicht.clear();
        auto* b = new CustomModulesBoard(u.s, QStringLiteral("licht"), QColor(0xFF, 0xC1, 0x07));
        w->layout()->addWidget(b);
        maler().warte({b});
        return b;
    };
    aufbauMessen(st, bauen);
}
BENCHMARK(BM_BrettAufbau)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BrettBoden(benchmark::State& st) {
    Umgebung& u = umgebung();
    // Texts and pictures made before the timing.
    QList<std::pair<int, QStringList>> kacheln;
    QImage foto = QImage::fromData(QByteArray::fromBase64(jpegUrl(0).section(',', 1).toLatin1()))
                      .scaled(268, 132, Qt::KeepAspectRatioByExpanding);
    for (const CustomModule& m : u.s.currentProduction()->customModules) {
        QStringList zeilen{m.title};
        for (const QStringList& r : m.rows.mid(0, 4)) zeilen << r.join(QLatin1Char(' '));
        kacheln.append({m.type == u"table" || m.type == u"datasheet" ? 549 : 268, zeilen});
    }
    auto w = fenster();
    const auto bauen = [&] {
        maler().erreicht.clear();
        auto* rollen = new QScrollArea;
        rollen->setWidgetResizable(true);
        auto* innen = new QWidget;
        auto* fluss = new FliessLayout(innen, 13, 13);
        int i = 0;
        for (const auto& [breite, zeilen] : kacheln) {
            auto* k = new QLabel;
            k->setFrameShape(QFrame::StyledPanel);
            k->setFixedWidth(breite);
            if (i++ % 8 == 3) k->setPixmap(QPixmap::fromImage(foto));
            else k->setText(zeilen.join(QLatin1Char('\n')));
            fluss->addWidget(k);
        }
        rollen->setWidget(innen);
        w->layout()->addWidget(rollen);
        maler().warte({rollen});
        return rollen;
    };
    aufbauMessen(st, bauen);
}
BENCHMARK(BM_BrettBoden)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The floor as the tiles are made: a frame per tile holding a title label and one plain
// label per preview line (or the decoded picture), texts computed beforehand.
void BM_BrettBodenGerahmt(benchmark::State& st) {
    Umgebung& u = umgebung();
    struct Kachel {
        int breite;
        QString titel;
        QStringList zeilen;
        bool foto;
    };
    QList<Kachel> kacheln;
    const QImage foto = QImage::fromData(QByteArray::fromBase64(jpegUrl(0).section(',', 1).toLatin1()))
                            .scaled(268, 132, Qt::KeepAspectRatioByExpanding);
    for (const CustomModule& m : u.s.currentProduction()->customModules) {
        QStringList zeilen;
        for (const QStringList& r : m.rows.mid(0, 4)) zeilen << r.join(QLatin1Char(' '));
        kacheln.append({m.type == u"table" || m.type == u"datasheet" ? 549 : 268, m.title, zeilen, m.type == u"photos"});
    }
    auto w = fenster();
    const auto bauen = [&] {
        maler().erreicht.clear();
        auto* rollen = new QScrollArea;
        rollen->setWidgetResizable(true);
        auto* innen = new QWidget;
        auto* fluss = new FliessLayout(innen, 13, 13);
        for (const Kachel& k : kacheln) {
            auto* rahmen = new QFrame;
            rahmen->setFrameShape(QFrame::StyledPanel);
            rahmen->setFixedWidth(k.breite);
            auto* v = new QVBoxLayout(rahmen);
            v->addWidget(new QLabel(k.titel));
            if (k.foto) {
                auto* bild = new QLabel;
                bild->setPixmap(QPixmap::fromImage(foto));
                v->addWidget(bild);
            }
            for (const QString& z : k.zeilen) v->addWidget(new QLabel(z));
            fluss->addWidget(rahmen);
        }
        rollen->setWidget(innen);
        w->layout()->addWidget(rollen);
        maler().warte({rollen});
        return rollen;
    };
    aufbauMessen(st, bauen);
}
BENCHMARK(BM_BrettBodenGerahmt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The board with the 200-row table's tile window open and a cell of its second row
// focused.
struct OffeneKachel {
    std::unique_ptr<QWidget> w = fenster();
    CustomModulesBoard* brett;
    QWidget* kachel = nullptr;
    QWidget* dialog = nullptr;
    QWidget* zelle = nullptr;

    OffeneKachel() {
        Umgebung& u = umgebung();
        brett = new CustomModulesBoard(u.s, QStringLiteral("licht"), QColor(0xFF, 0xC1, 0x07));
        w->layout()->addWidget(brett);
        maler().warte({brett});
        const CustomModule& tabelle = u.s.currentProduction()->customModules.first();
        kachel = brett->findChild<QWidget*>(QStringLiteral("kachel-") + tabelle.id);
        dialog = brett->kachelOeffnen(tabelle.id);
        if (!kachel || !dialog || !QTest::qWaitForWindowExposed(dialog)) std::abort();
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            if (e->text() == u"PAR 1") zelle = e;
        if (!zelle) std::abort();
        dialog->activateWindow();
        zelle->setFocus();
        QTest::qWait(50);
    }
    ~OffeneKachel() {
        if (dialog) dialog->close();
        QCoreApplication::processEvents();
    }
};

// A pause between keys, as a person types, left out of the timing.
void menschlichePause(benchmark::State& st) {
    st.PauseTiming();
    QTest::qWait(40);
    maler().erreicht.clear();
    st.ResumeTiming();
}

void BM_Tastendruck(benchmark::State& st) {
    OffeneKachel o;
    int n = 0;
    for (auto _ : st) {
        menschlichePause(st);
        QTest::keyClick(o.zelle, n++ % 2 ? Qt::Key_Backspace : Qt::Key_X);
        maler().warte({o.dialog, o.kachel});
    }
}
BENCHMARK(BM_Tastendruck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_TastendruckBoden(benchmark::State& st) {
    OffeneKachel o;
    for (auto _ : st) {
        menschlichePause(st);
        o.dialog->update();
        o.kachel->update();
        maler().warte({o.dialog, o.kachel});
    }
}
BENCHMARK(BM_TastendruckBoden)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
