#include "programm_lauf.h"

#include "app_delegate.h"
#include "beenden_signale.h"
#include "datei_oeffner.h"
#include "instanz_wache.h"
#include "kulisso_main.h"
#include "main_window.h"
#include "services/medien/mpv_bibliothek.h"
#include "utils/host/abschluss.h"

#include <QApplication>

namespace kulisso {

int programmLaufen(const QStringList& argumente, InstanzWache& wache,
                   const std::function<void(MainWindow&)>& gestartet) {
    // From here on a SIGTERM (logout, kill) takes the same way out as closing the window.
    beendenBeiSignalen();

    AppDelegate delegat(DateiOeffner::shared());
    QObject::connect(&wache, &InstanzWache::urlsErhalten, &delegat, &AppDelegate::oeffneUrls);

    MainWindow fenster(DateiOeffner::shared());
    // The media library is opened beside the start, not when the first player is made.
    mpvBibliothekVorladen();

    // The files named on our own command line are the application's to queue.
    KulissoHost host{argumente, fenster.appBote(), fenster.ansicht()};
    kulissoMain(host);
    // What the start left queued (the state's first notices to the screens, their
    // rebuilds, the answers between the two sides) runs before the window is mapped:
    // queued ahead of the window's first expose, it kept a mapped window blank for as
    // long again as its first paint takes with a large show.
    QCoreApplication::sendPostedEvents();
    // Shown once what its first frame holds is built: the window goes on the screen with
    // that frame. Shown before, it stood there blank while the state read the current
    // production and the first screen was made (a third of a second with a large show).
    fenster.show();
    if (gestartet) gestartet(fenster);
    const int code = QApplication::exec();
    // The handlers of aboutToQuit have saved; now every worker stops, in order, while
    // the window and the application object still stand.
    abschliessen();
    return code;
}

}  // namespace kulisso
