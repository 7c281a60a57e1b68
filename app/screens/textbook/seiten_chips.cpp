/*
 * Draws a single scrolling row of rounded page chips and reports the page whose chip was clicked.
 * Pages are held zero-based and shown one higher. A new page list is measured once into left edges
 * and widths counted from the start of the strip; painting, hit testing and scrolling all read
 * those lists and subtract or add one shared scroll offset. Every change of that offset goes
 * through one clamping setter, so resizing, remeasuring and the wheel cannot push the strip past
 * its ends.
 */
#include "screens/textbook/seiten_chips.h"

#include "views/stil/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kulisso {

namespace {

constexpr int kChipHoehe = 22;
constexpr int kChipLuecke = 4;
constexpr int kChipInnen = 8;

QFont chipSchrift(bool fett) { return schrift(11.5, fett ? QFont::Bold : QFont::Normal); }

}  // namespace

SeitenChips::SeitenChips(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tb-seiten-chips"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kChipHoehe + 6);
}

void SeitenChips::setSeiten(const QList<int>& seiten, int aktuell) {
    const bool andereSeiten = seiten != seiten_;
    const bool andereAktuelle = aktuell != aktuell_;
    if (!andereSeiten && !andereAktuelle) return;
    seiten_ = seiten;
    aktuell_ = aktuell;
    if (andereSeiten) {
        // Hover and press are stored as indices into the old list, so they are dropped before the
        // new one is measured.
        ueber_ = gedrueckt_ = -1;
        vermessen();
        updateGeometry();
    }
    aktuellZeigen();
    update();
}

void SeitenChips::vermessen() {
    // Every chip is measured bold, so the emphasis of the current one moves nothing.
    const QFontMetrics fm(chipSchrift(true));
    links_.clear();
    breiten_.clear();
    int x = 0;
    for (const int s : seiten_) {
        const int b = fm.horizontalAdvance(QString::number(s + 1)) + 2 * kChipInnen;
        links_ << x;
        breiten_ << b;
        x += b + kChipLuecke;
    }
    // The last chip has no gap after it: two chips of width 30 start at 0 and 34 and give a total
    // of 64, not 68.
    gesamt_ = seiten_.isEmpty() ? 0 : x - kChipLuecke;
    // Setting the unchanged offset again clamps it to the new total, which may be shorter.
    setVersatz(versatz_);
}

void SeitenChips::setVersatz(int v) {
    // A strip of 500 in a width of 200 scrolls from 0 to 300; one that fits stays at 0.
    const int neu = std::clamp(v, 0, std::max(0, gesamt_ - width()));
    if (neu == versatz_) return;
    versatz_ = neu;
    update();
}

void SeitenChips::aktuellZeigen() {
    const qsizetype i = seiten_.indexOf(aktuell_);
    if (i < 0) return;
    // Scrolls only as far as needed: a chip from 340 to 370 in a width of 200 at offset 0 moves
    // the offset to 170.
    if (links_[i] < versatz_) setVersatz(links_[i]);
    else if (links_[i] + breiten_[i] > versatz_ + width()) setVersatz(links_[i] + breiten_[i] - width());
}

QRect SeitenChips::chipRechteck(int seite) const {
    const qsizetype i = seiten_.indexOf(seite);
    if (i < 0) return {};
    return QRect(links_[i] - versatz_, (height() - kChipHoehe) / 2, breiten_[i], kChipHoehe);
}

int SeitenChips::indexBei(const QPoint& p) const {
    const int x = p.x() + versatz_;
    if (p.y() < 0 || p.y() >= height()) return -1;
    // The chips stand in ascending order: the last one starting at or before x.
    const auto it = std::upper_bound(links_.begin(), links_.end(), x);
    if (it == links_.begin()) return -1;
    const int i = int(it - links_.begin()) - 1;
    // A point in the gap between two chips hits neither.
    return x < links_[i] + breiten_[i] ? i : -1;
}

QSize SeitenChips::sizeHint() const { return {std::min(gesamt_, 600), kChipHoehe + 6}; }

void SeitenChips::paintEvent(QPaintEvent*) {
    if (seiten_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    // Only the chips in view.
    const auto erster = std::upper_bound(links_.begin(), links_.end(), versatz_);
    // Starts at the last chip beginning at or before the offset, so one cut by the left edge is
    // still drawn.
    int i = std::max(0, int(erster - links_.begin()) - 1);
    for (; i < seiten_.size() && links_[i] - versatz_ < width(); ++i) {
        const QRectF r = QRectF(chipRechteck(seiten_[i])).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool aktuell = seiten_[i] == aktuell_;
        const bool ueber = i == ueber_;
        QColor fuellung = aktuell ? mitDeckkraft(t.akzent, 0.18) : ueber ? mitDeckkraft(t.akzent, 0.08) : t.neutralFuellung;
        p.setBrush(fuellung);
        p.setPen(QPen(aktuell ? t.akzent : ueber ? mitDeckkraft(t.akzent, 0.5) : t.linie, aktuell ? 1.5 : 1));
        p.drawRoundedRect(r, kChipHoehe / 2.0, kChipHoehe / 2.0);
        p.setFont(chipSchrift(aktuell));
        p.setPen(aktuell ? t.akzent : t.text);
        p.drawText(r, Qt::AlignCenter, QString::number(seiten_[i] + 1));
    }
}

void SeitenChips::mouseMoveEvent(QMouseEvent* e) {
    const int i = indexBei(e->position().toPoint());
    setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (i != ueber_) {
        ueber_ = i;
        update();
    }
}

void SeitenChips::mousePressEvent(QMouseEvent* e) {
    gedrueckt_ = e->button() == Qt::LeftButton ? indexBei(e->position().toPoint()) : -1;
    if (gedrueckt_ < 0) e->ignore();
}

void SeitenChips::mouseReleaseEvent(QMouseEvent* e) {
    // The press is cleared whatever the outcome; a click counts only if released on the chip it
    // began on.
    const int i = std::exchange(gedrueckt_, -1);
    if (e->button() != Qt::LeftButton || i < 0 || i != indexBei(e->position().toPoint())) return;
    emit gewaehlt(seiten_[i]);
}

void SeitenChips::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (ueber_ >= 0) {
        ueber_ = -1;
        update();
    }
}

void SeitenChips::wheelEvent(QWheelEvent* e) {
    // When everything fits, the event is left for the parent to handle.
    if (gesamt_ <= width()) return e->ignore();
    const QPoint pixel = e->pixelDelta();
    const QPoint winkel = e->angleDelta();
    // Pixel deltas win over angle steps, and sideways movement over vertical; a usual wheel notch
    // of 120 moves the strip by 40 pixels.
    const int schritt = !pixel.isNull() ? (pixel.x() != 0 ? -pixel.x() : -pixel.y())
                                        : (winkel.x() != 0 ? -winkel.x() : -winkel.y()) / 3;
    setVersatz(versatz_ + schritt);
    e->accept();
}

void SeitenChips::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Clamp to the new width first, then bring the current chip back into view if the resize cut
    // it off.
    setVersatz(versatz_);
    aktuellZeigen();
}

void SeitenChips::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) vermessen();
}

}  // namespace kulisso
