// OSC bytes in and out: encoder and decoder tables, the OSC 1.0 examples, the stream
// framings, and garbage that must never crash the decoder.
#include "hilfen.h"
#include "utils/showcontrol/osc.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The two example messages published with OSC 1.0.
const char* const kFrequenz = "2f 6f 73 63 69 6c 6c 61 74 6f 72 2f 34 2f 66 72 65 71 75 65 6e 63 79 00 2c 66 00 00 43 dc 00 00";
// The address takes 8 bytes, the tags ",iisff" take 8 with their padding, and the data starts at
// byte 16: 1000, -1, "hello" padded to 8, then two floats, 40 bytes in all. The truncation test
// below relies on these offsets.
const char* const kFoo =
    "2f 66 6f 6f 00 00 00 00 2c 69 69 73 66 66 00 00 00 00 03 e8 ff ff ff ff 68 65 6c 6c 6f 00 00 00 3f 9d f3 b6 40 b5 b2 2d";

}  // namespace

TEST(OscKodierung, BytesAlsTabelle) {
    struct Fall {
        const char* name;
        QString adresse;
        QList<OscWert> args;
        const char* bytes;
    };
    // Each string ends in at least one null byte and is filled up to a multiple of 4: the 13
    // characters of "/cue/12/start" take 16 bytes, while "abcd" grows to 8. Even without arguments
    // the tag string is sent as a lone comma with three nulls.
    const std::vector<Fall> faelle = {
        {"QLab-Cue 12 ohne Argumente: 16 + 4 Bytes", "/cue/12/start", {}, "2f 63 75 65 2f 31 32 2f 73 74 61 72 74 00 00 00 2c 00 00 00"},
        {"-1 als Zweierkomplement", "/a", {qint64(-1)}, "2f 61 00 00 2c 69 00 00 ff ff ff ff"},
        {"2^32 + 5: die unteren 32 Bit", "/a", {qint64(4294967301LL)}, "2f 61 00 00 2c 69 00 00 00 00 00 05"},
        {"Text von genau 4 Bytes bekommt 4 Nullbytes", "/a", {QStringLiteral("abcd")},
         "2f 61 00 00 2c 73 00 00 61 62 63 64 00 00 00 00"},
        {"Adresse von 4 Bytes ebenso", "/abc", {}, "2f 61 62 63 00 00 00 00 2c 00 00 00"},
        {"Reale Zahl und Wahrheitswert gehen als Text", "/a", {440.0, true},
         "2f 61 00 00 2c 73 73 00 34 34 30 2e 30 00 00 00 74 72 75 65 00 00 00 00"},
        {"UTF-8 im Text", "/a", {QStringLiteral("ü")}, "2f 61 00 00 2c 73 00 00 c3 bc 00 00"},
    };
    // Both sides pass through hexText, so a mismatch prints as readable hex instead of raw bytes.
    for (const Fall& f : faelle) EXPECT_EQ(hexText(oscMessage(f.adresse, f.args)), hexText(hex(f.bytes))) << f.name;
}

TEST(OscDekodierung, BeispieleAusOsc10) {
    const QByteArray frequenz = hex(kFrequenz);
    // 23 characters of address plus one null make 24, the tags ",f" take 4 and the float 4. This
    // guards the test's own hex string before the decoder is blamed.
    ASSERT_EQ(frequenz.size(), 32);
    auto n = parseOsc(frequenz);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->adresse, "/oscillator/4/frequency");
    ASSERT_EQ(n->args.size(), 1);
    // 440 has an exact 32-bit form, so the widened double can be compared directly.
    EXPECT_EQ(std::get<double>(n->args[0]), 440.0);

    n = parseOsc(hex(kFoo));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->adresse, "/foo");
    ASSERT_EQ(n->args.size(), 5);
    EXPECT_EQ(std::get<qint64>(n->args[0]), 1000);
    EXPECT_EQ(std::get<qint64>(n->args[1]), -1);
    EXPECT_EQ(std::get<QString>(n->args[2]), "hello");
    // 1.234 has no exact binary form. The wire carries 32 bits, so the double is narrowed back to
    // float before the comparison; against the double literal 1.234 it would differ.
    EXPECT_FLOAT_EQ(float(std::get<double>(n->args[3])), 1.234f);
    EXPECT_FLOAT_EQ(float(std::get<double>(n->args[4])), 5.678f);
}

TEST(OscDekodierung, TagsAlsTabelle) {
    struct Fall {
        const char* name;
        const char* bytes;
        std::optional<QList<OscWert>> args;  // nothing = unreadable
    };
    // Tags are listed first and their data follows in the same order, so a wrong length for one
    // argument shifts all that follow. The blob row shows it: length 5, five data bytes, three
    // bytes of padding, and only then the integer 2.
    const std::vector<Fall> faelle = {
        {"s, i und f", "2f 61 00 00 2c 73 69 66 00 00 00 00 68 69 00 00 00 00 00 07 3f c0 00 00",
         QList<OscWert>{QStringLiteral("hi"), qint64(7), 1.5}},
        {"i und ein unbekanntes X: nur die Zahl", "2f 61 00 00 2c 69 58 00 00 00 00 09", QList<OscWert>{qint64(9)}},
        {"h und t: 64 Bit", "2f 61 00 00 2c 68 74 00 ff ff ff ff ff ff ff fe 00 00 00 01 00 00 00 00",
         QList<OscWert>{qint64(-2), qint64(4294967296LL)}},
        {"d: 64-Bit-Real", "2f 61 00 00 2c 64 00 00 40 09 21 fb 54 44 2d 18", QList<OscWert>{3.141592653589793}},
        {"r und c lesen 4 Bytes als Ganzzahl", "2f 61 00 00 2c 72 63 00 00 00 01 00 00 00 00 41",
         QList<OscWert>{qint64(256), qint64(65)}},
        {"S wie s", "2f 61 00 00 2c 53 00 00 78 00 00 00", QList<OscWert>{QStringLiteral("x")}},
        {"b: Länge, Daten, Auffüllung", "2f 61 00 00 2c 62 69 00 00 00 00 05 01 02 03 04 05 00 00 00 00 00 00 02",
         QList<OscWert>{QStringLiteral("<5 Byte>"), qint64(2)}},
        {"T, F, N, I ohne Daten", "2f 61 00 00 2c 54 46 4e 49 00 00 00",
         QList<OscWert>{true, false, std::monostate{}, std::monostate{}}},
        {"ohne Typ-Tags: keine Argumente", "2f 61 00 00", QList<OscWert>{}},
        {"Adresse ohne Nullbyte bis zum Ende", "2f 61 62", QList<OscWert>{}},
        {"mitten in einer Ganzzahl abgeschnitten", "2f 61 00 00 2c 69 00 00 00 00", std::nullopt},
        {"Blob länger als die Daten", "2f 61 00 00 2c 62 00 00 00 00 00 09 01 02", std::nullopt},
        {"Text-Argument hinter dem Ende", "2f 61 00 00 2c 73 00 00", std::nullopt},
        {"Bündel wird nicht gelesen", "23 62 75 6e 64 6c 65 00 00 00 00 00 00 00 00 01", std::nullopt},
        {"leer", "", std::nullopt},
        {"kein UTF-8 in der Adresse", "2f ff 00 00", std::nullopt},
        {"kein UTF-8 in einem Text", "2f 61 00 00 2c 73 00 00 c3 28 00 00", std::nullopt},
    };
    for (const Fall& f : faelle) {
        const auto n = parseOsc(hex(f.bytes));
        // Must stay fatal and come first: once both sides agree, a decoded message implies that
        // f.args holds a list, and it can be dereferenced below.
        ASSERT_EQ(n.has_value(), f.args.has_value()) << f.name;
        if (n) {
            // Only two characters are compared because one row carries "/ab" where the other
            // readable ones carry "/a".
            EXPECT_EQ(n->adresse.left(2), "/a") << f.name;
            EXPECT_EQ(n->args, *f.args) << f.name;
        }
    }
}

TEST(OscDekodierung, JedeGekuerzteFassung) {
    const QByteArray voll = hex(kFoo);
    EXPECT_FALSE(parseOsc(voll.left(0)));
    // The full 40 bytes are left out, as they do parse. With 10 bytes the tags read ",i" and the
    // integer has no data; with 39 the last float lacks one byte.
    for (qsizetype n = 1; n < voll.size(); ++n) {
        const auto r = parseOsc(voll.left(n));
        if (n <= 9) {
            // Only (a part of) the address, perhaps with the bare comma: no arguments.
            ASSERT_TRUE(r) << n;
            EXPECT_TRUE(QStringLiteral("/foo").startsWith(r->adresse)) << n;
            EXPECT_TRUE(r->args.isEmpty()) << n;
        } else {
            // From the type tags on, every cut leaves an argument short.
            EXPECT_FALSE(r) << n;
        }
    }
}

TEST(OscDekodierung, MuellStuerztNieAb) {
    // The fixed seed gives the same 20000 packets on every run, so a crash can be reproduced.
    QRandomGenerator zufall(4711);
    int gelesen = 0;
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 63, since the upper bound is exclusive; the loop below fills every
        // byte before it is read.
        QByteArray b(int(zufall.bounded(0, 64)), Qt::Uninitialized);
        for (char& c : b) c = char(zufall.bounded(256));
        // Make most of them look like messages so the argument reader is reached.
        if (!b.isEmpty() && i % 4 != 0) b[0] = '/';
        // Byte 4 is where the type tags begin when the address and its padding fit into the first
        // four bytes. The size check keeps the write inside the array.
        if (b.size() > 8 && i % 2 == 0) b[4] = ',';
        if (parseOsc(b)) ++gelesen;
    }
    EXPECT_GT(gelesen, 0);  // the generator does reach the argument reader
}

TEST(OscDekodierung, KodiertesKommtUnveraendertZurueck) {
    // Only integers and texts appear here: the encoder sends reals and truth values as text, so
    // those would come back as another type. The empty text must survive too, although it consists
    // of padding alone.
    const QList<OscWert> args = {qint64(-7), QStringLiteral("Goto Cue 5 Sequence 3"), qint64(0), QStringLiteral("")};
    const auto n = parseOsc(oscMessage("/gma3/cmd", args));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->adresse, "/gma3/cmd");
    EXPECT_EQ(n->args, args);
}

TEST(OscText, WerteUndArgumente) {
    EXPECT_EQ(oscWertText(440.0), "440.0");
    // A whole real keeps its ".0", which tells it apart from the integer 440 in the log.
    EXPECT_EQ(oscWertText(0.1), "0.1");
    EXPECT_EQ(oscWertText(1.5e-7), "1.5e-7");
    EXPECT_EQ(oscWertText(1e21), "1e+21");
    EXPECT_EQ(oscWertText(std::monostate{}), "null");
    // Only texts are put in quotes, so one that contains spaces still reads as a single argument.
    EXPECT_EQ(oscArgumenteText({QStringLiteral("Goto Cue 5"), qint64(3), false}), "\"Goto Cue 5\" 3 false");
    EXPECT_EQ(oscArgumenteText({}), "");
}

TEST(OscRahmung, LaengenpraefixUndSlip) {
    const QByteArray m = oscMessage("/cue/12/start");
    // The prefix is a big-endian 32-bit count of the message alone, without its own four bytes: 16
    // for the address and 4 for the empty tags give 20, or 0x14.
    EXPECT_EQ(hexText(oscMitLaenge(m)), hexText(hex("00 00 00 14") + m));
    // The END byte C0 stands before the packet as well as after it. This message contains neither
    // C0 nor DB, so its bytes pass through unchanged.
    EXPECT_EQ(hexText(oscSlip(m)), hexText(hex("c0") + m + hex("c0")));
    // END and ESC inside the packet are escaped.
    EXPECT_EQ(hexText(oscSlip(hex("2f c0 db 00"))), "C0 2F DB DC DB DD 00 C0");
    EXPECT_EQ(oscGerahmt(m, OscTcpRahmung::Slip), oscSlip(m));
    EXPECT_EQ(oscGerahmt(m, OscTcpRahmung::Laengenpraefix), oscMitLaenge(m));
}
