// main() for test programs whose tests need an application object with widgets (and no
// other set-up).

#include "utils/host/abschluss.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int ergebnis = RUN_ALL_TESTS();
    // The workers the tests started stop while the application object stands.
    kulisso::abschliessen();
    return ergebnis;
}
