#include "screens/tafel/gewerk_tafel.h"

#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/app_state_module_ops.h"
#include "providers/app_state_textbook_ops.h"
#include "models/checkliste.h"
#include "models/termine.h"
#include "models/scene.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/tafel/tafel_karten.h"
#include "utils/grundbuehne/theater_shapes.h"
#include "utils/tafel/tafel_kopien.h"
#include "utils/tafel/tafel_links.h"
#include "utils/tafel/tafel_pdf.h"
#include "views/fliess_layout.h"
#include "views/hinweise.h"
#include "views/hoverable.h"
#include "views/icons.h"
#include "views/module/custom_modules.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/dateien/speichern.h"
#include "views/module/datei_vorschau.h"
#include "utils/tafel/tafel_verbinder.h"
#include "utils/tafel/tafel_zeichnen.h"
#include "views/desktop_oeffnen.h"
#include "views/module/kosten_ansichten.h"
#include "views/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QClipboard>
#include <QFocusEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QThreadPool>
#include <QTouchEvent>
#include <QRegularExpression>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

struct Kamera {
    QPointF versatz;
    double zoom = 1;
};

QHash<QString, Kamera>& ansichten() {
    static QHash<QString, Kamera> a;
    return a;
}

QColor tafelArgb(int64_t farbe) { return QColor::fromRgba(QRgb(uint32_t(farbe))); }

const QPointF kStartVersatz{96, 90};

const QList<int64_t>& tafelPalette() {
    static const QList<int64_t> p = {0xFFF2D46B, 0xFFF5A3B5, 0xFF9FD6A8, 0xFF9CC4F2,
                                     0xFFE8EAF0, 0xFFEF6464, 0xFF2B2F3A};
    return p;
}

QColor gewerkBadgeFarbe(const QString& gewerk) {
    static const QHash<QString, QRgb> farben = {
        {QStringLiteral("licht"), 0xFFFFC107},   {QStringLiteral("audio"), 0xFF4CAF50},
        {QStringLiteral("video"), 0xFF2196F3},   {QStringLiteral("technik"), 0xFF7C4DFF},
        {QStringLiteral("requisiten"), 0xFFFF7043}, {QStringLiteral("sonstige"), 0xFF90A4AE},
    };
    return QColor::fromRgba(farben.value(gewerk, 0xFF185FA5));
}

// The department's icon; none for a key outside the six.
std::optional<Icon> gewerkBadgeIcon(const QString& gewerk) {
    if (gewerk == u"licht") return ic::lightbulb_outline;
    if (gewerk == u"audio") return ic::music_note;
    if (gewerk == u"video") return ic::videocam;
    if (gewerk == u"technik") return ic::build;
    if (gewerk == u"requisiten") return ic::chair;
    if (gewerk == u"sonstige") return ic::more_horiz;
    return std::nullopt;
}

// Hands every event of the objects it watches to a function.
class EreignisWache : public QObject {
public:
    EreignisWache(QObject* eltern, std::function<void(QObject*, QEvent*)> f) : QObject(eltern), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        f_(o, e);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> f_;
};

// Saves through the departments' save step; the notice names the export as the
// board's button does.
void tafelPdfAblegen(QWidget* kontext, QFuture<QByteArray> pdf, const QString& name) {
    gewerkPdfAblegen(kontext, std::move(pdf), name, QStringLiteral("Whiteboard"), QStringLiteral("Als PDF ausgeben: "),
                     QStringLiteral("Export as PDF: "));
}

TafelPdfSichern& pdfSichern() {
    static TafelPdfSichern f = tafelPdfAblegen;
    return f;
}

void tafelHinweis(QWidget* kontext, const QString& text) {
    if (HinweisHost* host = HinweisHost::von(kontext)) host->zeigen(Hinweis{.text = text, .schluessel = QStringLiteral("tafel-hinweis")});
}

bool hatText(const QString& art) { return art == u"notiz" || art == u"text"; }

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

// ---- Pure pieces --------------------------------------------------------------------------

QString tafelWerkzeugName(TafelWerkzeug w) {
    static const char* namen[] = {"auswahl", "notiz", "text", "stift", "rechteck", "ellipse", "linie", "pfeil", "messen"};
    return QString::fromLatin1(namen[int(w)]);
}

QString tafelWerkzeugArt(TafelWerkzeug w) {
    switch (w) {
    case TafelWerkzeug::rechteck: return QStringLiteral("rechteck");
    case TafelWerkzeug::ellipse: return QStringLiteral("ellipse");
    case TafelWerkzeug::linie: return QStringLiteral("linie");
    case TafelWerkzeug::pfeil: return QStringLiteral("pfeil");
    case TafelWerkzeug::messen: return QStringLiteral("mass");
    default: return {};
    }
}

QSizeF tafelBegrenzt(const TafelElement& e, QSizeF g, std::optional<double> verhaeltnis) {
    if (verhaeltnis && *verhaeltnis > 0) {
        const double b = std::max(g.width(), g.height() * *verhaeltnis);
        g = QSizeF(b, b / *verhaeltnis);
    }
    double minB = 16, minH = 16;
    const QString& a = e.art;
    if (a == u"kosten") {
        const double h = 32.0 * double(e.posten.size()) + 183 + (e.mitSteuer ? 30 : 0);
        return {std::max(g.width(), 600.0), h};
    }
    if (a == u"pdf") minB = 260, minH = 120;
    else if (a == u"notiz") minB = 60, minH = 44;
    else if (a == u"text") minB = 40, minH = 30;
    else if (a == u"datei") minB = 220, minH = 68;
    else if (a == u"verweis") minB = 190, minH = 72;
    else if (a == u"bereich") minB = 140, minH = 100;
    return {std::max(g.width(), minB), std::max(g.height(), minH)};
}

TafelElement tafelFormAus(const QString& gewerk, const QString& art, QPointF start, QPointF ende, int64_t farbe,
                          double staerke) {
    TafelElement e(gewerk, art);
    e.farbe = farbe;
    e.staerke = staerke;
    QRectF r = QRectF(start, ende).normalized();
    if (art == u"linie" || art == u"pfeil" || art == u"mass") {
        const double rand = staerke * 3 + 10;
        r.adjust(-rand, -rand, rand, rand);
        e.striche = {{(start.x() - r.left()) / r.width(), (start.y() - r.top()) / r.height(),
                      (ende.x() - r.left()) / r.width(), (ende.y() - r.top()) / r.height()}};
    } else {
        r.setWidth(std::max(r.width(), 12.0));
        r.setHeight(std::max(r.height(), 12.0));
    }
    e.x = r.x(), e.y = r.y(), e.b = r.width(), e.h = r.height();
    return e;
}

TafelElement tafelZeichnungAus(const QString& gewerk, const QList<QPointF>& punkte, int64_t farbe, double staerke) {
    TafelElement e(gewerk, QStringLiteral("zeichnung"));
    e.farbe = farbe;
    e.staerke = staerke;
    double l = punkte.first().x(), t = punkte.first().y(), r = l, b = t;
    for (const QPointF& p : punkte) {
        l = std::min(l, p.x()), t = std::min(t, p.y());
        r = std::max(r, p.x()), b = std::max(b, p.y());
    }
    const double rand = staerke + 4;
    l -= rand, t -= rand, r += rand, b += rand;
    e.x = l, e.y = t, e.b = r - l, e.h = b - t;
    QList<double> strich;
    for (const QPointF& p : punkte) strich << (p.x() - l) / e.b << (p.y() - t) / e.h;
    e.striche = {strich};
    return e;
}

double tafelAbstandZurStrecke(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = QPointF::dotProduct(d, d);
    QPointF naechster = a;
    if (l2 > 0) naechster = a + d * std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0);
    return QLineF(p, naechster).length();
}

QColor tafelSchriftAuf(int64_t farbe) {
    const QColor c = tafelArgb(farbe);
    const auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double lum = 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    return lum > 0.45 ? QColor::fromRgba(0xFF1B1B1F) : QColor::fromRgba(0xFFF2F3F6);
}

// ---- The canvas ----------------------------------------------------------------------------

// The lock badge of a card on the screen, in screen points.
static QRectF schlossKasten(const QRectF& schirm) { return QRectF(schirm.right() - 22, schirm.top() + 4, 18, 18); }

// The painted layers of the board and the pointer on them; the floating bars lie over it.
class TafelFlaeche : public QWidget {
public:
    explicit TafelFlaeche(GewerkTafel* tafel) : QWidget(tafel), t_(tafel) {
        setObjectName(QStringLiteral("tafel-flaeche"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_AcceptTouchEvents);
    }
    int malZahl = 0;
    // Paints every layer of the canvas into a device of `groesse` points.
    void malen(QPainter& p, QSizeF groesse);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    void leaveEvent(QEvent*) override {
        t_->mausPunkt_.reset();
        t_->lebendHover(nullptr, {}, {});
    }

private:
    void karteMalen(QPainter& p, const TafelElement& e, const QRectF& kasten);
    // The topmost card under the board point (areas only where nothing else lies).
    const TafelElement* karteBei(QPointF welt) const;
    // Which handle of the single selected card the screen point hits: 1 resize, 2 connect.
    int griffBei(QPointF schirm) const;
    QRectF kastenJetzt(const TafelElement& e) const;
    // Paints the card from its kept picture (made first when missing or stale); false for
    // a card that is painted directly (its kind, its size on the screen, an export).
    bool gepuffertMalen(QPainter& p, const TafelElement& e, QSizeF groesse, QPointF ort);
    bool puffern_ = false;
    // The dot grid painted once for the view offset `versatz` with a margin around.
    bool rasterGepuffert(QPainter& p, QSizeF groesse, QColor farbe);
    struct Raster {
        QImage bild;
        QPointF versatz;
        double zoom = 0;
        QColor farbe;
        double dpr = 0;
        QSizeF groesse;
    };
    Raster raster_;
    // Whether the screen point lies on the card's lock badge.
    bool schlossBei(const TafelElement& e, QPointF schirm) const;
    // The module, list or cost card whose working body lies under the board point.
    const TafelElement* lebendBei(QPointF welt) const;

    GewerkTafel* t_;
};

QRectF TafelFlaeche::kastenJetzt(const TafelElement& e) const {
    QRectF k = tafelKasten(e);
    if (t_->geste_ == GewerkTafel::Geste::verschieben && t_->auswahlIds_.contains(e.id) && !e.gesperrt)
        k.translate(t_->zugVersatz_ + t_->fang_);
    if (t_->groesseId_ == e.id && t_->groesseNeu_)
        k.setSize(tafelBegrenzt(e, *t_->groesseNeu_, t_->festesVerhaeltnis(e)));
    else if (e.art == u"kosten")
        k.setSize(tafelBegrenzt(e, k.size()));
    return k;
}

void TafelFlaeche::karteMalen(QPainter& p, const TafelElement& e, const QRectF& k) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QColor farbe = tafelArgb(e.farbe);
    const QSizeF g = k.size();
    const bool schreibt = t_->bearbeitetId_ == e.id;
    p.save();
    p.translate(k.topLeft());
    const auto textIn = [&p](const QRectF& r, const QString& text, QColor c, double groesse, int gewicht, int flags) {
        QFont f = p.font();
        f.setPointSizeF(std::max(groesse, 1.0));
        f.setWeight(QFont::Weight(gewicht));
        p.setFont(f);
        p.setPen(c);
        p.drawText(r, flags | Qt::TextWordWrap, text);
    };
    // Text that runs past its card fades out at the bottom into what lies under it.
    const QColor tafelGrund = AppTheme::dunkel ? QColor(0x1A, 0x1B, 0x1E) : QColor(0xF7, 0xF6, 0xF3);
    const auto textBlende = [&p](const QRectF& r, const QString& text, QColor c, double groesse, int gewicht, int flags,
                                 QColor grund) {
        QFont f = p.font();
        f.setPointSizeF(std::max(groesse, 1.0));
        f.setWeight(QFont::Weight(gewicht));
        p.setFont(f);
        p.setPen(c);
        textMitBlende(p, r, text, flags, grund);
    };
    const QRectF innen = QRectF(QPointF(), g).adjusted(10, 8, -10, -8);
    const QString art = e.art;
    if (art == u"notiz") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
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
        const auto bild = t_->bilder_.constFind(e.datei);
        if (bild != t_->bilder_.constEnd() && !bild->isNull()) {
            QSizeF s = bild->size();
            s.scale(g, Qt::KeepAspectRatio);
            p.drawImage(QRectF(QPointF((g.width() - s.width()) / 2, (g.height() - s.height()) / 2), s), *bild);
        } else if (bild != t_->bilder_.constEnd()) {
            p.fillRect(QRectF(QPointF(), g), QColor(128, 128, 128, 50));
            textIn(QRectF(QPointF(), g),
                   l.waehle(QStringLiteral("Datei nicht gefunden"), QStringLiteral("File not found")) + u'\n' + e.text,
                   QColor(128, 128, 128), 12, 400, Qt::AlignCenter);
        } else {
            t_->bildLaden(e.datei);
        }
    } else if (art == u"grundbuehne") {
        const Production* prod = t_->s_.currentProduction();
        const Grundbuehne* gb = nullptr;
        if (prod)
            for (const Grundbuehne& x : prod->grundbuehnen)
                if (x.id == e.bezug) gb = &x;
        if (gb) {
            t_->gbBilder_.laden(*gb, t_, [t = t_] { t->flaeche_->update(); });
            GBPreviewPainter(*gb, t_->gbBilder_.bilder(), false).paint(p, g);
            QFont f = p.font();
            f.setPointSizeF(11);
            f.setWeight(QFont::DemiBold);
            p.setFont(f);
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
        const QScreen* schirm = t_->screen();
        const double dpr = schirm && schirm->devicePixelRatio() > 0 ? schirm->devicePixelRatio() : 2.0;
        t_->pdfLaden(e, pdfStufeFuer(e.b * t_->zoom_ * dpr));
        const GewerkTafel::PdfKarte& k = t_->pdfKarten_[e.id];
        pdfKarteMalen(p, g, e, {k.bild.isNull() ? nullptr : &k.bild, k.seiten, k.fehlt && k.bild.isNull()}, t_->farbe_,
                      AppTheme::dunkel, l);
    } else if (art == u"rechteck" || art == u"ellipse" || art == u"theaterform") {
        if (art == u"theaterform") theaterFormZeichnen(p, QRectF(QPointF(), g), e.form, farbe, e.staerke, std::nullopt);
        else formZeichnen(p, g, art, farbe, e.staerke, e.striche);
        if (!schreibt && !e.text.isEmpty())
            textBlende(QRectF(QPointF(), g), e.text, farbe, 13, 600, Qt::AlignCenter, tafelGrund);
    } else if (art == u"mass") {
        formZeichnen(p, g, art, farbe, e.staerke, e.striche);
        const auto text = massText(e, AppStateTafelOps::tafelMassstab(t_->s_, t_->gewerk_));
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
        if (t_->mausPunkt_)
            ueber = dateiKarteKnopf(g).contains(t_->welt(*t_->mausPunkt_) - kastenJetzt(e).topLeft());
        dateiKarteMalen(p, g, e, t_->dateiVorhanden(e.datei), t_->farbe_, ueber, AppTheme::dunkel, l);
    } else if (art == u"verweis") {
        verweisKarteMalen(p, g, e, verweisAnzeige(t_->s_, e, l), AppTheme::dunkel);
    } else if (art == u"modul" || art == u"fachplan") {
        const CustomModule* m = art == u"modul" ? AppStateModuleOps::_module(t_->s_, e.bezug) : nullptr;
        if (art == u"modul" && !m) {
            kopfKarteMalen(p, g, QColor(128, 128, 128), ic::link_off, QString(), AppTheme::dunkel);
            textIn(QRectF(QPointF(), g), l.waehle(QStringLiteral("Gibt es nicht mehr"), QStringLiteral("No longer there")),
                   QColor(128, 128, 128), 14, 400, Qt::AlignCenter);
        } else {
            if (m) kopfKarteMalen(p, g, farbe, _iconFor(m->type), m->title, AppTheme::dunkel);
            else kopfKarteMalen(p, g, farbe, Icon{0xe896}, fachplanName(l, e.gewerk), AppTheme::dunkel);
            if (const QImage* bild = t_->lebendesBild(e, g)) p.drawImage(GewerkTafel::lebendFlaeche(e, g), *bild);
        }
    } else if (art == u"kosten") {
        const bool dunkel = AppTheme::dunkel;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawRoundedRect(QRectF(QPointF(1, 3), g), 10, 10);
        QPainterPath form;
        form.addRoundedRect(QRectF(QPointF(), g), 10, 10);
        p.save();
        p.setClipPath(form);
        p.fillRect(QRectF(QPointF(), g), dunkel ? QColor(0x22, 0x25, 0x2C) : QColor(0xFA, 0xFA, 0xF8));
        p.fillRect(QRectF(0, 0, g.width(), 3), t_->farbe_);
        if (const QImage* bild = t_->lebendesBild(e, g)) p.drawImage(GewerkTafel::lebendFlaeche(e, g), *bild);
        p.restore();
        p.setPen(QPen(QColor(128, 128, 128, 120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), g - QSizeF(1, 1)), 10, 10);
    } else {
        // A PDF card without a file: its kind and title.
        const bool dunkel = AppTheme::dunkel;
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
    puffern_ = true;
    malen(p, size());
    puffern_ = false;
}

namespace {

// The kinds whose look depends on the element alone, so a picture of the card stays
// right until the element, the zoom or the theme changes.
bool puffernErlaubt(const QString& art) {
    return art == u"notiz" || art == u"text" || art == u"rechteck" || art == u"ellipse" || art == u"theaterform" ||
           art == u"linie" || art == u"pfeil" || art == u"zeichnung";
}

}  // namespace

bool TafelFlaeche::rasterGepuffert(QPainter& p, QSizeF groesse, QColor farbe) {
    // The dots follow the view offset: a picture of them, a margin larger than the
    // canvas, serves every pan by whole points within the margin.
    constexpr int rand = 320;
    const double dpr = p.device()->devicePixelRatioF();
    const QPointF v = t_->versatz_;
    Raster& r = raster_;
    const QPointF weg = v - r.versatz;
    const QPointF wegGanz(std::round(weg.x()), std::round(weg.y()));
    const bool passt = !r.bild.isNull() && r.zoom == t_->zoom_ && r.farbe == farbe && r.dpr == dpr &&
                       r.groesse == groesse && std::abs(weg.x() - wegGanz.x()) < 1e-6 &&
                       std::abs(weg.y() - wegGanz.y()) < 1e-6 && std::abs(wegGanz.x()) <= rand &&
                       std::abs(wegGanz.y()) <= rand;
    if (!passt) {
        const QSizeF gross = groesse + QSizeF(2 * rand, 2 * rand);
        if (gross.width() * gross.height() * dpr * dpr > 16e6) return false;
        QImage bild((gross * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        bp.setRenderHints(p.renderHints());
        rasterZeichnen(bp, gross, v + QPointF(rand, rand), t_->zoom_, farbe);
        bp.end();
        r = Raster{std::move(bild), v, t_->zoom_, farbe, dpr, groesse};
        p.drawImage(QPointF(-rand, -rand), r.bild);
        return true;
    }
    p.drawImage(QPointF(-rand, -rand) + wegGanz, r.bild);
    return true;
}

bool TafelFlaeche::gepuffertMalen(QPainter& p, const TafelElement& e, QSizeF groesse, QPointF ort) {
    if (!puffern_ || !puffernErlaubt(e.art)) return false;
    const double z = t_->zoom_;
    const double dpr = p.device()->devicePixelRatioF();
    // A margin for the note's shadow and strokes that reach over the box.
    const double rand = std::ceil(4 * z + 2);
    const QSizeF schirm = groesse * z + QSizeF(2 * rand + 1, 2 * rand + 1);
    if (schirm.width() * schirm.height() * dpr * dpr > 400000) return false;
    // The picture carries the card's position within its pixel, so it lands where the
    // direct painting would put every edge; a pan by whole points reuses it.
    const QPointF ganz(std::floor(ort.x()), std::floor(ort.y()));
    const QPointF rest = ort - ganz;
    const QPointF restStufe(std::round(rest.x() * 16) / 16, std::round(rest.y() * 16) / 16);
    size_t schluessel = qHashMulti(0, e.art, e.b, e.h, e.farbe, e.text, e.staerke, e.form, e.schrift);
    schluessel = qHashMulti(schluessel, groesse.width(), groesse.height(), z, dpr, restStufe.x(), restStufe.y(),
                            AppTheme::dunkel, t_->bearbeitetId_ == e.id, AppLocalizations::of(this).localeName());
    for (const QList<double>& strich : e.striche)
        schluessel = qHashRange(strich.constBegin(), strich.constEnd(), schluessel);
    GewerkTafel::KartenBild& b = t_->kartenBilder_[e.id];
    if (b.schluessel != schluessel || b.bild.isNull()) {
        t_->kartenBytes_ -= b.bild.sizeInBytes();
        QImage bild((schirm * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        bp.setRenderHints(p.renderHints());
        bp.setFont(p.font());
        bp.translate(QPointF(rand, rand) + restStufe);
        bp.scale(z, z);
        karteMalen(bp, e, QRectF(QPointF(), groesse));
        bp.end();
        b.bild = std::move(bild);
        b.schluessel = schluessel;
        t_->kartenBytes_ += b.bild.sizeInBytes();
        // A bound on the memory: a board zoomed far in starts over.
        if (t_->kartenBytes_ > 256ll * 1024 * 1024) {
            const GewerkTafel::KartenBild behalten = b;
            t_->kartenBilder_.clear();
            t_->kartenBilder_.insert(e.id, behalten);
            t_->kartenBytes_ = behalten.bild.sizeInBytes();
        }
    }
    p.drawImage(ganz - QPointF(rand, rand), t_->kartenBilder_.value(e.id).bild);
    return true;
}

void TafelFlaeche::malen(QPainter& p, QSizeF groesse) {
    const QRectF ganz(QPointF(), groesse);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dunkel = AppTheme::dunkel;
    p.fillRect(ganz, dunkel ? QColor(0x1A, 0x1B, 0x1E) : QColor(0xF7, 0xF6, 0xF3));
    const QColor rasterFarbe = dunkel ? QColor::fromRgba(0xFF3A3A38) : QColor::fromRgba(0xFFD8D5CF);
    if (!puffern_ || !rasterGepuffert(p, groesse, rasterFarbe))
        rasterZeichnen(p, groesse, t_->versatz_, t_->zoom_, rasterFarbe);

    const QList<const TafelElement*> alle = t_->elemente();
    QHash<QString, const TafelElement*> nachId;
    for (const TafelElement* e : alle) nachId.insert(e->id, e);
    const double z = t_->zoom_;
    const QRectF sicht = ganz.adjusted(-20, -20, 20, 20);

    const auto karte = [&](const TafelElement& e) {
        const QRectF k = kastenJetzt(e);
        const QRectF s(t_->schirm(k.topLeft()), k.size() * z);
        if (!s.intersects(sicht)) return;
        if (!gepuffertMalen(p, e, k.size(), s.topLeft())) {
            p.save();
            p.translate(s.topLeft());
            p.scale(z, z);
            karteMalen(p, e, QRectF(QPointF(), k.size()));
            p.restore();
        }
        // Marks keep their screen size.
        if (t_->auswahlIds_.contains(e.id)) {
            p.setPen(QPen(t_->farbe_, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(s.adjusted(-2, -2, 2, 2), 6, 6);
            if (t_->auswahlIds_.size() == 1 && !e.gesperrt && t_->bearbeitetId_ != e.id) {
                p.setBrush(t_->farbe_);
                p.setPen(Qt::NoPen);
                p.drawRect(QRectF(s.bottomRight() - QPointF(14, 14), QSizeF(14, 14)));
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(t_->farbe_, 2));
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
            p.drawArc(schloss.adjusted(6, 3, -6, -7), 0, 180 * 16);
        }
        if (!e.zustaendig.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(gewerkBadgeFarbe(e.zustaendig));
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
            verbinderZeichnen(p, *e, nachId, t_->auswahlIds_.contains(e->id), t_->versatz_, z, t_->farbe_);
            if (!e->text.isEmpty() && t_->bearbeitetId_ != e->id) {
                const QList<QPointF> weg = verbinderRoute(*e, nachId);
                if (weg.size() >= 2) {
                    QFont f = font();
                    f.setPointSizeF(std::max(12 * z, 1.0));
                    f.setWeight(QFont::DemiBold);
                    p.setFont(f);
                    QRectF r = QFontMetricsF(f).boundingRect(QRectF(0, 0, 240 * z, 1000), Qt::TextWordWrap, e->text);
                    r.adjust(-6 * z, -3 * z, 6 * z, 3 * z);
                    r.moveCenter(t_->schirm(wegMitte(weg)));
                    p.setPen(t_->auswahlIds_.contains(e->id) ? QPen(t_->farbe_, 1.5 * z) : QPen(Qt::NoPen));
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
            verbindungsEntwurfZeichnen(p, tafelKasten(*von), t_->verbindenPunkt_, t_->versatz_, z, t_->farbe_);
    if (!t_->hilfslinien_.isEmpty()) hilfslinienZeichnen(p, t_->hilfslinien_, t_->versatz_, z, t_->farbe_);
    if (!t_->strich_.isEmpty() || t_->formStart_)
        entwurfZeichnen(p, t_->strich_, t_->formStart_, t_->formEnde_, tafelWerkzeugArt(t_->werkzeug_), t_->versatz_, z,
                        tafelArgb(t_->farbeNeu_), t_->staerke_);
    if (t_->rahmenStart_ && t_->rahmenEnde_)
        rahmenZeichnen(p, *t_->rahmenStart_, *t_->rahmenEnde_, t_->versatz_, z, t_->farbe_);
    if (t_->dateienUeber_) {
        const AppLocalizations& l = AppLocalizations::of(this);
        QColor hauch = t_->farbe_;
        hauch.setAlphaF(0.06);
        p.setPen(QPen(t_->farbe_, 2));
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
    if (alle.isEmpty() && t_->strich_.isEmpty() && !t_->formStart_) {
        // A drawing pen, the title in bold and the line below, in faint colours.
        const AppLocalizations& l = AppLocalizations::of(this);
        const QColor leise = AppTheme::dunkel ? QColor(0x8E, 0x8D, 0x88) : QColor(0x8E, 0x8D, 0x88, 0xCC);
        const QPointF mitte = ganz.center();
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

const TafelElement* TafelFlaeche::karteBei(QPointF w) const {
    const QList<const TafelElement*> alle = t_->elemente();
    const TafelElement* bereich = nullptr;
    for (auto it = alle.rbegin(); it != alle.rend(); ++it) {
        const TafelElement* e = *it;
        if (e->art == u"verbinder") continue;
        if (!kastenJetzt(*e).contains(w)) continue;
        if (e->art == u"bereich") {
            if (!bereich) bereich = e;
            continue;
        }
        return e;
    }
    return bereich;
}

bool TafelFlaeche::schlossBei(const TafelElement& e, QPointF schirmPunkt) const {
    const QRectF k = kastenJetzt(e);
    return schlossKasten(QRectF(t_->schirm(k.topLeft()), k.size() * t_->zoom_)).contains(schirmPunkt);
}

int TafelFlaeche::griffBei(QPointF schirmPunkt) const {
    if (t_->auswahlIds_.size() != 1) return 0;
    const TafelElement* e = t_->elementMit(*t_->auswahlIds_.begin());
    if (!e || e->gesperrt || t_->bearbeitetId_ == e->id || e->art == u"verbinder") return 0;
    const QRectF k = kastenJetzt(*e);
    const QRectF s(t_->schirm(k.topLeft()), k.size() * t_->zoom_);
    if (QRectF(s.bottomRight() - QPointF(14, 14), QSizeF(14, 14)).contains(schirmPunkt)) return 1;
    if (QLineF(schirmPunkt, QPointF(s.right(), s.center().y())).length() <= 9) return 2;
    return 0;
}

void TafelFlaeche::mousePressEvent(QMouseEvent* ev) {
    GewerkTafel& t = *t_;
    t.setFocus(Qt::MouseFocusReason);
    const QPointF sp = ev->position();
    t.gesteStartSchirm_ = t.letzterSchirm_ = sp;
    t.gesteBewegt_ = false;
    t.gesteElement_.reset();
    if (ev->button() == Qt::RightButton || ev->button() == Qt::MiddleButton) {
        t.geste_ = GewerkTafel::Geste::mausSchieben;
        return;
    }
    if (ev->button() != Qt::LeftButton) return;
    if (t.leertaste_) {
        t.geste_ = GewerkTafel::Geste::schieben;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QPointF w = t.welt(sp);
    if (t.werkzeug_ == TafelWerkzeug::auswahl) {
        if (const int griff = griffBei(sp)) {
            const TafelElement* e = t.elementMit(*t.auswahlIds_.begin());
            if (griff == 1) {
                t.geste_ = GewerkTafel::Geste::groesse;
                t.groesseId_ = e->id;
                t.groesseNeu_ = QSizeF(e->b, e->h);
            } else {
                t.geste_ = GewerkTafel::Geste::verbinden;
                t.verbindenVon_ = e->id;
                t.verbindenPunkt_ = QPointF(e->x + e->b, e->y + e->h / 2);
            }
            return;
        }
        const TafelElement* e = karteBei(w);
        if (t.lebendAktiv_ && (!e || e->id != *t.lebendAktiv_)) t.lebendBeenden();
        if (e) {
            const QPointF innen = w - kastenJetzt(*e).topLeft();
            // The buttons of file and reference cards.
            if (e->art == u"datei" && dateiKarteKnopf(kastenJetzt(*e).size()).contains(innen)) {
                t.geste_ = GewerkTafel::Geste::keine;
                t.oeffnen(e->datei);
                return;
            }
            if (e->art == u"pdf" && innen.y() < kKartenKopf) {
                const QSizeF g = kastenJetzt(*e).size();
                const GewerkTafel::PdfKarte* k = t.pdfKarte(e->id);
                const int n = k ? k->seiten : 0;
                std::optional<int64_t> neueSeite;
                bool knopf = false;
                if (pdfKarteOeffnen(g).contains(innen)) {
                    knopf = true;
                    if (!e->datei.isEmpty()) t.oeffnen(e->datei);
                } else if (n > 1 && pdfKarteZurueck(g).contains(innen)) {
                    knopf = true;
                    if (e->seite > 1) neueSeite = e->seite - 1;
                } else if (n > 1 && pdfKarteVor(g).contains(innen)) {
                    knopf = true;
                    if (e->seite < n) neueSeite = e->seite + 1;
                }
                if (neueSeite) {
                    const int64_t seite = *neueSeite;
                    AppStateTafelOps::tafelAendern(t.s_, e->id, [seite](TafelElement& x) { x.seite = seite; });
                }
                if (knopf) {
                    t.geste_ = GewerkTafel::Geste::keine;
                    return;
                }
            }
            if (e->art == u"verweis" && verweisKarteKnopf(kastenJetzt(*e).size()).contains(innen) &&
                verweisAnzeige(t.s_, *e, AppLocalizations::of(this)).gefunden) {
                t.geste_ = GewerkTafel::Geste::keine;
                t.verweisOeffnen(e->id);
                return;
            }
            // The working body of a selected module, list or cost card takes the press.
            if ((e->art == u"modul" || e->art == u"fachplan" || e->art == u"kosten") && t.auswahlIds_.size() == 1 &&
                t.auswahlIds_.contains(e->id) && GewerkTafel::lebendFlaeche(*e, kastenJetzt(*e).size()).contains(innen) &&
                t.lebendMaus(ev, *e, w)) {
                t.geste_ = GewerkTafel::Geste::lebend;
                return;
            }
            t.gesteElement_ = e->id;
            t.geste_ = GewerkTafel::Geste::keine;  // a tap or a move, decided by the drag
            return;
        }
    }
    t.geste_ = GewerkTafel::Geste::keine;
}

void TafelFlaeche::mouseMoveEvent(QMouseEvent* ev) {
    GewerkTafel& t = *t_;
    const QPointF sp = ev->position();
    const QPointF delta = sp - t.letzterSchirm_;
    const bool gedrueckt = ev->buttons() != Qt::NoButton;
    t.mausPunkt_ = sp;
    if (t.geste_ == GewerkTafel::Geste::lebend) {
        if (t.lebendAktiv_)
            if (const TafelElement* e = t.elementMit(*t.lebendAktiv_)) t.lebendMaus(ev, *e, t.welt(sp));
        return;
    }
    if (!gedrueckt)
        if (const TafelElement* e = karteBei(t.welt(sp)); e && e->art == u"datei") update();  // the open button's hover
    if (!gedrueckt) t.lebendHover(lebendBei(t.welt(sp)), t.welt(sp), ev->globalPosition());
    if (!gedrueckt) {
        const int griff = t.werkzeug_ == TafelWerkzeug::auswahl ? griffBei(sp) : 0;
        setCursor(t.leertaste_                          ? Qt::OpenHandCursor
                  : griff == 1                          ? Qt::SizeFDiagCursor
                  : griff == 2                          ? Qt::CrossCursor
                  : t.werkzeug_ == TafelWerkzeug::auswahl ? Qt::ArrowCursor
                                                        : Qt::CrossCursor);
        return;
    }
    const bool umschalt = ev->modifiers() & Qt::ShiftModifier;
    // A drag begins once the pointer left its place by a few points; the way there counts.
    if (!t.gesteBewegt_) {
        if (QLineF(sp, t.gesteStartSchirm_).length() < 3 && t.geste_ != GewerkTafel::Geste::mausSchieben &&
            t.geste_ != GewerkTafel::Geste::schieben)
            return;
        t.gesteBewegt_ = true;
        const QPointF start = t.welt(t.gesteStartSchirm_);
        if (t.geste_ == GewerkTafel::Geste::keine) {
            if (t.gesteElement_) {
                const TafelElement* e = t.elementMit(*t.gesteElement_);
                if (!e || e->gesperrt || t.bearbeitetId_ == e->id) {
                    t.geste_ = GewerkTafel::Geste::keine;
                    t.gesteElement_.reset();
                    return;
                }
                if (!t.auswahlIds_.contains(e->id)) {
                    if (!umschalt) t.auswahlIds_.clear();
                    t.auswahlIds_.insert(e->id);
                }
                t.editorSchliessen();
                t.geste_ = GewerkTafel::Geste::verschieben;
                t.zugVersatz_ = {};
                t.fang_ = {};
                t.auswahlLeisteBauen();
            } else if (t.werkzeug_ == TafelWerkzeug::stift) {
                t.geste_ = GewerkTafel::Geste::strich;
                t.strich_ = {start};
            } else if (!tafelWerkzeugArt(t.werkzeug_).isEmpty()) {
                t.geste_ = GewerkTafel::Geste::form;
                t.formStart_ = t.formEnde_ = start;
            } else {
                t.geste_ = GewerkTafel::Geste::rahmen;
                t.rahmenStart_ = t.rahmenEnde_ = start;
                t.rahmenDazu_ = umschalt;
                if (!umschalt) t.auswahlIds_.clear();
                t.editorSchliessen();
                t.auswahlLeisteBauen();
            }
        }
    }
    t.letzterSchirm_ = sp;
    const QPointF w = t.welt(sp);
    switch (t.geste_) {
    case GewerkTafel::Geste::schieben:
    case GewerkTafel::Geste::mausSchieben:
        t.setKamera(t.versatz_ + delta, t.zoom_);
        return;
    case GewerkTafel::Geste::verschieben:
        t.zugVersatz_ += delta / t.zoom_;
        t.fangBerechnen();
        break;
    case GewerkTafel::Geste::groesse:
        *t.groesseNeu_ += QSizeF(delta.x(), delta.y()) / t.zoom_;
        break;
    case GewerkTafel::Geste::verbinden: t.verbindenPunkt_ += delta / t.zoom_; break;
    case GewerkTafel::Geste::strich:
        if (umschalt) t.strich_ = {t.strich_.first(), w};
        else if (QLineF(w, t.strich_.last()).length() * t.zoom_ >= 1.5) t.strich_ << w;
        break;
    case GewerkTafel::Geste::form: t.formEnde_ = w; break;
    case GewerkTafel::Geste::rahmen: t.rahmenEnde_ = w; break;
    default: break;
    }
    update();
}

void TafelFlaeche::mouseReleaseEvent(QMouseEvent* ev) {
    GewerkTafel& t = *t_;
    const GewerkTafel::Geste geste = t.geste_;
    t.geste_ = GewerkTafel::Geste::keine;
    if (geste == GewerkTafel::Geste::lebend) {
        if (t.lebendAktiv_)
            if (const TafelElement* e = t.elementMit(*t.lebendAktiv_)) t.lebendMaus(ev, *e, t.welt(ev->position()));
        return;
    }
    const bool umschalt = ev->modifiers() & Qt::ShiftModifier;
    if (geste == GewerkTafel::Geste::schieben) setCursor(t.leertaste_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
    if (!t.gesteBewegt_ && geste != GewerkTafel::Geste::groesse && geste != GewerkTafel::Geste::verbinden) {
        // A tap.
        if (ev->button() != Qt::LeftButton || t.leertaste_) return;
        const QPointF w = t.welt(ev->position());
        if (t.gesteElement_) {
            if (const TafelElement* e = t.elementMit(*t.gesteElement_)) t.elementGetippt(*e, umschalt);
            return;
        }
        if (t.werkzeug_ == TafelWerkzeug::notiz) {
            TafelElement e(t.gewerk_, QStringLiteral("notiz"));
            e.x = w.x() - 90, e.y = w.y() - 20, e.b = 190, e.h = 150;
            e.farbe = t.farbeNeu_;
            t.neu(e, true);
        } else if (t.werkzeug_ == TafelWerkzeug::text) {
            TafelElement e(t.gewerk_, QStringLiteral("text"));
            e.x = w.x(), e.y = w.y() - 20, e.b = 260, e.h = 48;
            e.farbe = t.farbeNeu_ == 0xFFF2D46B ? 0xFFE8EAF0 : t.farbeNeu_;
            t.neu(e, true);
        } else if (t.werkzeug_ == TafelWerkzeug::auswahl) {
            if (const auto v = t.verbinderBei(w)) {
                if (!umschalt) t.auswahlIds_.clear();
                t.auswahlIds_.insert(*v);
                t.editorSchliessen();
            } else if (!umschalt) {
                t.auswahlIds_.clear();
                t.editorSchliessen();
            }
            t.auswahlLeisteBauen();
            update();
        }
        return;
    }
    switch (geste) {
    case GewerkTafel::Geste::verschieben: {
        const QPointF d = t.zugVersatz_ + t.fang_;
        QSet<QString> ids;
        for (const TafelElement* e : t.gewaehlte())
            if (!e->gesperrt) ids.insert(e->id);
        t.zugVersatz_ = t.fang_ = {};
        t.hilfslinien_.clear();
        if (!d.isNull() && !ids.isEmpty())
            AppStateTafelOps::tafelAendernAlle(t.s_, ids, [d](TafelElement& e) {
                e.x += d.x();
                e.y += d.y();
            });
        break;
    }
    case GewerkTafel::Geste::groesse: {
        const QString id = *t.groesseId_;
        const QSizeF roh = *t.groesseNeu_;
        t.groesseId_.reset();
        t.groesseNeu_.reset();
        if (const TafelElement* e = t.elementMit(id)) {
            const QSizeF g = tafelBegrenzt(*e, roh, t.festesVerhaeltnis(*e));
            AppStateTafelOps::tafelAendern(t.s_, id, [g](TafelElement& x) {
                x.b = g.width();
                x.h = g.height();
            });
        }
        break;
    }
    case GewerkTafel::Geste::verbinden: t.verbindenFertig(); break;
    case GewerkTafel::Geste::strich: {
        const QList<QPointF> punkte = std::exchange(t.strich_, {});
        if (punkte.size() >= 2) t.neu(tafelZeichnungAus(t.gewerk_, punkte, t.farbeNeu_, t.staerke_));
        break;
    }
    case GewerkTafel::Geste::form: {
        const QPointF a = *t.formStart_, b = *t.formEnde_;
        t.formStart_.reset();
        t.formEnde_.reset();
        if (QLineF(a, b).length() * t.zoom_ >= 6)
            t.neu(tafelFormAus(t.gewerk_, tafelWerkzeugArt(t.werkzeug_), a, b, t.farbeNeu_, t.staerke_));
        break;
    }
    case GewerkTafel::Geste::rahmen: {
        const QRectF r = QRectF(*t.rahmenStart_, *t.rahmenEnde_).normalized();
        t.rahmenStart_.reset();
        t.rahmenEnde_.reset();
        QSet<QString> treffer = t.rahmenDazu_ ? t.auswahlIds_ : QSet<QString>{};
        for (const TafelElement* e : t.elemente())
            if (!e->gesperrt && r.right() > e->x && r.left() < e->x + e->b && r.bottom() > e->y &&
                r.top() < e->y + e->h)
                treffer.insert(e->id);
        t.auswahlIds_ = treffer;
        t.auswahlLeisteBauen();
        break;
    }
    default: break;
    }
    update();
}

void TafelFlaeche::mouseDoubleClickEvent(QMouseEvent* ev) {
    GewerkTafel& t = *t_;
    if (t.werkzeug_ != TafelWerkzeug::auswahl) return;
    const TafelElement* e = karteBei(t.welt(ev->position()));
    if (!e) {
        // A double click on a connector's line opens its label.
        if (const auto v = t.verbinderBei(t.welt(ev->position()))) t.bearbeiten(*v);
        return;
    }
    if (e->art == u"datei" || e->art == u"bild" || e->art == u"pdf") return t.oeffnen(e->datei);
    if (e->art == u"verweis") return t.verweisOeffnen(e->id);
    if (hatText(e->art) || e->art == u"rechteck" || e->art == u"ellipse" || e->art == u"theaterform" ||
        e->art == u"bereich")
        t.bearbeiten(e->id);
}

const TafelElement* TafelFlaeche::lebendBei(QPointF w) const {
    const TafelElement* e = karteBei(w);
    if (!e || (e->art != u"modul" && e->art != u"fachplan" && e->art != u"kosten")) return nullptr;
    const QRectF k = kastenJetzt(*e);
    return GewerkTafel::lebendFlaeche(*e, k.size()).contains(w - k.topLeft()) ? e : nullptr;
}

void TafelFlaeche::wheelEvent(QWheelEvent* ev) {
    GewerkTafel& t = *t_;
    // Over a card's working body the wheel scrolls the body while it can.
    if (!(ev->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        if (const TafelElement* e = lebendBei(t.welt(ev->position())); e && t.lebendRad(ev, *e, t.welt(ev->position()))) {
            ev->accept();
            return;
        }
    const QPointF d = ev->pixelDelta().isNull() ? QPointF(ev->angleDelta()) / 8.0 * 2.5 : QPointF(ev->pixelDelta());
    if (ev->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        // Qt's delta is positive away from the user; the zoom grows as the content comes nearer.
        t.zoomAuf(ev->position(), t.zoom_ * std::exp(d.y() / 300.0));
    } else {
        QPointF pan(-d.x(), -d.y());
        if ((ev->modifiers() & Qt::ShiftModifier) && d.x() == 0) pan = QPointF(-d.y(), 0);
        t.setKamera(t.versatz_ - pan, t.zoom_);
    }
    ev->accept();
}

bool TafelFlaeche::event(QEvent* e) {
    if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd ||
        e->type() == QEvent::TouchCancel) {
        auto* te = static_cast<QTouchEvent*>(e);
        GewerkTafel& t = *t_;
        for (const QEventPoint& punkt : te->points()) {
            const int id = punkt.id();
            if (punkt.state() == QEventPoint::Pressed) {
                if (t.finger_.isEmpty()) t.zweiFinger_ = false;
                t.finger_.insert(id, punkt.position());
                if (t.finger_.size() == 2) {
                    // Two fingers: every interaction in progress is dropped.
                    t.zweiFinger_ = true;
                    const QList<QPointF> f = t.finger_.values();
                    t.fingerAbstand_ = std::max(1.0, QLineF(f[0], f[1]).length());
                    t.fingerZoom_ = t.zoom_;
                    t.geste_ = GewerkTafel::Geste::keine;
                    t.strich_.clear();
                    t.formStart_.reset();
                    t.formEnde_.reset();
                    t.rahmenStart_.reset();
                    t.rahmenEnde_.reset();
                    t.zugVersatz_ = t.fang_ = {};
                    t.hilfslinien_.clear();
                }
            } else if (punkt.state() == QEventPoint::Released) {
                t.finger_.remove(id);
            } else if (t.finger_.contains(id)) {
                if (t.finger_.size() == 2) {
                    const QList<QPointF> alt = t.finger_.values();
                    const QPointF altMitte = (alt[0] + alt[1]) / 2;
                    t.finger_.insert(id, punkt.position());
                    const QList<QPointF> neu = t.finger_.values();
                    const QPointF m = (neu[0] + neu[1]) / 2;
                    t.setKamera(t.versatz_ + (m - altMitte), t.zoom_);
                    t.zoomAuf(m, t.fingerZoom_ * std::max(1.0, QLineF(neu[0], neu[1]).length()) / t.fingerAbstand_);
                } else {
                    t.finger_.insert(id, punkt.position());
                }
            }
        }
        if (e->type() == QEvent::TouchCancel) t.finger_.clear();
        e->accept();
        return true;
    }
    if (e->type() == QEvent::ToolTip) {
        // The lock badge says what it means.
        auto* he = static_cast<QHelpEvent*>(e);
        if (const TafelElement* k = karteBei(t_->welt(he->pos())); k && k->gesperrt && schlossBei(*k, he->pos())) {
            const AppLocalizations& l = AppLocalizations::of(this);
            QToolTip::showText(he->globalPos(), l.waehle(QStringLiteral("Festgehalten"), QStringLiteral("Locked")), this);
            return true;
        }
        if (const TafelElement* k = karteBei(t_->welt(he->pos())); k && k->art == u"pdf" &&
            pdfKarteOeffnen(kastenJetzt(*k).size()).contains(t_->welt(he->pos()) - kastenJetzt(*k).topLeft())) {
            const AppLocalizations& l = AppLocalizations::of(this);
            QToolTip::showText(he->globalPos(), l.waehle(QStringLiteral("Öffnen"), QStringLiteral("Open")), this);
            return true;
        }
        // Over a working body the body's widgets say theirs.
        if (const TafelElement* k = lebendBei(t_->welt(he->pos()))) {
            QPointF innen;
            if (QWidget* kind = t_->lebendKindBei(*k, t_->welt(he->pos()), &innen)) {
                QHelpEvent weiter(QEvent::ToolTip, kind->mapFrom(kind->window(), innen.toPoint()), he->globalPos());
                QCoreApplication::sendEvent(kind, &weiter);
                if (weiter.isAccepted()) return true;
            }
        }
        QToolTip::hideText();
        return QWidget::event(e);
    }
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        GewerkTafel& t = *t_;
        // A pinch zooms from the zoom at the gesture's start by the scale gathered since.
        if (g->gestureType() == Qt::BeginNativeGesture) {
            t.trackpadZoom_ = t.zoom_;
            t.trackpadSkala_ = 1;
        } else if (g->gestureType() == Qt::ZoomNativeGesture) {
            t.trackpadSkala_ *= 1 + g->value();
            if (t.trackpadSkala_ != 1) t.zoomAuf(g->position(), t.trackpadZoom_ * t.trackpadSkala_);
        }
        else if (g->gestureType() == Qt::PanNativeGesture)
            t.setKamera(t.versatz_ + g->delta(), t.zoom_);
        return true;
    }
    return QWidget::event(e);
}

// ---- The board -----------------------------------------------------------------------------

GewerkTafel::GewerkTafel(AppState& state, QString gewerk, QColor farbe, TafelSteuerung& steuerung, QWidget* parent)
    : StandAnsicht(parent), s_(state), gewerk_(std::move(gewerk)), farbe_(farbe), steuerung_(steuerung) {
    setObjectName(QStringLiteral("gewerk-tafel"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Whiteboard"));
    if (const auto k = ansichten().constFind(gewerk_); k != ansichten().constEnd()) {
        versatz_ = k->versatz;
        zoom_ = k->zoom;
    }
    flaeche_ = new TafelFlaeche(this);
    setAcceptDrops(true);
    leistenBauen();
    steuerung_.anhaengen(this, [this] { alsPdf(); });
    folgen(&s_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen);
}

GewerkTafel::~GewerkTafel() {
    ansichten().insert(gewerk_, Kamera{versatz_, zoom_});
    delete popupWache_;
    popupWache_ = nullptr;
    for (const LebendeKarte& k : std::as_const(lebend_)) delete k.fenster;
    steuerung_.loesen(this);
}

void GewerkTafel::ansichtenVergessen() { ansichten().clear(); }

QWidget* GewerkTafel::flaeche() const { return flaeche_; }

QList<const TafelElement*> GewerkTafel::elemente() const { return AppStateTafelOps::tafelFuer(s_, gewerk_); }

const TafelElement* GewerkTafel::elementMit(const QString& id) const {
    for (const TafelElement* e : elemente())
        if (e->id == id) return e;
    return nullptr;
}

QList<const TafelElement*> GewerkTafel::gewaehlte() const {
    QList<const TafelElement*> r;
    for (const TafelElement* e : elemente())
        if (auswahlIds_.contains(e->id)) r << e;
    return r;
}

void GewerkTafel::aufbauen() {
    const QList<const TafelElement*> alle = elemente();
    QSet<QString> da;
    for (const TafelElement* e : alle) da.insert(e->id);
    auswahlIds_.intersect(da);
    if (bearbeitetId_ && !da.contains(*bearbeitetId_)) editorSchliessen();
    lebendAufraeumen(da);
    for (auto it = kartenBilder_.begin(); it != kartenBilder_.end();) {
        if (da.contains(it.key())) {
            ++it;
            continue;
        }
        kartenBytes_ -= it->bild.sizeInBytes();
        it = kartenBilder_.erase(it);
    }
    // A page picture can be large: it goes with its card.
    pdfKarten_.removeIf([&da](const auto& k) { return !da.contains(k.key()); });

    // The budget bar shows with a budget, an old cost card or a budget module.
    const auto budget = AppStateTafelOps::tafelBudget(s_, gewerk_);
    bool zeigen = budget.has_value();
    for (const TafelElement* e : alle) zeigen = zeigen || e->art == u"kosten";
    for (const CustomModule* m : AppStateModuleOps::modulesForGewerk(s_, gewerk_)) zeigen = zeigen || m->type == u"budget";
    budgetLeiste_->setVisible(zeigen);
    if (zeigen) {
        const KostenStand k = AppStateTafelOps::gewerkKosten(s_, gewerk_);
        budget_->zeigen(k.gesamt, k.gebunden, budget);
    }

    // The area bar: one chip per area in board order, built again only when the areas
    // changed (a keystroke in a note leaves it as it is).
    QStringList bereichSchluessel;
    for (const TafelElement* e : alle)
        if (e->art == u"bereich")
            bereichSchluessel << e->id << e->text << QString::number(e->x) << QString::number(e->y)
                              << QString::number(e->b) << QString::number(e->h);
    if (bereichSchluessel != bereichStand_) {
        bereichStand_ = bereichSchluessel;
        while (QLayoutItem* i = bereichLayout_->takeAt(0)) {
            delete i->widget();
            delete i;
        }
        bool bereiche = false;
        for (const TafelElement* e : alle) {
            if (e->art != u"bereich") continue;
            bereiche = true;
            auto* chip = new QToolButton(bereichLeiste_);
            chip->setObjectName(QStringLiteral("tafel-zu-") + e->id);
            chip->setAutoRaise(true);
            const QString text = e->text.isEmpty() ? QStringLiteral("…") : e->text;
            chip->setText(chip->fontMetrics().elidedText(text, Qt::ElideRight, 160));
            const QRectF kasten = tafelKasten(*e);
            connect(chip, &QToolButton::clicked, this, [this, kasten] { zeigeKasten(kasten); });
            bereichLayout_->addWidget(chip);
        }
        bereichLeiste_->setVisible(bereiche);
    }
    // The selection bar follows what it shows: the selected elements' kinds, groups,
    // locks, font sizes, the scale and the search.
    QStringList auswahlSchluessel{suche_.value_or(QStringLiteral("\x01")), QString::number(trefferNr_)};
    for (const TafelElement* e : alle)
        if (auswahlIds_.contains(e->id))
            auswahlSchluessel << e->id << e->art << e->gruppe << QString::number(e->gesperrt) << e->zustaendig
                              << QString::number(tafelSchriftGroesse(*e));
    if (const auto m = AppStateTafelOps::tafelMassstab(s_, gewerk_)) auswahlSchluessel << QString::number(*m);
    auswahlSchluessel << QString::number(budgetRechnerAufDerTafel().size());
    if (suche_) auswahlSchluessel << QString::number(gefunden().size());
    if (auswahlSchluessel != auswahlStand_) {
        auswahlLeisteBauen();
        auswahlStand_ = auswahlSchluessel;
    }
    editorAuffrischen();
    legeLeisten();
    flaeche_->update();
}

void GewerkTafel::leistenBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // A framed bar over the board, and a row of small buttons in it.
    const auto leiste = [this](const QString& name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        w->setAutoFillBackground(true);
        w->setStyleSheet(QStringLiteral("QWidget#%1 { border: 1px solid rgba(128,128,128,90); border-radius: 8px; }").arg(name));
        return w;
    };
    const auto reihe = [](QWidget* w) {
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(4, 4, 4, 4);
        h->setSpacing(2);
        return h;
    };
    const auto knopf = [](QWidget* eltern, const QString& name, const QString& text, const QString& tipp) {
        auto* k = new QToolButton(eltern);
        k->setObjectName(name);
        k->setText(text);
        k->setToolTip(tipp);
        k->setAccessibleName(tipp);
        k->setAutoRaise(true);
        k->setFixedSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        return k;
    };
    // A button showing an icon of the icon font; `ersatz` stands in where the font lacks it.
    const auto iconKnopf = [&knopf](QWidget* eltern, const QString& name, Icon icon, const QString& ersatz,
                                    const QString& tipp) {
        QToolButton* k = knopf(eltern, name, {}, tipp);
        iconAufKnopf(k, icon, ersatz);
        return k;
    };

    // Tools, colours and widths.
    werkzeugLeiste_ = leiste(QStringLiteral("tafel-werkzeuge"));
    QHBoxLayout* wl = reihe(werkzeugLeiste_);
    // The letter a tool stands in with is its key.
    struct W {
        TafelWerkzeug w;
        Icon icon;
        const char* taste;
        const char* de;
        const char* en;
    };
    const W werkzeuge[] = {
        {TafelWerkzeug::auswahl, ic::near_me, "V", "Auswählen und verschieben (V)", "Select and move (V)"},
        {TafelWerkzeug::notiz, ic::sticky_note_2, "N", "Notiz (N)", "Note (N)"},
        {TafelWerkzeug::text, ic::title, "T", "Text (T)", "Text (T)"},
        {TafelWerkzeug::stift, ic::edit, "P", "Stift (P)", "Pen (P)"},
        {TafelWerkzeug::rechteck, ic::crop_square, "R", "Rechteck (R)", "Rectangle (R)"},
        {TafelWerkzeug::ellipse, ic::radio_button_unchecked, "E", "Kreis (E)", "Circle (E)"},
        {TafelWerkzeug::linie, ic::horizontal_rule, "L", "Linie (L)", "Line (L)"},
        {TafelWerkzeug::pfeil, ic::north_east, "A", "Pfeil (A)", "Arrow (A)"},
        {TafelWerkzeug::messen, ic::straighten, "M", "Messen", "Measure"},
    };
    for (const W& w : werkzeuge) {
        QToolButton* k = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-werkzeug-") + tafelWerkzeugName(w.w), w.icon,
                                   QString::fromLatin1(w.taste), l.waehle(QString::fromUtf8(w.de), QString::fromUtf8(w.en)));
        k->setCheckable(true);
        const TafelWerkzeug werkzeug = w.w;
        connect(k, &QToolButton::clicked, this, [this, werkzeug] {
            setFocus(Qt::OtherFocusReason);
            setWerkzeug(werkzeug);
        });
        werkzeugKnoepfe_.insert(int(w.w), k);
        wl->addWidget(k);
    }
    const auto trenner = [this, wl] {
        auto* t = new QFrame(werkzeugLeiste_);
        t->setFrameShape(QFrame::VLine);
        wl->addWidget(t);
    };
    trenner();
    QToolButton* datei = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-bild-pdf"), ic::note_add, QStringLiteral("+"),
                               l.waehle(QStringLiteral("Datei hinzufügen: Bild, PDF, Word, Excel, Ton oder Video"),
                                        QStringLiteral("Add a file: image, PDF, Word, Excel, audio or video")));
    connect(datei, &QToolButton::clicked, this, &GewerkTafel::dateienWaehlen);
    wl->addWidget(datei);
    QToolButton* unterlage = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-grundbuehne"), ic::layers, QStringLiteral("G"),
                                   l.waehle(QStringLiteral("Grundbühne als Unterlage"), QStringLiteral("Stage layout as underlay")));
    connect(unterlage, &QToolButton::clicked, this, &GewerkTafel::grundbuehneAnlegen);
    wl->addWidget(unterlage);
    // A button with a menu: one entry per (value, German, English), named `praefix` and
    // the value, handing the value to `aktion`.
    struct Eintrag {
        const char* wert;
        const char* de;
        const char* en;
    };
    const auto menueKnopf = [&](const QString& name, Icon icon, const QString& ersatz, const QString& tipp,
                                std::initializer_list<Eintrag> eintraege, const QString& praefix,
                                void (GewerkTafel::*aktion)(const QString&)) {
        QToolButton* k = iconKnopf(werkzeugLeiste_, name, icon, ersatz, tipp);
        k->setPopupMode(QToolButton::InstantPopup);
        auto* menue = new QMenu(k);
        for (const Eintrag& e : eintraege) {
            const QString wert = QString::fromLatin1(e.wert);
            // Only a built-in department has a list page to lay on the board.
            if (wert == u"fachplan" && !gewerkEingebaut(gewerk_)) continue;
            QAction* a = menue->addAction(l.waehle(QString::fromUtf8(e.de), QString::fromUtf8(e.en)));
            a->setObjectName(praefix + wert);
            connect(a, &QAction::triggered, this, [this, aktion, wert] { (this->*aktion)(wert); });
        }
        k->setMenu(menue);
        wl->addWidget(k);
    };
    menueKnopf(QStringLiteral("tafel-verweis"), ic::link, QStringLiteral("&"),
               l.waehle(QStringLiteral("Aus Kulisso verknüpfen"), QStringLiteral("Link from Kulisso")),
               {{"cue", "Cue", "Cue"}, {"szene", "Szene", "Scene"}, {"termin", "Termin", "Date"}, {"checkliste", "Checkliste", "Checklist"}},
               QStringLiteral("tafel-verweis-"), &GewerkTafel::verweisWaehlen);
    menueKnopf(QStringLiteral("tafel-modul"), ic::table_chart, QStringLiteral("#"), l.waehle(QStringLiteral("Modul"), QStringLiteral("Module")),
               {{"table", "Neue Tabelle", "New table"},
                {"checklist", "Neue Checkliste", "New checklist"},
                {"note", "Neue Notiz", "New note"},
                {"photos", "Neue Fotos", "New photos"},
                {"datasheet", "Neues Datenblatt", "New data sheet"},
                {"links", "Neue Links & Dateien", "New links & files"},
                {"budget", "Neuer Budgetrechner", "New budget calculator"},
                {"leihe", "Neue Leihliste", "New rental list"},
                {"vorhanden", "Vorhandenes Modul holen", "Fetch an existing module"},
                {"fachplan", "Liste dieses Gewerks", "This department's list"}},
               QStringLiteral("tafel-modul-"), &GewerkTafel::modulMenue);
    menueKnopf(QStringLiteral("tafel-vorlagen"), ic::dashboard_customize, QStringLiteral("V+"),
               l.waehle(QStringLiteral("Vorlage einfügen"), QStringLiteral("Insert template")),
               {{"bauprobe", "Bauprobe", "Build rehearsal"},
                {"material", "Materialliste", "Material list"},
                {"signalweg", "Signalweg Ton", "Audio signal path"},
                {"transport", "Transport", "Transport"}},
               QStringLiteral("tafel-vorlage-"), &GewerkTafel::vorlage);
    QToolButton* formen = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-theaterformen"), ic::chair, QStringLiteral("B"),
                                l.waehle(QStringLiteral("Theater-Bibliothek"), QStringLiteral("Theatre library")));
    connect(formen, &QToolButton::clicked, this, &GewerkTafel::theaterformWaehlen);
    wl->addWidget(formen);
    QToolButton* bereich = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-bereich"), ic::crop_free, QStringLiteral("[ ]"),
                                 l.waehle(QStringLiteral("Bereich anlegen"), QStringLiteral("Add area")));
    connect(bereich, &QToolButton::clicked, this, &GewerkTafel::bereichNeu);
    wl->addWidget(bereich);
    QToolButton* kosten = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-kosten"), ic::calculate, QStringLiteral("K"),
                                l.waehle(QStringLiteral("Kostenrechnung (K)"), QStringLiteral("Cost calculation (K)")));
    connect(kosten, &QToolButton::clicked, this, &GewerkTafel::kostenNeu);
    wl->addWidget(kosten);
    trenner();
    QToolButton* pdf = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-pdf"), ic::picture_as_pdf, QStringLiteral("PDF"),
                             l.waehle(QStringLiteral("Als PDF ausgeben"), QStringLiteral("Export as PDF")));
    pdf->setFixedWidth(40);
    connect(pdf, &QToolButton::clicked, this, &GewerkTafel::alsPdf);
    wl->addWidget(pdf);
    trenner();
    for (const int64_t f : tafelPalette()) {
        QToolButton* k = knopf(werkzeugLeiste_, QStringLiteral("tafel-farbe-") + QString::number(f), {}, {});
        k->setFixedSize(24, 24);
        k->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 12px; border: 1px solid grey; }")
                             .arg(tafelArgb(f).name()));
        connect(k, &QToolButton::clicked, this, [this, f] { setFarbeNeu(f); });
        wl->addWidget(k);
    }
    for (const double st : {2.0, 4.0, 8.0}) {
        QToolButton* k = knopf(werkzeugLeiste_, QStringLiteral("tafel-staerke-") + QString::number(st, 'f', 1),
                               QString::number(st, 'f', 0),
                               l.waehle(QStringLiteral("Strichstärke"), QStringLiteral("Stroke width")));
        connect(k, &QToolButton::clicked, this, [this, st] { setStaerkeNeu(st); });
        wl->addWidget(k);
    }

    // The actions on the selection.
    auswahlLeiste_ = leiste(QStringLiteral("tafel-auswahl-leiste"));
    auswahlLayout_ = reihe(auswahlLeiste_);

    // Zoom.
    zoomLeiste_ = leiste(QStringLiteral("tafel-zoom-leiste"));
    QHBoxLayout* zl = reihe(zoomLeiste_);
    // Icon buttons with an 18-point icon, tinted while the pointer is over them.
    const auto zoomKnopf = [&](const QString& name, Icon icon, const QString& tipp) {
        QToolButton* k = knopf(zoomLeiste_, name, {}, tipp);
        k->setIcon(alsQIcon(icon, palette().color(QPalette::WindowText), 18));
        k->setIconSize(QSize(18, 18));
        return k;
    };
    const auto schwebend = [](QToolButton* k) {
        Hoverable* h = Hoverable::umhuellen(k, 0.97);
        h->setGestalter([k](bool ueber, bool) {
            k->setStyleSheet(ueber ? QStringLiteral("QToolButton { background: rgba(128,128,128,46); border-radius: 6px; }")
                                   : QString());
        });
        return h;
    };
    QToolButton* raus = zoomKnopf(QStringLiteral("tafel-zoom-raus"), ic::remove,
                                  l.waehle(QStringLiteral("Verkleinern"), QStringLiteral("Zoom out")));
    connect(raus, &QToolButton::clicked, this, [this] { zoomAuf(QPointF(flaeche_->width(), flaeche_->height()) / 2, zoom_ / 1.25); });
    zoomProzent_ = knopf(zoomLeiste_, QStringLiteral("tafel-zoom-prozent"), {}, {});
    zoomProzent_->setFixedWidth(48);
    connect(zoomProzent_, &QToolButton::clicked, this,
            [this] { zoomAuf(QPointF(flaeche_->width(), flaeche_->height()) / 2, 1.0); });
    QToolButton* rein = zoomKnopf(QStringLiteral("tafel-zoom-rein"), ic::add,
                                  l.waehle(QStringLiteral("Vergrößern"), QStringLiteral("Zoom in")));
    connect(rein, &QToolButton::clicked, this, [this] { zoomAuf(QPointF(flaeche_->width(), flaeche_->height()) / 2, zoom_ * 1.25); });
    QToolButton* alles = zoomKnopf(QStringLiteral("tafel-alles"), ic::fit_screen,
                                   l.waehle(QStringLiteral("Alles zeigen"), QStringLiteral("Show all")));
    connect(alles, &QToolButton::clicked, this, &GewerkTafel::allesZeigen);
    auto* zoomTrenner = new QFrame(zoomLeiste_);
    zoomTrenner->setObjectName(QStringLiteral("tafel-zoom-trenner"));
    zoomTrenner->setFixedSize(1, 22);
    zoomTrenner->setStyleSheet(QStringLiteral("background: rgba(128,128,128,90);"));
    zl->addWidget(schwebend(raus));
    zl->addWidget(schwebend(zoomProzent_));
    zl->addWidget(schwebend(rein));
    zl->addWidget(zoomTrenner, 0, Qt::AlignVCenter);
    zl->addWidget(schwebend(alles));

    // Areas.
    bereichLeiste_ = leiste(QStringLiteral("tafel-bereiche"));
    bereichLayout_ = new QHBoxLayout(bereichLeiste_);
    bereichLayout_->setContentsMargins(4, 4, 4, 4);
    bereichLeiste_->hide();

    // Budget.
    budgetLeiste_ = leiste(QStringLiteral("tafel-budget-leiste"));
    budgetLeiste_->setFixedWidth(250);
    auto* bl = new QVBoxLayout(budgetLeiste_);
    bl->setContentsMargins(8, 8, 8, 8);
    budget_ = new BudgetUebersicht(QStringLiteral("tafel-budget"), farbe_, budgetLeiste_);
    budget_->setHilfe(l.waehle(
        QStringLiteral("Summe aller Kostenrechnungen auf dem Whiteboard und aller Budgetrechner unter „Eigene Module“ "
                       "dieses Gewerks, mit Mehrwertsteuer, wo sie angehakt ist."),
        QStringLiteral("Sum of all cost lists on the whiteboard and all budget calculators under “Custom modules” of "
                       "this department, including VAT where ticked.")));
    connect(budget_, &BudgetUebersicht::budgetGeaendert, this,
            [this](std::optional<double> b) { AppStateTafelOps::tafelBudgetSetzen(s_, gewerk_, b); });
    bl->addWidget(budget_);
    budgetLeiste_->hide();

    // Search.
    suchLeiste_ = leiste(QStringLiteral("tafel-suche"));
    auto* sl = new QHBoxLayout(suchLeiste_);
    sl->setContentsMargins(6, 4, 4, 4);
    suchFeld_ = new QLineEdit(suchLeiste_);
    suchFeld_->setObjectName(QStringLiteral("tafel-suche-feld"));
    suchFeld_->setFixedWidth(200);
    suchFeld_->setPlaceholderText(l.waehle(QStringLiteral("Auf der Fläche suchen"), QStringLiteral("Search the board")));
    suchFeld_->installEventFilter(this);
    connect(suchFeld_, &QLineEdit::textEdited, this, [this](const QString& text) {
        suche_ = text;
        trefferNr_ = 0;
        auswahlLeisteBauen();
    });
    connect(suchFeld_, &QLineEdit::returnPressed, this, &GewerkTafel::naechsterTreffer);
    suchZahl_ = new QLabel(suchLeiste_);
    suchZahl_->setObjectName(QStringLiteral("tafel-suche-zahl"));
    QToolButton* weiter = iconKnopf(suchLeiste_, QStringLiteral("tafel-suche-weiter"), ic::arrow_downward, QStringLiteral("v"),
                                l.waehle(QStringLiteral("Auf der Fläche suchen"), QStringLiteral("Search the board")));
    connect(weiter, &QToolButton::clicked, this, &GewerkTafel::naechsterTreffer);
    QToolButton* zu = iconKnopf(suchLeiste_, QStringLiteral("tafel-suche-zu"), ic::close, QStringLiteral("x"),
                            l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    connect(zu, &QToolButton::clicked, this, [this] {
        suche_.reset();
        trefferNr_ = 0;
        auswahlLeisteBauen();
        setFocus(Qt::OtherFocusReason);
    });
    sl->addWidget(suchFeld_);
    sl->addWidget(suchZahl_);
    sl->addWidget(weiter);
    sl->addWidget(zu);
    suchLeiste_->hide();

    werkzeugleisteAuffrischen();
    zoomAnzeigen();
}

void GewerkTafel::werkzeugleisteAuffrischen() {
    for (auto it = werkzeugKnoepfe_.cbegin(); it != werkzeugKnoepfe_.cend(); ++it)
        it.value()->setChecked(it.key() == int(werkzeug_));
    flaeche_->setCursor(werkzeug_ == TafelWerkzeug::auswahl ? Qt::ArrowCursor : Qt::CrossCursor);
}

void GewerkTafel::auswahlLeisteBauen() {
    auswahlStand_.clear();  // built from now on; the next build compares afresh
    const AppLocalizations& l = AppLocalizations::of(this);
    // The PDF button says what it exports: the selection while there is one.
    if (auto* pdf = werkzeugLeiste_->findChild<QToolButton*>(QStringLiteral("tafel-pdf"))) {
        pdf->setToolTip(auswahlIds_.isEmpty() ? l.waehle(QStringLiteral("Als PDF ausgeben"), QStringLiteral("Export as PDF"))
                                              : l.waehle(QStringLiteral("Auswahl als PDF ausgeben"), QStringLiteral("Export selection as PDF")));
        pdf->setAccessibleName(pdf->toolTip());
    }
    while (QLayoutItem* i = auswahlLayout_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    suchLeiste_->setVisible(suche_.has_value());
    if (suche_) {
        const QList<const TafelElement*> treffer = gefunden();
        const qsizetype n = treffer.size();
        suchZahl_->setText(suche_->trimmed().isEmpty() ? QString()
                           : n == 0 ? l.waehle(QStringLiteral("Nichts gefunden"), QStringLiteral("Nothing found"))
                                    : QString::number(std::clamp<qsizetype>(trefferNr_, 1, n)) + u'/' + QString::number(n));
        suchLeiste_->adjustSize();
        suchLeiste_->move((width() - suchLeiste_->width()) / 2, 64);
        suchLeiste_->raise();
    }
    const QList<const TafelElement*> gew = gewaehlte();
    auswahlLeiste_->setVisible(!gew.isEmpty());
    if (gew.isEmpty()) return;
    // `ersatz` stands in where the icon font lacks the icon.
    const auto knopf = [this, &l](const char* name, Icon icon, const QString& ersatz, const char* de, const char* en,
                                  std::function<void()> aktion) {
        auto* k = new QToolButton(auswahlLeiste_);
        k->setObjectName(QString::fromLatin1(name));
        iconAufKnopf(k, icon, ersatz);
        k->setToolTip(l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)));
        k->setAccessibleName(k->toolTip());
        k->setAutoRaise(true);
        k->setMinimumSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        connect(k, &QToolButton::clicked, this, std::move(aktion));
        auswahlLayout_->addWidget(k);
        return k;
    };
    bool mitText = false, inGruppe = false, alleGesperrt = true;
    int offen = 0;
    for (const TafelElement* e : gew) {
        mitText = mitText || hatText(e->art);
        inGruppe = inGruppe || !e->gruppe.isEmpty();
        alleGesperrt = alleGesperrt && e->gesperrt;
        offen += e->gesperrt ? 0 : 1;
    }
    if (gew.size() == 1 && gew.first()->art == u"mass") {
        const QString id = gew.first()->id;
        knopf("tafel-massstab", ic::square_foot, QStringLiteral("m"), "Maßstab", "Scale", [this, id] { massstabFragen(id); });
        if (AppStateTafelOps::tafelMassstab(s_, gewerk_) && !budgetRechnerAufDerTafel().isEmpty())
            knopf("tafel-mass-kosten", ic::euro, QStringLiteral("€"), "Als Menge in die Kostenrechnung",
                  "Add as quantity to the cost sheet", [this, id] { massInKosten(id); });
    }
    if (mitText) {
        knopf("tafel-schrift-kleiner", ic::text_decrease, QStringLiteral("A-"), "Schrift kleiner", "Smaller text", [this] { schriftAendern(-1); });
        for (const TafelElement* e : gew)
            if (hatText(e->art)) {
                auto* wert = new QLabel(QString::number(std::lround(tafelSchriftGroesse(*e))), auswahlLeiste_);
                wert->setObjectName(QStringLiteral("tafel-schrift-wert"));
                auswahlLayout_->addWidget(wert);
                break;
            }
        knopf("tafel-schrift-groesser", ic::text_increase, QStringLiteral("A+"), "Schrift größer", "Larger text", [this] { schriftAendern(1); });
    }
    if (gew.size() == 1) {
        const QString art = gew.first()->art;
        if (art == u"rechteck" || art == u"ellipse" || art == u"theaterform" || art == u"verbinder" || art == u"bereich") {
            const QString id = gew.first()->id;
            knopf("tafel-beschriften", ic::text_fields, QStringLiteral("Aa"), "Beschriften", "Label", [this, id] { bearbeiten(id); });
        }
    }
    if (gew.size() == 1 && gew.first()->art == u"verbinder") {
        const QString id = gew.first()->id;
        knopf("tafel-verbinder-stil", ic::route, QStringLiteral("~"), "Verbinder einstellen", "Connector settings",
              [this, id] { verbinderStil(id); });
    }
    {
        auto* k = new QToolButton(auswahlLeiste_);
        k->setObjectName(QStringLiteral("tafel-zustaendig"));
        // The single element's department in its colour; otherwise a neutral group in grey.
        const QString zustaendig = gew.size() == 1 ? gew.first()->zustaendig : QString();
        const std::optional<Icon> gewerkIcon = zustaendig.isEmpty() ? std::nullopt : gewerkBadgeIcon(zustaendig);
        k->setIcon(gewerkIcon ? alsQIcon(*gewerkIcon, gewerkBadgeFarbe(zustaendig), 18)
                              : alsQIcon(ic::groups, QColor(0x8E, 0x8D, 0x88), 18));
        k->setIconSize(QSize(18, 18));
        k->setAccessibleName(l.waehle(QStringLiteral("Zuständiges Gewerk"), QStringLiteral("Department in charge")));
        k->setToolTip(l.waehle(QStringLiteral("Zuständiges Gewerk"), QStringLiteral("Department in charge")));
        k->setAutoRaise(true);
        k->setMinimumSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        k->setPopupMode(QToolButton::InstantPopup);
        auto* menue = new QMenu(k);
        for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige"}) {
            const QString key = QString::fromLatin1(g);
            QAction* a = menue->addAction(alsQIcon(*gewerkBadgeIcon(key), gewerkBadgeFarbe(key), 18), gewerkLabel(l, key));
            a->setObjectName(QStringLiteral("tafel-zustaendig-") + key);
            bool alle = true;
            for (const TafelElement* e : gew) alle = alle && e->zustaendig == key;
            QFont f = a->font();
            f.setBold(alle);
            a->setFont(f);
            connect(a, &QAction::triggered, this, [this, key] { zustaendigSetzen(key); });
        }
        k->setMenu(menue);
        auswahlLayout_->addWidget(k);
    }
    if (offen > 1) {
        // One menu of the eight ways, in the order of `Ausrichtung`.
        struct Art {
            const char* name;
            Icon icon;
            const char* de;
            const char* en;
        };
        const Art arten[] = {
            {"links", ic::align_horizontal_left, "Links ausrichten", "Align left"},
            {"mitte-w", ic::align_horizontal_center, "Waagerecht mittig", "Center horizontally"},
            {"rechts", ic::align_horizontal_right, "Rechts ausrichten", "Align right"},
            {"oben", ic::align_vertical_top, "Oben ausrichten", "Align top"},
            {"mitte-s", ic::align_vertical_center, "Senkrecht mittig", "Center vertically"},
            {"unten", ic::align_vertical_bottom, "Unten ausrichten", "Align bottom"},
            {"verteile-w", ic::horizontal_distribute, "Waagerecht gleiche Abstände", "Distribute horizontally"},
            {"verteile-s", ic::vertical_distribute, "Senkrecht gleiche Abstände", "Distribute vertically"},
        };
        const QColor schrift = palette().color(QPalette::WindowText);
        auto* k = new QToolButton(auswahlLeiste_);
        k->setObjectName(QStringLiteral("tafel-ausrichten"));
        k->setIcon(alsQIcon(ic::align_horizontal_left, schrift, 18));
        k->setIconSize(QSize(18, 18));
        k->setToolTip(l.waehle(QStringLiteral("Ausrichten und verteilen"), QStringLiteral("Align and distribute")));
        k->setAutoRaise(true);
        k->setMinimumSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        k->setPopupMode(QToolButton::InstantPopup);
        auto* menue = new QMenu(k);
        for (int i = 0; i < 8; ++i) {
            const Art& a = arten[i];
            QAction* eintrag = menue->addAction(alsQIcon(a.icon, schrift, 18),
                                                l.waehle(QString::fromUtf8(a.de), QString::fromUtf8(a.en)));
            eintrag->setObjectName(QStringLiteral("tafel-ausrichten-") + QLatin1String(a.name));
            connect(eintrag, &QAction::triggered, this, [this, i] { ausrichten(Ausrichtung(i)); });
        }
        k->setMenu(menue);
        auswahlLayout_->addWidget(k);
    }
    if (gew.size() >= 2 && !inGruppe)
        knopf("tafel-gruppieren", ic::group_work, QStringLiteral("[+]"), "Gruppieren", "Group", [this] {
            const QString gruppe = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
            AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_, [gruppe](TafelElement& e) { e.gruppe = gruppe; });
        });
    if (inGruppe)
        knopf("tafel-gruppe-loesen", ic::layers_clear, QStringLiteral("[-]"), "Gruppe auflösen", "Ungroup", [this] {
            AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_, [](TafelElement& e) { e.gruppe.clear(); });
        });
    knopf("tafel-nach-hinten", ic::flip_to_back, QStringLiteral("v"), "Nach hinten", "Send to back",
          [this] { AppStateTafelOps::tafelNachHintenAlle(s_, auswahlIds_); });
    knopf("tafel-nach-vorne", ic::flip_to_front, QStringLiteral("^"), "Nach vorn", "Bring to front",
          [this] { AppStateTafelOps::tafelNachVorneAlle(s_, auswahlIds_); });
    QToolButton* schloss = knopf(
        "tafel-festhalten", alleGesperrt ? ic::lock_open : ic::lock, alleGesperrt ? QStringLiteral("o") : QStringLiteral("#"),
        alleGesperrt ? "Lösen, wieder verschiebbar machen" : "Festhalten, damit es beim Zeichnen nicht verrutscht",
        alleGesperrt ? "Unlock, make it movable again" : "Lock, so it stays put while drawing", [this, alleGesperrt] {
            AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_,
                                               [alleGesperrt](TafelElement& e) { e.gesperrt = !alleGesperrt; });
        });
    // Shown "on" while everything selected is held.
    schloss->setCheckable(true);
    schloss->setChecked(alleGesperrt);
    knopf("tafel-entfernen", ic::delete_outline, QStringLiteral("x"), "Entfernen (Entf)", "Remove (Del)", [this] { entfernen(); });
    auswahlLeiste_->adjustSize();
    legeLeisten();
}

void GewerkTafel::legeLeisten() {
    werkzeugLeiste_->adjustSize();
    werkzeugLeiste_->move(12, 12);
    auswahlLeiste_->adjustSize();
    auswahlLeiste_->move(12, 12 + werkzeugLeiste_->height() + 8);
    zoomLeiste_->adjustSize();
    zoomLeiste_->move(width() - zoomLeiste_->width() - 12, height() - zoomLeiste_->height() - 12);
    bereichLeiste_->adjustSize();
    bereichLeiste_->move(width() - bereichLeiste_->width() - 12, 64);
    budgetLeiste_->adjustSize();
    budgetLeiste_->move(12, height() - budgetLeiste_->height() - 12);
}

void GewerkTafel::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    flaeche_->setGeometry(rect());
    flaeche_->lower();
    legeLeisten();
    editorAuffrischen();
}

void GewerkTafel::zoomAnzeigen() {
    zoomProzent_->setText(QString::number(std::lround(zoom_ * 100)) + QStringLiteral(" %"));
}

void GewerkTafel::setKamera(QPointF versatz, double zoom) {
    versatz_ = versatz;
    zoom_ = zoom;
    zoomAnzeigen();
    editorAuffrischen();
    flaeche_->update();
    emit kameraGeaendert();
}

void GewerkTafel::zoomAuf(QPointF p, double z) {
    const double neu = std::clamp(z, 0.2, 4.0);
    const QPointF w = welt(p);
    setKamera(p - w * neu, neu);
}

void GewerkTafel::fahreZu(QPointF v, double z) {
    if (!fahrt_) {
        fahrt_ = new QVariantAnimation(this);
        fahrt_->setDuration(280);
        QEasingCurve kurve(QEasingCurve::BezierSpline);
        kurve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
        fahrt_->setEasingCurve(kurve);
        fahrt_->setStartValue(0.0);
        fahrt_->setEndValue(1.0);
        connect(fahrt_, &QVariantAnimation::valueChanged, this, [this](const QVariant& wert) {
            const double t = wert.toDouble();
            setKamera(fahrtStart_ + (fahrtZiel_ - fahrtStart_) * t, fahrtZoomStart_ + (fahrtZoomZiel_ - fahrtZoomStart_) * t);
        });
    }
    fahrt_->stop();
    fahrtStart_ = versatz_;
    fahrtZoomStart_ = zoom_;
    fahrtZiel_ = v;
    fahrtZoomZiel_ = z;
    fahrt_->start();
}

bool GewerkTafel::faehrt() const { return fahrt_ && fahrt_->state() == QAbstractAnimation::Running; }

void GewerkTafel::allesZeigen() {
    const QList<const TafelElement*> alle = elemente();
    const double b = flaeche_->width(), h = flaeche_->height();
    if (alle.isEmpty() || b <= 0 || h <= 0) {
        setKamera(kStartVersatz, 1.0);
        return;
    }
    QRectF u = tafelKasten(*alle.first());
    for (const TafelElement* e : alle) u = u.united(tafelKasten(*e));
    const double s = std::clamp(std::min((b - 180) / u.width(), (h - 180) / u.height()), 0.2, 1.5);
    fahreZu(QPointF(b / 2 - u.center().x() * s, h / 2 - u.center().y() * s), s);
}

void GewerkTafel::zeigeKasten(const QRectF& r) {
    const double b = flaeche_->width(), h = flaeche_->height();
    if (b <= 0 || h <= 0 || r.width() <= 0 || r.height() <= 0) return;
    const double s = std::clamp(std::min((b - 120) / r.width(), (h - 120) / r.height()), 0.2, 1.5);
    fahreZu(QPointF(b / 2, h / 2) - r.center() * s, s);
}

void GewerkTafel::waehle(const QSet<QString>& ids) {
    auswahlIds_ = ids;
    editorSchliessen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::setWerkzeug(TafelWerkzeug w) {
    werkzeug_ = w;
    werkzeugleisteAuffrischen();
}

void GewerkTafel::setFarbeNeu(int64_t farbe) {
    farbeNeu_ = farbe;
    static const QStringList arten = {"notiz", "text", "zeichnung", "rechteck", "ellipse",
                                      "linie", "pfeil", "theaterform", "verbinder"};
    QSet<QString> ids;
    for (const TafelElement* e : gewaehlte())
        if (arten.contains(e->art)) ids.insert(e->id);
    if (!ids.isEmpty()) AppStateTafelOps::tafelAendernAlle(s_, ids, [farbe](TafelElement& e) { e.farbe = farbe; });
}

void GewerkTafel::setStaerkeNeu(double staerke) {
    staerke_ = staerke;
    static const QStringList arten = {"zeichnung", "rechteck", "ellipse", "linie", "pfeil", "theaterform", "verbinder"};
    QSet<QString> ids;
    for (const TafelElement* e : gewaehlte())
        if (arten.contains(e->art)) ids.insert(e->id);
    if (!ids.isEmpty()) AppStateTafelOps::tafelAendernAlle(s_, ids, [staerke](TafelElement& e) { e.staerke = staerke; });
}

QSet<QString> GewerkTafel::mitGruppe(const TafelElement& e) const {
    if (e.gruppe.isEmpty()) return {e.id};
    QSet<QString> r;
    for (const TafelElement* x : elemente())
        if (x->gruppe == e.gruppe) r.insert(x->id);
    return r;
}

void GewerkTafel::elementGetippt(const TafelElement& e, bool umschalt) {
    const QSet<QString> g = mitGruppe(e);
    if (umschalt) {
        if (auswahlIds_.contains(g)) auswahlIds_.subtract(g);
        else auswahlIds_.unite(g);
    } else {
        auswahlIds_ = g;
    }
    if (bearbeitetId_ != e.id) editorSchliessen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::neu(TafelElement e, bool bearbeiten) {
    const QString id = e.id;
    AppStateTafelOps::tafelHinzufuegen(s_, std::move(e));
    if (werkzeug_ == TafelWerkzeug::stift) return;
    auswahlIds_ = {id};
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    if (bearbeiten) this->bearbeiten(id);
    else editorSchliessen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::fangBerechnen() {
    QSet<QString> bewegt;
    std::optional<QRectF> m;
    for (const TafelElement* e : gewaehlte()) {
        if (e->gesperrt) continue;
        bewegt.insert(e->id);
        const QRectF k = tafelKasten(*e).translated(zugVersatz_);
        m = m ? m->united(k) : k;
    }
    if (!m) {
        fang_ = {};
        hilfslinien_.clear();
        return;
    }
    QList<QRectF> andere;
    for (const TafelElement* e : elemente())
        if (!bewegt.contains(e->id)) andere << tafelKasten(*e);
    const SnapGuides g = computeAlignGuides(*m, andere, 6 / zoom_);
    fang_ = QPointF(g.dx, g.dy);
    hilfslinien_ = g.guides;
}

void GewerkTafel::verbindenFertig() {
    const QString von = *verbindenVon_;
    const QPointF p = verbindenPunkt_;
    verbindenVon_.reset();
    const QList<const TafelElement*> alle = elemente();
    const TafelElement* ziel = nullptr;
    for (const TafelElement* e : alle)
        if (e->id != von && e->art != u"verbinder" && e->x <= p.x() && p.x() < e->x + e->b && e->y <= p.y() &&
            p.y() < e->y + e->h)
            ziel = e;
    if (!ziel) return;
    for (const TafelElement* e : alle)
        if (e->art == u"verbinder" &&
            ((e->von == von && e->nach == ziel->id) || (e->von == ziel->id && e->nach == von)))
            return;
    TafelElement v(gewerk_, QStringLiteral("verbinder"));
    v.von = von;
    v.nach = ziel->id;
    v.farbe = farbeNeu_;
    v.staerke = staerke_;
    neu(v);
}

std::optional<double> GewerkTafel::festesVerhaeltnis(const TafelElement& e) const {
    if (e.art != u"grundbuehne") return std::nullopt;
    const Production* p = s_.currentProduction();
    if (!p) return std::nullopt;
    for (const Grundbuehne& g : p->grundbuehnen)
        if (g.id == e.bezug) {
            const double kurz = g._baseShort();
            if (!(kurz > 0)) return std::nullopt;
            return g.isPortrait() ? kurz / Grundbuehne::langeSeite : Grundbuehne::langeSeite / kurz;
        }
    return std::nullopt;
}

std::optional<QString> GewerkTafel::verbinderBei(QPointF w) const {
    const QList<const TafelElement*> alle = elemente();
    QHash<QString, const TafelElement*> nachId;
    for (const TafelElement* e : alle) nachId.insert(e->id, e);
    for (auto it = alle.rbegin(); it != alle.rend(); ++it) {
        const TafelElement* v = *it;
        if (v->art != u"verbinder") continue;
        const QList<QPointF> weg = verbinderRoute(*v, nachId);
        for (qsizetype i = 1; i < weg.size(); ++i)
            if (tafelAbstandZurStrecke(w, weg[i - 1], weg[i]) <= 7 / zoom_) return v->id;
    }
    return std::nullopt;
}

void GewerkTafel::entfernen() {
    const QSet<QString> ids = std::exchange(auswahlIds_, {});
    editorSchliessen();
    AppStateTafelOps::tafelEntfernenAlle(s_, ids);
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::ausrichten(Ausrichtung a) {
    TafelKaesten kaesten;
    for (const TafelElement* e : gewaehlte())
        if (!e->gesperrt) kaesten.append({e->id, tafelKasten(*e)});
    const auto lagen = neueLagen(kaesten, a);
    if (lagen.isEmpty()) return;
    QHash<QString, QPointF> nachId;
    QSet<QString> ids;
    for (const auto& [id, p] : lagen) nachId.insert(id, p), ids.insert(id);
    AppStateTafelOps::tafelAendernAlle(s_, ids, [nachId](TafelElement& e) {
        const QPointF p = nachId.value(e.id);
        e.x = p.x();
        e.y = p.y();
    });
}

void GewerkTafel::schriftAendern(int richtung) {
    QSet<QString> ids;
    for (const TafelElement* e : gewaehlte())
        if (hatText(e->art)) ids.insert(e->id);
    if (ids.isEmpty()) return;
    AppStateTafelOps::tafelAendernAlle(s_, ids, [richtung](TafelElement& e) {
        const double g = tafelSchriftGroesse(e);
        const double s = naechsteSchriftStufe(richtung, g);
        if (s == g) return;
        e.schrift = s;
        e.b = std::clamp(e.b * s / g, 8.0, 20000.0);
        e.h = std::clamp(e.h * s / g, 8.0, 20000.0);
    });
}

// ---- Writing on a card ---------------------------------------------------------------------

void GewerkTafel::bearbeiten(const QString& id) {
    auswahlIds_ = {id};
    bearbeitetId_ = id;
    editorAuffrischen();
    auswahlLeisteBauen();
    flaeche_->update();
}

void GewerkTafel::editorSchliessen() {
    if (!bearbeitetId_ && !editor_) return;
    bearbeitetId_.reset();
    if (editor_) {
        QPlainTextEdit* e = std::exchange(editor_, nullptr);
        editorId_.clear();
        e->hide();
        e->deleteLater();
        setFocus(Qt::OtherFocusReason);
    }
    flaeche_->update();
}

void GewerkTafel::editorAuffrischen() {
    if (!bearbeitetId_) return;
    const TafelElement* e = elementMit(*bearbeitetId_);
    if (!e) {
        editorSchliessen();
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!editor_ || editorId_ != e->id) {
        if (editor_) {
            editor_->hide();
            editor_->deleteLater();
        }
        editor_ = new QPlainTextEdit(this);
        editorId_ = e->id;
        editor_->setObjectName(QStringLiteral("tafel-schreiben-") + e->id);
        editor_->setFrameShape(QFrame::NoFrame);
        editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        editor_->setPlainText(e->text);
        editor_->moveCursor(QTextCursor::End);
        const QString hinweis = e->art == u"notiz"   ? l.waehle(QStringLiteral("Notiz schreiben"), QStringLiteral("Write a note"))
                                : e->art == u"text"  ? l.waehle(QStringLiteral("Text schreiben"), QStringLiteral("Write text"))
                                : e->art == u"bereich" ? l.waehle(QStringLiteral("Neuer Bereich"), QStringLiteral("New area"))
                                                       : l.waehle(QStringLiteral("Beschriftung"), QStringLiteral("Label"));
        editor_->setPlaceholderText(hinweis);
        editor_->installEventFilter(this);
        const QString id = e->id;
        connect(editor_, &QPlainTextEdit::textChanged, this, [this, id] {
            if (!editor_ || editorId_ != id) return;
            const QString text = editor_->toPlainText();
            AppStateTafelOps::tafelAendern(s_, id, [text](TafelElement& x) { x.text = text; });
        });
        editor_->show();
        editor_->setFocus(Qt::OtherFocusReason);
    }
    // What is typed stays: the stored text is taken only while the field is not in use.
    if (!editor_->hasFocus() && editor_->toPlainText() != e->text) editor_->setPlainText(e->text);
    QRectF k = tafelKasten(*e);
    if (e->art == u"verbinder") {
        QHash<QString, const TafelElement*> nachId;
        for (const TafelElement* x : elemente()) nachId.insert(x->id, x);
        const QList<QPointF> weg = verbinderRoute(*e, nachId);
        const QPointF m = weg.size() >= 2 ? wegMitte(weg) : k.center();
        k = QRectF(m - QPointF(60, 12), QSizeF(120, 24));
    } else if (e->art == u"bereich") {
        k = QRectF(k.topLeft() + QPointF(8, 8), QSizeF(std::min(220.0, k.width() - 16), 30));
    }
    const QRectF s(schirm(k.topLeft()), k.size() * zoom_);
    editor_->setGeometry(s.toAlignedRect());
    QFont f = editor_->font();
    const double groesse = hatText(e->art) ? tafelSchriftGroesse(*e) : e->art == u"bereich" ? 14.0 : 13.0;
    f.setPointSizeF(std::max(groesse * zoom_, 1.0));
    editor_->setFont(f);
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Text, e->art == u"notiz" ? tafelSchriftAuf(e->farbe) : tafelArgb(e->farbe));
    editor_->setPalette(pal);
    editor_->raise();
}

// ---- Keys ----------------------------------------------------------------------------------

void GewerkTafel::keyPressEvent(QKeyEvent* e) {
    if (QWidget* ziel = lebendFokus()) {
        // Keys go to the working body of a module, list or cost card until Escape.
        if (e->key() == Qt::Key_Escape) return lebendBeenden();
        QKeyEvent weiter(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                         e->nativeModifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        const QString id = *lebendAktiv_;
        if (auto it = lebend_.find(id); it != lebend_.end())
            if (const TafelElement* el = elementMit(id)) lebendVerorten(*el, *it);
        QPointer<GewerkTafel> selbst(this);
        lebendZustellung_ = id;
        QCoreApplication::sendEvent(ziel, &weiter);
        if (!selbst) return;
        lebendZustellung_.reset();
        if (auto it = lebend_.find(id); it != lebend_.end()) it->veraltet = true;
        flaeche_->update();
        return;
    }
    if (e->key() == Qt::Key_Space) {
        if (!e->isAutoRepeat()) leertaste_ = true;
        flaeche_->setCursor(Qt::OpenHandCursor);
        return;
    }
    if (e->isAutoRepeat() || (e->modifiers() & Qt::AltModifier)) return StandAnsicht::keyPressEvent(e);
    const bool befehl = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool mitAuswahl = !auswahlIds_.isEmpty();
    if (befehl) {
        switch (e->key()) {
        case Qt::Key_A: {
            QSet<QString> alle;
            for (const TafelElement* x : elemente())
                if (!x->gesperrt) alle.insert(x->id);
            waehle(alle);
            return;
        }
        case Qt::Key_V: einfuegen(); return;
        case Qt::Key_F: sucheOeffnen(); return;
        case Qt::Key_C:
            if (mitAuswahl) return kopieren();
            break;
        case Qt::Key_X:
            if (mitAuswahl) {
                kopieren();
                entfernen();
                return;
            }
            break;
        case Qt::Key_D:
            if (mitAuswahl) {
                QList<TafelElement> kopien;
                for (const TafelElement* x : gewaehlte()) kopien << *x;
                elementeEinfuegen(kopien);
                return;
            }
            break;
        default: break;
        }
        return StandAnsicht::keyPressEvent(e);
    }
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (mitAuswahl) return entfernen();
        break;
    case Qt::Key_Escape:
        strich_.clear();
        formStart_.reset();
        formEnde_.reset();
        rahmenStart_.reset();
        rahmenEnde_.reset();
        if (geste_ == Geste::strich || geste_ == Geste::form || geste_ == Geste::rahmen) geste_ = Geste::keine;
        auswahlIds_.clear();
        setWerkzeug(TafelWerkzeug::auswahl);
        auswahlLeisteBauen();
        flaeche_->update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auswahlIds_.size() == 1) {
            const TafelElement* x = elementMit(*auswahlIds_.begin());
            static const QStringList arten = {"notiz", "text", "rechteck", "ellipse", "theaterform", "verbinder", "bereich"};
            if (x && arten.contains(x->art)) return bearbeiten(x->id);
        }
        break;
    default: {
        const QHash<int, TafelWerkzeug> tasten = {
            {Qt::Key_V, TafelWerkzeug::auswahl}, {Qt::Key_N, TafelWerkzeug::notiz},    {Qt::Key_T, TafelWerkzeug::text},
            {Qt::Key_P, TafelWerkzeug::stift},   {Qt::Key_R, TafelWerkzeug::rechteck}, {Qt::Key_E, TafelWerkzeug::ellipse},
            {Qt::Key_L, TafelWerkzeug::linie},   {Qt::Key_A, TafelWerkzeug::pfeil},    {Qt::Key_M, TafelWerkzeug::messen},
        };
        if (const auto it = tasten.constFind(e->key()); it != tasten.constEnd()) return setWerkzeug(*it);
        if (e->key() == Qt::Key_K) return kostenNeu();
    }
    }
    StandAnsicht::keyPressEvent(e);
}

bool GewerkTafel::eventFilter(QObject* o, QEvent* e) {
    // In a field of the board only Escape is the board's: it ends the typing.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (o == editor_ && bearbeitetId_) {
            editorSchliessen();
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && o == editor_) {
        // Writing ends when the field loses the focus (not when the window does).
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { if (editor_ && !editor_->hasFocus()) editorSchliessen(); },
                                      Qt::QueuedConnection);
    }
    return StandAnsicht::eventFilter(o, e);
}

// ---- Clipboard and files ---------------------------------------------------------------------

namespace {

// The board clipboard: one for every board of the run, overwritten by each copy.
struct TafelAblage {
    QList<TafelElement> elemente;
    QString text;
    bool gefuellt = false;
};

TafelAblage& tafelAblage() {
    static TafelAblage a;
    return a;
}

const QStringList& bildEndungen() {
    static const QStringList e = {"png", "jpg", "jpeg", "gif", "webp", "bmp"};
    return e;
}

// A card for one file: its kind and size read from the file, off the UI thread.
TafelElement dateiKarte(const QString& gewerk, const QString& pfad, const QString& name) {
    const QString endung = DateiVorschauText::_endung(pfad);
    const bool lokal = DateiVorschauText::_istDatei(pfad);
    TafelElement e(gewerk, QStringLiteral("datei"));
    e.b = 300, e.h = 68;
    if (lokal && endung == u"pdf") {
        e.art = QStringLiteral("pdf");
        const std::optional<PdfSeitenBild> seite = pdfSeiteAlsBild(pfad, 1).result();
        if (seite && seite->verhaeltnis > 0) e.b = 320, e.h = 320 / seite->verhaeltnis + 34;
        else e.b = 320, e.h = 482;
    } else if (lokal && bildEndungen().contains(endung)) {
        e.art = QStringLiteral("bild");
        // Only the head of a regular file within the picture bound: a FIFO never waits.
        QSize g;
        if (const std::unique_ptr<QFile> f = oeffneDateiBegrenzt(pfad, kBildHoechstBytes)) {
            if (const std::optional<QByteArray> format = bildFormat(f->peek(64))) {
                QImageReader leser(f.get(), *format);
                leser.setAutoDetectImageFormat(false);
                g = leser.size();
            }
        }
        if (g.width() > 0 && g.height() > 0) {
            const double gross = std::max(g.width(), g.height());
            const double s = gross > 380 ? 380 / gross : gross < 120 ? 120 / gross : 1;
            e.b = g.width() * s, e.h = g.height() * s;
        } else {
            e.b = 320, e.h = 220;
        }
    }
    e.datei = pfad;
    e.text = name;
    return e;
}

}  // namespace

void GewerkTafel::kopieren() {
    const QList<const TafelElement*> gew = gewaehlte();
    if (gew.isEmpty()) return;
    QList<TafelElement> kopie;
    for (const TafelElement* x : gew) kopie << *x;
    const QString text = tafelKopieText(kopie, AppLocalizations::of(this).istEnglisch());
    tafelAblage() = {kopie, text, true};
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}

void GewerkTafel::einfuegen() {
    std::optional<QPointF> ort;
    if (mausPunkt_) ort = welt(*mausPunkt_);
    const QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* daten = c ? c->mimeData() : nullptr;
    const QString text = daten && daten->hasText() ? daten->text() : QString();
    const TafelAblage& ablage = tafelAblage();
    if (ablage.gefuellt && ablage.text == text) return elementeEinfuegen(ablage.elemente, ort);
    const QPointF hier = ort.value_or(welt(QPointF(flaeche_->width(), flaeche_->height()) / 2));
    if (!daten) return;
    QStringList pfade;
    for (const QUrl& u : daten->urls())
        if (u.isLocalFile() && QFileInfo::exists(u.toLocalFile())) pfade << u.toLocalFile();
    if (!pfade.isEmpty()) return dateienAblegen(pfade, hier);
    // One picture: PNG or BMP bytes as they are, any other format decoded and kept as PNG.
    QByteArray bild;
    if (daten->hasFormat(QStringLiteral("image/png"))) bild = daten->data(QStringLiteral("image/png"));
    else if (daten->hasFormat(QStringLiteral("image/bmp"))) bild = daten->data(QStringLiteral("image/bmp"));
    else if (daten->hasImage()) {
        const QImage i = qvariant_cast<QImage>(daten->imageData());
        QBuffer puffer(&bild);
        puffer.open(QIODevice::WriteOnly);
        if (!i.isNull()) i.save(&puffer, "PNG");
    }
    const QString einfuegeText = text.trimmed();
    static const QRegularExpression adresse(QStringLiteral("^\\S+://\\S+$"));
    if (!einfuegeText.isEmpty() && (bild.isEmpty() || !adresse.match(einfuegeText).hasMatch()))
        return textEinfuegen(einfuegeText, hier);
    if (bild.isEmpty()) return;
    QPointer<GewerkTafel> selbst(this);
    AppStateTafelOps::tafelBildAblegen(s_, bild).then(this, [selbst, hier](const ModulDateiImport& datei) {
        if (!selbst || !datei.ok()) return;
        selbst->dateienAblegen({datei.pfad}, hier, true);
    });
}

void GewerkTafel::elementeEinfuegen(const QList<TafelElement>& elemente, std::optional<QPointF> ort) {
    QList<TafelElement> kopien = tafelKopien(elemente, gewerk_);
    if (kopien.isEmpty()) return;
    const QRectF sichtbar(welt(QPointF()), welt(QPointF(flaeche_->width(), flaeche_->height())));
    const QPointF d = tafelEinfuegeVersatz(kopien, ort, sichtbar, sichtbar.center());
    QSet<QString> ids;
    for (TafelElement& k : kopien) {
        k.x += d.x();
        k.y += d.y();
        ids.insert(k.id);
    }
    AppStateTafelOps::tafelHinzufuegenAlle(s_, kopien);
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    waehle(ids);
}

void GewerkTafel::textEinfuegen(const QString& text, QPointF ort) {
    TafelElement e(gewerk_, QStringLiteral("text"));
    e.x = ort.x(), e.y = ort.y(), e.b = 320, e.h = tafelTextHoehe(text);
    e.farbe = farbeNeu_ == 0xFFF2D46B ? 0xFFE8EAF0 : farbeNeu_;
    e.text = text;
    neu(e);
}

void GewerkTafel::dateienAblegen(const QStringList& pfade, QPointF ort, bool schonKopiert) {
    int ordner = 0;
    QStringList dateien;
    for (const QString& p : pfade) {
        const QFileInfo f(p);
        if (f.isDir()) ++ordner;
        else if (f.isFile()) dateien << p;
    }
    QSet<QString> gross;
    if (!schonKopiert)
        for (const QString& p : dateien)
            if (QFileInfo(p).size() > tafelGrosseDatei) gross.insert(p);
    QSet<QString> verknuepft;
    if (!gross.isEmpty()) {
        QString erste;
        for (const QString& p : dateien)
            if (gross.contains(p)) {
                erste = QFileInfo(p).fileName();
                break;
            }
        QPointer<GewerkTafel> selbst(this);
        const std::optional<QString> antwort = frageVerknuepfenOderKopieren(this, farbe_, erste, int(gross.size()) - 1);
        if (!selbst) return;
        if (!antwort) dateien.removeIf([&gross](const QString& p) { return gross.contains(p); });
        else if (*antwort == u"link") verknuepft = gross;
    }
    const QString gewerk = gewerk_;
    const QString support = s_.supportDir;
    QPointer<GewerkTafel> selbst(this);
    QtConcurrent::run([dateien, verknuepft, schonKopiert, gewerk, support, ort] {
        QList<TafelElement> karten;
        QPointF hier = ort;
        for (const QString& p : dateien) {
            QString pfad = p;
            if (!schonKopiert && !verknuepft.contains(p)) pfad = AppStateModuleOps::kopiereInModulOrdner(support, p).pfad;
            TafelElement e = dateiKarte(gewerk, pfad, p.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
            e.x = hier.x(), e.y = hier.y();
            karten << e;
            hier += QPointF(28, 28);
        }
        return karten;
    }).then(this, [selbst, ordner](const QList<TafelElement>& karten) {
        if (!selbst) return;
        if (!karten.isEmpty()) {
            AppStateTafelOps::tafelHinzufuegenAlle(selbst->s_, karten);
            QSet<QString> ids;
            for (const TafelElement& k : karten) ids.insert(k.id);
            selbst->werkzeug_ = TafelWerkzeug::auswahl;
            selbst->werkzeugleisteAuffrischen();
            selbst->waehle(ids);
        }
        if (ordner > 0)
            if (HinweisHost* host = HinweisHost::von(selbst)) {
                const AppLocalizations& l = AppLocalizations::of(selbst);
                host->zeigen(Hinweis{
                    .text = ordner == 1 ? l.waehle(QStringLiteral("Ein Ordner übersprungen, Ordner lassen sich nicht ablegen."),
                                                   QStringLiteral("One folder skipped, folders can't be placed."))
                                        : QString::number(ordner) +
                                              l.waehle(QStringLiteral(" Ordner übersprungen, Ordner lassen sich nicht ablegen."),
                                                       QStringLiteral(" folders skipped, folders can't be placed."))});
            }
    });
}

void GewerkTafel::dragEnterEvent(QDragEnterEvent* e) {
    if (!isVisible() || !e->mimeData()->hasUrls()) return;
    e->acceptProposedAction();
    dateienUeber_ = true;
    flaeche_->update();
}

void GewerkTafel::dragLeaveEvent(QDragLeaveEvent*) {
    dateienUeber_ = false;
    flaeche_->update();
}

void GewerkTafel::dropEvent(QDropEvent* e) {
    dateienUeber_ = false;
    flaeche_->update();
    if (!isVisible()) return;
    QStringList pfade;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) pfade << u.toLocalFile();
    if (pfade.isEmpty()) return;
    e->acceptProposedAction();
    dateienAblegen(pfade, welt(flaeche_->mapFrom(this, e->position())));
}

// ---- Settings of the selection -------------------------------------------------------------------

void GewerkTafel::zustaendigSetzen(const QString& gewerk) {
    const QList<const TafelElement*> gew = gewaehlte();
    if (gew.isEmpty()) return;
    bool alle = true;
    for (const TafelElement* e : gew) alle = alle && e->zustaendig == gewerk;
    const QString wert = alle ? QString() : gewerk;
    AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_, [wert](TafelElement& e) { e.zustaendig = wert; });
}

void GewerkTafel::verbinderStil(const QString& id) {
    const AppLocalizations& l = AppLocalizations::of(this);
    QDialog d(window());
    d.setObjectName(QStringLiteral("tafel-verbinder-dialog"));
    d.setWindowTitle(l.waehle(QStringLiteral("Verbinder einstellen"), QStringLiteral("Connector settings")));
    d.setMinimumWidth(380);
    auto* v = new QVBoxLayout(&d);
    struct Chip {
        QString schluessel;
        const char* de;
        const char* en;
        std::function<bool(const TafelElement&)> an;
        std::function<void(TafelElement&)> setzen;
    };
    struct Reihe {
        const char* de;
        const char* en;
        QList<Chip> chips;
    };
    const auto seiten = [](const char* praefix, QString TafelElement::*feld) {
        QList<Chip> r;
        const char* werte[] = {"", "oben", "unten", "links", "rechts"};
        const char* de[] = {"Nach Lage", "Oben", "Unten", "Links", "Rechts"};
        const char* en[] = {"By position", "Top", "Bottom", "Left", "Right"};
        for (int i = 0; i < 5; ++i) {
            const QString wert = QString::fromLatin1(werte[i]);
            const QString name = QString::fromLatin1(praefix) + u'-' + (i == 0 ? QStringLiteral("auto") : wert);
            r << Chip{name, de[i], en[i], [feld, wert](const TafelElement& e) { return e.*feld == wert; },
                      [feld, wert](TafelElement& e) { e.*feld = wert; }};
        }
        return r;
    };
    const QList<Reihe> reihen = {
        {"Führung", "Routing",
         {{"gerade", "Gerade", "Straight", [](const TafelElement& e) { return !e.winkel; }, [](TafelElement& e) { e.winkel = false; }},
          {"winkel", "Rechtwinklig", "Right angles", [](const TafelElement& e) { return e.winkel; }, [](TafelElement& e) { e.winkel = true; }}}},
        {"Linie", "Line",
         {{"voll", "Durchgezogen", "Solid", [](const TafelElement& e) { return !e.gestrichelt; },
           [](TafelElement& e) { e.gestrichelt = false; }},
          {"gestrichelt", "Gestrichelt", "Dashed", [](const TafelElement& e) { return e.gestrichelt; },
           [](TafelElement& e) { e.gestrichelt = true; }}}},
        {"Pfeilspitze", "Arrowhead",
         {{"spitze-ende", "Am Ende", "At the end", [](const TafelElement& e) { return e.spitzen == u"ende"; },
           [](TafelElement& e) { e.spitzen = QStringLiteral("ende"); }},
          {"spitze-beide", "An beiden Enden", "At both ends", [](const TafelElement& e) { return e.spitzen == u"beide"; },
           [](TafelElement& e) { e.spitzen = QStringLiteral("beide"); }},
          {"spitze-keine", "Keine", "None", [](const TafelElement& e) { return e.spitzen == u"keine"; },
           [](TafelElement& e) { e.spitzen = QStringLiteral("keine"); }}}},
        {"Anschluss am Anfang", "Start side", seiten("von", &TafelElement::vonSeite)},
        {"Anschluss am Ende", "End side", seiten("nach", &TafelElement::nachSeite)},
    };
    QList<std::pair<QToolButton*, std::function<bool(const TafelElement&)>>> alle;
    const auto markieren = [this, id, &alle] {
        const TafelElement* e = elementMit(id);
        if (!e) return;
        for (const auto& [k, an] : alle) k->setChecked(an(*e));
    };
    for (const Reihe& r : reihen) {
        auto* kopf = new QLabel(l.waehle(QString::fromUtf8(r.de), QString::fromUtf8(r.en)));
        QFont f = kopf->font();
        f.setBold(true);
        kopf->setFont(f);
        v->addWidget(kopf);
        auto* zeile = new QHBoxLayout;
        for (const Chip& c : r.chips) {
            auto* k = new QToolButton;
            k->setObjectName(QStringLiteral("tafel-vb-") + c.schluessel);
            k->setText(l.waehle(QString::fromUtf8(c.de), QString::fromUtf8(c.en)));
            k->setCheckable(true);
            const auto setzen = c.setzen;
            connect(k, &QToolButton::clicked, &d, [this, id, setzen, &markieren] {
                AppStateTafelOps::tafelAendern(s_, id, setzen);
                markieren();
            });
            alle.append({k, c.an});
            zeile->addWidget(k);
        }
        zeile->addStretch(1);
        v->addLayout(zeile);
    }
    auto* fertig = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    fertig->setObjectName(QStringLiteral("tafel-vb-fertig"));
    connect(fertig, &QPushButton::clicked, &d, &QDialog::accept);
    v->addWidget(fertig, 0, Qt::AlignRight);
    markieren();
    if (verbinderDialogZeigen) verbinderDialogZeigen(d);
    else d.exec();
}

void GewerkTafel::oeffnen(const QString& pfad) {
    // The words are taken now, in the language of the moment; the outcome comes later.
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString text = l.waehle(QStringLiteral("Die Datei ließ sich nicht öffnen: "), QStringLiteral("The file could not be opened: ")) +
                         QFileInfo(pfad).fileName();
    // Where the file lies, so it can be opened by hand.
    const QString ort = l.waehle(QStringLiteral(" · Sie liegt im Ordner "), QStringLiteral(" · It is in the folder ")) +
                        QDir::toNativeSeparators(QFileInfo(pfad).absolutePath());
    QPointer<GewerkTafel> selbst(this);
    const auto melden = [selbst, text](const QString& zusatz) {
        if (!selbst) return;
        if (HinweisHost* host = HinweisHost::von(selbst))
            host->zeigen(Hinweis{.text = text + zusatz, .schluessel = QStringLiteral("tafel-oeffnen")});
    };
    // A card without a file has nothing the system could open.
    if (pfad.trimmed().isEmpty()) return melden(QString());
    if (tafelOeffnen()) {
        tafelOeffnen()(pfad, [melden](std::optional<QString> fehler) {
            if (fehler) melden(QString());
        });
        return;
    }
    openExternal(pfad, [melden, ort](std::optional<OeffnenFehler> fehler) {
        if (fehler) melden(fehler->pfad.isEmpty() || fehler->fehlt ? QString() : ort);
    });
}

// ---- Inserting -------------------------------------------------------------------------------

void GewerkTafel::bereichNeu() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const double b = flaeche_->width() / zoom_ * 0.6;
    const double h = flaeche_->height() / zoom_ * 0.6;
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("bereich"));
    e.x = mitte.x() - b / 2, e.y = mitte.y() - h / 2, e.b = b, e.h = h;
    e.text = l.waehle(QStringLiteral("Neuer Bereich"), QStringLiteral("New area"));
    e.farbe = int64_t(farbe_.rgba());
    neu(e, true);
}

namespace {

// A tile of the theatre library: the shape at its proportions over its name.
class FormKachel : public QToolButton {
public:
    FormKachel(const TheaterShape& form, QString name, QColor akzent) : form_(form), name_(std::move(name)), akzent_(akzent) {
        setObjectName(QStringLiteral("tafel-form-") + form.key);
        setFixedSize(96, 76);
        setToolTip(name_);
        setCursor(Qt::PointingHandCursor);
    }
    // The scale the tile is drawn at: 94 % while pressed.
    double skala() const { return isDown() ? 0.94 : 1.0; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double k = skala();
        p.translate(QPointF(width(), height()) * (1 - k) / 2);
        p.scale(k, k);
        if (underMouse()) {
            QColor hauch = akzent_;
            hauch.setAlphaF(0.12);
            p.setPen(QPen(akzent_, 1));
            p.setBrush(hauch);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        theaterFormZeichnen(p, QRectF(4, 4, width() - 8, 46), form_.key, QColor(140, 140, 140), 1.2,
                            form_.height > 0 ? std::optional<double>(form_.width / form_.height) : std::nullopt);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(2, 54, width() - 4, 20), Qt::AlignCenter,
                   fontMetrics().elidedText(name_, Qt::ElideRight, width() - 4));
    }

private:
    TheaterShape form_;
    QString name_;
    QColor akzent_;
};

std::optional<QString> theaterBibliothek(QWidget* kontext, QColor akzent) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("tafel-theater-bibliothek"));
    d.setWindowTitle(l.waehle(QStringLiteral("Theater-Bibliothek"), QStringLiteral("Theatre library")));
    d.resize(560, 560);
    auto* v = new QVBoxLayout(&d);
    std::optional<QString> antwort;
    QString gruppe;
    QHBoxLayout* reihe = nullptr;
    int inReihe = 0;
    for (const TheaterShape& form : theaterShapes()) {
        if (form.group != gruppe || !reihe || inReihe == 5) {
            if (form.group != gruppe) {
                gruppe = form.group;
                auto* kopf = new QLabel(formGruppe(l, gruppe).toUpper());
                QFont f = kopf->font();
                f.setBold(true);
                kopf->setFont(f);
                v->addWidget(kopf);
            }
            reihe = new QHBoxLayout;
            reihe->setSpacing(10);
            reihe->addStretch(1);
            v->addLayout(reihe);
            inReihe = 0;
        }
        auto* kachel = new FormKachel(form, formBeschriftung(l, form.key), akzent);
        const QString key = form.key;
        QObject::connect(kachel, &QToolButton::clicked, &d, [&antwort, &d, key] {
            antwort = key;
            d.accept();
        });
        reihe->insertWidget(reihe->count() - 1, kachel);
        ++inReihe;
    }
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    d.exec();
    return antwort;
}

}  // namespace

void GewerkTafel::theaterformWaehlen() {
    QPointer<GewerkTafel> selbst(this);
    const std::optional<QString> key = theaterformFragen ? theaterformFragen(this) : theaterBibliothek(this, farbe_);
    if (!selbst || !key) return;
    for (const TheaterShape& form : theaterShapes()) {
        if (form.key != *key) continue;
        const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
        TafelElement e(gewerk_, QStringLiteral("theaterform"));
        e.form = form.key;
        e.b = 2 * form.width, e.h = 2 * form.height;
        e.x = mitte.x() - e.b / 2, e.y = mitte.y() - e.h / 2;
        e.farbe = 0xFFE8EAF0;
        e.staerke = staerke_;
        neu(e);
        return;
    }
}

void GewerkTafel::vorlage(const QString& name) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QPointF c = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    const int64_t gewerkFarbe = int64_t(farbe_.rgba());
    QList<TafelElement> neu;
    const auto bereich = [&](const char* de, const char* en, QPointF p, QSizeF g) {
        TafelElement e(gewerk_, QStringLiteral("bereich"));
        e.text = l.waehle(QString::fromUtf8(de), QString::fromUtf8(en));
        e.x = c.x() + p.x(), e.y = c.y() + p.y(), e.b = g.width(), e.h = g.height();
        e.farbe = gewerkFarbe;
        neu << e;
    };
    const auto notiz = [&](const char* de, const char* en, QPointF p, QSizeF g = {220, 130},
                           std::optional<int64_t> farbe = std::nullopt) {
        TafelElement e(gewerk_, QStringLiteral("notiz"));
        e.text = l.waehle(QString::fromUtf8(de), QString::fromUtf8(en));
        e.x = c.x() + p.x(), e.y = c.y() + p.y(), e.b = g.width(), e.h = g.height();
        e.farbe = farbe.value_or(farbeNeu_);
        neu << e;
        return e.id;
    };
    if (name == u"bauprobe") {
        bereich("Bauprobe", "Build rehearsal", {-380, -220}, {760, 420});
        notiz("Maße auf der Bühne prüfen", "Check measurements on stage", {-340, -120});
        notiz("Podeste und Treppen", "Platforms and stairs", {-90, -120});
        notiz("Auf- und Abgänge, Sichtlinien", "Entrances, exits, sight lines", {160, -120});
    } else if (name == u"transport") {
        bereich("Transport", "Transport", {-380, -220}, {760, 420});
        notiz("Was fährt mit", "What travels", {-340, -120});
        notiz("Wer lädt, wann", "Who loads, and when", {-90, -120});
        notiz("Maße und Gewicht", "Size and weight", {160, -120});
    } else if (name == u"material") {
        bereich("Materialliste", "Material list", {-380, -240}, {760, 480});
        const QString id = AppStateModuleOps::addCustomModule(s_, gewerk_, QStringLiteral("budget"));
        if (!id.isEmpty()) {
            AppStateModuleOps::setCustomModuleTitle(s_, id, l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost calculation")));
            AppStateModuleOps::modulAendern(s_, id, [](CustomModule& m) { m.posten = {KostenPosten{}, KostenPosten{}}; });
            TafelElement k(gewerk_, QStringLiteral("modul"));
            const KartenMass mass = modulKartenMass(QStringLiteral("budget"));
            k.bezug = id;
            k.x = c.x() - 340, k.y = c.y() - 200, k.b = mass.breite, k.h = mass.hoehe;
            k.farbe = gewerkFarbe;
            neu << k;
        }
        notiz("Händler, Lieferzeit, Restmenge im Haus", "Supplier, delivery time, stock in house", {-340, 60}, {300, 110});
    } else if (name == u"signalweg") {
        const char* de[] = {"Pult", "Splitter", "Endstufe", "Lautsprecher"};
        const char* en[] = {"Console", "Splitter", "Amplifier", "Speaker"};
        QStringList ids;
        for (int i = 0; i < 4; ++i) ids << notiz(de[i], en[i], {230.0 * i - 420, -40}, {170, 80}, 0xFF9CC4F2);
        for (int i = 0; i < 3; ++i) {
            TafelElement v(gewerk_, QStringLiteral("verbinder"));
            v.von = ids[i], v.nach = ids[i + 1];
            v.farbe = farbeNeu_, v.staerke = staerke_;
            v.winkel = true;
            v.vonSeite = QStringLiteral("rechts"), v.nachSeite = QStringLiteral("links");
            neu << v;
        }
    }
    if (neu.isEmpty()) return;
    const QList<TafelElement> hinzu = AppStateTafelOps::tafelHinzufuegenAlle(s_, neu);
    QSet<QString> ids;
    for (const TafelElement& e : hinzu)
        if (e.art != u"bereich") ids.insert(e.id);
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    waehle(ids);
}

void GewerkTafel::kostenNeu() {
    const QString id = AppStateModuleOps::addCustomModule(s_, gewerk_, QStringLiteral("budget"));
    if (id.isEmpty()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    AppStateModuleOps::setCustomModuleTitle(s_, id, l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost calculation")));
    modulKarte(id);
}

void GewerkTafel::dateienWaehlen() {
    // The cards land a little up and left of the middle, so a single one sits centred.
    const QPointF ort = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2) - QPointF(160, 120);
    QPointer<GewerkTafel> selbst(this);
    try {
        const auto pfade = dateienZumOeffnenWaehlen(this, QStringLiteral("Whiteboard"), {});
        if (selbst && pfade && !pfade->isEmpty()) dateienAblegen(*pfade, ort);
    } catch (const std::exception&) {
        // Nothing was chosen that can be laid down; the board stays as it was.
    }
}

void GewerkTafel::modulNeu(const QString& typ) {
    const QString id = AppStateModuleOps::addCustomModule(s_, gewerk_, typ);
    if (!id.isEmpty()) modulKarte(id);
}

void GewerkTafel::modulKarte(const QString& modulId) {
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    const CustomModule* m = AppStateModuleOps::_module(s_, modulId);
    const KartenMass mass = modulKartenMass(m ? m->type : QString());
    TafelElement e(gewerk_, QStringLiteral("modul"));
    e.bezug = modulId;
    e.b = mass.breite, e.h = mass.hoehe;
    e.x = mitte.x() - e.b / 2, e.y = mitte.y() - e.h / 2;
    e.farbe = int64_t(farbe_.rgba());
    neu(e);
}

namespace {

// The picker of `grundbuehneAnlegen`: a tile per plan with its picture and name.
std::optional<QString> grundbuehneWahlDialog(QWidget* kontext, const QList<const Grundbuehne*>& plaene, QColor akzent) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("tafel-grundbuehne-wahl"));
    d.setWindowTitle(l.waehle(QStringLiteral("Welche Grundbühne soll unter das Whiteboard?"),
                              QStringLiteral("Which stage layout should go underneath?")));
    d.setMaximumSize(560, 540);
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(d.windowTitle()));
    // The tiles in rows that wrap at the dialog's width, scrolling when there are many.
    auto* rollen = new QScrollArea;
    rollen->setObjectName(QStringLiteral("tafel-grundbuehne-kacheln"));
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* kacheln = new QWidget;
    auto* reihe = new FliessLayout(kacheln, 10, 10);
    reihe->setContentsMargins(0, 0, 0, 0);
    std::optional<QString> antwort;
    for (const Grundbuehne* gb : plaene) {
        auto* kachel = new QToolButton;
        kachel->setObjectName(QStringLiteral("grundbuehne-") + gb->id);
        kachel->setFixedWidth(160);
        kachel->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid grey; } QToolButton:hover { border: 2px solid %1; }")
                                  .arg(akzent.name()));
        auto* kl = new QVBoxLayout(kachel);
        auto* bild = new GrundbuehneBild(*gb);
        bild->setFixedHeight(96);
        kl->addWidget(bild);
        kl->addWidget(new QLabel(gb->name));
        kachel->setMinimumHeight(130);
        const QString id = gb->id;
        QObject::connect(kachel, &QToolButton::clicked, &d, [&antwort, &d, id] {
            antwort = id;
            d.accept();
        });
        reihe->addWidget(kachel);
    }
    rollen->setWidget(kacheln);
    v->addWidget(rollen, 1);
    // Three tiles to a row; as high as the rows need, within the dialog's bound.
    const qsizetype reihen = (plaene.size() + 2) / 3;
    d.resize(560, int(std::min<qsizetype>(540, 100 + reihen * 150)));
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    d.exec();
    return antwort;
}

}  // namespace

QList<GewerkTafel::Ziel> GewerkTafel::ziele(const QString& art) const {
    QList<Ziel> r;
    const Production* prod = s_.currentProduction();
    if (!prod) return r;
    if (art == u"cue") {
        for (const Scene& sc : prod->scenes)
            for (const Cue& c : sc.cues)
                r << Ziel{c.id, gewerkBuchstabe(c.gewerk) + c.num + QStringLiteral("  ") + c.title, c.gewerk, sc.title};
    } else if (art == u"szene") {
        for (const Scene& sc : prod->scenes) r << Ziel{sc.id, sc.title, {}, {}};
    } else if (art == u"termin") {
        QList<const ScheduleEntry*> termine;
        for (const ScheduleEntry& t : prod->schedule) termine << &t;
        std::stable_sort(termine.begin(), termine.end(), [](const ScheduleEntry* a, const ScheduleEntry* b) { return a->date < b->date; });
        for (const ScheduleEntry* t : termine) r << Ziel{t->id, t->date + QStringLiteral("  ") + t->title, {}, t->date.left(7)};
    } else if (art == u"checkliste") {
        for (const Checklist& c : prod->checklists) r << Ziel{c.id, c.name, {}, {}};
    }
    return r;
}

namespace {

// The target picker: a search over the titles, department chips when asked for and
// present twice, and a line per target under its group.
std::optional<QString> zielWahlDialog(QWidget* kontext, const QList<GewerkTafel::Ziel>& ziele, bool nachGewerk,
                                      QColor akzent) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("tafel-ziel-wahl"));
    d.setWindowTitle(l.waehle(QStringLiteral("Aus Kulisso verknüpfen"), QStringLiteral("Link from Kulisso")));
    d.resize(520, 560);
    d.setMaximumSize(520, 560);
    auto* v = new QVBoxLayout(&d);
    auto* kopf = new QHBoxLayout;
    auto* titel = new QLabel(d.windowTitle());
    QFont fett = titel->font();
    fett.setBold(true);
    titel->setFont(fett);
    kopf->addWidget(titel, 1);
    auto* zahl = new QLabel;
    zahl->setObjectName(QStringLiteral("tafel-ziel-zahl"));
    kopf->addWidget(zahl);
    v->addLayout(kopf);
    auto* suche = new QLineEdit;
    suche->setObjectName(QStringLiteral("tafel-ziel-suche"));
    suche->setPlaceholderText(l.waehle(QStringLiteral("Auf der Fläche suchen"), QStringLiteral("Search the board")));
    v->addWidget(suche);
    QString filter;
    QStringList gewerke;
    for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige"}) {
        const QString key = QString::fromLatin1(g);
        for (const GewerkTafel::Ziel& z : ziele)
            if (z.gewerk == key) {
                gewerke << key;
                break;
            }
    }
    QList<QToolButton*> chips;
    if (nachGewerk && gewerke.size() >= 2) {
        auto* reihe = new QHBoxLayout;
        const auto chip = [&](const QString& key, const QString& text, QColor farbe, std::optional<Icon> icon) {
            auto* c = new QToolButton;
            c->setObjectName(QStringLiteral("tafel-ziel-gewerk-") + key);
            c->setText(text);
            c->setProperty("gewerk", key);
            c->setCheckable(true);
            c->setAutoRaise(true);
            if (icon) {
                c->setIcon(alsQIcon(*icon, farbe, 16));
                c->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            chips << c;
            reihe->addWidget(c);
        };
        chip(QStringLiteral("alle"), l.waehle(QStringLiteral("Alle Gewerke"), QStringLiteral("All departments")), QColor(),
             std::nullopt);
        for (const QString& key : gewerke) chip(key, gewerkLabel(l, key), gewerkBadgeFarbe(key), gewerkBadgeIcon(key));
        reihe->addStretch(1);
        v->addLayout(reihe);
    }
    auto* rollen = new QScrollArea;
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    auto* innen = new QWidget;
    auto* liste = new QVBoxLayout(innen);
    liste->setContentsMargins(0, 0, 0, 0);
    rollen->setWidget(innen);
    v->addWidget(rollen, 1);
    std::optional<QString> antwort;
    const auto bauen = [&] {
        while (QLayoutItem* i = liste->takeAt(0)) {
            delete i->widget();
            delete i;
        }
        for (QToolButton* c : chips) {
            const QString key = c->property("gewerk").toString();
            const bool an = filter.isEmpty() ? key == u"alle" : key == filter;
            c->setChecked(an);
            c->setStyleSheet(an ? QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 6px; background: %2; }")
                                      .arg(akzent.name(), QColor(akzent.red(), akzent.green(), akzent.blue(), 40).name(QColor::HexArgb))
                                : QString());
        }
        const QString frage = suche->text().trimmed().toLower();
        QString gruppe;
        int n = 0;
        for (const GewerkTafel::Ziel& z : ziele) {
            if (!filter.isEmpty() && z.gewerk != filter) continue;
            if (!frage.isEmpty() && !z.titel.toLower().contains(frage)) continue;
            ++n;
            if (n > 200) continue;  // counted, but only the first 200 lines are made
            if (!z.gruppe.isEmpty() && z.gruppe != gruppe) {
                gruppe = z.gruppe;
                auto* kopfZeile = new QLabel(gruppe);
                kopfZeile->setObjectName(QStringLiteral("tafel-ziel-gruppe"));
                kopfZeile->setFont(fett);
                liste->addWidget(kopfZeile);
            }
            auto* zeile = new QPushButton(z.titel);
            zeile->setObjectName(QStringLiteral("tafel-ziel-") + z.id);
            zeile->setFlat(true);
            zeile->setStyleSheet(QStringLiteral("text-align: left;"));
            const QString id = z.id;
            QObject::connect(zeile, &QPushButton::clicked, &d, [&antwort, &d, id] {
                antwort = id;
                d.accept();
            });
            liste->addWidget(zeile);
        }
        if (n == 0) liste->addWidget(new QLabel(l.waehle(QStringLiteral("Nichts gefunden"), QStringLiteral("Nothing found"))));
        liste->addStretch(1);
        zahl->setText(QString::number(n));
    };
    for (QToolButton* c : chips)
        QObject::connect(c, &QToolButton::clicked, &d, [&, c] {
            const QString key = c->property("gewerk").toString();
            const QString neu = key == u"alle" ? QString() : key;
            filter = filter == neu ? QString() : neu;
            bauen();
        });
    QObject::connect(suche, &QLineEdit::textChanged, &d, bauen);
    bauen();
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    suche->setFocus();
    if (GewerkTafel::zielDialogZeigen) GewerkTafel::zielDialogZeigen(d);
    else d.exec();
    return antwort;
}

}  // namespace

void GewerkTafel::verweisWaehlen(const QString& art) {
    if (!s_.currentProduction()) return;
    const QList<Ziel> liste = ziele(art);
    QPointer<GewerkTafel> selbst(this);
    const std::optional<QString> id = zielWaehlen ? zielWaehlen(this, liste, art == u"cue") : zielWahlDialog(this, liste, art == u"cue", farbe_);
    if (!selbst || !id) return;
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("verweis"));
    e.ziel = art;
    e.bezug = *id;
    e.b = 260, e.h = 90;
    e.x = mitte.x() - 130, e.y = mitte.y() - 45;
    e.farbe = int64_t(farbe_.rgba());
    neu(e);
}

void GewerkTafel::verweisOeffnen(const QString& id) {
    const TafelElement* e = elementMit(id);
    if (!e) return;
    if (e->ziel == u"cue") {
        if (const auto ort = s_.findCue(e->bezug); ort && ort->cue && ort->scene)
            AppStateTextbookOps::jumpToPlanerCue(s_, ort->scene->id, ort->cue->id);
    } else if (e->ziel == u"szene") {
        AppStateTextbookOps::jumpToPlanerCue(s_, e->bezug, QString());
    } else if (e->ziel == u"termin") {
        AppStateTextbookOps::zumReiter(s_, QStringLiteral("termine"));
    } else if (e->ziel == u"checkliste") {
        AppStateTextbookOps::zumReiter(s_, QStringLiteral("checklisten"));
    }
}

void GewerkTafel::grundbuehneAnlegen() {
    const Production* prod = s_.currentProduction();
    QList<const Grundbuehne*> plaene;
    if (prod)
        for (const Grundbuehne& g : prod->grundbuehnen) plaene << &g;
    const AppLocalizations& l = AppLocalizations::of(this);
    if (plaene.isEmpty()) {
        if (HinweisHost* host = HinweisHost::von(this))
            host->zeigen(Hinweis{.text = l.waehle(QStringLiteral("Noch keine Grundbühne. Unter Grundbühnen oben rechts auf „Neue Grundbühne“ klicken."),
                                                  QStringLiteral("No stage layout yet. Under Stage Layouts, click “New stage layout” at the top right."))});
        return;
    }
    QString id = plaene.first()->id;
    if (plaene.size() > 1) {
        QPointer<GewerkTafel> selbst(this);
        const std::optional<QString> wahl =
            grundbuehneWaehlen ? grundbuehneWaehlen(this, plaene) : grundbuehneWahlDialog(this, plaene, farbe_);
        if (!selbst || !wahl) return;
        id = *wahl;
    }
    const Grundbuehne* gb = nullptr;
    for (const Grundbuehne& g : s_.currentProduction()->grundbuehnen)
        if (g.id == id) gb = &g;
    if (!gb) return;
    const double kurz = gb->_baseShort();
    const QSizeF groesse = gb->isPortrait() ? QSizeF(kurz, Grundbuehne::langeSeite) : QSizeF(Grundbuehne::langeSeite, kurz);
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("grundbuehne"));
    e.bezug = gb->id;
    e.text = gb->name;
    e.gesperrt = true;
    e.b = groesse.width(), e.h = groesse.height();
    e.x = mitte.x() - e.b / 2, e.y = mitte.y() - e.h / 2;
    AppStateTafelOps::tafelUnterlage(s_, e);
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    waehle({e.id});
}

// ---- Scale -----------------------------------------------------------------------------------

void GewerkTafel::massstabFragen(const QString& id) {
    const TafelElement* e = elementMit(id);
    if (!e) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    QString feld = massText(*e, AppStateTafelOps::tafelMassstab(s_, gewerk_)).value_or(QString());
    feld.remove(QStringLiteral(" m"));
    QPointer<GewerkTafel> selbst(this);
    const std::optional<QString> antwort =
        eingabeDialog(this, l.waehle(QStringLiteral("Wie lang ist diese Strecke in Wirklichkeit, in Metern?"),
                                     QStringLiteral("How long is this line in reality, in metres?")),
                      feld, {}, QStringLiteral("m"), {}, l.waehle(QStringLiteral("Maßstab"), QStringLiteral("Scale")),
                      QStringLiteral("tafel-massstab-feld"));
    if (selbst && antwort) massstabAus(id, *antwort);
}

void GewerkTafel::massstabAus(const QString& id, const QString& antwort) {
    const TafelElement* e = elementMit(id);
    const std::optional<double> meter = deutscheZahl(antwort);
    if (!e || !meter || !(*meter > 0)) return;
    const double laenge = massLaenge(*e);
    if (!(laenge > 0)) return;
    AppStateTafelOps::tafelMassstabSetzen(s_, gewerk_, *meter / laenge);
}

QList<const CustomModule*> GewerkTafel::budgetRechnerAufDerTafel() const {
    QList<const CustomModule*> r;
    for (const TafelElement* e : elemente())
        if (e->art == u"modul")
            if (const CustomModule* m = AppStateModuleOps::_module(s_, e->bezug); m && m->type == u"budget") r << m;
    return r;
}

void GewerkTafel::massInKosten(const QString& id) {
    const TafelElement* e = elementMit(id);
    const auto massstab = AppStateTafelOps::tafelMassstab(s_, gewerk_);
    if (!e || !massstab) return;
    const QList<const CustomModule*> rechner = budgetRechnerAufDerTafel();
    if (rechner.isEmpty()) return;
    QString modulId = rechner.first()->id;
    if (rechner.size() > 1) {
        const AppLocalizations& l = AppLocalizations::of(this);
        QMenu wahl(this);
        wahl.setTitle(l.waehle(QStringLiteral("In welche Kostenrechnung?"), QStringLiteral("Which cost sheet?")));
        for (const CustomModule* m : rechner) {
            QAction* a = wahl.addAction(m->title.isEmpty() ? l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost calculation"))
                                                           : m->title);
            a->setObjectName(QStringLiteral("tafel-rechnung-") + m->id);
            a->setData(m->id);
        }
        QPointer<GewerkTafel> selbst(this);
        const QAction* gewaehlt = KostenRechnung::menueWahl ? KostenRechnung::menueWahl(wahl) : wahl.exec(QCursor::pos());
        if (!selbst || !gewaehlt) return;
        modulId = gewaehlt->data().toString();
        e = elementMit(id);
        if (!e) return;
    }
    const double menge = std::round(massLaenge(*e) * *massstab * 100) / 100;
    const QString text = e->text;
    AppStateModuleOps::modulAendern(s_, modulId, [menge, text](CustomModule& m) {
        KostenPosten k;
        k.text = text;
        k.menge = menge;
        k.einheit = QStringLiteral("m");
        m.posten.append(k);
    });
}

// ---- Search ----------------------------------------------------------------------------------

void GewerkTafel::sucheOeffnen() {
    suche_ = QString();
    trefferNr_ = 0;
    suchFeld_->clear();
    auswahlLeisteBauen();
    suchFeld_->setFocus(Qt::ShortcutFocusReason);
}

QList<const TafelElement*> GewerkTafel::gefunden() const {
    QList<const TafelElement*> r;
    const QString frage = suche_.value_or(QString()).trimmed().toLower();
    if (frage.isEmpty()) return r;
    for (const TafelElement* e : elemente()) {
        bool treffer = e->text.toLower().contains(frage);
        for (const KostenPosten& k : e->posten) treffer = treffer || k.text.toLower().contains(frage);
        if (treffer) r << e;
    }
    return r;
}

void GewerkTafel::naechsterTreffer() {
    const QList<const TafelElement*> treffer = gefunden();
    if (treffer.isEmpty()) return;
    const int n = int(treffer.size());
    const int i = ((trefferNr_ % n) + n) % n;
    trefferNr_ = i + 1;
    const TafelElement* e = treffer[i];
    const QRectF kasten = tafelKasten(*e).adjusted(-120, -120, 120, 120);
    auswahlIds_ = {e->id};
    editorSchliessen();
    auswahlLeisteBauen();
    zeigeKasten(kasten);
}

void GewerkTafel::keyReleaseEvent(QKeyEvent* e) {
    if (QWidget* ziel = lebendFokus()) {
        QKeyEvent weiter(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        QCoreApplication::sendEvent(ziel, &weiter);
        return;
    }
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        leertaste_ = false;
        werkzeugleisteAuffrischen();
        return;
    }
    StandAnsicht::keyReleaseEvent(e);
}

// ---- Pictures --------------------------------------------------------------------------------

void GewerkTafel::bildLaden(const QString& pfad) {
    if (pfad.isEmpty() || bilderLaden_.contains(pfad)) return;
    bilderLaden_.insert(pfad);
    QPointer<GewerkTafel> selbst(this);
    // On the picture pool, in the offered formats only, within the picture bounds.
    QtConcurrent::run(bildReihe(), [pfad] {
        const std::optional<QByteArray> bytes = leseDateiBegrenzt(pfad, kBildHoechstBytes);
        return bytes ? bildDekodieren(*bytes) : QImage();
    }).then(this, [selbst, pfad](const QImage& bild) {
        if (!selbst) return;
        selbst->bilderLaden_.remove(pfad);
        selbst->bilder_.insert(pfad, bild);
        selbst->flaeche_->update();
    });
}

namespace {

TafelPdfSeiteZeichner standardPdfSeite() {
    return [](const QString& pfad, int seite, int breitePx) { return pdfSeiteAlsBild(pfad, seite, breitePx); };
}

TafelPdfSeiteZeichner& pdfSeiteZeichner() {
    static TafelPdfSeiteZeichner z = standardPdfSeite();
    return z;
}

}  // namespace

const TafelPdfSeiteZeichner& tafelPdfSeiteZeichnen() { return pdfSeiteZeichner(); }

void setTafelPdfSeiteZeichnen(TafelPdfSeiteZeichner zeichner) {
    pdfSeiteZeichner() = zeichner ? std::move(zeichner) : standardPdfSeite();
}

void GewerkTafel::pdfLaden(const TafelElement& e, int stufe) {
    PdfKarte& k = pdfKarten_[e.id];
    const QString schluessel = e.datei + u'|' + QString::number(e.seite);
    if (k.schluessel != schluessel) k = PdfKarte{schluessel};
    if (std::max(k.geladen, k.verlangt) >= stufe) return;
    k.verlangt = stufe;
    if (e.datei.isEmpty()) {
        k.fehlt = k.bild.isNull();
        return;
    }
    QPointer<GewerkTafel> selbst(this);
    const QString id = e.id;
    tafelPdfSeiteZeichnen()(e.datei, pdfSeiteIn(e.seite, 0), stufe)
        .then(this, [selbst, id, schluessel, stufe](const std::optional<PdfSeitenBild>& b) {
            if (!selbst) return;
            const auto it = selbst->pdfKarten_.find(id);
            // Another file or page since the request: its page is no longer wanted.
            if (it == selbst->pdfKarten_.end() || it->schluessel != schluessel) return;
            QImage bild;
            if (b) bild.loadFromData(b->bild);
            if (!bild.isNull()) {
                // A lower step arriving after a higher one is dropped.
                if (stufe <= it->geladen) return;
                it->bild = std::move(bild);
                it->seiten = b->seiten;
                it->geladen = stufe;
            } else if (it->bild.isNull()) {
                it->fehlt = true;
            }
            selbst->flaeche_->update();
        });
}

std::optional<bool> GewerkTafel::dateiVorhanden(const QString& pfad) {
    const auto bekannt = dateiDa_.constFind(pfad);
    const std::optional<bool> antwort = bekannt == dateiDa_.constEnd() ? std::nullopt : std::optional<bool>(*bekannt);
    if (pfad.isEmpty()) return false;
    if (dateiPruefung_.contains(pfad)) return antwort;
    dateiPruefung_.insert(pfad);
    QPointer<GewerkTafel> selbst(this);
    QtConcurrent::run([pfad] { return QFileInfo(pfad).isFile(); }).then(this, [selbst, pfad](bool da) {
        if (!selbst) return;
        selbst->dateiPruefung_.remove(pfad);
        const auto alt = selbst->dateiDa_.constFind(pfad);
        const bool anders = alt == selbst->dateiDa_.constEnd() || *alt != da;
        selbst->dateiDa_.insert(pfad, da);
        if (anders) selbst->flaeche_->update();
    });
    return antwort;
}

// ---- Working bodies of module, list and cost cards ------------------------------------------

QRectF GewerkTafel::lebendFlaeche(const TafelElement& e, QSizeF g) {
    if (e.art == u"kosten") return QRectF(10, 12, std::max(0.0, g.width() - 20), std::max(0.0, g.height() - 22));
    return QRectF(1.5, kKartenKopf, std::max(0.0, g.width() - 3), std::max(0.0, g.height() - kKartenKopf - 1.5));
}

GewerkTafel::LebendeKarte* GewerkTafel::lebendeKarte(const TafelElement& e, QSizeF groesse) {
    auto it = lebend_.find(e.id);
    if (it == lebend_.end()) {
        if (!popupWache_) {
            popupWache_ = new EreignisWache(this, [this](QObject* o, QEvent* ev) {
                if (ev->type() != QEvent::Show && ev->type() != QEvent::Hide) return;
                if (!o->isWidgetType()) return;
                auto* w = static_cast<QWidget*>(o);
                if (w->windowType() == Qt::Popup) lebendPopup(w, ev->type() == QEvent::Show);
            });
            qApp->installEventFilter(popupWache_);
        }
        LebendeKarte k;
        k.fenster = new QWidget;
        k.fenster->setObjectName(QStringLiteral("tafel-koerper-") + e.id);
        k.fenster->setAttribute(Qt::WA_DontShowOnScreen);
        setzeAnsichtsSprache(k.fenster, AppLocalizations::of(this).localeName());
        auto* v = new QVBoxLayout(k.fenster);
        v->setContentsMargins(0, 0, 0, 0);
        const QString id = e.id;
        if (e.art == u"kosten") {
            auto* kasten = new QWidget;
            auto* kv = new QVBoxLayout(kasten);
            kv->setContentsMargins(0, 0, 0, 0);
            auto* rechnung = new KostenRechnung(id, farbe_, e.gewerk);
            // Items, the list and the VAT flag live in the element; a change of the list
            // or the flag also sets the height the card needs.
            const auto hoeheSetzen = [](TafelElement& x) {
                x.h = 32.0 * double(x.posten.size()) + 183 + (x.mitSteuer ? 30 : 0);
            };
            rechnung->beiPosten = [this, id](const QString& postenId, std::function<void(KostenPosten&)> aenderung) {
                AppStateTafelOps::tafelAendern(s_, id, [&](TafelElement& x) {
                    for (KostenPosten& p : x.posten)
                        if (p.id == postenId) aenderung(p);
                });
            };
            rechnung->beiListe = [this, id, hoeheSetzen](std::function<void(QList<KostenPosten>&)> aenderung) {
                AppStateTafelOps::tafelAendern(s_, id, [&](TafelElement& x) {
                    aenderung(x.posten);
                    hoeheSetzen(x);
                });
            };
            rechnung->beiSteuer = [this, id, hoeheSetzen](bool mitSteuer) {
                AppStateTafelOps::tafelAendern(s_, id, [&](TafelElement& x) {
                    x.mitSteuer = mitSteuer;
                    hoeheSetzen(x);
                });
            };
            kv->addWidget(rechnung);
            kv->addStretch(1);
            k.koerper = kasten;
            v->addWidget(kasten);
        } else {
            auto* rollen = new QScrollArea;
            rollen->setFrameShape(QFrame::NoFrame);
            rollen->setWidgetResizable(true);
            QWidget* inhalt = nullptr;
            if (e.art == u"modul") {
                inhalt = new CustomModuleView(s_, e.bezug, tafelArgb(e.farbe), false);
                rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            } else {
                // The department's working list page, laid out at least 860 by 340.
                inhalt = fachplanFuer(s_, e.gewerk);
                if (inhalt) inhalt->setMinimumSize(860, 340);
            }
            if (inhalt) rollen->setWidget(inhalt);
            k.koerper = rollen;
            v->addWidget(rollen);
        }
        it = lebend_.insert(e.id, k);
    }
    LebendeKarte& k = *it;
    if (e.art == u"kosten") {
        if (auto* rechnung = k.koerper->findChild<KostenRechnung*>()) {
            const QString id = e.id;
            rechnung->setTitel(e.text, [this, id](const QString& text) {
                AppStateTafelOps::tafelAendern(s_, id, [&text](TafelElement& x) { x.text = text; });
            });
            rechnung->zeigen(e.posten, e.mitSteuer);
        }
    }
    const QSize soll = lebendFlaeche(e, groesse).size().toSize();
    if (k.fenster->size() != soll) {
        k.fenster->resize(soll);
        k.veraltet = true;
    }
    if (!k.fenster->isVisible()) k.fenster->show();
    return &k;
}

const QImage* GewerkTafel::lebendesBild(const TafelElement& e, QSizeF groesse) {
    LebendeKarte* k = lebendeKarte(e, groesse);
    // Sharper pictures only once the card is shown enlarged.
    const double verhaeltnis = flaeche_->devicePixelRatioF() * (zoom_ > 1.25 ? 2.0 : 1.0);
    if (!k->veraltet && k->bildZoom == verhaeltnis && !k->bild.isNull()) return &k->bild;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize s = k->fenster->size();
    if (s.isEmpty()) return nullptr;
    QImage bild(s * verhaeltnis, QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(verhaeltnis);
    bild.fill(Qt::transparent);
    k->fenster->render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    k->bild = std::move(bild);
    k->bildZoom = verhaeltnis;
    k->veraltet = false;
    return &k->bild;
}

void GewerkTafel::lebendAufraeumen(const QSet<QString>& da) {
    for (auto it = lebend_.begin(); it != lebend_.end();) {
        if (da.contains(it.key())) {
            it->veraltet = true;
            ++it;
            continue;
        }
        if (lebendAktiv_ == it.key()) lebendAktiv_.reset();
        delete it->fenster;
        it = lebend_.erase(it);
    }
    if (lebend_.isEmpty()) {
        delete popupWache_;
        popupWache_ = nullptr;
    }
}

QWidget* GewerkTafel::lebendFokus() const {
    if (!lebendAktiv_) return nullptr;
    const auto it = lebend_.constFind(*lebendAktiv_);
    return it == lebend_.constEnd() ? nullptr : it->fenster->focusWidget();
}

namespace {
// A body's window is never the active window, so Qt moves its focus without telling the
// widget that lost it; the widget hears it here, as in a window of its own, and a field
// ends its edit and shows the stored value again.
void fokusAbgeben(QWidget* vorher) {
    if (!vorher || vorher->window()->isActiveWindow()) return;
    QFocusEvent aus(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(vorher, &aus);
}
}  // namespace

void GewerkTafel::lebendBeenden() {
    if (!lebendAktiv_) return;
    const QString id = *lebendAktiv_;
    // Leaving the field commits what the body stores on focus loss.
    if (QWidget* f = lebendFokus()) {
        f->clearFocus();
        fokusAbgeben(f);
    }
    lebendAktiv_.reset();
    if (auto it = lebend_.find(id); it != lebend_.end()) it->veraltet = true;
    flaeche_->update();
}

bool GewerkTafel::lebendMaus(QMouseEvent* ev, const TafelElement& e, QPointF w) {
    const QRectF k = tafelKasten(e);
    LebendeKarte* karte = lebendeKarte(e, k.size());
    const QPointF innen = w - k.topLeft() - lebendFlaeche(e, k.size()).topLeft();
    QWidget* ziel = nullptr;
    if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick) {
        if (!QRectF(QPointF(), QSizeF(karte->fenster->size())).contains(innen)) return false;
        ziel = karte->fenster->childAt(innen.toPoint());
        if (!ziel) return false;
        if (lebendAktiv_ && *lebendAktiv_ != e.id) lebendBeenden();
        lebendAktiv_ = e.id;
        lebendZiel_ = ziel;
        QWidget* vorher = karte->fenster->focusWidget();
        for (QWidget* f = ziel; f; f = f->parentWidget())
            if (f->focusPolicy() & Qt::ClickFocus) {
                f->setFocus(Qt::MouseFocusReason);
                break;
            }
        if (vorher != karte->fenster->focusWidget()) fokusAbgeben(vorher);
    } else {
        ziel = lebendZiel_;
        if (!ziel) return false;
    }
    const QPointF lokal = ziel->mapFrom(karte->fenster, innen.toPoint()) + (innen - innen.toPoint());
    QMouseEvent weiter(ev->type(), lokal, lokal, ev->globalPosition(), ev->button(), ev->buttons(), ev->modifiers());
    QPointer<GewerkTafel> selbst(this);
    lebendVerorten(e, *karte);
    const QString id = e.id;
    lebendZustellung_ = id;
    // A drop-down list or menu may run its own event loop in here.
    QCoreApplication::sendEvent(ziel, &weiter);
    if (!selbst) return true;
    lebendZustellung_.reset();
    if (ev->type() == QEvent::MouseButtonRelease) lebendZiel_.clear();
    if (auto it = lebend_.find(id); it != lebend_.end()) it->veraltet = true;
    flaeche_->update();
    return true;
}

QPointF GewerkTafel::lebendAmSchirm(const TafelElement& e) const {
    const QRectF k = tafelKasten(e);
    return flaeche_->mapToGlobal(schirm(k.topLeft() + lebendFlaeche(e, k.size()).topLeft()));
}

void GewerkTafel::lebendVerorten(const TafelElement& e, LebendeKarte& karte) {
    const QPoint ort = lebendAmSchirm(e).toPoint();
    if (karte.fenster->pos() != ort) karte.fenster->move(ort);
}

void GewerkTafel::lebendPopup(QWidget* popup, bool zeigt) {
    QString id;
    for (QWidget* w = popup->parentWidget(); w && id.isEmpty(); w = w->parentWidget())
        for (auto it = lebend_.cbegin(); it != lebend_.cend(); ++it)
            if (it->fenster == w) id = it.key();
    if (id.isEmpty() && lebendZustellung_) id = *lebendZustellung_;
    const TafelElement* e = id.isEmpty() ? nullptr : elementMit(id);
    const auto it = lebend_.find(id);
    if (!e || it == lebend_.end()) return;
    if (!zeigt) {
        // What was chosen in it shows on the card.
        it->veraltet = true;
        flaeche_->update();
        return;
    }
    // The body's window stands at the body's place at zoom 1; the popup's distance from
    // there is scaled to the card as shown.
    const QPointF koerper = lebendAmSchirm(*e);
    const QPointF fenster = it->fenster->mapToGlobal(QPointF(0, 0));
    QPointF ort = koerper + (QPointF(popup->pos()) - fenster) * zoom_;
    if (const QScreen* sc = flaeche_->screen()) {
        const QRect frei = sc->availableGeometry();
        ort.setX(std::clamp(ort.x(), double(frei.left()), double(std::max(frei.left(), frei.right() - popup->width()))));
        ort.setY(std::clamp(ort.y(), double(frei.top()), double(std::max(frei.top(), frei.bottom() - popup->height()))));
    }
    popup->move(ort.toPoint());
}

QWidget* GewerkTafel::lebendKindBei(const TafelElement& e, QPointF w, QPointF* innen) {
    const QRectF k = tafelKasten(e);
    const QRectF flaeche = lebendFlaeche(e, k.size());
    const QPointF p = w - k.topLeft() - flaeche.topLeft();
    if (!QRectF(QPointF(), flaeche.size()).contains(p)) return nullptr;
    LebendeKarte* karte = lebendeKarte(e, k.size());
    if (innen) *innen = p;
    QWidget* kind = karte->fenster->childAt(p.toPoint());
    return kind ? kind : karte->fenster;
}

void GewerkTafel::lebendHover(const TafelElement* e, QPointF w, QPointF global) {
    QWidget* neu = nullptr;
    QPointF innen;
    if (e) neu = lebendKindBei(*e, w, &innen);
    QWidget* alt = lebendUnter_;
    if (alt == neu && !neu) return;
    const QString karteNeu = neu ? e->id : QString();
    if (alt != neu) {
        // Leave from the old widget up to the first one the new one lies in, enter from
        // there down to the new one, as the toolkit does for widgets on the screen.
        QList<QWidget*> altKette, neuKette;
        for (QWidget* x = alt; x; x = x->isWindow() ? nullptr : x->parentWidget()) altKette << x;
        for (QWidget* x = neu; x; x = x->isWindow() ? nullptr : x->parentWidget()) neuKette << x;
        while (!altKette.isEmpty() && !neuKette.isEmpty() && altKette.last() == neuKette.last()) {
            altKette.removeLast();
            neuKette.removeLast();
        }
        for (QWidget* x : std::as_const(altKette)) {
            x->setAttribute(Qt::WA_UnderMouse, false);
            QEvent weg(QEvent::Leave);
            QCoreApplication::sendEvent(x, &weg);
            if (x->testAttribute(Qt::WA_Hover)) {
                QHoverEvent h(QEvent::HoverLeave, QPointF(-1, -1), global, x->mapFromGlobal(global));
                QCoreApplication::sendEvent(x, &h);
            }
        }
        std::reverse(neuKette.begin(), neuKette.end());
        for (QWidget* x : std::as_const(neuKette)) {
            x->setAttribute(Qt::WA_UnderMouse, true);
            const QPointF lokal = x->mapFrom(x->window(), innen);
            QEnterEvent rein(lokal, lokal, global);
            QCoreApplication::sendEvent(x, &rein);
            if (x->testAttribute(Qt::WA_Hover)) {
                QHoverEvent h(QEvent::HoverEnter, lokal, global, QPointF(-1, -1));
                QCoreApplication::sendEvent(x, &h);
            }
        }
        if (auto it = lebend_.find(lebendUnterKarte_); alt && it != lebend_.end()) it->veraltet = true;
        if (auto it = lebend_.find(karteNeu); neu && it != lebend_.end()) it->veraltet = true;
        lebendUnter_ = neu;
        lebendUnterKarte_ = karteNeu;
        flaeche_->update();
    }
    if (!neu) return;
    // Moves: hover moves to the widgets that follow hover, a move without buttons to the
    // one under the pointer (the toolkit drops it unless it tracks the mouse).
    bool folgt = false;
    for (QWidget* x = neu; x; x = x->isWindow() ? nullptr : x->parentWidget())
        if (x->testAttribute(Qt::WA_Hover)) {
            const QPointF lokal = x->mapFrom(x->window(), innen);
            QHoverEvent h(QEvent::HoverMove, lokal, global, lokal);
            QCoreApplication::sendEvent(x, &h);
            folgt = true;
        }
    const QPointF lokal = neu->mapFrom(neu->window(), innen);
    QMouseEvent zug(QEvent::MouseMove, lokal, lokal, global, Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(neu, &zug);
    if (folgt || neu->hasMouseTracking())
        if (auto it = lebend_.find(karteNeu); it != lebend_.end()) {
            it->veraltet = true;
            flaeche_->update();
        }
}

bool GewerkTafel::lebendRad(QWheelEvent* ev, const TafelElement& e, QPointF w) {
    QPointF innen;
    QWidget* kind = lebendKindBei(e, w, &innen);
    if (!kind) return false;
    const QPoint d = ev->angleDelta().isNull() ? ev->pixelDelta() : ev->angleDelta();
    const bool senkrecht = std::abs(d.y()) >= std::abs(d.x());
    const int richtung = senkrecht ? d.y() : d.x();
    if (richtung == 0) return false;
    // The innermost view that can still scroll that way takes the wheel; a positive
    // delta scrolls towards the start.
    for (QWidget* x = kind; x; x = x->isWindow() ? nullptr : x->parentWidget()) {
        auto* rollen = qobject_cast<QAbstractScrollArea*>(x);
        if (!rollen) continue;
        const QScrollBar* leiste = senkrecht ? rollen->verticalScrollBar() : rollen->horizontalScrollBar();
        if (leiste->minimum() == leiste->maximum()) continue;
        if (richtung > 0 ? leiste->value() <= leiste->minimum() : leiste->value() >= leiste->maximum()) continue;
        QWidget* ziel = rollen->viewport();
        const QPointF lokal = ziel->mapFrom(ziel->window(), innen);
        QWheelEvent weiter(lokal, ev->globalPosition(), ev->pixelDelta(), ev->angleDelta(), ev->buttons(),
                           ev->modifiers() & ~Qt::ShiftModifier, ev->phase(), ev->inverted());
        if (auto it = lebend_.find(e.id); it != lebend_.end()) lebendVerorten(e, *it);
        QCoreApplication::sendEvent(ziel, &weiter);
        if (auto it = lebend_.find(e.id); it != lebend_.end()) it->veraltet = true;
        flaeche_->update();
        return true;
    }
    return false;
}

void GewerkTafel::modulMenue(const QString& wert) {
    if (wert == u"vorhanden") return modulVorhandenWaehlen();
    if (wert == u"fachplan") return fachplanAnlegen();
    modulNeu(wert);
}

void GewerkTafel::fachplanAnlegen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    for (const TafelElement* e : elemente())
        if (e->art == u"fachplan") {
            tafelHinweis(this, l.waehle(QStringLiteral("Die Liste dieses Gewerks liegt schon auf der Fläche."),
                                        QStringLiteral("This department's list is already on the board.")));
            return;
        }
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("fachplan"));
    e.b = 880, e.h = 380;
    e.x = mitte.x() - 440, e.y = mitte.y() - 190;
    e.farbe = int64_t(farbe_.rgba());
    neu(e);
}

void GewerkTafel::modulVorhandenWaehlen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    QSet<QString> schonDa;
    for (const TafelElement* e : elemente())
        if (e->art == u"modul") schonDa.insert(e->bezug);
    QList<Ziel> liste;
    for (const CustomModule* m : AppStateModuleOps::modulesForGewerk(s_, gewerk_)) {
        if (schonDa.contains(m->id)) continue;
        const QString art = customModuleArt(l, m->type);
        liste << Ziel{m->id, m->title.isEmpty() ? art : m->title, {}, art};
    }
    if (liste.isEmpty()) {
        tafelHinweis(this, l.waehle(QStringLiteral("Es gibt in diesem Gewerk noch kein Modul, das nicht schon auf dem "
                                                   "Whiteboard liegt."),
                                    QStringLiteral("This department has no module that is not on the whiteboard yet.")));
        return;
    }
    QPointer<GewerkTafel> selbst(this);
    const std::optional<QString> id = zielWaehlen ? zielWaehlen(this, liste, false) : zielWahlDialog(this, liste, false, farbe_);
    if (selbst && id) modulKarte(*id);
}

// ---- Export --------------------------------------------------------------------------------

void setTafelPdfSichern(TafelPdfSichern sichern) {
    pdfSichern() = sichern ? std::move(sichern) : TafelPdfSichern(tafelPdfAblegen);
}

QImage GewerkTafel::exportBild(bool* auswahl) {
    if (fahrt_) fahrt_->stop();
    const QList<const TafelElement*> gew = gewaehlte();
    const QList<const TafelElement*> umfasst = gew.isEmpty() ? elemente() : gew;
    if (auswahl) *auswahl = !gew.isEmpty();
    const QPointF altVersatz = versatz_;
    const double altZoom = zoom_;
    const QSet<QString> altAuswahl = auswahlIds_;
    editorSchliessen();
    auswahlIds_.clear();
    QSizeF groesse = flaeche_->size();
    if (!umfasst.isEmpty() && groesse.width() > 0 && groesse.height() > 0) {
        QRectF rahmen = tafelKasten(*umfasst.first());
        for (const TafelElement* e : umfasst) rahmen = rahmen.united(tafelKasten(*e));
        rahmen.adjust(-24, -24, 24, 24);
        const double s = std::clamp(std::min((groesse.width() - 16) / rahmen.width(), (groesse.height() - 16) / rahmen.height()),
                                    0.05, 4.0);
        // The framed rectangle is painted whole off-screen, also where it is larger than
        // the canvas, instead of capturing only the part the canvas shows.
        versatz_ = -rahmen.topLeft() * s;
        zoom_ = s;
        groesse = rahmen.size() * s;
    }
    const double verhaeltnis = tafelBildVerhaeltnis(groesse.width(), groesse.height());
    QImage bild(std::max(1, int(std::ceil(groesse.width() * verhaeltnis))),
                std::max(1, int(std::ceil(groesse.height() * verhaeltnis))), QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(verhaeltnis);
    {
        QPainter p(&bild);
        flaeche_->malen(p, groesse);
    }
    versatz_ = altVersatz;
    zoom_ = altZoom;
    auswahlIds_ = altAuswahl;
    auswahlLeisteBauen();
    flaeche_->update();
    return bild;
}

void GewerkTafel::alsPdf() {
    bool auswahl = false;
    const QImage bild = exportBild(&auswahl);
    const Production* p = s_.currentProduction();
    const QString produktion = p ? p->name : QString();
    const QString gewerkName = gewerkLabel(AppLocalizations::of(this), gewerk_);
    const QDateTime zeit = QDateTime::currentDateTime();
    QFuture<QByteArray> pdf = QtConcurrent::run([bild, zeit, gewerkName, produktion] {
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        if (!bild.save(&puffer, "PNG")) throw std::runtime_error("the board's picture cannot be encoded");
        return tafelPdf(png, zeit, gewerkName, produktion);
    });
    pdfSichern()(this, std::move(pdf), tafelPdfName(produktion, gewerk_, auswahl));
}

}  // namespace kulisso
