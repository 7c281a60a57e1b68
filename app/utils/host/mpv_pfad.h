#pragma once
// Where the media-player library is looked for. A bundled build carries libmpv two
// folders above the executable; there the library is named through the environment
// variable LIBMPV_LIBRARY_PATH. Anywhere else (a Debian install, a build folder) the
// library is found the system's way and the environment stays as it is.

#include <QString>

#include <optional>

namespace kulisso {

// The bundled library beside the running executable, when there is one.
std::optional<QString> mpvPfad();
// Sets LIBMPV_LIBRARY_PATH to `mpvPfad()` when there is one.
void mpvPfadFestlegen();
// Sets LIBMPV_LIBRARY_PATH to `pfad`, replacing a value; whether that succeeded.
bool setzeUmgebung(const QString& pfad);

}  // namespace kulisso
