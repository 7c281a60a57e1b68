/*
 * Draws the technical fly bars into a landscape PDF in two stages. The production is first turned
 * into plain drawing data with texts, colours and positions settled; the paint callback handed to
 * the document reads only that data. Bars are split into groups by the height of their drawing,
 * while one row height is worked out over all bars, so it does not jump between groups. The table
 * after the drawings lists every piece, also those a crowded bar leaves out of its drawing.
 */
#include "utils/technik/technik_zuege_pdf.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "utils/licht/zugplan_pdf.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/technik/buehnenbild.h"
#include "utils/technik/zuege.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kulisso {

namespace {

const QColor kTzDunkel(0x1F, 0x1F, 0x1D);
const QColor kTzGrau(0x77, 0x75, 0x6F);
const QColor kTzRegel(0xE2, 0xE0, 0xDC);
// Slots for pieces under one bar. Row height, the space below the last bar, the pieces drawn and
// the place of the rest line all depend on it, so they stay in step when it changes.
constexpr int kTzMeisteTeile = 20;

// The stored number is cut to its low 32 bits, read as alpha, red, green and blue; `fromRgba`
// keeps the alpha, which the plain QRgb constructor would drop.
QColor tzArgb(int64_t farbe) { return QColor::fromRgba(QRgb(uint32_t(farbe))); }

QString tzZahl(double x, const AppLocalizations& l) {
    // Infinity equals its own floor, so the finite test is needed, and the bound keeps the cast
    // within int64: 12.0 gives "12", 12.5 goes on to the localized form with one decimal.
    if (std::isfinite(x) && x == std::floor(x) && std::abs(x) < 1e15) return QString::number(int64_t(x));
    return zahlSchreiben(x, l, 1);
}

// One line in a rectangle, cut with an ellipsis.
void tzSchreiben(QPainter& p, const QRectF& r, const QString& text, double pt, bool fett, const QColor& farbe,
                 Qt::Alignment ausrichtung) {
    const QFont f = pdf::schrift(pt, fett);
    p.setFont(f);
    p.setPen(farbe);
    const QFontMetricsF m(f, p.device());
    p.drawText(r, int(ausrichtung | Qt::AlignVCenter) | Qt::TextSingleLine, m.elidedText(text, Qt::ElideRight, r.width()));
}

// What one drawing shows, taken from the production when the document is built.
struct TzTeil {
    double x1 = 0, x2 = 0;
    QString text;
};
struct TzZug {
    QString name, last;
    QString wort;  // the state's word where the colour alone would not say it (a load unknown)
    QColor farbe, lastFarbe;
    double y = 0;
    QList<TzTeil> teile;
    QString mehr;  // the line standing for the pieces beyond the drawn ones
};
// Texts, colours and positions are copies, with no pointer into the production, so painting can
// happen later without it.
struct TzZeichnung {
    ZugplanMasse masse;
    QString oben, unten;
    QList<std::pair<double, QString>> skala;
    QList<TzZug> zuege;
};

void tzMalen(QPainter& p, const TzZeichnung& z) {
    const ZugplanMasse& m = z.masse;
    const double W = m.breite, L = m.rand, R = W - m.rand, unten = m.unten();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTzGrau, 0.7));
    p.drawRect(QRectF(QPointF(L, 36), QPointF(R, unten)));
    QPen strich(kTzGrau, 0.7);
    // Qt counts dashes in pen widths; dividing by the 0.7 width gives dashes and gaps of 3 points.
    strich.setDashPattern({3 / 0.7, 3 / 0.7});
    p.setPen(strich);
    p.drawLine(QPointF(W / 2, 36), QPointF(W / 2, unten));
    p.setPen(QPen(kTzGrau, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(L, unten), QPointF(R, unten));
    for (const TzZug& b : z.zuege) {
        p.setPen(QPen(b.farbe, 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(L, b.y), QPointF(R, b.y));
    }
    tzSchreiben(p, QRectF(0, 0, W, 10), z.oben, 7, false, kTzGrau, Qt::AlignHCenter);
    tzSchreiben(p, QRectF(0, unten + 5, W, 10), z.unten, 7, false, kTzGrau, Qt::AlignHCenter);
    for (const auto& [x, text] : z.skala) tzSchreiben(p, QRectF(x - 15, unten - 11, 30, 10), text, 7, false, kTzGrau, Qt::AlignHCenter);
    for (const TzZug& b : z.zuege) {
        const double zeile = QFontMetricsF(pdf::schrift(7.5, true), p.device()).height();
        tzSchreiben(p, QRectF(2, b.y - 9, L - 4, zeile), b.name, 7.5, true, b.farbe, Qt::AlignLeft);
        if (!b.last.isEmpty()) tzSchreiben(p, QRectF(2, b.y - 9 + zeile, L - 4, 8), b.last, 6, false, b.lastFarbe, Qt::AlignLeft);
        if (!b.wort.isEmpty()) tzSchreiben(p, QRectF(2, b.y - 1 + zeile, L - 4, 8), b.wort, 6, true, b.lastFarbe, Qt::AlignLeft);
        for (int j = 0; j < b.teile.size(); ++j) {
            const TzTeil& t = b.teile[j];
            // Piece j takes 13 points, 11 for the box and 2 of gap: the third starts 29 below the
            // bar. A very narrow piece still gets 8 points, growing to the right.
            const QRectF kasten(t.x1, b.y + 3 + 13 * j, std::max(8.0, t.x2 - t.x1), 11);
            p.setPen(QPen(b.farbe, 0.6));
            p.setBrush(PdfStil::aufhellen(b.farbe, 0.82));
            p.drawRect(kasten);
            p.setBrush(Qt::NoBrush);
            tzSchreiben(p, kasten.adjusted(1.5, 0, -1.5, 0), t.text, 6.5, false, kTzDunkel, Qt::AlignHCenter);
        }
        // The rest line fills the last slot, 250 points below the bar, which is free because only
        // 19 boxes are drawn then.
        if (!b.mehr.isEmpty())
            tzSchreiben(p, QRectF(L, b.y + 3 + 13 * (kTzMeisteTeile - 1), R - L, 11), b.mehr, 7, false, kTzGrau, Qt::AlignHCenter);
    }
    p.restore();
}

}  // namespace

QString lastText(const AppLocalizations& l, std::optional<double> traglast, double last) {
    if (!traglast) return tzZahl(last, l) + QStringLiteral(" kg");
    return tzZahl(last, l) + l.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) + tzZahl(*traglast, l) +
           QStringLiteral(" kg");
}

// Counts over all bars, not one group. With 8 bars the spread gives 39.25; a bar with 3 pieces
// needs 55 and wins. From 20 pieces on the need stays at 276.
double technikZuegeZeilenHoehe(const Production& p) {
    const QList<const Zug*> zuege = technikZuege(p);
    qsizetype teile = 1;
    for (const Zug* z : zuege) teile = std::max(teile, rigAmZug(p, *z).size());
    // The divisor is at least 1, so having no bars gives 60 and not a division by zero.
    const double verteilt = std::clamp(314.0 / double(std::max<qsizetype>(zuege.size(), 1)), 30.0, 60.0);
    return std::max(verteilt, double(std::min<qsizetype>(teile, kTzMeisteTeile)) * 13 + 16);
}

ZugplanMasse technikZuegeMasse(const Production& p, const QList<const Zug*>& gruppe) {
    // Room for the boxes of the lowest bar, which has no row after it: 2 pieces need 43 and get
    // the least, 44; 3 get 56. An empty group must be caught first, as `last()` needs an element.
    const double untenRaum =
        gruppe.isEmpty() ? 44.0
                         : std::max(44.0, double(std::min<qsizetype>(rigAmZug(p, *gruppe.last()).size(), kTzMeisteTeile)) * 13 + 17);
    return ZugplanMasse{.breite = kZugplanPdfBreite,
                        .buehneM = p.zugplanBreite,
                        .zeilen = int(gruppe.size()),
                        .rand = zugplanRand(p),
                        .zeilenHoehe = technikZuegeZeilenHoehe(p),
                        .zeilenHoehen = std::nullopt,
                        .oben = 22,
                        .untenRaum = untenRaum,
                        .zusatzHoehe = 26};
}

QList<QList<const Zug*>> technikZuegeGruppen(const Production& p) {
    // The height depends on which bar is last, through the space below it, so the callback
    // measures a whole group and not a sum of rows.
    return zugplanPdfTeile([&p](const QList<const Zug*>& g) { return technikZuegeMasse(p, g).hoehe(); }, technikZuege(p));
}

namespace {

pdf::BlockPtr tzZeichnungFuer(const Production& p, const QList<const Zug*>& gruppe, const AppLocalizations& l) {
    auto z = std::make_shared<TzZeichnung>(TzZeichnung{technikZuegeMasse(p, gruppe), {}, {}, {}, {}});
    const ZugplanMasse& m = z->masse;
    const double S = p.zugplanBreite;
    z->oben = l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE"));
    z->unten = l.waehle(QStringLiteral("RAMPE"), QStringLiteral("APRON"));
    const double schritt = m.skalaSchritt(26);
    // The 0.001 m lets a mark at the very edge through when `k * schritt` lands just above half
    // the width by rounding.
    for (int k = 0; k * schritt <= S / 2 + 0.001; ++k) {
        const double s = k * schritt;
        if (k == 0) {
            z->skala << std::pair(m.mitte(), QStringLiteral("M"));
            continue;
        }
        const QString text = zugplan::meterText(s, l) + QStringLiteral(" m");
        z->skala << std::pair(m.x(-s), text) << std::pair(m.x(s), text);
    }
    for (int i = 0; i < gruppe.size(); ++i) {
        const Zug& zug = *gruppe[i];
        TzZug b;
        b.name = pdfSafe(zug.name);
        b.farbe = tzArgb(zugFarbe(p, zug));
        b.y = m.zeileY(i);
        const double last = zugLast(p, zug);
        const bool unbekannt = zugLastUnbekannt(p, zug);
        // Without load, limit or unknown weight the label is the name alone; `lastFarbe` then
        // stays unset, which `tzMalen` never meets because both texts are empty.
        if (last > 0 || zug.traglast || unbekannt) {
            const LastZustand zustand = lastZustand(last, zug.traglast, unbekannt);
            b.last = pdfSafe(lastText(l, zug.traglast, last));
            // `unbekannt` and `knapp` share a colour below, so the first is spelled out.
            if (zustand == LastZustand::unbekannt) b.wort = pdfSafe(lastZustandWort(l, zustand));
            switch (zustand) {
            case LastZustand::zuViel: b.lastFarbe = QColor(0xC0, 0x39, 0x2B); break;
            case LastZustand::knapp:
            case LastZustand::unbekannt: b.lastFarbe = QColor(0xB7, 0x79, 0x1F); break;
            default: b.lastFarbe = kTzGrau;
            }
        }
        const QList<const RigItem*> teile = rigAmZug(p, zug);
        // With 20 pieces all are drawn; with 23 the first 19 are, and the last slot says 4 more.
        const qsizetype gezeigt = teile.size() > kTzMeisteTeile ? kTzMeisteTeile - 1 : teile.size();
        for (qsizetype j = 0; j < gezeigt; ++j) {
            const auto [von, bis] = rigBereich(*teile[j], S);
            const QString text = rigBandText(*teile[j], S, l);
            b.teile << TzTeil{m.x(von), m.x(bis), pdfSafe(text.isEmpty() ? QStringLiteral("?") : text)};
        }
        if (teile.size() > gezeigt)
            b.mehr = pdfSafe(l.waehle(QStringLiteral("\u2026 und "), QStringLiteral("\u2026 and ")) +
                             QString::number(teile.size() - gezeigt) + l.waehle(QStringLiteral(" weitere"), QStringLiteral(" more")));
        z->zuege << b;
    }
    // The callback shares ownership of the data and so keeps it alive until the painting;
    // capturing `p` or `gruppe` by reference would tie the painting to their lifetime.
    return pdf::leinwand(QSizeF(m.breite, m.hoehe()), [z](QPainter& maler, QSizeF) { tzMalen(maler, *z); });
}

}  // namespace

QByteArray technikZuegePdfBytes(const Production& p, const AppLocalizations& l) {
    using namespace pdf;
    const PdfStil stil = PdfStil::fuer(QStringLiteral("technik"));
    const QString titel = l.waehle(QStringLiteral("Züge"), QStringLiteral("Bars"));
    const QString notiz = l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) +
                          QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" \u00B7 ") +
                          l.waehle(QStringLiteral("Bühnenbreite "), QStringLiteral("Stage width ")) +
                          zugplan::meterText(p.zugplanBreite, l) + QStringLiteral(" m");
    Dokument doc = stil.querDokument(titel, p.name, notiz);

    const TextStil koerper{.groesse = 7.5, .farbe = kTzDunkel};
    TextStil fett = koerper;
    fett.fett = true;
    const QList<const Zug*> zuege = technikZuege(p);
    if (zuege.isEmpty()) doc.inhalt << text(pdfSafe(l.waehle(QStringLiteral("Noch keine Züge."), QStringLiteral("No bars yet."))), koerper);
    for (const QList<const Zug*>& g : technikZuegeGruppen(p)) doc.inhalt << tzZeichnungFuer(p, g, l);

    Tabelle t;
    t.spalten = {TabellenSpalte{70, 0}, TabellenSpalte{0, 4}, TabellenSpalte{0, 3}, TabellenSpalte{0, 2},
                 TabellenSpalte{0, 2},  TabellenSpalte{0, 2}, TabellenSpalte{0, 3}};
    t.zeilen << stil.kopfZeile(l.istEnglisch()
                                   ? QStringList{"BAR", "CONTENT", "WHERE", "RIGGING", "HEIGHT", "WEIGHT", "NOTE"}
                                   : QStringList{"ZUG", "INHALT", "WO", "ABHÄNGUNG", "HÖHE", "LAST", "NOTIZ"});
    // The parameter `stil` hides the outer PdfStil; here it is the text style of the cell.
    const auto zelle = [](const QString& s, const TextStil& stil) { return text(pdfSafe(s), stil); };
    // Runs on across bars, so the row fills follow one sequence through the whole table, and tells
    // at the end whether there is any row.
    int n = 0;
    for (const Zug* z : zuege)
        for (const RigItem* r : rigAmZug(p, *z)) {
            const QString wo = rigWoText(*r, p.zugplanBreite, l);
            TabellenZeile zeile;
            zeile.zellen = {zelle(z->name, fett),
                            zelle(r->content, koerper),
                            zelle(wo.isEmpty() ? l.waehle(QStringLiteral("ganze Breite"), QStringLiteral("full width")) : wo, koerper),
                            zelle(r->abhaengung, koerper),
                            zelle(r->height, koerper),
                            zelle(r->load, koerper),
                            zelle(r->note, koerper)};
            zeile.fuellung = stil.zeile(n++);
            t.zeilen << zeile;
        }
    // Without pieces the heading row would stand alone, so section title and table are both left
    // out.
    if (n > 0) {
        t.linienZwischen = Rand{kTzRegel, 0.5};
        doc.inhalt << stil.abschnitt(l.waehle(QStringLiteral("Bühnenbild"), QStringLiteral("Scenery")), {}, 12) << tabelle(t);
    }
    return doc.alsPdf();
}

// `l` is only referenced and must live until the future has finished.
QFuture<QByteArray> technikZuegePdf(const Production& p, const AppLocalizations& l) {
    return QtConcurrent::run([p, &l] { return technikZuegePdfBytes(p, l); });
}

}  // namespace kulisso
