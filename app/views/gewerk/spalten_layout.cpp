#include "views/gewerk/spalten_layout.h"

#include <QWidget>

#include <algorithm>

namespace kulisso {

SpaltenLayout::SpaltenLayout(QList<ListenSpalte> spalten, QWidget* parent) : QLayout(parent), spalten_(std::move(spalten)) {
    setSpacing(6);
}

SpaltenLayout::~SpaltenLayout() {
    while (QLayoutItem* i = takeAt(0)) delete i;
}

void SpaltenLayout::setBreite(int spalte, int px) {
    if (spalte < 0 || spalte >= spalten_.size() || spalten_[spalte].breite == px) return;
    spalten_[spalte] = ListenSpalte::fest(px);
    invalidate();
}

QRect SpaltenLayout::spaltenRechteck(int spalte, const QRect& rahmen) const {
    const QRect innen = rahmen.marginsRemoved(contentsMargins());
    const int n = int(spalten_.size());
    const int abstand = std::max(0, spacing());
    int fest = abstand * std::max(0, n - 1), anteile = 0;
    for (const ListenSpalte& s : spalten_) {
        fest += s.breite;
        anteile += s.anteil;
    }
    const int frei = std::max(0, innen.width() - fest);
    // Shares are summed before they are rounded, so the columns end where the row ends.
    int x = innen.left(), summe = 0;
    for (int i = 0; i < n; ++i) {
        const ListenSpalte& s = spalten_[i];
        int b = s.breite;
        if (s.anteil > 0) {
            const int vorher = anteile ? frei * summe / anteile : 0;
            summe += s.anteil;
            b = (anteile ? frei * summe / anteile : 0) - vorher;
        }
        if (i == spalte) return QRect(x, innen.top(), b, innen.height());
        x += b + abstand;
    }
    return {};
}

void SpaltenLayout::addItem(QLayoutItem* item) { items_.append(item); }
int SpaltenLayout::count() const { return int(items_.size()); }
QLayoutItem* SpaltenLayout::itemAt(int index) const { return items_.value(index); }
QLayoutItem* SpaltenLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize SpaltenLayout::groesse(bool minimal) const {
    int b = std::max(0, spacing()) * std::max(0, int(spalten_.size()) - 1), h = 0;
    for (int i = 0; i < spalten_.size(); ++i) {
        const QLayoutItem* item = items_.value(i);
        b += spalten_[i].breite;
        if (item && !item->isEmpty())
            h = std::max(h, minimal ? item->minimumSize().height() : item->sizeHint().height());
    }
    const QMargins r = contentsMargins();
    return {b + r.left() + r.right(), h + r.top() + r.bottom()};
}

QSize SpaltenLayout::sizeHint() const { return groesse(false); }
QSize SpaltenLayout::minimumSize() const { return groesse(true); }

void SpaltenLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    for (int i = 0; i < items_.size(); ++i) {
        QLayoutItem* item = items_[i];
        if (item->isEmpty()) continue;
        QRect platz = spaltenRechteck(i, rect);
        if (platz.isNull()) {
            // An item beyond the columns has no place.
            item->setGeometry(QRect(rect.topLeft(), QSize(0, 0)));
            continue;
        }
        // An item that does not grow upwards keeps its own height, centred in the row.
        if (!(item->expandingDirections() & Qt::Vertical)) {
            const int h = std::clamp(item->sizeHint().height(), item->minimumSize().height(), platz.height());
            platz = QRect(platz.left(), platz.top() + (platz.height() - h) / 2, platz.width(), h);
        }
        item->setGeometry(platz);
    }
}

}  // namespace kulisso
