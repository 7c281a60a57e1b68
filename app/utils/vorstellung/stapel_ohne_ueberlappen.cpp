/*
 * Places the items in two passes over one sorted order: downwards, each top is pushed below the
 * item before it; upwards, tops are pulled back inside `grenze` and clear of the item after.
 * Results are written by input index, so sorting does not change the caller's order.
 */
#include "utils/vorstellung/stapel_ohne_ueberlappen.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kulisso {

QList<double> stapelOhneUeberlappen(const QList<StapelItem>& items, double grenze, double abstand,
                                    const std::optional<QList<double>>& reihenfolge) {
    const int n = int(items.size());
    const auto schluessel = [&](int i) {
        // If the key list is too short, the remaining items fall back to `mitte`.
        return reihenfolge && i < reihenfolge->size() ? reihenfolge->at(i) : items[i].mitte;
    };
    std::vector<int> folge(n);
    std::iota(folge.begin(), folge.end(), 0);
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) { return schluessel(a) < schluessel(b); });

    QList<double> oben(n, 0.0);
    bool erstes = true;
    double unterkante = 0.0;
    for (const int i : folge) {
        double top = items[i].mitte - items[i].hoehe / 2;
        if (!erstes) top = std::max(top, unterkante + abstand);
        top = std::max(top, 0.0);
        erstes = false;
        oben[i] = top;
        unterkante = top + items[i].hoehe;
    }
    double grenzeJetzt = grenze;
    // With limit 100, gap 6 and two items of height 20 centred at 85, the first pass gives 75 and
    // 101; this one sets the second to 80, then the first to 54.
    for (auto it = folge.rbegin(); it != folge.rend(); ++it) {
        const int i = *it;
        double top = oben[i];
        if (top + items[i].hoehe > grenzeJetzt) top = grenzeJetzt - items[i].hoehe;
        top = std::max(top, 0.0);
        oben[i] = top;
        grenzeJetzt = top - abstand;
    }
    return oben;
}

}  // namespace kulisso
