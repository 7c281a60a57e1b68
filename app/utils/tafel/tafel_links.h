#pragma once
// Links of the whiteboard and the cost sheet: how a typed dealer link is stored, which
// links may be handed to the system, and the one function through which the whiteboard
// opens files and links (replaceable by tests).

#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

// A typed link as it is stored: trimmed, with "https://" in front when it has no scheme;
// empty for blanks.
QString kostenAdresse(const QString& text);
// Whether a dealer link may go to the system opener: http, https and mailto only. A
// link arrives with the production, also from other computers, so another scheme
// (file, a custom handler) is never opened from it.
bool haendlerLinkOeffenbar(const QString& link);

// What opens a path or a web address of the whiteboard and the cost sheet instead of
// the desktop (which tells of a failure itself): empty unless a test set it. `fertig`
// (may be empty) is told the outcome later: nothing when handed over, else the error.
using TafelOeffnerFertig = std::function<void(std::optional<QString> fehler)>;
using TafelOeffner = std::function<void(const QString& ziel, TafelOeffnerFertig fertig)>;
const TafelOeffner& tafelOeffnen();
// Sets it; an empty function goes back to the desktop.
void setTafelOeffnen(TafelOeffner oeffner);

}  // namespace kulisso
