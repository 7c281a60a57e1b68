/*
 * Turns a production's follow-spot entries into the bytes of a PDF. The entries are grouped by
 * spot, and each group appends a title row, a table and a closing line to the document's content,
 * which is converted in one go at the end. The small functions before the builder supply the
 * words, counts, tints and name lines. Colours go by group position, so a spot prints in the
 * colour that verfolgerFarbe gives for the same entries.
 */
#include "utils/licht/verfolger_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/licht/verfolger_gruppen.h"
#include "utils/pdf/pdf_stil.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kulisso {

namespace {

const QColor kVfText(0x1F, 0x1F, 0x1D);
const QColor kVfGrau(0x77, 0x75, 0x6F);

// Shared by the head note and the title row of each group, so both word a count the same way.
QString einsaetzeText(const AppLocalizations& l, int n) {
    return l.anzahl(n, QStringLiteral("%1 Einsatz"), QStringLiteral("%1 Einsätze"), QStringLiteral("%1 pick-up"),
                    QStringLiteral("%1 pick-ups"));
}

// A cell with 5 points left and right and 6 above and below.
pdf::BlockPtr vfText(const QString& t, const pdf::TextStil& stil) { return pdf::text(pdfSafe(t), stil); }

}  // namespace

// The match is exact: a blank, an unknown word or "Klein" with a capital prints as medium.
QString verfolgerGroesse(const AppLocalizations& l, const QString& groesse) {
    if (groesse == u"klein") return l.waehle(QStringLiteral("klein"), QStringLiteral("small"));
    if (groesse == u"gross") return l.waehle(QStringLiteral("groß"), QStringLiteral("large"));
    if (groesse == u"ganz") return l.waehle(QStringLiteral("ganze Figur"), QStringLiteral("full figure"));
    return l.waehle(QStringLiteral("mittel"), QStringLiteral("medium"));
}

// The result has two elements on both paths, so callers may read [0] and [1] unchecked. An entry
// with an empty role id takes its person even if some role has an empty id too, and so does an
// entry whose id no role has.
QStringList verfolgerWerZeilen(const VerfolgerEinsatz& e, const QList<Role>& rollen) {
    for (const Role& r : rollen)
        if (!e.rolleId.isEmpty() && r.id == e.rolleId) return {r.name, r.darsteller().trimmed()};
    return {e.person, QString()};
}

QColor verfolgerHell(const QColor& farbe, double w) {
    // With w = 0.22 a channel of 0 becomes 0.78 and a channel of 1 stays 1. The clamp keeps
    // rounding, or a w outside 0 to 1, within the range fromRgbF accepts. Alpha is not carried
    // over, so the result is opaque.
    const auto k = [w](double c) { return float(std::clamp(c * w + (1 - w), 0.0, 1.0)); };
    return QColor::fromRgbF(k(farbe.redF()), k(farbe.greenF()), k(farbe.blueF()));
}

QString verfolgerZahlen(const AppLocalizations& l, int spots, int einsaetze) {
    // The German word is the same in singular and plural, hence the repeated text.
    const QString s = l.anzahl(spots, QStringLiteral("%1 Verfolger"), QStringLiteral("%1 Verfolger"), QStringLiteral("%1 follow spot"),
                               QStringLiteral("%1 follow spots"));
    return s + QStringLiteral(" · ") + einsaetzeText(l, einsaetze);
}

QByteArray verfolgerPdfBytes(const Production& p, const AppLocalizations& l) {
    using namespace pdf;
    const PdfStil stil = PdfStil::fuer(QStringLiteral("licht"));
    const QString titel = l.waehle(QStringLiteral("Verfolgerplan"), QStringLiteral("Follow spot plan"));
    const QString datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The groups hold pointers into p.verfolgerplan, so p must stay alive and unchanged until the
    // last table is built.
    const QList<VerfolgerGruppe> gruppen = verfolgerGruppen(p.verfolgerplan);

    const QString notiz = datum + QStringLiteral(" · ") + verfolgerZahlen(l, int(gruppen.size()), int(p.verfolgerplan.size()));
    Dokument doc = stil.querDokument(titel, p.name, notiz);

    // Without groups the loop further down adds nothing, and this sentence is the whole content.
    if (gruppen.isEmpty())
        doc.inhalt << text(pdfSafe(l.waehle(QStringLiteral("Noch keine Verfolger-Einsätze"),
                                            QStringLiteral("No follow spot pick-ups yet")) +
                                   u'.'));

    const TextStil normal{.groesse = 9, .farbe = kVfText};
    const TextStil klein{.groesse = 8, .farbe = kVfGrau};
    const TextStil wer{.groesse = 9.5, .fett = true, .farbe = kVfText};
    const TextStil kopf{.groesse = 8.5, .fett = true, .farbe = kVfText};
    // Nine titles, in the order of the column widths in t.spalten and of the cells in z.zellen. A
    // column added, removed or moved here must change in all three places.
    const QStringList spalten{QStringLiteral("#"),
                              l.waehle(QStringLiteral("Von"), QStringLiteral("From")),
                              l.waehle(QStringLiteral("Bis"), QStringLiteral("Until")),
                              l.waehle(QStringLiteral("Wen"), QStringLiteral("Who")),
                              l.waehle(QStringLiteral("Wo"), QStringLiteral("Where")),
                              l.waehle(QStringLiteral("Folie"), QStringLiteral("Gel")),
                              l.waehle(QStringLiteral("Kante"), QStringLiteral("Edge")),
                              l.waehle(QStringLiteral("Größe"), QStringLiteral("Size")),
                              l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note"))};
    const QMarginsF innen(5, 6, 5, 6);
    for (int i = 0; i < gruppen.size(); ++i) {
        const VerfolgerGruppe& g = gruppen[i];
        // The palette values carry their alpha in the top byte, 0xFF throughout, which fromRgba
        // keeps; i is the position after sorting.
        const QColor farbe = QColor::fromRgba(kVerfolgerFarben()[i % kVerfolgerFarben().size()]);
        doc.inhalt << zeile({box(luecke(18, 5), BoxStil{.fuellung = farbe, .radius = 2}), luecke(0, 8),
                             vfText(l.waehle(QStringLiteral("Verfolger "), QStringLiteral("Follow spot ")) + g.name,
                                    TextStil{.groesse = 14, .fett = true, .farbe = kVfText, .umbrechen = false}),
                             luecke(0, 10),
                             vfText(einsaetzeText(l, int(g.einsaetze.size())), TextStil{.groesse = 8, .farbe = kVfGrau, .umbrechen = false})},
                            0, Senkrecht::Mitte)
                   << luecke(6);
        Tabelle t;
        t.spalten = {TabellenSpalte{20, 0},  TabellenSpalte{0, 1.4}, TabellenSpalte{0, 1.4},
                     TabellenSpalte{0, 1.9}, TabellenSpalte{0, 1.9}, TabellenSpalte{0, 0.7},
                     TabellenSpalte{0, 0.7}, TabellenSpalte{0, 0.9}, TabellenSpalte{0, 2.1}};
        TabellenZeile kopfZeile;
        for (const QString& s : spalten) kopfZeile.zellen << vfText(s, kopf);
        // For the first colour, 0xFFFFB300, red stays at full and blue rises from 0 to 0.78, which
        // gives a pale tint behind the dark title text.
        kopfZeile.fuellung = verfolgerHell(farbe, 0.22);
        kopfZeile.kopf = true;
        kopfZeile.innen = innen;
        t.zeilen << kopfZeile;
        for (int k = 0; k < g.einsaetze.size(); ++k) {
            const VerfolgerEinsatz& e = *g.einsaetze[k];
            const QStringList werZeilen = verfolgerWerZeilen(e, p.roles);
            QList<BlockPtr> werTeile{vfText(werZeilen[0], wer)};
            // The second line is left out when the entry names a person instead of a role, or when
            // the role's performer is blank; otherwise the gap above it would print with nothing
            // below.
            if (!werZeilen[1].isEmpty()) werTeile << luecke(1.5) << vfText(werZeilen[1], klein);
            // A gel made only of blanks counts as none; any other text prints as entered.
            const BlockPtr folie = e.folie.trimmed().isEmpty()
                                       ? vfText(l.waehle(QStringLiteral("ohne"), QStringLiteral("none")),
                                                TextStil{.groesse = 9, .kursiv = true, .farbe = kVfGrau})
                                       : vfText(e.folie, TextStil{.groesse = 9, .fett = true, .farbe = kVfText});
            // Numbers start again at 1 for each spot and count its own entries, not those of the
            // whole plan. Any edge other than exactly "weich" prints as hard.
            TabellenZeile z;
            z.zellen = {vfText(QString::number(k + 1), TextStil{.groesse = 8, .farbe = kVfGrau, .umbrechen = false}),
                        vfText(e.von, normal),
                        vfText(e.bis, normal),
                        spalte(werTeile),
                        vfText(e.wo, normal),
                        folie,
                        vfText(e.kante == u"weich" ? l.waehle(QStringLiteral("weich"), QStringLiteral("soft"))
                                                   : l.waehle(QStringLiteral("scharf"), QStringLiteral("hard")),
                               normal),
                        vfText(verfolgerGroesse(l, e.groesse), normal),
                        vfText(e.notiz, normal)};
            // Rows alternate, starting with white for k = 0.
            z.fuellung = k % 2 ? QColor(0xF7, 0xF7, 0xF5) : QColor(Qt::white);
            z.innen = innen;
            t.zeilen << z;
        }
        t.kopfWiederholen = false;
        t.linienZwischen = Rand{QColor(0xE2, 0xE0, 0xDC), 0.6};
        doc.inhalt << tabelle(t) << linie(0.6, QColor(0xE2, 0xE0, 0xDC)) << luecke(18);
    }
    return doc.alsPdf();
}

QFuture<QByteArray> verfolgerPdf(const Production& p, const AppLocalizations& l) {
    // The production is captured by value, so later edits by the caller don't reach the worker.
    // The language table is captured by reference and must outlive the run.
    return QtConcurrent::run([p, &l] { return verfolgerPdfBytes(p, l); });
}

}  // namespace kulisso
