// The real file system's large writes, which go past the page cache in whole blocks with
// the parts of a block before and after them through it: the file holds the same bytes a
// plain write would have left, wherever the write starts and ends, and a box written
// through them is byte for byte the box written where every write is plain.

#include "fake_file_system.h"
#include "test_helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Bytes that differ from place to place, so that a piece written one block off shows.
QByteArray muster(qint64 n, int saat) {
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = 2166136261u ^ quint32(saat);
    for (qint64 i = 0; i < n; ++i) {
        x = x * 16777619u + 0x9e3779b9u;
        b[i] = char(x >> 24);
    }
    return b;
}

}  // namespace

TEST(DirectWriteTest, FileHoldsWhatPlainWritesWouldLeave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("datei");
    std::unique_ptr<FileHandle> f = FileSystem::platform()->open(path, FileSystem::OpenMode::ReadWrite);
    QByteArray soll;
    struct Schreiben {
        const char* was;
        qint64 position;  // -1: at the end
        QList<qint64> stuecke;
    };
    const Schreiben faelle[] = {
        {"small start", 0, {1000}},
        {"large append from inside a block, in pieces", -1, {700000, 3, 900001}},
        {"small append", -1, {17}},
        {"large append ending on a block boundary", -1, {2 * 1024 * 1024 - 1000 - 700000 - 3 - 900001 - 17 + 1024 * 1024}},
        {"large append from a block boundary", -1, {1300000}},
        {"large overwrite inside the file, over cached pages", 5000, {1500000}},
        {"large write past the end, leaving a hole", 6 * 1024 * 1024 + 123, {1100000, 1}},
        {"just under the direct size", -1, {1024 * 1024 - 1}},
        {"small overwrite across the blocks written directly", 1024 * 1024 - 10, {20}},
    };
    int saat = 0;
    for (const Schreiben& s : faelle) {
        SCOPED_TRACE(s.was);
        const qint64 position = s.position < 0 ? qint64(soll.size()) : s.position;
        QList<QByteArray> teile;
        QList<QByteArrayView> ansichten;
        QByteArray ganz;
        for (qint64 n : s.stuecke) {
            teile.append(muster(n, ++saat));
            ganz += teile.last();
        }
        for (const QByteArray& t : teile) ansichten.append(t);
        // What the pages read before hold must not outlive the write.
        if (soll.size() > 0) {
            QByteArray gelesen(soll.size(), Qt::Uninitialized);
            ASSERT_EQ(f->readAt(0, gelesen.data(), soll.size()), soll.size());
        }
        f->writeAt(position, ansichten);
        if (soll.size() < position + ganz.size()) soll.resize(position + ganz.size(), '\0');
        soll.replace(position, ganz.size(), ganz);
        ASSERT_EQ(f->length(), soll.size());
        QByteArray ist(soll.size(), Qt::Uninitialized);
        ASSERT_EQ(f->readAt(0, ist.data(), soll.size()), soll.size());
        ASSERT_TRUE(ist == soll);
    }
    f->sync();
    f->close();
    EXPECT_TRUE(readWholeFile(path) == soll);
}

// Values of megabytes put, replaced and deleted among small ones, then the box compacted
// and written on: the box file on the disk is the one the in-memory file system, whose
// writes are all plain, holds after the same steps.
TEST(DirectWriteTest, BoxFileIsTheBoxOfPlainWrites) {
    QTemporaryDir dir;
    auto fake = std::make_shared<FakeFileSystem>();
    QuietStore echt;
    QuietStore imSpeicher(fake);
    echt.root.init(dir.path());
    imSpeicher.root.init("/daten");
    auto a = echt.root.openBox("gross");
    auto b = imSpeicher.root.openBox("gross");
    int saat = 0;
    const auto beide = [&](const std::function<QuelmResult(BoxImpl&)>& schritt) {
        ASSERT_TRUE(schritt(*a).ok());
        ASSERT_TRUE(schritt(*b).ok());
    };
    for (int runde = 0; runde < 4; ++runde) {
        const QByteArray text = muster(1250000 + 4099 * runde, ++saat).toBase64();
        beide([&](BoxImpl& box) {
            return box.putAll({{QuelmKey("productions"), QuelmValue(QuelmText::fromUtf8(text))},
                               {QuelmKey("currentProd"), QuelmValue(QStringLiteral("p%1").arg(runde))}});
        });
        beide([&](BoxImpl& box) { return box.put(QStringLiteral("klein%1").arg(runde), runde); });
        if (runde == 2) beide([&](BoxImpl& box) { return box.deleteKey(QStringLiteral("klein1")); });
        beide([](BoxImpl& box) { return box.flush(); });
    }
    beide([](BoxImpl& box) { return box.compact(); });
    const QByteArray letzter = muster(1400000, ++saat).toBase64();
    beide([&](BoxImpl& box) { return box.put(QStringLiteral("productions"), QuelmText::fromUtf8(letzter)); });
    beide([](BoxImpl& box) { return box.flush(); });
    const QByteArray ist = readWholeFile(dir.filePath("gross.quelm"));
    EXPECT_GT(ist.size(), 1400000);
    EXPECT_TRUE(ist == fake->contents("/daten/gross.quelm"));
    EXPECT_TRUE(a->get("productions").getIf<QuelmText>()->utf8() == letzter);
}
