/*
 * Turns the marks of a page into blocks, sorts the blocks into lines and then moves warning blocks
 * up to their cue. A link group gives one block and each mark left over gives its own. From then
 * on blocks only move whole, so linked marks stay together, and a block is placed by its first
 * mark, which is why no block may be empty.
 */
#include "utils/regiebuch/ansage_reihenfolge.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>

namespace kulisso {

bool wirdAngesagt(const TextbookMarker& marke) { return marke.type != u"scene" && marke.type != u"abgang"; }

bool istVorwarnung(const TextbookMarker& marke) { return marke.type == u"warning" || marke.type == u"standby"; }

// Nothing is filtered here: marks that wirdAngesagt rejects are still in the result.
QList<TextbookMarker> ansageReihenfolge(const QList<TextbookMarker>& marken,
                                        const QList<QList<TextbookMarker>>& gruppen) {
    // First position of each id, used for lookups and as the last tie-break. A repeated id keeps
    // its first place, and later copies are dropped.
    QHash<QString, qsizetype> stelle;
    for (qsizetype i = 0; i < marken.size(); ++i)
        if (!stelle.contains(marken[i].id)) stelle.insert(marken[i].id, i);
    // Compares exactly, without the line tolerance: "nearly equal" is not transitive, and
    // std::stable_sort needs a consistent order.
    const auto vor = [&](const TextbookMarker& a, const TextbookMarker& b) {
        if (a.y != b.y) return a.y < b.y;
        if (a.x != b.x) return a.x < b.x;
        return stelle.value(a.id, 0) < stelle.value(b.id, 0);
    };

    using Block = QList<TextbookMarker>;
    QList<Block> bloecke;
    QSet<QString> genommen;
    for (const QList<TextbookMarker>& g : gruppen) {
        Block b;
        for (const TextbookMarker& m : g) {
            if (!stelle.contains(m.id) || genommen.contains(m.id)) continue;
            genommen.insert(m.id);
            // Takes the page's own copy of the mark, so the position in `marken` counts, not the
            // one in the group.
            b.append(marken[stelle.value(m.id)]);
        }
        if (b.isEmpty()) continue;
        std::stable_sort(b.begin(), b.end(), vor);
        bloecke.append(std::move(b));
    }
    for (const TextbookMarker& m : marken) {
        if (genommen.contains(m.id)) continue;
        genommen.insert(m.id);
        bloecke.append(Block{m});
    }
    std::stable_sort(bloecke.begin(), bloecke.end(), [&](const Block& a, const Block& b) { return vor(a[0], b[0]); });

    QList<Block> folge;
    for (qsizetype i = 0; i < bloecke.size();) {
        // The line is measured from its topmost block, not from neighbour to neighbour: with y at
        // 0.30, 0.315 and 0.33 the third starts a new line, being 0.03 below the first.
        const double kopfY = bloecke[i][0].y;
        qsizetype j = i + 1;
        // The tolerance is inclusive; 0.32 - 0.30 is a hair above 0.02 in binary, so a
        // tiny allowance keeps such marks on one line.
        while (j < bloecke.size() && bloecke[j][0].y - kopfY <= 0.02 + 1e-9) ++j;
        QList<Block> zeile(bloecke.begin() + i, bloecke.begin() + j);
        std::stable_sort(zeile.begin(), zeile.end(), [&](const Block& a, const Block& b) {
            if (a[0].x != b[0].x) return a[0].x < b[0].x;
            return vor(a[0], b[0]);
        });
        folge.append(zeile);
        i = j;
    }

    // Heads-ups before their GO: each pure warning block, met in the order above.
    const QList<Block> gesehen = folge;
    // Walks a copy because `folge` is rearranged inside the loop; both positions are searched
    // afresh each time, as earlier moves shift them.
    for (const Block& w : gesehen) {
        QSet<QString> ids;
        bool rein = true;
        for (const TextbookMarker& m : w) {
            if (!istVorwarnung(m)) rein = false;
            if (!m.cueId.isEmpty()) ids.insert(m.cueId);
        }
        // A block that also holds another kind of mark, or carries no cue id, stays where it is.
        if (!rein || ids.isEmpty()) continue;
        qsizetype wo = -1, cueBlock = -1;
        for (qsizetype k = 0; k < folge.size(); ++k) {
            if (wo < 0 && folge[k][0].id == w[0].id) wo = k;
            if (cueBlock < 0 && std::any_of(folge[k].begin(), folge[k].end(), [&](const TextbookMarker& m) {
                    return m.type == u"cue" && ids.contains(m.cueId);
                }))
                cueBlock = k;
        }
        // Only a warning behind its cue moves. As `wo` is then the larger index, taking it out
        // leaves `cueBlock` valid: cue at 1 and warning at 3 become warning at 1 and cue at 2. A
        // second warning for that cue lands between the two, so warnings keep their order.
        if (wo < 0 || cueBlock < 0 || cueBlock >= wo) continue;
        Block b = folge.takeAt(wo);
        folge.insert(cueBlock, std::move(b));
    }

    QList<TextbookMarker> out;
    out.reserve(marken.size());
    for (const Block& b : folge) out.append(b);
    return out;
}

}  // namespace kulisso
