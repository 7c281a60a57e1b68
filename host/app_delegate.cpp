/*
 * Hands local file paths from the desktop to the file opener, then raises the main window.
 */
#include "app_delegate.h"

#include "datei_oeffner.h"
#include "main_window.h"

#include <QApplication>

namespace kulisso {

AppDelegate::AppDelegate(DateiOeffner& dateien, QObject* parent)
    : QObject(parent), dateien_(dateien) {
    // The program ends with its last window: closing the main window ends it.
    QApplication::setQuitOnLastWindowClosed(true);
}

void AppDelegate::oeffneUrls(const QList<QUrl>& urls) {
    QStringList pfade;
    for (const QUrl& url : urls)
        if (url.isLocalFile()) pfade.append(url.toLocalFile());
    dateien_.oeffne(pfade);
    nachVorn();
}

void AppDelegate::nachVorn() {
    // The main window is found by its type among the top-level widgets; while there is none,
    // nothing happens.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* fenster = qobject_cast<MainWindow*>(w);
        if (!fenster) continue;
        // Clears just the minimised flag, so a maximised window comes back maximised.
        if (fenster->isMinimized())
            fenster->setWindowState(fenster->windowState() & ~Qt::WindowMinimized);
        fenster->show();
        fenster->raise();
        fenster->activateWindow();
        return;
    }
}

}  // namespace kulisso
