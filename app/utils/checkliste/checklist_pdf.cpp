/*
 * Renders a checklist as an A4 document in one of two forms. With a production at hand a device
 * check becomes tables whose rows come from that production, joined by key with the ticks and
 * notes stored in the list; any other list becomes tick rows under the names of its groups.
 * `bytes` picks the form and adds the title, the count of finished entries and the footer.
 * `generate` runs it on the thread pool with data it owns.
 */
#include "utils/checkliste/checklist_pdf.h"

#include "l10n/app_localizations.h"
#include "utils/checkliste/geraete_check.h"
#include "utils/dateien/dateiname.h"
#include "utils/pdf/pdf_stil.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

// A namespace of its own: the folder compiles as one unit, and the page layer's names
// must not reach the other files of it.
namespace checklist_pdf_teile {

using namespace pdf;

const QColor kClLinie(0xE0, 0xE0, 0xE0);
const QColor kClBand(0xFA, 0xFA, 0xFA);
const QColor kClGruppe(0x37, 0x47, 0x4F);
const QColor kClLeise(0x61, 0x61, 0x61);
const QColor kClKopfZeile(0x45, 0x5A, 0x64);
const QColor kClGruppenFlaeche(0xEC, 0xEF, 0xF1);

// The tick box: green with an "x" when done, an empty grey box otherwise.
BlockPtr clHaken(bool done) {
    // `done` is captured by value because the painting function is kept in the block and outlives
    // this call. The inset of 0.4 is half the pen's 0.8, so the outline ends exactly at the 11
    // point edge: 0.4 + 10.2 + 0.4.
    return leinwand(QSizeF(11, 11), [done](QPainter& p, QSizeF) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(done ? QColor(0x38, 0x8E, 0x3C) : QColor(0x9E, 0x9E, 0x9E), 0.8));
        p.setBrush(done ? QColor(0xC8, 0xE6, 0xC9) : QColor(Qt::white));
        p.drawRoundedRect(QRectF(0.4, 0.4, 10.2, 10.2), 2, 2);
        if (!done) return;
        p.setPen(QColor(0x2E, 0x7D, 0x32));
        p.setFont(schrift(8));
        p.drawText(QRectF(0, 0, 11, 11), Qt::AlignCenter, QStringLiteral("x"));
    });
}

// The second line is dropped when it is blank, so it takes no height. Both texts are held to two
// lines, which bounds the height of a table row.
BlockPtr clZelle(const QString& t, const QString& unter, bool fett) {
    const BlockPtr haupt = text(pdfSafe(t), TextStil{.groesse = 9, .fett = fett, .maxZeilen = 2});
    if (unter.trimmed().isEmpty()) return haupt;
    return spalte({haupt, text(pdfSafe(unter), TextStil{.groesse = 7.5, .farbe = kClLeise, .maxZeilen = 2})});
}

BlockPtr clKopfZelle(const QString& t) { return text(pdfSafe(t), TextStil{.groesse = 8, .fett = true, .farbe = Qt::white}); }

// Only the item's text is flexible; the assignee does not wrap and keeps its full width at the
// right. Without a `fuellung` the row has no background of its own.
BlockPtr clTickZeile(const ChecklistItem& i, const std::optional<QColor>& fuellung, bool mitZustaendig) {
    QList<BlockPtr> teile{clHaken(i.done), luecke(0, 8), mitFlex(text(pdfSafe(i.text), TextStil{.groesse = 9}), 1)};
    if (mitZustaendig && i.assignee && !i.assignee->isEmpty())
        teile << luecke(0, 6) << text(pdfSafe(*i.assignee), TextStil{.groesse = 7.5, .farbe = kClLeise, .umbrechen = false});
    return box(zeile(teile, 0, Senkrecht::Mitte),
               BoxStil{.fuellung = fuellung, .rand = Rand{kClLinie, 0.5}, .innen = QMarginsF(8, 4, 8, 4)});
}

// An ordinary checklist: groups under the name their head carries, members in list
// order, no row for the head; members whose head is gone and items without group
// stand ungrouped where their first one stood.
QList<BlockPtr> clPunkte(const Checklist& liste) {
    // Names are gathered in a pass of their own, since a member may stand before its head. A
    // head's `groupId` is ten characters followed by the id its members carry, so `mid(10)` gives
    // the key both share. `istGruppenKopf` may hold only for items that have a `groupId`, as it is
    // dereferenced unchecked.
    QHash<QString, QString> namen;
    for (const ChecklistItem& i : liste.items)
        if (istGruppenKopf(i)) namen.insert(i.groupId->mid(10), i.text);
    QStringList reihe;  // group ids in order of first appearance, "" for ungrouped
    QHash<QString, QList<const ChecklistItem*>> gruppen;
    for (const ChecklistItem& i : liste.items) {
        // Stays empty for an item without a group or with an id no head carries, so all of these
        // gather in one ungrouped block.
        QString g;
        if (istGruppenKopf(i)) g = i.groupId->mid(10);
        else if (i.groupId && namen.contains(*i.groupId)) g = *i.groupId;
        if (!gruppen.contains(g)) reihe << g;
        // The access creates the list even for a head, so the group counts as seen and a head
        // without members still prints its name. The pointers refer to items of `liste`, which
        // must stay unchanged while they are used.
        QList<const ChecklistItem*>& mitglieder = gruppen[g];
        if (!istGruppenKopf(i)) mitglieder << &i;
    }
    QList<BlockPtr> bloecke;
    for (const QString& g : std::as_const(reihe)) {
        if (!g.isEmpty())
            bloecke << box(text(pdfSafe(namen.value(g)), TextStil{.groesse = 10.5, .fett = true, .farbe = kClGruppe}),
                           BoxStil{.aussen = QMarginsF(0, 8, 0, 4)});
        const QList<const ChecklistItem*>& mitglieder = gruppen[g];
        for (int k = 0; k < mitglieder.size(); ++k)
            bloecke << clTickZeile(*mitglieder[k], k % 2 ? std::optional(kClBand) : std::optional(QColor(Qt::white)), true);
    }
    return bloecke;
}

// Takes rows and blocks from the production and looks up the stored entry of each row by its key.
// A row without an entry is normal: it prints with an empty tick box and no gel. Each group
// becomes a strip with its own table, and loose rows are collected into tables between them.
QList<BlockPtr> clPlanTabellen(const Checklist& liste, const Production& p, const AppLocalizations& l) {
    const QString& typ = liste.type;
    const QList<CheckSpalte> spalten = checkSpalten(typ, l);
    const bool folie = checkMitFolie(typ);
    const QHash<QString, const ChecklistItem*> eintraege = checkEintraege(liste);
    const QList<CheckBlock> bloecke = checkBloecke(liste, checkZeilen(p, typ, l));

    // The tick column holds the 11 pt box between the cells' padding of 4 across.
    QList<TabellenSpalte> breiten{TabellenSpalte{19, 0}};
    // Columns with a width get 70 % of it in points, so 100 becomes 70; the others share the rest
    // by `flex`. The order of widths (tick, columns, gel, note) has to match the order of the
    // cells in `tabelleVon`.
    for (const CheckSpalte& s : spalten)
        breiten << (s.breite ? TabellenSpalte{*s.breite * 0.7, 0} : TabellenSpalte{0, double(s.flex)});
    if (folie) breiten << TabellenSpalte{40, 0};
    breiten << TabellenSpalte{0, 2.5};

    // Equal cells of a column share one block, and every row one of the two tick
    // boxes: a block keeps its layout for the width it was laid out at, so a text that
    // stands in many rows (a type, a side, a position) is shaped and laid out once.
    const BlockPtr hakenJa = clHaken(true), hakenNein = clHaken(false);
    // Two slots beyond the columns: with 5 columns, index 5 is for the gel and 6 for the note.
    // Slots are kept per column because the key holds no weight of type, so a shared one could
    // return a bold block to a plain column.
    QList<QHash<QPair<QString, QString>, BlockPtr>> gleiche(spalten.size() + 2);  // by column: text, line below
    auto zelleIn = [&](qsizetype spalte, const QString& t, const QString& unter, bool fett) {
        BlockPtr& b = gleiche[spalte][{t, unter}];
        if (!b) b = clZelle(t, unter, fett);
        return b;
    };

    auto tabelleVon = [&](const QList<CheckZeile>& zeilen) {
        Tabelle t;
        t.spalten = breiten;
        TabellenZeile kopf;
        kopf.kopf = true;
        kopf.fuellung = kClKopfZeile;
        kopf.zellen << clKopfZelle({});
        for (const CheckSpalte& s : spalten) kopf.zellen << clKopfZelle(s.titel.toUpper());
        if (folie) kopf.zellen << clKopfZelle(l.waehle(QStringLiteral("FOLIE"), QStringLiteral("GEL")));
        kopf.zellen << clKopfZelle(checkNotizTitel(typ, l).toUpper());
        t.zeilen << kopf;
        for (int k = 0; k < zeilen.size(); ++k) {
            const CheckZeile& z = zeilen[k];
            const ChecklistItem* e = eintraege.value(z.schluessel);
            TabellenZeile r;
            r.fuellung = k % 2 ? kClBand : QColor(Qt::white);
            r.zellen << (e && e->done ? hakenJa : hakenNein);
            for (int c = 0; c < spalten.size(); ++c) {
                const CheckZelle zelle = z.zellen.value(c);
                r.zellen << zelleIn(c, zelle.text, zelle.unter, spalten[c].fett);
            }
            if (folie) {
                QString f;
                // With a brand the gel is its first letter and the code: brand "Abc" and code "12"
                // print as "A12". Without one the free text in `filterInfo` is used.
                if (e && e->filterBrand && !e->filterBrand->isEmpty()) f = e->filterBrand->left(1) + e->filterCode.value_or(QString());
                else if (e) f = e->filterInfo.value_or(QString());
                r.zellen << zelleIn(spalten.size(), f, {}, false);
            }
            r.zellen << zelleIn(spalten.size() + 1, checkNotizText(e, z), {}, false);
            t.zeilen << r;
        }
        t.gitter = Rand{kClLinie, 0.5};
        return tabelle(t);
    };

    QList<BlockPtr> r;
    QList<CheckZeile> einzeln;
    // Puts the collected loose rows into one table and empties the collection, so they are not
    // printed again. It runs before each group and once after the loop: loose, loose, group, loose
    // gives a table of the first two, the group, then a table of the last. Without the final call
    // the trailing rows would be missing.
    auto einzelneAusgeben = [&] {
        if (einzeln.isEmpty()) return;
        r << luecke(6) << tabelleVon(einzeln);
        einzeln.clear();
    };
    for (const CheckBlock& b : bloecke) {
        if (!b.gruppe) {
            einzeln << b.zeilen;
            continue;
        }
        einzelneAusgeben();
        // Counted over the rows of the block, so a row without an entry adds to the total but not
        // to the finished ones.
        int erledigt = 0;
        for (const CheckZeile& z : b.zeilen)
            if (const ChecklistItem* e = eintraege.value(z.schluessel); e && e->done) ++erledigt;
        QList<BlockPtr> kopf{text(pdfSafe(b.gruppe->titel), TextStil{.groesse = 10.5, .fett = true, .farbe = kClGruppe, .umbrechen = false})};
        if (!b.gruppe->hinweis.isEmpty())
            kopf << luecke(0, 8)
                 << text(pdfSafe(b.gruppe->hinweis),
                         TextStil{.groesse = 7.5, .farbe = b.gruppe->warnung ? QColor(0xD3, 0x2F, 0x2F) : kClLeise, .umbrechen = false});
        kopf << luecke(0, 0, 1)
             << text(QStringLiteral("%1/%2").arg(erledigt).arg(b.zeilen.size()), TextStil{.groesse = 7.5, .farbe = kClLeise, .umbrechen = false});
        r << box(zeile(kopf, 0, Senkrecht::Mitte), BoxStil{.fuellung = kClGruppenFlaeche, .radius = 4, .innen = QMarginsF(8, 4, 8, 4),
                                                            .aussen = QMarginsF(0, 10, 0, 3)})
          << tabelleVon(b.zeilen);
    }
    einzelneAusgeben();
    const QList<const ChecklistItem*> frei = checkFreieEintraege(liste);
    if (!frei.isEmpty()) {
        r << luecke(10);
        for (const ChecklistItem* i : frei) r << clTickZeile(*i, std::nullopt, false);
    }
    return r;
}

}  // namespace checklist_pdf_teile

namespace ChecklistPdf {

QByteArray bytes(const Checklist& liste, const Production* production, const QString& produktionsName,
                 const AppLocalizations& l) {
    using namespace pdf;
    using namespace checklist_pdf_teile;
    Dokument d;
    d.seitenGroesse = QPageSize(QPageSize::A4);
    d.raender = QMarginsF(32, 32, 32, 32);
    d.titel = pdfSafe(liste.name + QStringLiteral(" · ") + produktionsName);
    d.autor = QStringLiteral("Kulisso");
    // Decides the form and guards the dereference of `production` further down. Without a
    // production even a device check is printed as an ordinary list. With one, an empty list is no
    // reason for the notice, because the rows come from the production.
    const bool geraete = production && istGeraeteCheck(liste.type);
    if (!geraete && liste.items.isEmpty()) {
        // One page with the notice in its middle: 841.89 − 2 × 32 high.
        d.inhalt << spalte({luecke(380), text(l.waehle(QStringLiteral("Keine Einträge vorhanden."), QStringLiteral("No entries.")),
                                              TextStil{.groesse = 11, .farbe = kClLeise, .ausrichtung = Ausrichtung::Mitte})});
        return d.alsPdf();
    }
    const auto [erledigt, gesamt] = checkStand(production, liste);
    // The test for more than 0 keeps "0 / 0" from showing as finished in green.
    const bool fertig = gesamt > 0 && erledigt == gesamt;
    QList<BlockPtr> links{text(pdfSafe(liste.name), TextStil{.groesse = 18, .fett = true})};
    if (!produktionsName.isEmpty()) links << text(pdfSafe(produktionsName), TextStil{.groesse = 10, .farbe = QColor(0x75, 0x75, 0x75)});
    const BlockPtr abzeichen =
        box(text(QStringLiteral("%1 / %2").arg(erledigt).arg(gesamt) + l.waehle(QStringLiteral(" erledigt"), QStringLiteral(" done")),
                 TextStil{.groesse = 11, .fett = true, .farbe = fertig ? QColor(0x2E, 0x7D, 0x32) : QColor(0xEF, 0x6C, 0x00), .umbrechen = false}),
            BoxStil{.fuellung = fertig ? QColor(0xC8, 0xE6, 0xC9) : QColor(0xFF, 0xE0, 0xB2), .radius = 8, .innen = QMarginsF(10, 4, 10, 4)});
    d.inhalt << zeile({mitFlex(spalte(links), 1), abzeichen}, 8, Senkrecht::Mitte) << luecke(12);
    d.inhalt << (geraete ? clPlanTabellen(liste, *production, l) : clPunkte(liste));
    const QString fussLinks = pdfSafe(produktionsName.isEmpty() ? liste.name : liste.name + QStringLiteral(" · ") + produktionsName);
    const QString seite = l.waehle(QStringLiteral("Seite "), QStringLiteral("Page "));
    // Captures its texts by value, so it depends on no local of `bytes`; the page number and the
    // page count come in with the context.
    d.fuss = [fussLinks, seite](const SeitenKontext& k) {
        const TextStil stil{.groesse = 8, .farbe = QColor(0x9E, 0x9E, 0x9E), .umbrechen = false};
        return box(zeile({mitFlex(text(fussLinks, stil), 1), text(seite + QStringLiteral("%1 / %2").arg(k.seite).arg(k.seitenZahl), stil)}),
                   BoxStil{.aussen = QMarginsF(0, 6, 0, 0)});
    };
    return d.alsPdf();
}

QFuture<QByteArray> generate(Checklist liste, std::optional<Production> production, QString produktionsName) {
    // The job keeps only this address, so the object `texte()` returns has to live until the
    // future has finished. List, production and name are moved into the job and belong to it;
    // without a production `bytes` gets a null pointer.
    const AppLocalizations* l = &texte();
    return QtConcurrent::run([liste = std::move(liste), production = std::move(production), name = std::move(produktionsName), l] {
        return bytes(liste, production ? &*production : nullptr, name, *l);
    });
}

}  // namespace ChecklistPdf

// Blanks are replaced first: "Licht Akt 1" reaches `erlaubterDateiname` as "Licht_Akt_1". The
// ending is added afterwards, so that function never sees it.
QString checklistPdfDateiname(const QString& name) {
    return erlaubterDateiname(QString(name).replace(u' ', u'_')) + QStringLiteral(".pdf");
}

}  // namespace kulisso
