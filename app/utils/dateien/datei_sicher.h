#pragma once
// File primitives for files that hold user data: nothing is ever half written, a
// replaced file is swapped in by rename after fsync (never removed first), and a
// copied file must be a regular file that the path itself names.
//
// All functions are synchronous and thread-safe (they share no state); they throw
// `DateiFehler` with the path and the system's reason.

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

#include <functional>
#include <stdexcept>

namespace kulisso {

class DateiFehler : public std::runtime_error {
public:
    explicit DateiFehler(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The largest file a copy takes: media, PDFs and boxes are far below it; a file the
// size of a disk image is refused with a message instead of filling the volume.
inline constexpr qint64 kKopieHoechstens = 2LL * 1024 * 1024 * 1024;
// What a copy leaves free on the target volume.
inline constexpr qint64 kKopieReserve = 64LL * 1024 * 1024;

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
// The same with the bytes in pieces, written in this order with as few calls as the
// system allows and never joined in memory first.
void schreibeAtomar(const QString& ziel, const std::vector<std::string_view>& stuecke);
// The same; a file of a megabyte or more goes to the device past the page cache in
// blocks cut to `ausrichtung` bytes (through the cache where the file system or the
// device refuses them, as it refuses blocks smaller than its own).
void schreibeAtomar(const QString& ziel, const std::vector<std::string_view>& stuecke, size_t ausrichtung);

// Copies `quelle` to `ziel` through `ziel` + ".teil-" + micros and a rename. The source
// is opened without following a symbolic link and must be a regular file, so a link, a
// device or a fifo is refused rather than read. The copy is fsynced before it replaces
// an older copy; a failure removes the ".teil-" file and leaves the older copy. The copy's
// mode is the source's, narrowed to 0644 and the umask, never wider; a source that
// others may not read gives a copy of at most 0600. Holes of a sparse source stay
// holes. A source above `hoechstens` bytes, or one that the target's volume has no
// room for, is refused before anything is written.
// `ersetze` puts the finished ".teil-" file in place (rename(2) when empty).
using Ersetzer = std::function<void(const QString& teil, const QString& ziel)>;
void kopiereRegulaereDatei(const QString& quelle, const QString& ziel, qint64 hoechstens = kKopieHoechstens,
                           const Ersetzer& ersetze = {});
// The same for the file `name` directly inside `ordner`: the folder is opened once and
// the file relative to it, so neither a link at the file nor a name with a path in it
// ("../", "a/b") reaches anything outside the folder.
void kopiereAusOrdner(const QString& ordner, const QString& name, const QString& ziel,
                      qint64 hoechstens = kKopieHoechstens, const Ersetzer& ersetze = {});
// The same, following links at the path: for the user's own files, which may well be
// links they made themselves.
void kopiereDateiFolgend(const QString& quelle, const QString& ziel, qint64 hoechstens = kKopieHoechstens,
                         const Ersetzer& ersetze = {});

// The whole content of `name` directly inside `ordner`, opened relative to the folder
// without following a link; throws `DateiFehler` for anything but a regular file there
// and for one above `hoechstens` bytes.
QByteArray liesAusOrdner(const QString& ordner, const QString& name, qint64 hoechstens);

// rename(2): within one volume, replacing a file at `nach`; throws on failure.
void verschiebe(const QString& von, const QString& nach);

// Renames `von` to `nach` only when nothing exists at `nach`; false when something
// does (then `von` is untouched). Throws on other failures.
bool benenneOhneUeberschreiben(const QString& von, const QString& nach);

// Exchanges what lies at `a` and at `b` (both there, on one volume) in one step, so that
// neither name is ever free: renameat2(2) with RENAME_EXCHANGE. False, both untouched,
// where the system or the file system does not offer it; throws on other failures.
bool tauscheAtomar(const QString& a, const QString& b);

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
