// The files of a box: where they are, what an interrupted compaction or a damaged tail
// leaves, and what a failing disk does to a write.

#include "fake_file_system.h"
#include "test_helpers.h"

#include "quelm/binary/binary_writer.h"
#include "quelm/crypto/crc32.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Neither the group nor others may read or write the file (the box holds the ensemble's
// contacts).
bool nurFuerDenNutzer(const QString& pfad) {
    struct stat st {};
    // A file that cannot be examined gives false, so true also proves that it exists. The mask
    // keeps the bits of group and others: 0600 leaves 0 and passes, 0644 leaves 044 and fails.
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

}  // namespace

TEST(BackendTest, AMissingFolderIsCreatedAndATrailingSlashDoesNotMatter) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("a/b/c/");
    QuietStore store;
    store.root.init(folder);
    auto box = store.root.openBox("neu");
    EXPECT_EQ(box->path(), dir.filePath("a/b/c/neu.quelm"));
    EXPECT_EQ(filesIn(dir.filePath("a/b/c")), (QStringList{"neu.lock", "neu.quelm"}));
    EXPECT_EQ(box->length(), 0);
    // A box file has no header. It is nothing but its frames one after the other, so an empty box
    // is an empty file, and the tests below can build files by joining frames.
    EXPECT_EQ(QFileInfo(box->path()).size(), 0);
    box->close();
    // Closing takes the lock file away and leaves the box file.
    EXPECT_EQ(filesIn(dir.filePath("a/b/c")), (QStringList{"neu.quelm"}));
}

TEST(BackendTest, WhatAnInterruptedCompactionLeftIsSettledAtOpen) {
    // Both files hold the same key with different values, so the value read tells which file was
    // used.
    const QByteArray boxFrames = frameBytes(Frame::put("von", "box"));
    const QByteArray compactedFrames = frameBytes(Frame::put("von", "quelmc"));
    const struct {
        const char* name;
        bool box, compaction;
        const char* value;
        QStringList lines;
    } cases[] = {
        {"both: the compaction file goes", true, true, "box", {}},
        {"box file alone", true, false, "box", {}},
        {"compaction file alone becomes the box file", false, true, "quelmc", {"Restoring compacted file."}},
        {"neither: an empty box", false, false, "absent", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (c.box) writeWholeFile(dir.filePath("k.quelm"), boxFrames);
        if (c.compaction) writeWholeFile(dir.filePath("k.quelmc"), compactedFrames);
        QuietStore store;
        store.root.init(dir.path());
        auto box = store.root.openBox("k");
        EXPECT_EQ(box->get("von", "absent").toString(), c.value);
        // Only the case that brings the box file back from the compaction file is logged. Deleting
        // a leftover compaction file happens silently.
        EXPECT_EQ(store.lines, c.lines);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{"k.lock", "k.quelm"}));
    }
}

TEST(BackendTest, ARefusedOpenLeavesTheHoldersCompactionFileAlone) {
    // Both stores work on one fake file system, so the second meets the lock and the files of the
    // first.
    auto fs = std::make_shared<FakeFileSystem>();
    QuietStore holder(fs), other(fs);
    holder.root.init("/daten");
    other.root.init("/daten");
    auto box = holder.root.openBox("k");
    box->put("a", 1);
    // As if the holder were in the middle of a compaction.
    fs->setContents("/daten/k.quelmc", fs->contents("/daten/k.quelm"));
    try {
        other.root.openBox("k");
        ADD_FAILURE() << "opened a box another holds";
    } catch (const QuelmFileError& e) {
        // The lock is tried without waiting: a held box gives an error at once instead of blocking
        // the caller.
        EXPECT_EQ(e.errorNumber(), EWOULDBLOCK);
    }
    EXPECT_TRUE(fs->fileExists("/daten/k.quelmc"));
    EXPECT_TRUE(fs->fileExists("/daten/k.lock"));
}

TEST(BackendTest, ADamagedTailIsCopiedAsideThenCutAndTheNextWriteGoesThere) {
    const QByteArray first = frameBytes(Frame::put("erster", 1));
    const QByteArray second = frameBytes(Frame::put("zweiter", 2));
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"length past the end", first + second.left(second.size() - 1)},
        {"three stray bytes", first + second.left(3)},
    };
    // In the first case the frame declares one byte more than the file has left. In the second,
    // three bytes do not even fill the four-byte length field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeWholeFile(dir.filePath("k.quelm"), c.file);
        QuietStore store;
        store.root.init(dir.path());
        auto box = store.root.openBox("k");
        EXPECT_EQ(store.lines, QStringList{"Recovering corrupted box."});
        EXPECT_EQ(box->keys(), QList<QuelmKey>{"erster"});
        // The file ends exactly behind the last sound frame, so nothing of the damaged one is left
        // to be found again.
        EXPECT_EQ(readWholeFile(box->path()), first);

        const QStringList copies = QDir(dir.path()).entryList({"k.quelm.beschaedigt-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        // The copy holds the whole file as it was found, not only the part cut off, so it can
        // stand in for the original.
        EXPECT_EQ(readWholeFile(dir.filePath(copies[0])), c.file);
        ASSERT_TRUE(box->recovery().has_value());
        EXPECT_TRUE(box->recovery()->tailOnly);
        EXPECT_EQ(box->recovery()->copyPath, dir.filePath(copies[0]));
        EXPECT_EQ(box->recovery()->droppedBytes, c.file.size() - first.size());
        EXPECT_TRUE(nurFuerDenNutzer(dir.filePath(copies[0])));

        box->put("dritter", 3);
        // The new frame follows the first one directly. A write position that still counted the
        // cut bytes would leave a gap and with it new damage.
        EXPECT_EQ(readWholeFile(box->path()), first + frameBytes(Frame::put("dritter", 3)));
    }
}

// A damaged frame with sound frames behind it costs only its own bytes: the frames behind
// it are kept, the file is rewritten without the damage, and the keys that lost their
// only value are named.
TEST(BackendTest, DamageInTheMiddleKeepsTheSoundFramesBehindIt) {
    const QByteArray first = frameBytes(Frame::put("erster", 1));
    const QByteArray second = frameBytes(Frame::put("zweiter", 2));
    QByteArray badCrc = second;
    badCrc[15] ^= 0x40;  // in the value, so the key still reads
    QByteArray seven = second;
    // A frame carries four bytes of length and four of checksum, so 7 is too short for one. No key
    // is read from such a stretch, and the loss stays unnamed.
    seven[0] = 7;
    QByteArray badLength = second;
    // The declared length can no longer lead to the next frame, yet the sound frame behind has to
    // be found and the damaged one still named by its key.
    badLength[1] ^= 0x01;  // 256 bytes longer than it is
    const QByteArray third = frameBytes(Frame::put("dritter", 3));
    const struct {
        const char* name;
        QByteArray file;
        // In key order, not in file order: dritter comes before erster although it was written
        // later.
        QList<QuelmKey> keys;
        QList<QuelmKey> lost;
        // True if some damaged stretch gave no key, so that lostKeys may not tell the full loss.
        bool unnamed;
        qint64 dropped;
    } cases[] = {
        {"length 7", first + seven + third, {"dritter", "erster"}, {}, true, second.size()},
        {"checksum mismatch", first + badCrc + third, {"dritter", "erster"}, {"zweiter"}, false, second.size()},
        {"length field hit", first + badLength + third, {"dritter", "erster"}, {"zweiter"}, false, second.size()},
        {"zeros between frames", first + QByteArray(40, '\0') + third, {"dritter", "erster"}, {}, true, 40},
        {"oldest frame hit", badCrc + first + third, {"dritter", "erster"}, {"zweiter"}, false, second.size()},
        {"two damaged stretches", badCrc + first + QByteArray(5, '\x7f') + third, {"dritter", "erster"}, {"zweiter"}, true,
         second.size() + 5},
    };
    // The last case mixes both kinds: the damaged frame at the start still names zweiter, while
    // the five stray bytes name nothing. So a lost key and unnamedDamage are both expected, and
    // the dropped bytes add up over the two stretches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeWholeFile(dir.filePath("k.quelm"), c.file);
        QuietStore store;
        store.root.init(dir.path());
        auto box = store.root.openBox("k");
        EXPECT_EQ(store.lines, QStringList{"Recovering corrupted box."});
        EXPECT_EQ(box->keys(), c.keys);
        ASSERT_TRUE(box->recovery().has_value());
        const QuelmRecovery& r = *box->recovery();
        // Sound frames lie behind the damage, so cutting the file at the first bad byte would lose
        // them. That is why the box is rewritten here, whereas a damaged tail is only cut.
        EXPECT_FALSE(r.tailOnly);
        EXPECT_EQ(r.lostKeys, c.lost);
        EXPECT_TRUE(r.olderKeys.isEmpty());
        EXPECT_EQ(r.unnamedDamage, c.unnamed);
        EXPECT_EQ(r.droppedBytes, c.dropped);

        const QStringList copies = QDir(dir.path()).entryList({"k.quelm.beschaedigt-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readWholeFile(dir.filePath(copies[0])), c.file);
        EXPECT_EQ(r.copyPath, dir.filePath(copies[0]));
        EXPECT_TRUE(nurFuerDenNutzer(dir.filePath(copies[0])));
        // The box rewritten through its compaction file.
        EXPECT_TRUE(nurFuerDenNutzer(box->path()));

        // Rewritten with the sound frames alone, so the next open finds nothing to mend.
        box->put("vierter", 4);
        box->close();
        // A fresh store has no log lines from the first open, so an empty list really speaks for
        // the second one.
        QuietStore again;
        again.root.init(dir.path());
        auto reopened = again.root.openBox("k");
        EXPECT_TRUE(again.lines.isEmpty());
        EXPECT_FALSE(reopened->recovery().has_value());
        EXPECT_EQ(reopened->get("erster"), QuelmValue(1));
        EXPECT_EQ(reopened->get("dritter"), QuelmValue(3));
        EXPECT_EQ(reopened->get("vierter"), QuelmValue(4));
        // Still the one copy from the first open: neither the later write nor the clean reopening
        // adds or removes one.
        EXPECT_EQ(QDir(dir.path()).entryList({"k.quelm.beschaedigt-*"}, QDir::Files).size(), 1);
    }
}

// A key whose newest value lay in the damage but which was written before keeps that
// older value and is named as such; a key written again behind the damage is not named.
TEST(BackendTest, AKeyWithAnOlderSoundFrameIsNamedAsOlderNotLost) {
    const QByteArray alt = frameBytes(Frame::put("p", "alt"));
    QByteArray neu = frameBytes(Frame::put("p", "neu"));
    // The last four bytes are the checksum, so the sixth from the end is the middle letter of
    // "neu", which turns into "nEu". The checksum no longer fits, while the key in front stays
    // readable.
    neu[neu.size() - 6] ^= 0x20;
    QByteArray wieder = frameBytes(Frame::put("q", "eins"));
    wieder[wieder.size() - 6] ^= 0x20;
    const QByteArray q = frameBytes(Frame::put("q", "zwei"));
    QTemporaryDir dir;
    writeWholeFile(dir.filePath("k.quelm"), alt + neu + wieder + q);
    QuietStore store;
    store.root.init(dir.path());
    auto box = store.root.openBox("k");
    ASSERT_TRUE(box->recovery().has_value());
    EXPECT_EQ(box->get("p"), QuelmValue("alt"));
    EXPECT_EQ(box->get("q"), QuelmValue("zwei"));
    // For p the damage lies behind the sound value, so "alt" is out of date and has to be
    // reported. For q the sound value is the newer one, so the damage cost nothing.
    EXPECT_EQ(box->recovery()->olderKeys, QList<QuelmKey>{"p"});
    EXPECT_TRUE(box->recovery()->lostKeys.isEmpty());
    EXPECT_FALSE(box->recovery()->unnamedDamage);
}

// The four kinds of damage the issue names, on a box of four productions saved one after
// the other as the application saves them (every save writes the whole list again).
TEST(BackendTest, BoxDamageTable) {
    QList<QByteArray> frames;
    QStringList liste;
    for (const char* name : {"A", "B", "C", "D"}) {
        liste << QString::fromLatin1(name);
        // Lists and shows alternate: even indexes hold the growing list, odd ones a show. Index 0
        // is the list "A", 3 is showB and 7 is showD.
        frames << frameBytes(Frame::put("productions", liste.join(',')));
        frames << frameBytes(Frame::put(QString::fromLatin1("show") + name, 1));
    }
    const auto joined = [&](int hit, int flipAt) {
        QByteArray file;
        for (int i = 0; i < frames.size(); ++i) {
            QByteArray f = frames[i];
            // A negative position counts from the end of the frame. With -6 the hit lies just
            // ahead of the four checksum bytes and behind the key, so the key can still be named.
            if (i == hit) f[flipAt < 0 ? f.size() + flipAt : flipAt] ^= 0x10;
            file += f;
        }
        return file;
    };
    QByteArray whole;
    for (const QByteArray& f : frames) whole += f;
    const struct {
        const char* name;
        QByteArray file;
        QString productions;
        // Kept apart from the lost keys because of the empty file: there the shows are absent too,
        // but nothing in the file tells that they ever existed.
        QList<QuelmKey> missing;
        QList<QuelmKey> lost;
        bool recovered;
    } cases[] = {
        {"oldest frame", joined(0, -6), "A,B,C,D", {}, {}, true},
        {"a middle frame", joined(3, -6), "A,B,C,D", {"showB"}, {"showB"}, true},
        {"the last frame", joined(7, -6), "A,B,C,D", {"showD"}, {"showD"}, true},
        {"a cut last frame", whole.left(whole.size() - 3), "A,B,C,D", {"showD"}, {"showD"}, true},
        {"zero length", QByteArray(), "", {"showA", "showB", "showC", "showD"}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeWholeFile(dir.filePath("k.quelm"), c.file);
        QuietStore store;
        store.root.init(dir.path());
        auto box = store.root.openBox("k");
        // Every later save wrote the whole list again, so damage to the oldest frame costs nothing
        // and the full list is read. The box still counts as recovered and a copy is kept.
        EXPECT_EQ(box->get("productions", "").toString(), c.productions);
        for (const char* name : {"showA", "showB", "showC", "showD"})
            EXPECT_EQ(box->containsKey(name), !c.missing.contains(name)) << name;
        EXPECT_EQ(box->recovery().has_value(), c.recovered);
        const QStringList copies = QDir(dir.path()).entryList({"k.quelm.beschaedigt-*"}, QDir::Files);
        EXPECT_EQ(copies.size(), c.recovered ? 1 : 0);
        // An empty file is an ordinary empty box with no recovery to look into.
        if (!box->recovery()) continue;
        EXPECT_EQ(box->recovery()->lostKeys, c.lost);
        EXPECT_EQ(readWholeFile(box->recovery()->copyPath), c.file);
    }
}

TEST(BackendTest, ASoundFrameThatCannotBeDecodedFailsTheOpenAndChangesNothing) {
    QTemporaryDir dir;
    QByteArray bad = QByteArray::fromHex("0c000000 01 01 61 0d");
    QByteArray crc(4, '\0');
    // The checksum is correct, so this frame is sound and merely holds the type 13 that nothing
    // can read. It must not be treated as damage and dropped, since its content may be readable
    // once an adapter is registered.
    qToLittleEndian<quint32>(Crc32::compute(bad), crc.data());
    const QByteArray file = frameBytes(Frame::put("gut", 1)) + bad + crc;
    writeWholeFile(dir.filePath("k.quelm"), file);

    QuietStore store;
    store.root.init(dir.path());
    // The second attempt has to fail with the same message. A lock or a half-opened box left
    // behind by the first would show up here as a different result.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            store.root.openBox("k");
            ADD_FAILURE() << "opened";
        } catch (const QuelmError& e) {
            EXPECT_EQ(e.toString(), "QuelmError: Cannot read, unknown typeId: 13. Did you forget to register an adapter?");
        }
        EXPECT_FALSE(store.root.isBoxOpen("k"));
    }
    EXPECT_EQ(readWholeFile(dir.filePath("k.quelm")), file);
    // Neither a lock file nor a copy of the box is left behind.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"k.quelm"});
}

TEST(BackendTest, AFailedAppendIsUndoneInMemoryAndOnDisk) {
    auto fs = std::make_shared<FakeFileSystem>();
    QuietStore store(fs);
    store.root.init("/daten");
    auto box = store.root.openBox("k");
    box->put("a", 1);
    const QByteArray before = fs->contents("/daten/k.quelm");

    fs->failWrites([](const QString& path) { return path.endsWith(".quelm"); }, ENOSPC, 9);
    // The batch overwrites one key and adds another, so taking it back means both restoring the
    // old value of a and removing b.
    const QuelmResult failed = box->putAll({{"a", 2}, {"b", 3}});
    ASSERT_FALSE(failed.ok());
    try {
        // The write does not throw. It hands back its failure in the result, and get() raises it.
        failed.get();
    } catch (const QuelmFileError& e) {
        EXPECT_EQ(e.errorNumber(), ENOSPC);
    }
    EXPECT_EQ(box->get("a"), QuelmValue(1));
    EXPECT_FALSE(box->containsKey("b"));
    // Part of a frame left at the end would look like a damaged tail at the next open, and frames
    // appended after it would lie behind that damage.
    EXPECT_EQ(fs->contents("/daten/k.quelm"), before);  // no stray bytes

    fs->stopFailing();
    EXPECT_TRUE(box->put("c", 4).ok());
    box->close();
    box = store.root.openBox("k");
    EXPECT_EQ(box->keys(), (QList<QuelmKey>{"a", "c"}));
    // No log line at the reopening: the file was in order, with c directly behind a.
    EXPECT_TRUE(store.lines.isEmpty());
}

TEST(BackendTest, AFailedCompactionFailsItsWriteButKeepsItAndIsNotTriedAgain) {
    auto fs = std::make_shared<FakeFileSystem>();
    QuietStore store(fs);
    store.root.init("/daten");
    auto box = store.root.openBox("k");
    // The first put leaves nothing dead, so 61 puts make 60 dead frames, just short of a
    // compaction.
    for (int i = 0; i < 61; ++i) ASSERT_TRUE(box->put("k", i).ok());

    // Only the compaction file fails. The append to the box file goes through first, so the value
    // stays although the result reports an error.
    fs->failWrites([](const QString& path) { return path.endsWith(".quelmc"); }, EIO);
    const QuelmResult result = box->put("k", 61);  // the 62nd put of one key: 61 dead frames
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(box->get("k"), QuelmValue(61));
    fs->stopFailing();
    const qint64 size = fs->contents("/daten/k.quelm").size();
    EXPECT_TRUE(box->put("k", 62).ok());
    // There are now more dead frames than at the failed attempt, yet the open box does not start
    // another compaction by itself.
    EXPECT_GT(fs->contents("/daten/k.quelm").size(), size);  // appended, not compacted
    EXPECT_TRUE(fs->fileExists("/daten/k.quelmc"));

    box->close();
    box = store.root.openBox("k");
    EXPECT_EQ(box->get("k"), QuelmValue(62));
    // The leftover lasted until the reopening, which removes it because the box file is there.
    EXPECT_FALSE(fs->fileExists("/daten/k.quelmc"));
    EXPECT_TRUE(box->compact().ok());
    EXPECT_EQ(box->keystore().deletedEntries(), 0);
    // One live key is left, so the compacted file is exactly as long as that key's frame.
    EXPECT_EQ(fs->contents("/daten/k.quelm").size(), box->keystore().get("k")->length);
}
