/*
 * Builds the cue sheet as a landscape A4 PDF: a table of cues, then a page for each stage plan
 * that is used or has elements. The production is first flattened into rows of ready text, and the
 * columns are chosen from those rows and the department asked for. Rows and columns then become
 * table cells, while plan pages are laid out from the production itself. All of it is handed to
 * one document object that writes the bytes. The work can run on a pool thread, because the
 * asynchronous entry point passes copies.
 */
#include "utils/berichte/cue_sheet_pdf.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/grundbuehne.h"
#include "models/scene.h"
#include "models/textbook.h"
#include "utils/dateien/dateiname.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <functional>

namespace kulisso {

namespace {

// The sheet's own colours.
const QColor kRot(0xE2, 0x4B, 0x4A);
const QColor kKopfFlaeche(0x1A, 0x1A, 0x18);
const QColor kBogenBand(0xF5, 0xF5, 0xF3);
const QColor kBogenGitter(0xD5, 0xD3, 0xCF);
const QColor kBogenGrau(0x66, 0x66, 0x66);
const QColor kPlanFlaeche(0xF8, 0xF8, 0xF6);
const QColor kBuehne(0xCC, 0xCC, 0xCC);

// Landscape A4 in points (1/72 inch), used to work out the room on a plan page. It has to agree
// with the page form `bauen` gives those pages.
constexpr qreal kQuerB = 841.89, kQuerH = 595.28;

// One printed table row, every field already text. An empty field means there is nothing to show,
// and `sammeln` relies on that to leave out columns no row fills.
struct CueZeile {
    QString szene, nummer, titel, fadeIn, fadeOut, delay, notizen, status, seite, plan, laenge, dauer, speed, ziel,
        bereitstellung, abgang, filter, verknuepft, stelle;
};

// A column: its head, its share of the table width and the function that makes its cell from a
// row. The function receives the row as an argument, so columns hold no reference to the rows.
struct Spalte {
    QString h;
    qreal flex;
    std::function<pdf::BlockPtr(const CueZeile&)> cell;
};

pdf::TextStil bogenStil(qreal pt, bool fett = false, QColor farbe = Qt::black) {
    pdf::TextStil s;
    s.groesse = pt;
    s.fett = fett;
    s.farbe = farbe;
    return s;
}

pdf::BlockPtr _cell(const QString& text, bool fett = false, QColor farbe = Qt::black, int maxZeilen = 0) {
    pdf::TextStil s = bogenStil(7, fett, farbe);
    s.maxZeilen = maxZeilen;
    return pdf::text(text, s);
}

pdf::BlockPtr _headerCell(const QString& text) { return pdf::text(text, bogenStil(8, true, Qt::white)); }

// The status code is both the printed text and the key for the colours, text colour first and fill
// second. A code that is not in the table is printed in dark grey on light grey.
pdf::BlockPtr _statusBadge(const QString& status) {
    static const QHash<QString, std::pair<QColor, QColor>> farben{
        {QStringLiteral("idee"), {QColor(0x63, 0x38, 0x06), QColor(0xFA, 0xC7, 0x75)}},
        {QStringLiteral("draft"), {QColor(0x0C, 0x44, 0x7C), QColor(0xB5, 0xD4, 0xF4)}},
        {QStringLiteral("fix"), {QColor(0x27, 0x50, 0x0A), QColor(0xC0, 0xDD, 0x97)}},
        {QStringLiteral("final"), {QColor(0x08, 0x50, 0x41), QColor(0x9F, 0xE1, 0xCB)}},
    };
    const auto f = farben.value(status, {QColor(0x33, 0x33, 0x33), QColor(0xDD, 0xDD, 0xDD)});
    pdf::BoxStil b;
    b.fuellung = f.second;
    b.radius = 4;
    b.innen = QMarginsF(4, 1.5, 4, 1.5);
    pdf::TextStil t = bogenStil(7, true, f.first);
    t.umbrechen = false;
    // The gap with a flex share takes up the rest of the row, so the coloured box need not fill
    // the cell.
    return pdf::zeile({pdf::box(pdf::text(status, t), b), pdf::luecke(0, 0, 1)});
}

QString textVon(const OrdMap<QString>& m, const QString& schluessel) { return m.value(schluessel); }

// The plan drawn from its elements into a box of bw × bh points. Plan y grows downward
// like the painter's, so a plan point (x, y) lands at (x·sx, y·sy).
void _drawStageElements(QPainter& p, const Grundbuehne& g, qreal bw, qreal bh) {
    const double kurz = g._baseShort();
    const double W = g.isPortrait() ? kurz : Grundbuehne::langeSeite;
    const double H = g.isPortrait() ? Grundbuehne::langeSeite : kurz;
    // Guards the two divisions below; a plan without extent draws nothing.
    if (W <= 0 || H <= 0) return;
    const qreal sx = bw / W, sy = bh / H;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBuehne, 1));
    p.setBrush(Qt::NoBrush);
    // The stage outline is fixed as fractions of a 700 × 420 drawing, whatever the plan holds. As
    // W·sx is just bw, a box 350 points wide gets a frame starting at x = 20 and 310 wide.
    p.drawRect(QRectF(40.0 / 700 * W * sx, 25.0 / 420 * H * sy, 620.0 / 700 * W * sx, 320.0 / 420 * H * sy));
    QHash<QString, bool> sichtbar;
    for (const StageLayer& l : g.layers) sichtbar.insert(l.id, l.visible);
    for (const StageElem& e : g.elems) {
        // An element whose layer id is not in the list counts as visible; only a layer that is
        // present and switched off hides its elements.
        if (!sichtbar.value(e.layerId, true)) continue;
        // The stored opacity is brought into 0 to 1, the range the alpha setters accept.
        const double deck = std::clamp(e.opacity, 0.0, 1.0);
        // `fromRgb` ignores any alpha in the stored colour, so transparency comes from the opacity
        // alone. An opacity of 0.5 gives the fill an alpha of 0.35 and the stroke 0.5.
        QColor fuell = QColor::fromRgb(QRgb(e.fillColor));
        fuell.setAlphaF(float(0.7 * deck));
        QColor strich = QColor::fromRgb(QRgb(e.strokeColor));
        strich.setAlphaF(float(deck));
        // The pen width is halved but not multiplied by sx or sy, so line thickness does not
        // follow the size of the box.
        p.setPen(QPen(strich, e.strokeWidth / 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(e.noFill ? QBrush(Qt::NoBrush) : QBrush(fuell));
        switch (e.type) {
        case StageElemType::rect:
        // An image element appears as a rectangle in its fill and stroke colours; its picture is
        // not drawn here.
        case StageElemType::image:
            // Position and size are optional values. A shape lacking one of them is left out, as
            // are circles and lines below.
            if (e.x && e.y && e.w && e.h) p.drawRect(QRectF(*e.x * sx, *e.y * sy, *e.w * sx, *e.h * sy));
            break;
        case StageElemType::circle:
            // Without a second radius the first serves for both, which gives a circle as long as
            // sx and sy are equal.
            if (e.cx && e.cy && e.rx) p.drawEllipse(QPointF(*e.cx * sx, *e.cy * sy), *e.rx * sx, e.ry.value_or(*e.rx) * sy);
            break;
        case StageElemType::line:
            if (e.x1 && e.y1 && e.x2 && e.y2) p.drawLine(QPointF(*e.x1 * sx, *e.y1 * sy), QPointF(*e.x2 * sx, *e.y2 * sy));
            break;
        case StageElemType::poly:
        case StageElemType::triangle:
        case StageElemType::star:
        case StageElemType::arrow:
        case StageElemType::arc: {
            if (!e.pts || e.pts->size() < 2) break;
            QPolygonF poly;
            bool ganz = true;
            for (const StagePunkt& pt : *e.pts) {
                const double* x = pt.find(QStringLiteral("x"));
                const double* y = pt.find(QStringLiteral("y"));
                // One point without x or y drops the whole shape, since joining the remaining
                // points would draw a different outline.
                if (!x || !y) {
                    ganz = false;
                    break;
                }
                poly << QPointF(*x * sx, *y * sy);
            }
            if (ganz) p.drawPolygon(poly);
            break;
        }
        // Text is not painted into the plan; `planSeite` prints it as labels under the drawing.
        case StageElemType::text:
            break;
        }
    }
    p.restore();
}

struct Gebaut {
    QList<CueZeile> zeilen;
    QList<Spalte> spalten;
};

// Fills the lookup tables first, then makes a row for each cue that passes the filters, in scene
// and cue order, and chooses the columns last, when the content of the rows is known.
Gebaut sammeln(const Production& pr, const CueSheetOptionen& o) {
    Gebaut g;
    const QString tagSchluessel = o.tag.value_or(QString()).trimmed().toLower();
    // Covers every cue before any filter applies, because a cue may link to one further on or to
    // one the filter leaves out.
    QHash<QString, QString> nummern;
    for (const Scene& s : pr.scenes)
        for (const Cue& c : s.cues) nummern.insert(c.id, c.displayNum());
    QHash<QString, int64_t> seiten;  // first prompt-book mark of a cue
    for (const TextbookMarker& m : pr.textbookMarkers)
        if (!m.cueId.isEmpty() && !seiten.contains(m.cueId)) seiten.insert(m.cueId, m.page);
    QHash<QString, QString> planNamen;
    // Of plans sharing an id the first one gives the name.
    for (const Grundbuehne& gb : pr.grundbuehnen)
        if (!planNamen.contains(gb.id)) planNamen.insert(gb.id, gb.name);

    for (const Scene& s : pr.scenes)
        for (const Cue& c : s.cues) {
            // Without a department in the options, cues of all departments pass.
            if (o.gewerk && *o.gewerk != c.gewerk) continue;
            if (!tagSchluessel.isEmpty()) {
                bool hat = false;
                for (const auto& [abschnitt, werte] : c.tagValues)
                    for (const QString& w : werte) hat = hat || w.toLower() == tagSchluessel;
                if (!hat) continue;
            }
            CueZeile z;
            z.szene = pdfSafe(s.title);
            z.nummer = pdfSafe(c.displayNum());
            z.titel = pdfSafe(c.title);
            // The sheet is German whatever the language, its figures with it.
            z.fadeIn = CueSheetPdf::_fmtFade(c.fadeIn, false);
            z.fadeOut = CueSheetPdf::_fmtFade(c.fadeOut, false);
            z.delay = CueSheetPdf::_fmtFade(c.fadeDelay, false);
            z.notizen = pdfSafe(c.notes);
            // Kept as the raw code, because `_statusBadge` looks its colours up by it.
            z.status = c.status;
            const auto seite = seiten.find(c.id);
            // Stored pages count from 0, so page 0 prints as "S.1". A negative page leaves the
            // field empty.
            if (seite != seiten.end() && *seite >= 0) z.seite = QStringLiteral("S.%1").arg(*seite + 1);
            // The cue's own plan goes before the plan of its scene. An id that no plan has gives
            // an empty name.
            const QString gb = c.gbId.isEmpty() ? s.gbId : c.gbId;
            if (!gb.isEmpty()) z.plan = pdfSafe(planNamen.value(gb));
            z.laenge = CueSheetPdf::_fmtLen(c.lengthMs);
            z.dauer = pdfSafe(textVon(c.props, QStringLiteral("dauer")));
            z.speed = pdfSafe(textVon(c.props, QStringLiteral("speed")));
            z.ziel = pdfSafe(textVon(c.props, QStringLiteral("ziel")));
            z.bereitstellung = pdfSafe(textVon(c.props, QStringLiteral("bereitstellung")));
            z.abgang = pdfSafe(textVon(c.props, QStringLiteral("abgang")));
            QStringList filter;
            for (const OrdMap<QString>& f : c.filters) {
                // Trimming removes the joining blank when one half is missing: an empty brand with
                // code "201" gives "201".
                const QString t = (textVon(f, QStringLiteral("brand")) + QLatin1Char(' ') + textVon(f, QStringLiteral("code"))).trimmed();
                if (!t.isEmpty()) filter << t;
            }
            if (!c.filterBrand.isEmpty()) {
                const QString t = (c.filterBrand + QLatin1Char(' ') + c.filterCode).trimmed();
                if (!t.isEmpty()) filter << t;
            }
            z.filter = pdfSafe(filter.join(QStringLiteral(", ")));
            QStringList verk;
            for (const QString& id : c.linkedCueIds)
                if (nummern.contains(id)) verk << nummern.value(id);
            z.verknuepft = pdfSafe(verk.join(QStringLiteral(", ")));
            z.stelle = pdfSafe(c.position);
            g.zeilen.append(z);
        }

    // Tells whether any collected row fills the given field. It sees only rows that passed the
    // filters, so the same production can give different columns for different options.
    const auto irgendein = [&](QString CueZeile::*feld) {
        for (const CueZeile& z : g.zeilen)
            if (!(z.*feld).isEmpty()) return true;
        return false;
    };
    const auto text = [](QString CueZeile::*feld, bool fett = false) {
        // Captured by value, since the returned function is stored in the column and runs after
        // this call has ended.
        return [feld, fett](const CueZeile& z) { return _cell(z.*feld, fett); };
    };
    // The sheet's heads and labels are German in both languages; so that a page speaks one
    // language, so are the few heads that have an English form elsewhere.
    QList<Spalte>& sp = g.spalten;
    // The flex numbers are weights against each other. With the three light columns and no
    // optional ones they add up to 9.4, so the title's 1.8 is about 19 percent of the width.
    sp << Spalte{QStringLiteral("Szene"), 1.6, text(&CueZeile::szene, true)}
       << Spalte{QStringLiteral("Cue #"), 0.7, text(&CueZeile::nummer, true)}
       << Spalte{QStringLiteral("Titel"), 1.8, text(&CueZeile::titel)};
    if (irgendein(&CueZeile::stelle)) sp << Spalte{QStringLiteral("Stelle"), 0.9, text(&CueZeile::stelle)};
    const QString gw = o.gewerk.value_or(QString());
    // The light columns also serve the sheet of all departments. A department code that matches
    // none of the branches gets just the common columns.
    if (!o.gewerk || gw == QLatin1String("licht")) {
        sp << Spalte{QStringLiteral("Fade In"), 0.6, text(&CueZeile::fadeIn)}
           << Spalte{QStringLiteral("Fade Out"), 0.6, text(&CueZeile::fadeOut)}
           << Spalte{QStringLiteral("Delay"), 0.6, text(&CueZeile::delay)};
        if (irgendein(&CueZeile::filter)) sp << Spalte{QStringLiteral("Filter"), 1.2, text(&CueZeile::filter)};
    } else if (gw == QLatin1String("audio") || gw == QLatin1String("video")) {
        sp << Spalte{QString::fromUtf8("Länge"), 0.9, text(&CueZeile::laenge)};
    } else if (gw == QLatin1String("technik")) {
        sp << Spalte{QStringLiteral("Dauer"), 0.8, text(&CueZeile::dauer)};
        if (irgendein(&CueZeile::speed)) sp << Spalte{QStringLiteral("Speed"), 0.8, text(&CueZeile::speed)};
        sp << Spalte{QStringLiteral("Ziel"), 1.2, text(&CueZeile::ziel)};
    } else if (gw == QLatin1String("requisiten")) {
        sp << Spalte{QStringLiteral("Bereitstellung"), 1.3, text(&CueZeile::bereitstellung)}
           << Spalte{QStringLiteral("Abgang"), 1.0, text(&CueZeile::abgang)};
    }
    if (irgendein(&CueZeile::verknuepft))
        sp << Spalte{QString::fromUtf8("Verknüpft"), 1.0, [](const CueZeile& z) { return _cell(z.verknuepft, false, kBogenGrau); }};
    // Notes are cut off after three lines, so that one long note cannot stretch its row without
    // limit.
    sp << Spalte{QStringLiteral("Go-Notizen"), 2.4, [](const CueZeile& z) { return _cell(z.notizen, false, Qt::black, 3); }}
       << Spalte{QStringLiteral("Status"), 0.6, [](const CueZeile& z) { return _statusBadge(z.status); }}
       << Spalte{QStringLiteral("Seite"), 0.5, text(&CueZeile::seite)};
    if (irgendein(&CueZeile::plan)) sp << Spalte{QString::fromUtf8("Grundbühne"), 1.4, text(&CueZeile::plan)};
    return g;
}

QString datum(const QDate& d) {
    // Day and month are padded to two digits: day 5 of month 3 starts with "05.03.".
    return QStringLiteral("%1.%2.%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

// The head of the first table page.
pdf::BlockPtr ersterKopf(const Production& pr, const QString& tagLabel, int gedruckt, const QDate& heute) {
    pdf::TextStil titel = bogenStil(18, true, kRot);
    titel.sperrung = 2;
    QList<pdf::BlockPtr> links{pdf::text(tagLabel.isEmpty() ? QStringLiteral("CUE-SHEET") : pdfSafe(tagLabel.toUpper()), titel),
                               pdf::text(pr.name, bogenStil(12, true))};
    if (!tagLabel.isEmpty())
        links << pdf::text(QStringLiteral("Nur Cues mit dem Tag \"") + pdfSafe(tagLabel) + QLatin1Char('"'), bogenStil(7, false, kBogenGrau));
    pdf::TextStil rechts = bogenStil(7, false, kBogenGrau);
    rechts.ausrichtung = pdf::Ausrichtung::Rechts;
    const pdf::BlockPtr rechtsBlock = pdf::spalte(
        {pdf::text(AppLocalizations::anzahlIn(gedruckt, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues")) + QStringLiteral(" · ") +
                       AppLocalizations::anzahlIn(pr.scenes.size(), QStringLiteral("%1 Szene"), QStringLiteral("%1 Szenen")),
                   rechts),
         pdf::text(QStringLiteral("Datum: ") + datum(heute), rechts)},
        2);
    QList<pdf::BlockPtr> chips;
    QColor blass = kRot;
    // An alpha of 21 out of 255 is about 8 percent, a pale tint the black chip text stays readable
    // on.
    blass.setAlpha(21);
    for (const Scene& s : pr.scenes) {
        pdf::BoxStil b;
        b.fuellung = blass;
        b.radius = 10;
        b.innen = QMarginsF(7, 2.5, 7, 2.5);
        pdf::TextStil t = bogenStil(7, true);
        t.umbrechen = false;
        chips << pdf::box(pdf::text(s.title + QStringLiteral(": %1Q").arg(s.cues.size()), t), b);
    }
    return pdf::spalte({pdf::zeile({pdf::mitFlex(pdf::spalte(links, 2), 1), pdf::mitFlex(rechtsBlock, 1)}),
                        pdf::umbruchZeile(chips, 4, 4), pdf::linie(2, kRot), pdf::luecke(6)},
                       6);
}

// The foot of every page: the maker at the left, the page number at the right.
pdf::BlockPtr fuss(int seite) {
    pdf::TextStil r = bogenStil(7, false, kBogenGrau);
    r.ausrichtung = pdf::Ausrichtung::Rechts;
    return pdf::spalte({pdf::luecke(6), pdf::zeile({pdf::mitFlex(pdf::text(QStringLiteral("Erstellt mit Kulisso"),
                                                                          bogenStil(7, false, kBogenGrau)),
                                                                1),
                                                    pdf::mitFlex(pdf::text(QStringLiteral("Seite %1").arg(seite), r), 1)})});
}

// Returns the blocks of one plan page, or an empty list for a plan that no cue uses and that has
// no elements; `bauen` then adds no page. The scale drawing gets the height that heading, labels
// and foot leave over.
QList<pdf::BlockPtr> planSeite(const Production& pr, const Grundbuehne& gb, const QMap<QString, QByteArray>& bilder) {
    QStringList nutzung;
    for (const Scene& s : pr.scenes) {
        QStringList nummern;
        for (const Cue& c : s.cues)
            if (c.gbId == gb.id || (c.gbId.isEmpty() && s.gbId == gb.id)) nummern << c.displayNum();
        if (!nummern.isEmpty()) nutzung << s.title + QStringLiteral(": ") + nummern.join(QStringLiteral(", "));
    }
    if (nutzung.isEmpty() && gb.elems.isEmpty()) return {};

    pdf::BoxStil quadrat;
    quadrat.fuellung = kRot;
    quadrat.radius = 3;
    pdf::TextStil name = bogenStil(14, true);
    name.sperrung = 1;
    name.umbrechen = false;
    QList<pdf::BlockPtr> oben{
        pdf::zeile({pdf::box(pdf::luecke(14, 14), quadrat), pdf::luecke(0, 6),
                    pdf::mitFlex(pdf::text(QStringLiteral("GRUNDBÜHNE: ") + gb.name.toUpper(), name), 1),
                    pdf::text(AppLocalizations::anzahlIn(gb.elems.size(), QStringLiteral("%1 Objekt"), QStringLiteral("%1 Objekte")) +
                                  QStringLiteral(" · ") +
                                  AppLocalizations::anzahlIn(gb.layers.size(), QStringLiteral("%1 Ebene"), QStringLiteral("%1 Ebenen")),
                              bogenStil(7, false, kBogenGrau))},
                   0, pdf::Senkrecht::Mitte),
        pdf::linie(1.5, kRot)};
    if (!nutzung.isEmpty()) {
        QList<pdf::BlockPtr> z{pdf::text(QStringLiteral("Verwendung:"), bogenStil(9, true))};
        for (const QString& n : nutzung) z << pdf::text(QStringLiteral("  - ") + n, bogenStil(8));
        oben << pdf::spalte(z, 2);
    }
    QList<pdf::BlockPtr> etiketten;
    for (const StageElem& e : gb.elems)
        if (e.type == StageElemType::text && e.text && !e.text->isEmpty()) {
            pdf::BoxStil b;
            b.rand = pdf::Rand{kBogenGitter, 1};
            b.radius = 4;
            b.innen = QMarginsF(5, 2, 5, 2);
            etiketten << pdf::box(pdf::text(pdfSafe(*e.text), bogenStil(7)), b);
        }
    // Null when there are no labels, so each later use tests it first.
    const pdf::BlockPtr unten = etiketten.isEmpty() ? nullptr : pdf::umbruchZeile(etiketten, 4, 4);

    // The box takes the height the other parts leave; they are measured on a device of
    // the writer's resolution.
    constexpr qreal rand = 28, abstand = 8;
    const qreal breite = kQuerB - 2 * rand;
    QImage messen(1, 1, QImage::Format_ARGB32);
    // 2835 dots per metre is 72 dots per inch, so one pixel of this device is one point.
    messen.setDotsPerMeterX(2835);
    messen.setDotsPerMeterY(2835);
    const pdf::BlockPtr kopf = pdf::spalte(oben, 6);
    // The foot is built here just to learn its height, so any page number will do.
    qreal belegt = kopf->hoehe(breite, &messen) + abstand + fuss(1)->hoehe(breite, &messen);
    if (unten) belegt += unten->hoehe(breite, &messen) + abstand;
    // The height left after margins, measured parts and 8 points of reserve. With 100 points taken
    // it is 595.28 − 56 − 100 − 8 = 431.28. The floor of 40 keeps the plan drawable when long
    // lists use up the page.
    const qreal platzH = std::max<qreal>(kQuerH - 2 * rand - belegt - 8, 40);
    const double verhaeltnis = gb.aspectRatio() > 0 ? gb.aspectRatio() : Grundbuehne::standardVerhaeltnis;
    QSizeF planGroesse(breite, breite / verhaeltnis);
    // Full width is tried first, and height limits it only if needed. At a ratio of 5:3 the width
    // 785.89 asks for a height of 471.5; with 431.28 available the plan becomes 718.8 × 431.28.
    if (planGroesse.height() > platzH) planGroesse = QSizeF(platzH * verhaeltnis, platzH);

    // Both a missing picture and bytes that cannot be decoded give a null image, and the plan is
    // then drawn from its elements.
    const QImage bild = bilder.contains(gb.id) ? QImage::fromData(bilder.value(gb.id)) : QImage();
    // The drawing function keeps its own copy of the plan, so it does not depend on the reference
    // passed in when it runs.
    const Grundbuehne plan = gb;
    const pdf::BlockPtr flaeche = pdf::leinwand(planGroesse, [plan, bild](QPainter& p, QSizeF g) {
        const QRectF r(QPointF(0, 0), g);
        p.fillRect(r, kPlanFlaeche);
        if (!bild.isNull()) {
            // The picture is fitted whole into the box and centred, leaving bands of the
            // background where the proportions differ.
            const QSizeF s = QSizeF(bild.size()).scaled(g, Qt::KeepAspectRatio);
            p.drawImage(QRectF((g.width() - s.width()) / 2, (g.height() - s.height()) / 2, s.width(), s.height()), bild);
        } else {
            _drawStageElements(p, plan, g.width(), g.height());
        }
        p.setPen(QPen(kBogenGitter, 1));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen width, so that the whole line lies inside the box.
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    // Equal gaps on both sides centre the plan; they are 0 when it takes the full width.
    const qreal seitlich = (breite - planGroesse.width()) / 2;
    QList<pdf::BlockPtr> aus{kopf, pdf::luecke(abstand / 2),
                             pdf::zeile({pdf::luecke(0, seitlich), flaeche, pdf::luecke(0, seitlich)})};
    if (unten) aus << pdf::luecke(abstand) << unten;
    return aus;
}

}  // namespace

QString CueSheetPdf::_fmtFade(std::optional<double> s, bool englisch) {
    if (!s) return QStringLiteral("-");
    // The finite and size checks come before the cast, because converting a double outside the
    // integer's range is undefined. So 3.0 gives "3s", while 2.5 goes to the one-decimal form
    // below.
    if (std::isfinite(*s) && *s == std::floor(*s) && std::abs(*s) < 1e15)
        return QString::number(static_cast<long long>(*s)) + QLatin1Char('s');
    return zahlFestSchreiben(*s, englisch, 1) + QLatin1Char('s');
}

// Gives minutes and seconds, with the rest of a second dropped: 125,999 ms is "02:05". Minutes run
// on past an hour, so 3,600,000 ms is "60:00". Zero and negative lengths give an empty text, which
// can also make the column count as unfilled.
QString CueSheetPdf::_fmtLen(int64_t ms) {
    if (ms < 1) return {};
    return QStringLiteral("%1:%2")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
}

QString CueSheetPdf::titel(const Production& pr, const CueSheetOptionen& o) {
    const QString tag = o.tag.value_or(QString()).trimmed();
    if (tag.isEmpty()) return QStringLiteral("Cue-Sheet · ") + pr.name;
    return QStringLiteral("Cue-Sheet · ") + tagAnzeige(tag) + QStringLiteral(" · ") + pr.name;
}

QString CueSheetPdf::dateiname(const Production& pr) {
    // `replace` changes the string it is called on, so it works on a copy of the constant name.
    return erlaubterDateiname(QStringLiteral("Cue-Sheet_") + QString(pr.name).replace(QLatin1Char(' '), QLatin1Char('_')) +
                              QStringLiteral(".pdf"));
}

QStringList CueSheetPdf::spaltenKoepfe(const Production& pr, const CueSheetOptionen& o) {
    QStringList aus;
    // Goes through the full collection, since the optional columns depend on what the rows
    // contain.
    for (const Spalte& s : sammeln(pr, o).spalten) aus << s.h;
    return aus;
}

QByteArray CueSheetPdf::bauen(const Production& pr, const QMap<QString, QByteArray>& bilder, const CueSheetOptionen& o,
                              const QDate& heute) {
    const Gebaut g = sammeln(pr, o);
    // The label shows the tag as the user meant it, without the blanks around it.
    const QString tag = o.tag.value_or(QString()).trimmed();
    const QString tagLabel = tag.isEmpty() ? QString() : tagAnzeige(tag);

    pdf::Dokument d;
    d.titel = titel(pr, o);
    d.autor = QStringLiteral("Kulisso");
    // Without rows the document is a single centred note and returns here, with no table, page
    // head, foot or plan pages.
    if (g.zeilen.isEmpty()) {
        d.formen = {pdf::Seitenform{QPageSize(QPageSize::A4), true, QMarginsF(32, 32, 32, 32)}};
        pdf::TextStil t = bogenStil(12, false, kBogenGrau);
        t.ausrichtung = pdf::Ausrichtung::Mitte;
        const QString notiz = tagLabel.isEmpty()
                                  ? QStringLiteral("Keine Cues vorhanden.")
                                  : pdfSafe(QStringLiteral("Kein Cue mit dem Tag \"") + tagLabel + QStringLiteral("\"."));
        d.inhalt = {pdf::luecke(220), pdf::text(notiz, t)};
        return d.alsPdf();
    }

    pdf::Tabelle t;
    t.gitter = pdf::Rand{kBogenGitter, 1};
    pdf::TabellenZeile kopf;
    kopf.kopf = true;
    kopf.fuellung = kKopfFlaeche;
    // Column widths, heads and the cells of each row all follow the order of `g.spalten`; this is
    // what keeps a cell under its own head.
    for (const Spalte& s : g.spalten) {
        t.spalten.append(pdf::TabellenSpalte{0, s.flex});
        kopf.zellen << _headerCell(s.h);
    }
    t.zeilen << kopf;
    for (qsizetype i = 0; i < g.zeilen.size(); ++i) {
        pdf::TabellenZeile z;
        // The first row is white and every second one shaded.
        z.fuellung = i % 2 == 1 ? kBogenBand : QColor(Qt::white);
        for (const Spalte& s : g.spalten) z.zellen << s.cell(g.zeilen[i]);
        t.zeilen << z;
    }
    // The first page form belongs to the table section. Each plan page below adds its section and
    // its form together, so the two lists stay in step.
    d.formen = {pdf::Seitenform{QPageSize(QPageSize::A4), true, QMarginsF(24, 24, 24, 24)}};
    d.inhalt = {pdf::tabelle(std::move(t))};

    const pdf::BlockPtr erster = ersterKopf(pr, tagLabel, int(g.zeilen.size()), heute);
    pdf::TextStil weiter = bogenStil(10, true, kRot);
    weiter.ausrichtung = pdf::Ausrichtung::Mitte;
    const pdf::BlockPtr folgeKopf =
        pdf::spalte({pdf::text(QStringLiteral("CUE-SHEET · ") + pr.name + QStringLiteral(" (Forts.)"), weiter), pdf::luecke(6)});
    d.kopf = [erster, folgeKopf](const pdf::SeitenKontext& k) -> pdf::BlockPtr {
        // Section 0 is the table. Plan pages get no running head, as their heading is part of
        // their content.
        if (k.abschnitt != 0) return nullptr;
        return k.seite == 1 ? erster : folgeKopf;
    };
    d.fuss = [](const pdf::SeitenKontext& k) { return fuss(k.seite); };
    for (const Grundbuehne& gb : pr.grundbuehnen) {
        QList<pdf::BlockPtr> seite = planSeite(pr, gb, bilder);
        if (seite.isEmpty()) continue;
        d.weitereAbschnitte << seite;
        d.formen << pdf::Seitenform{QPageSize(QPageSize::A4), true, QMarginsF(28, 28, 28, 28)};
    }
    return d.alsPdf();
}

// Runs `bauen` on a thread of Qt's global pool and delivers the bytes through the future. The date
// is also taken at the time of the call, so a wait in the queue past midnight does not change the
// sheet.
QFuture<QByteArray> CueSheetPdf::generate(const Production& production, const QMap<QString, QByteArray>& bilder,
                                          const CueSheetOptionen& optionen) {
    // Copied here: the document is built from the production as it was when asked for.
    return QtConcurrent::run([p = production, bilder, optionen, heute = QDate::currentDate()] {
        return bauen(p, bilder, optionen, heute);
    });
}

}  // namespace kulisso
