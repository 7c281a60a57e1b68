/*
 * Builds the quick-change list as one landscape table and returns it as PDF bytes.
 * schnellumzuegePdfBytes sets up the page, header and footer, fetches the entries from
 * umzugsListenZeilen and hands them one by one to suZeile, which makes a table row of each. Two
 * cells need a decision and have their own helper: suSzeneSpalte picks the scene text, suZeitZelle
 * the time. schnellumzuegePdf runs the same function on a pool thread. Column widths, heading
 * texts and row cells are three separate lists matched by position alone, so a new column has to
 * go into all three at the same place.
 */
#include "utils/requisite/schnellumzuege_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/requisite/schnellumzuege.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kulisso {

namespace {

const QColor kSuText(0x1F, 0x1F, 0x1D);
const QColor kSuKlein(0x77, 0x75, 0x6F);
const QColor kSuLinie(0xE2, 0xE0, 0xDC);
// Replaces the fill by row number in suZeile when the time is too short.
const QColor kSuZuKnapp(0xFC, 0xEB, 0xEB);
const pdf::TextStil kSuNormal{.groesse = 8.5, .farbe = kSuText};
const pdf::TextStil kSuFett{.groesse = 8.5, .fett = true, .farbe = kSuText};
const pdf::TextStil kSuKleinStil{.groesse = 7, .farbe = kSuKlein};
// Used by the heading and by the data rows, so that their texts line up.
const QMarginsF kSuInnen(3, 4, 3, 4);

// Cell texts pass through pdfSafe here, so callers hand in the raw text.
pdf::BlockPtr suZelle(const QString& t, const pdf::TextStil& stil = kSuNormal) { return pdf::text(pdfSafe(t), stil); }

// A scene by index: its whole title, trimmed, else its number; "" outside the scenes.
QString suSzene(const Production& p, int index) {
    if (index < 0 || index >= p.scenes.size()) return {};
    const QString titel = p.scenes[index].title.trimmed();
    // An untitled scene counts from 1: index 0 gives "1".
    return titel.isEmpty() ? QString::number(index + 1) : titel;
}

// Where the role was last on stage and where it comes back, for a change before a
// scene with a place; else the scene of the change.
QString suSzeneSpalte(const Production& p, const UmzugEintrag& e) {
    // With no place there is no before and after to show, and a change inside a scene belongs to
    // that one scene.
    if (umzugInSzene(*e.umzug) || !e.platz) return suSzene(p, e.szeneIndex);
    QStringList teile{suSzene(p, e.platz->vorIndex), suSzene(p, e.platz->nachIndex)};
    // Beyond the first or last scene suSzene gives an empty text. Dropping it leaves the one known
    // scene without a dangling arrow. Untitled scenes stay, as they come back as a number.
    teile.removeAll(QString());
    return teile.join(QStringLiteral(" -> "));
}

// A time set on the change itself wins over the automatic one, which is marked as approximate: an
// autoZeit of 65 gives "ca. 1:05", and "ca. 1:05 zu knapp" in bold when it is too short. With
// neither time the text starts out empty.
pdf::BlockPtr suZeitZelle(const UmzugEintrag& e, const AppLocalizations& l) {
    const Umzug& u = *e.umzug;
    QString t;
    if (u.zeit) t = umzugZeit(*u.zeit);
    else if (e.platz && e.platz->autoZeit) t = l.waehle(QStringLiteral("ca. "), QStringLiteral("approx. ")) + umzugZeit(*e.platz->autoZeit);
    // The same state decides the red fill in suZeile, so words and colour agree.
    const bool zuKnapp = e.zustand() == UmzugZustand::zuKnapp;
    if (zuKnapp) t += u' ' + l.waehle(QStringLiteral("zu knapp"), QStringLiteral("too short"));
    return suZelle(t, zuKnapp ? kSuFett : kSuNormal);
}

pdf::TabellenZeile suZeile(const Production& p, const UmzugEintrag& e, int nr, const PdfStil& stil,
                             const AppLocalizations& l) {
    using namespace pdf;
    const Umzug& u = *e.umzug;
    // The change holds only a role id. When no role has it, the row still appears, with "?" as the
    // name and no performer line.
    const auto rolle = std::find_if(p.roles.cbegin(), p.roles.cend(), [&](const Role& r) { return r.id == u.rolle; });
    QList<BlockPtr> wer{suZelle(rolle != p.roles.cend() ? rolle->name : QStringLiteral("?"), kSuFett)};
    if (rolle != p.roles.cend() && !rolle->darsteller().trimmed().isEmpty())
        wer << suZelle(rolle->darsteller().trimmed(), kSuKleinStil);
    QList<BlockPtr> kostuem;
    // Without an earlier costume the cell shows only the one put on.
    if (const QString von = e.von(); !von.isEmpty()) kostuem << suZelle(von + QStringLiteral(" ->"), kSuKleinStil);
    kostuem << suZelle(u.kostuem, kSuFett);
    TabellenZeile z;
    // Ten cells, in the order of tab.spalten and the headings. An empty value still gets its cell,
    // otherwise the later ones would move one column to the left.
    z.zellen = {suZelle(suSzeneSpalte(p, e)),
                suZelle(e.cue ? e.cue->displayNum() : QString()),
                spalte(wer),
                suZelle(u.art == u"offen" ? l.waehle(QStringLiteral("offen"), QStringLiteral("open")) : QString()),
                spalte(kostuem),
                suZelle(u.ort),
                suZelle(u.helfer),
                suZelle(u.noetig ? umzugZeit(*u.noetig) : QString()),
                suZeitZelle(e, l),
                suZelle(u.notiz)};
    // nr is the entry's index from 0, not counting the heading row.
    z.fuellung = e.zustand() == UmzugZustand::zuKnapp ? std::optional(kSuZuKnapp) : stil.zeile(nr);
    z.innen = kSuInnen;
    return z;
}

}  // namespace

QByteArray schnellumzuegePdfBytes(const Production& p, const AppLocalizations& l) {
    using namespace pdf;
    // The department code that gewerkDerRolle gives for "kostuem".
    const PdfStil stil = PdfStil::fuer(QStringLiteral("sonstige"));
    const QString titel = l.waehle(QStringLiteral("Schnellumzüge"), QStringLiteral("Quick changes"));
    const QString stand = l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) +
                          QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Explains the "ca." or "approx." that suZeitZelle puts before automatic times; keep the
    // wording of both in step.
    const QString fussText = l.waehle(QStringLiteral("ca.: Zeit aus dem Audio Mark, gerechnet ab dem Ende der Szene davor"),
                                      QStringLiteral("approx.: time from the Audio Mark, counted from the end of the scene before"));
    Dokument doc;
    // A4 landscape in points. The side margins of 30 each leave 781.89 points of width for the
    // table.
    doc.seitenGroesse = QPageSize(QSizeF(841.89, 595.28), QPageSize::Point);
    doc.raender = QMarginsF(30, 26, 30, 22);
    doc.titel = pdfSafe(titel + QStringLiteral(" \u00B7 ") + p.name);
    doc.autor = QStringLiteral("Kulisso");
    // Header and footer are callbacks kept in the document, so they own copies of what they print.
    // Only the name of the production is copied, not the whole of it.
    doc.kopf = [stil, titel, name = p.name, stand](const SeitenKontext&) { return stil.kopf(titel, name, stand); };
    doc.fuss = [stil, fussText](const SeitenKontext& k) { return stil.fuss(k, {}, {}, pdfSafe(fussText)); };

    const QList<UmzugEintrag> eintraege = umzugsListenZeilen(p);
    // An empty list still gives a complete document, with one sentence in place of a table that
    // has only headings.
    if (eintraege.isEmpty()) {
        doc.inhalt << suZelle(l.waehle(QStringLiteral("Noch keine Umzüge."), QStringLiteral("No changes yet.")));
        return doc.alsPdf();
    }
    Tabelle tab;
    tab.spalten = {TabellenSpalte{0, 2.2}, TabellenSpalte{34, 0}, TabellenSpalte{0, 2.2}, TabellenSpalte{36, 0},
                   TabellenSpalte{0, 3.2}, TabellenSpalte{0, 1.8}, TabellenSpalte{0, 1.5}, TabellenSpalte{40, 0},
                   TabellenSpalte{54, 0},  TabellenSpalte{0, 2.2}};
    TabellenZeile kopf;
    kopf.kopf = true;
    kopf.fuellung = stil.kopfFarbe;
    kopf.innen = kSuInnen;
    const TextStil kopfStil{.groesse = 7, .fett = true, .farbe = stil.kopfText, .sperrung = 0.4};
    for (const QString& t : {l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")), QStringLiteral("CUE"),
                             l.waehle(QStringLiteral("ROLLE"), QStringLiteral("ROLE")),
                             l.waehle(QStringLiteral("ART"), QStringLiteral("TYPE")),
                             l.waehle(QStringLiteral("KOSTÜM"), QStringLiteral("COSTUME")),
                             l.waehle(QStringLiteral("ORT"), QStringLiteral("PLACE")),
                             l.waehle(QStringLiteral("HELFER"), QStringLiteral("DRESSER")),
                             l.waehle(QStringLiteral("NÖTIG"), QStringLiteral("NEEDED")),
                             l.waehle(QStringLiteral("ZEIT"), QStringLiteral("TIME")),
                             l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))})
        kopf.zellen << suZelle(t, kopfStil);
    // The heading goes in before the entries, so entry i becomes table row i + 1.
    tab.zeilen << kopf;
    for (int i = 0; i < eintraege.size(); ++i) tab.zeilen << suZeile(p, eintraege[i], i, stil, l);
    tab.kopfWiederholen = true;
    tab.linienZwischen = Rand{kSuLinie, 0.5};
    doc.inhalt << tabelle(tab);
    return doc.alsPdf();
}

QFuture<QByteArray> schnellumzuegePdf(const Production& p, const AppLocalizations& l) {
    // p is copied into the job, so later edits by the caller do not reach it. l is captured by
    // reference and has to live until the future has finished.
    return QtConcurrent::run([p, &l] { return schnellumzuegePdfBytes(p, l); });
}

}  // namespace kulisso
