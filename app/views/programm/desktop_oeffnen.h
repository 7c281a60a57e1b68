#pragma once
// Handing a file, a folder or an address to the desktop from a window: the one way every
// screen opens something outside the program. When nothing took it, the window says so
// in its language, naming what could not be opened and, for a file, the folder it lies
// in, so the user can open it by hand.

#include "utils/dateien/extern_oeffnen.h"

#include <QString>

#include <functional>

class QWidget;

namespace kulisso {

class AppLocalizations;

// Opens a file or an address (`openExternal`); a failure is told in a notice on the
// window of `kontext` (nothing is told when the window is gone by then). `fertig`, when
// given, learns whether it worked.
void desktopOeffnen(QWidget* kontext, const QString& ziel, std::function<void(bool ok)> fertig = {});

// Shows a file in the file manager, or its folder (`revealInFileManager`); a failure is
// told as above.
void desktopZeigen(QWidget* kontext, const QString& pfad);

// The text of a failure: what could not be opened and where the file lies.
QString desktopFehlerText(const OeffnenFehler& fehler, const AppLocalizations& t);

}  // namespace kulisso
