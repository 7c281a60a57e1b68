// One application object for the walk, with the program's own fonts.

#include "services/medien/media_player.h"
#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Listing the tests at build time runs this too, without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso-Test"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso-Test"));
    kulisso::AppTheme::schriftenLaden();
    // The walk opens the media timeline; nothing listens to it.
    kulisso::setTonAusgaben("null");
    ::testing::InitGoogleTest(&argc, argv);
    const int ergebnis = RUN_ALL_TESTS();
    kulisso::abschliessen();
    return ergebnis;
}
