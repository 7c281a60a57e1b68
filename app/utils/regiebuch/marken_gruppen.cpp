/*
 * Joins marks into sets with a union-find over their list positions and turns the sets into
 * ordered groups. `markenVerbinden` indexes the marks by cue id and by mark id in a first pass and
 * unites them in a second, so a link may point forward as well as back. `verknuepfteGruppen` takes
 * those index sets, copies the marks out and brings the leading one to the front.
 */
#include "utils/regiebuch/marken_gruppen.h"

#include <QHash>

namespace kulisso {

namespace {

// Union-find over indexes; the root is found with path halving.
struct MarkenWald {
    QList<qsizetype> eltern;
    explicit MarkenWald(qsizetype n) {
        eltern.resize(n);
        for (qsizetype i = 0; i < n; ++i) eltern[i] = i;
    }
    qsizetype wurzel(qsizetype i) {
        while (eltern[i] != i) {
            eltern[i] = eltern[eltern[i]];
            i = eltern[i];
        }
        return i;
    }
    // The first root goes under the second.
    void vereinen(qsizetype a, qsizetype b) {
        const qsizetype ra = wurzel(a), rb = wurzel(b);
        // Only roots are relinked, which carries along all that hangs below `ra`; relinking `a`
        // itself would split it from the rest of its set.
        if (ra != rb) eltern[ra] = rb;
    }
};

}  // namespace

QList<QList<qsizetype>> markenVerbinden(const QList<TextbookMarker>& marken, const VerknuepfteCues& verknuepft,
                                        bool nurCueMarken) {
    const qsizetype n = marken.size();
    MarkenWald wald(n);
    QHash<QString, qsizetype> nachCue, nachId;
    for (qsizetype i = 0; i < n; ++i) {
        const TextbookMarker& m = marken[i];
        // With marks 0 and 2 both on cue "a", the entry ends as a -> 2: a link to "a" joins mark
        // 2, and mark 0 is not joined by it.
        if (!m.cueId.isEmpty() && (!nurCueMarken || m.type == u"cue")) nachCue.insert(m.cueId, i);
        nachId.insert(m.id, i);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const TextbookMarker& m = marken[i];
        // An empty `verknuepft` would throw when called; without it only `linkCueId` joins marks.
        if (!m.cueId.isEmpty() && (!nurCueMarken || m.type == u"cue") && verknuepft) {
            for (const QString& andere : verknuepft(m.cueId))
                if (const auto it = nachCue.constFind(andere); it != nachCue.constEnd()) wald.vereinen(i, *it);
        }
        if (!m.linkCueId.isEmpty()) {
            // A cue id takes precedence; the mark ids are tried only when no indexed mark answers
            // for it.
            if (const auto it = nachCue.constFind(m.linkCueId); it != nachCue.constEnd())
                wald.vereinen(i, *it);
            else if (const auto jt = nachId.constFind(m.linkCueId); jt != nachId.constEnd())
                wald.vereinen(i, *jt);
        }
    }
    QHash<qsizetype, qsizetype> platzDerWurzel;
    QList<QList<qsizetype>> out;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype w = wald.wurzel(i);
        auto it = platzDerWurzel.find(w);
        if (it == platzDerWurzel.end()) {
            // The place is taken before the append, so it is the index of the list added next.
            // With sets {0, 2} and {1}, root 2 or 0 gets place 0 and root 1 gets place 1.
            it = platzDerWurzel.insert(w, out.size());
            out.append(QList<qsizetype>());
        }
        out[*it].append(i);
    }
    return out;
}

QList<QList<TextbookMarker>> verknuepfteGruppen(const QList<TextbookMarker>& marken, const VerknuepfteCues& verknuepft) {
    QList<QList<TextbookMarker>> out;
    for (const QList<qsizetype>& satz : markenVerbinden(marken, verknuepft, true)) {
        QList<TextbookMarker> gruppe;
        for (qsizetype i : satz) gruppe.append(marken[i]);
        if (gruppe.size() > 1) {
            qsizetype kopf = -1;
            // The `break` below leaves only the inner loop; `kopf < 0` ends this one.
            for (qsizetype k = 0; k < gruppe.size() && kopf < 0; ++k) {
                const TextbookMarker& m = gruppe[k];
                if (m.type != u"cue" || !m.linkCueId.isEmpty() || m.cueId.isEmpty()) continue;
                for (const TextbookMarker& andere : gruppe)
                    if (andere.linkCueId == m.cueId) {
                        kopf = k;
                        break;
                    }
            }
            for (qsizetype k = 0; k < gruppe.size() && kopf < 0; ++k)
                if (gruppe[k].linkCueId.isEmpty()) kopf = k;
            // Nothing moves for 0 (already in front) or -1 (every member has a link).
            if (kopf > 0) gruppe.move(kopf, 0);
        }
        out.append(std::move(gruppe));
    }
    return out;
}

}  // namespace kulisso
