// The cue sheet of a production of 5,000 cues in 60 scenes (every department, with
// fades, filters and notes) to the bytes of its PDF. The floor in the same run: the
// same cell texts as one plain table on the same page layer, in the same columns and
// page form, without status badges, without choosing columns and without the first
// page's head. Milliseconds per document.

#include "utils/berichte/cue_sheet_pdf.h"
#include "utils/host/abschluss.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

// The cues pick from these two lists by n % 6 and n % 4, so a shorter list would be read past its
// end.
const QStringList kGewerke{"licht", "audio", "video", "technik", "requisiten", "sonstige"};
const QStringList kStatus{"idee", "draft", "fix", "final"};

// Built on the first call and then shared. Both benchmarks call it before their timed loop, so
// building the cues is not measured and both work on the same ones.
const Production& produktion() {
    static const Production p = [] {
        Production p;
        p.name = QStringLiteral("Ring");
        for (int s = 0; s < 60; ++s) {
            Scene sc;
            sc.title = QStringLiteral("%1 · Szene").arg(s + 1);
            // 60 scenes of 84 would make 5,040 cues; the second condition ends the last scene,
            // which starts at 4,956, after 44.
            for (int k = 0; k < 84 && s * 84 + k < 5000; ++k) {
                // Counts on across the scenes, and each varied field follows from it. Cue 7, for
                // example, is numbered 8, belongs to "audio", has the status "final", fades in
                // over 2 and carries the filter "Lee 107". Every fifth cue has no notes, and those
                // with an even n have no filter.
                const int n = s * 84 + k;
                Cue c;
                c.gewerk = kGewerke[n % 6];
                c.num = QString::number(n + 1);
                c.title = QStringLiteral("Cue %1 im Wald").arg(n + 1);
                c.status = kStatus[n % 4];
                c.fadeIn = (n % 3) + 1;
                c.fadeOut = 2.5;
                c.notes = n % 5 ? QStringLiteral("Auf das Wort von Tosca, langsam") : QString();
                OrdMap<QString> f;
                f.insert(QStringLiteral("brand"), QStringLiteral("Lee"));
                f.insert(QStringLiteral("code"), QString::number(100 + n % 30));
                if (n % 2) c.filters = {f};
                sc.cues << c;
            }
            p.scenes << sc;
        }
        return p;
    }();
    return p;
}

// The cells as the sheet shows them, one list per row.
QList<QStringList> zellen(const Production& p) {
    // Each row has ten cells, in the order of koepfe and anteile in BM_Boden_Tabelle; a column
    // added or moved here has to change there too.
    QList<QStringList> aus;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) {
            QStringList filter;
            // trimmed() drops the space left over when brand or code is empty.
            for (const OrdMap<QString>& f : c.filters)
                filter << (f.value(QStringLiteral("brand")) + u' ' + f.value(QStringLiteral("code"))).trimmed();
            aus << QStringList{pdfSafe(s.title),
                               pdfSafe(c.displayNum()),
                               pdfSafe(c.title),
                               CueSheetPdf::_fmtFade(c.fadeIn, false),
                               CueSheetPdf::_fmtFade(c.fadeOut, false),
                               CueSheetPdf::_fmtFade(c.fadeDelay, false),
                               pdfSafe(filter.join(QStringLiteral(", "))),
                               pdfSafe(c.notes),
                               c.status,
                               QString()};
        }
    return aus;
}

void BM_CueSheet_Bytes(benchmark::State& st) {
    const Production& p = produktion();
    qint64 groesse = 0;
    for (auto _ : st) {
        // The date is fixed and not today's, so each run gets the same input.
        const QByteArray pdf = CueSheetPdf::bauen(p, {}, {}, QDate(2026, 3, 7));
        groesse = pdf.size();
    }
    st.counters["bytes"] = double(groesse);
}
// Five passes by the wall clock, the same settings as for the floor, so that the two times can be
// compared.
BENCHMARK(BM_CueSheet_Bytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Boden_Tabelle(benchmark::State& st) {
    // The cell texts are made before the loop; the floor times only building the table and writing
    // the PDF.
    const QList<QStringList> texte = zellen(produktion());
    const QStringList koepfe{"Szene", "Cue #", "Titel", "Fade In", "Fade Out", "Delay", "Filter", "Go-Notizen", "Status", "Seite"};
    const QList<qreal> anteile{1.6, 0.7, 1.8, 0.6, 0.6, 0.6, 1.2, 2.4, 0.6, 0.5};
    qint64 groesse = 0;
    for (auto _ : st) {
        pdf::TextStil kopfStil;
        kopfStil.groesse = 8;
        kopfStil.fett = true;
        pdf::TextStil zelle;
        zelle.groesse = 7;
        // Built anew in each pass, since the table is moved into the document at the end.
        pdf::Tabelle t;
        t.gitter = pdf::Rand{QColor(0xDD, 0xDD, 0xDD), 1};
        pdf::TabellenZeile kopf;
        kopf.kopf = true;
        // One index walks both lists, so koepfe and anteile must be equally long.
        for (int i = 0; i < koepfe.size(); ++i) {
            t.spalten.append(pdf::TabellenSpalte{0, anteile[i]});
            kopf.zellen << pdf::text(koepfe[i], kopfStil);
        }
        t.zeilen << kopf;
        for (const QStringList& r : texte) {
            pdf::TabellenZeile z;
            for (const QString& c : r) z.zellen << pdf::text(c, zelle);
            t.zeilen << z;
        }
        pdf::Dokument d;
        d.formen = {pdf::Seitenform{QPageSize(QPageSize::A4), true, QMarginsF(24, 24, 24, 24)}};
        d.inhalt = {pdf::tabelle(std::move(t))};
        groesse = d.alsPdf().size();
    }
    st.counters["bytes"] = double(groesse);
}
BENCHMARK(BM_Boden_Tabelle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which chooses its platform plugin when
    // constructed. A value from the environment is overwritten.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs while app still exists; it is destroyed only on return.
    abschliessen();
    return 0;
}
