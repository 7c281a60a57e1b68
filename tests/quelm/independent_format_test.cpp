// A second reader and writer of box files, written from the byte layout alone and sharing
// no code with the store: the store's files must read here, and files written here must
// read in the store.

#include "test_helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// --- CRC-32, reflected, polynomial 0xEDB88320, preset and final XOR all ones -------------

uint32_t crcOf(const uint8_t* p, size_t n) {
    // Built on the first call and kept. Entry i is what eight shift steps make of the byte i, so
    // the loop below handles a whole byte with one lookup.
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// --- Reader: every value becomes a plain text ---------------------------------------------

struct Cursor {
    const uint8_t* p;
    // Both are offsets from p, not from where the cursor began. That lets several cursors over
    // different stretches of one file share the same p; end is exclusive, and each read checks it
    // before touching a byte.
    size_t pos, end;
    uint8_t u8() {
        if (pos + 1 > end) throw std::runtime_error("short");
        return p[pos++];
    }
    uint32_t u32() {
        if (pos + 4 > end) throw std::runtime_error("short");
        // Least significant byte first. The top byte is widened to unsigned before the shift
        // because a value of 128 or more would otherwise reach the sign bit of an int.
        uint32_t v = p[pos] | (p[pos + 1] << 8) | (p[pos + 2] << 16) | (uint32_t(p[pos + 3]) << 24);
        pos += 4;
        return v;
    }
    double f64() {
        if (pos + 8 > end) throw std::runtime_error("short");
        uint64_t bits = 0;
        // Runs from the last byte down, so the byte at pos ends up lowest: little-endian, whatever
        // the byte order of the machine.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[pos + i];
        pos += 8;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    std::string bytes(size_t n) {
        if (pos + n > end) throw std::runtime_error("short");
        std::string s(reinterpret_cast<const char*>(p + pos), n);
        pos += n;
        return s;
    }
};

std::string num(double d) {
    char buf[64];
    // Seventeen significant digits tell any two different doubles apart, while whole numbers stay
    // short: -3.0 gives "-3".
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// The "#" keeps an integer key 7 distinct from the text key "7". A text key has a one-byte length
// in front, so it can't exceed 255 bytes.
std::string keyText(Cursor& c) {
    const uint8_t kind = c.u8();
    if (kind == 0) return "#" + std::to_string(c.u32());
    if (kind == 1) return c.bytes(c.u8());
    throw std::runtime_error("bad key");
}

// Reads one code byte and the payload it calls for, leaving the cursor just behind the value.
// Codes 6 to 9 hold bare elements after a count; in 10 and 11 each element carries its own code,
// so the function calls itself and values nest.
std::string valueText(Cursor& c) {
    const uint8_t code = c.u8();
    auto list = [&](auto one) {
        const uint32_t n = c.u32();
        std::string s = "[";
        for (uint32_t i = 0; i < n; ++i) s += (i ? "," : "") + one();
        return s + "]";
    };
    switch (code) {
        case 0: return "null";
        case 1: return "int " + num(c.f64());
        case 2: return "double " + num(c.f64());
        case 3: return c.u8() ? "true" : "false";
        case 4: return "'" + c.bytes(c.u32()) + "'";
        case 5: {
            std::string s = c.bytes(c.u32()), out = "bytes ";
            // Unsigned, so that bytes from 128 up print as 128 to 255 and not as negative numbers.
            for (unsigned char b : s) out += std::to_string(b) + " ";
            return out;
        }
        case 6: return "ints " + list([&] { return num(c.f64()); });
        case 7: return "doubles " + list([&] { return num(c.f64()); });
        case 8: return "bools " + list([&] { return std::string(c.u8() ? "1" : "0"); });
        case 9: return "strings " + list([&] { return c.bytes(c.u32()); });
        case 10: return "any " + list([&] { return valueText(c); });
        case 11: return "map " + list([&] {
                       // The key is read in a statement of its own because the operands of + may
                       // be evaluated in either order, and both move the same cursor.
                       std::string k = valueText(c);
                       return k + "=" + valueText(c);
                   });
        case 12: {
            // The count stands before the name in the layout, although the text shows the name
            // first. The elements are encoded like frame keys, without value codes.
            const uint32_t n = c.u32();
            std::string s = "objects " + c.bytes(c.u8()) + " [";
            for (uint32_t i = 0; i < n; ++i) s += (i ? "," : "") + keyText(c);
            return s + "]";
        }
        case 16: return "local " + num(c.f64());
        case 17: return "big " + c.bytes(c.u8());
        case 18: {
            // Fetched before the flag is looked at, since the eight bytes of the time precede the
            // flag byte.
            const std::string ms = num(c.f64());
            return std::string(c.u8() ? "utc " : "zoned ") + ms;
        }
        default: throw std::runtime_error("bad code " + std::to_string(code));
    }
}

// "key: value" per frame, "key: deleted" for a deletion; throws on any fault.
std::vector<std::string> readFrames(const QByteArray& file) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
    std::vector<std::string> out;
    size_t at = 0;
    while (at < size_t(file.size())) {
        Cursor head{p, at, size_t(file.size())};
        const uint32_t len = head.u32();
        // The length counts the whole frame, itself and the checksum included, so 8 is the least
        // possible. Smaller values must stop here: len - 4 could wrap around, and a length of 0
        // would keep the loop on the same spot.
        if (len < 8 || at + len > size_t(file.size())) throw std::runtime_error("bad length");
        Cursor crc{p, at + len - 4, at + len};
        // The checksum covers the length field too, and is compared before any key or value is
        // interpreted.
        if (crc.u32() != crcOf(p + at, len - 4)) throw std::runtime_error("bad checksum");
        Cursor body{p, at + 4, at + len - 4};
        // The key has to be consumed in this statement first, because the next one compares the
        // cursor's position. Nothing after the key means a deletion; a stored null still has its
        // code byte 0.
        std::string line = keyText(body) + ": ";
        line += body.pos == body.end ? "deleted" : valueText(body);
        if (body.pos != body.end) throw std::runtime_error("bytes left in frame");
        out.push_back(line);
        at += len;
    }
    return out;
}

// --- Writer --------------------------------------------------------------------------------

struct Bytes {
    std::string b;
    // Each append returns the object itself, so a chain of calls spells out the bytes from left to
    // right.
    Bytes& u8(uint8_t v) {
        b.push_back(char(v));
        return *this;
    }
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& f64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i) u8(uint8_t(bits >> (8 * i)));
        return *this;
    }
    Bytes& raw(const std::string& s) {
        b += s;
        return *this;
    }
    Bytes& str(const std::string& s) { return u32(uint32_t(s.size())).raw(s); }
    // The length is cut to one byte, so keys here must stay within 255 bytes. It counts UTF-8
    // bytes, not characters.
    Bytes& strKey(const std::string& s) { return u8(1).u8(uint8_t(s.size())).raw(s); }
    Bytes& intKey(uint32_t k) { return u8(0).u32(k); }
};

std::string frame(const Bytes& keyAndValue) {
    Bytes f;
    // The 8 is four bytes of length plus four of checksum. The key "gone" alone takes 1 + 1 + 4 =
    // 6 bytes, giving a frame of 14.
    f.u32(uint32_t(keyAndValue.b.size() + 8)).raw(keyAndValue.b);
    const uint32_t c = crcOf(reinterpret_cast<const uint8_t*>(f.b.data()), f.b.size());
    return f.u32(c).b;
}

}  // namespace

TEST(IndependentFormatTest, TheStoresFileReadsInASecondReader) {
    QTemporaryDir dir;
    {
        QuietStore store;
        store.root.init(dir.path());
        auto box = store.root.openBox("unabhaengig");
        box->put("n", QuelmValue());
        box->put(7, -3);
        box->put("d", 0.25);
        box->put("b", true);
        box->put("s", "Bühne");
        // The explicit size is needed because the first byte is zero and would otherwise end the
        // text.
        box->put("y", QByteArray("\x00\x7f", 2));
        box->put("li", QList<qint64>{1, 2});
        box->put("ld", QList<double>{0.5});
        box->put("lb", QList<bool>{false, true});
        box->put("ls", QStringList{"a", "bc"});
        box->put("la", QList<QuelmValue>{1, "x", QuelmValue()});
        box->put("m", QuelmMap{{"k", 1}, {2, QList<QuelmValue>{}}});
        box->put("o", QuelmList("kisten", {3, "z"}));
        box->put("t0", QuelmDateTimeWithoutTZ::fromMilliseconds(1500));
        box->put("bi", QuelmBigInt::parse("-123456789012345678901234567890"));
        // Expected back as -1 and not 0: a negative fraction of a millisecond must not be cut off
        // towards zero.
        box->put("t1", QuelmDateTime{-500, true});
        box->deleteKey("n");
        box->put(7, 4);
        ASSERT_TRUE(box->flush().ok());
    }
    // One line per call above, in call order. The overwritten "#7: int -3" and the deleted "n:
    // null" are still listed, since the file is appended to and dead frames stay until a
    // compaction.
    const std::vector<std::string> expected = {
        "n: null",
        "#7: int -3",
        "d: double 0.25",
        "b: true",
        "s: 'Bühne'",
        "y: bytes 0 127 ",
        "li: ints [1,2]",
        "ld: doubles [0.5]",
        "lb: bools [0,1]",
        "ls: strings [a,bc]",
        "la: any [int 1,'x',null]",
        "m: map ['k'=int 1,int 2=any []]",
        "o: objects kisten [#3,z]",
        "t0: local 1500",
        "bi: big -123456789012345678901234567890",
        "t1: utc -1",
        "n: deleted",
        "#7: int 4",
    };
    EXPECT_EQ(readFrames(readWholeFile(dir.filePath("unabhaengig.quelm"))), expected);
}

TEST(IndependentFormatTest, AFileWrittenBySecondWriterReadsInTheStore) {
    std::string file;
    file += frame(Bytes().strKey("null").u8(0));
    // 4000000000 lies above the largest signed 32-bit number, 2147483647, so the store has to read
    // integer keys as unsigned.
    file += frame(Bytes().intKey(4000000000u).u8(1).f64(-42));
    file += frame(Bytes().strKey("double").u8(2).f64(2.5));
    file += frame(Bytes().strKey("bool").u8(3).u8(1));
    file += frame(Bytes().strKey("string").u8(4).str("Vorhang auf"));
    file += frame(Bytes().strKey("bytes").u8(5).str(std::string("\x01\x02\x03", 3)));
    file += frame(Bytes().strKey("ints").u8(6).u32(2).f64(10).f64(-20));
    file += frame(Bytes().strKey("doubles").u8(7).u32(1).f64(1e100));
    file += frame(Bytes().strKey("bools").u8(8).u32(2).u8(1).u8(0));
    file += frame(Bytes().strKey("strings").u8(9).u32(2).str("a").str("ä"));
    file += frame(Bytes().strKey("any").u8(10).u32(2).u8(4).str("x").u8(3).u8(0));
    // The second entry has null as its key: code 0 with no payload, followed directly by the
    // value's code 2.
    file += frame(Bytes().strKey("map").u8(11).u32(2).u8(4).str("b").u8(1).f64(1).u8(0).u8(2).f64(0.5));
    file += frame(Bytes().strKey("objects").u8(12).u32(2).u8(3).raw("box").u8(0).u32(9).u8(1).u8(1).raw("q"));
    file += frame(Bytes().strKey("local").u8(16).f64(86400000));
    // The number is 2 to the power of 64, one more than an unsigned 64-bit integer holds; its 20
    // digits give the length byte.
    file += frame(Bytes().strKey("big").u8(17).u8(20).raw("18446744073709551616"));
    file += frame(Bytes().strKey("utc").u8(18).f64(-1).u8(1));
    file += frame(Bytes().strKey("gone").u8(4).str("weg"));
    // A frame with only a key deletes the value written just before it.
    file += frame(Bytes().strKey("gone"));
    file += frame(Bytes().strKey("double").u8(2).f64(3.5));

    QTemporaryDir dir;
    writeWholeFile(dir.filePath("fremd.quelm"), QByteArray::fromStdString(file));
    QuietStore store;
    store.root.init(dir.path());
    auto box = store.root.openBox("fremd");
    // The store reports a recovery through these lines, so an empty list shows that it took the
    // foreign file as intact.
    EXPECT_TRUE(store.lines.isEmpty()) << store.lines.join("; ").toStdString();

    const std::pair<QuelmKey, QuelmValue> expected[] = {
        {"null", QuelmValue()},
        {4000000000LL, -42},
        {"double", 3.5},
        {"bool", true},
        {"string", "Vorhang auf"},
        {"bytes", QByteArray("\x01\x02\x03")},
        {"ints", QList<qint64>{10, -20}},
        {"doubles", QList<double>{1e100}},
        {"bools", QList<bool>{true, false}},
        {"strings", QStringList{"a", "ä"}},
        {"any", QList<QuelmValue>{"x", false}},
        {"map", QuelmMap{{"b", 1}, {QuelmValue(), 0.5}}},
        {"objects", QuelmList("box", {9, "q"})},
        {"local", QuelmDateTimeWithoutTZ::fromMilliseconds(86400000)},
        {"big", QuelmBigInt::parse("18446744073709551616")},
        {"utc", QuelmDateTime::fromMilliseconds(-1, true)},
    };
    // Of the 19 frames, two concern "gone" and one is the replaced "double", which leaves 16 keys.
    EXPECT_EQ(box->length(), int(std::size(expected)));
    EXPECT_FALSE(box->containsKey("gone"));
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key.describe().toStdString());
        EXPECT_EQ(box->get(key), value) << box->get(key).describe().toStdString();
    }
    // The store appends to such a file where it ends, and the second reader reads it on.
    box->put("neu", 1);
    box->close();
    const std::vector<std::string> frames = readFrames(readWholeFile(dir.filePath("fremd.quelm")));
    // The 19 foreign frames plus the new one: opening the file must not have rewritten it. This is
    // an ASSERT because back() needs a vector that isn't empty.
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(frames.back(), "neu: int 1");
}
