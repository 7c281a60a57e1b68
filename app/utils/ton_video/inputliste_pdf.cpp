/*
 * Lays out the input list as a PDF: a table of inputs, a table of outputs and a block per stage
 * box. inputlistePdfBytes first gets the duplicates and the occupancy, then appends the sections
 * to one document in print order and renders it at the end. boxBlock draws sockets and outputs
 * through the same gitter and lists rows without a usable number as text. The occupancy points
 * into the Production, so that object has to live until the bytes are returned.
 */
#include "utils/ton_video/inputliste_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/ton_video/inputliste.h"
#include "utils/ton_video/ton_pdf.h"

#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {


using namespace pdf;

// A table's head row in the department's head style, cells inset 3.
TabellenZeile kopfZeile(const PdfStil& stil, const QStringList& zellen) {
    TabellenZeile z = stil.kopfZeile(zellen);
    // The body rows set the same inset, which keeps the head texts in line with the columns below
    // them.
    z.innen = QMarginsF(3, 3, 3, 3);
    return z;
}

// Inputs and outputs are both built here, so the two lists share the same thin rule between rows;
// the box grids use gitter instead.
BlockPtr listenTabelle(QList<TabellenSpalte> spalten, QList<TabellenZeile> zeilen) {
    pdf::Tabelle t;
    t.spalten = std::move(spalten);
    t.zeilen = std::move(zeilen);
    t.linienZwischen = Rand{kTvRegel, 0.5};
    return tabelle(t);
}

// A grid of `anzahl` cells, 8 to a row; `zelle(n)` is the content of cell n (from 1),
// its fill and its height.
struct GitterZelle {
    // The blocks are stacked in this order. An empty list without a fill is the blank cell that
    // pads the last row.
    QList<BlockPtr> inhalt;
    std::optional<QColor> fuellung;
};
BlockPtr gitter(int anzahl, double hoehe, const std::function<GitterZelle(int)>& zelle) {
    pdf::Tabelle t;
    for (int j = 0; j < 8; ++j) t.spalten << TabellenSpalte{0, 1};
    // Rounds up, so 12 cells make two rows.
    const int reihen = (anzahl + 7) / 8;
    for (int i = 0; i < reihen; ++i) {
        TabellenZeile z;
        z.innen = QMarginsF();
        for (int j = 1; j <= 8; ++j) {
            const int n = 8 * i + j;
            // zelle is asked for 1 to anzahl and no further; with 12 cells, 13 to 16 are blank, so
            // the last row still has one cell per column.
            GitterZelle g = n <= anzahl ? zelle(n) : GitterZelle{};
            // The spacer without width holds the cell open when it has no content. 4 is taken off
            // because the box adds an inset of 2 above and below: a height of 30 is 26 plus 4.
            const BlockPtr innen = zeile({luecke(hoehe - 4, 0), mitFlex(spalte(g.inhalt), 1)});
            z.zellen << box(innen, BoxStil{.fuellung = g.fuellung, .innen = QMarginsF(2, 2, 2, 2)});
        }
        t.zeilen << z;
    }
    // The first row holds cells 1 to 8 and is not a heading, so it must not be repeated.
    t.kopfWiederholen = false;
    t.gitter = Rand{kTvRegel, 1};
    return tabelle(t);
}

// Stacks heading, socket grid, unplaced inputs, output grid and unplaced outputs, leaving out what
// is empty after the socket grid. The counts in the heading are the cells drawn, which can exceed
// what the box itself declares when a row sits on a higher number.
BlockPtr boxBlock(const BoxBelegung& b, const AppLocalizations& l) {
    const TextStil grau{.groesse = 7, .farbe = kTvGrau, .umbrechen = false};
    QString zahlen = l.anzahl(b.buchsen, QStringLiteral("%1 Buchse"), QStringLiteral("%1 Buchsen"), QStringLiteral("%1 socket"),
                              QStringLiteral("%1 sockets"));
    if (b.ausgaenge >= 1)
        zahlen += QStringLiteral(" \u00B7 ") + l.anzahl(b.ausgaenge, QStringLiteral("%1 Ausgang"), QStringLiteral("%1 Ausgänge"),
                                                         QStringLiteral("%1 output"), QStringLiteral("%1 outputs"));
    QList<BlockPtr> kopf{tvText(b.name, TextStil{.groesse = 10, .fett = true, .farbe = kTvDunkel, .umbrechen = false})};
    if (!b.ort().isEmpty()) kopf << luecke(0, 8) << tvText(b.ort(), grau);
    // The stretching gap takes up the free width and so pushes the counts to the right.
    kopf << luecke(0, 0, 1) << tvText(zahlen, grau);
    QList<BlockPtr> teile{zeile(kopf, 0, Senkrecht::Unten), luecke(3)};

    // The occupancy bounds the grid as the card's: rows on a higher number than a box can
    // have are among those without a socket.
    const int buchsen = int(b.buchsen);
    const TextStil nummer{.groesse = 6.5, .fett = true, .farbe = kTvGrau, .umbrechen = false};
    teile << gitter(buchsen, 30, [&](int n) {
        // A free socket gives an empty list, which leaves the cell with its number and no fill.
        const QList<const TonEingang*> drin = b.eingaengeAnBuchse.value(n);
        GitterZelle g;
        g.inhalt << tvText(QString::number(n), nummer);
        const QColor farbe = drin.size() >= 2 ? kTvDunkelRot : kTvDunkel;
        // A cell prints two inputs at most. With three on one socket the third is left out here,
        // but the red fill shows the clash and the input table marks all three rows.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, drin.size()); ++i) {
            QStringList t;
            // Blank parts are skipped so that the join leaves no stray space: channel 7 and source
            // Bass give "7 Bass", and without a channel just "Bass".
            for (const QString& x : {drin[i]->kanal, drin[i]->quelle})
                if (!x.isEmpty()) t << x;
            g.inhalt << tvText(t.join(u' '), TextStil{.groesse = 6.5, .farbe = farbe, .umbrechen = false, .maxZeilen = 1});
        }
        if (drin.size() == 1) g.fuellung = kTvHellGruen;
        else if (drin.size() >= 2) g.fuellung = kTvHellRot;
        return g;
    });

    const QList<const TonEingang*>& ohne = b.ohneBuchse;
    if (!ohne.isEmpty()) {
        QStringList namen;
        // The channel stands in for a missing source, so that the row can still be recognised.
        for (const TonEingang* e : ohne) namen << (e->quelle.isEmpty() ? e->kanal : e->quelle);
        teile << luecke(2)
              << tvText(l.waehle(QStringLiteral("Ohne Buchse: "), QStringLiteral("No socket: ")) + namen.join(QStringLiteral(", ")),
                        TextStil{.groesse = 7, .farbe = kTvGrau});
    }

    const int ausgaenge = int(b.ausgaenge);
    // A box may have no outputs at all; then neither the gap nor a grid is added.
    if (b.ausgaenge > 0) {
        teile << luecke(3) << gitter(ausgaenge, 24, [&](int n) {
            const QList<const TonAusgang*> drin = b.ausgaengeAnNummer.value(n);
            QStringList t{u'A' + QString::number(n)};
            // Unlike a socket cell, the number and the texts form one run: on output 3, FOH and
            // Main read "A3 FOH Main". A second output is appended to the same run, which is
            // limited to two lines.
            for (qsizetype i = 0; i < std::min<qsizetype>(2, drin.size()); ++i)
                for (const QString& x : {drin[i]->weg.trimmed(), drin[i]->art.trimmed()})
                    if (!x.isEmpty()) t << x;
            GitterZelle g;
            g.inhalt << tvText(t.join(u' '), TextStil{.groesse = 6.5, .farbe = drin.size() >= 2 ? kTvDunkelRot : kTvDunkel,
                                                      .maxZeilen = 2});
            if (drin.size() == 1) g.fuellung = kTvHellAmber;
            else if (drin.size() >= 2) g.fuellung = kTvHellRot;
            return g;
        });
    }
    const QList<const TonAusgang*>& ohneNummer = b.ausgaengeOhneNummer;
    if (!ohneNummer.isEmpty()) {
        QStringList wege;
        for (const TonAusgang* a : ohneNummer) wege << a->weg;
        teile << luecke(2)
              << tvText(l.waehle(QStringLiteral("Ausgänge ohne Nummer: "), QStringLiteral("Outputs without number: ")) +
                            wege.join(QStringLiteral(", ")),
                        TextStil{.groesse = 7, .farbe = kTvGrau});
    }
    // Keeps a distance to the block of the next box.
    teile << luecke(10);
    return spalte(teile);
}

}  // namespace

QByteArray inputlistePdfBytes(const Production& p) {
    const AppLocalizations& l = texte();
    const PdfStil stil = PdfStil::fuer(QStringLiteral("audio"));
    // Both sets are worked out before the table is built, because the mark on a row depends on the
    // rows after it as well.
    const QSet<QString> gesteckt = doppeltGesteckt(p);
    const QSet<QString> kanal = doppelterKanal(p);
    const QList<BoxBelegung> boxen = stageboxBelegung(p);

    const QString notiz = l.anzahl(p.inputliste.size(), QStringLiteral("%1 Eingang"), QStringLiteral("%1 Eingänge"),
                                   QStringLiteral("%1 input"), QStringLiteral("%1 inputs")) +
                          QStringLiteral(" \u00B7 ") + l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + tvDatum();
    Dokument doc = tvDokument(stil, TvSeiten{.titel = l.waehle(QStringLiteral("Inputliste"), QStringLiteral("Input list")),
                                             .produktion = p.name,
                                             .notiz = notiz,
                                             .legende = l.waehle(QStringLiteral("Rot: Buchse doppelt gesteckt oder Kanal doppelt vergeben"),
                                                                 QStringLiteral("Red: socket used twice or channel assigned twice"))});

    const TextStil normal{.groesse = 8, .farbe = kTvDunkel};
    const TextStil fett{.groesse = 8, .fett = true, .farbe = kTvDunkel};
    // An empty list still gives a document: the hint replaces the table, and outputs and boxes
    // follow as usual.
    if (p.inputliste.isEmpty()) {
        doc.inhalt << tvText(l.waehle(QStringLiteral("Noch keine Eingänge."), QStringLiteral("No inputs yet.")), normal);
    } else {
        QList<TabellenZeile> zeilen{kopfZeile(
            stil, {l.waehle(QStringLiteral("KANAL"), QStringLiteral("CHANNEL")), l.waehle(QStringLiteral("QUELLE"), QStringLiteral("SOURCE")),
                   l.waehle(QStringLiteral("PLATZ"), QStringLiteral("PLACE")), l.waehle(QStringLiteral("MIKROFON"), QStringLiteral("MICROPHONE")),
                   l.waehle(QStringLiteral("STATIV"), QStringLiteral("STAND")), QStringLiteral("STAGEBOX"),
                   l.waehle(QStringLiteral("BUCHSE"), QStringLiteral("SOCKET")), QStringLiteral("48 V"),
                   l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))})};
        for (int i = 0; i < p.inputliste.size(); ++i) {
            const TonEingang& e = p.inputliste[i];
            const bool zweimalGesteckt = gesteckt.contains(e.id), zweimalKanal = kanal.contains(e.id);
            QStringList notizen;
            if (!e.notiz.isEmpty()) notizen << e.notiz;
            // Both kinds of duplicate share one red fill, so the note column says which applies. A
            // row with both reads "Plugged twice · channel twice", after its own note if it has
            // one.
            if (zweimalGesteckt) notizen << l.waehle(QStringLiteral("Doppelt gesteckt"), QStringLiteral("Plugged twice"));
            if (zweimalKanal) notizen << l.waehle(QStringLiteral("Kanal doppelt"), QStringLiteral("channel twice"));
            TabellenZeile z;
            z.innen = QMarginsF(3, 3, 3, 3);
            // Red takes the place of the fill that the style gives row i.
            z.fuellung = zweimalGesteckt || zweimalKanal ? std::optional<QColor>(kTvHellRot) : stil.zeile(i);
            z.zellen = {tvText(e.kanal, fett),     tvText(e.quelle, normal),   tvText(e.platz, normal),
                        tvText(e.mikrofon, normal), tvText(e.stativ, normal),  tvText(e.stagebox, normal),
                        tvText(e.buchse, normal),   tvText(e.phantom ? QStringLiteral("ja") : QString(), normal),
                        tvText(notizen.join(QStringLiteral(" \u00B7 ")), normal)};
            zeilen << z;
        }
        // The nine columns must keep the number and order of the head cells and of z.zellen; a new
        // field needs a change in all three places.
        doc.inhalt << listenTabelle({TabellenSpalte{36, 0}, TabellenSpalte{0, 3}, TabellenSpalte{0, 2}, TabellenSpalte{0, 2.4},
                                     TabellenSpalte{0, 2}, TabellenSpalte{56, 0}, TabellenSpalte{40, 0}, TabellenSpalte{28, 0},
                                     TabellenSpalte{0, 3}},
                                    zeilen);
    }

    // Without outputs the section is left out together with its heading, unlike the inputs, which
    // leave a hint.
    if (!p.ausgaenge.isEmpty()) {
        doc.inhalt << stil.abschnitt(l.waehle(QStringLiteral("Ausgänge"), QStringLiteral("Outputs")), {}, 14);
        QList<TabellenZeile> zeilen{kopfZeile(
            stil, {l.waehle(QStringLiteral("WEG"), QStringLiteral("SEND")), l.waehle(QStringLiteral("WAS"), QStringLiteral("WHAT")),
                   l.waehle(QStringLiteral("FÜR"), QStringLiteral("FOR")), l.waehle(QStringLiteral("GERÄT"), QStringLiteral("DEVICE")),
                   QStringLiteral("STAGEBOX"), l.waehle(QStringLiteral("AUSGANG"), QStringLiteral("OUTPUT")),
                   l.waehle(QStringLiteral("PLATZ"), QStringLiteral("PLACE")), l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))})};
        for (int i = 0; i < p.ausgaenge.size(); ++i) {
            const TonAusgang& a = p.ausgaenge[i];
            TabellenZeile z;
            z.innen = QMarginsF(3, 3, 3, 3);
            // Output rows keep the plain row fill; an output number used twice shows as red in the
            // box grid.
            z.fuellung = stil.zeile(i);
            z.zellen = {tvText(a.weg, fett),      tvText(a.art, normal),    tvText(a.fuer, normal),
                        tvText(a.geraet, normal),  tvText(a.stagebox, normal), tvText(a.buchse, normal),
                        tvText(a.platz, normal),   tvText(a.notiz, normal)};
            zeilen << z;
        }
        // Eight columns, tied to the head cells and z.zellen in the same way as the input table.
        doc.inhalt << listenTabelle({TabellenSpalte{46, 0}, TabellenSpalte{0, 2}, TabellenSpalte{0, 2}, TabellenSpalte{0, 2},
                                     TabellenSpalte{52, 0}, TabellenSpalte{46, 0}, TabellenSpalte{0, 2}, TabellenSpalte{0, 3}},
                                    zeilen);
    }

    // The list also holds names that occur in rows alone, so the section can appear although the
    // production lists no box.
    if (!boxen.isEmpty()) {
        doc.inhalt << stil.abschnitt(l.waehle(QStringLiteral("Stageboxen"), QStringLiteral("Stage boxes")), {}, 14);
        for (const BoxBelegung& b : boxen) doc.inhalt << boxBlock(b, l);
    }
    return doc.alsPdf();
}

QFuture<QByteArray> inputlistePdf(const Production& p) {
    // The lambda owns its copy of the production, so the occupancy's pointers refer to that copy
    // and stay valid for the whole run, whatever happens to the caller's object.
    return QtConcurrent::run([p] { return inputlistePdfBytes(p); });
}

}  // namespace kulisso
