// Operations on the rehearsal notes of the current production. The notes keep the
// order in which they were added; nothing here reorders them. The single-field
// operations tell the rehearsal screen (and through it a live session) which note
// changed, before the save step, so the message carries the note as it now stands.

#include "providers/app_state.h"
#include "providers/proben/notiz_entwurf.h"

#include <QDateTime>

namespace kulisso {

namespace {

RehearsalNote* notizMitId(Production* p, const QString& id) {
    if (!p) return nullptr;
    for (RehearsalNote& n : p->rehearsalNotes)
        if (n.id == id) return &n;
    return nullptr;
}

// A blank text is no value: the screens would show an empty chip for it.
std::optional<QString> getrimmtOderNichts(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    const QString t = v->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Box key of a production's note typed and not yet added: this followed by its id. The
// key alone holds the one draft kept before drafts belonged to a production.
const QString kNotizEntwurfSchluessel = QStringLiteral("rehearsalNoteDraft");

QString entwurfText(const AppState& s, const QString& schluessel) {
    const QuelmValue wert = s._boxWert(schluessel);
    const QuelmText* text = wert.getIf<QuelmText>();
    return text ? text->toQString() : QString();
}

}  // namespace

QString notizEntwurf(AppState& s, const QString& produktionId) {
    if (!s.boxReady || produktionId.isEmpty()) return {};
    const QString eigener = entwurfText(s, kNotizEntwurfSchluessel + u'_' + produktionId);
    if (!eigener.isEmpty()) return eigener;
    const QString alt = entwurfText(s, kNotizEntwurfSchluessel);
    if (alt.isEmpty()) return {};
    // Written for one production, the one open at the next start: it becomes its own.
    notizEntwurfSetzen(s, produktionId, alt);
    s._put(kNotizEntwurfSchluessel, QuelmValue());
    return alt;
}

void notizEntwurfSetzen(AppState& s, const QString& produktionId, const QString& text) {
    if (!s.boxReady || produktionId.isEmpty()) return;
    const QString schluessel = kNotizEntwurfSchluessel + u'_' + produktionId;
    if (text.isEmpty()) s._put(schluessel, QuelmValue());
    else s._put(schluessel, text);
}

QString AppState::_erledigtAmText(const QDateTime& zeit) {
    return zeit.toString(QStringLiteral("dd.MM. HH:mm"));
}

void AppState::addRehearsalNote(const RehearsalNote& note) {
    if (Production* p = currentProduction()) p->rehearsalNotes.append(note);
    _save();
    aendern(Aenderung::Notizen);
    notifyListeners();
}

void AppState::editRehearsalNote(const RehearsalNote& note) {
    Production* p = currentProduction();
    if (!p) return;
    if (RehearsalNote* alt = notizMitId(p, note.id)) *alt = note;
    else p->rehearsalNotes.append(note);
    _save();
    aendern(Aenderung::Notizen);
    notifyListeners();
}

void AppState::deleteRehearsalNote(const QString& id) {
    if (Production* p = currentProduction())
        p->rehearsalNotes.removeIf([&](const RehearsalNote& n) { return n.id == id; });
    _save();
    aendern(Aenderung::Notizen);
    notifyListeners();
}

namespace {

// The common tail of the single-field operations: report, save, notify.
void meldenUndSpeichern(AppState& s, const QString& id) {
    if (s.onRehearsalNoteChanged) s.onRehearsalNoteChanged(id);
    s._save();
    s.aendern(Aenderung::Notizen, id);
    s.notifyListeners();
}

}  // namespace

void AppState::updateRehearsalNote(const QString& id, int64_t elapsedMs, const QString& text,
                                   const QString& timestamp) {
    if (RehearsalNote* n = notizMitId(currentProduction(), id)) {
        n->text = text;
        n->timestamp = timestamp;
        n->elapsedMs = elapsedMs;
    }
    meldenUndSpeichern(*this, id);
}

void AppState::setRehearsalNotePhoto(const QString& id, const std::optional<QString>& photoPath) {
    if (RehearsalNote* n = notizMitId(currentProduction(), id)) n->photoPath = getrimmtOderNichts(photoPath);
    meldenUndSpeichern(*this, id);
}

void AppState::setRehearsalNoteAssignee(const QString& id, const std::optional<QString>& assignee) {
    if (RehearsalNote* n = notizMitId(currentProduction(), id)) n->assignee = getrimmtOderNichts(assignee);
    meldenUndSpeichern(*this, id);
}

void AppState::toggleRehearsalNoteRole(const QString& id, const QString& roleId) {
    RehearsalNote* n = notizMitId(currentProduction(), id);
    if (!n) return;
    const qsizetype i = n->roleIds.indexOf(roleId);
    if (i >= 0) n->roleIds.removeAt(i);
    else n->roleIds.append(roleId);
    meldenUndSpeichern(*this, id);
}

void AppState::rehearsalNoteZuweisungLoeschen(const QString& id) {
    RehearsalNote* n = notizMitId(currentProduction(), id);
    if (!n) return;
    n->assignee.reset();
    n->roleIds.clear();
    meldenUndSpeichern(*this, id);
}

void AppState::setRehearsalNoteCue(const QString& id, const std::optional<QString>& sceneId,
                                   const std::optional<QString>& cueId) {
    if (RehearsalNote* n = notizMitId(currentProduction(), id)) {
        n->sceneId = sceneId;
        n->cueId = cueId;
    }
    meldenUndSpeichern(*this, id);
}

void AppState::toggleRehearsalNoteDone(const QString& id) {
    if (RehearsalNote* n = notizMitId(currentProduction(), id)) {
        n->done = !n->done;
        if (n->done) {
            n->doneAt = _erledigtAmText(QDateTime::currentDateTime());
            n->doneBy = n->assignee;
        } else {
            n->doneAt.reset();
            n->doneBy.reset();
        }
    }
    meldenUndSpeichern(*this, id);
}

}  // namespace kulisso
