/*
 * The colour is kept as hue (0 to 360), saturation and value (0 to 1). A pointer position goes
 * through `beiZeiger` to `_onSv` or `_onHue`, which change these numbers; `zeigen` then passes
 * them to the child widgets, and `_emit` rewrites the hex entry and reports the colour. Typed hex
 * goes through `_applyHex` instead, which updates the widgets and reports but leaves the entry's
 * text alone, so typing is not disturbed. The field and the bar keep only what they need for
 * painting and know nothing of the mixer's numbers.
 */
#include "views/felder/color_mixer.h"

#include "l10n/app_localizations.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

constexpr qreal kMischerRadius = 8;

void mischerClip(QPainter& p, const QRectF& r) {
    QPainterPath pfad;
    pfad.addRoundedRect(r, kMischerRadius, kMischerRadius);
    p.setClipPath(pfad);
}

// A swatch of the current colour with a thin border.
class MischerMuster : public QWidget {
public:
    explicit MischerMuster(QWidget* parent) : QWidget(parent) { setFixedSize(30, 30); }
    QColor farbe;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::aktuell().linie, 1));
        p.setBrush(farbe);
        // Moved in by half a unit, so that the border of width 1 lies wholly inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

}  // namespace

// ---------------------------------------------------------------- field

_SvPainter::_SvPainter(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

void _SvPainter::setHue(qreal h) {
    // `h_` starts at -1, which the mixer does not pass, so the first hue is taken. Dropping the
    // picture makes the next paint build it again.
    if (h == h_) return;
    h_ = h;
    bild_ = QImage();
    update();
}

void _SvPainter::setThumb(QPointF mitte, const QColor& farbe) {
    thumb_ = mitte;
    farbe_ = farbe;
    update();
}

void _SvPainter::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (bild_.isNull() || bild_.size() != size() * dpr) {
        // Made only when the hue or the size changed; moving the marker reuses it.
        bild_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the drawing below uses widget units although the picture has `dpr`
        // times as many pixels each way.
        bild_.setDevicePixelRatio(dpr);
        bild_.fill(Qt::transparent);
        QPainter b(&bild_);
        b.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0, 0, width(), height());
        mischerClip(b, r);
        QLinearGradient waag(r.topLeft(), r.topRight());
        waag.setColorAt(0, Qt::white);
        // Hue 360 is the same red as 0 and is folded to it: 180 gives 0.5, while 360 gives 1 and
        // so becomes 0.
        waag.setColorAt(1, QColor::fromHsvF(std::clamp(h_, 0.0, 360.0) / 360.0 >= 1 ? 0 : std::clamp(h_, 0.0, 360.0) / 360.0, 1, 1));
        b.fillRect(r, waag);
        QLinearGradient senk(r.topLeft(), r.bottomLeft());
        // Black over the hue gradient gives the value. Halfway down, at y = 65 of 130, the black
        // is about half opaque, so pure red becomes about (127, 0, 0), which is value 0.5.
        senk.setColorAt(0, QColor(0, 0, 0, 0));
        senk.setColorAt(1, QColor(0, 0, 0, 255));
        b.fillRect(r, senk);
        ++neuGemacht_;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, bild_);
    // The marker is drawn on the widget and not into the kept picture, so it can move without a
    // rebuild.
    ColorMixer::_thumb(p, thumb_, farbe_);
}

void _SvPainter::mousePressEvent(QMouseEvent* e) {
    if (beiZeiger) beiZeiger(e->position());
}
void _SvPainter::mouseMoveEvent(QMouseEvent* e) {
    // During a drag, positions outside the widget arrive too; the mixer clamps them.
    if ((e->buttons() & Qt::LeftButton) && beiZeiger) beiZeiger(e->position());
}

// ---------------------------------------------------------------- bar

_HuePainter::_HuePainter(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void _HuePainter::setThumb(qreal x, const QColor& farbe) {
    x_ = x;
    farbe_ = farbe;
    update();
}

void _HuePainter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, width(), height() - 0);
    // The clip is lifted again before the marker is drawn, otherwise the rounded ends would cut it
    // off.
    p.save();
    mischerClip(p, r);
    QLinearGradient g(r.topLeft(), r.topRight());
    const quint32 stufen[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
    // Stop i stands for hue 60 · i, so i = 2 puts green at a third of the width, hue 120. This
    // matches the linear mapping in `_onHue`.
    for (int i = 0; i < 7; ++i) g.setColorAt(i / 6.0, QColor::fromRgba(stufen[i]));
    p.fillRect(r, g);
    p.restore();
    // y = 8 is the middle of the bar's height of 16.
    ColorMixer::_thumb(p, QPointF(x_, 1 + 7), farbe_);
}

void _HuePainter::mousePressEvent(QMouseEvent* e) {
    if (beiZeiger) beiZeiger(e->position());
}
void _HuePainter::mouseMoveEvent(QMouseEvent* e) {
    if ((e->buttons() & Qt::LeftButton) && beiZeiger) beiZeiger(e->position());
}

// ---------------------------------------------------------------- mixer

ColorMixer::ColorMixer(const QColor& color, std::function<void(const QColor&)> onChanged, int width, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), breite_(width) {
    setObjectName(QStringLiteral("farb-mischer"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    feld_ = new _SvPainter(this);
    feld_->setObjectName(QStringLiteral("farb-mischer-feld"));
    feld_->setFixedSize(breite_, kFeldHoehe);
    feld_->beiZeiger = [this](QPointF pos) { _onSv(pos); };
    spalte->addWidget(feld_);
    balken_ = new _HuePainter(this);
    balken_->setObjectName(QStringLiteral("farb-mischer-balken"));
    balken_->setFixedSize(breite_, kBalkenHoehe);
    balken_->beiZeiger = [this](QPointF pos) { _onHue(pos); };
    spalte->addWidget(balken_);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    auto* muster = new MischerMuster(this);
    muster->setObjectName(QStringLiteral("farb-mischer-muster"));
    muster_ = muster;
    zeile->addWidget(muster_);
    hex_ = new QLineEdit(this);
    hex_->setObjectName(QStringLiteral("farb-mischer-hex"));
    // 38 is the swatch of 30 and the gap of 8: a width of 240 leaves 202 for the entry, and 60 is
    // the least it gets.
    hex_->setFixedWidth(std::max(breite_ - 38, 60));
    // Room for "#" and eight digits, the form `_hexOf` gives for an opaque colour.
    hex_->setMaxLength(9);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    hex_->setFont(mono);
    hex_->setPlaceholderText(l.waehle(QStringLiteral("Hex (z. B. 3FA9F5)"), QStringLiteral("Hex (e.g. 3FA9F5)")));
    zeile->addWidget(hex_);
    zeile->addStretch(1);
    spalte->addLayout(zeile);

    hsvVon(color);
    hex_->setText(_hexOf(_color()));
    // `textEdited` comes only from the user's edits, so the `setText` in `_emit` does not lead
    // back into `_applyHex`.
    connect(hex_, &QLineEdit::textEdited, this, [this](const QString& t) { _applyHex(t); });
    connect(hex_, &QLineEdit::returnPressed, this, [this] { _applyHex(hex_->text()); });
    // Shows the starting colour without calling `onChanged_`.
    zeigen();
}

QColor ColorMixer::_color() const {
    const qreal h = h_ >= 360 ? 0 : h_ / 360.0;
    return QColor::fromHsvF(h, s_, v_);
}

QString ColorMixer::_hexOf(const QColor& c) {
    // The alpha digits come first: an opaque 3FA9F5 becomes "#FF3FA9F5".
    return QStringLiteral("#") + QString::number(c.rgba() & 0xFFFFFFu, 16).rightJustified(6, QLatin1Char('0')).toUpper();
}

// The alpha of `c` is dropped here. Pure blue gives h = 2/3 and so `h_` = 240; a grey gives hue 0
// and saturation 0.
void ColorMixer::hsvVon(const QColor& c) {
    const QColor hsv = QColor::fromRgb(c.red(), c.green(), c.blue()).toHsv();
    float h, s, v;
    hsv.getHsvF(&h, &s, &v);
    h_ = h < 0 ? 0 : h * 360.0;  // an achromatic colour has no hue
    s_ = s;
    v_ = v;
}

void ColorMixer::_onSv(QPointF pos) {
    s_ = std::clamp(pos.x() / breite_, 0.0, 1.0);
    // The value grows upwards while y grows downwards. At a width of 240 the point (60, 32.5)
    // gives saturation 0.25 and value 0.75.
    v_ = 1 - std::clamp(pos.y() / kFeldHoehe, 0.0, 1.0);
    zeigen();
    _emit();
}

void ColorMixer::_onHue(QPointF pos) {
    // The right end stays 360 in `h_`, so the marker remains there, though `_color` counts it as
    // 0. Since the hue is a number of its own, it also survives while the colour is grey.
    h_ = std::clamp(pos.x() / breite_, 0.0, 1.0) * 360.0;
    zeigen();
    _emit();
}

void ColorMixer::_emit() {
    hex_->setText(_hexOf(_color()));
    if (onChanged_) onChanged_(_color());
}

void ColorMixer::_applyHex(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char('#'));
    // Six digits lack the alpha and get an opaque one, so "#3FA9F5" is read as FF3FA9F5.
    if (t.size() == 6) t.prepend(QStringLiteral("FF"));
    bool ok = false;
    const quint32 argb = t.toUInt(&ok, 16);
    // Text that is empty or not a hex number changes nothing and reports nothing.
    if (!ok || t.isEmpty()) return;
    // A typed alpha is overridden: 803FA9F5 becomes FF3FA9F5.
    hsvVon(QColor::fromRgba(argb | 0xFF000000u));
    zeigen();
    if (onChanged_) onChanged_(_color());
}

void ColorMixer::zeigen() {
    const QColor c = _color();
    feld_->setHue(h_);
    // The inverse of `_onSv`, so after a click the marker sits where the pointer was, within the
    // field's edges.
    feld_->setThumb(QPointF(breite_ * s_, kFeldHoehe * (1 - v_)), c);
    balken_->setThumb(breite_ * h_ / 360.0, c);
    // The swatch's type is known only in this source, so the member is a plain QWidget; the
    // constructor puts nothing but a `MischerMuster` there.
    static_cast<MischerMuster*>(muster_)->farbe = c;
    muster_->update();
}

void ColorMixer::_thumb(QPainter& p, QPointF mitte, const QColor& farbe) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Soft shadow: black at 54 % fading out over 3 points.
    QRadialGradient schatten(mitte + QPointF(0, 1), 10);
    schatten.setColorAt(0.6, QColor(0, 0, 0, 138));
    schatten.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(schatten);
    p.drawEllipse(mitte + QPointF(0, 1), 10, 10);
    p.setBrush(farbe);
    p.setPen(QPen(Qt::white, 2));
    // The ring's pen of 2 is centred on radius 6 and reaches out to 7, which makes the marker 14
    // across.
    p.drawEllipse(mitte, 6, 6);
    p.restore();
}

}  // namespace kulisso
