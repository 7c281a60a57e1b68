/*
 * Lays out and paints a heading by hand: a mark at the left, the upper-case text after it and an
 * optional trailing widget at the right edge. The size hints, the text frame and the painting
 * share the constants and the font function below, so a changed gap or font belongs there and not
 * in a single method. The text is cut to the current width on each paint, while the trailing
 * widget is placed on each resize.
 */
#include "views/text/abschnitt_titel.h"

#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace kulisso {

namespace {
constexpr int kMarkeIcon = 13;
constexpr int kMarkeQuadrat = 7;
constexpr int kMarkeLuecke = 6;
constexpr int kNachlaufLuecke = 8;

// Measuring and painting must both use this font: the extra spacing widens each character, so
// metrics of the plain font would come out too narrow.
QFont sectionSchrift() {
    QFont f = schrift(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}
}  // namespace

SectionLabel::SectionLabel(const QString& text, std::optional<Icon> icon, std::optional<QColor> farbe,
                           QWidget* nachlauf, QMargins innen, QWidget* parent)
    : QWidget(parent), text_(text), icon_(icon), farbe_(farbe), nachlauf_(nachlauf), innen_(innen) {
    // The label becomes the parent, so Qt deletes the trailing widget with it.
    if (nachlauf_) nachlauf_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor SectionLabel::labelFarbe() const { return farbe_.value_or(AppTheme::aktuell().textLeise); }

QSize SectionLabel::sizeHint() const {
    const QFontMetrics fm(sectionSchrift());
    const int marke = icon_ ? kMarkeIcon : kMarkeQuadrat;
    // A text 80 wide with the square mark and no margins gives 7 + 6 + 80 = 93; a trailing widget
    // 40 wide makes it 141.
    int b = innen_.left() + marke + kMarkeLuecke + fm.horizontalAdvance(text_.toUpper()) + innen_.right();
    // The icon's height counts for the square mark too, so headings with and without an icon stand
    // equally high.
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
    // Room for the ellipsis alone: a layout may squeeze the text this far, and gezeigterText()
    // cuts it.
    int b = innen_.left() + marke + kMarkeLuecke + fm.horizontalAdvance(QStringLiteral("…")) + innen_.right();
    if (nachlauf_) b += kNachlaufLuecke + nachlauf_->sizeHint().width();
    return {b, sizeHint().height()};
}

QRect SectionLabel::textRahmen() const {
    const QRect innen = rect().marginsRemoved(innen_);
    const int marke = icon_ ? kMarkeIcon : kMarkeQuadrat;
    // QRect::right() is the last pixel inside. At width 200 with a trailing widget of 40, the text
    // ends at 199 - 48 = 151 and the widget starts at 160, which leaves 8 free.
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
    // The + 1 makes up for right() being inclusive, so the widget ends on the last inner pixel.
    nachlauf_->setGeometry(innen.right() - s.width() + 1, innen.center().y() - s.height() / 2, s.width(), s.height());
}

void SectionLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect innen = rect().marginsRemoved(innen_);
    const QColor farbe = labelFarbe();
    if (icon_) {
        // center() is a whole pixel, hence the half: at height 13 it is 6, and 6 - 6.5 + 0.5 puts
        // the icon at 0.
        zeichneIcon(p, QRectF(innen.left(), innen.center().y() - kMarkeIcon / 2.0 + 0.5, kMarkeIcon, kMarkeIcon), *icon_,
                    farbe, kMarkeIcon);
    } else {
        p.setPen(Qt::NoPen);
        // Without a colour of its own the square takes the accent, while the text takes the quiet
        // text colour.
        p.setBrush(farbe_.value_or(AppTheme::aktuell().akzent));
        p.drawRoundedRect(QRectF(innen.left(), innen.center().y() - kMarkeQuadrat / 2.0 + 0.5, kMarkeQuadrat,
                                 kMarkeQuadrat),
                          2.5, 2.5);
    }
    p.setFont(sectionSchrift());
    p.setPen(farbe);
    p.drawText(textRahmen(), Qt::AlignLeft | Qt::AlignVCenter, gezeigterText());
}

}  // namespace kulisso
