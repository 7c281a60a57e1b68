#pragma once
// The desktop's own opener finding nothing to open a file or page with: an "xdg-open" first
// on PATH that says so and exits 3, as xdg-open does then, while an object of this stands.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kulisso::test {

class OeffnerScheitert {
public:
    OeffnerScheitert() : alterPfad_(qgetenv("PATH")) {
        QFile skript(bin_.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(skript.open(QIODevice::WriteOnly));
        skript.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
        skript.close();
        skript.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin_.path().toLocal8Bit() + ':' + alterPfad_);
    }
    ~OeffnerScheitert() { qputenv("PATH", alterPfad_); }
    OeffnerScheitert(const OeffnerScheitert&) = delete;
    OeffnerScheitert& operator=(const OeffnerScheitert&) = delete;

private:
    QTemporaryDir bin_;
    QByteArray alterPfad_;
};

}  // namespace kulisso::test
