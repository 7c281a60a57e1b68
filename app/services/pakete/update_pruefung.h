#pragma once
// Looking for a newer Kulisso and installing only the verified download.
//
// The update address is fixed when Kulisso is built (KULISSO_UPDATE_URL); it answers a
// GET with a JSON manifest of the published versions, newest first, each with its
// download address and the SHA-256 of that download. Nothing is downloaded here: the
// user's browser does that. When the user then picks the downloaded file, it is opened
// (a ".deb" installer) or put in place of the running installation (a program folder
// holding bin/ and lib/) only when its digest is the one in the manifest.
//
// Program folder digest. A folder has no single byte stream, so its published digest
// is the SHA-256 of a listing of everything in it, sorted by relative path (UTF-8,
// byte order, "/" between segments), one line per entry:
//     "d " path "\n"                         a folder
//     "f " sha256-of-bytes " " path "\n"      a file ("x " instead of "f " when the
//                                              owner may execute it)
//     "l " link-text " " path "\n"            a symbolic link, not followed
// Any other kind of entry (device, fifo, socket) makes the folder unacceptable.
//
// Threads: `checkForUpdate` must be called on a thread with an event loop (the GUI
// thread); the request runs there, the answer is parsed on a worker of Qt's global
// pool, which completes the future (watch it with a context object). The other functions are synchronous; the
// opener is called on the calling thread and must be the GUI thread for the system's.

#include "models/json_lesen.h"
#include "utils/dateien/datei_sicher.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace kulisso {

// One published version. Every member is read as text: missing or null gives "",
// another value its JSON text.
struct UpdateInfo {
    QString version;
    QString notes;
    QString url;
    QString datum;
    QString sha256;
    static UpdateInfo ausJson(const Json& j);
    bool operator==(const UpdateInfo&) const = default;
};

struct UpdateNotConfigured {};
struct UpdateUpToDate {
    QList<UpdateInfo> versionen;  // newest first
};
struct UpdateAvailable {
    UpdateInfo angeboten;
    QList<UpdateInfo> versionen;  // newest first
};
struct UpdateError {
    QString meldung;
};
using UpdateResult = std::variant<UpdateNotConfigured, UpdateUpToDate, UpdateAvailable, UpdateError>;

enum class UpdateDatei { installationsprogramm, programmpaket, falsch };

// The address this build asks (trimmed; "" = the check is not configured).
QString updateAdresse();

// What the check takes from the server. A manifest is a few kilobytes; the bounds stop
// an answer that never ends, whether it comes fast (gigabytes) or a byte at a time
// (each byte would restart the transfer's own idle timeout).
struct UpdateGrenzen {
    qint64 hoechstBytes = 1024 * 1024;  // the answer's body
    int gesamtMs = 30000;               // from the request to the last byte
};

// Asks `adresse` for the manifest and compares its offered version (the manifest's first
// usable one) with `laufend` ("1.0.0" when blank). The address must be https; plain http
// is accepted only for a loopback host. Never fails: problems are an UpdateError. A
// version whose download address is not one `downloadAdresseErlaubt` accepts comes with
// an empty `url`, so it is never offered for download.
QFuture<UpdateResult> checkForUpdate(const QString& laufend, const QString& adresse = updateAdresse(),
                                     const UpdateGrenzen& grenzen = {});

// A download address the desktop may be handed: https with a host, or plain http to a
// loopback host (a local test server). No file:, no script or other scheme.
bool downloadAdresseErlaubt(const QString& adresse);

// Below 0 when a is older, 0 when equal, above 0 when a is newer. Only the digits of each
// dot-separated piece before a "+" count; a missing piece is 0.
int compareVersions(const QString& a, const QString& b);

// Whether the update notice is due after start.
bool hinweisFaellig(bool an, bool vorstellungSichtbar, const QString& angeboten, const QString& zuletztGemeldet);

// What a picked file is: an installer (".exe"/".msi" on Windows, ".deb" elsewhere), a
// program folder (a folder holding bin/ and lib/), or neither.
UpdateDatei updateDateiArt(const QString& nameOderPfad, bool windows);

// The program runs from a store installation (then update offers are hidden).
bool ausDemStore(const QString& programmPfad);
bool ausDemStore();

// Hands an address or file to the desktop; true when it was accepted. The system's
// opener is given the target as one argument and never goes through a shell.
using Oeffner = std::function<bool(const QUrl&)>;
Oeffner systemOeffner();

// Hands only an address `downloadAdresseErlaubt` accepts to the opener; false otherwise.
bool openInBrowser(const QString& adresse, const Oeffner& oeffner = systemOeffner());

// The outcome of an installing step: done, or why not (a text for the user).
struct UpdateSchritt {
    bool ok = false;
    QString meldung;
};

// SHA-256 in hex of a file's bytes, or of a program folder (see above). Throws on an
// unreadable path or an unacceptable folder entry.
QString sha256Von(const QString& pfad);
// The digest test: `erwartet` is not blank and equals the item's digest ignoring case.
bool digestPasst(const QString& pfad, const QString& erwartet);

// Opens a picked installer with the desktop after the digest test.
UpdateSchritt openInstaller(const QString& pfad, const QString& erwartet, const Oeffner& oeffner = systemOeffner());

// The installation folder of the running program: the parent of the folder holding the
// executable, when that folder is "bin" and the parent also holds "lib".
std::optional<QString> currentAppBundlePath(const QString& programmPfad);
std::optional<QString> currentAppBundlePath();

// Copies a tree: folders, regular files with their permission bits, symbolic links as
// links. Anything else is refused. `nach` must not exist.
void kopiereBaum(const QString& von, const QString& nach);
using BaumKopierer = std::function<void(const QString&, const QString&)>;

// Exchanges two folders in one step; false where the file system does not offer it.
using OrdnerTauscher = std::function<bool(const QString&, const QString&)>;

// Puts the program folder `neu` in place of `ziel`: copies it to a hidden sibling of
// `ziel`, checks the copy (bin/ and lib/, digest `erwartet`), then exchanges the two in
// one step (`tauschen`), so that there is a program at `ziel` whenever the process dies;
// where the file system does not offer that, by two renames. Whatever fails, `ziel` is
// the old folder afterwards and no copy is left behind.
UpdateSchritt tauscheProgrammOrdner(const QString& neu, const QString& ziel, const QString& erwartet,
                                    const BaumKopierer& kopieren = kopiereBaum, const OrdnerTauscher& tauschen = tauscheAtomar);

// The whole installation of a picked program folder: digest test, swap of the running
// installation, then the new program is started 1.5 s later (the caller quits at once).
UpdateSchritt installAppBundleUpdate(const QString& pfad, const QString& erwartet);

// The text shown when a picked file fails the digest test.
QString digestAbgelehntText();

}  // namespace kulisso
