/*
 * Turns the module data of one department into a PDF. `Writer` reads `ModulesPdfDaten` and builds
 * a tree of layout blocks: the band first, then for each module a title and the blocks that its
 * type string selects, while the footer is kept as a function to be called per page. No text is
 * measured until `alsPdf` runs, so building and serialising can sit on different threads. For that
 * split to hold, the functions stored in the document capture copies, not the writer or its data.
 * User text goes through `pdfSafe` before it reaches a block.
 */
#include "utils/module/modules_pdf.h"

#include "l10n/zahlen.h"

#include "utils/dateien/bild_lesen.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QImage>
#include <QPainter>
#include <QtConcurrent>

#include <cmath>

namespace kulisso::ModulesPdf {

namespace {

using namespace pdf;

const QColor kLinie(0xE0, 0xE0, 0xE0);
const QColor kGrau(0x9E, 0x9E, 0x9E);
const QColor kDatum(0x75, 0x75, 0x75);
const QColor kWerBis(0x61, 0x61, 0x61);
const QColor kWarnung(0xD3, 0x2F, 0x2F);
const QColor kFrei(0x38, 0x8E, 0x3C);
// Width inside the margins of an A4 page.
constexpr qreal kBreite = 595.28 - 28 - 28;
// Photos go into the PDF at about 300 dpi of their printed size, not at full size.
constexpr qreal kFotoDpi = 300;

// Holds a reference to the caller's data, so a writer must not outlive it; `erzeugen` and
// `generate` use it as a temporary inside one statement. `farbe` has to stay below `d`, because
// its initialiser reads `d.gewerk` and members are set up in the order of their declaration.
struct Writer {
    const ModulesPdfDaten& d;
    QColor farbe = gewerkFarbe(d.gewerk);

    QString t(const char* de, const char* en) const { return QString::fromUtf8(d.englisch ? en : de); }

    // "05.03.2026"; empty for no day.
    static QString tag(const std::optional<QDate>& tag) {
        return tag ? tag->toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    // The euro sign lies beyond Latin-1 and has no entry in the replacement table behind
    // `pdfSafe`, so with a face that lacks it the amount would end in "?". Writing "EUR" here,
    // before the text is cleaned, keeps the currency readable whatever the face holds.
    QString betrag(double x) const {
        return geldSchreiben(x, d.englisch).replace(QStringLiteral("€"), QStringLiteral("EUR"));
    }

    // Overrides the line limit of the style passed in. A fifth line is not laid out at all: long
    // text ends after the fourth without a mark.
    BlockPtr zelle(const QString& text, TextStil stil = {}) const {
        stil.maxZeilen = 4;
        return pdf::text(pdfSafe(text), stil);
    }
    // Leaves the line limit as the style has it. A number wider than its column is set smaller by
    // the text block, so its digits stay together down to half the size.
    BlockPtr zahl(const QString& text, TextStil stil = {}) const {
        stil.ausrichtung = Ausrichtung::Rechts;
        return pdf::text(pdfSafe(text), stil);
    }
    TabellenZeile kopfZeile(const QStringList& texte, const QList<bool>& rechts = {}) const {
        TabellenZeile z;
        z.kopf = true;
        z.fuellung = farbe;
        z.innen = {5, 4, 5, 4};
        for (int i = 0; i < texte.size(); ++i) {
            const TextStil stil{.groesse = 9, .fett = true, .farbe = Qt::white};
            // `value(i)` gives false past the end of `rechts`, so a call without that list, as in
            // `tabelleVon`, gets left-aligned headings throughout.
            z.zellen << (rechts.value(i) ? zahl(texte[i], stil) : zelle(texte[i], stil));
        }
        return z;
    }
    static TabellenZeile zeileAus(QList<BlockPtr> zellen) {
        TabellenZeile z;
        z.zellen = std::move(zellen);
        // The same padding as in `kopfZeile`, so that the text of a body row starts exactly under
        // its heading.
        z.innen = {5, 4, 5, 4};
        return z;
    }
    // Every line of the grid, between columns too, so a cell reads as the screen's.
    static BlockPtr gitter(Tabelle t) {
        // The header row is printed once, even when the table runs on to another page.
        t.kopfWiederholen = false;
        t.gitter = Rand{kLinie, 0.5};
        return tabelle(std::move(t));
    }
    // A sum line at the right edge: the label in 150 points, the amount in 90.
    BlockPtr summe(const QString& label, double wert, bool fett, const QColor& f = Qt::black) const {
        Tabelle tab;
        // The first column has no fixed width and takes what the other two leave, about 299 of 539
        // points. That is what pushes label and amount to the right edge, and the equal widths
        // line up the sums of successive calls.
        tab.spalten = {TabellenSpalte{}, TabellenSpalte{.breite = 150}, TabellenSpalte{.breite = 90}};
        TabellenZeile z;
        z.innen = {};
        z.zellen = {luecke(0), pdf::text(pdfSafe(label), TextStil{.groesse = 9.5, .fett = fett}),
                    zahl(betrag(wert), TextStil{.groesse = 9.5, .fett = fett, .farbe = f})};
        tab.zeilen = {z};
        return box(tabelle(tab), BoxStil{.aussen = {0, 3, 0, 0}});
    }

    BlockPtr band() const {
        const QString kopf = ueberschrift(d);
        const QString stand = t("Stand: ", "As of: ") + tag(d.heute);
        // A local copy, because the lambda below runs later inside `alsPdf`, possibly on a worker,
        // when this writer is gone. Using the member there would capture `this`.
        const QColor f = farbe;
        return box(leinwand(QSizeF(kBreite, 14 + 24 + 14),
                            [kopf, stand, f](QPainter& p, QSizeF g) {
                                QColor hell = f;
                                hell.setAlphaF(0.10);
                                p.fillRect(QRectF(QPointF(0, 0), g), hell);
                                p.fillRect(QRectF(0, 0, 4, g.height()), f);
                                p.setPen(Qt::black);
                                p.setFont(schrift(20, true));
                                // Heading and date share this one rectangle, one aligned left and
                                // the other right, so both are centred on the same height.
                                const QRectF innen(14, 14, g.width() - 28, g.height() - 28);
                                p.drawText(innen, Qt::AlignLeft | Qt::AlignVCenter, kopf);
                                p.setPen(kDatum);
                                p.setFont(schrift(9));
                                p.drawText(innen, Qt::AlignRight | Qt::AlignVCenter, stand);
                            }),
                   BoxStil{.aussen = {0, 0, 0, 8}});
    }

    BlockPtr keineModule() const {
        const QString text = t("Keine Module angelegt.", "No modules yet.");
        return box(leinwand(QSizeF(kBreite, 16),
                            [text](QPainter& p, QSizeF g) {
                                QFont f = schrift(11);
                                f.setItalic(true);
                                p.setFont(f);
                                p.setPen(kGrau);
                                p.drawText(QRectF(QPointF(0, 0), g), Qt::AlignLeft | Qt::AlignVCenter, text);
                            }),
                   BoxStil{.aussen = {0, 14, 0, 14}});
    }

    QList<BlockPtr> tabelleVon(const CustomModule& m) const {
        QStringList kopf;
        if (m.type == u"table") kopf = m.columns;
        else if (m.type == u"datasheet") kopf = {t("Feld", "Field"), t("Wert", "Value")};
        else kopf = {t("Titel", "Title"), t("Pfad / URL", "Path / URL")};
        // Headings fix the number of columns: a longer row loses its extra cells, and `z.value(i)`
        // fills a shorter one with empty text. Only a table without headings is as wide as its
        // longest row, so rows of 2, 4 and 3 cells give four columns and no header row.
        qsizetype n = kopf.size();
        if (n == 0)
            for (const QStringList& z : m.rows) n = std::max(n, z.size());
        // A table with neither headings nor cells yields no block, and the module shows just its
        // title.
        if (n == 0) return {};
        Tabelle tab;
        tab.spalten = QList<TabellenSpalte>(n);
        if (!kopf.isEmpty()) {
            while (kopf.size() < n) kopf << QString();
            tab.zeilen << kopfZeile(kopf);
        }
        for (const QStringList& z : m.rows) {
            QList<BlockPtr> zellen;
            for (qsizetype i = 0; i < n; ++i) zellen << zelle(z.value(i), TextStil{.groesse = 9});
            tab.zeilen << zeileAus(zellen);
        }
        return {gitter(tab)};
    }

    QList<BlockPtr> checkliste(const CustomModule& m) const {
        QList<BlockPtr> r;
        for (const CustomCheckItem& i : m.items) {
            // The mark keeps its natural width and the text takes the rest through its flex.
            // Wrapped lines therefore stay indented beside the mark, and the note added below ends
            // up at the right edge.
            QList<BlockPtr> teile = {
                pdf::text(i.done ? QStringLiteral("[x] ") : QStringLiteral("[ ] "), TextStil{.groesse = 9}),
                mitFlex(pdf::text(pdfSafe(i.text), TextStil{.groesse = 9, .farbe = i.done ? kGrau : Qt::black}), 1)};
            QStringList notiz;
            if (!i.wer.isEmpty()) notiz << i.wer;
            if (i.bis) notiz << t("bis ", "by ") + tag(i.bis);
            if (!notiz.isEmpty()) {
                // An open item turns red the day after its date: with 05.03. as the date it is
                // still plain on 05.03. and red on 06.03. A done item or one without a date does
                // not.
                const bool rot = !i.done && i.bis && *i.bis < d.heute;
                teile << luecke(0, 6)
                      << pdf::text(pdfSafe(notiz.join(QStringLiteral(" · "))),
                                   TextStil{.groesse = 8.5, .farbe = rot ? kWarnung : kWerBis});
            }
            r << box(zeile(teile), BoxStil{.innen = {4, 0, 0, 0}, .aussen = {0, 0, 0, 1}});
        }
        return r;
    }

    QList<BlockPtr> budget(const CustomModule& m) const {
        Tabelle tab;
        // Shares of the page width, not points. They add up to 10.8, so at about 539 points the
        // item column gets 4.0 / 10.8 of it, close to 200.
        for (qreal a : {4.0, 1.0, 1.0, 1.6, 1.8, 1.4}) tab.spalten << TabellenSpalte{.anteil = a};
        tab.zeilen << kopfZeile({t("Bezeichnung", "Item"), t("Menge", "Qty"), t("Einheit", "Unit"),
                                 t("Preis", "Price"), t("Summe", "Total"), QStringLiteral("Status")},
                                {false, true, false, true, true, false});
        const TextStil s9{.groesse = 9};
        for (const KostenPosten& k : m.posten)
            tab.zeilen << zeileAus({zelle(k.text, s9), zahl(zahlSchreiben(k.menge, d.englisch), s9), zelle(k.einheit, s9),
                                    zahl(betrag(k.preis), s9), zahl(betrag(k.menge * k.preis), s9),
                                    zelle(k.status.isEmpty() ? QStringLiteral("offen") : k.status, s9)});
        QList<BlockPtr> r = {gitter(tab), luecke(4)};
        const KostenSumme s = kostenSumme(m.posten, m.mitSteuer);
        r << summe(t("Netto", "Net"), s.netto, false);
        if (m.mitSteuer) {
            r << summe(t("Mehrwertsteuer 19 %", "VAT 19 %"), s.steuer, false);
            r << summe(t("Brutto", "Gross"), s.brutto, true);
        }
        // These figures come ready-made in `d.budget` and `d.kosten` and are not derived from the
        // rows above, so two budget modules in one document print the same department block.
        if (d.budget) {
            r << luecke(4);
            r << summe(t("Budget des Gewerks", "Department budget"), *d.budget, false);
            r << summe(t("Verplant im Gewerk", "Planned in the department"), d.kosten.gesamt, false);
            if (d.kosten.gebunden > 0)
                r << summe(t("Bestellt oder geliefert", "Ordered or delivered"), d.kosten.gebunden, false);
            // The sign picks the label and the amount is printed without it: a budget of 1000 with
            // 1200 planned gives -200 and prints 200 as overdrawn. Exactly 0 counts as remaining.
            const double rest = *d.budget - d.kosten.gesamt;
            if (rest >= 0) r << summe(t("Frei", "Remaining"), rest, true, kFrei);
            else r << summe(t("Überzogen", "Over budget"), -rest, true, kWarnung);
        }
        return r;
    }

    QList<BlockPtr> leihe(const CustomModule& m) const {
        Tabelle tab;
        for (qreal a : {3.4, 2.4, 1.4, 1.4, 1.6, 1.1}) tab.spalten << TabellenSpalte{.anteil = a};
        tab.zeilen << kopfZeile({t("Was", "What"), t("Von", "From"), t("Abholen", "Pick up"),
                                 t("Zurück bis", "Return by"), t("Kosten", "Cost"), t("Zurück", "Returned")},
                                {false, false, false, false, true, false});
        const TextStil s9{.groesse = 9};
        double summeKosten = 0;
        for (const LeihEintrag& l : m.leihe) {
            // Returned items still count towards the total; being returned affects just the colour
            // of the date and the last column.
            summeKosten += l.kosten;
            // Unlike in the checklist, the day itself already counts, so a loan due today is red
            // until it is marked as returned.
            const bool faellig = !l.zurueckgegeben && l.zurueck && *l.zurueck <= d.heute;
            tab.zeilen << zeileAus({zelle(l.was, s9), zelle(l.von, s9), zelle(tag(l.abholen), s9),
                                    zelle(tag(l.zurueck), TextStil{.groesse = 9, .farbe = faellig ? kWarnung : Qt::black}),
                                    zahl(l.kosten == 0 ? QString() : betrag(l.kosten), s9),
                                    zelle(l.zurueckgegeben ? QStringLiteral("ja") : QString(), s9)});
        }
        const QString label = t("Summe der Kosten", "Total cost") + QStringLiteral("   ") + betrag(summeKosten);
        return {gitter(tab), box(zahl(label, TextStil{.groesse = 9.5, .fett = true}), BoxStil{.aussen = {0, 3, 0, 0}})};
    }

    // The picture cropped to cover 150 × 110 points at print resolution.
    static std::optional<QImage> foto(const QString& data) {
        // Accepts a data URL as well as bare base64. Base64 has no comma, so the last one ends the
        // URL's prefix; without a comma `lastIndexOf` gives -1 and `mid(0)` keeps the whole
        // string.
        const QByteArray roh = QByteArray::fromBase64(data.mid(data.lastIndexOf(QLatin1Char(',')) + 1).toLatin1());
        // 150 × 110 points at 300 dpi come to 625 × 458 pixels, since a point is 1/72 inch.
        const QSize ziel(int(std::round(150 * kFotoDpi / 72)), int(std::round(110 * kFotoDpi / 72)));
        const QImage bild = bildDekodieren(roh, ziel);
        if (bild.isNull()) return std::nullopt;
        // Expanding makes the picture cover the target on both sides, and the overhang is then cut
        // off evenly. A 4:3 picture becomes about 625 × 468 and loses some 5 pixel rows at the top
        // and at the bottom.
        const QImage skaliert = bild.scaled(ziel, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        return skaliert.copy((skaliert.width() - ziel.width()) / 2, (skaliert.height() - ziel.height()) / 2,
                             ziel.width(), ziel.height());
    }

    QList<BlockPtr> fotos(const CustomModule& m) const {
        QList<BlockPtr> zellen;
        for (const CustomPhoto& f : m.photos) {
            const auto bild = foto(f.data);
            // A picture that cannot be decoded is left out together with its caption, and the ones
            // after it move up.
            if (!bild) continue;
            // Stretching is harmless to the proportions because `foto` has already cropped the
            // picture to this format.
            QList<BlockPtr> teile = {pdf::bild(*bild, QSizeF(150, 110), true)};
            if (!f.caption.isEmpty()) teile << pdf::text(pdfSafe(f.caption), TextStil{.groesse = 8});
            zellen << spalte(teile, 2);
        }
        if (zellen.isEmpty()) return {};
        // Adding one gap to the width allows for the last photo having none after it: 547.28 / 158
        // gives 3 photos per row.
        const int proZeile = int((kBreite + 8) / (150 + 8));
        Tabelle tab;
        for (int i = 0; i < proZeile; ++i) {
            if (i) tab.spalten << TabellenSpalte{.breite = 8};
            tab.spalten << TabellenSpalte{.breite = 150};
        }
        // Takes the leftover width at the right. The cells added in the loop below have to follow
        // the same pattern of photo, gap and leftover, or pictures would land in the 8 point
        // columns.
        tab.spalten << TabellenSpalte{};
        tab.kopfWiederholen = false;
        for (qsizetype i = 0; i < zellen.size(); i += proZeile) {
            TabellenZeile z;
            z.innen = {0, 0, 0, 8};
            for (int k = 0; k < proZeile; ++k) {
                if (k) z.zellen << luecke(0);
                // An incomplete last row is filled with empty cells: five photos make rows of
                // three and two.
                z.zellen << (i + k < zellen.size() ? zellen[i + k] : luecke(0));
            }
            z.zellen << luecke(0);
            tab.zeilen << z;
        }
        return {tabelle(tab)};
    }

    // Title first, then the content chosen by `m.type`. An unknown type is no error and leaves the
    // title standing alone.
    QList<BlockPtr> modul(const CustomModule& m) const {
        const QString titel = m.title.isEmpty() ? t("(Modul)", "(Module)") : m.title;
        QList<BlockPtr> r = {box(pdf::text(pdfSafe(titel), TextStil{.groesse = 13, .fett = true}),
                                 BoxStil{.aussen = {0, 12, 0, 4}})};
        if (m.type == u"table" || m.type == u"datasheet" || m.type == u"links") r << tabelleVon(m);
        else if (m.type == u"checklist") r << checkliste(m);
        else if (m.type == u"budget") r << budget(m);
        else if (m.type == u"leihe") r << leihe(m);
        else if (m.type == u"note") r << pdf::text(pdfSafe(m.text), TextStil{.groesse = 10});
        else if (m.type == u"photos") r << fotos(m);
        return r;
    }

    Dokument dokument() const {
        Dokument doc;
        doc.seitenGroesse = QPageSize(QPageSize::A4);
        doc.raender = {28, 28, 28, 24};
        const QString kopf = ueberschrift(d);
        doc.titel = d.produktion.isEmpty() ? kopf : kopf + QStringLiteral(" · ") + d.produktion;
        doc.autor = QStringLiteral("Kulisso");
        const QString links = pdfSafe(doc.titel);
        const QString seite = t("Seite ", "Page ");
        // Called twice for a page, once to measure, when `k.seitenZahl` is still 0, and once to
        // paint with the real count. Wrapping is off so that both calls give the same height. The
        // captures are copies because the writer no longer exists by then.
        doc.fuss = [links, seite](const SeitenKontext& k) {
            const TextStil s{.groesse = 8, .farbe = kGrau, .umbrechen = false};
            TextStil rechts = s;
            rechts.ausrichtung = Ausrichtung::Rechts;
            return zeile({mitFlex(pdf::text(links, s), 1),
                          pdf::text(seite + QString::number(k.seite) + QStringLiteral(" / ") +
                                        QString::number(k.seitenZahl),
                                    rechts)});
        };
        doc.inhalt << band();
        if (d.module.isEmpty()) doc.inhalt << keineModule();
        for (const CustomModule& m : d.module) doc.inhalt << modul(m);
        return doc;
    }
};

}  // namespace

QColor gewerkFarbe(const QString& gewerk) {
    return QColor::fromRgba(QRgb(modulGewerkFarbe(gewerk).value_or(0xFF185FA5)));
}

// Cleaned here because the band paints the heading directly with `QPainter`, without passing
// through `pdf::text`.
QString ueberschrift(const ModulesPdfDaten& d) {
    return pdfSafe(d.gewerkLabel) + (d.englisch ? QStringLiteral(" · Modules") : QStringLiteral(" · Module"));
}

QByteArray erzeugen(const ModulesPdfDaten& d) { return Writer{d}.dokument().alsPdf(); }

// The capture is initialised before the worker starts, so `d` need not live longer than this call.
// The blocks are held by shared pointers and cache their layout without a lock, which is why the
// document belongs to the worker alone from here on.
QFuture<QByteArray> generate(const ModulesPdfDaten& d) {
    return QtConcurrent::run([doc = Writer{d}.dokument()] { return doc.alsPdf(); });
}

}  // namespace kulisso::ModulesPdf
