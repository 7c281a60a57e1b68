#pragma once
// Helpers shared by the host tests: one QApplication for the test binary, waiting for a
// channel answer on the event loop, and the environment of a run of the program in a
// home of its own.

#include "utils/host/kanal.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kulisso::test {

inline void qtStarten() {
    static int argc = 1;
    static char name[] = "test_host";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Calls and runs the loop until the answer is there (at most `fristMs`).
inline std::optional<KanalAntwort> rufeUndWarte(Bote& bote, const QString& kanal,
                                                const QString& methode,
                                                const QVariant& argumente = {}, int fristMs = 30000) {
    QObject kontext;  // drops a late answer once this function has returned
    std::optional<KanalAntwort> antwort;
    bote.rufe(kanal, methode, argumente, &kontext,
              [&antwort](const KanalAntwort& a) { antwort = a; });
    (void)warteBis([&] { return antwort.has_value(); }, fristMs);
    return antwort;
}

// The environment of a run of the program (or of a test's child that runs it) whose every
// folder lies in `zuhause`: the home, the XDG folders and a private runtime folder, so it
// meets no user's data, settings or running instance. Its window is offscreen.
inline QProcessEnvironment programmUmgebung(const QString& zuhause) {
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    const QDir d(zuhause);
    u.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    u.insert(QStringLiteral("HOME"), zuhause);
    u.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
    u.insert(QStringLiteral("XDG_DATA_HOME"), d.filePath(QStringLiteral("data")));
    u.insert(QStringLiteral("XDG_CACHE_HOME"), d.filePath(QStringLiteral("cache")));
    const QString laufzeit = d.filePath(QStringLiteral("laufzeit"));
    QDir().mkpath(laufzeit);
    QFile::setPermissions(laufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    u.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
    return u;
}

}  // namespace kulisso::test
