#pragma once
// Reading a picture whose path comes from outside (a show file, another computer of the
// live session): only a regular file, opened without blocking, up to a size bound, and
// only when its bytes decode as an image. A FIFO, a device, a folder, an oversized or a
// broken file is "missing": nothing here can hang or flood the caller.
//
// Synchronous and thread-safe; callers on the user-interface loop run it on a worker.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kulisso {

inline constexpr qint64 kBildHoechstBytes = 32LL * 1024 * 1024;

// The file's bytes, or none when it is not a readable regular file of at most
// `hoechstens` bytes that decodes as an image.
std::optional<QByteArray> leseBildDatei(const QString& pfad, qint64 hoechstens = kBildHoechstBytes);

}  // namespace kulisso
