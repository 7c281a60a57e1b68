// Cue numbers, cues made in bulk, cues taken over from other programs' files, and the
// roles a cue concerns.

#include "providers/app_state.h"
#include "providers/produktion_suche.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/cues/cue_nummern.h"
#include "utils/cues/import_nummern.h"
#include "utils/rollen/cue_rollen.h"
#include "utils/cues/reihenfolge.h"

#include <QRegularExpression>

namespace kulisso {

// A number counts as taken only within its department, in whichever scene it stands; the same
// number in another department does not clash. Both sides go through trimmeText before comparing.
// An empty number is never taken, so several cues may go without one. Passing a cue's own id as
// ignoreCueId keeps it from clashing with itself.
bool AppState::isCueNumTaken(const QString& gewerk, const QString& num, const QString& ignoreCueId) const {
    const QString gesucht = trimmeText(num);
    if (gesucht.isEmpty()) return false;
    const Production* p = currentProduction();
    if (!p) return false;
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues)
            if (c.id != ignoreCueId && c.gewerk == gewerk && trimmeText(c.num) == gesucht) return true;
    return false;
}

// Numbers are gathered over the scenes of the whole production, not just the current one, because
// isCueNumTaken compares across scenes too.
int AppState::nextCueNumForGewerk(const QString& gewerk) const {
    const Production* p = currentProduction();
    if (!p) return 1;
    QStringList nummern;
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues)
            if (c.gewerk == gewerk) nummern.append(c.num);
    return naechsteFreieNummer(nummern).toInt();
}

void AppState::addCuesBulk(int count, const QString& sceneId, std::optional<double> first) {
    Production* p = currentProduction();
    if (!p || count <= 0) return;
    const QString g = activeGewerk;
    if (!canEditGewerk()) {
        _denyGewerk(g);
        return;
    }
    Scene* s = szeneMitId(p, sceneId);
    if (!s) return;
    // The whole run of numbers is worked out before the first cue is appended, so the planning
    // sees the production without any of the new cues.
    const QStringList nummern = bulkCueNummern(*p, g, s->id, count, first);
    QString letzte;
    for (const QString& n : nummern) {
        Cue c;
        c.gewerk = g;
        c.num = n;
        // Each visible section of the department starts with an empty entry, as in _freshCue;
        // hidden ones are left out. Custom sections are taken without a look at hidden.
        for (const Section& sec : p->sections)
            if (sec.gewerk == g && !sec.hidden) c.tagValues.insert(sec.id, {});
        for (const Section& sec : p->customSections)
            if (sec.gewerk == g) c.tagValues.insert(sec.id, {});
        // The id has to be read before the move on the next line empties the cue.
        letzte = c.id;
        s->cues.append(std::move(c));
    }
    currentCueId = letzte;
    _cuesGeaendertSichern({sceneId});
    // One call for the whole batch: a hint about a foreign department names the last cue made.
    _pruefeFremdesGewerk(g, sceneId, letzte);
}

// Returns how many cues were made; 0 means nothing changed, be it for want of a production, cues,
// write permission or the given scene.
int AppState::importCues(const QList<ImportedCue>& cues, const QString& gewerk, const QString& sceneTitle,
                         const std::optional<QString>& sceneId) {
    Production* p = currentProduction();
    if (!p || cues.isEmpty()) return 0;
    // Importing creates cues like any other cue operation: a reader may not.
    if (!_darfSchreiben()) {
        _denyGewerk(gewerk);
        return 0;
    }
    Scene* ziel = nullptr;
    if (!sceneId) {
        Scene neu;
        neu.title = sceneTitle.isEmpty() ? QStringLiteral("Import") : sceneTitle;
        p->scenes.append(std::move(neu));
        // The pointer is taken after the append, since growing the list may move its scenes. Later
        // steps add only to this scene's cues, so it stays valid.
        ziel = &p->scenes.last();
    } else {
        ziel = szeneMitId(p, *sceneId);
        if (!ziel) return 0;
    }
    // The numbering rule lives in one place, which the import dialog asks too.
    const QList<ImportNummer> plan = importNummernPlanen(*p, cues, gewerk);
    int hinzu = 0;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        const ImportedCue& ic = cues[i];
        // The plan runs parallel to the cues: entry i holds the department and number for cue i.
        const QString& g = plan[i].gewerk;
        const QString& num = plan[i].nummer;
        // With both parts present the notes read "text  ·  @ timecode"; with neither they stay
        // empty.
        QStringList teile;
        if (!ic.notes.trimmed().isEmpty()) teile << ic.notes.trimmed();
        if (ic.timeMs) teile << QStringLiteral("@ ") + ic.timecode();
        Cue c;
        c.gewerk = g;
        c.num = num;
        c.title = ic.label;
        c.status = defaultCueStatus;
        c.notes = teile.join(QStringLiteral("  ·  "));
        // Up 3 and down 5 end unlinked, up 3 and down 3 linked.
        c.fadeIn = ic.up;
        c.fadeOut = ic.down;
        c.fadeDelay = ic.delay;
        // Up and down times that differ are two fades: linked, a later In would set the
        // console's Out too. A cue without a down time fades down in its up time.
        c.fadeLinked = !ic.down || ic.up == ic.down;
        ziel->cues.append(std::move(c));
        ++hinzu;
    }
    if (hinzu > 0) {
        currentSceneId = ziel->id;
        _cuesGeaendertSichern({ziel->id});
    }
    return hinzu;
}

std::optional<QString> AppState::cueRolleNeu(const QString& sceneId, const QString& cueId, const QString& name) {
    const QString n = name.trimmed();
    Production* p = currentProduction();
    if (!p || n.isEmpty() || !cueIn(p, sceneId, cueId)) return std::nullopt;
    QString rolleId;
    // An existing role is reused when the names match apart from case and outer spaces: " hamlet"
    // finds "Hamlet" and makes no second role.
    for (const Role& r : p->roles)
        if (r.name.trimmed().toLower() == n.toLower()) {
            rolleId = r.id;
            break;
        }
    if (rolleId.isEmpty()) rolleId = AppStateTextbookOps::addRole(*this, n);
    // addRole changes the production, so production and cue are looked up again rather than used
    // through older pointers.
    p = currentProduction();
    Cue* c = cueIn(p, sceneId, cueId);
    if (!c) return rolleId;
    // The list cueRollen yields is written back whole, so the cue then carries its own list until
    // cueRollenZuruecksetzen drops it.
    QStringList rollen = cueRollen(*p, *c);
    if (!rollen.contains(rolleId)) rollen.append(rolleId);
    c->rollen = rollen;
    AppStateFixtureOps::etikettFolgenAbgleichen(*this);
    _save();
    notifyListeners();
    return rolleId;
}

void AppState::cueRolleUmschalten(const QString& sceneId, const QString& cueId, const QString& roleId) {
    Production* p = currentProduction();
    Cue* c = cueIn(p, sceneId, cueId);
    if (!c) return;
    QStringList rollen = cueRollen(*p, *c);
    if (rollen.contains(roleId)) rollen.removeAll(roleId);
    else rollen.append(roleId);
    // Removing the last role leaves an empty list that is still set, which differs from having no
    // list.
    c->rollen = rollen;
    AppStateFixtureOps::etikettFolgenAbgleichen(*this, {cueId});
    aendern(Aenderung::Cues, cueId);
    _save();
    notifyListeners();
}

void AppState::cueRollenZuruecksetzen(const QString& sceneId, const QString& cueId) {
    Cue* c = cueIn(currentProduction(), sceneId, cueId);
    // A cue without its own list has nothing to reset, so neither save nor notification follows.
    if (!c || !c->rollen) return;
    c->rollen.reset();
    AppStateFixtureOps::etikettFolgenAbgleichen(*this, {cueId});
    aendern(Aenderung::Cues, cueId);
    _save();
    notifyListeners();
}

}  // namespace kulisso
