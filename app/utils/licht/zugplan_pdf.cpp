/*
 * Builds the setup plan as a PDF in two stages: layout first, painting when the document is
 * written. `zugplanPdfBytes` measures the free page height, splits the bars into groups and turns
 * each into a `ZpZeichnung`, plain values that `zpMalen` paints later. `ZpVorrat` shares the
 * margin and label places between splitting, measuring and drawing. Tables of fixtures the drawing
 * leaves out follow, then one section per stage plan, where beams and marks are laid over the
 * stage. Distances are in points; the row pitch of 30 and the gaps under a bar recur in layout and
 * painting and have to agree.
 */
#include "utils/licht/zugplan_pdf.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/licht/buehnenplan.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/technik/zugbuch.h"
#include "utils/ton_video/stageplot_pdf.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kulisso {

namespace {

const QColor kZpGrau(0x77, 0x75, 0x6F);
const QColor kZpDunkel(0x1F, 0x1F, 0x1D);
const QColor kZpRegel(0xE2, 0xE0, 0xDC);

// Keeps the low 32 bits and reads them as 0xAARRGGBB, alpha included, so a value without alpha
// bits gives a transparent colour.
QColor argb(int64_t farbe) { return QColor::fromRgba(QRgb(uint32_t(farbe))); }

// Counts code points, not UTF-16 units: a character stored as a surrogate pair counts once in the
// width estimates.
int zpZeichen(const QString& t) { return int(t.toUcs4().size()); }

// A text in a rectangle: one line cut with an ellipsis, or wrapped to at most `zeilen`.
// `gemessen`, when the caller has it, is the wrapped text's size at the rectangle's width.
void zpSchreiben(QPainter& p, const QRectF& r, const QString& text, double pt, bool fett, const QColor& farbe,
                 Qt::Alignment ausrichtung = Qt::AlignCenter, int zeilen = 1, std::optional<QSizeF> gemessen = {}) {
    const QFont f = pdf::schrift(pt, fett);
    p.setFont(f);
    p.setPen(farbe);
    // Measured for the painter's own device, so that the widths fit what is drawn there.
    const QFontMetricsF m(f, p.device());
    if (zeilen <= 1) {
        p.drawText(r, int(ausrichtung) | Qt::TextSingleLine, m.elidedText(text, Qt::ElideRight, r.width()));
        return;
    }
    // From here on the number of lines sets the height; the height of `r` no longer matters.
    const QRectF feld(r.left(), r.top(), r.width(), m.height() * zeilen);
    const int art = int(ausrichtung) | Qt::TextWordWrap;
    const QRectF sichtbar(r.left() - 1, r.top(), r.width() + 2, m.height() * zeilen + 0.5);
    // A clip in a PDF writes every enclosing clip path again at each change, so it is set
    // only when the wrapped text would reach beyond its lines.
    const QSizeF groesse = gemessen ? *gemessen : m.boundingRect(feld, art, text).size();
    if (groesse.width() <= sichtbar.width() && groesse.height() <= sichtbar.height()) {
        p.drawText(feld, art, text);
        return;
    }
    p.save();
    // Intersecting keeps a clip the caller has set, such as the crop of a stage plan; replacing it
    // would let text out of that crop.
    p.setClipRect(sichtbar, Qt::IntersectClip);
    p.drawText(feld, art, text);
    p.restore();
}

// Works without a painter, but also without a device's metrics.
double zpZeilenHoehe(double pt, bool fett = false) { return QFontMetricsF(pdf::schrift(pt, fett)).height(); }

// ---- Bars -------------------------------------------------------------------------

struct ZpTeil {
    QString titel, unterzeile;
    // The true spot on the bar, where the dot goes. `lage.mitte` is the centre of the label box,
    // which may have been moved aside.
    double x = 0;
    ZugplanPdfLage lage;
    // Without it the part gets its dot but no label box.
    bool mitLage = false;
};
struct ZpStand {
    // When empty, the title moves left into the column of the height.
    std::optional<double> hoehe;
    QString titel, zusatz;
    bool zusatzZeigen = false;
};
struct ZpZug {
    QString label;
    QColor farbe;
    bool gasse = false;
    double y = 0;
    QList<ZpTeil> teile;                 // parts with a place on the bar
    QList<ZpStand> links, rechts;        // stands on a wing
};
struct ZpZeichnung {
    // This struct holds values only, no pointers into the production, because it is painted after
    // the code that filled it has returned.
    ZugplanMasse masse;
    double breite = kZugplanPdfBreite;
    double buehneM = 0;
    QList<ZpZug> zuege;
    QString oben, unten;
    // The x of each ruler mark and its caption, the centre mark first, then pairs left and right.
    QList<std::pair<double, QString>> skala;
    bool englisch = false;  // how its figures are written
};

// Keeps the order of `gestellTeile`. A stand without address, channel and name shows "?", so that
// its row isn't blank.
QList<ZpStand> zpStaende(const Production& p, const Zug& zug, const QString& seite) {
    QList<ZpStand> l;
    for (const Fixture* f : gestellTeile(p, zug, seite)) {
        const QString titel = teilTitel(*f);
        l << ZpStand{gestellHoehe(*f), titel.isEmpty() ? QStringLiteral("?") : titel, f->zusatz.trimmed(),
                     gestellZusatzZeigen(*f)};
    }
    return l;
}

void zpTurm(QPainter& p, const QList<ZpStand>& staende, bool rechts, QPointF obenLinks, const QColor& farbe,
            bool englisch) {
    // `zpMalen` places the right-hand box with this same 150; change both together.
    const double b = 150;
    const double titelH = zpZeilenHoehe(7.5, true), zusatzH = zpZeilenHoehe(6);
    // The height has to be known before the frame is drawn, as the texts go on top of it. The 3 is
    // 1.5 above and below, the 2 is 1 before and after each stand, exactly what the loop below
    // moves `y` by. Two stands without notes and a title height of 9 give 3 + 2 · 11 = 25.
    double h = 3;
    for (const ZpStand& s : staende) h += 2 + titelH + (s.zusatzZeigen ? zusatzH : 0);
    const QRectF kasten(obenLinks, QSizeF(b, h));
    p.setPen(QPen(farbe, 0.9));
    p.setBrush(Qt::white);
    p.drawRect(kasten);
    double y = kasten.top() + 1.5;
    for (int i = 0; i < staende.size(); ++i) {
        const ZpStand& s = staende[i];
        if (i > 0) {
            p.setPen(QPen(kZpRegel, 0.4));
            p.drawLine(QPointF(kasten.left() + 3, y), QPointF(kasten.right() - 3, y));
        }
        y += 1;
        double links = kasten.left() + 3;
        if (s.hoehe) {
            zpSchreiben(p, QRectF(links, y, 20, titelH), zahlSchreiben(*s.hoehe, englisch) + QStringLiteral(" m"), 6, false,
                        kZpGrau, Qt::AlignLeft | Qt::AlignVCenter);
            links += 20;
        }
        // 124 remain beside a height and 144 without one. The note uses the same width and so
        // lines up with its title.
        const double breite = kasten.right() - 3 - links;
        const Qt::Alignment seite = (rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        zpSchreiben(p, QRectF(links, y, breite, titelH), s.titel, 7.5, true, kZpDunkel, seite);
        y += titelH;
        if (s.zusatzZeigen) {
            zpSchreiben(p, QRectF(links, y, breite, zusatzH), s.zusatz, 6, false, kZpGrau, seite);
            y += zusatzH;
        }
        y += 1;
    }
}

// Works in two passes: first all lines and dots, then captions, labels and boxes. The white boxes
// therefore cover the leader lines that pass behind them.
void zpMalen(QPainter& p, const ZpZeichnung& z) {
    const ZugplanMasse& m = z.masse;
    const double W = z.breite, L = m.rand, R = W - m.rand, U = m.unten(), O = m.rahmenOben();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Line picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kZpGrau, 0.7));
    p.drawRect(QRectF(QPointF(L, O), QPointF(R, U)));
    QPen strich(kZpGrau, 0.7);
    // Qt counts dash lengths in pen widths; dividing by 0.7 gives dashes and gaps of 3 points.
    strich.setDashPattern({3 / 0.7, 3 / 0.7});
    p.setPen(strich);
    p.drawLine(QPointF(W / 2, O), QPointF(W / 2, U));
    p.setPen(QPen(kZpGrau, 2));
    p.drawLine(QPointF(L, U), QPointF(R, U));
    p.setPen(QPen(kZpGrau, 0.6));
    for (const auto& [x, text] : z.skala) p.drawLine(QPointF(x, U), QPointF(x, U - 4));
    for (const ZpZug& zug : z.zuege) {
        // A wing has no line across the stage, just a stroke of 5 outside each edge.
        if (zug.gasse) {
            p.setPen(QPen(zug.farbe, 1.2));
            p.drawLine(QPointF(L - 5, zug.y), QPointF(L, zug.y));
            p.drawLine(QPointF(R, zug.y), QPointF(R + 5, zug.y));
            continue;
        }
        p.setPen(QPen(zug.farbe, 1.4));
        p.drawLine(QPointF(L, zug.y), QPointF(R, zug.y));
        for (const ZpTeil& t : zug.teile) {
            // A box in row 0 starts 4 below the bar and needs no leader. One in row 2 starts at 4
            // + 2 · 30 = 64, and the leader ends there.
            if (t.mitLage && t.lage.reihe > 0) {
                p.setPen(QPen(zug.farbe, 0.5));
                p.drawLine(QPointF(t.x, zug.y), QPointF(t.x, zug.y + 4 + t.lage.reihe * 30));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(zug.farbe);
            p.drawEllipse(QPointF(t.x, zug.y), 2.8, 2.8);
            p.setBrush(Qt::NoBrush);
        }
    }
    // Captions and scale.
    zpSchreiben(p, QRectF(0, 0, W, zpZeilenHoehe(7)), z.oben, 7, false, kZpGrau, Qt::AlignHCenter | Qt::AlignTop);
    zpSchreiben(p, QRectF(0, U + 5, W, zpZeilenHoehe(7)), z.unten, 7, false, kZpGrau, Qt::AlignHCenter | Qt::AlignTop);
    for (const auto& [x, text] : z.skala)
        zpSchreiben(p, QRectF(x - 15, U - 11, 30, zpZeilenHoehe(7)), text, 7, false, kZpGrau, Qt::AlignHCenter | Qt::AlignTop);
    // Bars with their labels, parts and stands.
    const double titelH = zpZeilenHoehe(7.5, true), zweiteH = zpZeilenHoehe(7);
    for (const ZpZug& zug : z.zuege) {
        // The label ends 6 before the frame: with a margin of 54 it is 46 wide, from 2 to 48. The
        // width is held at 0 for margins under 8.
        const QRectF label(2, zug.y - 7, std::max(0.0, L - 8), titelH + 4);
        p.setPen(QPen(zug.farbe, 0.6));
        p.setBrush(zug.farbe);
        p.drawRoundedRect(label, 2, 2);
        zpSchreiben(p, label.adjusted(3, 2, -3, -2), zug.label, 7.5, true, schriftAuf(zug.farbe));
        if (zug.gasse) {
            // The stands are boxed inside the stage, 2 from its edge, and start 6 above the row
            // line.
            if (!zug.links.isEmpty()) zpTurm(p, zug.links, false, QPointF(L + 2, zug.y - 6), zug.farbe, z.englisch);
            if (!zug.rechts.isEmpty()) zpTurm(p, zug.rechts, true, QPointF(R - 2 - 150, zug.y - 6), zug.farbe, z.englisch);
            continue;
        }
        QList<const ZpTeil*> kaesten;
        for (const ZpTeil& t : zug.teile)
            if (t.mitLage) kaesten << &t;
        // Boxes nearer the bar are painted last, on top.
        std::stable_sort(kaesten.begin(), kaesten.end(), [](const ZpTeil* a, const ZpTeil* b) { return a->lage.reihe > b->lage.reihe; });
        for (const ZpTeil* t : kaesten) {
            const QFontMetricsF mt(pdf::schrift(7.5, true), p.device());
            // 4 of padding on either side; `zpLage` has added 10 to the estimated text width for
            // it.
            const double innenB = t->lage.breite - 8;
            // The title is wrapped at the box's inner width, with 1000 as a height it won't reach.
            // The size is handed on to `zpSchreiben`, which is correct only because its rectangle
            // has the same width.
            const QSizeF titelGroesse = mt.boundingRect(QRectF(0, 0, innenB, 1000), Qt::TextWordWrap, t->titel).size();
            // Half a line of tolerance separates one line from two. A title wrapping to three
            // lines also counts as two, and `zpSchreiben` clips the rest.
            const int zeilen = titelGroesse.height() > titelH * 1.5 ? 2 : 1;
            // The top edge follows the same 4 + row · 30 as the leader line, so that the two meet.
            const QRectF kasten(t->lage.mitte - t->lage.breite / 2, zug.y + 4 + t->lage.reihe * 30, t->lage.breite,
                                3 + zeilen * titelH + zweiteH);
            p.setPen(QPen(zug.farbe, 0.7));
            p.setBrush(Qt::white);
            p.drawRoundedRect(kasten, 2, 2);
            zpSchreiben(p, QRectF(kasten.left() + 4, kasten.top() + 1.5, innenB, zeilen * titelH), t->titel, 7.5, true,
                        kZpDunkel, Qt::AlignHCenter | Qt::AlignTop, 2, titelGroesse);
            zpSchreiben(p, QRectF(kasten.left() + 4, kasten.top() + 1.5 + zeilen * titelH, innenB, zweiteH), t->unterzeile,
                        7, false, kZpGrau, Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    p.restore();
}

}  // namespace

// Fills groups greedily in the given order. The whole candidate group is measured each time, as a
// drawing's height includes borders that don't grow with the number of bars. If A and B fit
// together but A, B and C don't, the result is [A, B], [C]. No bars give no groups.
QList<QList<const Zug*>> zugplanPdfTeile(const std::function<double(const QList<const Zug*>&)>& hoehe,
                                         const QList<const Zug*>& zuege) {
    QList<QList<const Zug*>> gruppen;
    QList<const Zug*> jetzt;
    for (const Zug* z : zuege) {
        // An empty group takes its first bar untested. A bar too tall on its own thus gets a group
        // to itself, and no empty group arises.
        if (!jetzt.isEmpty() && hoehe(jetzt + QList<const Zug*>{z}) > kZugplanGruppenHoehe) {
            gruppen << jetzt;
            jetzt.clear();
        }
        jetzt << z;
    }
    if (!jetzt.isEmpty()) gruppen << jetzt;
    return gruppen;
}

double _pdfRand(const Production& p, const AppLocalizations& l) {
    // Measures the same text that `zpZeichnung` puts on the label; the bare bar name could be
    // shorter than what is printed.
    return zugplanRand(p, [&p, &l](const Zug& z) -> std::optional<QString> { return zugNameMitEinrichtung(p, z, l); });
}

// Dark text on fills with a luminance above 0.45, white on the others.
QColor schriftAuf(const QColor& farbe) { return relativeLuminanz(farbe) > 0.45 ? kZpDunkel : QColor(Qt::white); }

QString _pdfUnterzeile(const Fixture& f, const AppLocalizations& l) {
    QStringList teile;
    // Parts without a side count as 0 here too. The drawing doesn't ask for their line, as both
    // its callers skip parts without a place first.
    const double m = meterAbM(f).value_or(0);
    // Has to come before the test for 0: a part set left without a distance has the offset 0 as
    // well and would read as centred.
    if (abstandFehlt(f)) teile << _seiteOhneAbstand(f, l);
    else if (m == 0) teile << l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"));
    else
        teile << zugplan::meterText(std::abs(m), l) +
                     (m > 0 ? l.waehle(QStringLiteral(" m rechts"), QStringLiteral(" m right"))
                            : l.waehle(QStringLiteral(" m links"), QStringLiteral(" m left")));
    if (f.seil) teile << l.waehle(QStringLiteral("Seil "), QStringLiteral("Cable ")) + zugplan::meterText(f.seil, l) + QStringLiteral(" m");
    if (!f.zusatz.isEmpty()) teile << f.zusatz;
    return teile.join(QStringLiteral(" \u00B7 "));
}

namespace {

// Places the label boxes of one bar and returns them by fixture id. Fixtures sharing an id would
// share one entry, the last one's. A wing gives an empty result, as its stands are listed in boxes
// instead.
QHash<QString, ZugplanPdfLage> zpLage(const Production& p, const Zug& zug, const AppLocalizations& l, double rand) {
    QHash<QString, ZugplanPdfLage> lage;
    if (zug.gasse) return lage;
    // Used just to turn metres into x, which depends on width, margin and stage width; the row
    // values play no part.
    const ZugplanMasse m{.breite = kZugplanPdfBreite, .buehneM = p.zugplanBreite, .zeilen = 0, .rand = rand,
                         .zeilenHoehe = 66, .zeilenHoehen = std::nullopt, .oben = 2, .untenRaum = 0, .zusatzHoehe = 13};
    QList<const Fixture*> teile;
    QList<ZugSchild> schilder;
    const QList<const Fixture*> amZug = teileAmZug(p, zug);
    // Worked out over all parts of the bar before any is skipped, as parts without a distance
    // share their half among themselves. Entry i belongs to `amZug[i]`.
    const QList<std::optional<double>> imPlan = teileImPlan(amZug, p.zugplanBreite);
    for (int i = 0; i < amZug.size(); ++i) {
        const Fixture* f = amZug[i];
        const std::optional<double> meter = imPlan[i];
        if (!meter) continue;
        const QString titel = teilTitel(*f).isEmpty() ? QStringLiteral("?") : teilTitel(*f);
        // Estimated from character counts, without a font. A title of 12 and a second line of 16
        // characters give max(51.6, 59.2) + 10 = 69.2. The limits keep a box between 24 and 124.
        const double b = std::clamp(std::max(4.3 * zpZeichen(titel), 3.7 * zpZeichen(_pdfUnterzeile(*f, l))) + 10, 24.0, 124.0);
        // Both lists grow together, so index i below means the same part in `teile`, `schilder`
        // and the result of `schildLage`.
        teile << f;
        schilder << ZugSchild{m.x(*meter), b};
    }
    const QList<SchildLage> s = schildLage(schilder, kZugplanPdfBreite);
    for (int i = 0; i < teile.size(); ++i) lage.insert(teile[i]->id, ZugplanPdfLage{schilder[i].w, s[i].mitte, s[i].reihe});
    return lage;
}

// The space to keep free below a bar's line, before the gap to the next one. Without labels it is
// 7, with one row 27, with two rows 57, using the row pitch of `zpMalen`.
double zpUntenRaum(const Production& p, const Zug& zug, const QHash<QString, ZugplanPdfLage>& lage) {
    if (!zug.gasse) {
        if (lage.isEmpty()) return 7;
        QList<int> reihen;
        for (const ZugplanPdfLage& x : lage) reihen << x.reihe;
        return (reihenZahl(reihen) - 1) * 30 + 27;
    }
    // The boxes of both sides stand next to each other, so the taller one decides.
    double hoechste = 0;
    for (const QString& seite : {QStringLiteral("L"), QStringLiteral("R")}) {
        const QList<const Fixture*> staende = gestellTeile(p, zug, seite);
        if (staende.isEmpty()) continue;
        // Approximates the height of `zpTurm` with whole numbers. Two stands, one with a note,
        // give 4 + 10 + 17 = 31 and so 27 of space; a single one without a note would give 10 and
        // is raised to 14.
        double h = 4;
        for (const Fixture* f : staende) h += 10 + (gestellZusatzZeigen(*f) ? 7 : 0);
        hoechste = std::max(hoechste, h);
    }
    return hoechste == 0 ? 7 : std::max(hoechste - 4, 14.0);
}

}  // namespace

QHash<QString, ZugplanPdfLage> zugplanPdfLage(const Production& p, const Zug& zug, const AppLocalizations& l) {
    // Works out the margin over all bars on every call; code that asks for many bars goes through
    // `ZpVorrat`.
    return zpLage(p, zug, l, _pdfRand(p, l));
}

double zugplanPdfUntenRaum(const Production& p, const Zug& zug, const AppLocalizations& l) {
    return zpUntenRaum(p, zug, zugplanPdfLage(p, zug, l));
}

QList<double> zugplanPdfAbstaende(const Production& p, const QList<const Zug*>& zuege, const AppLocalizations& l) {
    QList<double> h;
    // One distance between each pair of neighbours, hence one fewer than bars, and none for a
    // single bar. The same sum stands in `ZpVorrat::masse`.
    for (int i = 0; i + 1 < zuege.size(); ++i) h << zugplanPdfUntenRaum(p, *zuege[i], l) + 12;
    return h;
}

namespace {

// The names' margin and each bar's label places, worked out once per document: splitting
// the bars into pages measures growing groups, which would place every bar's labels again
// for each bar added.
struct ZpVorrat {
    // Held by reference, so the production and the language have to outlive this object. Both are
    // declared before `rand`, whose initialiser reads them.
    const Production& p;
    const AppLocalizations& l;
    double rand = _pdfRand(p, l);
    // Keyed by the bar's address: entries hold only while the production's list of bars stays
    // unchanged.
    QHash<const Zug*, QHash<QString, ZugplanPdfLage>> lagen;
    QHash<const Zug*, double> unten;

    // Use the returned reference before asking for another bar: a new entry can make the hash move
    // its contents.
    const QHash<QString, ZugplanPdfLage>& lage(const Zug& z) {
        auto it = lagen.find(&z);
        if (it == lagen.end()) it = lagen.insert(&z, zpLage(p, z, l, rand));
        return *it;
    }
    double untenRaum(const Zug& z) {
        auto it = unten.find(&z);
        if (it == unten.end()) it = unten.insert(&z, zpUntenRaum(p, z, lage(z)));
        return *it;
    }
    // The measures for one group of bars. Each gap is the space below the upper bar plus 12; the
    // last bar has 14 more down to the proscenium line. A bar with one label row above a bar
    // without labels gives a gap of 39 and 21 at the bottom.
    ZugplanMasse masse(const QList<const Zug*>& zuege) {
        QList<double> abstaende;
        for (int i = 0; i + 1 < zuege.size(); ++i) abstaende << untenRaum(*zuege[i]) + 12;
        return ZugplanMasse{.breite = kZugplanPdfBreite,
                            .buehneM = p.zugplanBreite,
                            .zeilen = int(zuege.size()),
                            .rand = rand,
                            .zeilenHoehe = 66,
                            .zeilenHoehen = abstaende,
                            .oben = 2,
                            .untenRaum = zuege.isEmpty() ? 14 : untenRaum(*zuege.last()) + 14,
                            .zusatzHoehe = 13};
    }
};

// Resolves one group into texts, colours and positions. `hinten` and `vorn` tell whether it holds
// the first and the last bars; at a cut the caption says that the stage continues.
pdf::BlockPtr zpZeichnung(ZpVorrat& v, const QList<const Zug*>& zuege, bool hinten, bool vorn) {
    const Production& p = v.p;
    const AppLocalizations& l = v.l;
    // Shared with the paint function returned below, which keeps it alive until the document is
    // written. `m` refers into it, so its measures must stay as they are from here on.
    auto z = std::make_shared<ZpZeichnung>(ZpZeichnung{v.masse(zuege)});
    const ZugplanMasse& m = z->masse;
    z->buehneM = p.zugplanBreite;
    z->englisch = l.istEnglisch();
    z->oben = hinten ? l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE"))
                     : l.waehle(QStringLiteral("WEITER ZUR HINTERBÜHNE"), QStringLiteral("CONTINUES UPSTAGE"));
    z->unten = vorn ? l.waehle(QStringLiteral("RAMPE"), QStringLiteral("APRON"))
                    : l.waehle(QStringLiteral("WEITER ZUR RAMPE, NÄCHSTE SEITE"), QStringLiteral("CONTINUES DOWNSTAGE, NEXT PAGE"));
    // At least 26 points between marks, so that neighbouring captions have room.
    const double schritt = m.skalaSchritt(26);
    const double W = kZugplanPdfBreite, L = m.rand, R = W - m.rand;
    const auto imRahmen = [&](double x) { return R < L ? W / 2 : std::clamp(x, L, R); };
    // The 0.001 saves a mark at the very edge from rounding. A width of 10 with a step of 2 gives
    // M and then 2 and 4 m to both sides.
    for (int k = 0; k * schritt <= p.zugplanBreite / 2 + 0.001; ++k) {
        const double s = k * schritt;
        if (k == 0) {
            z->skala << std::pair(W / 2, QStringLiteral("M"));
            continue;
        }
        const QString text = zugplan::meterText(s, l) + QStringLiteral(" m");
        z->skala << std::pair(imRahmen(W / 2 - s * m.proMeter()), text) << std::pair(imRahmen(W / 2 + s * m.proMeter()), text);
    }
    for (int i = 0; i < zuege.size(); ++i) {
        const Zug& zug = *zuege[i];
        // The colour comes from `zugFarbe`, not from the bar's own field, since a wing may take
        // its colour from the palette.
        ZpZug b{zugNameMitEinrichtung(p, zug, v.l), argb(zugFarbe(p, zug)), zug.gasse, m.zeileY(i), {}, {}, {}};
        b.label = pdfSafe(b.label);
        if (zug.gasse) {
            b.links = zpStaende(p, zug, QStringLiteral("L"));
            b.rechts = zpStaende(p, zug, QStringLiteral("R"));
            for (QList<ZpStand>* seite : {&b.links, &b.rechts})
                for (ZpStand& s : *seite) {
                    s.titel = pdfSafe(s.titel);
                    s.zusatz = pdfSafe(s.zusatz);
                }
        } else {
            // The reference stays good through the loop, which adds nothing to the cache.
            const QHash<QString, ZugplanPdfLage>& lage = v.lage(zug);
            const QList<const Fixture*> amZug = teileAmZug(p, zug);
            // The same call with the same arguments as in `zpLage`, so dots and label boxes start
            // from the same places.
            const QList<std::optional<double>> imPlan = teileImPlan(amZug, p.zugplanBreite);
            for (int j = 0; j < amZug.size(); ++j) {
                const Fixture* f = amZug[j];
                const std::optional<double> meter = imPlan[j];
                if (!meter) continue;
                const QString titel = teilTitel(*f).isEmpty() ? QStringLiteral("?") : teilTitel(*f);
                ZpTeil t{pdfSafe(titel), pdfSafe(_pdfUnterzeile(*f, l)), m.x(*meter), lage.value(f->id), lage.contains(f->id)};
                b.teile << t;
            }
        }
        z->zuege << b;
    }
    // Captures the shared data alone, not `v`, which is gone by the time of painting.
    return pdf::leinwand(QSizeF(W, m.hoehe()), [z](QPainter& maler, QSizeF) { zpMalen(maler, *z); });
}

}  // namespace

ZugplanMasse masseFuer(const Production& p, const QList<const Zug*>& zuege, const AppLocalizations& l) {
    return ZpVorrat{p, l}.masse(zuege);
}

pdf::BlockPtr zeichnungFuer(const Production& p, const QList<const Zug*>& zuege, bool hinten, bool vorn,
                            const AppLocalizations& l) {
    // A cache for this one call; the full document shares a single one across its groups.
    ZpVorrat v{p, l};
    return zpZeichnung(v, zuege, hinten, vorn);
}

// ---- Stage plans ------------------------------------------------------------------------

Querseite buehnenplanAufQuerseite(const PlotMass& mass, const Grundbuehne* plan, const QList<QPointF>& orte) {
    // Up to the last line everything is in units of the plan's width: the plan is 1 wide and `r`
    // high.
    const double r = mass.hoehe / mass.breite;
    QRectF a(0, 0, 1, r);
    if (plan && grundbuehneAusPdf(*plan)) {
        QRectF g = grundbuehneImPlan(*plan, 1, mass.rampeAnteil() * r);
        // Adds a square of 0.08 around each fixture, so that marks beside the stage stay in the
        // crop. The y of a place is a share of the height and needs the factor `r`. The
        // intersection then cuts off what reaches past the plan.
        for (const QPointF& o : orte) g = g.united(QRectF(o.x() - 0.04, o.y() * r - 0.04, 0.08, 0.08));
        a = g.intersected(QRectF(0, 0, 1, r));
        // An empty crop would lead to a division by 0 below; the whole plan is taken instead.
        if (a.isEmpty()) a = QRectF(0, 0, 1, r);
    }
    const bool gedreht = a.height() > a.width();
    // Turned, the crop's width runs along the page's height, so the limits swap. A crop of 0.5 by
    // 1 on a space of 700 by 450 gets min(900, 700) = 700 when turned, and just 450 upright.
    const double skala = gedreht ? std::min(kBuehnenplanPlatzHoehe / a.width(), kBuehnenplanPlatzBreite / a.height())
                                 : std::min(kBuehnenplanPlatzBreite / a.width(), kBuehnenplanPlatzHoehe / a.height());
    // The crop comes back in points. `skala` is the width of the whole plan in points, not that of
    // the crop.
    return Querseite{QRectF(a.topLeft() * skala, a.size() * skala), gedreht, skala};
}

// Darkens a fixture's colour for white paper, the brighter the more: white keeps 45 % and becomes
// a grey of about 115. The result is opaque whatever the alpha was.
QColor pdfPlanFarbe(const Fixture& f) {
    if (!f.planFarbe) return QColor(0xB9, 0x8A, 0x12);
    const QColor c = argb(*f.planFarbe);
    const double lum = relativeLuminanz(c);
    const double k = lum > 0.6 ? 0.45 : (lum > 0.35 ? 0.7 : 0.9);
    return QColor::fromRgbF(float(c.redF() * k), float(c.greenF() * k), float(c.blueF() * k));
}

std::pair<QString, QString> pdfMarkenText(const Fixture& f) {
    QString label;
    // The first text that isn't empty wins: name, then type, then position.
    for (const QString& t : {f.name.trimmed(), f.type.trimmed(), f.position.trimmed()})
        if (label.isEmpty()) label = t;
    // The channel goes into the label when the symbol has no number inside. The outer trim removes
    // the blank that remains when there is no other text.
    if (!symbolMitNummer(f.planSymbol) && !f.channel.trimmed().isEmpty())
        label = (f.channel.trimmed() + u' ' + label).trimmed();
    // Name "Front", type "PAR" and position "Zug 3" give "Front" above "PAR · Zug 3". A text
    // already serving as the label is left out.
    QStringList zweite;
    for (const QString& t : {f.type.trimmed(), f.position.trimmed()})
        if (!t.isEmpty() && t != label) zweite << t;
    return {label, zweite.join(QStringLiteral(" \u00B7 "))};
}

namespace {

// A step of length `d` in a direction where 0° is up the page and angles grow clockwise: 90° gives
// (d, 0) and 180° gives (0, d).
QPointF zpRichtung(double grad, double d) {
    const double r = grad * M_PI / 180.0;
    return {d * std::sin(r), -d * std::cos(r)};
}

// The channel in the ink, bold 6.5 points, shrunk (never enlarged) to the width, centred
// on `o`. Only a shrunk number moves the painter: a transform costs the PDF its whole
// graphics state again, and a smaller font is no stand-in, as the PDF writes whole sizes.
void zpNummer(QPainter& p, const Fixture& f, const QColor& tinte, QPointF o, double breite, double tiefer = 0) {
    const QString t = pdfSafe(f.channel.trimmed());
    if (t.isEmpty()) return;
    const QFont schrift = pdf::schrift(6.5, true);
    const QFontMetricsF m(schrift, p.device());
    const double b = m.horizontalAdvance(t);
    p.setFont(schrift);
    p.setPen(tinte);
    if (b <= breite) {
        p.drawText(QRectF(o.x() - b / 2 - 1, o.y() + tiefer - m.height() / 2, b + 2, m.height()), Qt::AlignCenter, t);
        return;
    }
    // A number 20 wide in a space of 12.6 is scaled by 0.63. The origin moves to the centre first,
    // so that it shrinks around its own middle.
    const double k = breite / b;
    p.save();
    p.translate(o.x(), o.y() + tiefer);
    p.scale(k, k);
    p.drawText(QRectF(-b / 2 - 1, -m.height() / 2, b + 2, m.height()), Qt::AlignCenter, t);
    p.restore();
}

}  // namespace

// Draws the symbol around `o`. The painter's pen and font are left changed and the brush empty, so
// callers set what they need afterwards.
void pdfZeichen(QPainter& p, const Fixture& f, QPointF o, std::optional<double> winkel) {
    const QColor tinte = pdfPlanFarbe(f);
    const QColor fuellung = f.planFarbe ? PdfStil::aufhellen(tinte, 0.2) : QColor(0xFB, 0xF1, 0xD3);
    const QString s = f.planSymbol;
    const QPen umriss(tinte, 0.9);
    // Shapes are placed (and turned) in their coordinates, not by the painter, and filled
    // and outlined in one go: each change of transform, pen or brush is written out anew.
    QTransform lage = QTransform::fromTranslate(o.x(), o.y());
    // Has to be called before the shape is mapped. It turns around `o`, as the shift is already in
    // `lage`; without an angle the shape stays upright.
    const auto gedreht = [&] { lage.rotate(winkel.value_or(0)); };
    const auto form = [&](const QPainterPath& pfad, const QBrush& innen, const QPen& rand) {
        p.setPen(rand);
        p.setBrush(innen);
        p.drawPath(lage.map(pfad));
    };
    // Draws with the current pen, so the caller sets it first.
    const auto linie = [&](QPointF a, QPointF b) { p.drawLine(lage.map(a), lage.map(b)); };
    QPainterPath pfad;
    if (s == u"punkt") {
        pfad.addEllipse(QPointF(), 3, 3);
        form(pfad, tinte, Qt::NoPen);
    } else if (s == u"ring") {
        pfad.addEllipse(QPointF(), 8.5, 8.5);
        form(pfad, Qt::white, QPen(tinte, 1.8));
        zpNummer(p, f, tinte, o, 12.6);
    } else if (s == u"quadrat") {
        pfad.addRect(QRectF(-7.5, -7.5, 15, 15));
        form(pfad, fuellung, umriss);
        zpNummer(p, f, tinte, o, 13.68);
    } else if (s == u"dreieck") {
        pfad.addPolygon(QPolygonF({QPointF(0, -9), QPointF(9, 7.5), QPointF(-9, 7.5), QPointF(0, -9)}));
        form(pfad, fuellung, umriss);
        // Lowered by 2.5 into the wider part of the triangle, where there is more room for the
        // number.
        zpNummer(p, f, tinte, o, 9, 2.5);
    } else if (s == u"raute") {
        pfad.addPolygon(QPolygonF({QPointF(0, -9), QPointF(9, 0), QPointF(0, 9), QPointF(-9, 0), QPointF(0, -9)}));
        form(pfad, fuellung, umriss);
        zpNummer(p, f, tinte, o, 10.08);
    } else if (s == u"kreuz") {
        p.setPen(QPen(tinte, 2, Qt::SolidLine, Qt::RoundCap));
        linie(QPointF(-5, -5), QPointF(5, 5));
        linie(QPointF(-5, 5), QPointF(5, -5));
    } else if (s == u"leiste") {
        gedreht();
        pfad.addRect(QRectF(-14.4, -2.25, 28.8, 4.5));
        form(pfad, fuellung, umriss);
    } else if (s == u"stripe") {
        gedreht();
        pfad.addRect(QRectF(-15.3, -2.5, 30.6, 5));
        form(pfad, Qt::white, umriss);
        p.setPen(Qt::NoPen);
        p.setBrush(tinte);
        // Seven dots from −11.88 to 11.88. Mapping their centres is enough, as a turned circle
        // looks the same.
        for (int i = -3; i <= 3; ++i) p.drawEllipse(lage.map(QPointF(i * 3.96, 0)), 1.1, 1.1);
    } else if (s == u"movinghead") {
        pfad.addRoundedRect(QRectF(-8.5, -8.5, 17, 17), 2.5, 2.5);
        form(pfad, Qt::white, QPen(tinte, 1.4));
        QPainterPath kopf;
        kopf.addEllipse(QPointF(), 5.94, 5.94);
        form(kopf, fuellung, umriss);
        zpNummer(p, f, tinte, o, 9.72);
    } else if (s == u"stativ") {
        p.setPen(QPen(tinte, 1.4, Qt::SolidLine, Qt::RoundCap));
        // These angles count counter-clockwise from the right, hence the minus at the sine: one
        // leg points up, two point down to the sides.
        for (const double t : {90.0, -30.0, 210.0}) {
            const double r = t * M_PI / 180.0;
            linie(QPointF(), QPointF(8.28 * std::cos(r), -8.28 * std::sin(r)));
        }
        pfad.addEllipse(QPointF(), 3.96, 3.96);
        form(pfad, fuellung, umriss);
    } else if (s == u"nebel") {
        gedreht();
        struct Wolke {
            double dx, dy, r, t;
            QColor grau;
        };
        p.setPen(Qt::NoPen);
        // Offsets and radii are shares of 18, with `dy` counting upwards: the first puff sits 7.56
        // above the centre with a radius of 2.34. The box is painted afterwards and lies over
        // anything that reaches into it.
        for (const Wolke& w : {Wolke{0, 0.42, 0.13, 0.75, QColor(0xB4B2A9)}, Wolke{-0.15, 0.62, 0.17, 0.5833, QColor(0xC4C2BA)},
                               Wolke{0.15, 0.64, 0.15, 0.4896, QColor(0xCDCBC3)}, Wolke{0, 0.86, 0.15, 0.3542, QColor(0xDAD8D0)}}) {
            p.setBrush(f.planFarbe ? PdfStil::aufhellen(tinte, w.t) : w.grau);
            p.drawEllipse(lage.map(QPointF(w.dx * 18, -w.dy * 18)), w.r * 18, w.r * 18);
        }
        pfad.addRect(QRectF(-4.5, -4.5, 9, 9));
        if (f.planFarbe) form(pfad, fuellung, QPen(tinte, 0.7));
        else form(pfad, QColor(0xB4B2A9), QPen(QColor(0x5F5E5A), 0.7));
    } else {
        // Every symbol name not handled above ends up as a numbered circle.
        pfad.addEllipse(QPointF(), 9, 9);
        form(pfad, fuellung, umriss);
        zpNummer(p, f, tinte, o, 14.4);
    }
    p.setBrush(Qt::NoBrush);
}

void pdfRichtungen(QPainter& p, const QList<std::pair<const Fixture*, PlanOrt>>& orte, double w, double h,
                   const PlotMass& mass) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [f, ort] : orte) {
        if (!ort.winkel) continue;
        const double th = *ort.winkel;
        // The beam starts at the symbol's rim instead of under it; the factor brings the rim to
        // the size used here.
        const double r = symbolRand(f->planSymbol) * 18 / 28;
        // The length grows with the drawn plan: 400 points for a `mass.breite` of 800 give 20. The
        // lower limit leaves at least 9 of shaft outside the symbol.
        const double L = std::max(w / mass.breite * 40, r + 9);
        const QPointF o(ort.x * w, ort.y * h);
        const QColor tinte = pdfPlanFarbe(*f);
        // One path per pen: the cone's edges, then shaft and head.
        p.setPen(QPen(PdfStil::aufhellen(tinte, 0.45), 0.6));
        // The cone's edges lie 18° to either side and run 4 past the arrow's tip.
        const QLineF kegel[] = {{o + zpRichtung(th - 18, r), o + zpRichtung(th - 18, L + 4)},
                                {o + zpRichtung(th + 18, r), o + zpRichtung(th + 18, L + 4)}};
        p.drawLines(kegel, 2);
        p.setPen(QPen(tinte, 1));
        const QPointF spitze = o + zpRichtung(th, L);
        // The head's two strokes run back from the tip, 30° off the shaft on either side.
        const QLineF pfeil[] = {{o + zpRichtung(th, r), spitze},
                                {spitze, spitze + zpRichtung(th + 150, 5)},
                                {spitze, spitze + zpRichtung(th - 150, 5)}};
        p.drawLines(pfeil, 3);
    }
    p.restore();
}

void pdfMarke(QPainter& p, const Fixture& f, const PlanOrt& ort, double w, double h) {
    // A mark takes a box 90 wide and 34 high, which is pushed back inside the plan. At w = 700 a
    // place at 0.99 would start at 648 and is moved to 610, with the symbol at 655. On a plan
    // smaller than the box it starts at 0.
    const double links = std::max(0.0, std::min(ort.x * w - 45, w - 90));
    const double oben = std::max(0.0, std::min(ort.y * h - 9, h - 34));
    const auto [label, zweite] = pdfMarkenText(f);
    pdfZeichen(p, f, QPointF(links + 45, oben + 9), ort.winkel);
    const double lh = zpZeilenHoehe(6.5, true);
    zpSchreiben(p, QRectF(links, oben + 19, 90, lh), pdfSafe(label), 6.5, true, kZpDunkel, Qt::AlignHCenter | Qt::AlignTop);
    if (!zweite.isEmpty())
        zpSchreiben(p, QRectF(links, oben + 19 + lh, 90, zpZeilenHoehe(5.5)), pdfSafe(zweite), 5.5, false, kZpGrau,
                    Qt::AlignHCenter | Qt::AlignTop, 2);
}

// ---- The document ---------------------------------------------------------------------

namespace {

// The height a page leaves for content between head and foot.
double zpFreieHoehe(const pdf::Dokument& doc) {
    // Head and foot are measured against a PDF writer that writes to memory and whose output is
    // dropped. The buffer is declared before the writer, so it outlives it.
    QByteArray leer;
    QBuffer puffer(&leer);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter messen(&puffer);
    // At 72 dots per inch one device unit is one point, the unit of margins and page size.
    messen.setResolution(72);
    const QSizeF seite = doc.seitenGroesse.size(QPageSize::Point);
    const double breite = seite.width() - doc.raender.left() - doc.raender.right();
    // Measured as page 1 of 1; the result stands for all pages, so head and foot should be equally
    // high on each.
    const pdf::SeitenKontext k{1, 1};
    const double kopf = doc.kopf ? doc.kopf(k)->hoehe(breite, &messen) : 0;
    const double fuss = doc.fuss ? doc.fuss(k)->hoehe(breite, &messen) : 0;
    return seite.height() - doc.raender.top() - doc.raender.bottom() - kopf - fuss;
}

double zpHoehe(const pdf::BlockPtr& b, double breite) {
    QByteArray leer;
    QBuffer puffer(&leer);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter messen(&puffer);
    messen.setResolution(72);
    return b->hoehe(breite, &messen);
}

// A drawing taller than the free page is scaled down as a whole: never clipped.
pdf::BlockPtr zpEingepasst(const pdf::BlockPtr& b, QSizeF groesse, double frei) {
    // Returned unchanged if it fits, and also when no free height is left, as the factor would
    // then be 0 or negative.
    if (groesse.height() <= frei || frei <= 0) return b;
    // 600 points of height on 450 free give 0.75, for the width as well. `groesse` has to be the
    // size the block was built with.
    const double k = frei / groesse.height();
    return pdf::leinwand(groesse * k, [b, groesse, k](QPainter& p, QSizeF) {
        p.scale(k, k);
        b->malen(p, QRectF(QPointF(), groesse), p.device());
    });
}

// A table of fixtures under a heading: channel, name, place, note and orientation.
// Up to 20 rows stay in one piece with their heading (unless that is taller than a
// page); more may run over pages, the header row repeated.
QList<pdf::BlockPtr> zpTeileTabelle(const QList<const Fixture*>& teile, const QString& titel, const QString& neben,
                                    const PdfStil& stil, const AppLocalizations& l, double frei, double breite) {
    using namespace pdf;
    // Without rows there is no heading either, so callers needn't check for empty lists.
    if (teile.isEmpty()) return {};
    const BlockPtr kopf = stil.abschnitt(pdfSafe(titel), pdfSafe(neben), 12);
    Tabelle t;
    t.spalten = {TabellenSpalte{50, 0}, TabellenSpalte{0, 3}, TabellenSpalte{0, 2}, TabellenSpalte{0, 3}, TabellenSpalte{0, 3}};
    t.zeilen << stil.kopfZeile({l.waehle(QStringLiteral("NR"), QStringLiteral("NO.")), QStringLiteral("NAME"),
                                l.waehle(QStringLiteral("ORT"), QStringLiteral("LOCATION")),
                                l.waehle(QStringLiteral("ZUSATZ"), QStringLiteral("NOTE")),
                                l.waehle(QStringLiteral("AUSRICHTUNG / FOKUS"), QStringLiteral("ORIENTATION / FOCUS"))});
    const TextStil fett{.groesse = 7.5, .fett = true, .farbe = kZpDunkel};
    const TextStil normal{.groesse = 7.5, .farbe = kZpDunkel};
    for (int i = 0; i < teile.size(); ++i) {
        const Fixture& f = *teile[i];
        TabellenZeile z;
        z.zellen = {text(pdfSafe(f.channel), fett), text(pdfSafe(f.bezeichnung()), normal), text(pdfSafe(f.position), normal),
                    text(pdfSafe(f.zusatz), normal), text(pdfSafe(f.orientation), normal)};
        z.fuellung = stil.zeile(i);
        z.innen = QMarginsF(4, 3, 4, 3);
        t.zeilen << z;
    }
    t.linienZwischen = Rand{kZpRegel, 0.5};
    const BlockPtr tab = tabelle(t);
    const BlockPtr unten = linie(0.5, kZpRegel);
    // Three separate blocks can be spread over pages, while the box below keeps them together.
    // With 21 rows the split comes at once, with 20 or fewer only if the box is taller than the
    // free page.
    if (teile.size() > 20) return {kopf, tab, unten};
    const BlockPtr ganz = box(spalte({kopf, tab, unten}), BoxStil{});
    if (zpHoehe(ganz, breite) > frei) return {kopf, tab, unten};
    return {ganz};
}

QList<pdf::BlockPtr> weitereOrteTabelle(const Production& p, const PdfStil& stil, const AppLocalizations& l, double frei,
                                        double breite) {
    return zpTeileTabelle(weitereOrte(p), l.waehle(QStringLiteral("Weitere Orte"), QStringLiteral("Other positions")), {},
                          stil, l, frei, breite);
}

// The fixtures on the plan's bars that its drawing cannot place: on a bar without a side
// (the screen's "ohne Platz"), on a wing at neither its left nor its right. In the order
// of the bars, each bar's in the order of the fixtures list.
QList<pdf::BlockPtr> ohnePlatzTabelle(const Production& p, const QList<const Zug*>& zuege, const PdfStil& stil,
                                      const AppLocalizations& l, double frei, double breite) {
    QList<const Fixture*> teile;
    for (const Zug* z : zuege)
        for (const Fixture* f : teileAmZug(p, *z)) {
            // Has to match what the drawing shows. A part at "M" stands on the centre of a bar,
            // but on a wing just "L" and "R" have a box, so there it is listed here.
            const bool gezeichnet = z->gasse ? (f->seite == u"L" || f->seite == u"R") : meterAbM(*f).has_value();
            // A fixture whose place matches several bars is listed once, at the first of them.
            if (!gezeichnet && !teile.contains(f)) teile << f;
        }
    return zpTeileTabelle(teile, l.waehle(QStringLiteral("Am Zug, ohne Platz"), QStringLiteral("On a bar, not placed")),
                          l.waehle(QStringLiteral("ohne Seite, nicht in der Zeichnung"), QStringLiteral("no side, not in the drawing")),
                          stil, l, frei, breite);
}

// The page of one stage plan.
QList<pdf::BlockPtr> buehnenplanSeite(const Production& p, const QString& plan, int nummer, int planZahl,
                                      const QHash<QString, QByteArray>& bilder, const PdfStil& stil,
                                      const AppLocalizations& l, double frei) {
    using namespace pdf;
    const Grundbuehne* gb = planGrundbuehne(p, plan);
    auto orte = std::make_shared<QList<std::pair<const Fixture*, PlanOrt>>>();
    auto fixtures = std::make_shared<QList<Fixture>>();
    // The copies are completed before any address is taken: appending to the list can move its
    // elements and would leave the pointers in `orte` dangling.
    for (const Fixture& f : p.fixtures)
        if (ortAufPlan(f, p, plan)) *fixtures << f;
    for (const Fixture& f : *fixtures) *orte << std::pair(&f, *ortAufPlan(f, p, plan));
    const PlotMass mass = plotMass(gb);
    QList<QPointF> punkte;
    for (const auto& [f, o] : *orte) punkte << QPointF(o.x, o.y);
    const Querseite q = buehnenplanAufQuerseite(mass, gb, punkte);
    // The size of the whole plan in points, also when a part of it is shown; places are shares of
    // these two.
    const double w = q.skala, h = q.skala * mass.hoehe / mass.breite;

    QString titel = l.waehle(QStringLiteral("Bühnenplan"), QStringLiteral("Stage plan"));
    if (planZahl >= 2) titel += u' ' + QString::number(nummer);
    QList<BlockPtr> kopf{stil.abschnitt(pdfSafe(titel), {}, 12)};
    if (gb) {
        kopf << luecke(0, 10)
             << box(text(pdfSafe(l.waehle(QStringLiteral("Grundbühne: "), QStringLiteral("Stage layout: ")) + gb->name),
                         TextStil{.groesse = 7, .farbe = kZpGrau, .umbrechen = false}),
                    BoxStil{.aussen = QMarginsF(0, 0, 0, 4)});
    }
    const QRectF aus = q.ausschnitt;
    // The size on the page: a turned crop swaps width and height.
    const QSizeF lage = q.gedreht ? aus.size().transposed() : aus.size();
    const QByteArray png = gb ? bilder.value(gb->id) : QByteArray();
    // The stage as the stage plot draws it (side areas, stage, pit and labels, or the
    // plan's own picture), the beams and the marks on top. `orte` points into
    // `fixtures`: the overlay keeps both.
    const BlockPtr ueber = leinwand(QSizeF(w, h), [=, fixtures = fixtures](QPainter& maler, QSizeF) {
        Q_UNUSED(fixtures);
        pdfRichtungen(maler, *orte, w, h, mass);
        maler.setRenderHint(QPainter::Antialiasing);
        for (const auto& [f, o] : *orte) pdfMarke(maler, *f, o, w, h);
    });
    const BlockPtr buehne = pdfBuehne({BuehnenElement{ueber, QRectF(0, 0, w, h)}}, gb, png, mass, w);
    const BlockPtr zeichnung = leinwand(lage, [=](QPainter& maler, QSizeF) {
        maler.save();
        // A point (x, y) of the crop lands at (y, aus.width() − x). The shift brings it back into
        // view, as the turn alone would put it above the top edge.
        if (q.gedreht) {
            // A quarter turn counter-clockwise as seen on the page.
            maler.translate(0, aus.width());
            maler.rotate(-90);
        }
        // Set before the shift, so the rectangle at the origin covers exactly the crop and the
        // rest of the stage falls outside.
        maler.setClipRect(QRectF(QPointF(), aus.size()));
        maler.translate(-aus.topLeft());
        buehne->malen(maler, QRectF(0, 0, w, h), maler.device());
        maler.restore();
    });
    // The drawing stays on the page of its heading: what the heading takes of the page
    // is taken off the drawing's height (a full-height drawing went to a page of its
    // own and left the heading alone).
    const BlockPtr kopfZeile = zeile(kopf, 0, Senkrecht::Unten);
    // The 4 is the gap between heading and drawing in the returned list.
    const BlockPtr passend = zpEingepasst(zeichnung, lage, frei - zpHoehe(kopfZeile, kZugplanPdfBreite) - 4);
    return {kopfZeile, luecke(4), zeile({luecke(0, 0, 1), passend, luecke(0, 0, 1)})};
}

}  // namespace

QByteArray zugplanPdfBytes(const Production& p, const QHash<QString, QByteArray>& bilder, bool leereAus,
                           const AppLocalizations& l) {
    using namespace pdf;
    const PdfStil stil = PdfStil::fuer(QStringLiteral("licht"));
    const QString titel = l.waehle(QStringLiteral("Aufbauplan"), QStringLiteral("Setup plan"));
    const QString datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString notiz = l.waehle(QStringLiteral("Stand "), QStringLiteral("As of ")) + datum + QStringLiteral(" \u00B7 ") +
                          l.waehle(QStringLiteral("Bühnenbreite "), QStringLiteral("Stage width ")) +
                          zugplan::meterText(p.zugplanBreite, l) + QStringLiteral(" m");
    Dokument doc = stil.querDokument(titel, p.name, notiz);
    // Measured once and used for drawings, tables and stage plans alike.
    const double frei = zpFreieHoehe(doc);
    const double breite = kZugplanPdfBreite;

    if (p.zuege.isEmpty()) {
        doc.inhalt << text(pdfSafe(l.waehle(QStringLiteral("Noch keine Züge."), QStringLiteral("No bars yet."))),
                           TextStil{.groesse = 7.5, .farbe = kZpDunkel});
    } else {
        // One cache for splitting, measuring and drawing, so each bar's labels are placed once.
        ZpVorrat v{p, l};
        // With `leereAus` this can be empty although there are bars; then no drawing is added.
        const QList<const Zug*> zuege = zuegeImAufbauplan(p, leereAus);
        const QList<QList<const Zug*>> gruppen =
            zugplanPdfTeile([&](const QList<const Zug*>& z) { return v.masse(z).hoehe(); }, zuege);
        for (int i = 0; i < gruppen.size(); ++i) {
            const double h = v.masse(gruppen[i]).hoehe();
            // The first group is the upstage end and the last the downstage end; a single group is
            // both. Scaling matters for a group still taller than the page, such as one very tall
            // bar.
            doc.inhalt << zpEingepasst(zpZeichnung(v, gruppen[i], i == 0, i == gruppen.size() - 1), QSizeF(breite, h), frei);
        }
        doc.inhalt += ohnePlatzTabelle(p, zuege, stil, l, frei, breite);
    }
    doc.inhalt += weitereOrteTabelle(p, stil, l, frei, breite);

    QStringList behalten;
    for (const QString& plan : buehnenplaene(p)) {
        // A plan is kept if it has a stage layout or at least one fixture on it.
        bool da = planGrundbuehne(p, plan) != nullptr;
        for (const Fixture& f : p.fixtures) da = da || ortAufPlan(f, p, plan).has_value();
        if (da) behalten << plan;
    }
    // Numbers count the kept plans only: if the second of three is dropped, the third is titled 2.
    for (int i = 0; i < behalten.size(); ++i)
        doc.weitereAbschnitte << buehnenplanSeite(p, behalten[i], i + 1, int(behalten.size()), bilder, stil, l, frei);
    // A first sequence without content makes no page: the stage plans begin the document.
    if (doc.inhalt.isEmpty() && !doc.weitereAbschnitte.isEmpty()) doc.inhalt = doc.weitereAbschnitte.takeFirst();
    // The paint functions collected above run while the document is written here, after `v` is
    // gone but with `p` still valid.
    return doc.alsPdf();
}

QFuture<QByteArray> zugplanPdf(const Production& p, const QHash<QString, QByteArray>& bilder, bool leereAus,
                               const AppLocalizations& l) {
    // The production and the pictures are copied into the task, so the caller may change its own
    // meanwhile. `l` is held by reference and has to live until the future has finished.
    return QtConcurrent::run([p, bilder, leereAus, &l] { return zugplanPdfBytes(p, bilder, leereAus, l); });
}

}  // namespace kulisso
