/*
 * Lays out the props list as a PDF in two sections and returns its bytes. requisitentischePdf
 * copies the production and starts requisitentischePdfBytes on the thread pool; that function
 * takes the order from requisitenTische and requisitenLaufliste and has rtTisch and rtLaufliste
 * turn the props into table rows. Both row builders go through the same small helpers, so a
 * flagged prop, a scene label and a status look alike in either section. The lists hold pointers
 * into the production, which therefore has to stay unchanged while the blocks are built.
 */
#include "utils/requisite/requisitentische_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/requisite/requisitentische.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

const QColor kRtText(0x1F, 0x1F, 0x1D);
const QColor kRtLinie(0xE2, 0xE0, 0xDC);
const QColor kRtMarkiert(0xFA, 0xEE, 0xDA);
const pdf::TextStil kRtNormal{.groesse = 8.5, .farbe = kRtText};
const pdf::TextStil kRtFett{.groesse = 8.5, .fett = true, .farbe = kRtText};
const QMarginsF kRtInnen(3, 3, 3, 3);

// Compares the stored word exactly, upper and lower case included. The amber fill and the status
// column both hang on this one test: "fehlt" is coloured and printed, while "Fehlt" or another
// word leaves the row plain and the column blank.
bool rtMarkiert(const PropItem& prop) { return prop.status == u"fehlt" || prop.status == u"kaputt"; }

// Cell text passes pdfSafe here, so the row builders below hand over the production's text as
// stored.
pdf::BlockPtr rtZelle(const QString& t, const pdf::TextStil& stil = kRtNormal) { return pdf::text(pdfSafe(t), stil); }

// The stored status word of a flagged prop, else nothing.
QString rtStatus(const PropItem& prop) { return rtMarkiert(prop) ? prop.status : QString(); }

// Flagged rows are amber wherever they stand; the others banded from the second on.
std::optional<QColor> rtFuellung(const PdfStil& stil, const PropItem& prop, int zeile) {
    // `zeile` counts flagged rows too: an amber row uses up its turn in the banding, and the rows
    // after it keep the shade they would have had anyway.
    return rtMarkiert(prop) ? std::optional(kRtMarkiert) : stil.zeile(zeile);
}

// The scene of the prop's cue goes before its own `szene`; an id that no scene has gives an empty
// cell.
QString rtSzeneKurz(const Production& p, const PropItem& prop) { return requisitSzeneKurz(p, requisitSzene(p, prop)); }

// One table's section: its heading, its props, a gap.
QList<pdf::BlockPtr> rtTisch(const Production& p, const RequisitenTisch& t, const PdfStil& stil, const AppLocalizations& l) {
    using namespace pdf;
    const QString titel = t.art == TischArt::ort          ? t.ort
                          : t.art == TischArt::darsteller ? l.waehle(QStringLiteral("am Darsteller"), QStringLiteral("on the performer"))
                                                          : l.waehle(QStringLiteral("ohne Platz"), QStringLiteral("no place"));
    Tabelle tab;
    tab.spalten = {TabellenSpalte{0, 3}, TabellenSpalte{0, 2}, TabellenSpalte{0, 2}, TabellenSpalte{40, 0}};
    tab.zeilen << stil.kopfZeile({l.waehle(QStringLiteral("REQUISIT"), QStringLiteral("PROP")),
                                  l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")),
                                  l.waehle(QStringLiteral("DANACH"), QStringLiteral("THEN")), QStringLiteral("STATUS")});
    for (int i = 0; i < t.requisiten.size(); ++i) {
        const PropItem& prop = *t.requisiten[i];
        // The performer table can hold props of several people under one heading, so the name
        // carries the preset text: "Brief" preset at "Anna" becomes "Brief (bei Anna)" in German.
        // The other two tables print the name alone.
        QString name = prop.name;
        if (t.art == TischArt::darsteller)
            name += l.waehle(QStringLiteral(" (bei "), QStringLiteral(" (with ")) + prop.bereitstellung.trimmed() + u')';
        // Trimmed before the test, so an exit made only of blanks leaves the cell empty instead of
        // printing an arrow with nothing behind it.
        const QString abgang = prop.abgang.trimmed();
        TabellenZeile z;
        z.zellen = {rtZelle(name, kRtFett), rtZelle(rtSzeneKurz(p, prop)),
                    rtZelle(abgang.isEmpty() ? QString() : QStringLiteral("-> ") + abgang), rtZelle(rtStatus(prop), kRtFett)};
        z.fuellung = rtFuellung(stil, prop, i);
        z.innen = kRtInnen;
        tab.zeilen << z;
    }
    tab.linienZwischen = Rand{kRtLinie, 0.5};
    return {stil.abschnitt(titel, {}, 0), tabelle(tab), luecke(12)};
}

pdf::BlockPtr rtLaufliste(const Production& p, const PdfStil& stil, const AppLocalizations& l) {
    using namespace pdf;
    Tabelle tab;
    tab.spalten = {TabellenSpalte{0, 2}, TabellenSpalte{0, 3}, TabellenSpalte{0, 2.5},
                   TabellenSpalte{0, 2},  TabellenSpalte{0, 2.5}, TabellenSpalte{40, 0}};
    TabellenZeile kopf;
    kopf.kopf = true;
    kopf.fuellung = stil.kopfFarbe;
    kopf.innen = kRtInnen;
    const TextStil kopfStil{.groesse = 7, .fett = true, .farbe = stil.kopfText, .sperrung = 0.4};
    for (const QString& t : {l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")),
                             l.waehle(QStringLiteral("REQUISIT"), QStringLiteral("PROP")),
                             l.waehle(QStringLiteral("BEREIT"), QStringLiteral("PRESET")),
                             l.waehle(QStringLiteral("VERANTW."), QStringLiteral("RESP.")),
                             l.waehle(QStringLiteral("ABGANG"), QStringLiteral("EXIT")), QStringLiteral("STATUS")})
        kopf.zellen << rtZelle(t, kopfStil);
    tab.zeilen << kopf;
    // The row index starts again at 0 here, so the banding does not depend on how the props were
    // spread over the tables.
    const QList<const PropItem*> alle = requisitenLaufliste(p);
    for (int i = 0; i < alle.size(); ++i) {
        const PropItem& prop = *alle[i];
        TabellenZeile z;
        z.zellen = {rtZelle(rtSzeneKurz(p, prop)), rtZelle(prop.name, kRtFett), rtZelle(prop.bereitstellung.trimmed()),
                    rtZelle(prop.verantwortlich.trimmed()), rtZelle(prop.abgang.trimmed()), rtZelle(rtStatus(prop), kRtFett)};
        z.fuellung = rtFuellung(stil, prop, i);
        z.innen = kRtInnen;
        tab.zeilen << z;
    }
    tab.kopfWiederholen = true;
    tab.linienZwischen = Rand{kRtLinie, 0.5};
    return tabelle(tab);
}

}  // namespace

QByteArray requisitentischePdfBytes(const Production& p, const AppLocalizations& l) {
    using namespace pdf;
    const PdfStil stil = PdfStil::fuer(QStringLiteral("requisiten"));
    const QString titelTische = l.waehle(QStringLiteral("Requisitentische"), QStringLiteral("Prop tables"));
    const QString titelLauf = l.waehle(QStringLiteral("Laufliste"), QStringLiteral("Running list"));
    // Read once per document and copied into the page head below, so the pages agree on the date
    // even when the build runs past midnight.
    const QString stand = l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) +
                          QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    Dokument doc;
    // A4 upright in points: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
    doc.seitenGroesse = QPageSize(QSizeF(595.28, 841.89), QPageSize::Point);
    doc.raender = QMarginsF(36, 30, 36, 26);
    doc.titel = pdfSafe(titelTische + QStringLiteral(" \u00B7 ") + p.name);
    doc.autor = QStringLiteral("Kulisso");
    // Section 0 the prop tables, section 1 the running list, each with its own title.
    doc.kopf = [stil, titelTische, titelLauf, name = p.name, stand](const SeitenKontext& k) {
        return stil.kopf(k.abschnitt == 0 ? titelTische : titelLauf, name, stand);
    };
    // Captured by value like the page head above: the callbacks own their style and texts and
    // depend on no local of this function.
    doc.fuss = [stil, titelTische, titelLauf, name = p.name](const SeitenKontext& k) {
        return stil.fuss(k, pdfSafe(k.abschnitt == 0 ? titelTische : titelLauf), pdfSafe(name));
    };
    const QList<RequisitenTisch> tische = requisitenTische(p);
    // With no table the first section holds just this notice; the running list still follows, as a
    // head row without props.
    if (tische.isEmpty())
        doc.inhalt << rtZelle(l.waehle(QStringLiteral("Noch keine Requisiten."), QStringLiteral("No props yet.")));
    for (const RequisitenTisch& t : tische) doc.inhalt += rtTisch(p, t, stil, l);
    // Added as a section of its own rather than to `inhalt`, because the head and foot choose
    // their title by the section number.
    doc.weitereAbschnitte << QList<BlockPtr>{rtLaufliste(p, stil, l)};
    return doc.alsPdf();
}

// The production is copied into the task before this returns, so the caller may change its own
// right away. The text table `l` is captured by reference and has to live until the future has
// finished.
QFuture<QByteArray> requisitentischePdf(const Production& p, const AppLocalizations& l) {
    return QtConcurrent::run([p, &l] { return requisitentischePdfBytes(p, l); });
}

}  // namespace kulisso
