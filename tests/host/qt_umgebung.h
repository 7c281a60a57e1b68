#pragma once
// Helpers shared by the host tests: one QApplication for the test binary, and waiting
// for a channel answer on the event loop.

#include "utils/host/kanal.h"
#include "gemeinsam/warten.h"

#include <QApplication>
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

}  // namespace kulisso::test
