/*
 * Lays items out in lines that wrap at the available width, like words in a paragraph. One routine
 * does both measuring and placing, so the height reported for a width matches what is later laid
 * out. Empty items, such as hidden widgets, take neither space nor a gap.
 */
#include "views/anordnung/fliess_layout.h"

#include <QWidget>

namespace kulisso {

FliessLayout::FliessLayout(QWidget* parent, int abstandWaagrecht, int abstandSenkrecht)
    : QLayout(parent), waagrecht_(abstandWaagrecht), senkrecht_(abstandSenkrecht) {
    setContentsMargins(0, 0, 0, 0);
}

// `takeAt` returns null once the list is empty, which ends the loop.
FliessLayout::~FliessLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FliessLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FliessLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FliessLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FliessLayout::heightForWidth(int breite) const { return anordnen(QRect(0, 0, breite, 0), true); }

QSize FliessLayout::sizeHint() const {
    // Everything on one line.
    int b = 0;
    int h = 0;
    int sichtbar = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize s = item->sizeHint();
        // The gap is added before each visible item except the first: widths 40 and 50 with a gap
        // of 8 give 98.
        b += s.width() + (sichtbar++ ? waagrecht_ : 0);
        h = qMax(h, s.height());
    }
    const QMargins m = contentsMargins();
    return {b + m.left() + m.right(), h + m.top() + m.bottom()};
}

QSize FliessLayout::minimumSize() const {
    QSize s;
    // The widest and the tallest minimum are enough, since every item can stand on a line of its
    // own.
    for (const QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FliessLayout::setGeometry(const QRect& rahmen) {
    QLayout::setGeometry(rahmen);
    anordnen(rahmen, false);
}

int FliessLayout::anordnen(const QRect& rahmen, bool nurMessen) const {
    const QRect innen = rahmen.marginsRemoved(contentsMargins());
    int y = innen.y();
    int zeileStart = 0;
    while (zeileStart < items_.size()) {
        // Collect one line: as many items as fit, at least one.
        int x = 0;
        int hoehe = 0;
        int ende = zeileStart;
        for (; ende < items_.size(); ++ende) {
            const QLayoutItem* item = items_.at(ende);
            if (item->isEmpty()) continue;
            const int b = item->sizeHint().width();
            const int neu = x ? x + waagrecht_ + b : b;
            // With 100 available and a gap of 10, widths 40 and 50 just fit. The test on `x`
            // accepts a first item that is too wide, so every pass moves on and the outer loop
            // ends.
            if (x && neu > innen.width()) break;
            x = neu;
            hoehe = qMax(hoehe, item->sizeHint().height());
        }
        if (!nurMessen) {
            int links = innen.x();
            for (int i = zeileStart; i < ende; ++i) {
                QLayoutItem* item = items_.at(i);
                if (item->isEmpty()) continue;
                const QSize s = item->sizeHint();
                const int b = qMin(s.width(), innen.width());
                // Lower items are centred in the line: 20 high in a line of 30 starts 5 down.
                item->setGeometry(QRect(links, y + (hoehe - s.height()) / 2, b, s.height()));
                links += b + waagrecht_;
            }
        }
        y += hoehe;
        zeileStart = ende;
        // Trailing empty items were taken into the line above, so a gap is added only when another
        // visible item follows.
        if (zeileStart < items_.size()) y += senkrecht_;
    }
    return y - innen.y() + contentsMargins().top() + contentsMargins().bottom();
}

}  // namespace kulisso
