// Undo and redo over whole productions: JSON snapshots of the current production,
// taken 400 ms after the last edit. One undo list and one redo list for the whole
// program; every entry names its production, and only the entries of the current
// production at the end of a list can be reached.

#include "providers/app_state.h"
#include "providers/speicher_schreiber.h"

#include <utility>

namespace kulisso {

namespace {

// The entries of the production `id` at the end of `liste`.
int eintraegeAmEnde(const QList<UndoSnapshot>& liste, const QString& id) {
    int n = 0;
    for (auto it = liste.crbegin(); it != liste.crend() && it->id == id; ++it) ++n;
    return n;
}

UndoSnapshot schnappschuss(const Production& p) { return UndoSnapshot::von(p.id, produktionsText(p)); }

}  // namespace

void AppState::_pushUndo() {
    redoStack.clear();
    undoTimer.start();
}

void AppState::_pushUndoNow() {
    undoTimer.stop();
    // Snapshots still with the writer come first, in their order.
    if (m_undoUnterwegs > 0) _schreiberAbwarten();
    const Production* p = currentProduction();
    if (!p) return;
    UndoSnapshot s = schnappschuss(*p);
    s.aenderung = std::exchange(m_undoSeit, Aenderung());
    // A change that gave no notice is not described: the step may have changed anything.
    if (s.aenderung.leer()) s.aenderung = Aenderung::allesNeu();
    if (!undoStack.isEmpty() && undoStack.last().id == s.id && undoStack.last().json == s.json) return;
    undoStack.append(std::move(s));
    _undoGrenzen();
}

void AppState::_pushUndoImHintergrund() {
    undoTimer.stop();
    const Production* p = currentProduction();
    if (!p) return;
    // The same copy the store write hands over: an unchanged production is encoded once
    // for both.
    SchreibAuftrag a;
    a.undo = _stueckFuer(*p);
    ++m_undoUnterwegs;
    Aenderung seit = std::exchange(m_undoSeit, Aenderung());
    m_undoAenderungUnterwegs.append(seit.leer() ? Aenderung::allesNeu() : std::move(seit));
    _auftragGeben(a);
}

void AppState::_undoGrenzen() {
    while (undoStack.size() > kUndoMaxEintraege) undoStack.removeFirst();
    qint64 summe = 0;
    for (const UndoSnapshot& s : undoStack) summe += s.groesse;
    while (summe > kUndoMaxBytes && undoStack.size() >= 3) {
        summe -= undoStack.first().groesse;
        undoStack.removeFirst();
    }
}

void AppState::_flushPendingUndo() {
    if (m_undoUnterwegs > 0) _schreiberAbwarten();
    if (undoTimer.isActive()) _pushUndoNow();
}

void AppState::_undoAusgangsstand() {
    _flushPendingUndo();
    _pushUndoNow();
    _sperrStandMerken();
}

bool AppState::canUndo() const {
    const Production* p = currentProduction();
    if (!p) return false;
    const int n = eintraegeAmEnde(undoStack, p->id);
    return undoTimer.isActive() || m_undoUnterwegs > 0 ? n >= 1 : n >= 2;
}

bool AppState::canRedo() const {
    const Production* p = currentProduction();
    return p && !redoStack.isEmpty() && redoStack.last().id == p->id;
}

namespace {

// Puts `neu` in place of the current production and repairs a selection that no
// longer exists in it.
void ersetzen(AppState& s, Production neu) {
    const QString id = s.currentProduction()->id;
    for (Production& p : s.productions) {
        if (p.id == id) {
            p = std::move(neu);
            break;
        }
    }
    const Production* cur = s.currentProduction();
    if (s.currentSceneId) {
        const bool da = std::any_of(cur->scenes.begin(), cur->scenes.end(),
                                    [&](const Scene& sz) { return sz.id == *s.currentSceneId; });
        if (!da) {
            s.currentSceneId = cur->scenes.isEmpty() ? std::nullopt : std::optional<QString>(cur->scenes.first().id);
            s.currentCueId.reset();
        }
    }
    if (s.currentCueId) {
        bool da = false;
        for (const Scene& sz : cur->scenes)
            for (const Cue& c : sz.cues)
                if (c.id == *s.currentCueId) da = true;
        if (!da) s.currentCueId.reset();
    }
}

Production lesen(const UndoSnapshot& s) { return Production::fromJson(Json::parse(s.text())); }

}  // namespace

void AppState::undo() {
    if (nurAnsehen()) {
        _nurAnsehenMelden();
        return;
    }
    _flushPendingUndo();
    if (!canUndo()) return;
    // The step taken back changed what its entry says; going forward again changes the same.
    const Aenderung zurueck = undoStack.last().aenderung;
    UndoSnapshot vor = schnappschuss(*currentProduction());
    vor.aenderung = zurueck;
    redoStack.append(std::move(vor));
    undoStack.removeLast();
    ersetzen(*this, lesen(undoStack.last()));
    _zeigerAbleitungenVerwerfen();
    aendern(zurueck);
    aendern(Aenderung::Auswahl);
    _save(true);
    notifyListeners();
}

void AppState::redo() {
    if (nurAnsehen()) {
        _nurAnsehenMelden();
        return;
    }
    _flushPendingUndo();
    if (!canRedo()) return;
    const UndoSnapshot ziel = redoStack.takeLast();
    // The state before the redo, without the limits, so that undo finds it again; an
    // undo from there takes back what the redo changes.
    UndoSnapshot vor = schnappschuss(*currentProduction());
    vor.aenderung = ziel.aenderung;
    undoStack.append(std::move(vor));
    ersetzen(*this, lesen(ziel));
    _zeigerAbleitungenVerwerfen();
    aendern(ziel.aenderung);
    aendern(Aenderung::Auswahl);
    _save(true);
    notifyListeners();
}

}  // namespace kulisso
