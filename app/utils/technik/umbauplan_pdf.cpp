/*
 * Lays out the change plan as PDF blocks and joins them into one document. umbauplanPdfBytes makes
 * an UpDruck, whose references and styles the block builders share, appends the blocks of the
 * changes to the first section and opens a further section for each run sheet. Show order, titles,
 * times and conflicts come from the functions of umbauplan.h. umbauplanPdf runs the same work on
 * the thread pool.
 */
#include "utils/technik/umbauplan_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/technik/umbau_zeit.h"
#include "utils/technik/umbauplan.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kulisso {

namespace {

const QColor kUpTinte(0x1F, 0x1F, 0x1D);
const QColor kUpGrau(0x77, 0x75, 0x6F);
// Fill of the rows in conflict. The legend in umbauplanPdfBytes calls it red, so another hue needs
// another wording there.
const QColor kUpKonflikt(0xFC, 0xEB, 0xEB);
const QColor kUpRegel(0xE2, 0xE0, 0xDC);

// The fixed styles and the words of one document.
struct UpDruck {
    // References, not copies: the production and the word table must outlive this object, which
    // umbauplanPdfBytes keeps on its stack until the bytes are made.
    const Production& p;
    const AppLocalizations& l;
    PdfStil stil = PdfStil::fuer(QStringLiteral("technik"));
    pdf::TextStil tinte{.groesse = 8, .farbe = kUpTinte};
    pdf::TextStil tinteFett{.groesse = 8, .fett = true, .farbe = kUpTinte};
    pdf::TextStil grau{.groesse = 7, .farbe = kUpGrau};

    QString nach() const { return l.waehle(QStringLiteral("nach"), QStringLiteral("after")); }
    pdf::BlockPtr zelle(const QString& t, const pdf::TextStil& s) const { return pdf::text(pdfSafe(t), s); }
    pdf::BlockPtr zelle(const QString& t) const { return zelle(t, tinte); }
    // No value gives an empty cell, whereas 0 gives "0 s".
    static QString sek(std::optional<int64_t> s) { return s ? QString::number(*s) + QStringLiteral(" s") : QString(); }

    pdf::TabellenZeile kopf(const QStringList& texte) const {
        pdf::TabellenZeile z;
        z.kopf = true;
        z.fuellung = stil.kopfFarbe;
        z.innen = QMarginsF(3, 3, 3, 3);
        for (const QString& t : texte)
            z.zellen << zelle(t, pdf::TextStil{.groesse = 7, .fett = true, .farbe = stil.kopfText, .sperrung = 0.4});
        return z;
    }

    // Empty both for no id and for an id that no ground plan has, so callers can drop the part by
    // testing for an empty string.
    QString planName(const std::optional<QString>& id) const {
        if (!id) return {};
        for (const Grundbuehne& g : p.grundbuehnen)
            if (g.id == *id) return g.name;
        return {};
    }

    QString grundbuehneText(const Umbau& u) const {
        if (u.cueId.isEmpty()) return {};
        const UmbauGrundbuehnen gb = umbauGrundbuehnen(p, u.cueId);
        // Compares the ids, not the names. An unchanged plan appears once ("Wald"), a change as
        // "Wald → Schloss"; when one side has no name, the other stands without an arrow.
        if (gb.nach == gb.vor) return planName(gb.nach);
        QStringList teile;
        for (const QString& n : {planName(gb.vor), planName(gb.nach)})
            if (!n.isEmpty()) teile << n;
        return teile.join(QStringLiteral(" \u2192 "));
    }

    QList<pdf::BlockPtr> umbau(const Umbau& u) const {
        using namespace pdf;
        const QSet<QString> konflikte = umbauGleichzeitig(u);
        const int64_t noetig = umbauNoetig(u);
        const std::optional<int64_t> geplant = umbauGeplant(p, u);
        const bool zuLang = umbauZuLang(geplant, noetig);
        // With 60 s planned and 75 s needed the line reads "geplant 60 s · nötig 75 s · zu lang"
        // and turns bold. Without a planned time it holds just the needed seconds.
        QStringList zeit;
        if (geplant) zeit << l.waehle(QStringLiteral("geplant "), QStringLiteral("planned ")) + sek(geplant);
        zeit << l.waehle(QStringLiteral("nötig "), QStringLiteral("needed ")) + sek(noetig);
        if (zuLang) zeit << l.waehle(QStringLiteral("zu lang"), QStringLiteral("too long"));

        QList<BlockPtr> block;
        block << zeile({zelle(umbauTitel(p, u, nach()), TextStil{.groesse = 11, .fett = true, .farbe = stil.akzent, .umbrechen = false}),
                        luecke(0, 8), zelle(umbauArtText(l, u.art), TextStil{.groesse = 7, .farbe = kUpGrau, .umbrechen = false}),
                        luecke(0, 0, 1), zelle(zeit.join(QStringLiteral(" \u00B7 ")), zuLang ? tinteFett : grau)},
                       0, Senkrecht::Mitte);
        if (const QString gb = grundbuehneText(u); !gb.isEmpty())
            block << zelle(l.waehle(QStringLiteral("Grundbühne: "), QStringLiteral("Stage layout: ")) + gb, grau);
        if (!u.notiz.trimmed().isEmpty()) block << zelle(u.notiz, grau);
        block << luecke(3);

        // Sorting pointers leaves the const change untouched; they lead into `u.aufgaben`, which
        // must stay as it is during this call. The stable sort keeps tasks with equal starts in
        // their stored order.
        QList<const UmbauAufgabe*> aufgaben;
        for (const UmbauAufgabe& a : u.aufgaben) aufgaben << &a;
        std::stable_sort(aufgaben.begin(), aufgaben.end(),
                         [](const UmbauAufgabe* a, const UmbauAufgabe* b) { return a->start < b->start; });
        // The columns match the head texts and the cells of a row by position, so a new column has
        // to be added in all three places, and in both languages.
        Tabelle t;
        t.spalten = {TabellenSpalte{0, 3}, TabellenSpalte{0, 2}, TabellenSpalte{0, 2}, TabellenSpalte{0, 2},
                     TabellenSpalte{0, 2.4}, TabellenSpalte{34, 0}, TabellenSpalte{30, 0}, TabellenSpalte{34, 0}};
        t.zeilen << kopf(l.istEnglisch() ? QStringList{"WHAT", "ACTION", "FROM", "TO", "WHO", "CUE", "AT", "LENGTH"}
                                         : QStringList{"WAS", "AKTION", "VON", "NACH", "WER", "CUE", "AB", "DAUER"});
        for (int i = 0; i < aufgaben.size(); ++i) {
            const UmbauAufgabe& a = *aufgaben[i];
            const bool konflikt = konflikte.contains(a.id);
            TabellenZeile z;
            z.innen = QMarginsF(3, 3, 3, 3);
            z.zellen = {zelle(a.was, tinteFett), zelle(a.aktion), zelle(a.von), zelle(a.nach),
                        zelle(konflikt ? a.wer + QStringLiteral(" (") +
                                             l.waehle(QStringLiteral("gleichzeitig"), QStringLiteral("at the same time")) + u')'
                                       : a.wer),
                        zelle(a.cue), zelle(sek(a.start)), zelle(sek(a.dauer))};
            // The conflict fill takes the place of the row's usual one. `i` counts in sorted
            // order, so the usual fill follows the printed sequence.
            z.fuellung = konflikt ? std::optional<QColor>(kUpKonflikt) : stil.zeile(i);
            t.zeilen << z;
        }
        t.linienZwischen = Rand{kUpRegel, 0.5};
        block << tabelle(t) << luecke(12);
        return block;
    }

    // The entries arrive in show order, so nothing is sorted here. Their pointers lead into the
    // production, which must not change meanwhile.
    QList<pdf::BlockPtr> laufzettel(const Laufzettel& z) const {
        using namespace pdf;
        Tabelle t;
        t.spalten = {TabellenSpalte{0, 3}, TabellenSpalte{36, 0}, TabellenSpalte{0, 3}, TabellenSpalte{0, 3}, TabellenSpalte{54, 0}};
        t.zeilen << kopf(l.istEnglisch() ? QStringList{"CHANGE", "CUE", "WHAT", "FROM \u2192 TO", "AT \u00B7 LENGTH"}
                                         : QStringList{"UMBAU", "CUE", "WAS", "VON \u2192 NACH", "AB \u00B7 DAUER"});
        // Leaves out empty parts so that no separator dangles: from "" to "Schloss" gives
        // "Schloss", not " → Schloss".
        const auto verbunden = [](const QStringList& teile, const QString& mit) {
            QStringList da;
            for (const QString& x : teile)
                if (!x.isEmpty()) da << x;
            return da.join(mit);
        };
        for (int i = 0; i < z.eintraege.size(); ++i) {
            const UmbauAufgabe& a = *z.eintraege[i].aufgabe;
            TabellenZeile r;
            r.innen = QMarginsF(3, 3, 3, 3);
            // The title stands on each row because one sheet can span several changes. A task
            // starting at 10 s and lasting 5 s shows "10 s · 5 s", one without a length just its
            // start.
            r.zellen = {zelle(umbauTitel(p, *z.eintraege[i].umbau, nach())), zelle(a.cue, tinteFett),
                        zelle(verbunden({a.was, a.aktion}, QStringLiteral(", ")), tinteFett),
                        zelle(verbunden({a.von, a.nach}, QStringLiteral(" \u2192 "))),
                        zelle(sek(a.start) + (a.dauer ? QStringLiteral(" \u00B7 ") + sek(a.dauer) : QString()))};
            r.fuellung = stil.zeile(i);
            t.zeilen << r;
        }
        t.linienZwischen = Rand{kUpRegel, 0.5};
        return {zelle(z.name, TextStil{.groesse = 16, .fett = true, .farbe = stil.akzent}), luecke(8), tabelle(t)};
    }
};

}  // namespace

QString umbauArtText(const AppLocalizations& l, const QString& art) {
    if (art == u"offen") return l.waehle(QStringLiteral("offene Verwandlung"), QStringLiteral("open transformation"));
    if (art == u"zu") return l.waehle(QStringLiteral("hinter dem Vorhang"), QStringLiteral("behind the curtain"));
    if (art == u"pause") return l.waehle(QStringLiteral("Pause"), QStringLiteral("Interval"));
    return art;
}

QByteArray umbauplanPdfBytes(const Production& p, const AppLocalizations& l) {
    using namespace pdf;
    const UpDruck d{p, l};
    const QString plan = l.waehle(QStringLiteral("Umbauplan"), QStringLiteral("Scene change plan"));
    const QString zettel = l.waehle(QStringLiteral("Laufzettel"), QStringLiteral("Run sheets"));
    const QString stand =
        l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString rot = l.waehle(QStringLiteral("Rot: dieselbe Person hat zwei Aufgaben zugleich"),
                                 QStringLiteral("Red: the same person has two tasks at once"));
    Dokument doc;
    doc.titel = pdfSafe(plan + QStringLiteral(" \u00B7 ") + p.name);
    doc.autor = QStringLiteral("Kulisso");
    // The plan on landscape pages, each run sheet on portrait ones.
    doc.formen << Seitenform{QPageSize(QPageSize::A4), true, QMarginsF(30, 26, 30, 22)};
    const Seitenform hoch{QPageSize(QPageSize::A4), false, QMarginsF(36, 30, 36, 26)};
    const PdfStil stil = d.stil;
    // Style and texts are captured by value, so the function depends on neither `d` nor `p` while
    // the document keeps it. Section 0 is the plan, higher numbers are run sheets.
    doc.kopf = [stil, plan, zettel, name = p.name, stand](const SeitenKontext& k) {
        return stil.kopf(pdfSafe(k.abschnitt == 0 ? plan : zettel), pdfSafe(name), pdfSafe(stand));
    };
    // The colour legend stands in the plan's foot alone, since run sheets do not mark conflicts.
    doc.fuss = [stil, zettel, name = p.name, rot](const SeitenKontext& k) {
        return k.abschnitt == 0 ? stil.fuss(k, {}, {}, pdfSafe(rot)) : stil.fuss(k, pdfSafe(zettel), pdfSafe(name));
    };

    const QList<Umbau> umbauten = umbautenInReihe(p);
    if (umbauten.isEmpty())
        doc.inhalt << d.zelle(l.waehle(QStringLiteral("Noch keine Umbauten."), QStringLiteral("No scene changes yet.")));
    for (const Umbau& u : umbauten) doc.inhalt += d.umbau(u);
    // Each sheet adds a section and a page form together. The first form belongs to the plan, so
    // three sheets make four forms; adding one without the other would put them out of step.
    for (const Laufzettel& z : umbauLaufzettel(p)) {
        doc.weitereAbschnitte << d.laufzettel(z);
        doc.formen << hoch;
    }
    return doc.alsPdf();
}

QFuture<QByteArray> umbauplanPdf(const Production& p, const AppLocalizations& l) {
    // `&l` binds to the table itself, not to this function's parameter, so it holds after the
    // return for as long as the table exists. `p` is copied because the caller may change its
    // production while the thread still reads.
    return QtConcurrent::run([p, &l] { return umbauplanPdfBytes(p, l); });
}

}  // namespace kulisso
