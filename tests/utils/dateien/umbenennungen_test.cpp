// The journal of renames on its own: a record whose root is the nearest folder its steps
// share, down to the file system's own root.

#include "quelm/io/file_system.h"
#include "utils/dateien/umbenennungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// A folder moved to another one, its record left as a move leaves it until its caller's
// note is safe ("fertig"), then settled by a start: the start finishes it and tells where
// the folder lies now, in the paths the caller's note uses. The root is the folder the
// two lie in, or the file system's root (a production folder in an earlier folder root on
// another top-level folder moving under the present root).
TEST(Umbenennungen, JedeWurzelBisZumDateisystem) {
    for (const bool oberste : {false, true}) {
        SCOPED_TRACE(oberste ? "root /" : "root: the folder both lie in");
        QTemporaryDir t;
        ASSERT_TRUE(t.isValid());
        const QString basis = QDir::cleanPath(t.path());
        const QString von = basis + QStringLiteral("/alt/Show"), nach = basis + QStringLiteral("/neu/Show");
        ASSERT_TRUE(QDir().mkpath(von) && QDir().mkpath(basis + QStringLiteral("/neu")));
        {
            QFile f(von + QStringLiteral("/notiz.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("da") == 2);
        }
        const std::shared_ptr<FileSystem> fs = FileSystem::platform();
        const QString protokolle = basis + QStringLiteral("/umbenennungen");
        {
            Umbenennungen u(protokolle, QStringLiteral("ordner"), oberste ? QStringLiteral("/") : basis,
                            Umbenennungen::Richtung::zurueck, *fs);
            u.ersetzen(von, nach);
            ASSERT_NO_THROW(u.anmelden());
            ASSERT_NO_THROW(u.ausfuehren());
        }
        EXPECT_TRUE(QFileInfo::exists(nach + QStringLiteral("/notiz.txt")));

        const std::optional<QList<UnterbrocheneUmbenennung>> r = unterbrocheneUmbenennungenAbschliessen(protokolle, *fs);
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), 1);
        EXPECT_EQ(r->first().fehler, QString());
        EXPECT_TRUE(r->first().abgeschlossen);
        EXPECT_EQ(r->first().verlegt, (QList<std::pair<QString, QString>>{{von, nach}}));
        EXPECT_TRUE(QFileInfo::exists(nach + QStringLiteral("/notiz.txt")));
        EXPECT_FALSE(QFileInfo::exists(von));
        EXPECT_EQ(QDir(protokolle).entryList({QStringLiteral("*.json*")}, QDir::Files), QStringList());
    }
}

}  // namespace
