#include "utils/zeitplan/audio_mark_bloecke.h"

#include <QHash>

#include <algorithm>

namespace kulisso {

namespace {

bool istVorzeile(const TimeMarker& m) { return m.type == u"warning" || m.type == u"standby"; }

// The GO search over one list, with its cue markers by cue and its markers by id made
// once, so a whole list of lead-ins costs one pass instead of one per lead-in. "First"
// is first in the order the list is given in.
class GoSuche {
public:
    template <typename Zeiger>
    explicit GoSuche(const QList<Zeiger>& liste) {
        for (const TimeMarker* m : liste) {
            if (!idVon_.contains(m->id)) idVon_.insert(m->id, m);
            if (m->type == u"cue" && m->cueId && !m->cueId->isEmpty()) cues_[*m->cueId].append(m);
        }
    }

    const TimeMarker* goVon(const TimeMarker& m) const {
        if (m.type == u"warning") {
            if (const TimeMarker* g = desCues(m.cueId.value_or(QString()), m.timestampMs)) return g;
            return desCues(m.linkCueId, m.timestampMs);
        }
        if (m.type == u"standby") {
            if (const TimeMarker* eltern = idVon_.value(m.parentMarkerId); eltern && amIstGo(*eltern)) return eltern;
            return desCues(m.linkCueId, m.timestampMs);
        }
        return nullptr;
    }

private:
    // The cue marker of cue `c` that a lead-in at `ab` belongs to: the first at or after
    // it, else the first of all.
    const TimeMarker* desCues(const QString& c, int64_t ab) const {
        if (c.isEmpty()) return nullptr;
        const auto it = cues_.constFind(c);
        if (it == cues_.constEnd()) return nullptr;
        for (const TimeMarker* m : *it)
            if (m->timestampMs >= ab) return m;
        return it->first();
    }

    QHash<QString, const TimeMarker*> idVon_;
    QHash<QString, QList<const TimeMarker*>> cues_;
};

QList<const TimeMarker*> zeiger(const QList<TimeMarker>& markers) {
    QList<const TimeMarker*> l;
    l.reserve(markers.size());
    for (const TimeMarker& m : markers) l.append(&m);
    return l;
}

// Lines of markers: by time, stand-bys first at one time, then by position; a marker
// joins the last line when it has that line's time and type. Each line with the
// position of its first marker.
QList<std::pair<int, AmLinie>> zeilenMitStelle(QList<std::pair<int, const TimeMarker*>> l) {
    std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) {
        if (a.second->timestampMs != b.second->timestampMs) return a.second->timestampMs < b.second->timestampMs;
        const bool sa = a.second->type == u"standby", sb = b.second->type == u"standby";
        if (sa != sb) return sa;
        return a.first < b.first;
    });
    QList<std::pair<int, AmLinie>> out;
    for (const auto& [pos, m] : l) {
        if (!out.isEmpty() && out.last().second.first()->timestampMs == m->timestampMs &&
            out.last().second.first()->type == m->type)
            out.last().second.append(m);
        else
            out.append({pos, AmLinie{m}});
    }
    return out;
}

QList<AmLinie> zeilen(QList<std::pair<int, const TimeMarker*>> l) {
    QList<AmLinie> out;
    for (auto& [pos, z] : zeilenMitStelle(std::move(l))) out.append(std::move(z));
    return out;
}

}  // namespace

bool amIstGo(const TimeMarker& m) {
    return (m.type == u"cue" && !m.cueId.value_or(QString()).isEmpty()) || m.type == u"auftritt";
}

const TimeMarker* amGoVon(const TimeMarker& m, const QList<TimeMarker>& markers) {
    if (!istVorzeile(m)) return nullptr;
    return GoSuche(zeiger(markers)).goVon(m);
}

const TimeMarker* amGoVon(const TimeMarker& m, const QList<const TimeMarker*>& markers) {
    if (!istVorzeile(m)) return nullptr;
    return GoSuche(markers).goVon(m);
}

QList<const TimeMarker*> amVorzeilenVon(const TimeMarker& go, const QList<TimeMarker>& markers) {
    QList<const TimeMarker*> l;
    if (!amIstGo(go)) return l;
    const GoSuche suche(zeiger(markers));
    for (const TimeMarker& m : markers) {
        if (!istVorzeile(m)) continue;
        const TimeMarker* g = suche.goVon(m);
        if (g && g->id == go.id) l.append(&m);
    }
    return l;
}

QList<AmBlock> amBloecke(const QList<TimeMarker>& markers) { return amBloecke(zeiger(markers)); }

QList<AmBlock> amBloecke(const QList<const TimeMarker*>& liste) {
    // The sorted order S: by time, then position. Lead-ins look their GO up in S.
    QList<int> ord(liste.size());
    for (int i = 0; i < liste.size(); ++i) ord[i] = i;
    std::stable_sort(ord.begin(), ord.end(), [&](int a, int b) { return liste[a]->timestampMs < liste[b]->timestampMs; });
    QList<const TimeMarker*> s;
    s.reserve(liste.size());
    for (int i : ord) s.append(liste[i]);
    const GoSuche suche(s);

    // GO groups in order of their times; lead-in groups by their GO's time.
    QList<int64_t> goZeiten;
    QHash<int64_t, QList<std::pair<int, const TimeMarker*>>> gos;
    QHash<int64_t, QList<std::pair<int, const TimeMarker*>>> vor;
    QList<std::pair<int, const TimeMarker*>> lose;
    for (int i = 0; i < s.size(); ++i) {
        const TimeMarker* m = s[i];
        if (amIstGo(*m)) {
            auto it = gos.find(m->timestampMs);
            if (it == gos.end()) {
                goZeiten.append(m->timestampMs);
                it = gos.insert(m->timestampMs, {});
            }
            it->append({ord[i], m});
            continue;
        }
        const TimeMarker* g = istVorzeile(*m) ? suche.goVon(*m) : nullptr;
        if (g) vor[g->timestampMs].append({ord[i], m});
        else lose.append({ord[i], m});
    }

    struct Sortiert {
        AmBlock block;
        int erste;
    };
    QList<Sortiert> alle;
    alle.reserve(goZeiten.size() + lose.size());
    for (int64_t t : goZeiten) {
        const auto& g = *gos.constFind(t);
        AmBlock b;
        b.gos.emplace();
        b.gos->reserve(g.size());
        for (const auto& [pos, m] : g) b.gos->append(m);
        b.vorzeilen = zeilen(vor.value(t));
        alle.append({std::move(b), g.first().first});
    }
    for (const auto& [erste, z] : zeilenMitStelle(lose)) {
        AmBlock b;
        b.lose = z;
        alle.append({std::move(b), erste});
    }
    std::stable_sort(alle.begin(), alle.end(), [](const Sortiert& a, const Sortiert& b) {
        if (a.block.zeit() != b.block.zeit()) return a.block.zeit() < b.block.zeit();
        const bool la = a.block.lose.has_value(), lb = b.block.lose.has_value();
        if (la != lb) return la;
        return a.erste < b.erste;
    });
    QList<AmBlock> out;
    out.reserve(alle.size());
    for (Sortiert& x : alle) out.append(std::move(x.block));
    return out;
}

}  // namespace kulisso
