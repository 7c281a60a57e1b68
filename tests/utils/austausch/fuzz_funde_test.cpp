// Inputs on which the fuzz targets once found a fault (tests/fixtures/cue_import/fuzz/
// <target>/). Each must now end in the reader's error, never in a crash.

#include "utils/austausch/binary_plist.h"
#include "utils/austausch/cue_import.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Reads each file in the target's folder as a pair of name and content, sorted by name so that
// failures come in the same order on each run. A missing or empty folder gives an empty list, and
// the loops below then have nothing to check.
QList<std::pair<QString, QByteArray>> funde(const char* ziel) {
    QList<std::pair<QString, QByteArray>> liste;
    const QDir dir(QStringLiteral(KULISSO_FIXTURES "/cue_import/fuzz/") + QLatin1String(ziel));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        liste.append({name, f.readAll()});
    }
    return liste;
}

}  // namespace

TEST(FuzzFunde, PropertyListsEndInAnError) {
    for (const auto& [name, bytes] : funde("plist")) {
        bool fehler = false;
        try {
            // The result is dropped, as only the throw matters. Both exception types count as the
            // reader's error; anything else thrown leaves the loop and fails the test.
            parseBinaryPlist(bytes);
        } catch (const PlistException&) {
            fehler = true;
        } catch (const BereichsFehler&) {
            fehler = true;
        }
        EXPECT_TRUE(fehler) << name.toStdString();
    }
}

TEST(FuzzFunde, WorkspacesWorkbooksAndSetsEndInAReadingError) {
    for (const auto& [ziel, datei] : {std::pair{"keyed_archive", "x.qlab5"}, {"xlsx", "x.xlsx"}, {"als", "x.als"}}) {
        const auto liste = funde(ziel);
        for (const auto& [name, bytes] : liste) {
            const CueImportResult r = parseCueFile(QString::fromLatin1(datei), bytes);
            ASSERT_TRUE(r.message) << ziel << "/" << name.toStdString();
            EXPECT_TRUE(r.message->startsWith(QStringLiteral("Fehler beim Lesen: "))) << r.message->toStdString();
            EXPECT_TRUE(r.cues.isEmpty());
        }
    }
}

TEST(FuzzFunde, AnyFileThroughTheEntryGivesCuesOrAMessage) {
    static const char* const kNamen[] = {"x.asc", "x.csv", "x.txt", "x.xml", "x.xlsx", "x.als", "x.qlab5", "x.dat"};
    for (const auto& [name, bytes] : funde("cue_datei")) {
        // The first byte picks the name and the rest is the content, so an empty input has nothing
        // to pick with. The cast to quint8 keeps the index in 0 to 7 where char is signed: 0xFF
        // gives 255 % 8 = 7, x.dat, instead of -1.
        if (bytes.isEmpty()) continue;
        const CueImportResult r =
            parseCueFile(QString::fromLatin1(kNamen[quint8(bytes[0]) % 8]), bytes.mid(1));
        // A message means nothing was read.
        if (r.message) EXPECT_TRUE(r.cues.isEmpty()) << name.toStdString();
    }
}
