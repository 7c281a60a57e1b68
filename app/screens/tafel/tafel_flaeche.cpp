// The whiteboard's canvas, painted: each card by its kind, the kept pictures of cards and
// of the dot grid, and the layers over them (connectors, guides, drafts, the selection
// frame, the veil for dropped files, the empty board).

#include "screens/tafel/tafel_flaeche.h"

#include "screens/tafel/tafel_intern.h"
#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/tafel/tafel_karten.h"
#include "views/stil/icons.h"
#include "views/module/modul_vokabular.h"
#include "utils/tafel/tafel_verbinder.h"
#include "utils/tafel/tafel_zeichnen.h"
#include "views/stil/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kulisso {

// ---- The canvas ----------------------------------------------------------------------------

QRectF schlossKasten(const QRectF& schirm) { return QRectF(schirm.right() - 22, schirm.top() + 4, 18, 18); }

namespace {

// A kind that is not listed comes back as its raw name, so the card still has something to show as
// its heading.
QString artTitel(const AppLocalizations& l, const QString& art) {
    if (art == u"pdf") return QStringLiteral("PDF");
    if (art == u"datei") return l.waehle(QStringLiteral("Datei"), QStringLiteral("File"));
    if (art == u"grundbuehne") return l.waehle(QStringLiteral("Grundbühne"), QStringLiteral("Stage layout"));
    if (art == u"modul") return l.waehle(QStringLiteral("Modul"), QStringLiteral("Module"));
    if (art == u"fachplan") return l.waehle(QStringLiteral("Liste"), QStringLiteral("List"));
    if (art == u"verweis") return l.waehle(QStringLiteral("Verweis"), QStringLiteral("Link"));
    if (art == u"kosten") return l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost sheet"));
    return art;
}

}  // namespace

// Returns the card's box in board coordinates as it looks during a gesture: the stored box, moved
// by the drag and its snap if the card is selected and unlocked, and given the new size while it
// is being resized. The stored element stays untouched, so anything that must match the picture on
// screen has to ask here and not tafelKasten.
QRectF TafelFlaeche::kastenJetzt(const TafelElement& e) const {
    QRectF k = tafelKasten(e);
    if (t_->geste_ == TafelFlaechenSteuerung::Geste::verschieben && t_->auswahlIds_.contains(e.id) && !e.gesperrt)
        k.translate(t_->zugVersatz_ + t_->fang_);
    // A running resize goes through tafelBegrenzt, so the preview keeps the same bounds the cost
    // sheet gets at rest. Both branches change the size alone; the top left corner stays where the
    // drag put it.
    if (t_->groesseId_ == e.id && t_->groesseNeu_)
        k.setSize(tafelBegrenzt(e, *t_->groesseNeu_, t_->festesVerhaeltnis(e)));
    else if (e.art == u"kosten")
        k.setSize(tafelBegrenzt(e, k.size()));
    return k;
}

// Paints one card in its own coordinates, with (0, 0) at its top left and lengths in board units.
// malen and gepuffertMalen have already moved and scaled the painter and pass a box at the origin,
// so k says nothing here about the card's place on the board. Fonts, pens and clips may change
// freely because the outer save and restore bracket them.
void TafelFlaeche::karteMalen(QPainter& p, const TafelElement& e, const QRectF& k) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QColor farbe = tafelArgb(e.farbe);
    const QSizeF g = k.size();
    // While a card is being written in, the kinds with editable text leave that text out and paint
    // the rest.
    const bool schreibt = t_->bearbeitetId_ == e.id;
    p.save();
    p.translate(k.topLeft());
    const auto textIn = [&p](const QRectF& r, const QString& text, QColor c, double groesse, int gewicht, int flags) {
        QFont f = p.font();
        // QFont refuses point sizes of zero or less, so the size is held at 1 or more.
        f.setPointSizeF(std::max(groesse, 1.0));
        f.setWeight(QFont::Weight(gewicht));
        p.setFont(f);
        p.setPen(c);
        p.drawText(r, flags | Qt::TextWordWrap, text);
    };
    // Text that runs past its card fades out at the bottom into what lies under it.
    const QColor tafelGrund = AppTheme::dunkel ? QColor(0x1A, 0x1B, 0x1E) : QColor(0xF7, 0xF6, 0xF3);
    // The fade needs the colour that lies under the text: a note passes its own paper, while free
    // text and shapes pass the board's ground, since they have no fill to fade into.
    const auto textBlende = [&p](const QRectF& r, const QString& text, QColor c, double groesse, int gewicht, int flags,
                                 QColor grund) {
        QFont f = p.font();
        f.setPointSizeF(std::max(groesse, 1.0));
        f.setWeight(QFont::Weight(gewicht));
        p.setFont(f);
        p.setPen(c);
        textMitBlende(p, r, text, flags, grund);
    };
    // The margins are 10 at the sides and 8 above and below, so a card of 200 by 100 leaves 180 by
    // 84 for text.
    const QRectF innen = QRectF(QPointF(), g).adjusted(10, 8, -10, -8);
    const QString art = e.art;
    if (art == u"notiz") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        // The shadow reaches 2 to the right of the box and 3 below it. The margin in
        // gepuffertMalen has to cover that, or kept pictures would cut it off.
        p.drawRoundedRect(QRectF(QPointF(2, 3), g), 4, 4);
        p.setBrush(farbe);
        p.drawRoundedRect(QRectF(QPointF(), g), 4, 4);
        const QColor sc = tafelSchriftAuf(e.farbe);
        if (!schreibt) {
            if (e.text.isEmpty()) {
                QColor blass = sc;
                blass.setAlphaF(0.45);
                textIn(innen, l.waehle(QStringLiteral("Doppelklick zum Schreiben"), QStringLiteral("Double-click to write")),
                       blass, tafelSchriftGroesse(e), 400, Qt::AlignLeft | Qt::AlignTop);
            } else {
                textBlende(innen, e.text, sc, tafelSchriftGroesse(e), 400, Qt::AlignLeft | Qt::AlignTop, farbe);
            }
        }
    } else if (art == u"text") {
        if (!schreibt) {
            if (e.text.isEmpty())
                textIn(QRectF(QPointF(), g),
                       l.waehle(QStringLiteral("Doppelklick zum Schreiben"), QStringLiteral("Double-click to write")),
                       QColor(128, 128, 128), tafelSchriftGroesse(e), 400, Qt::AlignLeft | Qt::AlignTop);
            else
                textBlende(QRectF(QPointF(), g), e.text, farbe, tafelSchriftGroesse(e), 600, Qt::AlignLeft | Qt::AlignTop,
                           tafelGrund);
        }
    } else if (art == u"bild") {
        // The lookup has three outcomes: an entry with a picture is drawn, an entry with a null
        // picture means the file could not be had, and no entry means it has yet to be asked for.
        // constFind is used because it adds no entry, which would turn the third case into the
        // second.
        const auto bild = t_->bilder_.constFind(e.datei);
        if (bild != t_->bilder_.constEnd() && !bild->isNull()) {
            // The picture is fitted whole and centred. One of 400 by 300 in a card of 200 by 200
            // becomes 200 by 150, with 25 free above and below.
            QSizeF s = bild->size();
            s.scale(g, Qt::KeepAspectRatio);
            p.drawImage(QRectF(QPointF((g.width() - s.width()) / 2, (g.height() - s.height()) / 2), s), *bild);
        } else if (bild != t_->bilder_.constEnd()) {
            p.fillRect(QRectF(QPointF(), g), QColor(128, 128, 128, 50));
            textIn(QRectF(QPointF(), g),
                   l.waehle(QStringLiteral("Datei nicht gefunden"), QStringLiteral("File not found")) + u'\n' + e.text,
                   QColor(128, 128, 128), 12, 400, Qt::AlignCenter);
        } else {
            // Painting itself triggers the load, and nothing is drawn until an entry exists. Cards
            // outside the view are skipped by malen and so do not ask from here.
            t_->bildLaden(e.datei);
        }
    } else if (art == u"grundbuehne") {
        // Without a current production gb stays null, and the card shows the same message as for a
        // layout that has been deleted.
        const Production* prod = t_->state().currentProduction();
        const Grundbuehne* gb = nullptr;
        if (prod)
            for (const Grundbuehne& x : prod->grundbuehnen)
                if (x.id == e.bezug) gb = &x;
        if (gb) {
            // The callback repaints the canvas when pictures of the layout arrive; this pass draws
            // with those already there.
            t_->gbBilder_.laden(*gb, t_->ansicht(), [this] { update(); });
            GBPreviewPainter(*gb, t_->gbBilder_.bilder(), false).paint(p, g);
            QFont f = p.font();
            f.setPointSizeF(11);
            f.setWeight(QFont::DemiBold);
            p.setFont(f);
            // boundingRect is measured from the text's baseline, so its origin is of no use here;
            // the padded size is kept and the chip is then moved to (8, 8).
            const QRectF chip = QFontMetricsF(f).boundingRect(gb->name).adjusted(-6, -3, 6, 3);
            QRectF c = chip;
            c.moveTopLeft(QPointF(8, 8));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 170));
            p.drawRoundedRect(c, 4, 4);
            p.setPen(Qt::white);
            p.drawText(c, Qt::AlignCenter, gb->name);
        } else {
            p.fillRect(QRectF(QPointF(), g), QColor(128, 128, 128, 50));
            textIn(QRectF(QPointF(), g),
                   l.waehle(QStringLiteral("Diese Grundbühne gibt es nicht mehr"),
                            QStringLiteral("This stage layout no longer exists")) +
                       (e.text.isEmpty() ? QString() : u'\n' + e.text),
                   QColor(128, 128, 128), 14, 400, Qt::AlignCenter);
        }
    } else if (art == u"pdf") {
        // The page is asked for at the step of the card's width in device pixels; a
        // sharper picture already there stays when zooming out.
        const QScreen* schirm = screen();
        // Without a screen, or with a ratio that makes no sense, 2 is assumed, which asks for a
        // sharper page and not a blurred one.
        const double dpr = schirm && schirm->devicePixelRatio() > 0 ? schirm->devicePixelRatio() : 2.0;
        // The product is in device pixels: 300 at zoom 1.5 on a screen of ratio 2 asks for the
        // step that fits 900.
        t_->pdfLaden(e, pdfStufeFuer(e.b * t_->zoom_ * dpr));
        const TafelPdfKarte& k = t_->pdfKarten_[e.id];
        // A page picture already held wins over the missing flag, so the notice for a missing file
        // is passed on just when there is no picture to show. Within this branch k is the card's
        // PDF entry and hides the box of the same name.
        pdfKarteMalen(p, g, e, {k.bild.isNull() ? nullptr : &k.bild, k.seiten, k.fehlt && k.bild.isNull()}, t_->akzent(),
                      AppTheme::dunkel, l);
    } else if (art == u"rechteck" || art == u"ellipse" || art == u"theaterform") {
        if (art == u"theaterform") theaterFormZeichnen(p, QRectF(QPointF(), g), e.form, farbe, e.staerke, std::nullopt);
        else formZeichnen(p, g, art, farbe, e.staerke, e.striche);
        if (!schreibt && !e.text.isEmpty())
            textBlende(QRectF(QPointF(), g), e.text, farbe, 13, 600, Qt::AlignCenter, tafelGrund);
    } else if (art == u"mass") {
        formZeichnen(p, g, art, farbe, e.staerke, e.striche);
        // The label depends on the scale held in the app state and not on the element alone, which
        // is why this kind must stay out of puffernErlaubt. Without a value the label asks for a
        // scale.
        const auto text = massText(e, AppStateTafelOps::tafelMassstab(t_->state(), t_->gewerk()));
        const QString beschriftung = text.value_or(l.waehle(QStringLiteral("Maßstab setzen"), QStringLiteral("Set scale")));
        QFont f = p.font();
        f.setPointSizeF(12);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        const QRectF chip = QFontMetricsF(f).boundingRect(beschriftung).adjusted(-6, -3, 6, 3);
        QRectF c = chip;
        c.moveCenter(QPointF(g.width() / 2, g.height() / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x16, 0x1A, 0x22, 0xE6));
        p.drawRoundedRect(c, 4, 4);
        p.setPen(farbe);
        p.drawText(c, Qt::AlignCenter, beschriftung);
    } else if (art == u"bereich") {
        QColor hauch = farbe;
        hauch.setAlphaF(0.08);
        p.setPen(QPen(farbe, 1.5));
        p.setBrush(hauch);
        p.drawRoundedRect(QRectF(QPointF(), g), 10, 10);
        QColor chip = farbe;
        chip.setAlphaF(0.2);
        // The title chip is at most 220 wide and otherwise keeps 8 free on both sides: an area 150
        // wide gets a chip of 134, one 400 wide gets 220.
        const QRectF titel(8, 8, std::min(220.0, g.width() - 16), 30);
        p.setPen(Qt::NoPen);
        p.setBrush(chip);
        p.drawRoundedRect(titel, 6, 6);
        if (!schreibt)
            textIn(titel.adjusted(8, 0, -8, 0), e.text, farbe, 14, 700, Qt::AlignLeft | Qt::AlignVCenter);
    } else if (art == u"linie" || art == u"pfeil" || art == u"zeichnung") {
        formZeichnen(p, g, art, farbe, e.staerke, e.striche);
    } else if (art == u"datei") {
        bool ueber = false;
        // The mouse is held in screen points, so it goes to board coordinates first and then to
        // the card's own. The corner must come from kastenJetzt, because k starts at (0, 0) here
        // and would test the button at the wrong place.
        if (t_->mausPunkt_)
            ueber = dateiKarteKnopf(g).contains(t_->welt(*t_->mausPunkt_) - kastenJetzt(e).topLeft());
        dateiKarteMalen(p, g, e, t_->dateiVorhanden(e.datei), t_->akzent(), ueber, AppTheme::dunkel, l);
    } else if (art == u"verweis") {
        verweisKarteMalen(p, g, e, verweisAnzeige(t_->state(), e, l), AppTheme::dunkel);
    } else if (art == u"modul" || art == u"fachplan") {
        // A list card needs no lookup and keeps m null; the check below therefore tests the kind
        // too, or such cards would be shown as gone.
        const CustomModule* m = art == u"modul" ? AppStateModuleOps::_module(t_->state(), e.bezug) : nullptr;
        if (art == u"modul" && !m) {
            kopfKarteMalen(p, g, QColor(128, 128, 128), ic::link_off, QString(), AppTheme::dunkel);
            textIn(QRectF(QPointF(), g), l.waehle(QStringLiteral("Gibt es nicht mehr"), QStringLiteral("No longer there")),
                   QColor(128, 128, 128), 14, 400, Qt::AlignCenter);
        } else {
            if (m) kopfKarteMalen(p, g, farbe, _iconFor(m->type), m->title, AppTheme::dunkel);
            else kopfKarteMalen(p, g, farbe, Icon{0xe896}, fachplanName(l, e.gewerk), AppTheme::dunkel);
            // lebendesBild may have no picture to give; the card then shows its head alone.
            if (const QImage* bild = t_->lebendesBild(e, g)) p.drawImage(TafelFlaechenSteuerung::lebendFlaeche(e, g), *bild);
        }
    } else if (art == u"kosten") {
        const bool dunkel = AppTheme::dunkel;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawRoundedRect(QRectF(QPointF(1, 3), g), 10, 10);
        QPainterPath form;
        form.addRoundedRect(QRectF(QPointF(), g), 10, 10);
        // The rounded clip trims the accent stripe and the live picture at the corners. It is
        // dropped again before the outline, whose outer half would otherwise be cut along the
        // curve.
        p.save();
        p.setClipPath(form);
        p.fillRect(QRectF(QPointF(), g), dunkel ? QColor(0x22, 0x25, 0x2C) : QColor(0xFA, 0xFA, 0xF8));
        p.fillRect(QRectF(0, 0, g.width(), 3), t_->akzent());
        if (const QImage* bild = t_->lebendesBild(e, g)) p.drawImage(TafelFlaechenSteuerung::lebendFlaeche(e, g), *bild);
        p.restore();
        p.setPen(QPen(QColor(128, 128, 128, 120), 1));
        p.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the frame is set in by half: on a card 200 wide
        // the path runs from 0.5 to 199.5 and the stroke fills 0 to 200 exactly.
        p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), g - QSizeF(1, 1)), 10, 10);
    } else {
        // A PDF card without a file: its kind and title.
        const bool dunkel = AppTheme::dunkel;
        // Kinds that no branch above names land here and get a plain frame with heading and text,
        // so an unfamiliar element remains visible.
        p.setPen(QPen(QColor(128, 128, 128, 120), 1));
        p.setBrush(dunkel ? QColor(0x22, 0x25, 0x2C) : QColor(0xFA, 0xFA, 0xF8));
        p.drawRoundedRect(QRectF(QPointF(), g), 8, 8);
        textIn(innen.adjusted(0, 6, 0, 0), artTitel(l, art), QColor(128, 128, 128), 11, 600, Qt::AlignLeft | Qt::AlignTop);
        textIn(innen.adjusted(0, 26, 0, 0), e.text, dunkel ? QColor(0xF2, 0xF3, 0xF6) : QColor(0x1B, 0x1B, 0x1F), 14,
               600, Qt::AlignLeft | Qt::AlignTop);
    }
    p.restore();
}

void TafelFlaeche::paintEvent(QPaintEvent*) {
    ++malZahl;
    QPainter p(this);
    // The flag allows kept pictures for the widget's own painting and is lowered straight after,
    // so a later call of malen with another painter draws directly and leaves the kept pictures
    // alone.
    puffern_ = true;
    malen(p, size());
    puffern_ = false;
}

namespace {

// The kinds whose look depends on the element alone, so a picture of the card stays
// right until the element, the zoom or the theme changes.
bool puffernErlaubt(const QString& art) {
    // The kinds left out read more than the element: a file card follows the mouse, a stage layout
    // the production, a module its live picture. A kind may join this list once everything
    // karteMalen reads for it is part of the key in gepuffertMalen.
    return art == u"notiz" || art == u"text" || art == u"rechteck" || art == u"ellipse" || art == u"theaterform" ||
           art == u"linie" || art == u"pfeil" || art == u"zeichnung";
}

}  // namespace

// Draws the dot grid from the kept picture, renewing it when it no longer fits. Returns false,
// having painted nothing, when the picture would be too large; malen then draws the dots directly.
bool TafelFlaeche::rasterGepuffert(QPainter& p, QSizeF groesse, QColor farbe) {
    // The dots follow the view offset: a picture of them, a margin larger than the
    // canvas, serves every pan by whole points within the margin.
    constexpr int rand = 320;
    const double dpr = p.device()->devicePixelRatioF();
    const QPointF v = t_->versatz_;
    Raster& r = raster_;
    // This is how far the view has moved since the picture was made. Made at offset (100, 50) and
    // shown at (130, 50), the picture is drawn 30 further right, at x = -290 instead of -320.
    const QPointF weg = v - r.versatz;
    const QPointF wegGanz(std::round(weg.x()), std::round(weg.y()));
    // The shift must be whole, since a fraction would resample the dots and blur them. It must
    // also stay within the margin: at 320 the picture's edge just meets the canvas edge, and one
    // point more would leave a strip without dots.
    const bool passt = !r.bild.isNull() && r.zoom == t_->zoom_ && r.farbe == farbe && r.dpr == dpr &&
                       r.groesse == groesse && std::abs(weg.x() - wegGanz.x()) < 1e-6 &&
                       std::abs(weg.y() - wegGanz.y()) < 1e-6 && std::abs(wegGanz.x()) <= rand &&
                       std::abs(wegGanz.y()) <= rand;
    if (!passt) {
        const QSizeF gross = groesse + QSizeF(2 * rand, 2 * rand);
        // The limit counts device pixels, margin included. A canvas of 1920 by 1080 grows to 2560
        // by 1720, about 4.4 million at ratio 1, which is kept; at ratio 2 it is 17.6 million and
        // is drawn directly.
        if (gross.width() * gross.height() * dpr * dpr > 16e6) return false;
        QImage bild((gross * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        // A new painter starts with its own hints, so the antialiasing set in malen has to be
        // carried over for both ways of drawing to look alike.
        bp.setRenderHints(p.renderHints());
        // The picture begins one margin to the left of and above the canvas, so the offset grows
        // by the margin to keep the dots in place.
        rasterZeichnen(bp, gross, v + QPointF(rand, rand), t_->zoom_, farbe);
        // The painter must let go of the image before the image is moved into the cache.
        bp.end();
        r = Raster{std::move(bild), v, t_->zoom_, farbe, dpr, groesse};
        p.drawImage(QPointF(-rand, -rand), r.bild);
        return true;
    }
    p.drawImage(QPointF(-rand, -rand) + wegGanz, r.bild);
    return true;
}

// Draws a card from its kept picture, painting that picture first if the key has changed. groesse
// is in board units, ort in screen points. False means that nothing was painted and the caller
// must paint the card itself.
bool TafelFlaeche::gepuffertMalen(QPainter& p, const TafelElement& e, QSizeF groesse, QPointF ort) {
    if (!puffern_ || !puffernErlaubt(e.art)) return false;
    const double z = t_->zoom_;
    const double dpr = p.device()->devicePixelRatioF();
    // A margin for the note's shadow and strokes that reach over the box.
    const double rand = std::ceil(4 * z + 2);
    // The extra point makes room for the fraction of a pixel by which the card is shifted inside
    // its picture.
    const QSizeF schirm = groesse * z + QSizeF(2 * rand + 1, 2 * rand + 1);
    // A card of 200 by 100 at zoom 1 needs 213 by 113 points, about 96,000 device pixels at ratio
    // 2, and is kept. Above 400,000 it is painted directly.
    if (schirm.width() * schirm.height() * dpr * dpr > 400000) return false;
    // The picture carries the card's position within its pixel, so it lands where the
    // direct painting would put every edge; a pan by whole points reuses it.
    const QPointF ganz(std::floor(ort.x()), std::floor(ort.y()));
    // floor keeps the rest between 0 and 1 for negative positions too. The rest is then rounded to
    // sixteenths so that tiny differences share a picture: 120.3 splits into 120 and 0.3, which
    // becomes 5/16 = 0.3125.
    const QPointF rest = ort - ganz;
    const QPointF restStufe(std::round(rest.x() * 16) / 16, std::round(rest.y() * 16) / 16);
    // The key covers what the kept kinds are painted from. Theme, language and writing state
    // belong to it because they change the colours, the hint in an empty card and whether the text
    // is shown. If karteMalen starts to use another value for these kinds, it must be added here,
    // or old pictures stay on screen.
    size_t schluessel = qHashMulti(0, e.art, e.b, e.h, e.farbe, e.text, e.staerke, e.form, e.schrift);
    schluessel = qHashMulti(schluessel, groesse.width(), groesse.height(), z, dpr, restStufe.x(), restStufe.y(),
                            AppTheme::dunkel, t_->bearbeitetId_ == e.id, AppLocalizations::of(this).localeName());
    // The hash so far seeds the next stroke, so the points and their order both count.
    for (const QList<double>& strich : e.striche)
        schluessel = qHashRange(strich.constBegin(), strich.constEnd(), schluessel);
    // The lookup creates an entry for a new card; its null picture forces the first painting. The
    // reference holds only as long as the map is not changed, which is true of karteMalen for the
    // kinds allowed here.
    TafelKartenBild& b = t_->kartenBilder_[e.id];
    if (b.schluessel != schluessel || b.bild.isNull()) {
        // The old picture leaves the byte count before it is replaced; a new entry has a null
        // picture and takes off 0.
        t_->kartenBytes_ -= b.bild.sizeInBytes();
        QImage bild((schirm * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        bp.setRenderHints(p.renderHints());
        bp.setFont(p.font());
        // The fraction is in screen points, so it must be applied before the scaling, or the zoom
        // would multiply it.
        bp.translate(QPointF(rand, rand) + restStufe);
        bp.scale(z, z);
        karteMalen(bp, e, QRectF(QPointF(), groesse));
        bp.end();
        b.bild = std::move(bild);
        b.schluessel = schluessel;
        t_->kartenBytes_ += b.bild.sizeInBytes();
        // A bound on the memory: a board zoomed far in starts over.
        if (t_->kartenBytes_ > 256ll * 1024 * 1024) {
            // Clearing the map ends the reference b, so the fresh picture is copied out first and
            // put back afterwards. The copy is cheap, as QImage shares its pixels. With at most
            // 1.6 MB for one picture, the bound leaves room for more than 160 of the largest.
            const TafelKartenBild behalten = b;
            t_->kartenBilder_.clear();
            t_->kartenBilder_.insert(e.id, behalten);
            t_->kartenBytes_ = behalten.bild.sizeInBytes();
        }
    }
    // The picture is looked up anew because b may have gone with the clearing. It is placed at the
    // whole position, since the fraction is already painted into it.
    p.drawImage(ganz - QPointF(rand, rand), t_->kartenBilder_.value(e.id).bild);
    return true;
}

// Paints the whole board from back to front: ground, dots, areas, the other cards and connectors
// in list order, then drafts and overlays. The painter stays in screen points; cards are scaled
// one by one, and the overlays receive offset and zoom as arguments.
void TafelFlaeche::malen(QPainter& p, QSizeF groesse) {
    const QRectF ganz(QPointF(), groesse);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dunkel = AppTheme::dunkel;
    p.fillRect(ganz, dunkel ? QColor(0x1A, 0x1B, 0x1E) : QColor(0xF7, 0xF6, 0xF3));
    const QColor rasterFarbe = dunkel ? QColor::fromRgba(0xFF3A3A38) : QColor::fromRgba(0xFFD8D5CF);
    // The direct drawing serves both cases: when kept pictures are not allowed and when
    // rasterGepuffert declines.
    if (!puffern_ || !rasterGepuffert(p, groesse, rasterFarbe))
        rasterZeichnen(p, groesse, t_->versatz_, t_->zoom_, rasterFarbe);

    const QList<const TafelElement*> alle = t_->elemente();
    QHash<QString, const TafelElement*> nachId;
    for (const TafelElement* e : alle) nachId.insert(e->id, e);
    const double z = t_->zoom_;
    // The 20 extra points keep a card in play when its box is just outside but its marks still
    // reach in, such as the ring on the right edge, which extends 8 points past it.
    const QRectF sicht = ganz.adjusted(-20, -20, 20, 20);

    const auto karte = [&](const TafelElement& e) {
        const QRectF k = kastenJetzt(e);
        const QRectF s(t_->schirm(k.topLeft()), k.size() * z);
        if (!s.intersects(sicht)) return;
        // Both ways use the same order, translate and then scale, and the same box at the origin,
        // so a card does not jump when it passes the size limit.
        if (!gepuffertMalen(p, e, k.size(), s.topLeft())) {
            p.save();
            p.translate(s.topLeft());
            p.scale(z, z);
            karteMalen(p, e, QRectF(QPointF(), k.size()));
            p.restore();
        }
        // Marks keep their screen size.
        if (t_->auswahlIds_.contains(e.id)) {
            p.setPen(QPen(t_->akzent(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(s.adjusted(-2, -2, 2, 2), 6, 6);
            // The handles appear for a single selected card that is neither locked nor being
            // written in; with several selected there is just the outline.
            if (t_->auswahlIds_.size() == 1 && !e.gesperrt && t_->bearbeitetId_ != e.id) {
                p.setBrush(t_->akzent());
                p.setPen(Qt::NoPen);
                p.drawRect(QRectF(s.bottomRight() - QPointF(14, 14), QSizeF(14, 14)));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(t_->akzent(), 2));
                p.drawEllipse(QPointF(s.right(), s.center().y()), 7, 7);
            }
        }
        if (e.gesperrt) {
            const QRectF schloss = schlossKasten(s);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 160));
            p.drawRoundedRect(schloss, 4, 4);
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(schloss.adjusted(5, 8, -5, -4));
            // drawArc counts in sixteenths of a degree from the right, anticlockwise, so 180 * 16
            // gives the upper half circle: the shackle above the lock's body.
            p.drawArc(schloss.adjusted(6, 3, -6, -7), 0, 180 * 16);
        }
        if (!e.zustaendig.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(gewerkBadgeFarbe(e.zustaendig));
            // The badge sits at the left and the lock at the right, so a card narrower than 44
            // points on screen has them overlapping. Without an icon for the trade the coloured
            // square stands alone.
            const QRectF chip(s.left() + 4, s.top() + 4, 18, 18);
            p.drawRoundedRect(chip, 5, 5);
            if (const auto icon = gewerkBadgeIcon(e.zustaendig)) zeichneIcon(p, chip, *icon, Qt::white, 13);
        }
    };
    // Areas lie under every other card, whatever their place in the list.
    for (const TafelElement* e : alle)
        if (e->art == u"bereich") karte(*e);
    for (const TafelElement* e : alle) {
        if (e->art == u"bereich") continue;
        if (e->art == u"verbinder") {
            // Connectors bypass the card painter: their path comes from the elements they join,
            // found through nachId, and not from a box of their own.
            verbinderZeichnen(p, *e, nachId, t_->auswahlIds_.contains(e->id), t_->versatz_, z, t_->akzent());
            if (!e->text.isEmpty() && t_->bearbeitetId_ != e->id) {
                const QList<QPointF> weg = verbinderRoute(*e, nachId);
                // A route of fewer than two points has no middle to put the label on, so the label
                // is left out.
                if (weg.size() >= 2) {
                    QFont f = font();
                    // The painter is not scaled here, so font, padding, corners and wrapping width
                    // are multiplied by the zoom by hand. The label thus grows with the board,
                    // unlike the selection marks of the cards.
                    f.setPointSizeF(std::max(12 * z, 1.0));
                    f.setWeight(QFont::DemiBold);
                    p.setFont(f);
                    QRectF r = QFontMetricsF(f).boundingRect(QRectF(0, 0, 240 * z, 1000), Qt::TextWordWrap, e->text);
                    r.adjust(-6 * z, -3 * z, 6 * z, 3 * z);
                    // The middle of the route is in board coordinates and has to be converted,
                    // while the label's box is already in screen points.
                    r.moveCenter(t_->schirm(wegMitte(weg)));
                    p.setPen(t_->auswahlIds_.contains(e->id) ? QPen(t_->akzent(), 1.5 * z) : QPen(Qt::NoPen));
                    p.setBrush(QColor(0x16, 0x1A, 0x22, 0xE6));
                    p.drawRoundedRect(r, 4 * z, 4 * z);
                    p.setPen(tafelArgb(e->farbe));
                    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, e->text);
                }
            }
            continue;
        }
        karte(*e);
    }
    if (t_->verbindenVon_)
        if (const TafelElement* von = t_->elementMit(*t_->verbindenVon_))
            verbindungsEntwurfZeichnen(p, tafelKasten(*von), t_->verbindenPunkt_, t_->versatz_, z, t_->akzent());
    if (!t_->hilfslinien_.isEmpty()) hilfslinienZeichnen(p, t_->hilfslinien_, t_->versatz_, z, t_->akzent());
    if (!t_->strich_.isEmpty() || t_->formStart_)
        entwurfZeichnen(p, t_->strich_, t_->formStart_, t_->formEnde_, tafelWerkzeugArt(t_->werkzeug_), t_->versatz_, z,
                        tafelArgb(t_->farbeNeu_), t_->staerke_);
    if (t_->rahmenStart_ && t_->rahmenEnde_)
        rahmenZeichnen(p, *t_->rahmenStart_, *t_->rahmenEnde_, t_->versatz_, z, t_->akzent());
    if (t_->dateienUeber_) {
        const AppLocalizations& l = AppLocalizations::of(this);
        QColor hauch = t_->akzent();
        hauch.setAlphaF(0.06);
        p.setPen(QPen(t_->akzent(), 2));
        p.setBrush(hauch);
        const QRectF schleier = ganz.adjusted(10, 10, -10, -10);
        p.drawRoundedRect(schleier, 12, 12);
        QFont f = font();
        f.setPointSizeF(15);
        f.setBold(true);
        p.setFont(f);
        p.drawText(schleier, Qt::AlignCenter,
                   l.waehle(QStringLiteral("Loslassen, um die Dateien aufs Whiteboard zu legen"),
                            QStringLiteral("Release to put the files on the whiteboard")));
    }
    // The hint gives way as soon as a stroke or shape is begun, before the first element exists,
    // so the draft is not drawn across it.
    if (alle.isEmpty() && t_->strich_.isEmpty() && !t_->formStart_) {
        // A drawing pen, the title in bold and the line below, in faint colours.
        const AppLocalizations& l = AppLocalizations::of(this);
        const QColor leise = AppTheme::dunkel ? QColor(0x8E, 0x8D, 0x88) : QColor(0x8E, 0x8D, 0x88, 0xCC);
        const QPointF mitte = ganz.center();
        // The offsets stack the three parts around the centre without overlap: the icon from -64
        // to -16, the title from -10 to 16, the line below from 20 to 42.
        zeichneIcon(p, QRectF(mitte.x() - 24, mitte.y() - 64, 48, 48), ic::draw, leise, 40);
        QFont titel = font();
        titel.setPixelSize(18);
        titel.setBold(true);
        p.setFont(titel);
        p.setPen(leise);
        p.drawText(QRectF(ganz.left(), mitte.y() - 10, ganz.width(), 26), Qt::AlignCenter,
                   l.waehle(QStringLiteral("Das Whiteboard ist leer"), QStringLiteral("The whiteboard is empty")));
        QFont zeile = font();
        zeile.setPixelSize(13);
        p.setFont(zeile);
        p.drawText(QRectF(ganz.left(), mitte.y() + 20, ganz.width(), 22), Qt::AlignCenter,
                   l.waehle(QStringLiteral("Oben links ein Werkzeug wählen, oder Dateien hierher ziehen."),
                            QStringLiteral("Pick a tool at the top left, or drag files here.")));
    }
}

}  // namespace kulisso
