#pragma once
// The working roles of this computer ("inspizienz", "regie", "licht", "ton", "video",
// "technik", "requisite", "kostuem", "alles") and what follows from them.

#include <QString>

#include <optional>

namespace kulisso {

// The department a working role works in: "licht" → "licht", "ton" → "audio",
// "video" → "video", "technik" → "technik", "requisite" → "requisiten",
// "kostuem" → "sonstige"; none for "inspizienz", "regie", "alles" and any other id.
std::optional<QString> gewerkDerRolle(const QString& rolle);

}  // namespace kulisso
