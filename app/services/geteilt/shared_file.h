#pragma once
// The shared production file in a server folder: the lock that lets one computer at a
// time write it, its atomic replacement, reading it with a guard against a file that is
// there but unreadable, the merged save under the lock, the role claims kept in the
// file and the change stamp by which other computers notice a new version.
//
// Every call here blocks on the file system (a NAS may take seconds or hang): callers
// run them on a worker thread, never on the UI thread. Nothing here keeps state
// between calls but the random generator of the lock tokens and the rename seam.
//
// Files beside a shared file P: P + ".sperre" (the lock, present only while a computer
// writes P), P + ".tmp-" + microseconds (a write in progress), P + ".medien" (media).

#include "models/json_lesen.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace kulisso {

// A failure of the shared file, with the message for the user in the process language.
class SharedFehler : public std::runtime_error {
public:
    enum class Art { Unerreichbar, Belegt, SperreVerloren, Unlesbar, Datei };
    SharedFehler(Art art, const QString& text) : std::runtime_error(text.toStdString()), m_art(art), m_text(text) {}
    Art art() const { return m_art; }
    const QString& text() const { return m_text; }

    static SharedFehler unerreichbar(const QString& ordner);
    static SharedFehler belegt();
    static SharedFehler sperreVerloren();
    static SharedFehler unlesbar();

private:
    Art m_art;
    QString m_text;
};

// A held lock: the lock file and the token written into it.
class SharedSperre {
public:
    SharedSperre(QString datei, std::string token) : _datei(std::move(datei)), _token(std::move(token)) {}
    // Throws the lost-lock error unless the lock still belongs to this holder.
    void pruefe() const;
    // The lock file's content begins with the token; false when it cannot be read.
    bool _istMeine() const;
    const QString& datei() const { return _datei; }
    const std::string& token() const { return _token; }

private:
    QString _datei;
    std::string _token;
};

class SharedFile {
public:
    static constexpr std::chrono::milliseconds sperreHerzschlag{3000};
    static constexpr std::chrono::milliseconds sperreVeraltetNach{15000};
    static constexpr std::chrono::milliseconds sperreWarteHoechstens{25000};
    // A claim on a role counts this long.
    static constexpr qint64 anspruchGiltMs = 1800000;

    static QString sperrPfad(const QString& pfad) { return pfad + QStringLiteral(".sperre"); }

    // Takes the lock of the shared file (waiting up to 25 s, deleting a lock seen
    // unchanged for over 15 s on the monotonic clock), runs `aktion` while a heartbeat
    // thread rewrites the lock every 3 s, then releases the lock (only when it is still
    // ours) and returns the action's result or rethrows its error.
    static Json mitSperre(const QString& pfad, const std::function<Json(const SharedSperre&)>& aktion);

    // Writes the map (two-space indentation) to P + ".tmp-" + micros, fsynced, awaits
    // `vorUmbenennen`, then renames it over P. When that rename fails, the old P is moved
    // aside under a unique name, the rename repeated and the moved copy deleted; if the
    // repeat fails too, the old P is moved back. A failure removes the temporary file.
    static void writeAtomic(const QString& pfad, const Json& map, const std::function<void()>& vorUmbenennen = {});

    // The production map of the file, or nothing (missing, blank, not JSON, nested
    // deeper than 512 levels, not a map, unreadable). Media paths in it are reduced to
    // media names, and a "textbookPdfFile" that is not a bare media name is dropped: a
    // path written into the file by anyone never makes this computer read or send it.
    static std::optional<Json> read(const QString& pfad);
    // Throws the unreadable-file error when nothing was read although the file exists.
    static void _guardReadable(const QString& pfad, const std::optional<Json>& gelesen);

    // Under the lock: read and guard the file, merge the local production into it for
    // the role (the local one itself when there is no file), add the claims, write.
    static Json saveMerged(const Json* baseline, const Json& claim, const QString& role, const Json& local,
                           const QString& pfad);
    static Json saveMergedMaster(const Json& baseline, const Json& claim, const Json& local, const QString& pfad);
    static void _applyClaim(Json& result, const std::optional<Json>& gelesen, const QString& role, const Json& claim);

    // "<mtime in µs>:<size>", or nothing when the file is missing or cannot be examined.
    static std::optional<QString> changeStamp(const QString& pfad);

    // ---- The media folder P + ".medien" ----------------------------------------------
    // Each media file N in it has a sidecar "." + N + ".inhalt" ({"sha256", "von"}: its
    // digest and the machine id of the computer that put it there). Copies arrive under
    // N + ".teil-" + micros and are renamed into place, so no reader sees half a file.

    static QString mediaDir(const QString& pfad) { return pfad + QStringLiteral(".medien"); }
    // Places the local file in the media folder under its name, or under "name (1)" ...
    // "name (49)" when another computer's different file holds the name. Gives the name
    // used, or nothing (no local file, no server folder, all names taken, any error).
    static std::optional<QString> pushMedia(const QString& pfad, const QString& name, const QString& lokal,
                                            const QString& machineId, bool vomServer);
    // Copies the media folder's file of that name to `lokal` unless the local copy is
    // already that version; true when a copy was made.
    static bool pullMedia(const QString& pfad, const QString& name, const QString& lokal);
    // SHA-256 of the file as 64 lower-case hex digits, remembered per path while size
    // and modification time stay the same. Throws `SharedFehler` when unreadable.
    static QString fingerabdruck(const QString& datei);
    static QString _mitZaehler(const QString& name, int n);
    static QString joinPath(const QString& ordner, const QString& name);
    // Copies `quelle` to `ziel` through a ".teil-" name and the safe replacement.
    static void _legeAb(const QString& quelle, const QString& ziel);

    // The rename the writes use; tests put a failing one in. Thread-safe to call.
    using Umbenenner = std::function<int(const char* von, const char* nach)>;
    static void setzeUmbenenner(Umbenenner u);
};

// Every value under "filePath", "photoPath" or "file" at any depth that is a non-empty
// text becomes its media name (the last path part, cleaned for a file name).
void medienPfadeZuNamen(Json& map);
// The last part of a path after "/" or "\", cleaned by `erlaubterDateiname`.
QString medienNameVon(const QString& pfad);

}  // namespace kulisso
