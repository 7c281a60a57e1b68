// The state's timers need an application object; the tests run inside one.

#include "utils/host/abschluss.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int ergebnis = RUN_ALL_TESTS();
    // The workers the tests started stop while the application object stands.
    kulisso::abschliessen();
    return ergebnis;
}
