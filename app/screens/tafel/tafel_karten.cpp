/*
 * Paints the file, PDF, reference and headed cards of the board and fixes where their buttons lie.
 * Painters and button functions take the same card size and count from the card's upper left
 * corner, so a hit test with that size meets what was painted. A reference is resolved first by
 * verweisAnzeige, whose answer then goes into verweisKarteMalen. What the painters show comes in
 * through their parameters, and they leave pen, brush and font of the painter changed. Only
 * textMitBlende keeps something between calls, its memory of which texts run over.
 */
#include "screens/tafel/tafel_karten.h"

#include "l10n/app_localizations.h"
#include "models/checkliste.h"
#include "models/production.h"
#include "models/scene.h"
#include "models/termine.h"
#include "providers/app_state.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Glyphs of the icon font used only by these cards.
constexpr Icon kDateiIcon{0xe24d};       // a plain file
constexpr Icon kPraesentation{0xe41b};   // a slideshow screen
constexpr Icon kArchiv{0xeb2c};          // a zipped folder
constexpr Icon kOeffnen{0xe89e};         // open in new
constexpr Icon kHinspringen{0xe5c8};     // a forward arrow
constexpr Icon kKalender{0xe878};        // a calendar page

QColor neutralRand(bool dunkel) { return dunkel ? QColor(0x3A, 0x3E, 0x48) : QColor(0xD6, 0xD3, 0xCC); }
QColor flaeche(bool dunkel) { return dunkel ? QColor(0x22, 0x25, 0x2C) : QColor(0xFA, 0xFA, 0xF8); }
QColor primaer(bool dunkel) { return dunkel ? QColor(0xF2, 0xF3, 0xF6) : QColor(0x1B, 0x1B, 0x1F); }
QColor blass(bool dunkel) { return dunkel ? QColor(0x8A, 0x90, 0x9C) : QColor(0x8A, 0x87, 0x80); }

// Starts from the painter's font, so the family is inherited and only size and weight change.
QFont schrift(const QPainter& p, double groesse, QFont::Weight gewicht) {
    QFont f = p.font();
    f.setPointSizeF(groesse);
    f.setWeight(gewicht);
    return f;
}

// One line, cut with an ellipsis.
void zeile(QPainter& p, const QRectF& r, const QString& text, const QFont& f, QColor c, int flags = Qt::AlignVCenter) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags | Qt::AlignLeft, QFontMetricsF(f).elidedText(text, Qt::ElideRight, r.width()));
}

void rahmen(QPainter& p, QSizeF g, QColor rand, bool dunkel) {
    p.setPen(QPen(rand, 1.5));
    p.setBrush(flaeche(dunkel));
    p.drawRoundedRect(QRectF(QPointF(0.75, 0.75), g - QSizeF(1.5, 1.5)), 10, 10);
}

}  // namespace

// The other kinds leave the switch and get the plain file icon. Icon, colour and name each have
// their own switch, so a new kind needs an entry in all three.
Icon dateiSorteIcon(DateiSorte s) {
    switch (s) {
    case DateiSorte::text: return ic::description;
    case DateiSorte::tabelle: return ic::table_chart;
    case DateiSorte::praesentation: return kPraesentation;
    case DateiSorte::ton: return ic::music_note;
    case DateiSorte::video: return ic::movie;
    case DateiSorte::archiv: return kArchiv;
    case DateiSorte::sonstige: break;
    }
    return kDateiIcon;
}

QColor dateiSorteFarbe(DateiSorte s) {
    switch (s) {
    case DateiSorte::text: return QColor::fromRgba(0xFF5B9BF0);
    case DateiSorte::tabelle: return QColor::fromRgba(0xFF5DBB76);
    case DateiSorte::praesentation: return QColor::fromRgba(0xFFE8914A);
    case DateiSorte::ton: return QColor::fromRgba(0xFFB07CE8);
    case DateiSorte::video: return QColor::fromRgba(0xFFEF6464);
    case DateiSorte::archiv: return QColor::fromRgba(0xFFB0A48A);
    case DateiSorte::sonstige: break;
    }
    return QColor::fromRgba(0xFF9AA3B2);
}

QString dateiSorteName(const AppLocalizations& l, DateiSorte s) {
    switch (s) {
    case DateiSorte::text: return l.waehle(QStringLiteral("Textdokument"), QStringLiteral("Document"));
    case DateiSorte::tabelle: return l.waehle(QStringLiteral("Tabelle"), QStringLiteral("Spreadsheet"));
    case DateiSorte::praesentation: return l.waehle(QStringLiteral("Präsentation"), QStringLiteral("Presentation"));
    case DateiSorte::ton: return l.waehle(QStringLiteral("Ton"), QStringLiteral("Audio"));
    case DateiSorte::video: return QStringLiteral("Video");
    case DateiSorte::archiv: return l.waehle(QStringLiteral("Archiv"), QStringLiteral("Archive"));
    case DateiSorte::sonstige: break;
    }
    return l.waehle(QStringLiteral("Datei"), QStringLiteral("File"));
}

// The button takes 30 percent of the card's width, but between 40 and 96, and sits 12 from the
// right edge at mid height. A card of 240 by 64 gets 72 by 32 at (156, 16); at a width of 100 it
// is 40 wide, at 400 it is 96.
QRectF dateiKarteKnopf(QSizeF g) {
    const double b = std::min(96.0, std::max(40.0, g.width() * 0.3));
    return QRectF(g.width() - 12 - b, g.height() / 2 - 16, b, 32);
}

void dateiKarteMalen(QPainter& p, QSizeF g, const TafelElement& e, std::optional<bool> vorhanden, QColor akzent,
                     bool knopfUnterMaus, bool dunkel, const AppLocalizations& l) {
    const DateiSorte sorte = dateiSorte(e.datei);
    const QColor farbe = dateiSorteFarbe(sorte);
    rahmen(p, g, neutralRand(dunkel), dunkel);
    // The icon square shrinks with a low card to keep 8 above and below: at a height of 50 it is
    // 34 instead of 44.
    const double kante = std::min(44.0, g.height() - 16);
    const QRectF icon(12, (g.height() - kante) / 2, kante, kante);
    QColor hauch = farbe;
    hauch.setAlphaF(0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(hauch);
    p.drawRoundedRect(icon, 8, 8);
    zeichneIcon(p, icon, dateiSorteIcon(sorte), farbe, kante * 0.55);

    const QRectF knopf = dateiKarteKnopf(g);
    const double links = icon.right() + 10;
    // On a narrow card icon and button leave no room. At 100 by 60 the text would start at 66 and
    // end at 40, so its width is held at 0 instead of turning negative.
    const QRectF mitte(links, 8, std::max(0.0, knopf.left() - 8 - links), g.height() - 16);
    // A title given by the user goes before the file's name.
    const QString titel = e.text.isEmpty() ? QFileInfo(e.datei).fileName() : e.text;
    zeile(p, QRectF(mitte.left(), mitte.center().y() - 20, mitte.width(), 20), titel, schrift(p, 13, QFont::Bold),
          primaer(dunkel));
    const QFont klein = schrift(p, 11, QFont::Normal);
    const QString name = dateiSorteName(l, sorte);
    const QRectF detail(mitte.left(), mitte.center().y() + 1, mitte.width(), 18);
    // The optional has three states, and only a known false equals false here. While the answer is
    // still open the card shows the plain kind and no warning.
    if (vorhanden == false) {
        const QString trenner = name + QStringLiteral(" · ");
        zeile(p, detail, trenner, klein, blass(dunkel));
        // The line has two colours, so the red part starts at the measured width of the grey one,
        // in the same font.
        const double w = QFontMetricsF(klein).horizontalAdvance(trenner);
        zeile(p, detail.adjusted(w, 0, 0, 0), l.waehle(QStringLiteral("Datei nicht gefunden"), QStringLiteral("File not found")),
              klein, QColor(0xC6, 0x28, 0x28));
    } else {
        zeile(p, detail, name, klein, blass(dunkel));
    }

    const QColor knopfFarbe = knopfUnterMaus ? akzent : blass(dunkel);
    p.setPen(QPen(knopfFarbe, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(knopf, 6, 6);
    const QRectF knopfIcon(knopf.left() + 4, knopf.top(), 24, knopf.height());
    zeichneIcon(p, knopfIcon, kOeffnen, knopfFarbe, 15);
    // The label gets what the icon leaves. On the narrowest button of 40 that is 8, so it is cut
    // down and the icon has to speak for itself.
    zeile(p, knopf.adjusted(28, 0, -4, 0), l.waehle(QStringLiteral("Öffnen"), QStringLiteral("Open")),
          schrift(p, 11, QFont::DemiBold), knopfFarbe);
}

// Rounds a width up to one of five steps, so nearby widths share one: 1000 gives 1400, 1400 stays,
// 5000 is held at 4000. Zero and negative widths land on 900.
int pdfStufeFuer(double breite) {
    for (const int stufe : {900, 1400, 2000, 2800, 4000})
        if (breite <= stufe) return stufe;  // false for NaN
    // Above the largest step, and a width that is no number.
    return 4000;
}

// Clamped while still 64 bits wide, so the narrowing to int cannot overflow. A count of 0 means
// the length is unknown and leaves the upper end open: page 7 stays 7 then, but becomes 5 in a
// document of 5 pages.
int pdfSeiteIn(int64_t seite, int seiten) {
    const int s = int(std::clamp<int64_t>(seite, 1, 1000000));
    return seiten > 0 ? std::clamp(s, 1, seiten) : s;
}

// The three buttons hang from the right edge, so a wider card gives its room to the title. Between
// back and forward 84 remain for the page number.
QRectF pdfKarteOeffnen(QSizeF g) { return QRectF(g.width() - 34, 3, 28, 28); }
QRectF pdfKarteVor(QSizeF g) { return QRectF(g.width() - 64, 3, 26, 28); }
QRectF pdfKarteZurueck(QSizeF g) { return QRectF(g.width() - 174, 3, 26, 28); }

// The layers build on each other: head and page inside the rounded clip, then the head's icons and
// text, and the border last so that it lies over the page.
void pdfKarteMalen(QPainter& p, QSizeF g, const TafelElement& e, const PdfKartenInhalt& inhalt, QColor akzent,
                   bool dunkel, const AppLocalizations& l) {
    p.save();
    QPainterPath form;
    form.addRoundedRect(QRectF(QPointF(), g), 8, 8);
    // The clip keeps head and page out of the rounded corners. It has to be gone again before the
    // border, whose stroke it would trim.
    p.setClipPath(form);
    p.fillRect(QRectF(0, 0, g.width(), kKartenKopf), flaeche(dunkel));
    // The page is on white in both themes, as on paper.
    const QRectF seite(0, kKartenKopf, g.width(), std::max(0.0, g.height() - kKartenKopf));
    p.fillRect(seite, Qt::white);
    // With neither a picture nor a missing file the page stays blank white, so a picture still to
    // come does not look like an error.
    if (inhalt.bild && !inhalt.bild->isNull()) {
        QSizeF s = inhalt.bild->size();
        // The whole page is fitted in and centred: a picture of 1000 by 1400 in a space of 300 by
        // 300 is drawn about 214 by 300.
        s.scale(seite.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(seite.center() - QPointF(s.width(), s.height()) / 2, s), *inhalt.bild);
    } else if (inhalt.fehlt) {
        p.setFont(schrift(p, 12, QFont::Normal));
        p.setPen(QColor(0x8A, 0x87, 0x80));
        p.drawText(seite, Qt::AlignCenter, l.waehle(QStringLiteral("Datei nicht gefunden"), QStringLiteral("File not found")));
    }
    p.restore();

    zeichneIcon(p, QRectF(8, 5, 24, 24), ic::picture_as_pdf, akzent, 18);
    // The right limit of the title. On a card 300 wide it is 262, and with the page arrows present
    // it drops to 122.
    double rechts = pdfKarteOeffnen(g).left() - 4;
    if (inhalt.seiten > 1) {
        const int n = inhalt.seiten;
        // The number shown is held inside the document, even where the stored page lies beyond its
        // end.
        const int s = pdfSeiteIn(e.seite, n);
        const QColor aktiv = primaer(dunkel);
        QColor matt = blass(dunkel);
        matt.setAlphaF(0.45);
        // The arrows step from the stored page, which may lie beyond the end.
        zeichneIcon(p, pdfKarteZurueck(g), ic::chevron_left, e.seite > 1 ? aktiv : matt, 20);
        zeichneIcon(p, pdfKarteVor(g), ic::chevron_right, e.seite < n ? aktiv : matt, 20);
        const QString zs = QString::number(s), zn = QString::number(n);
        const QRectF text(pdfKarteZurueck(g).right(), 0, pdfKarteVor(g).left() - pdfKarteZurueck(g).right(), kKartenKopf);
        const QFont klein = schrift(p, 10, QFont::Normal);
        p.setFont(klein);
        p.setPen(blass(dunkel));
        p.drawText(text, Qt::AlignCenter,
                   QFontMetricsF(klein).elidedText(l.waehle(QStringLiteral("Seite ") + zs + QStringLiteral(" von ") + zn,
                                                            QStringLiteral("Page ") + zs + QStringLiteral(" of ") + zn),
                                                   Qt::ElideRight, text.width()));
        rechts = pdfKarteZurueck(g).left() - 4;
    }
    zeile(p, QRectF(38, 0, std::max(0.0, rechts - 38), kKartenKopf), e.text, schrift(p, 12, QFont::DemiBold),
          primaer(dunkel));
    zeichneIcon(p, pdfKarteOeffnen(g), kOeffnen, blass(dunkel), 17);

    p.setPen(QPen(neutralRand(dunkel), 1));
    p.drawLine(QPointF(0, kKartenKopf), QPointF(g.width(), kKartenKopf));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(neutralRand(dunkel), 1.5));
    p.drawRoundedRect(QRectF(QPointF(0.75, 0.75), g - QSizeF(1.5, 1.5)), 8, 8);
}

// Begins with the answer for a lost target and replaces it only on a hit. No open production, an
// unknown kind of target and a deleted target thus all end in the same card. The target is looked
// up at each call, so a new title shows at the next one.
VerweisAnzeige verweisAnzeige(AppState& s, const TafelElement& e, const AppLocalizations& l) {
    VerweisAnzeige a;
    a.icon = ic::link;
    a.titel = l.waehle(QStringLiteral("Gibt es nicht mehr"), QStringLiteral("No longer there"));
    const Production* prod = s.currentProduction();
    if (!prod) return a;
    const auto gefunden = [&a](Icon icon, QString titel, QString detail) {
        a.gefunden = true;
        a.icon = icon;
        a.titel = std::move(titel);
        a.detail = std::move(detail);
    };
    if (e.ziel == u"cue") {
        // An untitled cue shows its number as the title. The scene may be missing, and the detail
        // is then the number alone.
        if (const auto ort = s.findCue(e.bezug); ort && ort->cue) {
            const Cue& c = *ort->cue;
            gefunden(ic::flag, c.title.isEmpty() ? c.displayNum() : c.title,
                     c.displayNum() + (ort->scene ? QStringLiteral(" · ") + ort->scene->title : QString()));
        }
    } else if (e.ziel == u"szene") {
        for (const Scene& sc : prod->scenes)
            if (sc.id == e.bezug) {
                gefunden(ic::theater_comedy, sc.title, l.waehle(QStringLiteral("Szene"), QStringLiteral("Scene")));
                break;
            }
    } else if (e.ziel == u"termin") {
        for (const ScheduleEntry& t : prod->schedule)
            if (t.id == e.bezug) {
                QStringList teile;
                // Empty parts are left out before joining, so an entry without a time shows date
                // and place with one separator between them.
                for (const QString& x : {t.date, t.time, t.location})
                    if (!x.isEmpty()) teile << x;
                gefunden(kKalender, t.title, teile.join(QStringLiteral(" · ")));
                break;
            }
    } else if (e.ziel == u"checkliste") {
        for (const Checklist& c : prod->checklists)
            if (c.id == e.bezug) {
                qsizetype erledigt = 0;
                // Counts afresh from the items, so the card follows the list: two done out of five
                // reads as 2 of 5.
                for (const ChecklistItem& i : c.items) erledigt += i.done ? 1 : 0;
                const QString zahl = QString::number(erledigt);
                const QString alle = QString::number(c.items.size());
                gefunden(ic::checklist, c.name,
                         l.waehle(zahl + QStringLiteral(" von ") + alle + QStringLiteral(" erledigt"),
                                  zahl + QStringLiteral(" of ") + alle + QStringLiteral(" done")));
                break;
            }
    }
    return a;
}

QRectF verweisKarteKnopf(QSizeF g) { return QRectF(g.width() - 44, g.height() / 2 - 16, 32, 32); }

// A found target is painted in the element's colour with a jump button. A lost one turns to
// neutral tones and has no button, which matches the press that then only takes the card.
void verweisKarteMalen(QPainter& p, QSizeF g, const TafelElement& e, const VerweisAnzeige& a, bool dunkel) {
    // The stored colour is 64 bits wide; its lower 32 are read as alpha, red, green and blue.
    const QColor farbe = QColor::fromRgba(QRgb(uint32_t(e.farbe)));
    rahmen(p, g, a.gefunden ? farbe : neutralRand(dunkel), dunkel);
    const QRectF icon(12, g.height() / 2 - 14, 28, 28);
    zeichneIcon(p, icon, a.icon, a.gefunden ? farbe : blass(dunkel), 24);
    // Without the button the text may use its room: on a card 300 wide it ends at 288 instead of
    // 250.
    const double rechts = a.gefunden ? verweisKarteKnopf(g).left() - 6 : g.width() - 12;
    const QRectF text(icon.right() + 10, 8, std::max(0.0, rechts - icon.right() - 10), g.height() - 16);
    const QFont fett = schrift(p, 13, QFont::Bold);
    // Without a detail the title is centred over the full height. Otherwise the two lines sit just
    // above and below the middle.
    if (a.detail.isEmpty()) {
        zeile(p, text, a.titel, fett, a.gefunden ? primaer(dunkel) : blass(dunkel));
    } else {
        zeile(p, QRectF(text.left(), text.center().y() - 20, text.width(), 20), a.titel, fett,
              a.gefunden ? primaer(dunkel) : blass(dunkel));
        zeile(p, QRectF(text.left(), text.center().y() + 1, text.width(), 18), a.detail, schrift(p, 11, QFont::Normal),
              blass(dunkel));
    }
    if (a.gefunden) zeichneIcon(p, verweisKarteKnopf(g), kHinspringen, farbe, 20);
}

// Paints only ground, head and border; the space below the head is left as plain surface for the
// card's content.
void kopfKarteMalen(QPainter& p, QSizeF g, QColor akzent, Icon icon, const QString& titel, bool dunkel) {
    p.save();
    QPainterPath form;
    form.addRoundedRect(QRectF(QPointF(), g), 10, 10);
    p.setClipPath(form);
    p.fillRect(QRectF(QPointF(), g), flaeche(dunkel));
    QColor hauch = akzent;
    hauch.setAlphaF(0.16);
    // The head is a thin tint of the accent laid over the surface, so it suits both themes and
    // must be filled after it.
    p.fillRect(QRectF(0, 0, g.width(), kKartenKopf), hauch);
    p.restore();
    zeichneIcon(p, QRectF(10, 5, 24, 24), icon, akzent, 18);
    zeile(p, QRectF(40, 0, std::max(0.0, g.width() - 50), kKartenKopf), titel, schrift(p, 13, QFont::Bold), primaer(dunkel));
    p.setPen(QPen(akzent, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(QPointF(0.75, 0.75), g - QSizeF(1.5, 1.5)), 10, 10);
}

// Draws with the font and pen the caller has set. grund must be the colour the text stands on,
// because the fade is painted over the text in it.
void textMitBlende(QPainter& p, const QRectF& r, const QString& text, int flags, QColor grund) {
    p.drawText(r, flags | Qt::TextWordWrap, text);
    // Whether the text runs over is remembered by text, font and box, so a board of many
    // notes lays each text out once more only when one of them changes.
    static QHash<QString, bool> ueberlauf;
    const QFont& f = p.font();
    // The text comes last in the key: the fields before it are numbers, so a bar inside the text
    // cannot be taken for a separator. Sizes are rounded to a tenth, which lets minute differences
    // share an entry.
    const QString schluessel = QString::number(r.width(), 'f', 1) + u'|' + QString::number(r.height(), 'f', 1) + u'|' +
                               QString::number(f.pointSizeF()) + u'|' + QString::number(f.weight()) + u'|' +
                               QString::number(flags) + u'|' + text;
    auto it = ueberlauf.constFind(schluessel);
    if (it == ueberlauf.constEnd()) {
        // Emptied whole at the limit and before the insertion, so the new iterator stays valid.
        // The price is one new layout for each text still in use.
        if (ueberlauf.size() > 20000) ueberlauf.clear();
        const QRectF bedarf = QFontMetricsF(f).boundingRect(r, flags | Qt::TextWordWrap, text);
        // Half a point of tolerance absorbs rounding: in a box 100 high a text of 100.4 still
        // fits, one of 101 gets the fade.
        it = ueberlauf.insert(schluessel, bedarf.height() > r.height() + 0.5);
    }
    if (!*it) return;
    // The last two lines fade into the ground.
    const double hoehe = std::min(r.height(), 2.0 * QFontMetricsF(p.font()).lineSpacing());
    // With a line spacing of 16 and a lower edge at 200 the fade runs from 168 to 200. In a box
    // lower than two lines it covers the full height and no more.
    QLinearGradient blende(0, r.bottom() - hoehe, 0, r.bottom());
    // Both ends share the ground's colour and differ only in opacity, so the fade brings in no
    // foreign tone.
    QColor klar = grund;
    klar.setAlpha(0);
    blende.setColorAt(0, klar);
    blende.setColorAt(1, grund);
    p.fillRect(QRectF(r.left(), r.bottom() - hoehe, r.width(), hoehe), blende);
}

}  // namespace kulisso
