#pragma once
// What a scene or cue dragged out of the sidebar carries: a map of texts that the
// prompt-book page, the prompt book as a list and the Audio Mark timeline read.
//
//   key        scene drag          cue drag
//   "type"     "scene"             "cue"
//   "sceneId"  the scene's id      the id of the cue's scene
//   "cueId"    (absent)            the cue's id
//   "cueNum"   (absent)            the cue's display number
//   "title"    the scene's title   the cue's title
//
// On the way it is one JSON object under the type `kZiehTyp`.

#include <QMap>
#include <QString>

class QMimeData;

namespace kulisso {

struct Scene;
struct Cue;

inline constexpr char kZiehTyp[] = "application/x-kulisso-ziehen";

QMap<QString, QString> szenenZiehDaten(const Scene& szene);
QMap<QString, QString> cueZiehDaten(const Scene& szene, const Cue& cue);

// The map as drag data (owned by the caller, as QDrag takes it).
QMimeData* alsMimeDaten(const QMap<QString, QString>& daten);
// The map back; empty when the data holds none.
QMap<QString, QString> ziehDatenLesen(const QMimeData* mime);

}  // namespace kulisso
