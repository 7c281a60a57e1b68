#include "utils/zeitplan/audio_mark_bloecke.h"

#include <QHash>

#include <algorithm>

namespace kulisso {

namespace {

bool istVorzeile(const TimeMarker& m) { return m.type == u"warning" || m.type == u"standby"; }

// The cue marker of cue `c` that a lead-in at `ab` belongs to: the first at or after
// it, else the first of all.
const TimeMarker* goDesCues(const QString& c, int64_t ab, const QList<TimeMarker>& markers) {
    if (c.isEmpty()) return nullptr;
    const TimeMarker* erster = nullptr;
    for (const TimeMarker& m : markers) {
        if (m.type != u"cue" || m.cueId.value_or(QString()) != c) continue;
        if (m.timestampMs >= ab) return &m;
        if (!erster) erster = &m;
    }
    return erster;
}

// Lines of markers: by time, stand-bys first at one time, then by position; a marker
// joins the last line when it has that line's time and type.
QList<AmLinie> zeilen(QList<std::pair<int, const TimeMarker*>> l) {
    std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) {
        if (a.second->timestampMs != b.second->timestampMs) return a.second->timestampMs < b.second->timestampMs;
        const bool sa = a.second->type == u"standby", sb = b.second->type == u"standby";
        if (sa != sb) return sa;
        return a.first < b.first;
    });
    QList<AmLinie> out;
    for (const auto& [pos, m] : l) {
        if (!out.isEmpty() && out.last().first()->timestampMs == m->timestampMs && out.last().first()->type == m->type)
            out.last().append(m);
        else
            out.append(AmLinie{m});
    }
    return out;
}

}  // namespace

bool amIstGo(const TimeMarker& m) {
    return (m.type == u"cue" && !m.cueId.value_or(QString()).isEmpty()) || m.type == u"auftritt";
}

const TimeMarker* amGoVon(const TimeMarker& m, const QList<TimeMarker>& markers) {
    if (m.type == u"warning") {
        if (const TimeMarker* g = goDesCues(m.cueId.value_or(QString()), m.timestampMs, markers)) return g;
        return goDesCues(m.linkCueId, m.timestampMs, markers);
    }
    if (m.type == u"standby") {
        for (const TimeMarker& x : markers)
            if (x.id == m.parentMarkerId) {
                if (amIstGo(x)) return &x;
                break;
            }
        return goDesCues(m.linkCueId, m.timestampMs, markers);
    }
    return nullptr;
}

QList<const TimeMarker*> amVorzeilenVon(const TimeMarker& go, const QList<TimeMarker>& markers) {
    QList<const TimeMarker*> l;
    for (const TimeMarker& m : markers) {
        if (!istVorzeile(m)) continue;
        const TimeMarker* g = amGoVon(m, markers);
        if (g && g->id == go.id) l.append(&m);
    }
    return l;
}

QList<AmBlock> amBloecke(const QList<TimeMarker>& markers) {
    // The sorted copy S: by time, then position. Lead-ins look their GO up in S.
    QList<TimeMarker> s;
    QList<int> posVon;  // position in `markers` of S's element
    {
        QList<int> ord(markers.size());
        for (int i = 0; i < markers.size(); ++i) ord[i] = i;
        std::stable_sort(ord.begin(), ord.end(),
                         [&](int a, int b) { return markers[a].timestampMs < markers[b].timestampMs; });
        s.reserve(markers.size());
        for (int i : ord) s.append(markers[i]);
        posVon = ord;
    }
    const auto original = [&](int si) { return &markers[posVon[si]]; };

    // GO groups in order of their times; lead-in groups by their GO's time.
    QList<int64_t> goZeiten;
    QHash<int64_t, QList<const TimeMarker*>> gos;
    for (int i = 0; i < s.size(); ++i)
        if (amIstGo(s[i])) {
            if (!gos.contains(s[i].timestampMs)) goZeiten.append(s[i].timestampMs);
            gos[s[i].timestampMs].append(original(i));
        }
    QHash<int64_t, QList<std::pair<int, const TimeMarker*>>> vor;
    QList<std::pair<int, const TimeMarker*>> lose;
    for (int i = 0; i < s.size(); ++i) {
        if (amIstGo(s[i])) continue;
        const TimeMarker* g = istVorzeile(s[i]) ? amGoVon(s[i], s) : nullptr;
        if (g) vor[g->timestampMs].append({posVon[i], original(i)});
        else lose.append({posVon[i], original(i)});
    }

    struct Sortiert {
        AmBlock block;
        int erste;
    };
    QList<Sortiert> alle;
    const auto position = [&](const TimeMarker* m) { return int(m - markers.constData()); };
    for (int64_t t : goZeiten) {
        AmBlock b;
        b.gos = gos.value(t);
        b.vorzeilen = zeilen(vor.value(t));
        alle.append({b, position(b.gos->first())});
    }
    for (const AmLinie& z : zeilen(lose)) {
        AmBlock b;
        b.lose = z;
        alle.append({b, position(z.first())});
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
