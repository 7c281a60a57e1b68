#include "views/kleine_ansichten.h"

#include "models/scene.h"
#include "utils/zeichnen/baender.h"
#include "views/sicht_liste.h"
#include "views/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kulisso {

QColor gewerkQFarbe(const QString& gewerk) { return QColor::fromRgba(QRgb(gewerkFarbe(gewerk))); }

// ---------------------------------------------------------------- IconKachel

IconKachel::IconKachel(Icon icon, int kante, int radius, int iconPx, QWidget* parent)
    : QWidget(parent), icon_(icon), kante_(kante), radius_(radius), iconPx_(iconPx), farbe_(farben::akzent) {
    setFixedSize(kante, kante);
}

void IconKachel::setIcon(Icon icon) {
    if (icon == icon_) return;
    icon_ = icon;
    update();
}

void IconKachel::setFarbe(const QColor& farbe, qreal fuellAnteil) {
    farbe_ = farbe;
    fuellAnteil_ = fuellAnteil;
    update();
}

void IconKachel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mitDeckkraft(farbe_, fuellAnteil_));
    p.drawRoundedRect(rect(), radius_, radius_);
    zeichneIcon(p, rect(), icon_, farbe_, iconPx_);
}

// ---------------------------------------------------------------- EmptyState

EmptyState::EmptyState(Icon icon, const QString& titel, const QString& text, QWidget* aktion, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto* flaeche = new QWidget;
    flaeche->setAutoFillBackground(false);
    auto* l = new QVBoxLayout(flaeche);
    l->setContentsMargins(32, 32, 32, 32);
    l->setSpacing(0);
    l->addStretch(1);
    kachel_ = new IconKachel(icon, 56, 16, 28, flaeche);
    l->addWidget(kachel_, 0, Qt::AlignHCenter);
    l->addSpacing(14);
    titel_ = new QLabel(titel, flaeche);
    titel_->setFont(schrift(14, QFont::DemiBold));
    titel_->setAlignment(Qt::AlignHCenter);
    titel_->setWordWrap(true);
    l->addWidget(titel_);
    if (!text.isEmpty()) {
        l->addSpacing(6);
        text_ = new QLabel(text, flaeche);
        text_->setFont(schrift(12));
        text_->setAlignment(Qt::AlignHCenter);
        text_->setWordWrap(true);
        l->addWidget(text_);
    }
    if (aktion) {
        l->addSpacing(16);
        l->addWidget(aktion, 0, Qt::AlignHCenter);
    }
    l->addStretch(1);
    setWidget(flaeche);
    flaeche->setAutoFillBackground(false);  // setWidget turned it on
    farbenSetzen();
}

void EmptyState::farbenSetzen() {
    const Theme& t = AppTheme::aktuell();
    kachel_->setFarbe(t.akzent, 0.14);
    // Palettes, not style sheets: a style sheet costs a style of its own per label, and
    // every list screen builds an empty state.
    auto faerben = [](QLabel* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    faerben(titel_, t.text);
    if (text_) faerben(text_, t.textLeise);
}

void EmptyState::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) farbenSetzen();
    QScrollArea::changeEvent(e);
}

// ---------------------------------------------------------------- SectionLabel

namespace {
constexpr int kMarkeIcon = 13;
constexpr int kMarkeQuadrat = 7;
constexpr int kMarkeLuecke = 6;
constexpr int kNachlaufLuecke = 8;

QFont sectionSchrift() {
    QFont f = schrift(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}
}  // namespace

SectionLabel::SectionLabel(const QString& text, std::optional<Icon> icon, std::optional<QColor> farbe,
                           QWidget* nachlauf, QMargins innen, QWidget* parent)
    : QWidget(parent), text_(text), icon_(icon), farbe_(farbe), nachlauf_(nachlauf), innen_(innen) {
    if (nachlauf_) nachlauf_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor SectionLabel::labelFarbe() const { return farbe_.value_or(AppTheme::aktuell().textLeise); }

QSize SectionLabel::sizeHint() const {
    const QFontMetrics fm(sectionSchrift());
    const int marke = icon_ ? kMarkeIcon : kMarkeQuadrat;
    int b = innen_.left() + marke + kMarkeLuecke + fm.horizontalAdvance(text_.toUpper()) + innen_.right();
    int h = qMax(fm.height(), kMarkeIcon);
    if (nachlauf_) {
        b += kNachlaufLuecke + nachlauf_->sizeHint().width();
        h = qMax(h, nachlauf_->sizeHint().height());
    }
    return {b, h + innen_.top() + innen_.bottom()};
}

QSize SectionLabel::minimumSizeHint() const {
    const QFontMetrics fm(sectionSchrift());
    const int marke = icon_ ? kMarkeIcon : kMarkeQuadrat;
    int b = innen_.left() + marke + kMarkeLuecke + fm.horizontalAdvance(QStringLiteral("…")) + innen_.right();
    if (nachlauf_) b += kNachlaufLuecke + nachlauf_->sizeHint().width();
    return {b, sizeHint().height()};
}

QRect SectionLabel::textRahmen() const {
    const QRect innen = rect().marginsRemoved(innen_);
    const int marke = icon_ ? kMarkeIcon : kMarkeQuadrat;
    int rechts = innen.right();
    if (nachlauf_) rechts -= nachlauf_->sizeHint().width() + kNachlaufLuecke;
    return QRect(QPoint(innen.left() + marke + kMarkeLuecke, innen.top()), QPoint(rechts, innen.bottom()));
}

QString SectionLabel::gezeigterText() const {
    const QFontMetrics fm(sectionSchrift());
    return fm.elidedText(text_.toUpper(), Qt::ElideRight, qMax(0, textRahmen().width()));
}

void SectionLabel::resizeEvent(QResizeEvent*) {
    if (!nachlauf_) return;
    const QRect innen = rect().marginsRemoved(innen_);
    const QSize s = nachlauf_->sizeHint();
    nachlauf_->setGeometry(innen.right() - s.width() + 1, innen.center().y() - s.height() / 2, s.width(), s.height());
}

void SectionLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect innen = rect().marginsRemoved(innen_);
    const QColor farbe = labelFarbe();
    if (icon_) {
        zeichneIcon(p, QRectF(innen.left(), innen.center().y() - kMarkeIcon / 2.0 + 0.5, kMarkeIcon, kMarkeIcon), *icon_,
                    farbe, kMarkeIcon);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(farbe_.value_or(AppTheme::aktuell().akzent));
        p.drawRoundedRect(QRectF(innen.left(), innen.center().y() - kMarkeQuadrat / 2.0 + 0.5, kMarkeQuadrat,
                                 kMarkeQuadrat),
                          2.5, 2.5);
    }
    p.setFont(sectionSchrift());
    p.setPen(farbe);
    p.drawText(textRahmen(), Qt::AlignLeft | Qt::AlignVCenter, gezeigterText());
}

// ---------------------------------------------------------------- ScrollendeLeiste

ScrollendeLeiste::ScrollendeLeiste(QWidget* zeile, QWidget* parent) : QScrollArea(parent), zeile_(zeile) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The holder may not shrink below its natural width (no shrink flag in its policy),
    // and grows with the space; the scroll area then scrolls whatever does not fit.
    auto* halter = new QWidget;
    halter->setAutoFillBackground(false);
    halter->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    auto* l = new QHBoxLayout(halter);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(zeile_);
    setWidget(halter);
    halter->setAutoFillBackground(false);  // setWidget turned it on
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Its bar runs the width of a page: painted in bands, it wakes no fill threads.
    // Given again when the application's style changes (seen here, see eventFilter).
    bandLeisteStilen(horizontalScrollBar());
    installEventFilter(this);
}

bool ScrollendeLeiste::zuBreit() const {
    // Until a layout has given the bar its width, the row is taken to fit: a row
    // measured against a width it will not keep would count the bar and hand the
    // layouts above a height that changes as soon as the width comes, and the window
    // would lay itself out once more.
    return testAttribute(Qt::WA_Resized) && widget()->sizeHint().width() > contentsRect().width();
}

QSize ScrollendeLeiste::sizeHint() const {
    const QSize z = widget()->sizeHint();
    zuBreitGemeldet_ = zuBreit();
    return {z.width(), z.height() + (zuBreitGemeldet_ ? horizontalScrollBar()->sizeHint().height() : 0)};
}

void ScrollendeLeiste::zuBreitNachfuehren() {
    if (zuBreit() != zuBreitGemeldet_) updateGeometry();
}

void ScrollendeLeiste::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    zuBreitNachfuehren();
}

bool ScrollendeLeiste::eventFilter(QObject* o, QEvent* e) {
    if (o == this && e->type() == QEvent::StyleChange) bandLeisteStilen(horizontalScrollBar());
    const bool r = QScrollArea::eventFilter(o, e);
    // The row grew or shrank: it may need the bar now, or no longer.
    if (o == widget() && e->type() == QEvent::Resize) zuBreitNachfuehren();
    // The row's own size changed (a row that was empty got its content): the bar's hint
    // follows it, else the layout above keeps the height the bar had, 0 for an empty row,
    // and what came into the row stays out of sight.
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return r;
}

QSize ScrollendeLeiste::minimumSizeHint() const { return {0, sizeHint().height()}; }

// ---------------------------------------------------------------- GlyphToken

GlyphToken::GlyphToken(const QString& text, std::optional<Icon> icon, const QColor& farbe, bool active, int groesse,
                       QWidget* parent)
    : QWidget(parent), text_(text), icon_(icon), farbe_(farbe), active_(active), groesse_(qMax(4, groesse)) {
    setFixedSize(groesse_, groesse_);
}

GlyphToken* GlyphToken::gewerk(const QString& gewerk, int groesse, bool active, QWidget* parent) {
    // A key outside the six shows "?" here (cue numbers use "Q" for it).
    const QString buchstabe = gewerkCodes().contains(gewerk) ? gewerkBuchstabe(gewerk) : QStringLiteral("?");
    return new GlyphToken(buchstabe, std::nullopt, gewerkQFarbe(gewerk), active, groesse, parent);
}

QString GlyphToken::glyph() const {
    if (icon_ && icon_->gueltig()) return iconText(*icon_);
    return text_.isEmpty() ? QStringLiteral("•") : text_;
}

void GlyphToken::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void GlyphToken::setFarbe(const QColor& farbe) {
    if (farbe == farbe_) return;
    farbe_ = farbe;
    update();
}

void GlyphToken::paintEvent(QPaintEvent*) {
    QPainter p(this);
    glyphTokenMalen(p, groesse_, glyph(), icon_, farbe_, active_);
}

void glyphTokenMalen(QPainter& p, int groesse, const QString& glyph, std::optional<Icon> icon, const QColor& farbe,
                     bool active) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect kasten(0, 0, groesse, groesse);
    const QRectF r = QRectF(kasten).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 0.26 * groesse;
    // The fill in bands: a contact list shows a token per row, and in one piece each
    // would wake the raster engine's fill threads. The outline after it, as one
    // rounded rectangle with both would have drawn it.
    p.setPen(Qt::NoPen);
    p.setBrush(active ? farbe : mitDeckkraft(farbe, 0.14));
    rundInBaendern(p, r, radius);
    if (!active) {
        p.setPen(QPen(mitDeckkraft(farbe, 0.30), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
    }
    const QColor vorn = active ? QColor(Qt::white) : farbe;
    if (icon && icon->gueltig()) {
        zeichneIcon(p, kasten, *icon, vorn, 0.5 * groesse);
    } else {
        p.setFont(schrift(0.42 * groesse, QFont::Bold));
        p.setPen(vorn);
        p.drawText(kasten, Qt::AlignCenter, glyph);
    }
    p.restore();
}

// ---------------------------------------------------------------- CueDot

CueDot::CueDot(const QColor& farbe, QWidget* parent) : QWidget(parent), farbe_(farbe) { setFixedSize(9, 9); }

void CueDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe_);
    p.drawEllipse(QRectF(0, 0, 9, 9));
}

// ---------------------------------------------------------------- NurAnsehenErlaubt

NurAnsehenErlaubt::NurAnsehenErlaubt(QWidget* kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kind_);
}

bool NurAnsehenErlaubt::umfasst(const QWidget* w) {
    for (const QWidget* o = w; o; o = o->parentWidget()) {
        if (qobject_cast<const NurAnsehenErlaubt*>(o)) return true;
    }
    return false;
}

void tippSetzen(QWidget* w, const QString& text) {
    if (w->toolTip() != text) w->setToolTip(text);
}

QHBoxLayout* inEigeneReihe(QBoxLayout* spalte, QWidget* w, Qt::Alignment ausrichtung, int index) {
    auto* zeile = new QHBoxLayout;
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    if (!(ausrichtung & Qt::AlignLeft)) zeile->addStretch(1);
    zeile->addWidget(w);
    if (!(ausrichtung & Qt::AlignRight)) zeile->addStretch(1);
    spalte->insertLayout(index, zeile);
    return zeile;
}

QIcon punktIcon(const QColor& farbe, int seite, qreal d) {
    QPixmap bild(QSize(seite, seite) * 2);
    bild.setDevicePixelRatio(2);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    const qreal rand = (seite - d) / 2;
    p.drawEllipse(QRectF(rand, rand, d, d));
    return QIcon(bild);
}

}  // namespace kulisso
