/*
 * Puts the stage plot on paper: a drawing of the stage with its boxes, a table of the places, and
 * a line for inputs without a place. The drawing size is chosen once, and the boxes are laid out
 * in exactly those coordinates before the stage block receives them. That block paints stage,
 * ground plan and boxes in layers and can carry any list of elements, not only those of the plot.
 * Heights of text are measured at paint time, because they depend on the output device.
 */
#include "utils/ton_video/stageplot_pdf.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/ton_video/ton_pdf.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

using namespace pdf;

namespace {

const QColor kSeite{0xE7, 0xE5, 0xE0};
const QColor kBuehne{0xF6, 0xF5, 0xF2};

// Only the left edge, the width and the top of `wo` count; its height is ignored, which is why
// callers pass 0. With `vonUnten`, the top of `wo` is taken as the bottom edge of the text, so the
// label grows upwards.
void beschriften(QPainter& p, const QString& t, const QRectF& wo, Ausrichtung a, bool vonUnten = false) {
    const BlockPtr b = tvText(t, TextStil{.groesse = 7, .fett = true, .farbe = kTvGrau, .sperrung = 0.4, .ausrichtung = a,
                                          .umbrechen = false});
    const double h = b->hoehe(wo.width(), p.device());
    b->malen(p, QRectF(wo.left(), vonUnten ? wo.top() - h : wo.top(), wo.width(), h), p.device());
}

}  // namespace

BlockPtr pdfBuehne(const QList<BuehnenElement>& elemente, const Grundbuehne* plan, const QByteArray& png,
                   const PlotMass& mass, double W) {
    const double H = mass.hoehe * W / mass.breite;
    // Side strip, downstage edge, start of the house and floor width, all in drawing units. For
    // 840 × 520 at a width of 700, the height is about 433.3, the side strip 46.7, the edge at
    // 333.3 and the house at 387.5.
    const double S = mass.seiteAnteil() * W, R = mass.rampeAnteil() * H, G = mass.grabenAnteil() * H, C = W - 2 * S;
    const std::optional<QRectF> P = plan ? std::optional(grundbuehneImPlan(*plan, W, R)) : std::nullopt;
    const bool F = plan && grundbuehneAusPdf(*plan);
    const AppLocalizations& l = texte();
    const QStringList beschriftung{l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE")),
                                   l.waehle(QStringLiteral("RAMPE"), QStringLiteral("APRON")),
                                   l.waehle(QStringLiteral("GRABEN"), QStringLiteral("PIT")),
                                   l.waehle(QStringLiteral("PUBLIKUM"), QStringLiteral("AUDIENCE"))};
    // The lambda runs later, when the page is painted, so it captures by value. It uses only what
    // was worked out above and never `plan` itself, so the ground plan need not live that long.
    return leinwand(QSizeF(W, H), [=](QPainter& p, QSizeF) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // A ground plan from a PDF page replaces the schematic stage, so floor, wings, pit and
        // labels are drawn only without one.
        if (!F) {
            p.fillRect(QRectF(0, 0, S, R), kSeite);
            p.fillRect(QRectF(W - S, 0, S, R), kSeite);
            p.setPen(QPen(kTvGrau, 0.6));
            p.setBrush(kBuehne);
            p.drawRect(QRectF(S, 0, C, R));
            QPainterPath graben;
            graben.addRoundedRect(QRectF(S + 30, R + 14, C - 60, G - R - 14), 6, 6);
            p.fillPath(graben, kSeite);
            p.strokePath(graben, QPen(kTvGrau, 0.6));
        }
        // The picture lies above the floor but below labels and boxes. Empty or undecodable image
        // data just leaves it out, and the rest is still painted.
        if (P && !png.isEmpty()) {
            QImage bild;
            if (bild.loadFromData(png)) {
                p.save();
                // Over the schematic stage the picture is slightly transparent, so the floor and
                // pit stay visible beneath it.
                p.setOpacity(F ? 1.0 : 0.85);
                p.drawImage(*P, bild);
                p.restore();
            }
        }
        if (!F) {
            p.fillRect(QRectF(S - 10, R - 1.5, C + 20, 3), kTvGrau);
            beschriften(p, beschriftung[0], QRectF(0, 3, W, 0), Ausrichtung::Mitte);
            beschriften(p, beschriftung[1], QRectF(0, R + 4, W, 0), Ausrichtung::Mitte);
            beschriften(p, beschriftung[2], QRectF(S + 40, R + 18, W - S - 40, 0), Ausrichtung::Links);
            beschriften(p, beschriftung[3], QRectF(S + 4, H - 2, W - S - 4, 0), Ausrichtung::Links, true);
        }
        for (const BuehnenElement& e : elemente) {
            // A frame height of 0 means "as high as the content": the block is measured at its
            // frame width. Elements come last and in list order, so a later one covers an earlier
            // one where they overlap.
            const double h = e.rahmen.height() > 0 ? e.rahmen.height() : e.block->hoehe(e.rahmen.width(), p.device());
            e.block->malen(p, QRectF(e.rahmen.topLeft(), QSizeF(e.rahmen.width(), h)), p.device());
        }
        p.restore();
    });
}

QStringList stageplotKastenZeilen(const PlotKasten& kasten) {
    QStringList zeilen;
    // At most six inputs are written out, and the rest become a count: eight inputs give six lines
    // and "+2". Outputs are not shortened, so a box can still grow tall.
    for (qsizetype i = 0; i < std::min<qsizetype>(6, kasten.eingaenge.size()); ++i) zeilen << eingangKurz(*kasten.eingaenge[i]);
    if (kasten.eingaenge.size() > 6) zeilen << u'+' + QString::number(kasten.eingaenge.size() - 6);
    for (const TonAusgang* a : kasten.ausgaenge) {
        QString z = QStringLiteral("> ");
        // At a stage box the socket matters, so it goes in front of the send; a place shows the
        // send alone.
        if (kasten.art == u"stagebox" && !a->buchse.trimmed().isEmpty()) z += a->buchse.trimmed() + u' ';
        zeilen << z + ausgangKurz(*a);
    }
    return zeilen;
}

BuehnenElement stageplotKasten(const PlotKasten& kasten, double W, double H) {
    const QStringList zeilen = stageplotKastenZeilen(kasten);
    // An estimate from the number of lines, used only to place the box: three lines give 44.5. The
    // painted height is measured later.
    const double E = double(zeilen.size()) * 9.5 + 16;
    // Half the width of 118 is taken off to turn the centre into a left edge, then a margin of 2
    // is kept on both sides. At a width of 700, `x` 0.5 gives 291, while 0.98 would give 627 and
    // is held at 580. The inner maximum keeps the upper bound from falling below the lower one,
    // which `std::clamp` does not allow.
    const double links = std::clamp(kasten.x * W - 59, 2.0, std::max(2.0, W - 120));
    // A box taller than the drawing has no place between the margins: it stands at the top.
    const double unten = H - E - 2;
    const double oben = unten < 2 ? 2 : std::clamp(kasten.y * H - E / 2, 2.0, unten);
    QList<BlockPtr> inhalt{tvText(kasten.name, TextStil{.groesse = 8.5, .fett = true, .farbe = kTvDunkel})};
    for (const QString& z : zeilen) inhalt << tvText(z, TextStil{.groesse = 8, .farbe = kTvDunkel});
    const QColor grund = kasten.art == u"stagebox" ? QColor(0xFA, 0xEE, 0xDA) : QColor(0xE6, 0xF1, 0xFB);
    return BuehnenElement{box(spalte(inhalt), BoxStil{.fuellung = grund, .rand = Rand{kTvGrau, 0.6}, .radius = 3,
                                                      .innen = QMarginsF(4, 4, 4, 4)}),
                          QRectF(links, oben, 118, 0)};
}

QByteArray stageplotPdfBytes(const Production& p, const QByteArray& png) {
    const AppLocalizations& l = texte();
    const PdfStil stil = PdfStil::fuer(QStringLiteral("audio"));
    const Grundbuehne* plan = stageplotGrundbuehne(p);
    const PlotMass mass = plotMass(plan);
    const bool hoch = mass.hoehe > mass.breite;
    // The height follows from the proportions just as in `pdfBuehne`: about 628.5 for an upright
    // plan and 433.3 otherwise. Both must agree, or the boxes would miss their spots on the
    // drawing.
    const double W = hoch ? 380 : 700, H = W * mass.hoehe / mass.breite;
    const Stageplot plot = stageplotKaesten(p);

    QStringList notiz;
    if (plan) notiz << l.waehle(QStringLiteral("Grundbühne: "), QStringLiteral("Stage layout: ")) + plan->name;
    notiz << l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + tvDatum();
    Dokument doc = tvDokument(stil, TvSeiten{.titel = l.waehle(QStringLiteral("Stageplot"), QStringLiteral("Stage plot")),
                                             .produktion = p.name,
                                             .notiz = notiz.join(QStringLiteral(" \u00B7 ")),
                                             .hoch = hoch});
    QList<BuehnenElement> kaesten;
    for (const PlotKasten& k : plot.kaesten) kaesten << stageplotKasten(k, W, H);
    doc.inhalt << pdfBuehne(kaesten, plan, png, mass, W) << luecke(14);

    const TextStil normal{.groesse = 8, .farbe = kTvDunkel};
    pdf::Tabelle t;
    t.spalten = {TabellenSpalte{0, 2}, TabellenSpalte{0, 6}, TabellenSpalte{0, 2}};
    t.zeilen << stil.kopfZeile({l.waehle(QStringLiteral("PLATZ"), QStringLiteral("PLACE")),
                                l.waehle(QStringLiteral("EINGÄNGE"), QStringLiteral("INPUTS")), QStringLiteral("STAGEBOX")});
    // Counts the places written, not the loop's passes, so skipped stage boxes do not disturb the
    // alternating fill. It also tells below whether the table has any row besides its head.
    int i = 0;
    for (const PlotKasten& k : plot.kaesten) {
        if (k.art != u"platz") continue;
        QStringList eingaenge, boxen;
        for (const TonEingang* e : k.eingaenge) {
            eingaenge << eingangKurz(*e);
            const QString b = e->stagebox.trimmed();
            // Each stage box is named once per place, in the order of the inputs; inputs without
            // one add nothing.
            if (!b.isEmpty() && !boxen.contains(b)) boxen << b;
        }
        TabellenZeile z;
        z.innen = QMarginsF(3, 3, 3, 3);
        z.fuellung = stil.zeile(i++);
        z.zellen = {tvText(k.name, TextStil{.groesse = 8.5, .fett = true, .farbe = kTvDunkel}),
                    tvText(eingaenge.join(QStringLiteral(", ")), normal), tvText(boxen.join(QStringLiteral(", ")), normal)};
        t.zeilen << z;
    }
    t.linienZwischen = Rand{kTvRegel, 0.5};
    if (i > 0) doc.inhalt << tabelle(t);
    if (!plot.ohnePlatz.isEmpty()) {
        QStringList namen;
        for (const TonEingang* e : plot.ohnePlatz) namen << eingangKurz(*e);
        doc.inhalt << luecke(8)
                   << tvText(l.waehle(QStringLiteral("Ohne Platz: "), QStringLiteral("Not placed: ")) + namen.join(QStringLiteral(", ")),
                             normal);
    }
    return doc.alsPdf();
}

QFuture<QByteArray> stageplotPdf(const Production& p, const QByteArray& png) {
    // Production and image are copied into the task, so the caller's objects may go away while it
    // runs.
    return QtConcurrent::run([p, png] { return stageplotPdfBytes(p, png); });
}

}  // namespace kulisso
