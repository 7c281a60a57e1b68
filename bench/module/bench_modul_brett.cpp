// The module board of one department with 160 modules, 20 of each type at working size
// (tables of 40 rows, 8 JPEGs of 1600 × 1200 per photo module, link lists with existing
// PDFs), in a 1280 × 800 window exposed before timing; each step ends at a counted paint.
//
// - BM_BrettAufbau: building the board to its first painted frame (PDF thumbnails may
//   still be placeholders), against BM_BrettBoden: as many framed tiles of plain labels
//   and pictures, texts computed and photos decoded beforehand, painted.

#include "models/custom_module.h"
#include "providers/app_state.h"
#include "providers/app_state_module_ops.h"
#include "views/fliess_layout.h"
#include "views/module/custom_modules.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QLabel>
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
                    for (int r = 0; r < 40; ++r) m.rows << QStringList{QStringLiteral("PAR %1").arg(r), "Zug 3", QString::number(r)};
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

void BM_BrettAufbau(benchmark::State& st) {
    Umgebung& u = umgebung();
    auto w = fenster();
    for (auto _ : st) {
        maler().erreicht.clear();
        auto* b = new CustomModulesBoard(u.s, QStringLiteral("licht"), QColor(0xFF, 0xC1, 0x07));
        w->layout()->addWidget(b);
        maler().warte({b});
        st.PauseTiming();
        delete b;
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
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
    for (auto _ : st) {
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
        st.PauseTiming();
        delete rollen;
        QCoreApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_BrettBoden)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
