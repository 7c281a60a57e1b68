// The kulisso executable: one instance per user, the main window with the host's native
// services, then the application library's entry point.

#include "instanz_wache.h"
#include "kulisso_anwendung.h"
#include "l10n/app_localizations.h"
#include "programm_lauf.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace kulisso;

int main(int argc, char** argv) {
    KulissoAnwendung qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    QApplication::setApplicationVersion(QStringLiteral(KULISSO_VERSION));
    // Ties the window to the installed desktop entry (icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("kulisso"));
    const QStringList argumente = QApplication::arguments().mid(1);

    // Another instance running: it opens our files and shows its window; we are done.
    InstanzWache wache;
    switch (wache.beanspruchen(InstanzWache::alsUrls(argumente, QDir::currentPath()))) {
    case InstanzWache::Ergebnis::Uebergeben:
        return 0;
    case InstanzWache::Ergebnis::KeineAntwort:
        std::fprintf(stderr, "%s\n",
                     qPrintable(tr2(QStringLiteral("Kulisso läuft bereits, antwortet aber nicht."),
                                    QStringLiteral("Kulisso is already running but does not answer."))));
        return 1;
    case InstanzWache::Ergebnis::Erste:
        break;
    }

    return programmLaufen(argumente, wache);
}
