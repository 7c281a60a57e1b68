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

// Nothing when the target was handed over, else the text to show: "Datei nicht
// gefunden: " or "Konnte nicht geöffnet werden: " followed by the target (German in
// both languages).
using OeffnenFertig = std::function<void(std::optional<QString> fehler)>;

// A URL (a scheme, and not a drive path like "C:\") goes to the URL opener, then to
// "open"; a local path (made absolute) goes to "open", then to the URL opener as a file
// URI, then to "open" once more. `fertig` is called exactly once.
void openExternal(const QString& ziel, OeffnenFertig fertig = {});

// Asks the file manager (D-Bus org.freedesktop.FileManager1 ShowItems) to show the
// file selected, or else opens its folder. Every error is ignored.
void revealInFileManager(const QString& pfad);

// Whether a target counts as a URL by the rule above.
bool istUrlZiel(const QString& ziel);

// The URL opener in use (the toolkit's desktop services unless replaced; tests).
void setUrlOeffner(std::function<bool(const QUrl&)> oeffner);

}  // namespace kulisso
