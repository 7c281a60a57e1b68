#pragma once
// The application library's entry point, run by the host.
//
// The host (the kulisso executable) owns the process, the QApplication, the main window
// and both ends of the named channels. At start it opens the main window, binds its
// native services to their channels on its own end ("kulisso/dateien" for show files
// opened from the desktop; the surtitle outputs and the PDF text reader follow), and
// then calls `kulissoMain` once, before it enters the event loop. From then on the
// application speaks to the host only through `bote`.
//
// `kulissoMain` returns at once: whatever it starts runs on the event loop afterwards.
// It fills `ansicht`, the main window's content area (a widget with an empty vertical
// layout without margins), with its root view. Everything in `KulissoHost` lives until
// the event loop has ended.

#include <QStringList>

class QWidget;

namespace kulisso {

class Bote;

struct KulissoHost {
    // The process's command-line arguments without the program name, as QApplication
    // left them (its own options removed).
    QStringList argumente;
    // The application's end of the named channels to the host.
    Bote& bote;
    // The main window's content area.
    QWidget& ansicht;
};

void kulissoMain(KulissoHost& host);

// The second entry point: one surtitle output window's application. The host calls it
// once per output with that output's end of "kulisso/ausgabe_fenster" and the output's
// content area (a widget with an empty vertical layout); false when it could not start.
bool uebertitelAusgabe(Bote& bote, QWidget& flaeche);

}  // namespace kulisso
