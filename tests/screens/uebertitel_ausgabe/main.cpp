// Two screens of the offscreen platform (a 1280 × 800 operator screen and a 1920 × 1080
// projector), then the application object and the tests.

#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char** argv) {
    const QString pfad = QDir::tempPath() + QStringLiteral("/kulisso-ua-test-%1.json").arg(::getpid());
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens":[
 {"name":"Regie","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
 {"name":"Beamer","x":1280,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + pfad).toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("KulissoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ua-%1").arg(::getpid()));
    QApplication app(argc, argv);
    kulisso::AppTheme::schriftenLaden();
    ::testing::InitGoogleTest(&argc, argv);
    const int ergebnis = RUN_ALL_TESTS();
    // The workers the tests started stop while the application object stands.
    kulisso::abschliessen();
    QFile::remove(pfad);
    return ergebnis;
}
