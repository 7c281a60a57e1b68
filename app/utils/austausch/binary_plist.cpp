/*
 * Turns the bytes of a binary property list into a flat table of values, then navigates the keyed
 * archive held in that table. `parseBinaryPlist` reads the trailer, walks the offset table and
 * hands each new offset to `_readObject`, which reads through a bounds-checked `Cursor` and
 * charges one shared `Budget`. Containers keep their references as table positions, so decoding
 * one object never descends into another. `KeyedArchive::fromBytes` must run first to fill the two
 * tables; the lookups then resolve references through `deref`, which answers a bad one with
 * nothing.
 */
#include "utils/austausch/binary_plist.h"

#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <limits>

namespace kulisso {

namespace {

// ---- Reading big-endian numbers -------------------------------------------------

void pruefeBereich(QByteArrayView d, qint64 offset, qint64 n) {
    // The order matters: once `offset` is known to lie in 0..size, the subtraction cannot go
    // negative, and `offset + n`, which could overflow, is never formed.
    if (offset < 0 || n < 0 || offset > d.size() || n > d.size() - offset) throw BereichsFehler(offset, n, d.size());
}

// n bytes at `offset` as a big-endian number, accumulated in 64 bits: below 8 bytes
// unsigned, 8 bytes a signed 64-bit value; longer runs keep their low 64 bits.
qint64 _be(QByteArrayView d, qint64 offset, qint64 n) {
    pruefeBereich(d, offset, n);
    quint64 v = 0;
    // Shifting an unsigned value keeps the shift defined when the top bit fills. The bytes 01 02
    // give 258; eight bytes FF give -1 after the conversion; n = 0 gives 0.
    for (qint64 i = 0; i < n; ++i) v = (v << 8) | quint64(quint8(d[offset + i]));
    return qint64(v);
}

// A read position over a view that it does not own, so the byte array must outlive it. Each read
// checks its range before the position moves.
class Cursor {
public:
    Cursor(QByteArrayView d, qint64 pos) : m_d(d), m_pos(pos) {}
    quint8 u8() {
        pruefeBereich(m_d, m_pos, 1);
        return quint8(m_d[m_pos++]);
    }
    qint64 _be(qint64 n) {
        // The qualified name is needed because the member `_be` hides the free function of the
        // same name.
        const qint64 v = kulisso::_be(m_d, m_pos, n);
        m_pos += n;
        return v;
    }
    // Checks that n bytes are left and hands back their start, then skips them.
    qint64 nimm(qint64 n) {
        pruefeBereich(m_d, m_pos, n);
        const qint64 start = m_pos;
        m_pos += n;
        return start;
    }
    // Checks that `anzahl` items of `groesse` bytes each are left, without overflow.
    void pruefeMenge(qint64 anzahl, qint64 groesse) const {
        // Dividing the bytes left avoids the product: with 10 bytes left and 4 bytes an item, 10 /
        // 4 = 2, so a count of 3 is refused.
        if (anzahl < 0 || (groesse > 0 && anzahl > (m_d.size() - m_pos) / groesse)) {
            // The bytes asked for, for the message only; saturated instead of overflowing.
            const qint64 grenze = std::numeric_limits<qint64>::max() / std::max<qint64>(groesse, 1);
            const qint64 verlangt = anzahl < 0 ? anzahl
                                  : anzahl > grenze ? std::numeric_limits<qint64>::max()
                                                    : anzahl * groesse;
            throw BereichsFehler(m_pos, verlangt, m_d.size());
        }
    }
    qint64 pos() const { return m_pos; }

private:
    QByteArrayView m_d;
    qint64 m_pos;
};

// ---- Decoding one object ----------------------------------------------------------

qint64 _readLength(Cursor& c, int n) {
    // A low nibble of 0 to 14 is the length itself; 15 means that an integer object with the real
    // length follows. For 5F 10 14 the second byte announces 2^0 = 1 byte and the length is 20. An
    // 8-byte length can come out negative, so callers pass it to `pruefeMenge` before using it.
    if (n < 15) return n;
    const quint8 m = c.u8();
    if ((m >> 4) != 0x1) throw PlistException(QStringLiteral("Längenangabe ist keine Zahl."), QStringLiteral("Length marker is not a number."));
    return c._be(qint64(1) << (m & 0x0F));
}

double doubleAus(quint64 bits) {
    double d;
    // Copying the bytes reinterprets the bit pattern without breaking the aliasing rules, which a
    // pointer cast would do.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float floatAus(quint32 bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QDateTime datumAus(double sekunden) {
    // Instants outside what a date-time can hold decode to an invalid date-time rather
    // than overflow; the cue import never reads dates.
    const double ms = std::round(sekunden * 1000.0);
    // The finiteness test is needed besides the limit, because a NaN compares false with
    // everything and would reach the integer conversion, which is undefined for it.
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15) return QDateTime();
    // Dates are stored as seconds from the start of 2001 in UTC, so 86400 gives 2 January 2001,
    // 00:00 UTC.
    static const QDateTime epoche(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoche.addMSecs(qint64(ms));
}

// Decoded objects may not together hold more entries than the file has bytes: in a
// sound file every reference and character takes at least one byte of its own, so
// more means objects overlap, which is how a small crafted file would otherwise
// unfold into an unbounded table.
struct Budget {
    qint64 rest;
    void verbrauche(qint64 n) {
        // Using up the budget exactly is allowed; only going below zero throws. Callers run
        // `pruefeMenge` first, so `n` is neither negative nor larger than the file.
        rest -= n;
        if (rest < 0) throw PlistException(QStringLiteral("Objekte überlappen sich, die Property-List ist beschädigt."),
                                                QStringLiteral("Objects overlap, the property list is damaged."));
    }
};

// Decodes the one object at `offset`. The high nibble of the marker selects the kind and the low
// nibble carries a size or a length: 53 is a string of three one-byte characters. References are
// stored without being followed, so an object may name one that comes later in the table, or
// itself.
PlistWert _readObject(const QByteArray& daten, qint64 offset, int refGroesse, Budget& budget) {
    const QByteArrayView d(daten);
    Cursor c(d, offset);
    const quint8 marker = c.u8();
    const int typ = marker >> 4;
    const int n = marker & 0x0F;
    switch (typ) {
    case 0x0:
        if (marker == 0x08) return false;
        if (marker == 0x09) return true;
        // The remaining markers of this kind, null and fill bytes among them, all become nothing.
        return std::monostate{};
    case 0x1: {
        const qint64 laenge = qint64(1) << n;
        // Integers wider than 8 bytes keep their low 64 bits: marker 14 means 2^4 = 16 bytes, of
        // which the first 8 are skipped. The skip is range-checked as well.
        if (laenge > 8) c.nimm(laenge - 8);
        return c._be(std::min<qint64>(laenge, 8));
    }
    case 0x2: {
        if ((qint64(1) << n) == 4) return double(floatAus(quint32(c._be(4))));
        return doubleAus(quint64(c._be(8)));
    }
    case 0x3:
        return datumAus(doubleAus(quint64(c._be(8))));
    case 0x4: {
        const qint64 laenge = _readLength(c, n);
        c.pruefeMenge(laenge, 1);
        const qint64 start = c.nimm(laenge);
        // Not charged to the budget, because the value is only a view that shares the file's
        // buffer, however many data objects overlap.
        return PlistDaten{daten, qsizetype(start), qsizetype(laenge)};
    }
    case 0x5: {
        const qint64 laenge = _readLength(c, n);
        c.pruefeMenge(laenge, 1);
        budget.verbrauche(laenge);
        const qint64 start = c.nimm(laenge);
        // Latin-1 maps each byte to exactly one character, so the text has `laenge` characters
        // whatever the bytes are.
        return QString::fromLatin1(d.sliced(start, laenge));
    }
    case 0x6: {
        const qint64 laenge = _readLength(c, n);
        // The length counts 16-bit units, not bytes: 5 units occupy 10 bytes. After this check
        // `laenge * 2` cannot overflow.
        c.pruefeMenge(laenge, 2);
        budget.verbrauche(laenge);
        const qint64 start = c.nimm(laenge * 2);
        QString s(qsizetype(laenge), Qt::Uninitialized);
        for (qint64 i = 0; i < laenge; ++i)
            s[i] = QChar(char16_t((quint8(d[start + 2 * i]) << 8) | quint8(d[start + 2 * i + 1])));
        return s;
    }
    case 0x8:
        // The low nibble is the byte count less one: 80 is followed by one byte, 81 by two.
        return PlistUid{c._be(n + 1)};
    case 0xA:
    case 0xC: {
        const qint64 laenge = _readLength(c, n);
        // The check and the budget both come before `reserve`, so a false count throws before
        // memory is requested for it.
        c.pruefeMenge(laenge, refGroesse);
        budget.verbrauche(laenge);
        PlistListe liste;
        liste.reserve(laenge);
        for (qint64 i = 0; i < laenge; ++i) liste.append(PlistUid{c._be(refGroesse)});
        return liste;
    }
    case 0xD: {
        const qint64 laenge = _readLength(c, n);
        c.pruefeMenge(laenge, 2 * qint64(refGroesse));
        budget.verbrauche(2 * laenge);
        const qint64 keyStart = c.pos();
        // All key references come first, then all value references. With 3 entries of 2-byte
        // references and keys from 100, the values start at 106. Both runs are read by absolute
        // offset, so the cursor stays where it is.
        const qint64 valStart = keyStart + laenge * refGroesse;
        // Equal key references make one entry: the first position, the last value.
        PlistMap map;
        // Position in `map` of each key reference seen so far. Keys are compared as references,
        // not as text, so two references to equal strings remain two entries; lookups by name then
        // take the first.
        QHash<PlistUid, qsizetype> stelle;
        for (qint64 i = 0; i < laenge; ++i) {
            const PlistUid k{_be(d, keyStart + i * refGroesse, refGroesse)};
            const PlistUid v{_be(d, valStart + i * refGroesse, refGroesse)};
            const auto it = stelle.constFind(k);
            if (it != stelle.constEnd()) {
                map[*it].second = v;
            } else {
                stelle.insert(k, map.size());
                map.append({k, v});
            }
        }
        return map;
    }
    default:
        throw PlistException(QStringLiteral("Unbekannter Objekttyp 0x%1.").arg(typ, 0, 16),
                             QStringLiteral("Unknown object type 0x%1.").arg(typ, 0, 16));
    }
}

}  // namespace

// Also true for a file that is too short or damaged for `parseBinaryPlist`; it is a test of kind,
// not of soundness.
bool istBinaryPlist(QByteArrayView bytes) {
    return bytes.size() > 8 && bytes.first(6) == QByteArrayView("bplist");
}

BinaryPlist parseBinaryPlist(const QByteArray& bytes) {
    const QByteArrayView d(bytes);
    const qint64 L = d.size();
    // The minimum length also keeps the trailer reads below, which start at L - 26, inside the
    // file.
    if (L < 40) throw PlistException(QStringLiteral("Datei zu kurz für eine Property-List."),
                                       QStringLiteral("File too short for a property list."));
    if (d.first(6) != QByteArrayView("bplist"))
        throw PlistException(QStringLiteral("Kein „bplist\"-Kopf, also keine binäre Property-List."),
                             QStringLiteral("No \"bplist\" header, so not a binary property list."));

    // The trailer ends the file: two one-byte widths, then three 8-byte numbers for the object
    // count, the root's position and the start of the offset table.
    const int offsetGroesse = quint8(d[L - 26]);
    const int refGroesse = quint8(d[L - 25]);
    const qint64 anzahl = _be(d, L - 24, 8);
    const qint64 wurzel = _be(d, L - 16, 8);
    const qint64 tabelle = _be(d, L - 8, 8);

    // A width of at least 1 keeps the division below from dividing by zero; a width of at most 8
    // lets each offset or reference fit in 64 bits.
    if (offsetGroesse < 1 || offsetGroesse > 8 || refGroesse < 1 || refGroesse > 8)
        throw PlistException(QStringLiteral("Unplausible Zeigergrößen im Trailer."),
                             QStringLiteral("Implausible pointer sizes in the trailer."));
    // Written so that no product can overflow: count × size must fit behind the table.
    if (anzahl < 0 || tabelle < 8 || tabelle > L || anzahl > (L - tabelle) / offsetGroesse)
        throw PlistException(QStringLiteral("Objekttabelle liegt außerhalb der Datei."),
                             QStringLiteral("Object table lies outside the file."));

    BinaryPlist plist;
    plist.objects.reserve(anzahl);
    Budget budget{L};
    // A table that names one offset several times decodes it once.
    QHash<qint64, qsizetype> schonGelesen;
    for (qint64 i = 0; i < anzahl; ++i) {
        const qint64 offset = _be(d, tabelle + i * offsetGroesse, offsetGroesse);
        // The lower bound keeps pointers out of the 8-byte header and also catches 8-byte offsets
        // that read as negative.
        if (offset < 8 || offset >= L) throw PlistException(QStringLiteral("Objektzeiger außerhalb der Datei."),
                                                                  QStringLiteral("Object pointer outside the file."));
        const auto it = schonGelesen.constFind(offset);
        if (it != schonGelesen.constEnd()) {
            // A repeated offset still gets an entry of its own, because references are positions
            // in this table and a skipped one would shift all later ones. The budget is not
            // charged again.
            plist.objects.append(plist.objects.at(*it));
            continue;
        }
        // Must come before the append, while the size is still the position the new object will
        // take.
        schonGelesen.insert(offset, plist.objects.size());
        plist.objects.append(_readObject(bytes, offset, refGroesse, budget));
    }
    // An empty table fails here too, since no root is below a count of 0. After this `root` is a
    // valid index, on which `fromBytes` relies.
    if (wurzel < 0 || wurzel >= anzahl) throw PlistException(QStringLiteral("Wurzelobjekt zeigt ins Leere."),
                                                                QStringLiteral("Root object points nowhere."));
    plist.root = wurzel;
    return plist;
}

// ---- PlistTextMap -----------------------------------------------------------------

void PlistTextMap::insert(const QString& key, const PlistWert& value) {
    // Has to be asked before the insert below. Inserting A, B and A again leaves the keys A, B,
    // with A holding the later value.
    if (!m_werte.contains(key)) m_keys.append(key);
    m_werte.insert(key, value);
}

// The pointer leads into the map's own storage, so it must not be kept across a later `insert`.
const PlistWert* PlistTextMap::find(const QString& key) const {
    const auto it = m_werte.constFind(key);
    return it == m_werte.constEnd() ? nullptr : &*it;
}

PlistWert PlistTextMap::value(const QString& key) const {
    // A missing key and a stored nothing look the same here; `find` tells them apart.
    const PlistWert* w = find(key);
    return w ? *w : PlistWert{};
}

// ---- KeyedArchive -----------------------------------------------------------------

KeyedArchive KeyedArchive::fromBytes(const QByteArray& bytes) {
    KeyedArchive a;
    BinaryPlist p = parseBinaryPlist(bytes);
    a.plist = std::move(p.objects);
    // `top` points into `a.plist`, so that table must not change while it is in use.
    const PlistMap* top = plistAls<PlistMap>(a.plist.at(p.root));
    if (!top) throw PlistException(QStringLiteral("Archivkopf ist kein Wörterbuch."),
                                         QStringLiteral("Archive header is not a dictionary."));

    // Unlike `deref`, these steps do not forgive a reference outside the table.
    const auto flach = [&a](const PlistWert& w) -> PlistWert {
        // Follows one reference only: when the table entry is itself a UID, that UID is the
        // result.
        if (const PlistUid* u = plistAls<PlistUid>(w)) {
            if (u->value < 0 || u->value >= a.plist.size()) throw BereichsFehler(u->value, 1, a.plist.size());
            return a.plist.at(u->value);
        }
        return w;
    };
    const auto byKey = [&flach](const PlistMap& map, const QString& name) -> PlistWert {
        for (const auto& [k, v] : map) {
            const PlistWert key = flach(k);
            // The value is returned as the reference it was stored as; callers resolve it or, for
            // the root, keep it.
            if (const QString* s = plistAls<QString>(key); s && *s == name) return v;
        }
        return std::monostate{};
    };

    const PlistWert objekte = flach(byKey(*top, QStringLiteral("$objects")));
    // Points into `objekte`, which therefore has to live until the loop at the end.
    const PlistListe* liste = plistAls<PlistListe>(objekte);
    if (!liste) throw PlistException(QStringLiteral("Kein $objects im Archiv."), QStringLiteral("No $objects in the archive."));

    const PlistWert oben = flach(byKey(*top, QStringLiteral("$top")));
    if (const PlistMap* m = plistAls<PlistMap>(oben)) {
        PlistWert r = byKey(*m, QStringLiteral("root"));
        // An archive without an entry called "root" uses the first entry of `$top` instead. If
        // `$top` is missing or not a dictionary, the root stays nothing and no error is raised.
        if (plistNichts(r) && !m->isEmpty()) r = m->first().second;
        a.root = r;
    }

    a.archiveObjects.reserve(liste->size());
    // Keeps the order and number of `$objects`, since UIDs in the archive are positions in it.
    for (const PlistUid& u : *liste) a.archiveObjects.append(flach(u));
    return a;
}

// Takes at most two steps, so circular references cannot trap it. If value is reference 5 and
// `plist[5]` holds UID 2, the result is `archiveObjects[2]`. A value that is not a reference
// passes through unchanged, apart from "$null".
PlistWert KeyedArchive::deref(const PlistWert& value) const {
    PlistWert w = value;
    if (const PlistUid* u = plistAls<PlistUid>(w)) {
        if (u->value < 0 || u->value >= plist.size()) return std::monostate{};
        w = plist.at(u->value);
        if (const PlistUid* a = plistAls<PlistUid>(w)) {
            if (a->value < 0 || a->value >= archiveObjects.size()) return std::monostate{};
            w = archiveObjects.at(a->value);
        }
    }
    if (const QString* s = plistAls<QString>(w); s && *s == QLatin1String("$null")) return std::monostate{};
    return w;
}

PlistWert KeyedArchive::_rawField(const PlistMap& dictionary, const QString& key) const {
    for (const auto& [k, v] : dictionary) {
        const PlistWert aufgeloest = deref(k);
        if (const QString* s = plistAls<QString>(aufgeloest); s && *s == key) return v;
    }
    return std::monostate{};
}

// Accepts a reference or an already resolved dictionary, and resolves what it returns, so calls
// can be chained as `className` does.
PlistWert KeyedArchive::field(const PlistWert& value, const QString& key) const {
    const PlistWert w = deref(value);
    const PlistMap* m = plistAls<PlistMap>(w);
    if (!m) return std::monostate{};
    return deref(_rawField(*m, key));
}

std::optional<QString> KeyedArchive::textVon(const PlistWert& value) const {
    if (const QString* s = plistAls<QString>(value)) return *s;
    return std::nullopt;
}

std::optional<QString> KeyedArchive::className(const PlistWert& value) const {
    const PlistWert klasse = field(value, QStringLiteral("$class"));
    if (!plistAls<PlistMap>(klasse)) return std::nullopt;
    return textVon(field(klasse, QStringLiteral("$classname")));
}

std::optional<QString> KeyedArchive::stringOf(const PlistWert& value) const { return stringOfTiefe(value, 0); }

std::optional<QString> KeyedArchive::stringOfTiefe(const PlistWert& value, int tiefe) const {
    // Real archives wrap a string at most a few times; a longer chain is a loop.
    constexpr int kMaxTiefe = 64;
    // The outermost call has depth 0, so depth 64 is still read and depth 65 throws.
    if (tiefe > kMaxTiefe) throw PlistException(QStringLiteral("NSString-Verweise laufen im Kreis."),
                                                        QStringLiteral("NSString references run in a circle."));
    const PlistWert w = deref(value);
    if (const QString* s = plistAls<QString>(w)) return *s;
    const PlistMap* m = plistAls<PlistMap>(w);
    if (!m) return std::nullopt;
    // "NS.string" counts only if it resolves directly to text; otherwise the "NSString" entry is
    // followed, which may lead to another wrapper.
    if (auto s = textVon(deref(_rawField(*m, QStringLiteral("NS.string"))))) return s;
    const PlistWert inner = _rawField(*m, QStringLiteral("NSString"));
    // The inner value is handed on unresolved; the next call resolves it, one level deeper.
    if (!plistNichts(inner)) return stringOfTiefe(inner, tiefe + 1);
    return std::nullopt;
}

// Takes a bare data object or one wrapped under "NS.data". Empty data is still a result, distinct
// from nothing.
std::optional<PlistDaten> KeyedArchive::dataOf(const PlistWert& value) const {
    const PlistWert w = deref(value);
    if (const PlistDaten* b = plistAls<PlistDaten>(w)) return *b;
    const PlistMap* m = plistAls<PlistMap>(w);
    if (!m) return std::nullopt;
    const PlistWert inner = deref(_rawField(*m, QStringLiteral("NS.data")));
    if (const PlistDaten* b = plistAls<PlistDaten>(inner)) return *b;
    return std::nullopt;
}

// The elements come back as references, which callers resolve one by one. A value of the wrong
// kind looks the same as an empty list.
PlistListe KeyedArchive::listOf(const PlistWert& value) const {
    const PlistWert w = deref(value);
    if (const PlistListe* l = plistAls<PlistListe>(w)) return *l;
    const PlistMap* m = plistAls<PlistMap>(w);
    if (!m) return {};
    const PlistWert inner = deref(_rawField(*m, QStringLiteral("NS.objects")));
    if (const PlistListe* l = plistAls<PlistListe>(inner)) return *l;
    return {};
}

PlistTextMap KeyedArchive::mapOf(const PlistWert& value) const {
    PlistTextMap ergebnis;
    const PlistWert w = deref(value);
    const PlistMap* m = plistAls<PlistMap>(w);
    if (!m) return ergebnis;
    const PlistWert keys = deref(_rawField(*m, QStringLiteral("NS.keys")));
    const PlistWert objs = deref(_rawField(*m, QStringLiteral("NS.objects")));
    const PlistListe* kl = plistAls<PlistListe>(keys);
    const PlistListe* ol = plistAls<PlistListe>(objs);
    if (kl && ol) {
        // Keys and values are paired by position; if the lists differ in length, the surplus is
        // dropped. Pairs whose key gives no text are skipped.
        const qsizetype n = std::min(kl->size(), ol->size());
        for (qsizetype i = 0; i < n; ++i)
            if (const auto k = stringOf(kl->at(i))) ergebnis.insert(*k, ol->at(i));
        return ergebnis;
    }
    // Without both lists the value is treated as a plain object and its own fields become the map.
    // Names beginning with "$", such as "$class", are the archive's bookkeeping and are left out.
    for (const auto& [k, v] : *m) {
        const PlistWert key = deref(k);
        if (const QString* s = plistAls<QString>(key); s && !s->startsWith(QLatin1Char('$'))) ergebnis.insert(*s, v);
    }
    return ergebnis;
}

}  // namespace kulisso
