#pragma once
// Programs the tests start that scripts/deps installs (poppler's tools, qpdf, LibreOffice,
// curl, the keyring). A missing one fails the test: a skip or a left-out check would
// hide a missing install step and pass on a machine that never ran the check.

#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace kulisso::test {

// The program's path; empty, and the test failed, when it is not installed.
inline QString werkzeug(const char* name) {
    const QString pfad = QStandardPaths::findExecutable(QString::fromUtf8(name));
    EXPECT_FALSE(pfad.isEmpty()) << name << " is missing (scripts/deps --test)";
    return pfad;
}

}  // namespace kulisso::test
