// Scenes, the selection of scene, cue and department, and the cue planner's sections.

#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/produktion_suche.h"

#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/cues/cue_nummern.h"

namespace kulisso {


// Appends a scene with one cue and selects both. Returns the new scene's id, or an empty string
// when the write right is lacking.
QString AppState::addScene(const std::optional<QString>& title) {
    Production& p = _produktionNoetig();
    // A new scene brings a new cue of the active department: a reader without the
    // write right must not make it.
    if (!_darfSchreiben()) {
        _denyGewerk(activeGewerk);
        return {};
    }
    Scene s;
    // Only an absent title is replaced: with four scenes present the new one is called "Szene 5".
    // A title given as empty stays empty.
    s.title = title.value_or(QStringLiteral("Szene ") + QString::number(p.scenes.size() + 1));
    // Computed before the append, so the production still holds just the older scenes.
    s.startNummer = naechsterSzenenStart(p);
    const QString id = s.id;
    p.scenes.append(std::move(s));
    // Taken after the append so that the cue goes into the stored scene and not into the
    // moved-from local one.
    Scene& neu = p.scenes.last();
    Cue c = _freshCue(p, neu, activeGewerk);
    // The id has to be read before the cue is moved into the list.
    currentCueId = c.id;
    neu.cues.append(std::move(c));
    currentSceneId = id;
    _save();
    notifyListeners();
    return id;
}

void AppState::updateScene(const QString& sceneId, const std::optional<QString>& title,
                           const std::optional<QString>& notes) {
    if (Scene* s = szeneMitId(currentProduction(), sceneId)) {
        if (title) s->title = *title;
        if (notes) s->notes = *notes;
    }
    _save();
    notifyListeners();
}

void AppState::deleteScene(const QString& sceneId) {
    _produktionNoetig();
    // Deleting a scene deletes the cues of every department in it.
    if (!_darfSchreiben()) {
        _denyGewerk(activeGewerk);
        return;
    }
    if (const Scene* s = szeneMitId(currentProduction(), sceneId)) {
        // The cue ids must be gathered while the scene still exists, because marks and references
        // may name a cue without naming the scene.
        QSet<QString> cueIds;
        for (const Cue& c : s->cues) cueIds.insert(c.id);
        // Ids are collected first and the marks removed in a second loop, so the list is not
        // changed while it is being walked.
        QStringList marken;
        for (const TextbookMarker& m : currentProduction()->textbookMarkers)
            if (m.sceneId == sceneId || cueIds.contains(m.cueId)) marken.append(m.id);
        for (const QString& id : marken) AppStateTextbookOps::removeTextbookMarker(*this, id);
        _verweiseAufCuesLoesen(cueIds);
    }
    Production& p = _produktionNoetig();
    p.scenes.removeIf([&](const Scene& s) { return s.id == sceneId; });
    // Plan entries, time markers and rehearsal notes outlive the scene and only lose their
    // reference to it.
    for (TimelineEntry& e : p.timePlan)
        if (e.sceneId == sceneId) e.sceneId.reset();
    for (TimeMarker& m : p.timeMarkers)
        if (m.sceneId == sceneId) m.sceneId.reset();
    for (RehearsalNote& n : p.rehearsalNotes)
        if (n.sceneId == sceneId) n.sceneId.reset();
    // The selection moves only if it was on the deleted scene: to the first one left, or to none.
    if (currentSceneId == sceneId) {
        if (p.scenes.isEmpty()) currentSceneId.reset();
        else currentSceneId = p.scenes.first().id;
        currentCueId.reset();
    }
    _totVerknuepfungenLoesen();
    _save();
    notifyListeners();
}

void AppState::selectScene(const QString& sceneId) {
    currentSceneId = sceneId;
    if (Scene* s = szeneMitId(currentProduction(), sceneId)) {
        // Picks the last cue of the list, where openSceneFirstCue picks the first. An empty list
        // leaves currentCueId as it was.
        const QList<Cue*> cues = gewerkCues(*s);
        if (!cues.isEmpty()) currentCueId = cues.last()->id;
    }
    notifyAuswahl();
}

void AppState::openSceneFirstCue(const QString& sceneId) {
    currentSceneId = sceneId;
    if (Scene* s = szeneMitId(currentProduction(), sceneId)) {
        const QList<Cue*> cues = gewerkCues(*s);
        if (!cues.isEmpty()) {
            currentCueId = cues.first()->id;
            // Besides selecting the cue, this sets planerFokusCueId, which selectScene leaves
            // alone.
            planerFokusCueId = cues.first()->id;
        }
    }
    notifyAuswahl();
}

// Returns how many cues really changed: with three cues, one of which already has the status, the
// result is 2. At 0 nothing is saved.
int AppState::setStatusForScene(const QString& sceneId, const QString& status) {
    if (!_darfSchreiben()) {
        _denyGewerk(activeGewerk);
        return 0;
    }
    Scene* s = szeneMitId(currentProduction(), sceneId);
    if (!s) return 0;
    int n = 0;
    for (Cue* c : gewerkCues(*s))
        if (c->status != status) {
            c->status = status;
            ++n;
        }
    if (n > 0) _cuesGeaendertSichern({sceneId});
    return n;
}

// A selected id that matches no scene falls back to the first scene, whereas no selection at all
// gives null even if scenes exist.
Scene* AppState::currentScene() {
    Production* p = currentProduction();
    if (!p || !currentSceneId) return nullptr;
    if (Scene* s = szeneMitId(p, *currentSceneId)) return s;
    return p->scenes.isEmpty() ? nullptr : &p->scenes.first();
}

void AppState::setActiveGewerk(const QString& gewerk) {
    // Unknown codes and the department already active are ignored, so the selected cue is not
    // cleared for nothing.
    if (!gewerkCodes().contains(gewerk) || gewerk == activeGewerk) return;
    activeGewerk = gewerk;
    currentCueId.reset();
    _put(QStringLiteral("activeGewerk"), QuelmValue(gewerk));
    notifyAuswahl();
}

// ---- Sections ----------------------------------------------------------------------------

void AppState::addCustomSection(const QString& label) {
    Production& p = _produktionNoetig();
    Section s;
    s.id = QStringLiteral("r") + neueId().left(8);
    s.label = label;
    s.gewerk = activeGewerk;
    p.customSections.append(std::move(s));
    _save();
    notifyListeners();
}

void AppState::deleteCustomSection(const QString& sectionId) {
    Production& p = _produktionNoetig();
    p.customSections.removeIf([&](const Section& s) { return s.id == sectionId; });
    // Cues hold their tags under the section id, so the values are removed in all scenes along
    // with the section.
    for (Scene& s : p.scenes)
        for (Cue& c : s.cues) c.tagValues.remove(sectionId);
    // The department-list entries those tags made must go with them, as after removing a tag.
    AppStateFixtureOps::etikettFolgenAbgleichen(*this);
    _save();
    notifyListeners();
}

void AppState::toggleSection(const QString& sectionId) {
    if (Production* p = currentProduction())
        for (Section& s : p->sections)
            if (s.id == sectionId) {
                s.hidden = !s.hidden;
                break;
            }
    _save();
    notifyListeners();
}

// Standard sections come first, then custom ones, each in stored order. The hidden flag is tested
// on standard sections only.
QList<Section> AppState::activeSections() const {
    const Production* p = currentProduction();
    if (!p) return {};
    QList<Section> l;
    for (const Section& s : p->sections)
        if (s.gewerk == activeGewerk && !s.hidden) l.append(s);
    for (const Section& s : p->customSections)
        if (s.gewerk == activeGewerk) l.append(s);
    return l;
}

}  // namespace kulisso
