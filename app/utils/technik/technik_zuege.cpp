/*
 * Lays out the technical bars as a plan and paints it, in two steps that share one
 * TechnikZeichnung. technikZeichnung turns metres and loads into pixel rectangles, texts and
 * states; technikZeichnungMalen draws from them and measures only to place and shorten text.
 * Fonts, insets and the load line must stay the same in both steps, or labels no longer fit their
 * frames. The drawing holds pointers to bars and pieces of the production, so it must be painted
 * while that production is unchanged. For dragging, technikZiehStart gives a starting centre and
 * technikZiehMitte turns a pixel distance into a new one.
 */
#include "utils/technik/technik_zuege.h"

#include "l10n/app_localizations.h"
#include "utils/licht/zugplan_maler.h"
#include "utils/technik/zuege.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kulisso {

namespace {

// Left and right margin in pixels, used both for the scale and for the limits of the strips and
// boxes, which therefore line up.
constexpr double kTzRand = 40;

// The low 32 bits are taken as ARGB; fromRgba keeps the alpha byte as well.
QColor tzFarbe(const Production& p, const Zug& z) { return QColor::fromRgba(QRgb(uint32_t(zugFarbe(p, z)))); }

// Replaces the alpha instead of multiplying it; `c` is a copy, so the caller's colour stays as it
// was.
QColor mitDeckung(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

QFont tzSchrift(double pt, int gewicht, double sperrung = 0) {
    QFont f;
    f.setPointSizeF(pt);
    f.setWeight(QFont::Weight(gewicht));
    if (sperrung != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, sperrung);
    return f;
}

// The two leading blanks are the gap after the bar's name. Layout and painting both call this, so
// the measured width includes the gap.
QString tzLastZeile(const TechnikZugZeile& z) { return z.last.isEmpty() ? QString() : QStringLiteral("  ") + z.last; }

}  // namespace

// One height serves all rows, set by the bar with the most pieces: 20 pixels for each stacked box
// and 44 for the rest. One piece gives 64, raised to 70; three give 104.
double technikZeilenHoehe(const Production& p) {
    qsizetype meiste = 1;
    for (const Zug* z : technikZuege(p)) meiste = std::max(meiste, rigAmZug(p, *z).size());
    return std::max(70.0, 20.0 * double(meiste) + 44);
}

// For a piece narrower than the stage, left edge plus half the width is its centre as held on the
// stage: a span from 2 to 6 with a width of 4 gives 4. A drag thus begins where the piece is
// drawn, even if the stored centre lies further out.
double technikZiehStart(const RigItem& teil, double buehneM) {
    return rigBereich(teil, buehneM).first + teil.breite.value_or(0) / 2;
}

double technikZiehMitte(const TechnikZeichnung& z, double start, double distanz, double buehneM, double breite) {
    const double proMeter = z.masse.proMeter();
    // At 50 pixels per metre, 75 pixels move the centre by 1.5 m. Without a positive scale the
    // distance is ignored, which avoids a division by zero.
    return rigMitteZiehen(start + (proMeter > 0 ? distanz / proMeter : 0), buehneM, breite);
}

// `mitten` maps piece ids to centres that replace the stored ones in the drawing, so a piece can
// be shown elsewhere without changing the production.
TechnikZeichnung technikZeichnung(const Production& p, double breite, const QHash<QString, double>& mitten,
                                  const AppLocalizations& l) {
    const QList<const Zug*> zuege = technikZuege(p);
    const double S = p.zugplanBreite;
    TechnikZeichnung z{ZugplanMasse{.breite = breite,
                                    .buehneM = S,
                                    .zeilen = int(zuege.size()),
                                    .rand = kTzRand,
                                    .zeilenHoehe = technikZeilenHoehe(p),
                                    .zeilenHoehen = std::nullopt,
                                    .oben = 22,
                                    .untenRaum = 44,
                                    .zusatzHoehe = 26},
                       1, 0, {}, {}};
    const ZugplanMasse& m = z.masse;
    // Step and height start as 1 and 0 above because both are computed from `masse`, which has to
    // be filled in first.
    z.schritt = m.skalaSchritt();
    z.hoehe = m.unten() + 34;
    // The 0.001 keeps the mark at the stage edge despite rounding. With a 12 m stage and a step of
    // 2, k runs from 0 to 3: "M", then 2, 4 and 6 m on both sides. The step must be above 0 for
    // the loop to end.
    for (int k = 0; k * z.schritt <= S / 2 + 0.001; ++k) {
        const double s = k * z.schritt;
        if (k == 0) {
            z.skala << std::pair(m.mitte(), QStringLiteral("M"));
            continue;
        }
        const QString text = zugplan::meterText(s, l) + QStringLiteral(" m");
        z.skala << std::pair(m.x(-s), text) << std::pair(m.x(s), text);
    }
    const QFontMetricsF name(tzSchrift(11.5, 800));
    const QFontMetricsF last(tzSchrift(10, 600));
    const double rechts = breite - kTzRand;
    for (int i = 0; i < zuege.size(); ++i) {
        const Zug& zug = *zuege[i];
        TechnikZugZeile zeile;
        zeile.zug = &zug;
        zeile.y = m.zeileY(i);
        // A band 16 pixels high centred on the bar's line; its width stays at 0 when the drawing
        // is narrower than both margins.
        zeile.strich = QRectF(kTzRand, zeile.y - 8, std::max(0.0, breite - 2 * kTzRand), 16);
        for (const std::optional<double>& meter : teileImPlan(teileAmZug(p, zug), p.zugplanBreite))
            if (meter) zeile.lichter << QPointF(m.x(*meter), zeile.y);
        const QList<const RigItem*> teile = rigAmZug(p, zug);
        for (int j = 0; j < teile.size(); ++j) {
            const RigItem& t = *teile[j];
            std::pair<double, double> bereich = rigBereich(t, S);
            // Applies only to a piece with a width, which is needed for the span. The centre is
            // not held on the stage again here, so it should come in already limited, as
            // technikZiehMitte returns it.
            if (const auto it = mitten.constFind(t.id); it != mitten.constEnd() && t.breite)
                bereich = {*it - *t.breite / 2, *it + *t.breite / 2};
            const double x1 = m.x(bereich.first), x2 = m.x(bereich.second);
            // A box from 350 to 360 is widened to 24; with the right limit at 360 it then starts
            // at 336. The left margin wins if both limits cannot be met.
            const double w = std::max(24.0, x2 - x1);
            // A narrow piece at the stage edge keeps its 24 pixels on the stage.
            const double x = std::max(kTzRand, std::min(x1, rechts - w));
            const QString text = rigBandText(t, S, l);
            // Boxes are 17 pixels high at steps of 20, leaving 3 between them; technikZeilenHoehe
            // counts on the same step. A piece with no text at all shows "?", so its box is not
            // blank.
            zeile.teile << TechnikTeilKasten{&t, QRectF(x, zeile.y + 6 + 20 * j, w, 17), t.breite && *t.breite > 0 && *t.breite < S,
                                             text.isEmpty() ? QStringLiteral("?") : text};
        }
        const double kg = zugLast(p, zug);
        const bool unbekannt = zugLastUnbekannt(p, zug);
        zeile.zustand = lastZustand(kg, zug.traglast, unbekannt);
        // The load line stays empty only for a bar with no load read, no limit and nothing
        // unreadable. An unreadable load alone gives "0 kg", to which the words for the state are
        // added below.
        if (kg > 0 || zug.traglast || unbekannt) zeile.last = zugLastText(l, zug.traglast, kg);
        // A load that cannot be read is said in words, not only by the colour.
        if (zeile.zustand == LastZustand::unbekannt) zeile.last += QStringLiteral(" \u00B7 ") + lastZustandWort(l, zeile.zustand);
        // Measured once `last` is complete. The 16 is the inset of 8 on either side that the
        // painter takes off the label again.
        const double w = name.horizontalAdvance(zug.name) + last.horizontalAdvance(tzLastZeile(zeile)) + 16;
        zeile.schild = QRectF(46, zeile.y - 31, w, std::max(name.height(), last.height()) + 6);
        z.zuege << zeile;
    }
    return z;
}

void technikZeichnungMalen(QPainter& p, const Production& prod, const TechnikZeichnung& z, const TechnikMalStand& stand,
                           const AppLocalizations& l) {
    const ZugplanMasse& m = z.masse;
    const QColor hintergrund = _ZugplanMaler::hintergrundFuer(stand.dunkel);
    const QColor tinte = _ZugplanMaler::linieFuer(stand.dunkel);
    QList<const Zug*> zuege;
    for (const TechnikZugZeile& zeile : z.zuege) zuege << zeile.zug;
    const _ZugplanMaler maler{.produktion = prod,
                              .masse = m,
                              .zuege = zuege,
                              .schritt = z.schritt,
                              .gewaehlt = stand.zug,
                              .massband = std::nullopt,
                              .ablage = std::nullopt,
                              .hintergrund = hintergrund,
                              .linie = tinte,
                              .schraffur = _ZugplanMaler::schraffurFuer(stand.dunkel)};
    // Painted first, so that the captions, boxes and labels below lie on top of the plan.
    maler.paint(p, QSizeF(m.breite, z.hoehe));

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont beschriftung = tzSchrift(10.5, 400, 0.4);
    p.setFont(beschriftung);
    p.setPen(tinte);
    const QFontMetricsF bm(beschriftung);
    p.drawText(QRectF(0, 4, m.breite, bm.height()), Qt::AlignHCenter | Qt::AlignTop,
               l.waehle(QStringLiteral("HINTERBÜHNE"), QStringLiteral("UPSTAGE")));
    p.drawText(QRectF(0, m.unten() + 8, m.breite, bm.height()), Qt::AlignHCenter | Qt::AlignTop,
               l.waehle(QStringLiteral("PORTAL \u00B7 RAMPE"), QStringLiteral("PROSCENIUM \u00B7 DOWNSTAGE")));
    // A field 44 pixels wide starting 22 to the left centres each text on its mark.
    for (const auto& [x, text] : z.skala)
        p.drawText(QRectF(x - 22, m.unten() - 19, 44, bm.height()), Qt::AlignHCenter | Qt::AlignTop, text);

    const QColor kastenGrund = stand.dunkel ? QColor(0x1A, 0x1A, 0x1A) : QColor(0xF7, 0xF6, 0xF3);
    const QFont teilSchrift = tzSchrift(11, 600);
    const QFontMetricsF tm(teilSchrift);
    for (const TechnikZugZeile& zeile : z.zuege) {
        const QColor farbe = tzFarbe(prod, *zeile.zug);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckung(farbe, 0.35));
        for (const QPointF& licht : zeile.lichter) p.drawEllipse(licht, 4, 4);
        p.setFont(teilSchrift);
        for (const TechnikTeilKasten& k : zeile.teile) {
            const bool gewaehlt = stand.teil && k.teil->id == *stand.teil;
            p.setPen(Qt::NoPen);
            // An opaque ground goes under the translucent bar colour, so lines and dots behind the
            // box do not show through its text.
            p.setBrush(kastenGrund);
            p.drawRoundedRect(k.rechteck, 4, 4);
            p.setBrush(mitDeckung(farbe, 0.22));
            p.setPen(gewaehlt ? QPen(QColor(0xE9, 0xB9, 0x49), 2) : QPen(mitDeckung(farbe, 0.8), 1));
            p.drawRoundedRect(k.rechteck, 4, 4);
            p.setPen(stand.dunkel ? QColor(0xE8, 0xE6, 0xE1) : QColor(0x1C, 0x1B, 0x18));
            const QRectF innen = k.rechteck.adjusted(5, 0, -5, 0);
            // Shortened with the metrics of the font set for the pieces; `tm` and that font must
            // stay the same for the text to fit.
            p.drawText(innen, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       tm.elidedText(k.text, Qt::ElideRight, innen.width()));
        }
        // The bar's label: selected, under the pointer, or plain; held down, a little smaller.
        p.save();
        // Moving to the centre, scaling and moving back keeps the centre in place: a point 50
        // pixels to its right lands at 48. The save and restore around the label limit this to the
        // one bar.
        if (stand.zugGedrueckt && zeile.zug->id == *stand.zugGedrueckt) {
            const QPointF mitte = zeile.schild.center();
            p.translate(mitte);
            p.scale(0.96, 0.96);
            p.translate(-mitte);
        }
        const bool gewaehlt = stand.zug && zeile.zug->id == *stand.zug;
        // Selection wins over the pointer, so a selected bar keeps its look while hovered.
        const bool ueber = !gewaehlt && stand.zugUeber && zeile.zug->id == *stand.zugUeber;
        p.setBrush(gewaehlt ? mitDeckung(farbe, 0.24) : ueber ? mitDeckung(farbe, 0.14) : hintergrund);
        p.setPen(gewaehlt ? QPen(farbe, 2) : ueber ? QPen(farbe, 1.2) : QPen(mitDeckung(farbe, 0.7), 1.2));
        p.drawRoundedRect(zeile.schild, 6, 6);
        const QFont nameSchrift = tzSchrift(11.5, 800);
        p.setFont(nameSchrift);
        p.setPen(gewaehlt ? (stand.dunkel ? QColor(0xE8, 0xE6, 0xE1) : QColor(0x1C, 0x1B, 0x18)) : farbe);
        const QRectF innen = zeile.schild.adjusted(8, 0, -8, 0);
        p.drawText(innen, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, zeile.zug->name);
        if (!zeile.last.isEmpty()) {
            // The load starts where the name ends, measured in the name's own font; its leading
            // blanks make the gap.
            const double nameBreite = QFontMetricsF(nameSchrift).horizontalAdvance(zeile.zug->name);
            p.setFont(tzSchrift(10, 600));
            p.setPen(_lastFarbe(zeile.zustand, stand.dunkel));
            p.drawText(innen.adjusted(nameBreite, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       tzLastZeile(zeile));
        }
        p.restore();
    }
    p.restore();
}

}  // namespace kulisso
