/*
 * Picks colours for the light or dark theme at the moment of asking, and draws text cut to a
 * number of lines. The label keeps both colours and writes its style sheet again when a change
 * event finds the theme switched. The text widget wraps through one cached function that serves
 * both the height asked by a layout and the painting. Whatever alters its text or font has to
 * clear that cache first.
 */
#include "views/gewerk/gewerk_stil.h"

#include "views/stil/theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace kulisso {

// The values carry their alpha in the top byte (0xAARRGGBB), so one without it is fully
// transparent.
QColor gewerkFarbe(quint32 hell, quint32 dunkel) { return QColor::fromRgba(AppTheme::dunkel ? dunkel : hell); }

ThemaLabel::ThemaLabel(const QString& text, quint32 hell, quint32 dunkel, QWidget* parent)
    : QLabel(text, parent), hell_(hell), dunkel_(dunkel) {
    farbeSetzen();
}

void ThemaLabel::setFarben(quint32 hell, quint32 dunkel) {
    hell_ = hell;
    dunkel_ = dunkel;
    farbeSetzen();
}

QColor ThemaLabel::farbe() const { return gewerkFarbe(hell_, dunkel_); }

void ThemaLabel::farbeSetzen() {
    // Noted before the style sheet is set: the style change this sends arrives in `changeEvent`,
    // which would otherwise still see the old theme and call here again.
    gesetztDunkel_ = AppTheme::dunkel;
    setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(farbe().name(QColor::HexArgb)));
}

void ThemaLabel::changeEvent(QEvent* e) {
    // Setting the style sheet sends a style change itself: only a change of the theme
    // sets it again.
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) && gesetztDunkel_ != AppTheme::dunkel)
        farbeSetzen();
    QLabel::changeEvent(e);
}

// ---------------------------------------------------------------- GekuerzterText

GekuerzterText::GekuerzterText(const QString& text, const QFont& schrift, int maxZeilen, qreal zeilenFaktor,
                               QWidget* parent)
    : QWidget(parent), text_(text), maxZeilen_(qMax(1, maxZeilen)), faktor_(zeilenFaktor) {
    // `maxZeilen_` is at least 1 because `umbrechen` waits for `maxZeilen_ - 1` finished lines;
    // with 0 that count would never be met and the text would not be cut.
    setFont(schrift);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void GekuerzterText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    vergessen();
    updateGeometry();
    update();
}

void GekuerzterText::vergessen() {
    // Negative means not measured; `zeilen` raises every width to at least 1, so -1 never matches
    // one.
    gemesseneBreite_ = -1;
    gemesseneZeilen_.clear();
    zeilenHoehe_ = -1;
    textBreite_ = -1;
}

void GekuerzterText::changeEvent(QEvent* e) {
    // Cleared before the base class reacts, so sizes asked for from then on are measured with the
    // new font.
    if (e->type() == QEvent::FontChange) vergessen();
    QWidget::changeEvent(e);
}

void GekuerzterText::setFarbe(const QColor& farbe) {
    if (farbe == farbe_) return;
    farbe_ = farbe;
    update();
}

int GekuerzterText::zeilenHoehe() const {
    if (zeilenHoehe_ < 0) zeilenHoehe_ = qCeil(QFontMetricsF(font()).height() * faktor_);
    return zeilenHoehe_;
}

QStringList GekuerzterText::zeilen(int breite) const {
    if (breite <= 0) breite = width();
    breite = qMax(1, breite);
    // Only the last width is kept; a different one wraps the text anew.
    if (breite != gemesseneBreite_) {
        gemesseneZeilen_ = umbrechen(breite);
        gemesseneBreite_ = breite;
    }
    return gemesseneZeilen_;
}

QStringList GekuerzterText::umbrechen(int breite) const {
    // A text of one paragraph narrower than the width is its one line: a layout pass
    // asks for the height at several widths, and laying the text out for each costs
    // more than the rest of the pass.
    if (maxZeilen_ > 1 && natuerlicheBreite() < breite) {
        bool einAbsatz = true;
        for (const QChar c : text_)
            if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                einAbsatz = false;
                break;
            }
        if (einAbsatz) return {text_.trimmed()};
    }
    QStringList r;
    QTextLayout satz(text_, font());
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    satz.setTextOption(o);
    satz.beginLayout();
    for (;;) {
        QTextLine z = satz.createLine();
        if (!z.isValid()) break;
        // The width comes first: how much text the line holds is known only once it is set.
        z.setLineWidth(breite);
        // With `maxZeilen_` 2 the first line is added whole; at the second, `r` holds 1 and
        // everything from there on becomes one elided line. With 1 this already happens at the
        // first line.
        if (r.size() == maxZeilen_ - 1) {
            // The last line takes the rest of the text, cut to the width.
            const QString rest = text_.mid(z.textStart()).simplified();
            r << QFontMetrics(font()).elidedText(rest, Qt::ElideRight, breite);
            break;
        }
        r << text_.mid(z.textStart(), z.textLength()).trimmed();
    }
    satz.endLayout();
    // An empty text still counts as one line, so the widget keeps a line's height.
    if (r.isEmpty()) r << QString();
    return r;
}

int GekuerzterText::heightForWidth(int breite) const { return int(zeilen(breite).size()) * zeilenHoehe(); }

int GekuerzterText::natuerlicheBreite() const {
    // Rounded up with a pixel to spare: 80.3 becomes 82.
    if (textBreite_ < 0) textBreite_ = qCeil(QFontMetricsF(font()).horizontalAdvance(text_)) + 1;
    return textBreite_;
}

QSize GekuerzterText::sizeHint() const { return {natuerlicheBreite(), zeilenHoehe()}; }

// The width may shrink to 0, since the text can be wrapped and cut.
QSize GekuerzterText::minimumSizeHint() const { return {0, zeilenHoehe()}; }

void GekuerzterText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(farbe_.isValid() ? farbe_ : palette().color(QPalette::WindowText));
    const QStringList zs = zeilen();
    const int h = zeilenHoehe();
    const int gesamt = int(zs.size()) * h;
    // Centres the lines: two of 18 in a height of 50 start at 7. If they are too tall they start
    // at 0, so the first line stays visible.
    int y = qMax(0, (height() - gesamt) / 2);
    for (const QString& z : zs) {
        p.drawText(QRect(0, y, width(), h), Qt::AlignLeft | Qt::AlignVCenter, z);
        y += h;
    }
}

}  // namespace kulisso
