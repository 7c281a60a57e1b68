// Byte layout of keys, values and frames, and what the reader makes of good and bad bytes.

#include "test_helpers.h"

#include "quelm/binary/binary_reader.h"
#include "quelm/binary/binary_writer.h"
#include "quelm/crypto/crc32.h"
#include "quelm/util/utf8.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <optional>

using namespace kulisso;
using namespace kulisso::test;

namespace {

QByteArray encode(const QuelmValue& v, const TypeRegistryImpl& registry = builtInRegistry()) {
    BinaryWriterImpl w(registry);
    w.write(v);
    return w.toBytes();
}

QuelmValue decode(const QByteArray& bytes) {
    BinaryReaderImpl r(bytes, builtInRegistry());
    QuelmValue v = r.read();
    EXPECT_EQ(r.availableBytes(), 0) << "bytes left over";
    return v;
}

// A frame around a raw body (key and value bytes) with a correct length and checksum.
QByteArray rawFrame(const QByteArray& body) {
    QByteArray frame(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(body.size() + 8), frame.data());
    frame += body;
    QByteArray crc(4, '\0');
    qToLittleEndian<quint32>(Crc32::compute(frame), crc.data());
    return frame + crc;
}

QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QuelmError& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no error");
}

}  // namespace

TEST(Crc32Test, MatchesTheStandardCheckValueOverAStretch) {
    EXPECT_EQ(Crc32::compute(QByteArrayView("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::compute(QByteArrayView("xx123456789yy"), 2, 9), 0xCBF43926u);
    EXPECT_EQ(Crc32::compute(QByteArrayView("")), 0u);
}

TEST(Crc32Test, CombinedChecksumsAreThoseOfTheJoinedBytes) {
    const QByteArray lang(200000, 'q');
    const std::pair<QByteArray, QByteArray> faelle[] = {
        {"123", "456789"}, {"", "123456789"}, {"123456789", ""}, {lang, "ü"}, {"[", lang + "\x00\xff"}};
    for (const auto& [a, b] : faelle) {
        SCOPED_TRACE(a.size());
        EXPECT_EQ(Crc32::combine(Crc32::compute(a), Crc32::compute(b), b.size()), Crc32::compute(a + b));
        EXPECT_EQ(Crc32::combineWith(Crc32::compute(a), Crc32::compute(b), Crc32::combineOperator(b.size())),
                  Crc32::compute(a + b));
    }
}

struct ValueCase {
    const char* name;
    QuelmValue value;
    const char* bytes;
    std::optional<QuelmValue> readBack;  // when it differs from the value
};

TEST(ValueEncodingTest, EveryTypeCodeHasItsLayoutAndComesBack) {
    const ValueCase cases[] = {
        {"null", QuelmValue(), "00", {}},
        {"int", QuelmValue(5), "01 0000000000001440", {}},
        {"negative int", QuelmValue(-2), "01 00000000000000c0", {}},
        {"double stays double", QuelmValue(3.0), "02 0000000000000840", {}},
        {"true", QuelmValue(true), "03 01", {}},
        {"false", QuelmValue(false), "03 00", {}},
        {"string", QuelmValue("aä"), "04 03000000 61c3a4", {}},
        {"empty string", QuelmValue(""), "04 00000000", {}},
        {"bytes", QuelmValue(QByteArray("\x01\xff", 2)), "05 02000000 01ff", {}},
        {"int list", QuelmValue(QList<qint64>{1, -1}), "06 02000000 000000000000f03f 000000000000f0bf", {}},
        {"double list", QuelmValue(QList<double>{-1.5}), "07 01000000 000000000000f8bf", {}},
        {"bool list", QuelmValue(QList<bool>{true, false}), "08 02000000 0100", {}},
        {"string list", QuelmValue(QStringList{"a", ""}), "09 02000000 01000000 61 00000000", {}},
        {"list of any", QuelmValue(QList<QuelmValue>{1, QuelmValue()}), "0a 02000000 01 000000000000f03f 00", {}},
        {"strings in a list of any stay code 10", QuelmValue(QList<QuelmValue>{"a"}), "0a 01000000 04 01000000 61", {}},
        {"map", QuelmValue(QuelmMap{{2, "x"}}), "0b 01000000 01 0000000000000040 04 01000000 78", {}},
        {"object list", QuelmValue(QuelmList("kisten", {1, "a"})), "0c 02000000 06 6b697374656e 00 01000000 01 01 61", {}},
        {"date-time without time zone", QuelmValue(QuelmDateTimeWithoutTZ::fromMilliseconds(1000)),
         "10 0000000000408f40", {}},
        {"big integer", QuelmValue(QuelmBigInt::parse("-12")), "11 03 2d3132", {}},
        {"date-time utc", QuelmValue(QuelmDateTime::fromMilliseconds(1000, true)), "12 0000000000408f40 01", {}},
        {"date-time local", QuelmValue(QuelmDateTime::fromMilliseconds(-1000, false)), "12 0000000000408fc0 00", {}},
        // 1969-12-31T23:59:59.9995Z: the milliseconds are floored, −500 µs is −1 ms.
        {"date-time before the epoch", QuelmValue(QuelmDateTime{-500, true}), "12 000000000000f0bf 01",
         QuelmValue(QuelmDateTime{-1000, true})},
        {"integer beyond 2^53", QuelmValue((qint64(1) << 53) + 1), "01 0000000000004043", QuelmValue(qint64(1) << 53)},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = encode(c.value);
        EXPECT_EQ(hexText(bytes), hexText(hex(c.bytes)));
        EXPECT_EQ(decode(bytes), c.readBack.value_or(c.value)) << decode(bytes).describe().toStdString();
    }
}

TEST(ValueEncodingTest, ReadingFollowsTheLooseRulesOfTheFormat) {
    struct Case {
        const char* name;
        const char* bytes;
        QuelmValue expected;
    };
    const Case cases[] = {
        {"code 1 truncates towards zero", "01 000000000000f8bf", QuelmValue(-1)},
        {"any non-zero byte is true", "03 07", QuelmValue(true)},
        {"bool list elements too", "08 02000000 0200", QuelmValue(QList<bool>{true, false})},
        {"a repeated map key keeps its first place and its later value",
         "0b 03000000 04 01000000 61 01 000000000000f03f 00 00 04 01000000 61 01 0000000000000040",
         QuelmValue(QuelmMap{{"a", 2}, {QuelmValue(), QuelmValue()}})},
        {"the big-integer text is canonical", "11 04 2b303037", QuelmValue(QuelmBigInt(7))},
        {"the largest integer saturates instead of overflowing", "01 000000000000e043",
         QuelmValue(std::numeric_limits<qint64>::max())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(hex(c.bytes)), c.expected);
    }
    const QuelmValue m = decode(hex(cases[3].bytes));
    ASSERT_EQ(m.getIf<QuelmMap>()->entries().size(), 2);
    EXPECT_EQ(m.getIf<QuelmMap>()->entries()[0].first, QuelmValue("a"));
}

TEST(ValueEncodingTest, MapsKeepTheirOrder) {
    QuelmMap map;
    map.insert(2, "zwei");
    map.insert("x", 1.5);
    map.insert(QuelmValue(), true);
    const QuelmValue back = decode(encode(map));
    const QList<QuelmMap::Entry>& entries = back.getIf<QuelmMap>()->entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].first, QuelmValue(2));
    EXPECT_EQ(entries[1].first, QuelmValue("x"));
    EXPECT_EQ(entries[2].first, QuelmValue());
    EXPECT_EQ(entries[2].second, QuelmValue(true));
}

TEST(ValueEncodingTest, NestedValuesAndSpecialNumbersComeBack) {
    const QuelmValue nested(QList<QuelmValue>{
        QuelmMap{{"inner", QList<QuelmValue>{QList<qint64>{1, 2}, QStringList{"ü"}, QByteArray("\0", 1)}}},
        std::nan(""), -0.0, std::numeric_limits<double>::infinity(), QuelmBigInt::parse(QByteArray(200, '9'))});
    EXPECT_EQ(decode(encode(nested)), nested);
}

TEST(ValueEncodingTest, UnknownTypesFailWithTheirText) {
    EXPECT_EQ(errorOf([] { decode(hex("0d")); }),
              "QuelmError: Cannot read, unknown typeId: 13. Did you forget to register an adapter?");
    const TypeRegistryImpl bare;
    EXPECT_EQ(errorOf([&] { encode(QuelmDateTime{}, bare); }),
              "QuelmError: Cannot write, unknown type: date-time. Did you forget to register an adapter?");
}

TEST(FrameEncodingTest, WorkedSizesAndLayout) {
    Frame put = Frame::put("a", QuelmValue());
    const QByteArray p = frameBytes(put);
    ASSERT_EQ(p.size(), 12);
    EXPECT_EQ(hexText(p.left(8)), hexText(hex("0c000000 01 01 61 00")));
    EXPECT_EQ(qFromLittleEndian<quint32>(p.constData() + 8), Crc32::compute(p, 0, 8));

    const QByteArray d = frameBytes(Frame::deletion("a"));
    ASSERT_EQ(d.size(), 11);
    EXPECT_EQ(hexText(d.left(7)), hexText(hex("0b000000 01 01 61")));

    const QByteArray k = frameBytes(Frame::put(0xFFFFFFFFLL, true));
    EXPECT_EQ(hexText(k.left(11)), hexText(hex("0f000000 00 ffffffff 03 01")));
}

TEST(FrameEncodingTest, FramesReadBackWithLengthAndOffset) {
    const QByteArray bytes = frameBytes(Frame::put("k", 7)) + frameBytes(Frame::deletion(9));
    BinaryReaderImpl r(bytes, builtInRegistry());
    std::optional<Frame> first = r.readFrame(100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->toString(), "Frame(key: k, value: 7, length: 20, offset: 100)");
    std::optional<Frame> second = r.readFrame(120);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->deleted);
    EXPECT_EQ(second->toString(), "Frame.deleted(key: 9, length: 13)");
    EXPECT_EQ(r.availableBytes(), 0);

    // Keys of ASCII and of other letters read back alike.
    for (const QString& key : {QStringLiteral("schluessel-7"), QStringLiteral("schlüssel-€7")}) {
        const QByteArray put = frameBytes(Frame::put(key, 1));
        std::optional<Frame> back = BinaryReaderImpl(put, builtInRegistry()).readFrame(0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->key, QuelmKey(key));
    }
}

TEST(FrameEncodingTest, UnsoundFramesAreReportedNotThrown) {
    const QByteArray good = frameBytes(Frame::put("k", "v"));
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 6] ^= 0x01;
    QByteArray seven = good;
    seven[0] = 7;
    QByteArray pastEnd = good;
    pastEnd[0] = static_cast<char>(good.size() + 1);
    // Sound frames behind a bad one do not make it sound.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"length 7", seven + good},
        {"length past the end", pastEnd},
        {"checksum mismatch", badCrc + good},
        {"three stray bytes", QByteArray("\x0c\x00\x00", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryReaderImpl r(c.bytes, builtInRegistry());
        EXPECT_FALSE(r.readFrame(0).has_value());
    }
}

TEST(FrameEncodingTest, FaultsInsideASoundFrameAreErrors) {
    const struct {
        const char* name;
        const char* body;
        const char* error;
    } cases[] = {
        {"key kind 2", "02 00", "QuelmError: Unsupported key type. Frame might be corrupted."},
        {"value code 13", "01 01 61 0d", "QuelmError: Cannot read, unknown typeId: 13. Did you forget to register an adapter?"},
        {"string longer than the frame", "01 01 61 04 05000000 6162", "Not enough bytes available."},
        {"key longer than the frame", "01 05 61", "Not enough bytes available."},
        {"overlong UTF-8 in a key", "01 02 c080", "QuelmError: Malformed UTF-8 in a key."},
        {"ASCII key with a stray byte behind", "01 03 6162 80", "QuelmError: Malformed UTF-8 in a key."},
        {"overlong UTF-8", "01 01 61 04 02000000 c080", "QuelmError: Malformed UTF-8 in the box file."},
        {"surrogate in UTF-8", "01 01 61 04 03000000 eda080", "QuelmError: Malformed UTF-8 in the box file."},
        {"stray byte behind 32 letters",
         "01 01 61 04 21000000 6161616161616161616161616161616161616161616161616161616161616161 80",
         "QuelmError: Malformed UTF-8 in the box file."},
        {"bytes longer than the frame", "01 01 61 05 05000000 6162", "Not enough bytes available."},
        {"big integer that is no number", "01 01 61 11 02 3178", "QuelmError: Invalid big integer: \"1x\""},
        {"date-time out of range", "01 01 61 12 0100dcc208b23e43 01",
         "QuelmError: Date-time out of range: 8640000000000001 ms since the epoch."},
        {"integer that is not a number", "01 01 61 01 000000000000f87f", "QuelmError: An integer in the box file is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray frame = rawFrame(hex(c.body));
        EXPECT_EQ(errorOf([&] { BinaryReaderImpl(frame, builtInRegistry()).readFrame(0); }), c.error);
    }
}

// Texts are checked with ASCII in blocks of 128 and 8 bytes. A fault must be found wherever
// it falls against those blocks.
TEST(Utf8Test, CheckedWhereverTheFaultFalls) {
    const struct {
        const char* name;
        QByteArray tail;  // after 0 to 270 ASCII letters
        bool sound;
    } cases[] = {
        {"ASCII only", "abc", true},
        {"two bytes", "\xC3\xA4", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"continuation byte alone", "\x80", false},
        {"overlong", "\xC0\x80", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE2\x82", false},
        {"ASCII where a continuation must be", "\xC3\x41", false},
        {"byte 0xFF", "\xFF", false},
    };
    for (const auto& c : cases) {
        // Leads up to past two 128-byte blocks: the fault falls at every place in a block,
        // across the border of two and into the steps of 8 and 1 behind the last.
        for (int lead = 0; lead <= 270; ++lead) {
            SCOPED_TRACE(std::string(c.name) + " behind " + std::to_string(lead) + " letters");
            // ASCII behind the tail too, so the fault is met inside a block as well as at its end.
            for (const QByteArray& text : {QByteArray(lead, 'a') + c.tail, QByteArray(lead, 'a') + c.tail + QByteArray(140, 'z')}) {
                EXPECT_EQ(isStrictUtf8(text), c.sound);
                // In a frame a text is followed by other bytes, which must not count.
                const QByteArray inFrame = text + "\xFF\x80";
                EXPECT_EQ(isStrictUtf8(QByteArrayView(inFrame).first(text.size())), c.sound);
            }
        }
    }
}

TEST(FrameEncodingTest, ValuesTheFileCannotHoldAreRefusedWithoutWritingAByte) {
    const struct {
        const char* name;
        QuelmKey key;
        QuelmValue value;
        const char* error;
    } cases[] = {
        {"negative integer key", -1, 0, "Integer keys must lie between 0 and 4294967295."},
        {"integer key 2^32", qint64(1) << 32, 0, "Integer keys must lie between 0 and 4294967295."},
        {"key of 256 UTF-8 bytes", QString(128, QChar(0xE4)), 0, "String keys must not be longer than 255 UTF-8 bytes."},
        {"big integer of 256 digits", "k", QuelmBigInt::parse(QByteArray(256, '7')),
         "Big integers must not have more than 255 characters."},
        {"object-list box name of 256 characters", "k", QuelmList(QString(256, 'b'), {}),
         "Box names in object lists must not have more than 255 characters."},
        {"object-list box name outside Latin-1", "k", QuelmList(QStringLiteral("kästchen€"), {}),
         "Box names in object lists must be Latin-1 text."},
        {"object-list key out of range", "k", QuelmList("b", {1, -5}), "Integer keys must lie between 0 and 4294967295."},
        {"date-time out of range", "k", QuelmDateTime::fromMilliseconds(QuelmDateTime::maxMilliseconds + 1, true),
         "Date-time out of range: 8640000000000001 ms since the epoch."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryWriterImpl w(builtInRegistry());
        w.writeFrame(Frame::put("ok", 1));
        const QByteArray before = w.toBytes();
        EXPECT_EQ(errorOf([&] { w.writeFrame(Frame::put(c.key, c.value)); }), QStringLiteral("QuelmError: ") + c.error);
        EXPECT_EQ(w.toBytes(), before);
    }
}

TEST(FrameEncodingTest, KeysAtTheLimitsComeBack) {
    const QuelmKey keys[] = {0, 0xFFFFFFFFLL, QString(127, QChar(0xE4)) + "x", QString()};
    for (const QuelmKey& key : keys) {
        SCOPED_TRACE(key.describe().left(20).toStdString());
        const QByteArray bytes = frameBytes(Frame::put(key, QuelmBigInt::parse(QByteArray(255, '1'))));
        std::optional<Frame> back = BinaryReaderImpl(bytes, builtInRegistry()).readFrame(0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->key, key);
        EXPECT_EQ(back->value, QuelmValue(QuelmBigInt::parse(QByteArray(255, '1'))));
    }
}

TEST(FrameEncodingTest, TheBufferGrowsForLargeValues) {
    const QByteArray big(1 << 20, 'z');
    const QByteArray bytes = frameBytes(Frame::put("big", QuelmValue(big)));
    EXPECT_EQ(bytes.size(), 4 + 5 + 1 + 4 + big.size() + 4);
    std::optional<Frame> back = BinaryReaderImpl(bytes, builtInRegistry()).readFrame(0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value->toBytes(), big);
}

// A text that brings its checksum: the frame's bytes are those of the same text without
// it, whether the text is referenced (large) or copied into the buffer (small), and it
// reads back. The known checksum is no part of the value.
TEST(FrameEncodingTest, ATextWithItsChecksumGivesTheSameFrame) {
    for (const qsizetype groesse : {qsizetype(100), BinaryWriterImpl::referenceThreshold, qsizetype(3 << 20)}) {
        SCOPED_TRACE(groesse);
        QByteArray text(groesse, 'a');
        for (qsizetype i = 0; i < groesse; i += 97) text[i] = char('0' + i % 10);
        const QuelmText ohne = QuelmText::fromUtf8(text);
        const QuelmText mit = QuelmText::fromUtf8(text, Crc32::compute(text));
        EXPECT_EQ(mit, ohne);
        const QByteArray soll = frameBytes(Frame::put("productions", QuelmValue(ohne)));
        const QByteArray ist = frameBytes(Frame::put("productions", QuelmValue(mit)));
        EXPECT_EQ(ist, soll);
        // Two texts in one writer, one before and one after the other frame.
        BinaryWriterImpl w(builtInRegistry());
        w.writeFrame(Frame::put(1, QuelmValue(mit)));
        w.writeFrame(Frame::put(2, QuelmValue(ohne)));
        EXPECT_EQ(w.toBytes(), frameBytes(Frame::put(1, QuelmValue(ohne))) + frameBytes(Frame::put(2, QuelmValue(ohne))));
        std::optional<Frame> back = BinaryReaderImpl(ist, builtInRegistry()).readFrame(0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->value->getIf<QuelmText>()->utf8(), text);
    }
}
