/*
 * Works out which scene a moment on the timeline or a mark in the prompt book belongs to, and from
 * that which roles stand on stage where. A marker's own scene id comes first, its position in time
 * or on the page second. buehnenLauf places roles by their entrances, walks the scenes in order to
 * carry roles on until an exit, and applies the marks set by hand last. Pointers to markers refer
 * into the production passed in, which must outlive them unchanged.
 */
#include "utils/zeitplan/zeitmarken.h"

#include <algorithm>

namespace kulisso {

bool istSzenenZeitmarke(const TimeMarker& m) {
    if (m.type == u"scene") return true;
    return m.type == u"cue" && !m.cueId.has_value() && m.sceneId && !m.sceneId->isEmpty();
}

std::optional<QString> szeneImAudioMark(const Production& production, int64_t ms) {
    const TimeMarker* best = nullptr;
    for (const TimeMarker& m : production.timeMarkers) {
        if (!istSzenenZeitmarke(m) || m.timestampMs > ms) continue;
        // The list need not be sorted by time; >= lets the later entry win among equal times.
        if (!best || m.timestampMs >= best->timestampMs) best = &m;
    }
    if (best) return best->sceneId;
    int64_t start = 0;
    // Entries lie end to end, and an entry's end already belongs to the next: with durations 1000
    // and 500, ms 1000 falls in the second entry and 1500 in none.
    for (const TimelineEntry& e : production.timePlan) {
        const int64_t ende = start + e.durationMs;
        if (ms >= start && ms < ende) {
            if (e.sceneId && !e.sceneId->isEmpty()) return e.sceneId;
            return std::nullopt;
        }
        start = ende;
    }
    return std::nullopt;
}

QList<const TextbookMarker*> szenenImBuch(const Production& production) {
    QList<const TextbookMarker*> out;
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"scene" && !m.sceneId.isEmpty()) out.append(&m);
    // Stable, so marks at the same page and height keep their list order and szeneImBuch settles
    // on the last of them.
    std::stable_sort(out.begin(), out.end(), [](const TextbookMarker* a, const TextbookMarker* b) {
        return a->page < b->page || (a->page == b->page && a->y < b->y);
    });
    return out;
}

// Needs szenenMarken sorted as szenenImBuch returns it, because the search stops at the first
// scene mark after the given one.
QString szeneImBuch(const QList<const TextbookMarker*>& szenenMarken, const TextbookMarker& marke) {
    if (!marke.sceneId.isEmpty()) return marke.sceneId;
    QString letzte;
    for (const TextbookMarker* s : szenenMarken) {
        const bool davor = s->page < marke.page || (s->page == marke.page && s->y <= marke.y);
        if (!davor) break;
        letzte = s->sceneId;
    }
    return letzte;
}

bool auftrittImBuch(const Production& production, const QString& roleId, const QString& sceneId) {
    const auto szenen = szenenImBuch(production);
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"auftritt" && m.roleId == roleId && szeneImBuch(szenen, m) == sceneId) return true;
    return false;
}

std::optional<QString> szeneDerZeitmarke(const Production& production, const TimeMarker& marke) {
    if (marke.sceneId && !marke.sceneId->isEmpty()) return marke.sceneId;
    return szeneImAudioMark(production, marke.timestampMs);
}

bool auftrittImAudioMark(const Production& production, const QString& roleId, const QString& sceneId) {
    for (const TimeMarker& m : production.timeMarkers) {
        if (m.type != u"auftritt" || m.roleId != roleId) continue;
        const auto szene = szeneDerZeitmarke(production, m);
        if (szene && *szene == sceneId) return true;
    }
    return false;
}

namespace {

// The on-stage map being built, with a set per scene so that adding stays cheap when
// many roles stand in many scenes.
struct Buehnenbild {
    RollenJeSzene& rollen;
    // Mirrors the lists in rollen. dazu looks for duplicates here alone, so list and set must
    // change together.
    QHash<QString, QSet<QString>> drin;

    void dazu(const QString& szene, const QString& rolle) {
        QSet<QString>& d = drin[szene];
        if (d.contains(rolle)) return;
        d.insert(rolle);
        rollen[szene].append(rolle);
    }
    void weg(const QString& szene, const QString& rolle) {
        auto it = rollen.find(szene);
        if (it == rollen.end()) return;
        it->removeAll(rolle);
        drin[szene].remove(rolle);
    }
    // Fills the sets from lists that already hold roles; otherwise dazu would append such a role a
    // second time.
    static Buehnenbild von(RollenJeSzene& rollen) {
        Buehnenbild b{rollen, {}};
        for (auto it = rollen.cbegin(); it != rollen.cend(); ++it)
            b.drin.insert(it.key(), QSet<QString>(it->begin(), it->end()));
        return b;
    }
};

void vonHand(const Production& production, Buehnenbild& bild) {
    for (const Role& r : production.roles)
        for (const auto& [szene, an] : r.buehne) {
            if (an) bild.dazu(szene, r.id);
            else bild.weg(szene, r.id);
        }
}

}  // namespace

void buehneVonHand(const Production& production, RollenJeSzene& rollen) {
    Buehnenbild bild = Buehnenbild::von(rollen);
    vonHand(production, bild);
}

BuehnenLauf buehnenLauf(const Production& production) {
    BuehnenLauf lauf;
    Buehnenbild bild{lauf.rollen, {}};
    const QList<const TextbookMarker*> szenenMarken = szenenImBuch(production);
    QHash<QString, int> position;
    // Runs backwards so that, of scenes sharing an id, the first position is the one that stays.
    for (int i = production.scenes.size() - 1; i >= 0; --i) position.insert(production.scenes[i].id, i);
    QList<std::pair<int, const TextbookMarker*>> arbeit;
    QSet<QString> verfolgt;
    for (const TextbookMarker& m : production.textbookMarkers) {
        const bool auftritt = m.type == u"auftritt" && !m.roleId.isEmpty();
        const bool abgang = m.type == u"abgang";
        if (!auftritt && !abgang) continue;
        const QString szene = szeneImBuch(szenenMarken, m);
        if (szene.isEmpty()) continue;
        if (auftritt) bild.dazu(szene, m.roleId);
        if (position.contains(szene)) arbeit.append({position.value(szene), &m});
    }
    // Roles named by an exit are the ones carried on. If exits name nobody, even with alle set,
    // the walk below is skipped and roles count just in the scenes of their entrances.
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"abgang")
            for (const QString& r : m.rollen) verfolgt.insert(r);
    if (!verfolgt.isEmpty()) {
        std::stable_sort(arbeit.begin(), arbeit.end(), [](const auto& a, const auto& b) {
            return std::tie(a.first, a.second->page, a.second->y, a.second->x) <
                   std::tie(b.first, b.second->page, b.second->y, b.second->x);
        });
        // A tracked role that enters in scene 0 and exits in scene 2 ends up in 0, 1 and 2, with 0
        // as its one entry in auftrittsBeginn.
        QStringList aufDerBuehne;
        qsizetype k = 0;
        for (int i = 0; i < production.scenes.size(); ++i) {
            const QString& id = production.scenes[i].id;
            // Comes before the scene's own marks: a role that exits during this scene still counts
            // as on stage in it and is gone from the next.
            for (const QString& r : aufDerBuehne) bild.dazu(id, r);
            for (; k < arbeit.size() && arbeit[k].first == i; ++k) {
                const TextbookMarker& m = *arbeit[k].second;
                if (m.type == u"auftritt") {
                    if (!verfolgt.contains(m.roleId)) continue;
                    if (!aufDerBuehne.contains(m.roleId)) {
                        aufDerBuehne.append(m.roleId);
                        lauf.auftrittsBeginn[m.roleId].insert(i);
                    }
                } else if (m.alle) {
                    aufDerBuehne.clear();
                } else {
                    for (const QString& r : m.rollen) aufDerBuehne.removeAll(r);
                }
            }
        }
    }
    // Comes last so that hand marks beat the derived ones; auftrittsBeginn keeps what the prompt
    // book gave.
    vonHand(production, bild);
    return lauf;
}

RollenJeSzene rollenJeSzene(const Production& production) { return buehnenLauf(production).rollen; }

}  // namespace kulisso
