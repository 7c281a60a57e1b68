/*
 * Composes annotated script pages as pictures and binds them into one PDF with a searchable text
 * layer. regiebuchPdfSchreiben drives the work: it fetches the words of the whole script through
 * skriptWoerter, lets regiebuchSeite compose page after page into PNG bytes, and opens the target
 * once that loop has ended. badgeMeta picks a plate's text and measures it before paintBadge draws
 * it, so the paddings in the two must agree. regiebuchSeite shifts the page right by markenSpalte,
 * and the word layer has to be shifted by the same width. The production is handed through as
 * const data, and pointers into it are used during a call.
 */
#include "services/regiebuch/regiebuch_pdf.h"

#include "l10n/app_localizations.h"
#include "utils/ansicht/notiz_spalte.h"
#include "utils/regiebuch/marken_gruppen.h"
#include "utils/regiebuch/schild_linie.h"
#include "utils/regiebuch/schilder.h"
#include "utils/regiebuch/stift.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QProcess>
#include <QSaveFile>
#include <QTextLayout>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Dot colour for entrance, standby and exit marks whose role id is not found in the production.
constexpr uint32_t kRollePunkt = 0xFF5C6BC0;
constexpr uint32_t kGrauMarke = 0xFF6B6B6B;
constexpr uint32_t kSzeneFarbe = 0xFFEF9F27;
// Plate colour of a warning whose cue has a trade that gewerkCodes() does not list.
constexpr uint32_t kWarnungAndere = 0xFFFFB300;
// Picked by the count of notes on the page modulo 8, so the ninth note of a page has the colour of
// the first.
const uint32_t kNotizFarben[8] = {0xFFFFD54F, 0xFF81D4FA, 0xFFA5D6A7, 0xFFFFAB91,
                                  0xFFCE93D8, 0xFF80CBC4, 0xFFF48FB1, 0xFFE6EE9C};

// The first match wins. The pointer leads into `p` and lasts only as long as the production stays
// unchanged. An empty id returns at once, so it cannot match a cue that has an empty id itself.
const Cue* exportCue(const Production& p, const QString& id) {
    if (id.isEmpty()) return nullptr;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.id == id) return &c;
    return nullptr;
}

const Role* exportRolle(const Production& p, const QString& id) {
    for (const Role& r : p.roles)
        if (r.id == id) return &r;
    return nullptr;
}

// Takes the low 32 bits as 0xAARRGGBB and keeps the alpha, so a translucent highlight stays
// translucent.
QColor argb(int64_t v) { return QColor::fromRgba(uint32_t(v)); }

QColor mitAlpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// Ids without a role are skipped, and a role with an empty name is shown with the general word.
// Anna and Ben with the suffix " ab" give "Anna, Ben ab"; when no id is found the result is "Rolle
// ab". The suffix brings its own leading space.
QString abgangText(const RegiebuchPdfDaten& d, const TextbookMarker& m) {
    const QString& rolle = d.texte.rolle;
    const QString& ab = d.texte.ab;
    if (m.alle) return d.texte.alleAb;
    QStringList namen;
    for (const QString& id : m.rollen)
        if (const Role* r = exportRolle(d.produktion, id)) namen.append(r->name.isEmpty() ? rolle : r->name);
    return (namen.isEmpty() ? rolle : namen.join(QStringLiteral(", "))) + ab;
}

// The first role alone decides the dot. If that id is not found, the default dot is used even when
// a later role exists.
std::optional<QColor> abgangPunkt(const RegiebuchPdfDaten& d, const TextbookMarker& m) {
    if (m.alle || m.rollen.isEmpty()) return std::nullopt;
    const Role* r = exportRolle(d.produktion, m.rollen.first());
    return r ? argb(r->color) : argb(kRollePunkt);
}

// The empty text is ruled out first because all_of is true for an empty range. "12.5" passes,
// "12a" does not.
bool nurZiffernUndPunkte(const QString& t) {
    if (t.isEmpty()) return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; });
}

// Leaves its brush and pen set on the painter, so a caller must set its own before drawing on.
void ring(QPainter& p, QPointF mitte, double radius, const QColor& fuellung, double ringBreite) {
    p.setBrush(fuellung);
    p.setPen(QPen(Qt::white, ringBreite));
    p.drawEllipse(mitte, radius, radius);
}

// The lines of a text wrapped to `breite` at the given line height; its size.
struct Textblock {
    QList<std::pair<QString, double>> zeilen;  // text and top
    double breite = 0, hoehe = 0;
};
// Lines are spaced by `zeilenHoehe`, not by the font's own height: three lines at 18.2 have their
// tops at 0, 18.2 and 36.4, and the block is 54.6 high. The width is that of the widest line,
// which may be well below the limit.
Textblock umbrechen(const QString& text, const QFont& font, double breite, double zeilenHoehe) {
    Textblock b;
    QTextLayout layout(text, font);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        // An invalid line means the text is used up and is the way out of the loop. The line's
        // text range is known only after setLineWidth, so that call has to come before textStart
        // and textLength.
        QTextLine z = layout.createLine();
        if (!z.isValid()) break;
        z.setLineWidth(breite);
        b.zeilen.append({text.mid(z.textStart(), z.textLength()).trimmed(), y});
        b.breite = std::max(b.breite, z.naturalTextWidth());
        y += zeilenHoehe;
    }
    layout.endLayout();
    b.hoehe = y;
    return b;
}

}  // namespace

// The values are matched to the members of Texte by position, so their order must follow the
// declaration.
RegiebuchPdfDaten::Texte regiebuchPdfTexte(const AppLocalizations& l) {
    return {l.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")), l.waehle(QStringLiteral(" ab"), QStringLiteral(" exit")),
            l.waehle(QStringLiteral("Alle ab"), QStringLiteral("All exit")),
            l.waehle(QStringLiteral("Regiebuch"), QStringLiteral("Prompt Book"))};
}

// Settles the dot, the plate colour and the text in turn and measures last, since width and height
// depend on the final text and font.
BadgeMeta badgeMeta(const RegiebuchPdfDaten& d, const TextbookMarker& m, const std::optional<QString>& textStatt) {
    const Production& p = d.produktion;
    const Cue* cue = (m.type == u"cue" || m.type == u"warning") ? exportCue(p, m.cueId) : nullptr;
    const Role* rolle = (m.type == u"auftritt" || m.type == u"standby") ? exportRolle(p, m.roleId) : nullptr;
    BadgeMeta b;
    if (rolle) {
        b.roleDot = argb(rolle->color);
    } else if (m.type == u"auftritt" || m.type == u"standby") {
        b.roleDot = argb(kRollePunkt);
    } else if (m.type == u"abgang") {
        b.roleDot = abgangPunkt(d, m);
    }
    if (m.type == u"cue") {
        // A cue mark whose cue is not found is coloured as "licht"; a warning below falls back the
        // same way.
        b.color = argb(gewerkFarbe(cue ? cue->gewerk : QStringLiteral("licht")));
    } else if (m.type == u"warning") {
        const Cue* c = cue ? cue : exportCue(p, m.cueId);
        const QString g = c ? c->gewerk : QStringLiteral("licht");
        b.color = gewerkCodes().contains(g) ? argb(gewerkFarbe(g)) : argb(kWarnungAndere);
    } else if (m.type == u"auftritt" || m.type == u"standby" || m.type == u"abgang") {
        b.color = argb(kGrauMarke);
    } else {
        b.color = argb(kSzeneFarbe);
    }
    QString text;
    if (m.type == u"abgang") {
        text = abgangText(d, m);
    } else if (cue) {
        text = cue->schildText();
        if (m.type == u"warning") text.prepend(QStringLiteral("Achtung "));
    } else if (rolle) {
        text = rolle->name.isEmpty() ? d.texte.rolle : rolle->name;
        if (m.type == u"standby") text.prepend(QStringLiteral("Bereit: "));
    } else if (m.type == u"cue" && nurZiffernUndPunkte(m.label)) {
        // Reached when the cue is not found: a bare number such as "12.5" becomes "Q12.5", while
        // other labels stay as they are.
        text = QStringLiteral("Q") + m.label;
    } else {
        text = m.label;
    }
    // A given text replaces the one worked out above, even when it is empty; colour and dot still
    // come from the marker.
    if (textStatt) text = *textStatt;
    b.label = text;
    b.font.setPixelSize(17);
    b.font.setWeight(QFont::ExtraBold);
    b.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    // Measured after size, weight and letter spacing are set, or the plate would not fit its text.
    const QFontMetricsF fm(b.font);
    b.dotSpace = b.roleDot ? 20 : 0;
    // The 12 is 6 pixels above and below the text, the 24 is 12 on either side. An advance of 80
    // with a dot gives 80 + 24 + 20 = 124, and paintBadge starts the text 32 pixels from the left
    // edge.
    b.h = fm.height() + 12;
    b.w = fm.horizontalAdvance(text) + 24 + b.dotSpace;
    return b;
}

// Expects `r` to have the size badgeMeta measured, since the text is placed from the top left and
// not fitted. The painter's state is restored at the end.
void paintBadge(QPainter& p, const QRectF& r, const BadgeMeta& b) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A soft shadow: a few widening layers of faint black stand in for the blur.
    for (int k = 4; k >= 1; --k) {
        p.setBrush(QColor(0, 0, 0, 16));
        p.drawRoundedRect(r.translated(1, 3).adjusted(-k, -k, k, k), 9 + k, 9 + k);
    }
    p.setBrush(b.color);
    p.drawRoundedRect(r, 9, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2));
    p.drawRoundedRect(r, 9, 9);
    if (b.roleDot) ring(p, QPointF(r.left() + 14, r.center().y()), 6, *b.roleDot, 1.5);
    p.setPen(Qt::white);
    p.setFont(b.font);
    const QFontMetricsF fm(b.font);
    // drawText wants the baseline, so the ascent is added to the upper padding.
    p.drawText(QPointF(r.left() + 12 + b.dotSpace, r.top() + 6 + fm.ascent()), b.label);
    p.restore();
}

double markenSpalte(const RegiebuchPdfDaten& d) { return d.layout == u"aussen" ? 230.0 : 0.0; }

// Painting order is stacking order: page picture, highlights, strikes, pen strokes, marks, notes,
// page number. Stored positions are fractions of the page and are multiplied by W or H.
QImage regiebuchSeite(const RegiebuchPdfDaten& d, int i, const QImage& bild) {
    const Production& prod = d.produktion;
    const double W = bild.width(), H = bild.height();
    const double nw = notizSpalteBreite(d.notizSchrift, 250);
    const double o = markenSpalte(d);
    const bool aussen = d.layout == u"aussen";
    // Rounded up so that a fractional column width is not cut off. The format has no alpha and a
    // new QImage is uninitialised, hence the white fill.
    QImage out(int(std::ceil(o + W + nw)), int(std::ceil(H)), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // From here x = 0 is the page's left edge: the mark column lies at negative x and the note
    // column starts at W.
    p.translate(o, 0);
    p.drawImage(QPointF(0, 0), bild);

    // On a page 1200 pixels wide, x = 0.1 and w = 0.3 fill the range from 120 to 480.
    for (const TextbookHighlight& h : prod.textbookHighlights)
        if (h.page == i)
            p.fillRect(QRectF(QPointF(h.x * W, h.y * H), QPointF((h.x + h.w) * W, (h.y + h.h) * H)), argb(h.color));
    for (const TextbookStrike& s : prod.textbookStrikes)
        if (s.page == i) {
            // The stored width is doubled because the picture has two pixels to a page point.
            p.setPen(QPen(argb(s.color), 2 * s.width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s.x1 * W, s.y1 * H), QPointF(s.x2 * W, s.y2 * H));
        }
    QList<TextbookZeichnung> striche;
    for (const TextbookZeichnung& z : prod.textbookZeichnungen)
        if (z.page == i) striche.append(z);
    stiftZeichnen(p, striche, QSizeF(W, H));

    // Marks.
    QHash<QString, const Cue*> cues;
    // The pointers lead into the const production and hold for the whole call. The check keeps the
    // first cue of a repeated id, as exportCue does; a plain insert would keep the last.
    for (const Scene& sc : prod.scenes)
        for (const Cue& c : sc.cues)
            if (!cues.contains(c.id)) cues.insert(c.id, &c);
    QList<TextbookMarker> marken;
    for (const TextbookMarker& m : prod.textbookMarkers)
        if (m.page == i) marken.append(m);
    QList<QList<TextbookMarker>> gruppen = verknuepfteGruppen(marken, [&](const QString& id) {
        const Cue* c = cues.value(id);
        return c ? c->linkedCueIds : QStringList();
    });
    // The sort key must be the height the plates are placed at. The plate's own offset counts in
    // the column layout alone.
    const auto hoehe = [&](const QList<TextbookMarker>& g) {
        const TextbookMarker& m = g.first();
        return aussen ? std::clamp(m.y + m.schildDy, 0.0, 1.0) : m.y;
    };
    // The column is filled downwards and `unten` only grows, so an unsorted group from higher on
    // the page would be pushed below the earlier ones. Groups at equal height keep their order.
    std::stable_sort(gruppen.begin(), gruppen.end(),
                     [&](const auto& a, const auto& b) { return hoehe(a) < hoehe(b); });
    const CueSuche suche = [&](const QString& id) -> std::optional<Cue> {
        const Cue* c = cues.value(id);
        return c ? std::optional<Cue>(*c) : std::nullopt;
    };
    const AnkerTest anker = [&](const QString& id) { return d.mitAnker.contains(id); };
    // Lower edge of the last block placed in the mark column, in pixels.
    double unten = 0;
    for (const QList<TextbookMarker>& g : gruppen) {
        const TextbookMarker& erste = g.first();
        QList<BadgeMeta> schilder;
        // In the column a plate stands for one Schild, which may cover several markers and takes
        // its colour from the first. Otherwise there is one plate per marker in the same order,
        // which the index loop further down relies on.
        if (aussen) {
            for (const Schild& s : schilderDerGruppe(g, suche, anker)) schilder.append(badgeMeta(d, s.marken.first(), s.text));
        } else {
            for (const TextbookMarker& m : g) schilder.append(badgeMeta(d, m));
        }
        if (schilder.isEmpty()) continue;
        if (aussen) {
            const qsizetype n = schilder.size();
            double wmax = 0, hs = 0;
            for (const BadgeMeta& b : schilder) {
                wmax = std::max(wmax, b.w);
                hs += b.h;
            }
            // Plates, 4 pixels between neighbours, and with more than one plate 6 pixels of frame
            // padding at top and bottom. Two plates of 36 give 72 + 4 + 12 = 88.
            const double I = hs + double(n - 1) * 4 + (n > 1 ? 12 : 0);
            unten += 6;
            const double Y = std::clamp(erste.y + erste.schildDy, 0.0, 1.0);
            // The block is centred on its wanted height unless it would run into the one above.
            // With Y * H = 100 and I = 88 it would start at 56; if `unten` is already 70 it starts
            // at 70, and `unten` becomes 158.
            const double J = std::max(Y * H - I / 2, unten);
            unten = J + I;
            // Ten pixels into the mark column, in page coordinates: 10 - 230 = -220.
            const double L = 10 - o;
            const QColor c0 = schilder.first().color;
            if (n > 1) {
                p.setBrush(mitAlpha(c0, 0.08));
                p.setPen(QPen(mitAlpha(c0, 0.55), 1.5));
                p.drawRoundedRect(QRectF(QPointF(L - 6, J), QPointF(L + wmax + 6, J + I)), 11, 11);
            }
            double top = n > 1 ? J + 6 : J;
            for (const BadgeMeta& b : schilder) {
                paintBadge(p, QRectF(L, top, b.w, b.h), b);
                top += b.h + 4;
            }
            const double R = L + wmax + (n > 1 ? 6 : 0);
            // The line stops 7 pixels left of the mark's centre, which is the radius of the ring
            // drawn there.
            const QPointF start(R, J + I / 2), ende(erste.x * W - 7, erste.y * H);
            const bool knick = std::abs(start.y() - ende.y()) > 1;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(mitAlpha(c0, 0.6), 1.5));
            // The last argument is the page's left edge, or the right edge of the plates where
            // wide ones reach into the page.
            p.drawPolyline(QPolygonF(schildLinie(start, ende, knick, std::max(R, 0.0))));
            ring(p, QPointF(erste.x * W, erste.y * H), 7, schilder.first().roleDot.value_or(c0), 2);
        } else {
            for (qsizetype k = 0; k < g.size() && k < schilder.size(); ++k) {
                const TextbookMarker& m = g[k];
                const BadgeMeta& b = schilder[k];
                const double J = m.x * W, K = m.y * H;
                const QColor c = b.roleDot.value_or(b.color);
                ring(p, QPointF(J, K), 7, c, 2);
                // The plate ends 10 pixels left of the mark and its centre lies 16 pixels above
                // it, so the short line that follows rises from the ring to the plate.
                const QRectF r(J - b.w - 10, K - b.h / 2 - 16, b.w, b.h);
                paintBadge(p, r, b);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(mitAlpha(c, 0.6), 1.5));
                p.drawLine(QPointF(r.right(), r.center().y()), QPointF(J - 7, K));
            }
        }
    }

    // Margin notes.
    int k = 0;
    QFont notizFont;
    // A setting of 12 gives 13 pixels and a line height of 18.2. At least 1, because QFont does
    // not accept a pixel size of 0.
    notizFont.setPixelSize(std::max(1, int(std::lround(d.notizSchrift * 13 / 12))));
    const double zeilenHoehe = notizFont.pixelSize() * 1.4;
    for (const TextbookNote& n : prod.textbookNotes) {
        if (n.page != i) continue;
        const QColor c = argb(kNotizFarben[k % 8]);
        ++k;
        const double v = n.y * H;
        // The arrow does not depend on the text: a note without text still shows it.
        if (n.hasArrow) {
            p.setPen(QPen(mitAlpha(c, 0.8), 2));
            p.drawLine(QPointF(n.arrowX * W, n.arrowY * H), QPointF(W + 8, v + 14));
            ring(p, QPointF(n.arrowX * W, n.arrowY * H), 5, c, 1.5);
        }
        if (!n.text.isEmpty()) {
            // A text that fills nw - 48 gives a card ending at W + 10 + (nw - 48) + 34 = W + nw -
            // 4, just inside the picture.
            const Textblock t = umbrechen(n.text, notizFont, std::max(1.0, nw - 48), zeilenHoehe);
            const QRectF karte(W + 10, v - 2, t.breite + 34, t.hoehe + 14);
            QColor fuellung = c;
            const double a = 0.22;
            // Mixes the note colour with white into an opaque tint instead of using alpha: a
            // channel of 0 becomes 0.78, a channel of 1 stays 1.
            fuellung = QColor::fromRgbF(float(1 - a + a * c.redF()), float(1 - a + a * c.greenF()),
                                        float(1 - a + a * c.blueF()));
            p.setBrush(fuellung);
            p.setPen(QPen(c, 1.5));
            p.drawRoundedRect(karte, 8, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(W + 21, v + 10), 4, 4);
            p.setPen(QColor::fromRgba(0xFF333333));
            p.setFont(notizFont);
            const QFontMetricsF fm(notizFont);
            // The difference between line height and font height is split evenly above and below
            // the text.
            for (const auto& [zeile, oben] : t.zeilen)
                p.drawText(QPointF(W + 30, v + 5 + oben + (zeilenHoehe - fm.height()) / 2 + fm.ascent()), zeile);
        }
    }

    // Page number.
    QFont nummerFont;
    nummerFont.setPixelSize(14);
    p.setFont(nummerFont);
    p.setPen(QColor::fromRgba(0xFF999999));
    const QString nummer = QString::number(i + 1);
    const QFontMetricsF fm(nummerFont);
    // Right-aligned to the page, not to the picture, so the number stays clear of the note column.
    p.drawText(QPointF(W - 10 - fm.horizontalAdvance(nummer), H - 8 - fm.descent()), nummer);
    p.end();
    return out;
}

namespace {

// The script's words; a broken file must not hold the export for long, nor make it hold
// more than this of the tool's output: a base and a share per page.
constexpr qint64 kWortZeitMs = 15000;
// For 100 pages the limits come to 15 s + 25 s = 40 s and 16 MiB + 25 MiB = 41 MiB.
constexpr qint64 kWortZeitJeSeiteMs = 250;
constexpr qint64 kWortAusgabeGrenze = 16ll * 1024 * 1024;
constexpr qint64 kWortAusgabeJeSeite = 256ll * 1024;

// Lays the words of a script page, invisible under the page's picture that is drawn over
// them, into `ziel` (the script page's rectangle in the painter's units): each word in
// the box it has on the page, stretched to the box's width.
void woerterLegen(QPainter& p, const QRectF& ziel, const QList<SkriptWort>& woerter) {
    if (woerter.isEmpty() || ziel.isEmpty()) return;
    p.save();
    p.setPen(Qt::black);
    // The family need not be the script's, because every word is stretched to the width of its
    // box.
    QFont f(QStringLiteral("Liberation Sans"));
    for (const SkriptWort& w : woerter) {
        const QRectF k(ziel.left() + w.kasten.left() * ziel.width(), ziel.top() + w.kasten.top() * ziel.height(),
                       w.kasten.width() * ziel.width(), w.kasten.height() * ziel.height());
        if (k.width() <= 0 || k.height() <= 0 || w.text.isEmpty()) continue;
        f.setPixelSize(std::max(1, int(std::lround(k.height() * 0.8))));
        p.setFont(f);
        // Measured for the device painted on, whose resolution may differ from the screen's.
        const QFontMetricsF fm(f, p.device());
        const double breite = fm.horizontalAdvance(w.text);
        // The advance is the divisor of the stretch below.
        if (breite <= 0) continue;
        p.save();
        // Moves the origin to the word's left edge and baseline before scaling, so the stretch
        // leaves the left edge in place. A box 60 wide and an advance of 50 give a factor of 1.2.
        p.translate(k.left(), k.top() + fm.ascent() + (k.height() - fm.height()) / 2);
        p.scale(k.width() / breite, 1.0);
        p.drawText(QPointF(0, 0), w.text);
        p.restore();
    }
    p.restore();
}

}  // namespace

// An invalid range gives an empty outer list; every other outcome gives exactly `anzahl` lists, so
// callers may index by page. Pages past the end of the document stay empty.
QList<QList<SkriptWort>> skriptWoerter(const QString& pfad, int erste, int anzahl) {
    if (erste < 0 || anzahl <= 0) return {};
    QList<QList<SkriptWort>> seiten(anzahl);
    if (pfad.isEmpty()) return seiten;
    const qint64 frist = kWortZeitMs + kWortZeitJeSeiteMs * anzahl;
    const qint64 grenze = kWortAusgabeGrenze + kWortAusgabeJeSeite * anzahl;
    QProcess prozess;
    prozess.setProgram(QStringLiteral("pdftotext"));
    // The tool counts pages from 1: `erste` 0 and `anzahl` 3 ask for 1 to 3. After "--" a path
    // that begins with a dash is not taken for an option, and the final "-" sends the result to
    // standard output.
    prozess.setArguments({QStringLiteral("-bbox"), QStringLiteral("-q"), QStringLiteral("-f"), QString::number(erste + 1),
                          QStringLiteral("-l"), QString::number(erste + anzahl), QStringLiteral("--"), pfad,
                          QStringLiteral("-")});
    prozess.setStandardInputFile(QProcess::nullDevice());
    prozess.start();
    // Starting has its own wait of at most 60 s, which ends before the clock for `frist` begins.
    if (!prozess.waitForStarted(int(std::min<qint64>(frist, 60000)))) return seiten;
    QByteArray ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    // Ends the process and waits briefly for it, then returns fresh empty lists, so output read so
    // far is dropped.
    const auto aufgeben = [&] {
        prozess.kill();
        prozess.waitForFinished(1000);
        return QList<QList<SkriptWort>>(anzahl);
    };
    // Waits in slices of at most a second, so the time limit is checked even while the tool prints
    // nothing, and the size limit after every read.
    while (prozess.state() != QProcess::NotRunning) {
        const qint64 rest = frist - uhr.elapsed();
        if (rest <= 0) return aufgeben();
        prozess.waitForReadyRead(int(std::min<qint64>(rest, 1000)));
        ausgabe += prozess.readAllStandardOutput();
        if (ausgabe.size() > grenze) return aufgeben();
    }
    // Picks up what arrived between the last read and the end of the process; the limit is
    // therefore tested once more.
    ausgabe += prozess.readAllStandardOutput();
    if (ausgabe.size() > grenze || prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0)
        return seiten;
    // The tool writes one <page> per page asked for, in order.
    QXmlStreamReader xml(ausgabe);
    // The first page element raises this to 0, so words before any page are ignored.
    int seite = -1;
    double breite = 0, hoehe = 0;
    // atEnd is also true after a parse error, so broken markup ends the loop and the words read up
    // to there are kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            ++seite;
            breite = a.value(QLatin1String("width")).toDouble();
            hoehe = a.value(QLatin1String("height")).toDouble();
        } else if (xml.name() == QLatin1String("word") && seite >= 0 && seite < anzahl && breite > 0 && hoehe > 0) {
            // Boxes become fractions of the page size: xMin 150 on a page 600 wide is 0.25. The
            // condition above keeps both divisors positive.
            const double x1 = a.value(QLatin1String("xMin")).toDouble(), y1 = a.value(QLatin1String("yMin")).toDouble();
            const double x2 = a.value(QLatin1String("xMax")).toDouble(), y2 = a.value(QLatin1String("yMax")).toDouble();
            const QString text = xml.readElementText();
            if (!text.isEmpty() && x2 > x1 && y2 > y1)
                seiten[seite] << SkriptWort{text, QRectF(x1 / breite, y1 / hoehe, (x2 - x1) / breite, (y2 - y1) / hoehe)};
        }
    }
    return seiten;
}

// The outer list is empty only for a negative page number, which gives no words here.
QList<SkriptWort> skriptWoerter(const QString& pfad, int seite) {
    const QList<QList<SkriptWort>> seiten = skriptWoerter(pfad, seite, 1);
    return seiten.isEmpty() ? QList<SkriptWort>{} : seiten.first();
}

// Works in two passes, composing first and writing second. Pages without a picture are noted in
// `ausgelassen` and do not stop the export; when `fehler` is set, `seiten` stays 0.
RegiebuchPdfErgebnis regiebuchPdfSchreiben(const RegiebuchPdfDaten& d, int seitenZahl,
                                           const std::function<QByteArray(int)>& seiteSicher, const QString& ziel,
                                           const std::function<void(int, int)>& fortschritt) {
    RegiebuchPdfErgebnis erg;
    QList<QByteArray> seiten;
    QList<QList<SkriptWort>> woerter;  // per page written, the script's words
    QList<QSizeF> skriptSeiten;         // per page written, the script page in composed pixels
    QSize letzte;
    // The script's words of every page in one run of the tool: a run per page cost most
    // of the export on a long script.
    const QList<QList<SkriptWort>> skriptText = skriptWoerter(d.skriptPfad, 0, seitenZahl);
    for (int i = 0; i < seitenZahl; ++i) {
        if (fortschritt) fortschritt(i + 1, seitenZahl);
        const QByteArray png = seiteSicher ? seiteSicher(i) : QByteArray();
        QImage bild;
        if (!png.isEmpty()) bild.loadFromData(png);
        if (bild.isNull()) {
            erg.ausgelassen.append(i);
            continue;
        }
        QImage fertig = regiebuchSeite(d, i, bild);
        const QSizeF skriptSeite(bild.size());
        // Frees the page picture before encoding, when the composed one is all that is needed; its
        // size was taken just before.
        bild = QImage();
        QByteArray kodiert;
        QBuffer puffer(&kodiert);
        puffer.open(QIODevice::WriteOnly);
        if (!fertig.save(&puffer, "PNG")) {
            erg.fehler = QStringLiteral("cannot encode page %1").arg(i + 1);
            return erg;
        }
        // The last page composed sets the page size of the whole document.
        letzte = fertig.size();
        // This list and the two below grow together, after the last point where a page can drop
        // out, so that one index fits all three. `skriptText` is indexed by script page instead,
        // which differs once a page was left out.
        seiten.append(std::move(kodiert));
        woerter.append(i < skriptText.size() ? skriptText[i] : QList<SkriptWort>{});
        skriptSeiten.append(skriptSeite);
    }

    // Checked before the target is opened, so a failed run leaves a file already there untouched.
    if (seiten.isEmpty()) {
        erg.fehler = QStringLiteral("no page picture could be had");
        return erg;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit; the early returns
    // below leave the old file as it was.
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly)) {
        erg.fehler = datei.errorString();
        return erg;
    }
    {
        // Writer and painter live in this block so that the PDF is finished and the writer gone
        // before the commit.
        QPdfWriter schreiber(&datei);
        schreiber.setTitle(d.texte.titel +
                           QStringLiteral(" · ") + d.produktion.name);
        schreiber.setCreator(QStringLiteral("Kulisso"));
        // Two pixels of the composed picture to a point: 144 dots per inch.
        schreiber.setResolution(144);
        // A last picture of 1680 x 1684 pixels gives a page of 840 x 842 points.
        const QSizeF punkte = letzte.isValid() ? QSizeF(letzte.width() / 2.0, letzte.height() / 2.0) : QSizeF(595, 842);
        schreiber.setPageSize(QPageSize(punkte, QPageSize::Point, QString(), QPageSize::ExactMatch));
        schreiber.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter p;
        if (!p.begin(&schreiber)) {
            erg.fehler = QStringLiteral("cannot start the PDF");
            return erg;
        }
        const QRectF seite(0, 0, schreiber.width(), schreiber.height());
        for (qsizetype k = 0; k < seiten.size(); ++k) {
            // Beginning to paint already opened the first page.
            if (k > 0) schreiber.newPage();
            QImage bild;
            bild.loadFromData(seiten[k], "PNG");
            // Releases the PNG once it is decoded, so memory falls as the document grows.
            seiten[k].clear();
            if (bild.isNull()) continue;
            // A picture of another size than the last is fitted and centred: 500 x 1000 on a page
            // of 1000 x 1000 starts at x = 250.
            const QSizeF passt = QSizeF(bild.size()).scaled(seite.size(), Qt::KeepAspectRatio);
            const QRectF r(seite.center() - QPointF(passt.width() / 2, passt.height() / 2), passt);
            // The script's words first, the picture over them: the page looks as composed
            // and its text can be found and copied.
            const double massstab = r.width() / bild.width();
            // The script page begins to the right of the mark column. At a scale of 0.5 the
            // column's 230 pixels move the words 115 units, which keeps them under the printed
            // ones.
            woerterLegen(p, QRectF(r.left() + markenSpalte(d) * massstab, r.top(), skriptSeiten[k].width() * massstab,
                                   skriptSeiten[k].height() * massstab),
                         woerter[k]);
            p.drawImage(r, bild);
        }
        p.end();
    }
    // Puts the finished document in place of the target; if this fails, the previous file remains.
    if (!datei.commit()) {
        erg.fehler = datei.errorString();
        return erg;
    }
    erg.seiten = int(seiten.size());
    return erg;
}

}  // namespace kulisso
