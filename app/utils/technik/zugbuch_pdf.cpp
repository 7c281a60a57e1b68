/*
 * Turns the fly plot into PDF bytes by taking the cue columns and the bar rows from one production
 * and cutting the columns into successive tables. Each table repeats the bar names and setup
 * heights, so it can be read alone. Columns and rows come from separate calls and are matched by
 * index alone, so both must stem from the same unchanged production. They hold pointers into it,
 * which is why the asynchronous entry point works on its own copy.
 */
#include "utils/technik/zugbuch_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/licht/zugplan.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/requisite/requisitentische.h"
#include "utils/technik/zugbuch.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

const QColor kZbDunkel(0x1F, 0x1F, 0x1D);
const QColor kZbGrau(0x77, 0x75, 0x6F);
const QColor kZbGitter(0xE2, 0xE0, 0xDC);
// Also the step of the table loop: 23 cues give tables of 10, 10 and 3 columns.
constexpr int kZbSpaltenJeTabelle = 10;

pdf::BlockPtr zbZelle(const QString& t, bool fett, const QColor& farbe) {
    return pdf::text(pdfSafe(t), pdf::TextStil{.groesse = 7.5, .fett = fett, .farbe = farbe, .maxZeilen = 2});
}

// Number and title share the first line, the scene takes the second; an empty part is skipped so
// that no stray blank remains. Both pointers of the column must be set.
QString zbKopf(const Production& p, const ZugbuchSpalte& s) {
    QStringList teile;
    for (const QString& t : {s.cue->displayNum(), s.cue->title.trimmed()})
        if (!t.isEmpty()) teile << t;
    return teile.join(u' ') + u'\n' + requisitSzeneKurz(p, s.szene->id);
}

}  // namespace

QByteArray zugbuchPdfBytes(const Production& p, const AppLocalizations& l) {
    using namespace pdf;
    const PdfStil stil = PdfStil::fuer(QStringLiteral("technik"));
    const QString titel = l.waehle(QStringLiteral("Zugbuch"), QStringLiteral("Fly plot"));
    const QString notiz =
        l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    Dokument doc = stil.querDokument(titel, p.name, notiz);

    const QList<ZugbuchSpalte> spalten = zugbuchCues(p);
    const QList<ZugbuchZeile> zeilen = zugbuch(p);
    if (zeilen.isEmpty()) {
        doc.inhalt << zbZelle(l.waehle(QStringLiteral("Noch keine Züge"), QStringLiteral("No battens yet")), false, kZbDunkel);
        return doc.alsPdf();
    }
    const QColor fahrt = PdfStil::aufhellen(QColor(0xEF, 0x9F, 0x27), 0.35);
    // A production without stage cues still gets one table of bars and setup heights.
    for (qsizetype von = 0; von == 0 || von < spalten.size(); von += kZbSpaltenJeTabelle) {
        // Clips the last table: with 23 cues and `von` 20 it ends at 23. Without cues it is 0,
        // leaving just the two fixed columns.
        const qsizetype bis = std::min<qsizetype>(von + kZbSpaltenJeTabelle, spalten.size());
        Tabelle t;
        t.spalten = {TabellenSpalte{86, 0}, TabellenSpalte{54, 0}};
        QStringList kopf{l.waehle(QStringLiteral("ZUG"), QStringLiteral("BAR")),
                         l.waehle(QStringLiteral("EINRICHTUNG"), QStringLiteral("SETUP"))};
        for (qsizetype k = von; k < bis; ++k) {
            t.spalten << TabellenSpalte{0, 1};
            kopf << zbKopf(p, spalten[k]);
        }
        t.zeilen << stil.kopfZeile(kopf);
        for (int i = 0; i < zeilen.size(); ++i) {
            const ZugbuchZeile& z = zeilen[i];
            TabellenZeile r;
            // The fill follows the bar's index, so a bar keeps its shade in each table.
            r.fuellung = stil.zeile(i);
            r.zellen << zbZelle(z.zug->name, true, kZbDunkel)
                     << zbZelle(z.einrichtung ? zugplan::meterText(z.einrichtung, l) + QStringLiteral(" m") : QString(), true,
                                kZbDunkel);
            // Two empty fills for name and setup height keep the fills aligned with the cells.
            r.zellenFuellung = {std::nullopt, std::nullopt};
            for (qsizetype k = von; k < bis; ++k) {
                // `k` counts over all cues, not within this table, as `felder` has one cell per
                // cue.
                const ZugbuchFeld& f = z.felder[k];
                // A height merely carried on from an earlier cue is grey and not bold.
                r.zellen << zbZelle(_zbHoehe(l, f), f.gesetzt, f.gesetzt ? kZbDunkel : kZbGrau);
                r.zellenFuellung << (f.gesetzt && f.richtung != 0 ? std::optional<QColor>(fahrt) : std::nullopt);
            }
            t.zeilen << r;
        }
        t.gitter = Rand{kZbGitter, 0.5};
        doc.inhalt << tabelle(t) << luecke(10);
    }
    return doc.alsPdf();
}

QFuture<QByteArray> zugbuchPdf(const Production& p, const AppLocalizations& l) {
    // The task owns the copy of `p`, so pointers into it stay valid until the bytes are done.
    return QtConcurrent::run([p, &l] { return zugbuchPdfBytes(p, l); });
}

}  // namespace kulisso
