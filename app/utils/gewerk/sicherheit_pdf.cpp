/*
 * Turns the safety list into an A4 document in two stages. sicherheitPdfDaten reads the production
 * and copies everything needed into plain strings; sicherheitPdfBytes lays those out, one headed
 * table per kind of hazard, and touches neither the production nor the translations. sicherheitPdf
 * joins the two across threads, and that split is why no pointer into the production may enter
 * SicherheitPdfDaten.
 */
#include "utils/gewerk/sicherheit_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/gewerk/sicherheit.h"
#include "utils/pdf/pdf_stil.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

// The letter before a cue number; a department that is not in the table gets "Q", the same as
// "licht".
QString cueBuchstabe(const QString& gewerk) {
    static const QHash<QString, QString> b{{"licht", "Q"},      {"audio", "A"},      {"video", "V"},
                                           {"technik", "T"},    {"requisiten", "R"}, {"sonstige", "S"}};
    return b.value(gewerk, QStringLiteral("Q"));
}

// Minutes and two-digit seconds, fractions cut off: 59999 ms gives "0:59". Minutes are not carried
// into hours, so 3725000 ms gives "62:05".
QString zeitText(int64_t ms) {
    const int64_t sek = ms / 1000;
    return QString::number(sek / 60) + u':' + QStringLiteral("%1").arg(sek % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Must run where the production may be read, since the list it walks holds pointers to scenes and
// cues. The result holds none of them.
SicherheitPdfDaten sicherheitPdfDaten(const Production& p, const AppLocalizations& l10n) {
    SicherheitPdfDaten d;
    d.titel = l10n.waehle(QStringLiteral("Sicherheit"), QStringLiteral("Safety"));
    d.produktion = p.name;
    d.stand = QStringLiteral("Stand ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    d.leerText = l10n.waehle(
        QStringLiteral("Keine Cues mit Nebel, Trockeneis, Pyrotechnik, Laser, Stroboskop, Bühnenmaschinerie, Absturz, "
                       "Wasser, Konfetti oder Sicherheitshinweis. Welche Etiketten hierher führen, stellt ein "
                       "Rechtsklick auf das Etikett im Cue Planer ein."),
        QStringLiteral("No cues with haze, dry ice, pyrotechnics, laser, strobe, stage machinery, falls, water, confetti "
                       "or safety note. Right-click a tag in the cue planner to choose which tags lead here."));
    d.verantwortlich = l10n.waehle(QStringLiteral("Verantwortlich"), QStringLiteral("Responsible"));
    d.massnahmen = l10n.waehle(QStringLiteral("Maßnahmen"), QStringLiteral("Measures"));
    for (const QString& s : {l10n.waehle(QStringLiteral("Szene"), QStringLiteral("Scene")), QStringLiteral("Cue"),
                             l10n.waehle(QStringLiteral("Zeit"), QStringLiteral("Time")),
                             l10n.waehle(QStringLiteral("Was"), QStringLiteral("What"))})
        d.spalten << s.toUpper();
    for (const auto& [art, eintraege] : sicherheitsListe(p)) {
        // Kinds without a row get no section; when all are empty, abschnitte stays empty and the
        // document prints leerText instead.
        if (eintraege.isEmpty()) continue;
        SicherheitPdfDaten::Abschnitt a;
        std::tie(a.titel, a.hinweis) = sicherheitsText(l10n, art);
        // Without a record for the kind both texts stay empty, and the layout then leaves their
        // lines out.
        if (const std::optional<SicherheitsGruppe> g = sicherheitsGruppe(p, art)) {
            a.wer = g->wer.trimmed();
            a.massnahmen = g->massnahmen.trimmed();
        }
        for (const SicherheitsEintrag& e : eintraege) {
            QStringList werte;
            for (const QString& w : e.werte) werte << tagAnzeige(w);
            // Only the part of the scene title before the first colon: "1. Akt: Wald" gives "1.
            // Akt". A title without a colon is taken whole.
            a.zeilen << SicherheitPdfDaten::Zeile{e.szene->title.section(u':', 0, 0).trimmed(),
                                                  cueBuchstabe(e.cue->gewerk) + e.cue->num,
                                                  e.zeitMs ? zeitText(*e.zeitMs) : QString(), e.cue->title,
                                                  werte.join(QStringLiteral(", "))};
        }
        d.abschnitte << a;
    }
    return d;
}

// Every text passes through pdfSafe on its way into the document, the title, head and foot
// included; a text added here needs the same.
QByteArray sicherheitPdfBytes(const SicherheitPdfDaten& d) {
    using namespace pdf;
    const PdfStil stil = PdfStil::fuer(QStringLiteral("sonstige"));
    const TextStil normal{.groesse = 8.5, .farbe = QColor(0x1F, 0x1F, 0x1D)};
    const TextStil fett{.groesse = 8.5, .fett = true, .farbe = QColor(0x1F, 0x1F, 0x1D)};
    const TextStil klein{.groesse = 7.5, .farbe = QColor(0x77, 0x75, 0x6F)};
    Dokument doc;
    // A4 upright in points; the margins run left, top, right, bottom.
    doc.seitenGroesse = QPageSize(QSizeF(595.28, 841.89), QPageSize::Point);
    doc.raender = QMarginsF(36, 30, 36, 26);
    doc.titel = pdfSafe(d.titel + QStringLiteral(" · ") + d.produktion);
    doc.ersteller = QStringLiteral("Kulisso");
    // Head and foot are functions of the page, not fixed blocks; each holds its own copies of the
    // style and the data.
    doc.kopf = [stil, d](const SeitenKontext&) { return stil.kopf(pdfSafe(d.titel), pdfSafe(d.produktion), pdfSafe(d.stand)); };
    doc.fuss = [stil, d](const SeitenKontext& k) { return stil.fuss(k, pdfSafe(d.titel), pdfSafe(d.produktion)); };
    if (d.abschnitte.isEmpty()) {
        doc.inhalt << text(pdfSafe(d.leerText), normal);
    }
    for (const SicherheitPdfDaten::Abschnitt& a : d.abschnitte) {
        doc.inhalt << stil.abschnitt(pdfSafe(a.titel), pdfSafe(a.hinweis));
        // The responsible person and the measures stand above the table. If both are empty, the
        // block and the gap after it are left out together.
        QList<BlockPtr> angaben;
        if (!a.wer.isEmpty()) angaben << text(pdfSafe(d.verantwortlich + QStringLiteral(": ") + a.wer), fett);
        if (!a.massnahmen.isEmpty()) angaben << text(pdfSafe(d.massnahmen + QStringLiteral(": ") + a.massnahmen), normal);
        if (!angaben.isEmpty()) doc.inhalt << spalte(angaben) << luecke(4);
        Tabelle t;
        // Four columns in the order of d.spalten: scene, cue, time, what. The cells of each row
        // below must keep that order and number.
        t.spalten = {TabellenSpalte{0, 1.6}, TabellenSpalte{40, 0}, TabellenSpalte{34, 0}, TabellenSpalte{0, 6}};
        TabellenZeile kopf = stil.kopfZeile(d.spalten);
        t.zeilen << kopf;
        for (int i = 0; i < a.zeilen.size(); ++i) {
            const SicherheitPdfDaten::Zeile& z = a.zeilen[i];
            QList<BlockPtr> was{text(pdfSafe(z.was), normal)};
            // The tag values go in small type under the cue's title, in the same cell.
            if (!z.werte.isEmpty()) was << text(pdfSafe(z.werte), klein);
            TabellenZeile r;
            r.zellen = {text(pdfSafe(z.szene), normal), text(pdfSafe(z.cue), fett), text(pdfSafe(z.zeit), normal),
                        spalte(was)};
            // The index starts at 0 in each section and does not count the heading row, so the row
            // fill begins the same way in every table.
            r.fuellung = stil.zeile(i);
            r.innen = QMarginsF(3, 3.5, 3, 3.5);
            t.zeilen << r;
        }
        t.linienZwischen = Rand{QColor(0xE2, 0xE0, 0xDC), 0.5};
        doc.inhalt << tabelle(t);
    }
    return doc.alsPdf();
}

// The arguments are evaluated before the task starts, so the production is read on the calling
// thread and the worker gets its own copy of the texts. The production may change or go once this
// returns.
QFuture<QByteArray> sicherheitPdf(const Production& p, const AppLocalizations& l10n) {
    return QtConcurrent::run(sicherheitPdfBytes, sicherheitPdfDaten(p, l10n));
}

}  // namespace kulisso
