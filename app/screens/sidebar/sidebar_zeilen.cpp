#include "screens/sidebar/sidebar_zeilen.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/sidebar/szenen_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "views/anordnung/vorrang_zeile.h"
#include "views/text/gesetzter_text.h"
#include "views/stil/gewerk_farbe.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_setzen.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace kulisso {

namespace {

const QColor kSzenenOrange{0xEF, 0x8A, 0x3A};

// Paints `w` from `bild`, a picture of its look kept while it stays as it is: `malen`
// draws into it anew only when `veraltet` says what it was drawn from changed, or the
// widget's size or pixel ratio did. A row that comes into view or moves then paints one
// picture rather than its fills and glyphs.
template <class Malen>
void ausBehaltenemBild(QWidget& w, QPixmap& bild, bool veraltet, Malen&& malen) {
    const qreal dpr = w.devicePixelRatioF();
    const QSize pixel = (QSizeF(w.size()) * dpr).toSize();
    if (veraltet || bild.isNull() || bild.size() != pixel || bild.devicePixelRatio() != dpr) {
        if (bild.size() != pixel) bild = QPixmap(pixel);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        malen(bp);
    }
    QPainter p(&w);
    p.drawPixmap(0, 0, bild);
}

Icon gewerkIcon(const QString& gewerk) {
    if (gewerk == u"audio") return ic::music_note;
    if (gewerk == u"video") return ic::videocam;
    if (gewerk == u"technik") return ic::build;
    if (gewerk == u"requisiten") return ic::chair;
    if (gewerk == u"sonstige") return ic::more_horiz;
    return ic::lightbulb_outline;
}

Scene* szeneMitId(AppState& s, const QString& id) {
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (Scene& sz : p->scenes)
        if (sz.id == id) return &sz;
    return nullptr;
}

MalText* zeilenText(QWidget* parent, qreal px, QFont::Weight gewicht = QFont::Normal) {
    return new MalText(px, gewicht, parent);
}

// The row of a cue, in both lists. The number and the buttons that act (the prompt-book
// flag, delete) keep their room at every width of the sidebar; where the row is too
// narrow, first the rest of the title gives way, then the status chip, then the anchor
// flag (it jumps to where the time-mark flag jumps), then the time-mark flag.
constexpr int kTitelWeicht = 4;
constexpr int kStatusWeicht = 3;
constexpr int kAnkerWeicht = 2;
constexpr int kZeitWeicht = 1;

VorrangZeile* zeilenLayout(QWidget* zeile) {
    auto* l = new VorrangZeile(zeile);
    l->setContentsMargins(6, 3, 4, 3);
    l->setSpacing(5);
    return l;
}

// The anchor flag of a cue row: shown for a sound or video cue anchored in the running
// order, the same in both lists.
void ankerAuffrischen(QToolButton* anker, AppState& s, const Cue& c, const AppLocalizations& l) {
    anker->setVisible((c.gewerk == u"audio" || c.gewerk == u"video") && szenenOps::isCueAnchored(s, c.id));
    tippSetzen(anker, l.waehle(QStringLiteral("Verankert, klicken, um im Audio Mark zur Stelle zu springen"),
                               QStringLiteral("Anchored, click to jump to the spot in Audio Mark")));
}

}  // namespace

// ---------------------------------------------------------------- MalText

MalText::MalText(qreal px, QFont::Weight gewicht, QWidget* parent) : QWidget(parent) {
    setFont(schrift(px, gewicht));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(10);
    farbe_ = AppTheme::aktuell().text;
}

void MalText::geaendert() {
    ++stand_;
    // Hidden, it is painted by its row (into the row's kept picture).
    if (isHidden() && parentWidget()) parentWidget()->update(geometry());
    else update();
}

void MalText::setText(const QString& text) {
    if (text == text_) return;
    const QSize vorher = sizeHint();
    text_ = text;
    breite_ = -1;
    gekuerztFuer_ = -1;
    // The row lays itself out again only when the text asks for another size: a row
    // passed on to another object changes its texts, mostly not their widths.
    if (sizeHint() != vorher) updateGeometry();
    geaendert();
}

void MalText::setFarbe(const QColor& farbe) {
    if (farbe == farbe_) return;
    farbe_ = farbe;
    geaendert();
}

void MalText::setHintergrund(const QColor& farbe) {
    if (farbe == hintergrund_) return;
    hintergrund_ = farbe;
    geaendert();
}

void MalText::setAlignment(Qt::Alignment a) {
    if (a == ausrichtung_) return;
    ausrichtung_ = a;
    geaendert();
}

void MalText::setSchrift(const QFont& f) {
    if (f == font()) return;
    setFont(f);
    breite_ = -1;
    gekuerztFuer_ = -1;
    updateGeometry();
    geaendert();
}

void MalText::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    breite_ = -1;
    gekuerztFuer_ = -1;
    geaendert();
}

QSize MalText::sizeHint() const {
    // A text that takes whatever width the layout leaves needs no measuring: shaping
    // text is the dearest part of laying out a row.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) return {minimumWidth(), fontMetrics().height()};
    // Rounded up: a width rounded down to the nearest pixel is narrower than the text,
    // and the text would be cut to its ellipsis.
    if (breite_ < 0) breite_ = int(std::ceil(zeilenVorschub(font(), text_)));
    const int rand = hintergrund_.alpha() ? 8 : 0;
    return {breite_ + rand, fontMetrics().height()};
}

QSize MalText::minimumSizeHint() const { return {minimumWidth(), fontMetrics().height()}; }

QRect MalText::textRahmen() const { return hintergrund_.alpha() ? rect().adjusted(3, 0, -3, 0) : rect(); }

QString MalText::angezeigt() const {
    const int breite = textRahmen().width();
    if (gekuerztFuer_ != breite) {
        gekuerzt_ = zeileGekuerzt(font(), text_, std::max(10, breite));
        gekuerztFuer_ = breite;
    }
    return gekuerzt_;
}

void MalText::paintEvent(QPaintEvent*) {
    // A scene's header that comes into view again or moves paints its text's picture.
    ausBehaltenemBild(*this, bild_, bildFuer_ != stand_, [&](QPainter& bp) {
        malen(bp);
        bildFuer_ = stand_;
    });
}

void MalText::malen(QPainter& p) const {
    if (hintergrund_.alpha()) {
        p.setRenderHint(QPainter::Antialiasing);
        const int h = fontMetrics().height() + 2;
        const QRectF kasten(0, (height() - h) / 2.0, width(), h);
        p.setPen(Qt::NoPen);
        p.setBrush(hintergrund_);
        p.drawRoundedRect(kasten, 4, 4);
    }
    const QString zeile = angezeigt();
    p.setPen(farbe_);
    p.setFont(font());
    zeichneZeile(p, textRahmen(), int(ausrichtung_), zeile);
}

// ---------------------------------------------------------------- status

StatusFarben statusFarben(const QString& status) {
    if (status == u"draft") return {QColor(0xB5, 0xD4, 0xF4), QColor(0x0C, 0x44, 0x7C)};
    if (status == u"fix") return {QColor(0xC0, 0xDD, 0x97), QColor(0x27, 0x50, 0x0A)};
    if (status == u"final") return {QColor(0x9F, 0xE1, 0xCB), QColor(0x08, 0x50, 0x41)};
    return {QColor(0xFA, 0xC7, 0x75), QColor(0x63, 0x38, 0x06)};
}

namespace {
const QFont& chipSchrift() {
    static const QFont f = schrift(10, QFont::DemiBold);
    return f;
}
}  // namespace

StatusChip::StatusChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("status-chip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusChip::setStatus(const QString& status) {
    if (status_ == status) return;
    status_ = status;
    breite_ = -1;
    ++stand_;
    updateGeometry();
    // Hidden, it is painted by its row (into the row's kept picture).
    if (isHidden() && parentWidget()) parentWidget()->update(geometry());
    else update();
}

QSize StatusChip::sizeHint() const {
    if (breite_ < 0) breite_ = int(std::ceil(zeilenVorschub(chipSchrift(), status_))) + 12;
    return {breite_, 16};
}

void StatusChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    malen(p);
}

void StatusChip::malen(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const StatusFarben f = statusFarben(status_);
    p.setPen(Qt::NoPen);
    p.setBrush(f.hintergrund);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setPen(f.text);
    p.setFont(chipSchrift());
    zeichneZeile(p, rect(), Qt::AlignCenter, status_);
}

QToolButton* zeilenSymbol(Icon icon, QWidget* parent) {
    auto* k = new QToolButton(parent);
    k->setAutoRaise(true);
    k->setCursor(Qt::PointingHandCursor);
    k->setFocusPolicy(Qt::NoFocus);
    k->setFixedSize(20, 20);
    k->setIconSize(QSize(14, 14));
    symbolFaerben(k, icon, AppTheme::aktuell().textLeise);
    return k;
}

void symbolFaerben(QToolButton* knopf, Icon icon, const QColor& farbe, int px) {
    knopf->setIcon(alsQIcon(icon, farbe, px));
}

// ---------------------------------------------------------------- SidebarZeile

SidebarZeile::SidebarZeile(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_Hover); }

void SidebarZeile::setZustand(bool aktuell, bool ausgewaehlt) {
    if (aktuell_ == aktuell && ausgewaehlt_ == ausgewaehlt) return;
    aktuell_ = aktuell;
    ausgewaehlt_ = ausgewaehlt;
    update();
}

void SidebarZeile::setZiehen(std::function<QMap<QString, QString>()> daten, Icon chipIcon, QColor chipFarbe,
                             std::function<void()> beginnt) {
    ziehDaten_ = std::move(daten);
    chipIcon_ = chipIcon;
    chipFarbe_ = chipFarbe;
    ziehBeginnt_ = std::move(beginnt);
}

void SidebarZeile::paintEvent(QPaintEvent*) {
    // A resting row shows nothing of its own; a marked one (a current scene's header)
    // paints its background from a picture kept while its flags and size stay.
    if (!aktuell_ && !ausgewaehlt_ && !hovered_) return;
    const int flags = int(aktuell_) | int(ausgewaehlt_) << 1 | int(hovered_) << 2;
    const QRgb akzent = AppTheme::aktuell().akzent.rgba();
    const bool veraltet = hintergrundFlags_ != flags || hintergrundAkzent_ != akzent;
    ausBehaltenemBild(*this, hintergrund_, veraltet, [&](QPainter& bp) {
        hintergrundMalen(bp);
        hintergrundFlags_ = flags;
        hintergrundAkzent_ = akzent;
    });
}

void SidebarZeile::hintergrundMalen(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fuellung = Qt::transparent;
    QColor rand = Qt::transparent;
    if (aktuell_) {
        fuellung = mitDeckkraft(t.akzent, 0.18);
        rand = t.akzent;
    } else if (ausgewaehlt_) {
        fuellung = mitDeckkraft(QColor(0x42, 0x8B, 0xD8), 0.14);
        rand = t.akzent;
    } else if (hovered_) {
        fuellung = mitDeckkraft(t.akzent, 0.07);
    }
    // A resting row shows nothing of its own.
    if (!rand.alpha() && !fuellung.alpha()) return;
    p.setPen(rand.alpha() ? QPen(rand, aktuell_ ? 1.5 : 1) : Qt::NoPen);
    p.setBrush(fuellung);
    p.drawRoundedRect(r, 6, 6);
}

void SidebarZeile::neuGebunden() {
    gedrueckt_ = false;
    if (!hovered_) return;
    hovered_ = false;
    update();
}

void SidebarZeile::hideEvent(QHideEvent* e) {
    // A hidden row may come back for another id: no hover or press carried over.
    hovered_ = false;
    gedrueckt_ = false;
    QWidget::hideEvent(e);
}

void SidebarZeile::enterEvent(QEnterEvent* e) {
    hovered_ = true;
    update();
    QWidget::enterEvent(e);
}

void SidebarZeile::leaveEvent(QEvent* e) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(e);
}

void SidebarZeile::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    gedrueckt_ = true;
    druckPunkt_ = e->position().toPoint();
    e->accept();
}

void SidebarZeile::mouseMoveEvent(QMouseEvent* e) {
    if (!gedrueckt_ || !ziehDaten_) return;
    if ((e->position().toPoint() - druckPunkt_).manhattanLength() < QApplication::startDragDistance()) return;
    gedrueckt_ = false;
    ziehen();
}

void SidebarZeile::mouseReleaseEvent(QMouseEvent* e) {
    if (!gedrueckt_ || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    gedrueckt_ = false;
    if (rect().contains(e->position().toPoint()) && klick_) klick_(e->modifiers() & Qt::ControlModifier);
}

void SidebarZeile::ziehen() {
    const QMap<QString, QString> daten = ziehDaten_();
    if (daten.isEmpty()) return;
    if (ziehBeginnt_) ziehBeginnt_();
    // The chip under the pointer: icon and number (or title) on the colour.
    const QString text = daten.value(QStringLiteral("cueNum"), daten.value(QStringLiteral("title")));
    const QFont f = schrift(12, QFont::DemiBold);
    const int breite = std::min(220, QFontMetrics(f).horizontalAdvance(text) + 38);
    const qreal dpr = devicePixelRatioF();
    QPixmap bild(QSize(breite, 26) * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(chipFarbe_);
        p.drawRoundedRect(QRectF(0, 0, breite, 26), 13, 13);
        zeichneIcon(p, QRectF(6, 4, 18, 18), chipIcon_, Qt::white, 16);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(QRectF(28, 0, breite - 34, 26), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(text, Qt::ElideRight, breite - 34));
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(alsMimeDaten(daten));
    drag->setPixmap(bild);
    drag->setHotSpot(QPoint(12, 13));
    // The row stays in place, faded, while it is dragged.
    auto* blass = new QGraphicsOpacityEffect(this);
    blass->setOpacity(0.3);
    setGraphicsEffect(blass);
    QPointer<SidebarZeile> selbst(this);
    drag->exec(Qt::CopyAction);
    if (selbst) setGraphicsEffect(nullptr);
}

// ---------------------------------------------------------------- CueZeile

CueZeile::CueZeile(SidebarSteuerung* sidebar, const QString& cueId, QWidget* parent)
    : SidebarZeile(parent), sidebar_(sidebar), cueId_(cueId) {
    setObjectName(cueId);
    auto* l = zeilenLayout(this);
    nummer_ = zeilenText(this, 11, QFont::Bold);
    nummer_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    nummer_->setObjectName(QStringLiteral("cue-nummer"));
    titel_ = zeilenText(this, 12);
    titel_->setObjectName(QStringLiteral("cue-titel"));
    titel_->setToolTip(QString());
    chip_ = new StatusChip(this);
    // The number, the title and the chip are painted by the row into a picture it keeps
    // while they stay as they are: a row that comes into view again (a scene opened or
    // closed above it, a scroll back) is painted as one picture, not as three parts that
    // each shape and draw their text again. Hidden, they keep their place in the layout.
    for (QWidget* teil : {static_cast<QWidget*>(nummer_), static_cast<QWidget*>(titel_), static_cast<QWidget*>(chip_)}) {
        QSizePolicy politik = teil->sizePolicy();
        politik.setRetainSizeWhenHidden(true);
        teil->setSizePolicy(politik);
        teil->hide();
    }
    tb_ = zeilenSymbol(ic::menu_book, this);
    zeit_ = zeilenSymbol(ic::note, this);
    symbolFaerben(zeit_, ic::note, QColor(0x4C, 0xAF, 0x50));
    anker_ = zeilenSymbol(ic::anchor, this);
    loeschen_ = new DeleteButton([this] {
        const auto ort = szenenOps::findCue(sidebar_->state(), cueId_);
        if (ort) sidebar_->_confirmDeleteCue(sceneId_, cueId_, ort->cue->displayNum());
    }, {}, 14, this);
    // At rest a part of the row's picture too; hovered, pressed or focused it paints itself.
    loeschen_->setRuhendVomEltern(true);
    l->addWidget(nummer_);
    l->addWidget(titel_, kTitelWeicht, true);
    l->addWidget(chip_, kStatusWeicht);
    l->addWidget(tb_);
    l->addWidget(zeit_, kZeitWeicht);
    l->addWidget(anker_, kAnkerWeicht);
    l->addWidget(loeschen_);
    setKlick([this](bool strg) { sidebar_->cueKlick(sceneId_, cueId_, strg); });
    setZiehen(
        [this] {
            const auto ort = szenenOps::findCue(sidebar_->state(), cueId_);
            return ort ? cueZiehDaten(*ort->scene, *ort->cue) : QMap<QString, QString>{};
        },
        ic::play_arrow, farben::akzent, [this] { sidebar_->cueZiehenBeginnt(); });
    connect(tb_, &QToolButton::clicked, this,
            [this] { AppStateTextbookOps::jumpToTextbookMarker(sidebar_->state(), cueId_); });
    auto zurZeitmarke = [this] { AppStateTextbookOps::jumpToTimeMarker(sidebar_->state(), cueId_); };
    connect(zeit_, &QToolButton::clicked, this, zurZeitmarke);
    connect(anker_, &QToolButton::clicked, this, zurZeitmarke);
}

CueZeile::BildStand CueZeile::bildStand() const {
    BildStand b;
    b.groesse = size();
    b.dpr = devicePixelRatioF();
    b.flags = int(aktuell()) | int(ausgewaehlt()) << 1 | int(hovered()) << 2;
    b.akzent = AppTheme::aktuell().akzent.rgba();
    b.leise = AppTheme::aktuell().textLeise.rgba();
    if (!loeschen_->isHidden() && loeschen_->ruht()) b.loeschenOrt = loeschen_->geometry();
    b.nummer = nummer_->stand();
    b.titel = titel_->stand();
    b.chip = chip_->stand();
    b.nummerOrt = nummer_->geometry();
    b.titelOrt = titel_->geometry();
    b.chipOrt = chip_->geometry();
    return b;
}

void CueZeile::paintEvent(QPaintEvent*) {
    const BildStand stand = bildStand();
    if (bild_.isNull() || !(stand == bildStand_)) {
        // Drawn anew into the same picture while the row keeps its size; where only a
        // part's own look changed (a text, a colour, the status; nothing moved), only
        // that part's place.
        const QSize pixel = (QSizeF(size()) * stand.dpr).toSize();
        BildStand nurTeile = bildStand_;
        nurTeile.nummer = stand.nummer;
        nurTeile.titel = stand.titel;
        nurTeile.chip = stand.chip;
        QRect neu = rect();
        if (!bild_.isNull() && bild_.size() == pixel && nurTeile == stand) {
            neu = QRect();
            if (stand.nummer != bildStand_.nummer) neu |= stand.nummerOrt;
            if (stand.titel != bildStand_.titel) neu |= stand.titelOrt;
            if (stand.chip != bildStand_.chip) neu |= stand.chipOrt;
        }
        if (bild_.size() != pixel) {
            // A picture with a channel of transparency: a new pixmap has none, and the
            // clearing below would leave black where the row shows nothing of its own.
            bild_ = QPixmap(pixel);
            bild_.fill(Qt::transparent);
        }
        bild_.setDevicePixelRatio(stand.dpr);
        {
            QPainter p(&bild_);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(neu, Qt::transparent);
        }
        {
            QPainter p(&bild_);
            p.setClipRect(neu);
            hintergrundMalen(p);
        }
        // Each part as it would paint itself: a painter of its own, clipped to its place.
        const auto teilMalen = [this, neu](const QWidget* teil, const auto& malen) {
            if (!teil->geometry().intersects(neu)) return;
            QPainter p(&bild_);
            p.translate(teil->pos());
            p.setClipRect(teil->rect() & neu.translated(-teil->pos()));
            malen(p);
        };
        teilMalen(nummer_, [this](QPainter& p) { nummer_->malen(p); });
        teilMalen(titel_, [this](QPainter& p) { titel_->malen(p); });
        teilMalen(chip_, [this](QPainter& p) { chip_->malen(p); });
        if (!stand.loeschenOrt.isEmpty())
            teilMalen(loeschen_, [this](QPainter& p) {
                // As the button would paint itself (see `Hoverable`).
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                loeschKnopfMalen(p, loeschen_->rect(), false, loeschen_->iconGroesse());
            });
        bildStand_ = stand;
    }
    // A resting row has no background of its own: only where its parts lie has the
    // picture anything to show.
    const QRect inhalt =
        stand.flags ? rect() : (stand.nummerOrt | stand.titelOrt | stand.chipOrt | stand.loeschenOrt) & rect();
    QPainter p(this);
    p.drawPixmap(inhalt.topLeft(), bild_, QRectF(QPointF(inhalt.topLeft()) * stand.dpr, QSizeF(inhalt.size()) * stand.dpr));
}

bool CueZeile::event(QEvent* e) {
    // The title's tooltip, as the title would show it were it a part of its own.
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        if (titel_->geometry().contains(h->pos()) && !titel_->toolTip().isEmpty()) {
            QToolTip::showText(h->globalPos(), titel_->toolTip(), this, titel_->geometry());
            return true;
        }
    }
    return SidebarZeile::event(e);
}

QString CueZeile::nummer() const { return nummer_->text(); }
QString CueZeile::nummerGezeigt() const { return nummer_->angezeigt(); }
QString CueZeile::titel() const { return titel_->text(); }

void CueZeile::auffrischen(const Scene& scene, const Cue& c) {
    if (cueId_ != c.id) {
        // A row taken from the list's reserve or passed on in view now shows another cue.
        cueId_ = c.id;
        setObjectName(c.id);
        neuGebunden();
    }
    sceneId_ = scene.id;
    AppState& s = sidebar_->state();
    const AppLocalizations& l = sidebar_->sprache();
    const bool aktuell = s.currentCueId && *s.currentCueId == cueId_;
    setZustand(aktuell, sidebar_->cueAusgewaehlt(cueId_));
    nummer_->setText(c.displayNum());
    nummer_->setFarbe(aktuell ? AppTheme::aktuell().akzent.lighter(150) : AppTheme::aktuell().akzent);
    titel_->setText(c.title.isEmpty() ? QStringLiteral("—") : c.title);
    titel_->setFarbe(AppTheme::aktuell().text);  // the theme may have changed since the row was made
    tippSetzen(titel_, titel_->text());
    chip_->setStatus(c.status);
    tb_->setVisible(sidebar_->hatTbMarke(cueId_));
    zeit_->setVisible(sidebar_->hatZeitMarke(cueId_));
    tippSetzen(zeit_, l.waehle(QStringLiteral("Zur Zeitmarkierung springen"), QStringLiteral("Jump to the time mark")));
    ankerAuffrischen(anker_, s, c, l);
    tippSetzen(loeschen_, l.waehle(QStringLiteral("Cue löschen"), QStringLiteral("Delete cue")));
    // Its number, title and status are parts of its picture, hidden as widgets: the row
    // names them to assistive tools.
    const std::array<quint32, 3> genannt{nummer_->stand(), titel_->stand(), chip_->stand()};
    if (genannt != genannt_) {
        genannt_ = genannt;
        setAccessibleName(nummer_->text() + QLatin1Char(' ') + titel_->text() + QLatin1Char(' ') + chip_->status());
    }
}

// ---------------------------------------------------------------- SzenenKopf

namespace {

// The count of a scene's cues of the department: a rounded badge in the department's
// colour with its icon, painted by itself. A style sheet per header would cost every
// header in view a style pass of its own on each switch of the department.
class ZahlMarke : public QToolButton {
public:
    explicit ZahlMarke(QWidget* parent) : QToolButton(parent) {}
    void setFarbe(const QColor& farbe) {
        if (farbe == farbe_) return;
        farbe_ = farbe;
        update();
    }
    // Kept here rather than as the button's text and icon: the button lays its header
    // out again on every new text or icon, and a department switch gives every header
    // in view both. The header is laid out only when the badge's size changes.
    void setSymbol(const QIcon& symbol) {
        symbol_ = symbol;
        update();
    }
    void setZahl(const QString& zahl) {
        if (zahl == zahl_) return;
        const QSize vorher = sizeHint();
        zahl_ = zahl;
        setAccessibleName(zahl);
        update();
        if (sizeHint() != vorher) updateGeometry();
    }
    // As wide as its count has digits, each as wide as the widest: another count of as
    // many digits leaves the header's layout as it is.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        int ziffer = 0;
        for (char c = '0'; c <= '9'; ++c) ziffer = std::max(ziffer, fm.horizontalAdvance(QLatin1Char(c)));
        return {kRand + kSymbol + kLuecke + ziffer * int(zahl_.size()) + kRand, std::max(kSymbol + 4, fm.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Every header that comes into view or moves paints its count.
        const bool veraltet =
            bildFarbe_ != farbe_ || bildSymbol_ != symbol_.cacheKey() || bildZahl_ != zahl_ || bildSchrift_ != font();
        ausBehaltenemBild(*this, bild_, veraltet, [&](QPainter& p) {
            p.setFont(font());
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(farbe_, 0.16));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
            symbol_.paint(&p, QRect(kRand, (height() - kSymbol) / 2, kSymbol, kSymbol));
            p.setPen(farbe_);
            const int x = kRand + kSymbol + kLuecke;
            zeichneZeile(p, QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, zahl_);
            bildFarbe_ = farbe_;
            bildSymbol_ = symbol_.cacheKey();
            bildZahl_ = zahl_;
            bildSchrift_ = font();
        });
    }

private:
    QPixmap bild_;
    QColor bildFarbe_;
    qint64 bildSymbol_ = 0;
    QString bildZahl_;
    QFont bildSchrift_;
    static constexpr int kRand = 4;
    static constexpr int kSymbol = 12;
    static constexpr int kLuecke = 4;
    QColor farbe_;
    QIcon symbol_;
    QString zahl_;
};

}  // namespace

SzenenKopf::SzenenKopf(SidebarSteuerung* sidebar, const QString& sceneId, QWidget* parent)
    : SidebarZeile(parent), sidebar_(sidebar), sceneId_(sceneId) {
    setObjectName(QStringLiteral("szenen-kopf"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 4, 4, 4);
    l->setSpacing(5);
    chevron_ = zeilenSymbol(ic::chevron_right, this);
    nummer_ = zeilenText(this, 10, QFont::Bold);
    nummer_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    nummer_->setAlignment(Qt::AlignCenter);
    nummer_->setMinimumWidth(20);
    titel_ = zeilenText(this, 13);
    titel_->setObjectName(QStringLiteral("szenen-titel"));
    status_ = new ZahlMarke(this);
    status_->setObjectName(QStringLiteral("status-marke"));
    status_->setFocusPolicy(Qt::NoFocus);
    loeschen_ = new DeleteButton([this] { sidebar_->_confirmDeleteScene(sceneId_, titel()); }, {}, 14, this);
    l->addWidget(chevron_);
    l->addWidget(nummer_);
    l->addWidget(titel_, 1);
    l->addWidget(status_);
    l->addWidget(loeschen_);
    connect(chevron_, &QToolButton::clicked, this, [this] { sidebar_->chevronKlick(sceneId_); });
    connect(status_, &QToolButton::clicked, this, [this] {
        if (anzahl_ > 0) sidebar_->_sammelStatusMenue(sceneId_, anzahl_, QCursor::pos());
    });
    setKlick([this](bool) { sidebar_->szeneKlick(sceneId_); });
    setZiehen(
        [this] {
            const Scene* s = szeneMitId(sidebar_->state(), sceneId_);
            return s ? szenenZiehDaten(*s) : QMap<QString, QString>{};
        },
        ic::theater_comedy, kSzenenOrange);
}

QString SzenenKopf::titel() const { return titel_->text(); }

void SzenenKopf::auffrischen(const Scene& sz, int index, bool offen, int anzahl) {
    if (sceneId_ != sz.id) {
        sceneId_ = sz.id;
        neuGebunden();
    }
    AppState& s = sidebar_->state();
    const AppLocalizations& l = sidebar_->sprache();
    const Theme& t = AppTheme::aktuell();
    const bool aktuell = s.currentSceneId && *s.currentSceneId == sceneId_;
    setZustand(aktuell, false);
    if (offen_ != int(offen)) {
        offen_ = int(offen);
        symbolFaerben(chevron_, offen ? ic::expand_more : ic::chevron_right, t.textLeise, 16);
    }
    nummer_->setText(QString::number(index + 1));
    nummer_->setFarbe(aktuell ? QColor(Qt::white) : t.textLeise);
    nummer_->setHintergrund(aktuell ? t.akzent : mitDeckkraft(t.textLeise, 0.15));
    if (aktuell_ != int(aktuell)) {
        aktuell_ = int(aktuell);
        titel_->setSchrift(schrift(13, aktuell ? QFont::Bold : QFont::Normal));
    }
    titel_->setText(sz.title);
    titel_->setFarbe(t.text);
    tippSetzen(titel_, sz.title);

    anzahl_ = anzahl;
    const QString gewerk = s.activeGewerk;
    const QString label = gewerkLabel(l, gewerk);
    const QColor farbe = anzahl_ > 0 ? gewerkQFarbe(gewerk) : t.textLeise;
    // An icon costs a drawing: made on a change of colour or department.
    const QString statusStil = farbe.name(QColor::HexArgb) + gewerk;
    if (statusStil != statusStil_) {
        statusStil_ = statusStil;
        static_cast<ZahlMarke*>(status_)->setSymbol(alsQIcon(gewerkIcon(gewerk), farbe, 12));
        static_cast<ZahlMarke*>(status_)->setFarbe(farbe);
        status_->setCursor(anzahl_ > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    static_cast<ZahlMarke*>(status_)->setZahl(QString::number(anzahl_));
    QString tipp = l.anzahl(anzahl_, QStringLiteral("%1 %2-Cue in dieser Szene"), QStringLiteral("%1 %2-Cues in dieser Szene"),
                            QStringLiteral("%1 %2 cue in this scene"), QStringLiteral("%1 %2 cues in this scene"))
                       .arg(label);
    if (anzahl_ > 0)
        tipp += QLatin1Char('\n') + l.waehle(QStringLiteral("Klick: Status für alle setzen"), QStringLiteral("Click: set status for all"));
    tippSetzen(status_, tipp);
    const bool marke = sidebar_->hatTbSzenenMarke(sceneId_);
    if (marke && !tb_) {
        // Made when a scene first has a mark: most never do, and every part a header
        // holds costs it a style of its own when it is made.
        tb_ = zeilenSymbol(ic::menu_book, this);
        auto* l = static_cast<QHBoxLayout*>(layout());
        l->insertWidget(l->indexOf(loeschen_), tb_);
        connect(tb_, &QToolButton::clicked, this,
                [this] { AppStateTextbookOps::jumpToTextbookSceneMarker(sidebar_->state(), sceneId_); });
    }
    if (tb_) tb_->setVisible(marke);
    tippSetzen(loeschen_, l.waehle(QStringLiteral("Szene löschen"), QStringLiteral("Delete scene")));
}

// ---------------------------------------------------------------- NeuerCueZeile

NeuerCueZeile::NeuerCueZeile(SidebarSteuerung* sidebar, const QString& sceneId, QWidget* parent) : QWidget(parent) {
    binden(sceneId);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    knopf_ = new QToolButton(this);
    knopf_->setObjectName(QStringLiteral("cue-neu"));
    knopf_->setText(QStringLiteral("Cue"));  // the same word in both languages
    knopf_->setIcon(alsQIcon(ic::add, farben::akzent, 14));
    knopf_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    knopf_->setAutoRaise(true);
    knopf_->setCursor(Qt::PointingHandCursor);
    connect(knopf_, &QToolButton::clicked, this, [this, sidebar] { szenenOps::addCue(sidebar->state(), sceneId_); });
    l->addWidget(knopf_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    l->addStretch(1);
}

void NeuerCueZeile::binden(const QString& sceneId) {
    if (sceneId_ == sceneId) return;
    sceneId_ = sceneId;
    setObjectName(QStringLiteral("cue-neu-") + sceneId);
}

// ---------------------------------------------------------------- AlleCueZeile

AlleCueZeile::AlleCueZeile(SidebarSteuerung* sidebar, const QString& cueId, QWidget* parent)
    : SidebarZeile(parent), sidebar_(sidebar), cueId_(cueId) {
    setObjectName(QStringLiteral("alle-cue-") + cueId);
    auto* l = zeilenLayout(this);
    nummer_ = zeilenText(this, 11, QFont::Bold);
    nummer_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    titel_ = zeilenText(this, 12);
    chip_ = new StatusChip(this);
    zeit_ = zeilenSymbol(ic::note, this);
    symbolFaerben(zeit_, ic::note, QColor(0x4C, 0xAF, 0x50));
    anker_ = zeilenSymbol(ic::anchor, this);
    tb_ = zeilenSymbol(ic::menu_book, this);
    l->addWidget(nummer_);
    l->addWidget(titel_, kTitelWeicht, true);
    l->addWidget(chip_, kStatusWeicht);
    l->addWidget(zeit_, kZeitWeicht);
    l->addWidget(anker_, kAnkerWeicht);
    l->addWidget(tb_);
    setKlick([this](bool) { sidebar_->alleCueKlick(sceneId_, cueId_); });
    auto zurZeitmarke = [this] { AppStateTextbookOps::jumpToTimeMarker(sidebar_->state(), cueId_); };
    connect(zeit_, &QToolButton::clicked, this, zurZeitmarke);
    connect(anker_, &QToolButton::clicked, this, zurZeitmarke);
    connect(tb_, &QToolButton::clicked, this,
            [this] { AppStateTextbookOps::jumpToTextbookMarker(sidebar_->state(), cueId_); });
}

QString AlleCueZeile::nummer() const { return nummer_->text(); }
QString AlleCueZeile::nummerGezeigt() const { return nummer_->angezeigt(); }
QString AlleCueZeile::titel() const { return titel_->text(); }

void AlleCueZeile::auffrischen(const Scene& scene, const Cue& c) {
    if (cueId_ != c.id) {
        cueId_ = c.id;
        setObjectName(QStringLiteral("alle-cue-") + c.id);
        neuGebunden();
    }
    sceneId_ = scene.id;
    AppState& s = sidebar_->state();
    const AppLocalizations& l = sidebar_->sprache();
    setZustand(s.currentCueId && *s.currentCueId == cueId_, false);
    nummer_->setText(c.displayNum());
    nummer_->setFarbe(AppTheme::aktuell().akzent);
    titel_->setText(c.title.isEmpty() ? scene.title : c.title);
    titel_->setFarbe(AppTheme::aktuell().text);
    tippSetzen(titel_, titel_->text());
    chip_->setStatus(c.status);
    zeit_->setVisible(sidebar_->hatZeitMarke(cueId_));
    tippSetzen(zeit_, l.waehle(QStringLiteral("Zur Zeitmarkierung"), QStringLiteral("To the time mark")));
    ankerAuffrischen(anker_, s, c, l);
    tb_->setVisible(sidebar_->hatTbMarke(cueId_));
}

// ---------------------------------------------------------------- GewerkKnopf

GewerkKnopf::GewerkKnopf(const QString& gewerk, std::function<void()> tap, QWidget* parent)
    : Hoverable(parent), gewerk_(gewerk) {
    setObjectName(QStringLiteral("gewerk-") + gewerk);
    setTap(std::move(tap));
    setDruckSkala(0.94);
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GewerkKnopf::setAktiv(bool aktiv) {
    if (aktiv_ == aktiv) return;
    aktiv_ = aktiv;
    update();
}

void GewerkKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const QColor farbe = gewerkQFarbe(gewerk_);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor fuellung = Qt::transparent, rand = mitDeckkraft(t.linie, 0.6), vorne = t.textLeise;
    if (aktiv_) {
        fuellung = mitDeckkraft(farbe, 0.22);
        rand = farbe;
        vorne = farbe;
    } else if (istHovered()) {
        fuellung = mitDeckkraft(farbe, 0.10);
        vorne = farbe;
    }
    p.setPen(QPen(rand, aktiv_ ? 1.5 : 1));
    p.setBrush(fuellung);
    p.drawRoundedRect(r, 6, 6);
    zeichneIcon(p, QRectF(r.center().x() - 8, r.top() + 4, 16, 16), gewerkIcon(gewerk_), vorne, 15);
    p.setPen(vorne);
    p.setFont(schrift(10, QFont::Bold));
    zeichneZeile(p, QRectF(r.left(), r.top() + 21, r.width(), 14), Qt::AlignCenter, gewerkBuchstabe(gewerk_));
}

// ---------------------------------------------------------------- FussKnopf

FussKnopf::FussKnopf(Icon icon, const QColor& farbe, const QColor& hoverFarbe, QWidget* parent)
    : Hoverable(parent), icon_(icon), farbe_(farbe), hoverFarbe_(hoverFarbe) {
    setDruckSkala(0.97);
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FussKnopf::setLabel(const QString& label) {
    // Set on every build of the sidebar: the same label needs no paint.
    if (label == label_) return;
    label_ = label;
    update();
}

void FussKnopf::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const QColor vorne = istHovered() ? hoverFarbe_ : farbe_;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(istHovered() ? mitDeckkraft(t.akzent, 0.5) : mitDeckkraft(farbe_, 0.25), 1));
    p.setBrush(istHovered() ? mitDeckkraft(t.akzent, 0.10) : mitDeckkraft(farbe_, 0.06));
    p.drawRoundedRect(r, 7, 7);
    zeichneIcon(p, QRectF(10, r.center().y() - 8, 16, 16), icon_, vorne, 15);
    const QFont f = schrift(12, QFont::DemiBold);
    p.setFont(f);
    p.setPen(vorne);
    zeichneZeile(p, QRectF(32, r.top(), r.width() - 40, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                 zeileGekuerzt(f, label_, int(r.width()) - 40));
}

// ---------------------------------------------------------------- marks

bool hatTextbuchMarke(const AppState& state, const QString& cueId) {
    const Production* p = state.currentProduction();
    if (!p || cueId.isEmpty()) return false;
    return std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                       [&](const TextbookMarker& m) { return m.cueId == cueId; });
}

bool hatTextbuchSzenenMarke(const AppState& state, const QString& sceneId) {
    const Production* p = state.currentProduction();
    if (!p || sceneId.isEmpty()) return false;
    return std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                       [&](const TextbookMarker& m) { return m.sceneId == sceneId; });
}

bool hatZeitMarke(const AppState& state, const QString& cueId) {
    const Production* p = state.currentProduction();
    if (!p || cueId.isEmpty()) return false;
    return std::any_of(p->timeMarkers.begin(), p->timeMarkers.end(),
                       [&](const TimeMarker& m) { return m.cueId && *m.cueId == cueId; });
}

}  // namespace kulisso
