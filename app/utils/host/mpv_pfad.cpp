/*
 * Derives the path of the bundled libmpv from the executable's location and, when a file is there,
 * names it in the process environment. Nothing here loads the library, so the variable must be set
 * before its reader looks.
 */
#include "utils/host/mpv_pfad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace kulisso {

std::optional<QString> mpvPfad() {
    try {
        const QString programm = QCoreApplication::applicationFilePath();
        if (programm.isEmpty()) return std::nullopt;
        QDir inhalt = QFileInfo(programm).absoluteDir();  // the executable's folder
        if (!inhalt.cdUp()) return std::nullopt;           // the bundle's contents folder
        // For /A.app/Contents/MacOS/x this gives
        // /A.app/Contents/Frameworks/Mpv.framework/Versions/A/Mpv.
        const QString pfad = inhalt.absolutePath() + QStringLiteral("/Frameworks/Mpv.framework/Versions/A/Mpv");
        if (QFileInfo(pfad).isFile()) return pfad;
    } catch (...) {
    }
    return std::nullopt;
}

void mpvPfadFestlegen() {
    if (const auto pfad = mpvPfad()) setzeUmgebung(*pfad);
}

bool setzeUmgebung(const QString& pfad) {
    try {
        return ::setenv("LIBMPV_LIBRARY_PATH", QFile::encodeName(pfad).constData(), 1) == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace kulisso
