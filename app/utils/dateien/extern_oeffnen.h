#pragma once
// Handing a link or a file to the system, and showing a file in the file manager.
//
// "open" is `xdg-open`, always started directly with its argument list (never through
// a shell), so no character of a path or address is ever interpreted. Both functions
// return at once and never block the GUI thread; the outcome comes later on it.

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kulisso {

// Why a target could not be handed to the desktop.
struct OeffnenFehler {
    // A local file that is not there (else: nothing took it).
    bool fehlt = false;
    // The target as given (trimmed), and for a local path its absolute form.
    QString gegeben;
    QString pfad;
    // "Datei nicht gefunden: " or "Konnte nicht geöffnet werden: " followed by the target
    // as given (German in both languages; the user is told in the window's language by
    // views/desktop_oeffnen).
    QString text() const;
};

// Nothing when the target was handed over, else why not.
using OeffnenFertig = std::function<void(std::optional<OeffnenFehler> fehler)>;

// A URL (a scheme, and not a drive path like "C:\") or a local path (made absolute) goes
// to "open", whose exit code tells whether something took it. Only when "open" cannot be
// started at all does the target go to the URL opener (a path as a file URI). The URL
// opener is not asked after "open" failed: it starts "open" once more without waiting,
// and its "started" would report a failure as success. `fertig` is called exactly once.
void openExternal(const QString& ziel, OeffnenFertig fertig = {});

// Asks the file manager (D-Bus org.freedesktop.FileManager1 ShowItems) to show the
// file selected, or else opens its folder with "open"; `fertig` (once) tells when
// neither worked.
void revealInFileManager(const QString& pfad, OeffnenFertig fertig = {});

// Whether a target counts as a URL by the rule above.
bool istUrlZiel(const QString& ziel);

// The URL opener in use (the toolkit's desktop services unless replaced; tests).
void setUrlOeffner(std::function<bool(const QUrl&)> oeffner);

}  // namespace kulisso
