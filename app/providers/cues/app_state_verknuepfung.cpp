// Linked cue groups, marks hung on cues or marks, time markers, where a cue is placed,
// focus points, and the running order computed from the prompt book.

#include "providers/app_state.h"
#include "providers/produktion_suche.h"

#include "utils/zeitplan/audio_mark_bloecke.h"
#include "utils/zeitplan/zeitmarken.h"

#include <QSet>

#include <algorithm>

namespace kulisso {

namespace {


// The pointer leads into the production's list and is valid only until marks are added or removed.
TextbookMarker* markeMitId(Production* p, const QString& id) {
    if (!p) return nullptr;
    for (TextbookMarker& m : p->textbookMarkers)
        if (m.id == id) return &m;
    return nullptr;
}

// The stable sort keeps markers of equal time in their previous order.
void nachZeitOrdnen(QList<TimeMarker>& l) {
    std::stable_sort(l.begin(), l.end(),
                     [](const TimeMarker& a, const TimeMarker& b) { return a.timestampMs < b.timestampMs; });
}

}  // namespace

// ---- Linked cues and marks -------------------------------------------------------------

void AppState::linkCues(const QString& a, const QString& b) {
    // Joins the whole groups of both cues, not just the two. If A is linked with C and B with D,
    // linking A and B leaves each of the four with the other three in its list.
    if (a == b || !findCue(a) || !findCue(b)) return;
    QStringList gruppe;
    QStringList stapel{a, b};
    while (!stapel.isEmpty()) {
        const QString id = stapel.takeLast();
        // Links point both ways, so an id already collected must be skipped or the walk would
        // never end.
        if (gruppe.contains(id)) continue;
        gruppe.append(id);
        if (!id.isEmpty())
            if (auto ort = findCue(id)) stapel += ort->cue->linkedCueIds;
    }
    for (const QString& id : gruppe)
        if (auto ort = findCue(id)) {
            // Each cue lists the whole group except itself. markersAttachedToCue relies on this,
            // as it reads one list and does not follow links further.
            QStringList andere = gruppe;
            andere.removeAll(id);
            ort->cue->linkedCueIds = andere;
        }
    _save();
    notifyListeners();
}

void AppState::detachCueLinks(const QString& cueId) {
    const auto ort = findCue(cueId);
    if (!ort) return;
    Cue* c = ort->cue;
    // The other cues stay linked with one another: taking A out of A, B, C leaves B and C as a
    // pair.
    for (const QString& id : c->linkedCueIds)
        if (auto anderer = findCue(id)) anderer->cue->linkedCueIds.removeOne(cueId);
    c->linkedCueIds.clear();
    // Clears both directions: what the cue's own marks hang on, and the marks that hang on the
    // cue.
    for (TextbookMarker& m : currentProduction()->textbookMarkers)
        if ((m.type == u"cue" && m.cueId == cueId) || m.linkCueId == cueId) m.linkCueId.clear();
    _save();
    notifyListeners();
}

// Returns the first mark of type "cue" for this cue, on the given page if there is one, otherwise
// on any page. Marks of other types that carry the cue id do not count.
TextbookMarker* AppState::markerForCue(const QString& cueId, std::optional<int64_t> page) {
    Production* p = currentProduction();
    if (!p) return nullptr;
    for (TextbookMarker& m : p->textbookMarkers)
        if (m.type == u"cue" && m.cueId == cueId && (!page || m.page == *page)) return &m;
    return nullptr;
}

void AppState::linkMarkerToCue(const QString& markId, const QString& target) {
    Production* p = currentProduction();
    TextbookMarker* m = markeMitId(p, markId);
    if (!m) return;
    // The target may be a cue or a mark. A mark of the target cue on the same page is preferred,
    // then one on any page, and last the id is tried as that of a mark.
    const TextbookMarker* quelle = markerForCue(target, m->page);
    if (!quelle) quelle = markerForCue(target);
    if (!quelle) quelle = markeMitId(p, target);
    m->linkCueId = target;
    if (quelle) {
        const int64_t seite = quelle->page;
        const double x = quelle->x;
        // Places the mark just below its target, so that the two do not cover each other: 0.5
        // becomes 0.522, while 0.99 is held at 1.0.
        const double y = std::clamp(quelle->y + 0.022, 0.0, 1.0);
        m->page = seite;
        m->x = x;
        m->y = y;
    }
    // When both sides are cues with a mark in the book, the cues themselves are joined into one
    // group as well. Any other mark is only hung on its target through linkCueId.
    if (m->type == u"cue" && !m->cueId.isEmpty() && markerForCue(target)) {
        linkCues(m->cueId, target);
        return;
    }
    _save();
    notifyListeners();
}

void AppState::unlinkMarker(const QString& markId) {
    Production* p = currentProduction();
    TextbookMarker* m = markeMitId(p, markId);
    if (!m) return;
    // A mark that stands for a cue is released through the cue, which also clears the links of its
    // partners.
    if (m->type == u"cue" && !m->cueId.isEmpty()) {
        detachCueLinks(m->cueId);
        return;
    }
    // Marks hanging on this one are handed on to its old target. If M hangs on T, and D and E hang
    // on M, both hang on T afterwards.
    QList<TextbookMarker*> abhaengige;
    for (TextbookMarker& x : p->textbookMarkers)
        if (x.id != m->id && x.linkCueId == m->id) abhaengige.append(&x);
    QString altesZiel = m->linkCueId;
    m->linkCueId.clear();
    if (!abhaengige.isEmpty()) {
        // Without an old target the first dependent takes over: D becomes free and E hangs on D. A
        // mark hung on itself counts as having no target.
        if (altesZiel.isEmpty() || altesZiel == m->id) altesZiel = abhaengige.first()->id;
        for (TextbookMarker* d : abhaengige) {
            // The mark taking over must not end up hanging on itself.
            if (d->id == altesZiel) d->linkCueId.clear();
            else d->linkCueId = altesZiel;
        }
    }
    _save();
    notifyListeners();
}

QList<TimeMarker*> AppState::markersAttachedToCue(const QString& cueId) {
    Production* p = currentProduction();
    if (!p) return {};
    // A marker hung on a linked cue counts too, so all cues of a group report the same markers.
    QSet<QString> gruppe{cueId};
    if (auto ort = findCue(cueId))
        for (const QString& id : ort->cue->linkedCueIds) gruppe.insert(id);
    QList<TimeMarker*> l;
    // The pointers lead into the production's list and become invalid when markers are added,
    // removed or sorted.
    for (TimeMarker& m : p->timeMarkers)
        if (!m.linkCueId.isEmpty() && gruppe.contains(m.linkCueId)) l.append(&m);
    return l;
}

// ---- Where a cue is placed -------------------------------------------------------------

const QHash<QString, const TimelineEntry*>& AppState::_anchorIndex() {
    // The index is built on first use and kept. It holds pointers into timePlan, so the cache has
    // to be dropped whenever that list or the current production changes.
    if (!anchorIndexCache) {
        QHash<QString, const TimelineEntry*> index;
        if (const Production* p = currentProduction())
            for (const TimelineEntry& e : p->timePlan)
                if (e.cueId && !e.cueId->isEmpty() && !index.contains(*e.cueId)) index.insert(*e.cueId, &e);
        anchorIndexCache = std::move(index);
    }
    return *anchorIndexCache;
}

bool AppState::isCueAnchored(const QString& cueId) { return !cueId.isEmpty() && _anchorIndex().contains(cueId); }

// Gives the first plan entry that names the cue, or null if the id is empty or no entry names it.
const TimelineEntry* AppState::anchoredEntryForCue(const QString& cueId) {
    if (cueId.isEmpty()) return nullptr;
    return _anchorIndex().value(cueId, nullptr);
}

// Holds only for cues of the departments "audio" and "video" that have an entry in the time plan.
bool AppState::schildMitAnker(const QString& cueId) {
    const auto ort = findCue(cueId);
    if (!ort) return false;
    return (ort->cue->gewerk == u"audio" || ort->cue->gewerk == u"video") && isCueAnchored(cueId);
}

// A cue without a gbId of its own takes that of the nearest earlier cue in the scene that has one.
// If only the second of four cues sets X, the second to fourth give X and the first gives the
// scene's gbId.
QString AppState::effectiveGbId(const Scene& scene, const QString& cueId) const {
    qsizetype i = -1;
    for (qsizetype k = 0; k < scene.cues.size(); ++k)
        if (scene.cues[k].id == cueId) {
            i = k;
            break;
        }
    // For a cue id not in the scene the index is still -1, the loop is skipped and the scene's
    // value is returned.
    for (; i >= 0; --i)
        if (!scene.cues[i].gbId.isEmpty()) return scene.cues[i].gbId;
    return scene.gbId;
}

bool AppState::isCueInTextbook(const QString& cueId) const {
    const Production* p = currentProduction();
    if (!p || cueId.isEmpty()) return false;
    return std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                       [&](const TextbookMarker& m) { return m.type == u"cue" && m.cueId == cueId; });
}

bool AppState::isCueInAudioMark(const QString& cueId) {
    const Production* p = currentProduction();
    if (!p || cueId.isEmpty()) return false;
    // A plan entry is enough by itself; otherwise a time marker of whatever type counts, a warning
    // included.
    if (isCueAnchored(cueId)) return true;
    return std::any_of(p->timeMarkers.begin(), p->timeMarkers.end(),
                       [&](const TimeMarker& m) { return m.cueId == cueId; });
}

// True for a cue that has a time marker but no entry in the time plan.
bool AppState::nurAufDerMusik(const QString& cueId) { return isCueInAudioMark(cueId) && !isCueAnchored(cueId); }

// ---- Time markers ------------------------------------------------------------------------

bool AppState::addTimeMarker(TimeMarker m) {
    // Returns false, with nothing changed, if there is no production or the entry is already in
    // the prompt book.
    Production* p = currentProduction();
    if (!p) return false;
    const QString cueId = m.cueId.value_or(QString());
    if (m.type == u"cue" && !cueId.isEmpty() && isCueInTextbook(cueId)) return false;
    if (m.type == u"auftritt" && !m.roleId.isEmpty()) {
        // An entrance given without a scene gets one from its time. This has to happen first,
        // because the check against the book is made per scene, and the scene found is stored with
        // the marker.
        if (!m.sceneId || m.sceneId->isEmpty()) m.sceneId = szeneImAudioMark(*p, m.timestampMs);
        if (m.sceneId && !m.sceneId->isEmpty() && auftrittImBuch(*p, m.roleId, *m.sceneId)) return false;
    }
    p->timeMarkers.append(m);
    // A cue gets an automatic warning only if it has none yet, so further markers for the same cue
    // add no second one.
    if (autoWarning && m.type == u"cue" && !cueId.isEmpty() &&
        std::none_of(p->timeMarkers.begin(), p->timeMarkers.end(),
                     [&](const TimeMarker& x) { return x.type == u"warning" && x.cueId == cueId; })) {
        TimeMarker w;
        // With a lead of 5 seconds a marker at 12000 ms is warned at 7000, and one at 3000 at 0.
        // The upper bound is kept at 0 or more because std::clamp needs its limits in order.
        w.timestampMs = std::clamp<int64_t>(m.timestampMs - autoWarningLeadSec * 1000, 0, std::max<int64_t>(m.timestampMs, 0));
        w.type = QStringLiteral("warning");
        w.cueId = m.cueId;
        w.sceneId = m.sceneId;
        w.note = QStringLiteral("Achtung");
        p->timeMarkers.append(std::move(w));
    }
    // Both new markers were appended at the end, so the time order is restored once, after the
    // two.
    nachZeitOrdnen(p->timeMarkers);
    aendern(Aenderung::Marken);
    _save();
    notifyListeners();
    return true;
}

void AppState::zeitMarkenSetzen(const QList<std::pair<QString, int64_t>>& times, bool mitVorzeilen) {
    Production* p = currentProduction();
    if (!p) return;
    // Caps only the lead rows that are moved along; times named by the caller are just raised to 0
    // if negative.
    constexpr int64_t kObergrenze = int64_t(1) << 31;
    QHash<QString, int64_t> neu;
    QSet<QString> genannt;
    // All named ids are collected beforehand, so a lead row that appears later in the list gets
    // its own time and is not shifted with its GO.
    for (const auto& [id, ms] : times) genannt.insert(id);
    for (const auto& [id, ms] : times) {
        const TimeMarker* m = nullptr;
        for (const TimeMarker& x : p->timeMarkers)
            if (x.id == id) {
                m = &x;
                break;
            }
        // Ids without a marker are passed over; if none is left, nothing is saved.
        if (!m) continue;
        const int64_t zeit = std::max<int64_t>(ms, 0);
        neu.insert(id, zeit);
        if (mitVorzeilen && amIstGo(*m))
            for (const TimeMarker* z : amVorzeilenVon(*m, p->timeMarkers)) {
                // A lead row already placed by an earlier GO of the same call keeps that time.
                if (genannt.contains(z->id) || neu.contains(z->id)) continue;
                // Keeps the distance to the GO: if the GO moves from 10000 to 14000, a row at 8000
                // goes to 12000. If the GO moves to 1000, the row would land at -1000 and is held
                // at 0.
                neu.insert(z->id, std::clamp<int64_t>(zeit + (z->timestampMs - m->timestampMs), 0, kObergrenze));
            }
    }
    if (neu.isEmpty()) return;
    // Times are written only after all have been worked out, since the distances above must come
    // from the old times.
    for (TimeMarker& m : p->timeMarkers)
        if (neu.contains(m.id)) m.timestampMs = neu.value(m.id);
    nachZeitOrdnen(p->timeMarkers);
    aendern(Aenderung::Marken);
    _save();
    notifyListeners();
}

// Moves a single marker and takes its lead rows along.
void AppState::zeitMarkeSetzen(const QString& markerId, int64_t ms) { zeitMarkenSetzen({{markerId, ms}}, true); }

void AppState::removeTimeMarker(const QString& markerId) {
    if (Production* p = currentProduction()) {
        // Markers that name this one as their parent are removed with it.
        p->timeMarkers.removeIf(
            [&](const TimeMarker& m) { return m.id == markerId || m.parentMarkerId == markerId; });
        aendern(Aenderung::Marken);
        _save();
        notifyListeners();
    }
}

void AppState::linkTimeMarkerToCue(const QString& markerId, const QString& cueId) {
    Production* p = currentProduction();
    if (!p) return;
    for (TimeMarker& m : p->timeMarkers)
        if (m.id == markerId) m.linkCueId = cueId;
    aendern(Aenderung::Marken);
    aendern(Aenderung::Verknuepfungen);
    _save();
    notifyListeners();
}

// An empty cue id stands for no link, and markersAttachedToCue passes over such markers.
void AppState::unlinkTimeMarker(const QString& markerId) { linkTimeMarkerToCue(markerId, QString()); }

// ---- Running order -------------------------------------------------------------------------

QList<TimelineRow> AppState::buildTimeline() {
    // The rows point to scenes and cues of the production, so the cache must be dropped when those
    // lists change. Without a production an empty order is cached.
    if (!timelineCache) {
        auto rows = std::make_shared<TimelineRows>();
        if (Production* p = currentProduction()) {
            QHash<QString, int64_t> zeiten;
            for (const TimeMarker& m : p->timeMarkers) {
                if (m.type != u"cue" || !m.cueId || m.cueId->isEmpty()) continue;
                // A cue with several markers counts with its earliest: 9000 and 4000 give 4000.
                auto it = zeiten.find(*m.cueId);
                if (it == zeiten.end()) zeiten.insert(*m.cueId, m.timestampMs);
                else *it = std::min(*it, m.timestampMs);
            }
            // The page outweighs the height: page 12 at 0.5 gives 120050, and a y from 0 to 1 adds
            // at most 100, far less than the 10000 between pages.
            auto schluessel = [](int64_t page, double y) { return double(page) * 10000.0 + y * 100.0; };
            for (Scene& s : p->scenes) {
                const TextbookMarker* sm = nullptr;
                for (const TextbookMarker& m : p->textbookMarkers)
                    if (m.type == u"scene" && m.sceneId == s.id) {
                        sm = &m;
                        break;
                    }
                TimelineRow sr;
                sr.type = QStringLiteral("scene");
                sr.scene = &s;
                // A scene without a mark gets page -1 and so the key -10000, which puts it ahead
                // of all scenes placed on page 0 or later.
                sr.page = sm ? sm->page : -1;
                sr.y = sm ? sm->y : 0.0;
                sr.placed = sm != nullptr;
                sr.sortKey = schluessel(sr.page, sr.y);
                rows->rows.append(sr);
                for (qsizetype i = 0; i < s.cues.size(); ++i) {
                    Cue& c = s.cues[i];
                    const TextbookMarker* cm = nullptr;
                    for (const TextbookMarker& m : p->textbookMarkers)
                        if (m.cueId == c.id) {
                            cm = &m;
                            break;
                        }
                    TimelineRow cr;
                    cr.type = QStringLiteral("cue");
                    cr.scene = &s;
                    cr.cue = &c;
                    cr.page = cm ? cm->page : sr.page;
                    // A cue without a mark follows its scene in small steps that keep the cue
                    // order: with the scene at 0.3, the third cue lies at 0.302.
                    cr.y = cm ? cm->y : sr.y + 0.001 * double(i);
                    cr.placed = cm != nullptr;
                    if (zeiten.contains(c.id)) cr.timeMs = zeiten.value(c.id);
                    cr.sortKey = schluessel(cr.page, cr.y);
                    rows->rows.append(cr);
                }
            }
            // The first cue of a scene, if it has no mark, has the same key as the scene row; the
            // stable sort keeps it behind that row.
            std::stable_sort(rows->rows.begin(), rows->rows.end(),
                             [](const TimelineRow& a, const TimelineRow& b) { return a.sortKey < b.sortKey; });
        }
        timelineCache = rows;
    }
    return timelineCache->rows;
}

// ---- Focus points --------------------------------------------------------------------------

void AppState::addFocusPoint(const QString& sceneId, const QString& cueId, int64_t colorIndex, double x, double y) {
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId)) {
        FocusPoint f;
        f.color = colorIndex;
        f.x = x;
        f.y = y;
        c->focusPoints.append(std::move(f));
    }
    _save();
    notifyListeners();
}

void AppState::moveFocusPoint(const QString& sceneId, const QString& cueId, const QString& pointId, double x,
                              double y) {
    // Only the position changes; colour and id stay. An unknown cue or point id moves nothing.
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId))
        for (FocusPoint& f : c->focusPoints)
            if (f.id == pointId) {
                f.x = x;
                f.y = y;
                break;
            }
    _save();
    notifyListeners();
}

void AppState::deleteFocusPoint(const QString& sceneId, const QString& cueId, const QString& pointId) {
    // An id that matches no point leaves the list as it is.
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId))
        c->focusPoints.removeIf([&](const FocusPoint& f) { return f.id == pointId; });
    _save();
    notifyListeners();
}

void AppState::clearFocusPoints(const QString& sceneId, const QString& cueId) {
    if (Cue* c = cueIn(currentProduction(), sceneId, cueId)) c->focusPoints.clear();
    _save();
    notifyListeners();
}

}  // namespace kulisso
