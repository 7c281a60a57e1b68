// Boxes and the store root: names, reads, writes, compaction and closing.

#include "test_helpers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override { store.root.init(dir.path()); }
    // Asks the disk, not the box. A new QFileInfo for each call matters, as an existing one may
    // hand out a cached size.
    qint64 fileSize(const QString& name) { return QFileInfo(dir.filePath(name + ".quelm")).size(); }
    std::shared_ptr<BoxImpl> reopen(const std::shared_ptr<BoxImpl>& box) {
        const QString name = box->name();
        // While a box is open, openBox() hands back the same object. Only after the close does
        // opening read the file, which is what the callers want to test.
        box->close();
        return store.root.openBox(name);
    }

    // Declared before the store and so destroyed after it: the folder still exists while the store
    // and its boxes go.
    QTemporaryDir dir;
    QuietStore store;
};

}  // namespace

TEST_F(BoxTest, NamesAreCaseInsensitive) {
    auto upper = store.root.openBox("Kulisso");
    auto lower = store.root.openBox("kulisso");
    // Both spellings have to lead to one object. Two boxes on the same file would each keep their
    // own keys and offsets and write over each other.
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(upper->name(), "kulisso");
    EXPECT_TRUE(store.root.isBoxOpen("KULISSO"));
    EXPECT_EQ(store.root.box("kuLISSO"), upper);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("kulisso.quelm")));
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"kulisso.lock", "kulisso.quelm"}));
}

TEST_F(BoxTest, GetGivesTheDefaultOnlyForAbsentKeys) {
    auto box = store.root.openBox("b");
    box->put("k", QuelmValue());
    box->put("n", 3);
    // A stored null is a value like others, so the default does not replace it.
    EXPECT_EQ(box->get("k", 5), QuelmValue());
    EXPECT_EQ(box->get("absent", 5), QuelmValue(5));
    EXPECT_EQ(box->get("absent"), QuelmValue());
    EXPECT_EQ(box->get("n", 5), QuelmValue(3));
    // Reading with a key outside the permitted range counts as absent, whereas writing with one is
    // refused.
    EXPECT_EQ(box->get(-1, 5), QuelmValue(5));
}

TEST_F(BoxTest, WritesAreVisibleAtOnceAndSurviveReopening) {
    auto box = store.root.openBox("b");
    EXPECT_TRUE(box->put("text", QStringLiteral("Akt 1")).ok());
    EXPECT_EQ(box->get("text").toString(), "Akt 1");
    // The key a appears twice in one batch. The later entry wins, so true is what the reopened box
    // has to give.
    EXPECT_TRUE(box->putAll({{"a", 1}, {"b", 2.5}, {"a", true}}).ok());
    EXPECT_TRUE(box->deleteKey("text").ok());
    // Neither an unknown key nor a repeated one is an error when deleting.
    EXPECT_TRUE(box->deleteAll({"b", "never", "b"}).ok());

    box = reopen(box);
    EXPECT_EQ(box->keys(), (QList<QuelmKey>{"a"}));
    EXPECT_EQ(box->get("a"), QuelmValue(true));
}

TEST_F(BoxTest, AKeyTheFileCannotHoldIsRefusedBeforeAnythingChanges) {
    auto box = store.root.openBox("b");
    box->put("k", 1);
    const qint64 before = fileSize("b");
    // The second key is 4294967296, one above the limit. The first entry would be valid but is not
    // written either: the whole batch is checked before its first change.
    EXPECT_EQ(box->putAll({{"k", 2}, {qint64(1) << 32, 0}}).errorText(),
              "QuelmError: Integer keys must lie between 0 and 4294967295.");
    EXPECT_EQ(box->get("k"), QuelmValue(1));
    EXPECT_EQ(fileSize("b"), before);
    EXPECT_EQ(reopen(box)->keys(), QList<QuelmKey>{"k"});
}

TEST_F(BoxTest, OneWriteIsOneAppendOfItsFrames) {
    auto box = store.root.openBox("b");
    box->put("x", 0);
    const qint64 before = fileSize("b");
    box->putAll({{"a", QuelmValue()}, {"b", QuelmValue()}});
    EXPECT_EQ(fileSize("b") - before, 24);  // two frames of 12 bytes
    // Frames lie in the order of the batch and offsets count from the start of the file, so b
    // begins right behind the 12 bytes of a.
    EXPECT_EQ(box->keystore().get("b")->offset, before + 12);
}

TEST_F(BoxTest, DeletingAnAbsentKeyWritesNothing) {
    auto box = store.root.openBox("b");
    box->put("k", 1);
    const qint64 before = fileSize("b");
    EXPECT_TRUE(box->deleteKey("nothing").ok());
    EXPECT_TRUE(box->deleteAll({"nothing", "neither"}).ok());
    EXPECT_EQ(fileSize("b"), before);
}

TEST_F(BoxTest, CompactsAfterMoreThanSixtyDeadFramesAboveFifteenPercent) {
    auto box = store.root.openBox("b");
    QList<std::pair<QuelmKey, QuelmValue>> entries;
    // Padding to three digits (k000 to k099) keeps the keys equally long, so the file size can be
    // counted in frames below.
    for (int i = 0; i < 100; ++i) entries.append({QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), i});
    box->putAll(entries);
    const qint64 frameSize = fileSize("b") / 100;  // every frame has the same size

    // The share of dead frames is far above the limit by now, but 60 is not more than sixty, so
    // nothing is compacted yet. k000 gets its old value 0 again and still leaves a dead frame.
    for (int i = 0; i < 60; ++i) box->put(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), -i);
    EXPECT_EQ(box->keystore().deletedEntries(), 60);
    EXPECT_EQ(fileSize("b"), 160 * frameSize);

    EXPECT_TRUE(box->put("k060", -60).ok());
    // The 61st dead frame triggers the compaction within this put: when it returns, the file is
    // already down to its 100 live frames.
    EXPECT_EQ(box->keystore().deletedEntries(), 0);
    EXPECT_EQ(fileSize("b"), 100 * frameSize);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.quelmc")));

    box = reopen(box);
    EXPECT_EQ(box->length(), 100);
    EXPECT_EQ(box->get("k060"), QuelmValue(-60));
    EXPECT_EQ(box->get("k099"), QuelmValue(99));
    EXPECT_EQ(box->keystore().deletedEntries(), 0);
}

TEST_F(BoxTest, CompactionKeepsExactlyTheLiveKeysAndShrinksTheFile) {
    auto box = store.root.openBox("b");
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 20; ++i) box->put(i, QStringLiteral("Runde %1 Eintrag %2").arg(round).arg(i));
    box->deleteAll({3, 4, 5});
    // Written and deleted again, these 1000 bytes are dead weight that compaction has to drop
    // along with the earlier rounds.
    box->put("text", QByteArray(1000, 'x'));
    box->deleteKey("text");
    box->put("text", "kurz");
    const qint64 before = fileSize("b");

    ASSERT_TRUE(box->compact().ok());
    EXPECT_LT(fileSize("b"), before);
    // Compaction moves the frames, so the write position has to follow. With the old one this
    // frame would land far behind the end and leave a gap.
    box->put(99, "danach");  // lands at the new end

    const QList<QuelmKey> keys = box->keys();
    box = reopen(box);
    EXPECT_EQ(box->keys(), keys);
    // Of the keys 0 to 19, three were deleted, which leaves 17; text and 99 make 19.
    EXPECT_EQ(box->length(), 19);
    EXPECT_FALSE(box->containsKey(4));
    EXPECT_EQ(box->get(7).toString(), "Runde 2 Eintrag 7");
    EXPECT_EQ(box->get("text").toString(), "kurz");
    EXPECT_EQ(box->get(99).toString(), "danach");
    EXPECT_TRUE(store.lines.isEmpty());
}

// The open reads the file in blocks of a few megabytes and checks and copies each text
// out of them: values that cross from one block to the next come back whole.
TEST_F(BoxTest, LargeValuesAcrossTheOpensReadBlocksComeBackWhole) {
    // 30 values of 300,000 bytes, ten of them written twice: 12 MB.
    const auto valueOf = [](int i, int round) {
        QByteArray bytes(300000, char('a' + i % 26));
        // Number and round make each value unique, so one returned for another key or from the
        // older round is noticed. Even numbers are stored as text, odd ones as bytes.
        bytes += QByteArray::number(i) + '/' + QByteArray::number(round) + "\xC3\xA4";
        return i % 2 == 0 ? QuelmValue(QuelmText::fromUtf8(bytes)) : QuelmValue(bytes);
    };
    auto box = store.root.openBox("b");
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(box->put(i, valueOf(i, 0)).ok());
    // Ten dead frames are too few for a compaction, so all 40 stay in the file and the open has to
    // let the later one win.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(box->put(i, valueOf(i, 1)).ok());
    box = reopen(box);
    ASSERT_EQ(box->length(), 30);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(box->get(i), valueOf(i, i < 10 ? 1 : 0)) << i;
    EXPECT_TRUE(store.lines.isEmpty());
}

TEST_F(BoxTest, AClosedBoxRefusesEverythingButClose) {
    auto box = store.root.openBox("b");
    box->put("k", 1);
    // A weak pointer does not keep the frame alive, so it can tell whether the close released it
    // while the test still holds the box.
    const std::weak_ptr<Frame> frame = box->keystore().get("k");
    EXPECT_TRUE(box->close().ok());
    // The values go with the close, not when the last holder of the box lets go of it.
    EXPECT_TRUE(frame.expired());
    EXPECT_TRUE(box->close().ok());
    EXPECT_FALSE(store.root.isBoxOpen("b"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.lock")));
    const QString closed = "QuelmError: Box has already been closed.";
    try {
        // Reading has no result object to carry an error, so it throws; the writes below report
        // the same text in their result.
        box->get("k");
        ADD_FAILURE() << "get on a closed box";
    } catch (const QuelmError& e) {
        EXPECT_EQ(e.toString(), closed);
    }
    EXPECT_EQ(box->put("k", 2).errorText(), closed);
    EXPECT_EQ(box->putAll({{"k", 2}}).errorText(), closed);
    EXPECT_EQ(box->deleteKey("k").errorText(), closed);
    EXPECT_EQ(box->deleteAll({"k"}).errorText(), closed);
    EXPECT_EQ(box->compact().errorText(), closed);

    auto again = store.root.openBox("b");
    // A closed box stays closed. Opening the name again gives a new object, read from the file, in
    // which the refused writes left no trace.
    EXPECT_NE(again, box);
    EXPECT_EQ(again->get("k"), QuelmValue(1));
}

TEST_F(BoxTest, RootErrors) {
    // A store of its own, because SetUp has already initialized the one of the fixture.
    QuietStore fresh;
    try {
        fresh.root.openBox("b");
        ADD_FAILURE() << "open before init";
    } catch (const QuelmError& e) {
        EXPECT_EQ(e.toString(), "QuelmError: You need to initialize Quelm or provide a path to store the box.");
    }
    try {
        // box() only looks among the open boxes and does not open one itself.
        store.root.box("nirgends");
        ADD_FAILURE() << "box that is not open";
    } catch (const QuelmError& e) {
        EXPECT_EQ(e.toString(), "QuelmError: Box not found. Did you forget to call Quelm.openBox()?");
    }
}

TEST_F(BoxTest, ObjectListsResolveOnlyInAnOpenBox) {
    auto box = store.root.openBox("b");
    box->put("liste", QuelmList("kisten", {1, "x", 2}));
    // The list went through the file and is copied out within this statement, so it does not
    // depend on the value that getIf() points into.
    const QuelmList list = *reopen(box)->get("liste").getIf<QuelmList>();
    try {
        list.resolve(store.root);
        ADD_FAILURE() << "resolved without the box";
    } catch (const QuelmError& e) {
        EXPECT_EQ(e.toString(), "QuelmError: To use this list, you have to open the box \"kisten\" first.");
    }
    auto kisten = store.root.openBox("Kisten");
    kisten->put(2, "zwei");
    kisten->put("x", "ix");
    // The list holds keys, not values. Key 1 is not in the box and is left out; the others come in
    // the order of the list, so x gives "ix" before 2 gives "zwei".
    EXPECT_EQ(list.resolve(store.root), (QList<QuelmValue>{"ix", "zwei"}));
}

TEST_F(BoxTest, ChangeEventsFollowEveryWrite) {
    auto box = store.root.openBox("b");
    QList<BoxEvent> events;
    box->keystore().notifier().subscribe([&events](const BoxEvent& e) { events.append(e); });
    box->put("a", 1);
    box->deleteKey("a");
    box->deleteKey("a");
    // Three writes but two events: the second deletion finds no key, writes nothing and stays
    // silent. An event without a value stands for a deletion.
    EXPECT_EQ(events, (QList<BoxEvent>{{"a", 1}, {"a", std::nullopt}}));
}
