#pragma once
// File primitives for files that hold user data: nothing is ever half written, a
// replaced file is swapped in by rename after fsync (never removed first), and a
// copied file must be a regular file that the path itself names.
//
// All functions are synchronous and thread-safe (they share no state); they throw
// `DateiFehler` with the path and the system's reason.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace kulisso {

class DateiFehler : public std::runtime_error {
public:
    explicit DateiFehler(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Microseconds since 1970, for the names of temporary files beside their target.
qint64 jetztMikros();

// The path itself is a regular file; a symbolic link, a folder, a device, a socket or
// a fifo is not (nothing is followed at the last step of the path).
bool istRegulaereDatei(const QString& pfad);
// The path leads to a regular file, following symbolic links.
bool fuehrtZuRegulaererDatei(const QString& pfad);

// Writes `daten` to `ziel` + ".tmp-" + micros beside it (creating the parent folder),
// fsyncs it and renames it over `ziel`, then syncs the folder. On any failure the
// temporary file is removed and the previous `ziel` is untouched.
void schreibeAtomar(const QString& ziel, const QByteArray& daten);

// Copies `quelle` to `ziel` through `ziel` + ".teil-" + micros and a rename. The source
// is opened without following a symbolic link and must be a regular file, so a link, a
// device or a fifo is refused rather than read. The copy is fsynced before it replaces
// an older copy; a failure removes the ".teil-" file and leaves the older copy. The copy's
// mode is the source's, narrowed to 0644 and the umask, never wider.
void kopiereRegulaereDatei(const QString& quelle, const QString& ziel);

// rename(2): within one volume, replacing a file at `nach`; throws on failure.
void verschiebe(const QString& von, const QString& nach);

// Renames `von` to `nach` only when nothing exists at `nach`; false when something
// does (then `von` is untouched). Throws on other failures.
bool benenneOhneUeberschreiben(const QString& von, const QString& nach);

// fsync of a written file or of a folder (to make a rename in it durable).
void synchronisiere(const QString& pfad);

// Both regular files with the same bytes.
bool gleicherInhalt(const QString& a, const QString& b);

// The data folder and what Kulisso keeps in it (box, backups, crash log) hold the
// ensemble's contacts: private to the user. A folder is created with mode 0700 (its
// missing parents as usual); an existing one that belongs to this user loses every
// permission of group and others. False when the folder is not there afterwards.
bool legePrivatenOrdnerAn(const QString& ordner);
// A file of this user loses every permission of group and others; anything else (no
// file, a link, another owner) is left alone.
void machePrivat(const QString& datei);

// Removes a file; no error when it is already gone.
void entferneDateiStill(const QString& pfad);

}  // namespace kulisso
