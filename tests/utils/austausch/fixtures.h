#pragma once
// The real files of other programs kept for the readers' tests.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

namespace kulisso::test {

// The bytes of tests/fixtures/cue_import/`name`; a missing file fails the test.
inline QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(KULISSO_FIXTURES "/cue_import/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

}  // namespace kulisso::test
