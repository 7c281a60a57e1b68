#pragma once
// The working roles of this computer ("inspizienz", "regie", "licht", "ton", "video",
// "technik", "requisite", "kostuem", "alles") and what follows from them.

#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

// The department a working role works in: "licht" → "licht", "ton" → "audio",
// "video" → "video", "technik" → "technik", "requisite" → "requisiten",
// "kostuem" → "sonstige"; none for "inspizienz", "regie", "alles" and any other id.
std::optional<QString> gewerkDerRolle(const QString& rolle);
// The role's own pages as tab ids, in the order its tour shows them; empty for
// "alles" and any other id.
QStringList seitenDerRolle(const QString& rolle);
// The nine role ids in the order of the welcome tiles.
const QStringList& arbeitsRollenIds();

}  // namespace kulisso
