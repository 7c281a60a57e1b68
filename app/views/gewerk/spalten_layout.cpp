/*
 * Places the cells of a table row from the column description alone, with item i belonging to
 * column i. breiten is the one place where the widths are worked out, and spaltenRechteck turns
 * them into a rectangle. heightForWidth and setGeometry both go through it, so the height asked
 * for and the place given rest on the same widths.
 */
#include "views/gewerk/spalten_layout.h"

#include <QWidget>

#include <algorithm>

namespace kulisso {

SpaltenLayout::SpaltenLayout(QList<ListenSpalte> spalten, QWidget* parent) : QLayout(parent), spalten_(std::move(spalten)) {
    setSpacing(6);
}

// QLayout leaves its items to the subclass, so they are deleted here. The widgets they stand for
// belong to their parent widget and are not touched.
SpaltenLayout::~SpaltenLayout() {
    while (QLayoutItem* i = takeAt(0)) delete i;
}

void SpaltenLayout::setBreite(int spalte, int px) {
    if (spalte < 0 || spalte >= spalten_.size() || spalten_[spalte].breite == px) return;
    // A share column turns into a fixed one here and loses its share and its minimum.
    spalten_[spalte] = ListenSpalte::fest(px);
    invalidate();
}

// Example: a fixed 40, a share of 2 and a share of 1 with minimum 60, in 172 px with spacing 6.
// 120 px are free and split into 80 and 40; 40 is below 60, so that column is held at 60 and the
// next round gives the other the remaining 60. Each further round holds at least one more column,
// so the loop ends.
QList<int> SpaltenLayout::breiten(int innen) const {
    const int n = int(spalten_.size());
    const int abstand = std::max(0, spacing());
    int fest = abstand * std::max(0, n - 1);
    for (const ListenSpalte& s : spalten_) fest += s.breite;
    const int frei = std::max(0, innen - fest);
    QList<int> b(n, 0);
    // A share column whose share falls below its minimum keeps the minimum, and the
    // others share what is left; repeated until no share falls below its minimum.
    QList<bool> amMindest(n, false);
    for (bool wieder = true; wieder;) {
        wieder = false;
        int rest = frei, anteile = 0;
        for (int i = 0; i < n; ++i) {
            if (amMindest[i]) rest -= spalten_[i].mindestens;
            else anteile += spalten_[i].anteil;
        }
        // Negative when the minimums need more than the free width. The other shares then get 0
        // and the row runs past `innen`; at the width from minimumSize this does not happen.
        rest = std::max(0, rest);
        // Shares are summed before they are rounded, so the columns end where the row ends.
        int summe = 0;
        for (int i = 0; i < n; ++i) {
            const ListenSpalte& s = spalten_[i];
            if (s.anteil <= 0) {
                b[i] = s.breite;
                continue;
            }
            if (amMindest[i]) {
                b[i] = s.mindestens;
                continue;
            }
            // Each width is the difference of two running totals: 100 px in three equal shares
            // give 33, 33 and 34.
            const int vorher = anteile ? rest * summe / anteile : 0;
            summe += s.anteil;
            b[i] = (anteile ? rest * summe / anteile : 0) - vorher;
            if (b[i] < s.mindestens) amMindest[i] = wieder = true;
        }
    }
    return b;
}

QRect SpaltenLayout::spaltenRechteck(int spalte, const QRect& rahmen) const {
    const QRect innen = rahmen.marginsRemoved(contentsMargins());
    if (spalte < 0 || spalte >= spalten_.size()) return {};
    const QList<int> b = breiten(innen.width());
    const int abstand = std::max(0, spacing());
    int x = innen.left();
    for (int i = 0; i < spalte; ++i) x += b[i] + abstand;
    return QRect(x, innen.top(), b[spalte], innen.height());
}

void SpaltenLayout::addItem(QLayoutItem* item) { items_.append(item); }
int SpaltenLayout::count() const { return int(items_.size()); }
QLayoutItem* SpaltenLayout::itemAt(int index) const { return items_.value(index); }
QLayoutItem* SpaltenLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// The width comes from the columns only, so the hint and the minimum differ in height alone. An
// empty item adds no height, but its column still counts.
QSize SpaltenLayout::groesse(bool minimal) const {
    int b = std::max(0, spacing()) * std::max(0, int(spalten_.size()) - 1), h = 0;
    for (int i = 0; i < spalten_.size(); ++i) {
        const QLayoutItem* item = items_.value(i);
        b += spalten_[i].anteil > 0 ? spalten_[i].mindestens : spalten_[i].breite;
        if (item && !item->isEmpty())
            h = std::max(h, minimal ? item->minimumSize().height() : item->sizeHint().height());
    }
    const QMargins r = contentsMargins();
    return {b + r.left() + r.right(), h + r.top() + r.bottom()};
}

QSize SpaltenLayout::sizeHint() const { return groesse(false); }
QSize SpaltenLayout::minimumSize() const { return groesse(true); }

bool SpaltenLayout::hasHeightForWidth() const {
    return std::any_of(items_.begin(), items_.end(), [](const QLayoutItem* i) { return !i->isEmpty() && i->hasHeightForWidth(); });
}

int SpaltenLayout::heightForWidth(int breite) const {
    // Only the width of this frame matters; its height of 0 never enters the result.
    const QRect rahmen(0, 0, breite, 0);
    int h = 0;
    for (int i = 0; i < items_.size() && i < spalten_.size(); ++i) {
        const QLayoutItem* item = items_[i];
        if (item->isEmpty()) continue;
        h = std::max(h, item->hasHeightForWidth() ? item->heightForWidth(spaltenRechteck(i, rahmen).width())
                                                  : item->sizeHint().height());
    }
    const QMargins r = contentsMargins();
    return h + r.top() + r.bottom();
}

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
            const int wunsch = item->hasHeightForWidth() ? item->heightForWidth(platz.width()) : item->sizeHint().height();
            // The lower bound is capped at the row height because std::clamp needs it no greater
            // than the upper one. An item 24 high in a row of 40 starts 8 px down.
            const int h = std::clamp(wunsch, std::min(item->minimumSize().height(), platz.height()), platz.height());
            platz = QRect(platz.left(), platz.top() + (platz.height() - h) / 2, platz.width(), h);
        }
        item->setGeometry(platz);
    }
}

}  // namespace kulisso
