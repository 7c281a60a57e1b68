#include "utils/regiebuch/regiebuch_liste.h"

#include "utils/cues/reihenfolge.h"
#include "utils/regiebuch/ansage_reihenfolge.h"
#include "utils/regiebuch/marken_gruppen.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

namespace kulisso {

namespace {

struct CueEintrag {
    const Cue* cue = nullptr;
    int stelle = 0;
    const Scene* szene = nullptr;
};
using CueIndexListe = QHash<QString, CueEintrag>;

CueIndexListe cuesNachKennung(const Production& p) {
    CueIndexListe index;
    qsizetype alle = 0;
    for (const Scene& s : p.scenes) alle += s.cues.size();
    index.reserve(alle);
    int stelle = 0;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) index.insert(c.id, CueEintrag{&c, stelle++, &s});
    return index;
}

// The marks are taken: each goes into its one group.
QList<QList<TextbookMarker>> listenGruppen(QList<TextbookMarker> marken, const CueIndexListe& index) {
    const VerknuepfteCues verknuepft = [&](const QString& id) {
        const auto it = index.constFind(id);
        return it == index.constEnd() ? QStringList() : it->cue->linkedCueIds;
    };
    const QList<QList<qsizetype>> saetze = markenVerbinden(marken, verknuepft, false);
    QList<QList<TextbookMarker>> out;
    out.reserve(saetze.size());
    QList<bool> vergeben(marken.size(), false);
    for (const QList<qsizetype>& satz : saetze) {
        QList<TextbookMarker> g;
        g.reserve(satz.size());
        for (qsizetype i : satz) {
            // A mark named twice is copied the second time.
            g.append(vergeben[i] ? marken[i] : std::move(marken[i]));
            vergeben[i] = true;
        }
        out.append(std::move(g));
    }
    return out;
}

ListenZeile listenZeileAus(QList<TextbookMarker> gruppe, const CueIndexListe& index) {
    QList<CueEintrag> eintraege;
    for (const TextbookMarker& m : gruppe) eintraege.append(index.value(m.cueId));
    std::stable_sort(eintraege.begin(), eintraege.end(),
                     [](const CueEintrag& a, const CueEintrag& b) { return a.stelle < b.stelle; });
    std::stable_sort(gruppe.begin(), gruppe.end(), [&](const TextbookMarker& a, const TextbookMarker& b) {
        if (a.y != b.y) return a.y < b.y;
        return index.value(a.cueId).stelle < index.value(b.cueId).stelle;
    });
    // The scene is made with its own id at once: a default scene would draw a new id
    // first, which costs more than the rest of the row.
    const Scene* s = eintraege.isEmpty() ? nullptr : eintraege.first().szene;
    ListenZeile z{std::move(gruppe), {}, s ? Scene{s->id, s->title, s->notes, s->gbId, {}, {}, s->startNummer} : Scene{}};
    z.cues.reserve(eintraege.size());
    for (const CueEintrag& e : eintraege) z.cues.append(*e.cue);
    return z;
}

}  // namespace

double ListenZeile::reihe() const {
    double r = markers.isEmpty() ? 0.0 : markers.first().y;
    for (const TextbookMarker& m : markers) r = std::min(r, m.y);
    return r;
}

QString ListenZeile::notiz() const {
    QStringList teile;
    for (const TextbookMarker& m : markers) {
        const QString t = m.notiz.trimmed();
        if (!t.isEmpty()) teile.append(t);
    }
    return teile.join(QStringLiteral(" · "));
}

bool ListenZeile::enthaelt(const QString& cueId) const {
    return std::any_of(cues.begin(), cues.end(), [&](const Cue& c) { return c.id == cueId; });
}

bool inDerListe(const TextbookMarker& marke) { return marke.type == u"cue" && marke.page == -1; }

namespace {

// The same data, not merely equal data: a list changed since the copy was made no
// longer shares it (the kept copy holds the old data alive, so its place is not reused).
template <class T>
bool selbeListenDaten(const QList<T>& a, const QList<T>& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

// The rows last derived on this thread, with copies of the lists they came from: the
// rows depend on nothing else of the production (the cues, their links and scenes, and
// the marks).
struct LetzteListe {
    QList<Scene> szenen;
    QList<TextbookMarker> marken;
    QList<ListenZeile> zeilen;
};

QList<ListenZeile> regiebuchListeAbleiten(const Production& production);

}  // namespace

QList<ListenZeile> regiebuchListe(const Production& production) {
    // Opening the list again, or another view asking for the same rows, derives nothing.
    static thread_local std::optional<LetzteListe> letzte;
    if (letzte && selbeListenDaten(letzte->szenen, production.scenes) &&
        selbeListenDaten(letzte->marken, production.textbookMarkers))
        return letzte->zeilen;
    QList<ListenZeile> zeilen = regiebuchListeAbleiten(production);
    letzte = LetzteListe{production.scenes, production.textbookMarkers, zeilen};
    return zeilen;
}

namespace {

QList<ListenZeile> regiebuchListeAbleiten(const Production& production) {
    const CueIndexListe index = cuesNachKennung(production);
    QList<TextbookMarker> marken;
    marken.reserve(production.textbookMarkers.size());
    for (const TextbookMarker& m : production.textbookMarkers)
        if (inDerListe(m) && index.contains(m.cueId)) marken.append(m);
    QList<QList<TextbookMarker>> gruppen = listenGruppen(std::move(marken), index);
    QList<ListenZeile> roh;
    roh.reserve(gruppen.size());
    for (QList<TextbookMarker>& g : gruppen) roh.append(listenZeileAus(std::move(g), index));
    // The rows are large: their order is sorted, then each is moved once.
    QList<qsizetype> ordnung(roh.size());
    QList<double> reihe(roh.size());
    for (qsizetype i = 0; i < roh.size(); ++i) {
        ordnung[i] = i;
        reihe[i] = roh[i].reihe();
    }
    std::stable_sort(ordnung.begin(), ordnung.end(), [&](qsizetype a, qsizetype b) {
        if (reihe[a] != reihe[b]) return reihe[a] < reihe[b];
        return roh[a].markers.first().id < roh[b].markers.first().id;
    });
    QList<ListenZeile> zeilen;
    zeilen.reserve(roh.size());
    for (qsizetype i : ordnung) zeilen.append(std::move(roh[i]));
    return zeilen;
}

}  // namespace

QList<ListenZeile> ansageZeilen(const Production& production) {
    if (production.textbookPdfFile.isEmpty()) return regiebuchListe(production);
    const CueIndexListe index = cuesNachKennung(production);
    QMap<int64_t, QList<TextbookMarker>> seiten;
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"cue" && m.page >= 0 && index.contains(m.cueId)) seiten[m.page].append(m);
    QList<ListenZeile> zeilen;
    for (auto it = seiten.cbegin(); it != seiten.cend(); ++it) {
        const QList<QList<TextbookMarker>> gruppen = listenGruppen(*it, index);
        QHash<QString, qsizetype> gruppeVon;
        for (qsizetype g = 0; g < gruppen.size(); ++g)
            for (const TextbookMarker& m : gruppen[g]) gruppeVon.insert(m.id, g);
        QSet<qsizetype> ausgegeben;
        for (const TextbookMarker& m : ansageReihenfolge(*it, gruppen)) {
            const qsizetype g = gruppeVon.value(m.id, -1);
            if (g < 0 || ausgegeben.contains(g)) continue;
            ausgegeben.insert(g);
            zeilen.append(listenZeileAus(gruppen[g], index));
        }
    }
    return zeilen;
}

}  // namespace kulisso
