#pragma once
// Questions about the time markers of the Audio Mark timeline and the entrance marks of
// the prompt book. Pure lookups over a production.

#include "models/production.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace kulisso {

// Whether the marker starts a scene on the timeline: a "scene" marker, or a "cue"
// marker without a cue (absent, not empty) that names a scene.
bool istSzenenZeitmarke(const TimeMarker& m);
// The scene the timeline shows at `ms`: that of the latest scene marker at or before
// it (the last of equal times; none or "" when it names none), else, without such a
// marker, the scene of the timeline entry playing then.
std::optional<QString> szeneImAudioMark(const Production& production, int64_t ms);
// Whether the prompt book holds an entrance mark of the role in the scene.
bool auftrittImBuch(const Production& production, const QString& roleId, const QString& sceneId);

// The prompt book's scene marks (type "scene" with a scene) by page, then height.
QList<const TextbookMarker*> szenenImBuch(const Production& production);
// The scene of a prompt-book mark: its own, else that of the last scene mark at or
// before it (same page: not lower); "" when there is none.
QString szeneImBuch(const QList<const TextbookMarker*>& szenenMarken, const TextbookMarker& marke);
// The scene of a time marker: its own, else the scene the timeline shows at its time.
std::optional<QString> szeneDerZeitmarke(const Production& production, const TimeMarker& marke);
// Whether a time marker marks the role entering in the scene.
bool auftrittImAudioMark(const Production& production, const QString& roleId, const QString& sceneId);

// Scene id -> ids of the roles on stage there, in the order they were added.
using RollenJeSzene = QHash<QString, QStringList>;
struct BuehnenLauf {
    RollenJeSzene rollen;
    // Role id -> positions of the scenes at which the role comes on stage anew.
    QHash<QString, QSet<int>> auftrittsBeginn;
};
// Who stands on stage in which scene, from the prompt book's entrances and exits (a
// role named by some exit is carried on to the following scenes until it leaves) with
// the roles' marks set by hand on top.
BuehnenLauf buehnenLauf(const Production& production);
RollenJeSzene rollenJeSzene(const Production& production);
// The roles' marks set by hand win: true puts the role on stage, false takes it off.
void buehneVonHand(const Production& production, RollenJeSzene& rollen);

}  // namespace kulisso
