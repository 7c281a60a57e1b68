/*
 * Checks the reading of binary property lists and of the keyed archives stored in them. Single
 * objects are written byte by byte: einObjekt puts one object behind the header, mitTrailer closes
 * the file, and einzig or fehlerVon hands it to parseBinaryPlist. Containers and archives come
 * from PlistBauer and ArchivBauer, whose calls return object numbers. An object is therefore added
 * before another one names it, unless its number was reserved first. Failures are compared as
 * message texts, with a fixed word for a read past the end.
 */
#include "plist_bauer.h"
#include "utils/austausch/binary_plist.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>
#include <cstring>

using namespace kulisso;
using kulisso::test::ArchivBauer;
using kulisso::test::PlistBauer;

namespace {

// Writes v big-endian: the loop fills from the last byte backwards and shifts v by 8 bits each
// time, so be(258, 2) gives 01 02. Bits that don't fit into n bytes are dropped. A negative number
// cast to quint64 keeps its two's complement pattern, so -7 in 8 bytes ends in F9.
QByteArray be(quint64 v, int n) {
    QByteArray b(n, '\0');
    for (int i = n - 1; i >= 0; --i, v >>= 8) b[i] = char(v & 0xFF);
    return b;
}

// A file from a body (header included) and a trailer with the given fields.
QByteArray mitTrailer(const QByteArray& body, int os, int rs, qint64 anzahl, qint64 wurzel, qint64 tabelle) {
    // The trailer has to be exactly 32 bytes: 6 zeros, one byte each for the offset size and the
    // reference size, then three numbers of 8 bytes. The values go in unchecked, which lets a case
    // state sizes, counts and positions that don't match the body.
    return body + QByteArray(6, '\0') + char(os) + char(rs) + be(quint64(anzahl), 8) + be(quint64(wurzel), 8) +
           be(quint64(tabelle), 8);
}

// One object after the header, its offset table and the trailer.
QByteArray einObjekt(const QByteArray& objekt) {
    // The table is the single byte 8, the position right behind the header. body ends before that
    // byte, so body.size() is where the table starts. A one-byte object gives 8 + 1 + 1 + 32 = 42
    // bytes with the table at 9.
    const QByteArray body = QByteArray("bplist00") + objekt;
    return mitTrailer(body + char(8), 1, 1, 1, 0, body.size());
}

// What reading gives: "" on success, the message of a PlistException, or "Bereich"
// for a read past the end.
QString fehlerVon(const QByteArray& bytes) {
    // The parsed result is dropped, as only the way reading ends counts. An exception of another
    // type is not caught here and fails the test.
    try {
        parseBinaryPlist(bytes);
    } catch (const PlistException& e) {
        return e.message();
    } catch (const BereichsFehler&) {
        return QStringLiteral("Bereich");
    }
    return QString();
}

PlistWert einzig(const QByteArray& objekt) {
    const BinaryPlist p = parseBinaryPlist(einObjekt(objekt));
    // p dies with this function, so the root object is returned by value.
    return p.objects.at(p.root);
}

}  // namespace

TEST(BinaryPlist, MalformedFilesEndInTheirMessage) {
    // The marker 09 is the value true, which makes gut 42 bytes long and tab 9. gut.left(tab + 1)
    // keeps the header, the object and its offset byte but cuts the trailer off, so a case can
    // attach one with a single wrong field.
    const QByteArray gut = einObjekt(QByteArray(1, '\x09'));
    const qint64 tab = gut.size() - 32 - 1;
    // Some cases depend on their arithmetic. A count of 2^61 with 8-byte offsets needs 2^64 bytes,
    // which wraps to 0 in 64 bits and would slip past a bounds check that simply multiplies. The
    // 40-byte file has no objects at all, so even root 0 is out of range. In 5F 10 C8 the length
    // 200 follows as a one-byte integer while three characters are there; the literal is split
    // because "abc" would otherwise be read as more hex digits.
    struct Fall {
        const char* name;
        QByteArray bytes;
        QString fehler;
    } faelle[] = {
        {"39 bytes", QByteArray("bplist00") + QByteArray(31, '\0'), "Datei zu kurz für eine Property-List."},
        {"40 bytes pass the length test", mitTrailer("bplist00", 1, 1, 0, 0, 8), "Wurzelobjekt zeigt ins Leere."},
        {"no header", QByteArray("xplist00") + gut.mid(8),
         "Kein „bplist\"-Kopf, also keine binäre Property-List."},
        {"offset size 0", mitTrailer(gut.left(tab + 1), 0, 1, 1, 0, tab), "Unplausible Zeigergrößen im Trailer."},
        {"reference size 9", mitTrailer(gut.left(tab + 1), 1, 9, 1, 0, tab), "Unplausible Zeigergrößen im Trailer."},
        {"negative count", mitTrailer(gut.left(tab + 1), 1, 1, -1, 0, tab), "Objekttabelle liegt außerhalb der Datei."},
        {"count that overflows", mitTrailer(gut.left(tab + 1), 8, 1, qint64(1) << 61, 0, tab),
         "Objekttabelle liegt außerhalb der Datei."},
        {"table before the objects", mitTrailer(gut.left(tab + 1), 1, 1, 1, 0, 7), "Objekttabelle liegt außerhalb der Datei."},
        {"table past the end", mitTrailer(gut.left(tab + 1), 1, 1, 1, 0, 1 << 20),
         "Objekttabelle liegt außerhalb der Datei."},
        {"offset past the end", mitTrailer(QByteArray("bplist00\x09") + char(200), 1, 1, 1, 0, 9),
         "Objektzeiger außerhalb der Datei."},
        {"offset into the header", mitTrailer(QByteArray("bplist00\x09") + char(3), 1, 1, 1, 0, 9),
         "Objektzeiger außerhalb der Datei."},
        {"root out of range", mitTrailer(gut.left(tab + 1), 1, 1, 1, 1, tab), "Wurzelobjekt zeigt ins Leere."},
        {"negative root", mitTrailer(gut.left(tab + 1), 1, 1, 1, -5, tab), "Wurzelobjekt zeigt ins Leere."},
        {"object type 7", einObjekt("\x70"), "Unbekannter Objekttyp 0x7."},
        {"object type f", einObjekt("\xF3"), "Unbekannter Objekttyp 0xf."},
        {"length that is no number", einObjekt("\x5F\x21"), "Längenangabe ist keine Zahl."},
        {"string longer than the file", einObjekt("\x5F\x10\xC8" "abc"), "Bereich"},
        {"UTF-16 string longer than the file", einObjekt("\x6F\x10\x50" "ab"), "Bereich"},
        {"array of 2^60 references", einObjekt(QByteArray("\xAF\x13") + be(quint64(1) << 60, 8)), "Bereich"},
        {"negative length", einObjekt(QByteArray("\x4F\x13") + be(quint64(-4), 8)), "Bereich"},
        {"dictionary longer than the file", einObjekt("\xDF\x10\x40\x00"), "Bereich"},
        {"integer of 2^15 bytes", einObjekt("\x1F\x00"), "Bereich"},
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one it was.
    for (const Fall& f : faelle) EXPECT_EQ(fehlerVon(f.bytes), f.fehler) << f.name;
}

TEST(BinaryPlist, ObjectsThatOverlapCannotUnfoldTheFile) {
    // Every offset starts an array of 14 references inside a run of array markers: a
    // sound file never shares bytes between objects, and reading all of these would
    // take memory far beyond the file's size.
    const int n = 1000;
    // AE marks an array of 14 references, so each of the 1000 bytes can be taken as the start of
    // an array whose references are the 14 bytes behind it.
    QByteArray body = QByteArray("bplist00") + QByteArray(n, '\xAE');
    const qsizetype tabelle = body.size();
    // The offsets run from 8 to 1007 and need two bytes each, hence offset size 2 in the trailer
    // below.
    for (int i = 0; i < n; ++i) body += be(quint64(8 + i), 2);
    EXPECT_EQ(fehlerVon(mitTrailer(body, 2, 1, n, 0, tabelle)),
              QStringLiteral("Objekte überlappen sich, die Property-List ist beschädigt."));

    // One offset named many times is read once and is fine.
    QByteArray einmal = QByteArray("bplist00\xAE") + QByteArray(14, '\0');
    const qsizetype tabelle2 = einmal.size();
    // All 3000 entries name the array at 8, which takes 15 bytes. Counted once per entry that
    // would be 45000 bytes in a file of 6055, yet it has to pass. The references are all 0 and so
    // name the array itself, which does no harm as long as they stay numbers and aren't followed
    // while reading.
    for (int i = 0; i < 3000; ++i) einmal += be(8, 2);
    EXPECT_EQ(fehlerVon(mitTrailer(einmal, 2, 1, 3000, 0, tabelle2)), QString());
}

TEST(BinaryPlist, DecodesEveryKindOfObject) {
    // The length is given because a literal holding only a zero byte would turn into an empty
    // QByteArray.
    EXPECT_TRUE(plistNichts(einzig(QByteArray(1, '\0'))));
    EXPECT_EQ(*plistAls<bool>(einzig("\x08")), false);
    EXPECT_EQ(*plistAls<bool>(einzig("\x09")), true);
    // Of the markers starting with 0, just 08 and 09 carry a truth value; the others tried here
    // read as nothing and raise no error.
    for (const char m : {'\x01', '\x05', '\x07', '\x0A', '\x0F'}) EXPECT_TRUE(plistNichts(einzig(QByteArray(1, m))));

    // The low half of the marker is a power of two: 10, 11, 12 and 13 stand for 1, 2, 4 and 8
    // bytes. Up to 4 bytes the value is unsigned, so FF is 255 and not -1; from 8 bytes on it is
    // signed.
    EXPECT_EQ(*plistAls<qint64>(einzig("\x10\xFF")), 255);
    EXPECT_EQ(*plistAls<qint64>(einzig("\x11\xFF\xFE")), 65534);
    EXPECT_EQ(*plistAls<qint64>(einzig("\x12\xFF\xFF\xFF\xFF")), 4294967295LL);
    EXPECT_EQ(*plistAls<qint64>(einzig(QByteArray("\x13") + be(quint64(-7), 8))), -7);
    // 16 bytes: the leading 8 are skipped, the last 8 are a signed value.
    EXPECT_EQ(*plistAls<qint64>(einzig(QByteArray("\x14") + be(99, 8) + be(quint64(-2), 8))), -2);

    // 3F C0 00 00 is 1.5 as a 4-byte real. The explicit length 5 keeps the zero bytes, at which
    // the conversion from a plain literal would stop.
    EXPECT_FLOAT_EQ(float(*plistAls<double>(einzig(QByteArray("\x22\x3F\xC0\x00\x00", 5)))), 1.5f);
    EXPECT_DOUBLE_EQ(*plistAls<double>(einzig("\x23\x40\x09\x21\xFB\x54\x44\x2D\x18")), 3.141592653589793);

    // 2001-01-01 plus 86400.0004 s: rounded to whole milliseconds.
    double sek = 86400.0004;
    quint64 bits;
    // memcpy takes over the bit pattern of the double, which be then writes in file order. A cast
    // would convert the number instead.
    std::memcpy(&bits, &sek, 8);
    EXPECT_EQ(*plistAls<QDateTime>(einzig(QByteArray("\x33") + be(bits, 8))),
              QDateTime(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc()));
    const double nan = std::nan("");
    std::memcpy(&bits, &nan, 8);
    // A date that is not a number still yields a value, but an invalid QDateTime, so callers have
    // to ask isValid().
    EXPECT_FALSE(plistAls<QDateTime>(einzig(QByteArray("\x33") + be(bits, 8)))->isValid());

    const PlistWert daten = einzig("\x43xyz");
    EXPECT_EQ(plistAls<PlistDaten>(daten)->bytes(), QByteArray("xyz"));
    // Strings with marker 5 have one byte per character, and bytes above 7F are read as Latin-1:
    // FC is ü and DF is ß.
    EXPECT_EQ(*plistAls<QString>(einzig("\x54Gr\xFC\xDF")), QStringLiteral("Grüß"));
    // The 2 in marker 62 counts UTF-16 units, not bytes, so four bytes follow: 00E4 and 4F60.
    EXPECT_EQ(*plistAls<QString>(einzig(QByteArray("\x62\x00\xE4\x4F\x60", 5))), QStringLiteral("ä你"));
    // A low half of F means that the length follows as an integer object, here 10 0F for 15.
    // Fifteen is the smallest length that needs this form.
    EXPECT_EQ(*plistAls<QString>(einzig(QByteArray("\x5F\x10\x0F") + QByteArray(15, 'a'))), QString(15, 'a'));
    // For a UID the low half is the number of bytes less one, so 81 reads two: 1 * 256 + 2 = 258.
    EXPECT_EQ(plistAls<PlistUid>(einzig("\x81\x01\x02"))->value, 258);
}

TEST(BinaryPlist, ContainersKeepReferencesInFileOrder) {
    PlistBauer p;
    // These are object numbers, not values. The same numbers serve below as indexes into
    // plist.objects and as the expected references.
    const int a = p.ascii("a"), b = p.ascii("b"), eins = p.ganz(1), zwei = p.ganz(2);
    const int liste = p.liste({zwei, eins, zwei});
    // The same key twice is one entry: first position, last value.
    const int dict = p.dict({{b, eins}, {a, zwei}, {b, zwei}});
    const int wurzel = p.liste({liste, dict});
    // Any version bytes are read alike.
    QByteArray bytes = p.bytes(wurzel);
    // Bytes 6 and 7 are the two version digits behind "bplist".
    bytes.replace(6, 2, "15");
    const BinaryPlist plist = parseBinaryPlist(bytes);
    EXPECT_EQ(*plistAls<PlistListe>(plist.objects[liste]), (PlistListe{{zwei}, {eins}, {zwei}}));
    const PlistMap m = *plistAls<PlistMap>(plist.objects[dict]);
    ASSERT_EQ(m.size(), 2);
    // b was set to eins first and to zwei by the third pair. It keeps place 0 and takes the later
    // value.
    EXPECT_EQ(m[0], std::make_pair(PlistUid{b}, PlistUid{zwei}));
    EXPECT_EQ(m[1], std::make_pair(PlistUid{a}, PlistUid{zwei}));
    EXPECT_EQ(PlistUid{4}.toString(), QStringLiteral("PlistUid(4)"));
    EXPECT_STREQ(PlistException(QStringLiteral("x")).what(), "PlistException: x");
}

TEST(BinaryPlist, Detection) {
    EXPECT_TRUE(istBinaryPlist("bplist00x"));
    EXPECT_TRUE(istBinaryPlist("bplist99x"));
    // The bare 8-byte header is refused, while one byte more is enough.
    EXPECT_FALSE(istBinaryPlist("bplist00"));
    EXPECT_FALSE(istBinaryPlist("Bplist00x"));
}

// ---- Keyed archives -----------------------------------------------------------------

TEST(KeyedArchive, NavigatesObjectsStringsDataListsAndMaps) {
    ArchivBauer a;
    const int name = a.text(QStringLiteral("Hauptliste"));
    const int ns = a.objekt(QStringLiteral("NSMutableString"), {{QStringLiteral("NS.string"), a.ref(name)}});
    // The title sits two objects deep: Wrapper names the NSMutableString under NSString, and that
    // one names the text under NS.string. stringOf has to follow both steps.
    const int umhuellt = a.objekt(QStringLiteral("Wrapper"), {{QStringLiteral("NSString"), a.ref(ns)}});
    const int daten = a.daten("inhalt");
    const int nsdata = a.objekt(QStringLiteral("NSData"), {{QStringLiteral("NS.data"), a.ref(daten)}});
    const int liste = a.array({name, daten});
    const int dict = a.woerterbuch({{QStringLiteral("x"), name}, {QStringLiteral("y"), daten}, {QStringLiteral("x"), daten}});
    const int wurzel = a.objekt(QStringLiteral("Root"), {{QStringLiteral("titel"), a.ref(umhuellt)},
                                                         {QStringLiteral("daten"), a.ref(nsdata)},
                                                         {QStringLiteral("liste"), a.ref(liste)},
                                                         {QStringLiteral("dict"), a.ref(dict)},
                                                         {QStringLiteral("zahl"), a.zahl(7)},
                                                         {QStringLiteral("leer"), a.ref(0)}});
    const KeyedArchive k = KeyedArchive::fromBytes(a.bytes(wurzel));

    EXPECT_EQ(k.className(k.root), QStringLiteral("Root"));
    EXPECT_EQ(k.stringOf(k.field(k.root, QStringLiteral("titel"))), QStringLiteral("Hauptliste"));
    EXPECT_EQ(k.dataOf(k.field(k.root, QStringLiteral("daten")))->bytes(), QByteArray("inhalt"));
    EXPECT_EQ(*plistAls<qint64>(k.field(k.root, QStringLiteral("zahl"))), 7);
    // "$null" and missing keys give nothing; navigation on nothing gives empties.
    EXPECT_TRUE(plistNichts(k.field(k.root, QStringLiteral("leer"))));
    EXPECT_TRUE(plistNichts(k.field(k.root, QStringLiteral("fehlt"))));
    EXPECT_FALSE(k.className(k.field(k.root, QStringLiteral("zahl"))));
    EXPECT_TRUE(k.listOf(k.field(k.root, QStringLiteral("fehlt"))).isEmpty());
    EXPECT_TRUE(k.mapOf(k.field(k.root, QStringLiteral("zahl"))).isEmpty());
    // An archive reference outside the object table gives nothing when it is followed. A broken
    // plist reference inside $objects, by contrast, already fails on loading.
    EXPECT_TRUE(plistNichts(k.deref(PlistUid{1 << 20})));

    const PlistListe l = k.listOf(k.field(k.root, QStringLiteral("liste")));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(k.stringOf(l[0]), QStringLiteral("Hauptliste"));
    EXPECT_EQ(k.dataOf(l[1])->bytes(), QByteArray("inhalt"));

    // An NSDictionary by its keys; a later equal key replaces the value in place.
    const PlistTextMap m = k.mapOf(k.field(k.root, QStringLiteral("dict")));
    EXPECT_EQ(m.keys(), (QList<QString>{QStringLiteral("x"), QStringLiteral("y")}));
    // x was given name first and daten last; data coming back shows that the later value won.
    EXPECT_TRUE(k.dataOf(m.value(QStringLiteral("x"))));
    // A plain object: its own keys in file order, "$class" left out.
    const PlistTextMap felder = k.mapOf(k.root);
    // leer is still listed although field gives nothing for it: the map shows which keys exist,
    // not whether they lead anywhere.
    EXPECT_EQ(felder.keys(), (QList<QString>{"titel", "daten", "liste", "dict", "zahl", "leer"}));
}

TEST(KeyedArchive, TopWithoutRootTakesItsFirstValueAndEmptyTopGivesNoRoot) {
    for (const bool leer : {false, true}) {
        PlistBauer p;
        const int klasse = p.dict({{p.ascii("$classname"), p.ascii("Ding")}});
        // A UID counts positions inside $objects, not the builder's object numbers. Position 0 is
        // $null, 1 is ding and 2 is klasse, so the order of the list below has to match the UIDs.
        const int ding = p.dict({{p.ascii("$class"), p.uid(2)}});
        const int objekte = p.liste({p.ascii("$null"), ding, klasse});
        const int top = leer ? p.dict({}) : p.dict({{p.ascii("anders"), p.uid(1)}});
        const int kopf = p.dict({{p.ascii("$top"), top}, {p.ascii("$objects"), objekte}});
        const KeyedArchive k = KeyedArchive::fromBytes(p.bytes(kopf));
        if (leer) {
            EXPECT_TRUE(plistNichts(k.root));
            EXPECT_TRUE(plistNichts(k.field(k.root, QStringLiteral("x"))));
        } else {
            EXPECT_EQ(k.className(k.root), QStringLiteral("Ding"));
        }
    }
}

TEST(KeyedArchive, KeysThatAreUidsResolveInBothSteps) {
    PlistBauer p;
    // $objects: [$null, "name", object whose key is a UID to entry 1, "Wert"]
    const int objekt = p.dict({{p.uid(1), p.uid(3)}});
    const int objekte = p.liste({p.ascii("$null"), p.ascii("name"), objekt, p.ascii("Wert")});
    const int kopf = p.dict({{p.ascii("$top"), p.dict({{p.ascii("root"), p.uid(2)}})}, {p.ascii("$objects"), objekte}});
    const KeyedArchive k = KeyedArchive::fromBytes(p.bytes(kopf));
    // field has to resolve the key UID 1 to "name" before it can match, and then the value UID 3
    // to "Wert". Comparing the raw keys would find nothing.
    EXPECT_EQ(k.stringOf(k.field(k.root, QStringLiteral("name"))), QStringLiteral("Wert"));
}

TEST(KeyedArchive, BrokenArchivesEndInErrors) {
    const auto fehler = [](const QByteArray& b) -> QString {
        try {
            KeyedArchive::fromBytes(b);
        } catch (const PlistException& e) {
            return e.message();
        } catch (const BereichsFehler&) {
            return QStringLiteral("Bereich");
        }
        return QString();
    };
    {
        PlistBauer p;
        EXPECT_EQ(fehler(p.bytes(p.liste({}))), QStringLiteral("Archivkopf ist kein Wörterbuch."));
    }
    {
        PlistBauer p;
        // $objects is present but an integer, and gets the same message as if it were absent.
        EXPECT_EQ(fehler(p.bytes(p.dict({{p.ascii("$objects"), p.ganz(3)}}))), QStringLiteral("Kein $objects im Archiv."));
    }
    {
        PlistBauer p;
        const int kopf = p.dict({{p.ascii("$objects"), p.liste({p.nichts()})}});
        QByteArray b = p.bytes(kopf);
        // Point the single $objects entry far outside the table.
        const qsizetype stelle = b.indexOf(QByteArray("\xA1", 1));
        // A1 marks an array with one reference, and the byte behind it is that reference. This
        // relies on one-byte references and on no earlier A1 in the file. Object 127 doesn't exist
        // in such a small table.
        b[stelle + 1] = char(0x7F);
        EXPECT_EQ(fehler(b), QStringLiteral("Bereich"));
    }
}

TEST(KeyedArchive, ANStringChainThatLoopsEndsInAnError) {
    ArchivBauer a;
    // The number is reserved before the contents exist, since eins and zwei name each other.
    const int eins = a.reserviere();
    const int zwei = a.objekt(QStringLiteral("W"), {{QStringLiteral("NSString"), a.ref(eins)}});
    a.fuelleObjekt(eins, QStringLiteral("W"), {{QStringLiteral("NSString"), a.ref(zwei)}});
    const KeyedArchive k = KeyedArchive::fromBytes(a.bytes(eins));
    // Loading succeeds, because references are followed only on request. Walking from eins to zwei
    // and back would never end without a limit in stringOf.
    EXPECT_THROW(k.stringOf(k.root), PlistException);
}
