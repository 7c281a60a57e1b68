#pragma once
// Reading a file a user picked for an import, bounded before anything is allocated:
// only a regular file is read, and one above the import's size bound is refused with
// a message that names the bound. A fifo or a device never blocks the reader: the file
// is opened without blocking and its type checked before the first read.
//
// Synchronous and free of shared state; the imports call it on a worker thread.

#include <QByteArray>
#include <QString>

namespace kulisso {

// The whole content of the file at `pfad` (links followed: the user's own file). Raises
// UnlesbarFehler (both languages) for a path that cannot be opened, is no regular file,
// or holds more than `hoechstens` bytes, also when it grows past them while it is read.
QByteArray eingabeDateiLesen(const QString& pfad, qint64 hoechstens);

// Raises UnlesbarFehler once the program has begun to quit: a worker reading an import
// calls it between its steps (from its progress report), so quitting never waits for
// the rest of a large file.
void eingabeAbbruchPruefen();

// The bound as the messages name it: "64 MB", "16 KB".
QString eingabeGrenzeText(qint64 bytes);

}  // namespace kulisso
