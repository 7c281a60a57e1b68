#include "views/anordnung/vorrang_zeile.h"

#include <QWidget>

#include <algorithm>

namespace kulisso {

namespace {
// How far left of the row a part that gave way is put.
constexpr int kAbseits = 10000;
}  // namespace

VorrangZeile::VorrangZeile(QWidget* parent) : QLayout(parent) {}

VorrangZeile::~VorrangZeile() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void VorrangZeile::addWidget(QWidget* w, int rang, bool dehnt) {
    addChildWidget(w);
    teile_.append({new QWidgetItem(w), std::max(0, rang), dehnt, true});
    invalidate();
}

void VorrangZeile::addItem(QLayoutItem* item) { teile_.append({item, 0, false, true}); }

QLayoutItem* VorrangZeile::itemAt(int index) const {
    return index >= 0 && index < teile_.size() ? teile_.at(index).item : nullptr;
}

QLayoutItem* VorrangZeile::takeAt(int index) {
    if (index < 0 || index >= teile_.size()) return nullptr;
    QLayoutItem* item = teile_.takeAt(index).item;
    invalidate();
    return item;
}

bool VorrangZeile::hatPlatz(const QWidget* w) const {
    for (const Teil& t : teile_)
        if (t.item->widget() == w) return t.platz && !t.item->isEmpty();
    return false;
}

int VorrangZeile::breite(const Teil& t) {
    return t.dehnt ? t.item->minimumSize().width() : t.item->sizeHint().width();
}

QSize VorrangZeile::sizeHint() const {
    int b = 0, h = 0, n = 0;
    for (const Teil& t : teile_) {
        if (t.item->isEmpty()) continue;
        const QSize s = t.item->sizeHint();
        b += s.width() + (n++ ? spacing() : 0);
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return {b + m.left() + m.right(), h + m.top() + m.bottom()};
}

QSize VorrangZeile::minimumSize() const {
    // What never gives way.
    int b = 0, h = 0, n = 0;
    for (const Teil& t : teile_) {
        if (t.item->isEmpty()) continue;
        h = std::max(h, t.item->minimumSize().height());
        if (t.rang > 0) continue;
        b += breite(t) + (n++ ? spacing() : 0);
    }
    const QMargins m = contentsMargins();
    return {b + m.left() + m.right(), h + m.top() + m.bottom()};
}

void VorrangZeile::setGeometry(const QRect& rahmen) {
    QLayout::setGeometry(rahmen);
    const QRect innen = rahmen.marginsRemoved(contentsMargins());
    const int abstand = spacing();
    // What every part shown needs; then parts give way, the highest rank first (of equal
    // rank, the one further right), until the rest fits.
    int noetig = 0, gezeigt = 0;
    for (Teil& t : teile_) {
        t.platz = !t.item->isEmpty();
        if (!t.platz) continue;
        noetig += breite(t) + (gezeigt++ ? abstand : 0);
    }
    while (noetig > innen.width()) {
        Teil* weicht = nullptr;
        for (Teil& t : teile_)
            if (t.platz && t.rang > 0 && (!weicht || t.rang >= weicht->rang)) weicht = &t;
        if (!weicht) break;
        weicht->platz = false;
        noetig -= breite(*weicht) + (--gezeigt ? abstand : 0);
    }
    // A part that gave way for another comes back where the room now left holds it, the
    // lowest rank first (the rest of a title beside a number that took the chip's room).
    QList<Teil*> gewichen;
    for (Teil& t : teile_)
        if (!t.platz && !t.item->isEmpty()) gewichen.append(&t);
    std::stable_sort(gewichen.begin(), gewichen.end(), [](const Teil* a, const Teil* b) { return a->rang < b->rang; });
    for (Teil* t : gewichen) {
        const int mehr = breite(*t) + (gezeigt ? abstand : 0);
        if (noetig + mehr > innen.width()) continue;
        t->platz = true;
        noetig += mehr;
        ++gezeigt;
    }
    const int uebrig = std::max(0, innen.width() - noetig);
    bool versetzt = false;
    int x = innen.x();
    for (Teil& t : teile_) {
        if (t.item->isEmpty()) continue;
        // As tall as the row where the part may grow, else its own height, centred.
        const int h = std::min(innen.height(), t.item->maximumSize().height());
        const int y = innen.y() + (innen.height() - h) / 2;
        QRect ort;
        if (!t.platz) {
            // Outside the row, where it shows nothing and takes no click: a widget keeps
            // at least its own minimum size, so an empty place would still cover others.
            ort = QRect(innen.x() - kAbseits - breite(t), y, breite(t), h);
        } else {
            const int b = breite(t) + (t.dehnt ? uebrig : 0);
            ort = QRect(x, y, b, h);
            x += b + abstand;
        }
        if (QWidget* w = t.item->widget(); w && w->geometry() != ort) versetzt = true;
        // The item would keep a place left of the row inside it; the widget is put there
        // itself.
        if (QWidget* w = t.item->widget(); w && !t.platz) w->setGeometry(ort);
        else t.item->setGeometry(ort);
    }
    // A part the row paints itself (hidden, keeping its place) does not repaint the row
    // when it moves.
    if (versetzt && parentWidget()) parentWidget()->update();
}

}  // namespace kulisso
