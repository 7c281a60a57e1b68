// The key index: key order, counting of dead frames, change events, and undoing failed
// writes while later ones are pending.

#include "test_helpers.h"

#include "quelm/box/keystore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace kulisso;
using namespace kulisso::test;

namespace {

FramePtr put(const QuelmKey& key, const QuelmValue& value) { return std::make_shared<Frame>(Frame::put(key, value)); }
FramePtr del(const QuelmKey& key) { return std::make_shared<Frame>(Frame::deletion(key)); }

QStringList keyTexts(const Keystore& ks) {
    QStringList out;
    for (const QuelmKey& k : ks.keys()) out.append(k.describe());
    return out;
}

// "absent" or the value's text.
QString at(const Keystore& ks, const QuelmKey& key) {
    FramePtr f = ks.get(key);
    return f ? f->value->describe() : QStringLiteral("absent");
}

}  // namespace

TEST(KeystoreTest, IntegersComeFirstThenTextsByUtf16CodeUnits) {
    Keystore ks;
    for (const QuelmKey& k : {QuelmKey(10), QuelmKey(2), QuelmKey("b"), QuelmKey("a"), QuelmKey("B"),
                              QuelmKey(QString(QChar(0xFF61))), QuelmKey(QString::fromUtf8("\xF0\x9F\x98\x80"))})
        ks.insert(put(k, 0), false);
    // U+1F600 is stored as the surrogates D83D DE00, which come before U+FF61.
    EXPECT_EQ(keyTexts(ks), (QStringList{"2", "10", "B", "a", "b", QString::fromUtf8("\xF0\x9F\x98\x80"),
                                         QString(QChar(0xFF61))}));
}

TEST(KeystoreTest, ReplacingAndDeletingCountDeadFramesAndAnnounceChanges) {
    Keystore ks;
    QList<BoxEvent> events;
    ks.notifier().subscribe([&events](const BoxEvent& e) { events.append(e); });

    FramePtr first = put("k", 1);
    EXPECT_EQ(ks.insert(first), nullptr);
    EXPECT_EQ(ks.insert(put("k", 2)), first);
    EXPECT_EQ(ks.length(), 1);
    EXPECT_EQ(ks.deletedEntries(), 1);

    EXPECT_EQ(ks.insert(del("absent")), nullptr);
    EXPECT_EQ(ks.deletedEntries(), 1);

    ks.insert(del("k"));
    EXPECT_EQ(ks.length(), 0);
    EXPECT_EQ(ks.deletedEntries(), 2);
    ks.insert(put("quiet", 0), false);

    EXPECT_EQ(events, (QList<BoxEvent>{{"k", 1}, {"k", 2}, {"k", std::nullopt}}));
    ks.close();
    ks.insert(put("after", 0));
    EXPECT_EQ(events.size(), 3);
}

// Each case: what stood before, the pending writes in order, which of them fail (in order
// of failing, always the oldest pending), and what the key holds after each failure.
TEST(KeystoreTest, CancellingTheOldestWriteRestoresWhatItReplaced) {
    struct Step {
        bool fails;
        const char* expected;  // value of "k" afterwards
    };
    struct Case {
        const char* name;
        std::optional<int> before;
        QList<std::optional<int>> writes;  // a value puts, none deletes
        QList<Step> outcomes;              // one per write, oldest first
    };
    const Case cases[] = {
        {"two puts pending, both fail", 0, {1, 2}, {{true, "2"}, {true, "0"}}},
        {"two puts of a new key pending, both fail", {}, {1, 2}, {{true, "2"}, {true, "absent"}}},
        {"a failed put of a new key does not come back after a failed delete", {}, {1, std::nullopt},
         {{true, "absent"}, {true, "absent"}}},
        {"a failed delete keeps the later put, then brings back what stood", 0, {std::nullopt, 3},
         {{true, "3"}, {true, "0"}}},
        {"the first put succeeds, the second fails", 0, {1, 2}, {{false, "2"}, {true, "1"}}},
        {"a delete succeeds, the put behind it fails", 0, {std::nullopt, 3}, {{false, "3"}, {true, "absent"}}},
        {"put, delete, put: the middle one fails after the first succeeded", 0, {1, std::nullopt, 5},
         {{false, "5"}, {true, "5"}, {true, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore ks;
        if (c.before) ks.insert(put("k", *c.before), false);
        ks.insert(put("other", 9), false);
        for (const auto& w : c.writes) {
            ASSERT_TRUE(ks.beginTransaction({w ? put("k", *w) : del("k")}));
        }
        for (const Step& s : c.outcomes) {
            if (s.fails)
                ks.cancelTransaction();
            else
                ks.commitTransaction();
            EXPECT_EQ(at(ks, "k"), s.expected);
        }
        EXPECT_EQ(ks.pendingTransactions(), 0);
        EXPECT_EQ(at(ks, "other"), "9");
    }
}

TEST(KeystoreTest, ATransactionOfOnlyAbsentDeletionsQueuesNothing) {
    Keystore ks;
    EXPECT_FALSE(ks.beginTransaction({del("a"), del("b")}));
    EXPECT_EQ(ks.pendingTransactions(), 0);
    EXPECT_TRUE(ks.beginTransaction({put("a", 1), put("b", 2)}));
    ks.cancelTransaction();
    EXPECT_EQ(ks.length(), 0);
}

TEST(KeystoreTest, TheSkipListStaysOrderedAndItsHeightBounded) {
    IndexableSkipList<QuelmKey, int, KeyComparator> list;
    std::map<qint64, int> model;
    std::mt19937 random(7);
    int lastHeight = list.height();
    for (int i = 0; i < 20000; ++i) {
        const qint64 key = random() % 3000;
        if (random() % 3 == 0) {
            const auto removed = list.remove(key);
            EXPECT_EQ(removed.has_value(), model.erase(key) == 1);
        } else {
            const auto replaced = list.insert(key, i);
            EXPECT_EQ(replaced.has_value(), model.count(key) == 1);
            model[key] = i;
            ASSERT_LE(list.height(), lastHeight + 1);
        }
        ASSERT_LE(list.height(), 12);
        lastHeight = list.height();
    }
    EXPECT_GT(list.height(), 5);
    ASSERT_EQ(list.length(), int(model.size()));
    auto it = model.begin();
    list.forEach([&it](const QuelmKey& k, int v) {
        EXPECT_EQ(k.toInt(), it->first);
        EXPECT_EQ(v, it->second);
        ++it;
    });
    for (const auto& [k, v] : model) ASSERT_TRUE(list._getNode(k));
}

// Reading a file puts all its frames into the index at once; the outcome must be that of
// inserting them one by one: the same keys in order, the same newest frames, the same count
// of dead frames. Also later inserts and removals keep the order.
TEST(KeystoreTest, AllFramesOfAFileAtOnceAsOneByOne) {
    // Texts that end inside or just behind a shared beginning, differ only far behind it,
    // hold U+0000, or sort differently by code point than by UTF-16 code unit.
    const QStringList awkward = {QString(), QStringLiteral("k"), QString::fromUtf16(u"k\0", 2), QString::fromUtf16(u"k\0\0\0\0\0", 6),
                                 QStringLiteral("kabcd"), QStringLiteral("kabcde"), QString::fromUtf16(u"kabcd\0", 6),
                                 QStringLiteral("kabcdefgh1"), QStringLiteral("kabcdefgh2"), QString(QChar(0xFF61)),
                                 QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("k\xF0\x9F\x98\x80")};
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        QList<FramePtr> frames;
        const int n = int(random() % 400);
        // Some rounds have only keys with a long shared beginning.
        const QString stem = round % 3 == 2 ? QStringLiteral("schluessel-") : QStringLiteral("k");
        for (int i = 0; i < n; ++i) {
            const unsigned kind = random() % 6;
            const QuelmKey key = kind == 0   ? QuelmKey(int(random() % 30) - 5)
                                 : kind == 1 && round % 3 != 2 ? QuelmKey(awkward[random() % awkward.size()])
                                             : QuelmKey(stem + QString::number(random() % 40));
            frames.append(random() % 5 == 0 ? del(key) : put(key, QuelmValue(qint64(i))));
        }
        Keystore einzeln;
        for (const FramePtr& f : frames) einzeln.insert(f, false);
        Keystore zusammen;
        FileFrames fromFile;
        for (const FramePtr& f : frames) fromFile.append(f);
        zusammen.insertAllFromFile(std::move(fromFile));
        ASSERT_EQ(keyTexts(zusammen), keyTexts(einzeln)) << "round " << round;
        EXPECT_EQ(zusammen.deletedEntries(), einzeln.deletedEntries());
        EXPECT_EQ(zusammen.length(), einzeln.length());
        for (const QuelmKey& k : einzeln.keys()) EXPECT_EQ(zusammen.get(k), einzeln.get(k));
        zusammen.insert(put("zz", 1), false);
        zusammen.insert(put(-1, 1), false);
        zusammen.insert(del("k3"), false);
        einzeln.insert(put("zz", 1), false);
        einzeln.insert(put(-1, 1), false);
        einzeln.insert(del("k3"), false);
        EXPECT_EQ(keyTexts(zusammen), keyTexts(einzeln));
    }
}
