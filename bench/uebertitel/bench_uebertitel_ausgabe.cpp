// Cue to visible: from the output service's GO to the end of the output window's paint
// of the new title, on an output open at 1920 × 1080 without a cross-fade; beside it the
// floor, a bare widget of that size from update() to the end of its paint.
//
// OCR of one A4 page: one "lesen" of an image-only page through "kulisso/pdftext",
// beside the floor, the tesseract command on the PNG of the same render (2.5 × the page
// in points, on white), in the same run and with the same thread settings.
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "ausgabe_verwaltung.h"
#include "gemeinsam/libretto_pdf.h"
#include "pdf_text_leser.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "screens/uebertitel/ausgabe_fenster_app.h"
#include "screens/uebertitel/uebertitel_bild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdlib>
#include <unistd.h>

using namespace kulisso;

namespace {

// A widget that counts its finished paints.
class ZaehlFlaeche : public QWidget {
public:
    int gemalt = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        ++gemalt;
    }
};

// Counts the paint events of the output's picture.
class NachDemMalen : public QObject {
public:
    int gemalt = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++gemalt;  // processEvents returns once that paint ended
        return false;
    }
};

QList<UebertitelTitel> benchTitel() {
    QList<UebertitelTitel> t;
    for (int i = 0; i < 1000; ++i)
        t << UebertitelTitel(QStringLiteral("t%1").arg(i), QString(), QString(), 1, QString(),
                             {UebertitelStimme(QString(), std::nullopt, {QStringLiteral("Zeile %1 der Oper").arg(i)})});
    return t;
}

void BM_GoBisSichtbar(benchmark::State& state) {
    QMainWindow haupt;
    haupt.show();
    KanalLeitung leitung;
    AusgabeVerwaltung verwaltung;
    verwaltung.einrichten(leitung.hostSeite, &haupt);
    AusgabeDienst dienst(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
    dienst.laden();
    const QList<UebertitelTitel> titel = benchTitel();
    dienst.titelQuelleSetzen([&titel] { return titel; });
    const QString id = dienst.ausgaenge().first().id;
    dienst.aendern(id, [](AusgabeKonfig& k) {
        k.modus = AusgabeModus::fenster;
        k.ueberblendenMs = 0;
    });
    dienst.oeffnen(id);
    (void)QTest::qWaitFor([&] { return verwaltung.ausgang(id) && verwaltung.ausgang(id)->bereit; }, 10000);
    Ausgang* ausgang = verwaltung.ausgang(id);
    ausgang->fenster()->resize(1920, 1080);
    auto* bild = ausgang->fenster()->findChild<AusgabeFensterApp*>();
    NachDemMalen zaehler;
    // The picture itself paints; its application only holds it.
    bild->bild()->installEventFilter(&zaehler);
    QList<double> ms;
    for (auto _ : state) {
        if (dienst.index() >= titel.size() - 2) dienst.springe(-1);
        const int vorher = zaehler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        dienst.go();
        while (zaehler.gemalt == vorher) QCoreApplication::processEvents(QEventLoop::AllEvents);
        ms << uhr.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms.last() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min<qsizetype>(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_BodenLeeresWidget(benchmark::State& state) {
    ZaehlFlaeche w;
    w.resize(1920, 1080);
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
    QList<double> ms;
    for (auto _ : state) {
        const int vorher = w.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        w.update();
        while (w.gemalt == vorher) QCoreApplication::processEvents(QEventLoop::AllEvents);
        ms << uhr.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms.last() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min<qsizetype>(ms.size() - 1, ms.size() * 99 / 100)];
}

// An A4 page carrying its text only as a picture, as a scanner gives it: a libretto page
// of German lines with their English translation.
QByteArray scanSeite() {
    QImage bild(1785, 2526, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter b(&bild);
        b.setPen(Qt::black);
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(42);
        b.setFont(f);
        const QStringList zeilen = {
            QStringLiteral("Zu Hilfe! Zu Hilfe! Sonst bin ich verloren,"), QStringLiteral("Help! Help! Or I am lost,"),
            QStringLiteral("der listigen Schlange zum Opfer erkoren."), QStringLiteral("chosen as prey by the cunning serpent."),
            QStringLiteral("Barmherzige Götter! Schon nahet sie sich;"), QStringLiteral("Merciful gods! It is coming closer;"),
            QStringLiteral("Ach, rettet mich! Ach, schützet mich!"), QStringLiteral("Oh, save me! Oh, protect me!"),
        };
        int y = 260;
        for (int runde = 0; runde < 4; ++runde)
            for (const QString& z : zeilen) {
                b.drawText(180, y, z);
                y += 66;
            }
    }
    return test::librettoPdf({[&bild](QPainter& maler) { maler.drawImage(QRectF(0, 0, 595, 842), bild); }});
}

void BM_OcrSeiteUeberDenKanal(benchmark::State& state) {
    KanalLeitung leitung;
    host::PdfTextLeser leser;
    leser.einrichten(leitung.hostSeite);
    const QByteArray pdf = scanSeite();
    int zeichen = 0;
    for (auto _ : state) {
        QObject kontext;
        std::optional<KanalAntwort> antwort;
        QElapsedTimer uhr;
        uhr.start();
        leitung.appSeite.rufe(QStringLiteral("kulisso/pdftext"), QStringLiteral("lesen"),
                              QVariantMap{{QStringLiteral("daten"), pdf},
                                          {QStringLiteral("id"), QStringLiteral("bench")},
                                          {QStringLiteral("texterkennung"), true},
                                          {QStringLiteral("sprachen"), QStringList{"de-DE", "en-US"}}},
                              &kontext, [&](const KanalAntwort& a) { antwort = a; });
        while (!antwort) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(uhr.nsecsElapsed() / 1e9);
        const QVariantList seiten = antwort->wert.toMap().value(QStringLiteral("seiten")).toList();
        zeichen = seiten.isEmpty() ? 0 : int(seiten.first().toMap().value(QStringLiteral("text")).toString().size());
    }
    state.counters["zeichen"] = zeichen;
}

void BM_BodenTesseractBefehl(benchmark::State& state) {
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (programm.isEmpty()) {
        state.SkipWithError("tesseract fehlt");
        return;
    }
    // The same render as the service's: 2.5 × the page in points, painted onto white.
    const QByteArray pdf = scanSeite();
    QBuffer puffer;
    puffer.setData(pdf);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument dokument;
    dokument.load(&puffer);
    const QSize groesse = (dokument.pagePointSize(0) * 2.5).toSize();
    QImage bild(groesse, QImage::Format_Grayscale8);
    bild.fill(Qt::white);
    {
        QPainter maler(&bild);
        maler.drawImage(0, 0, dokument.render(0, groesse));
    }
    QTemporaryDir ordner;
    const QString png = ordner.filePath(QStringLiteral("page.png"));
    bild.save(png);
    int zeichen = 0;
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer uhr;
        uhr.start();
        p.start(programm, {png, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("deu+eng")});
        p.waitForFinished(600000);
        state.SetIterationTime(uhr.nsecsElapsed() / 1e9);
        zeichen = int(QString::fromUtf8(p.readAllStandardOutput()).trimmed().size());
    }
    state.counters["zeichen"] = zeichen;
}

}  // namespace

BENCHMARK(BM_OcrSeiteUeberDenKanal)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodenTesseractBefehl)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoBisSichtbar)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodenLeeresWidget)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // One recognition thread for the service and the command alike: on a machine shared
    // with other work, OpenMP's spinning threads would measure the load, not the code.
    // OpenMP reads the limit when it is loaded, before main: start once more with it.
    if (!qEnvironmentVariableIsSet("OMP_THREAD_LIMIT")) {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
        ::execv("/proc/self/exe", argv);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
