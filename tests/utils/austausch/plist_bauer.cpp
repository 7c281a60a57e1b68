/*
 * Builds binary property lists in memory, and keyed archives on top of them. PlistBauer collects
 * encoded objects in a growing table and hands out their indexes; lists and dictionaries keep
 * their references 4 bytes wide until bytes() settles the final width and lays out the file.
 * ArchivBauer owns a PlistBauer and keeps a second table of archive entries, each naming a
 * property-list object, so two kinds of index are in play and ref() leads from an entry to an
 * object. Children are normally added before their parents, unless an entry is reserved first and
 * filled later.
 */
#include "plist_bauer.h"

#include <QHash>
#include <QtEndian>

#include <cstring>

namespace kulisso::test {

namespace {

// Containers are kept with a marker 0xA0/0xD0 and their references after a
// placeholder byte; they are encoded when the reference size is known.
constexpr char kListe = '\xA0';
// Typed as char, like the stored marker byte it is compared with in bytes(); against the int 0xD0
// the comparison would fail where char is signed.
constexpr char kDict = '\xD0';

// Fills from the last byte backwards: 300 in 2 bytes gives 01 2C. Bits beyond n bytes are dropped.
QByteArray be(quint64 v, int n) {
    QByteArray b(n, '\0');
    for (int i = n - 1; i >= 0; --i, v >>= 8) b[i] = char(v & 0xFF);
    return b;
}

int groesseFuer(quint64 max) {
    if (max <= 0xFF) return 1;
    if (max <= 0xFFFF) return 2;
    if (max <= 0xFFFFFFFFull) return 4;
    return 8;
}

}  // namespace

QByteArray PlistBauer::laenge(int marker, qint64 n) const {
    // Up to 14 the length sits in the marker's low half; 15 there means that an integer object
    // follows with the real length. 1000 ASCII characters give 5F 11 03 E8, and a length of
    // exactly 15 gives 5F 10 0F.
    if (n < 15) return QByteArray(1, char(marker | int(n)));
    QByteArray b(1, char(marker | 0x0F));
    const int g = groesseFuer(quint64(n));
    const int exp = g == 1 ? 0 : g == 2 ? 1 : g == 4 ? 2 : 3;
    b.append(char(0x10 | exp));
    b.append(be(quint64(n), g));
    return b;
}

int PlistBauer::roh(const QByteArray& kodiert) {
    m_objekte.append(kodiert);
    m_container.append(false);
    return int(m_objekte.size() - 1);
}

int PlistBauer::ganz(qint64 v) {
    // Negative numbers take the full 8 bytes because the format reads shorter integers as
    // unsigned: -1 in one byte would come back as 255.
    if (v < 0) return roh(QByteArray(1, '\x13') + be(quint64(v), 8));
    const int g = groesseFuer(quint64(v));
    const int exp = g == 1 ? 0 : g == 2 ? 1 : g == 4 ? 2 : 3;
    return roh(QByteArray(1, char(0x10 | exp)) + be(quint64(v), g));
}

int PlistBauer::reell(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    return roh(QByteArray(1, '\x23') + be(bits, 8));
}

int PlistBauer::ascii(const QByteArray& s) { return roh(laenge(0x50, s.size()) + s); }

int PlistBauer::utf16(const QString& s) {
    QByteArray b = laenge(0x60, s.size());
    for (QChar c : s) b.append(be(c.unicode(), 2));
    return roh(b);
}

int PlistBauer::daten(const QByteArray& d) { return roh(laenge(0x40, d.size()) + d); }

int PlistBauer::uid(qint64 v) {
    const int g = groesseFuer(quint64(v));
    // Unlike an integer's, a UID's marker holds the byte count minus one: 300 gives 81 01 2C.
    return roh(QByteArray(1, char(0x80 | (g - 1))) + be(quint64(v), g));
}

QByteArray PlistBauer::kodiertListe(const QList<int>& refs) const {
    QByteArray b(1, kListe);
    for (int r : refs) b.append(be(quint64(r), 4));
    return b;
}

int PlistBauer::liste(const QList<int>& refs) {
    const int i = roh(kodiertListe(refs));
    m_container[i] = true;
    return i;
}

int PlistBauer::dict(const QList<std::pair<int, int>>& paare) {
    QByteArray b(1, kDict);
    for (const auto& p : paare) b.append(be(quint64(p.first), 4));
    // The format wants the whole row of keys first, then the values in the same order.
    for (const auto& p : paare) b.append(be(quint64(p.second), 4));
    const int i = roh(b);
    m_container[i] = true;
    return i;
}

QByteArray PlistBauer::bytes(int wurzel, int offsetGroesse, int refG) const {
    const int rg = refG ? refG : groesseFuer(quint64(m_objekte.size()));
    QByteArray aus("bplist00");
    QList<quint64> offsets;
    for (qsizetype n = 0; n < m_objekte.size(); ++n) {
        const QByteArray& o = m_objekte[n];
        offsets.append(quint64(aus.size()));
        if (m_container[n]) {
            const bool dict = o[0] == kDict;
            // Two pairs are stored as 1 + 4 * 4 bytes, so refs is 4 and the dictionary's count 2.
            const qsizetype refs = (o.size() - 1) / 4;
            aus.append(laenge(dict ? 0xD0 : 0xA0, dict ? refs / 2 : refs));
            for (qsizetype i = 0; i < refs; ++i)
                aus.append(be(qFromBigEndian<quint32>(o.constData() + 1 + 4 * i), rg));
        } else {
            aus.append(o);
        }
    }
    const quint64 tabelle = quint64(aus.size());
    // The table lies behind the objects, so a width that holds its position holds their offsets
    // too.
    const int og = offsetGroesse ? offsetGroesse : groesseFuer(tabelle);
    for (quint64 off : offsets) aus.append(be(off, og));
    aus.append(QByteArray(6, '\0'));
    aus.append(char(og));
    aus.append(char(rg));
    aus.append(be(quint64(m_objekte.size()), 8));
    aus.append(be(quint64(wurzel), 8));
    aus.append(be(tabelle, 8));
    return aus;
}

// ---- Keyed archives ---------------------------------------------------------------

ArchivBauer::ArchivBauer() { neu(m_p.ascii("$null")); }

int ArchivBauer::neu(int plistObjekt) {
    m_objekte.append(plistObjekt);
    return int(m_objekte.size() - 1);
}

int ArchivBauer::text(const QString& s) {
    // Letters such as ä lie above 0x7F and have no place in an ASCII string object, hence UTF-16
    // for those texts.
    bool nurAscii = true;
    for (QChar c : s) nurAscii = nurAscii && c.unicode() < 0x80;
    return neu(nurAscii ? m_p.ascii(s.toLatin1()) : m_p.utf16(s));
}

int ArchivBauer::daten(const QByteArray& b) { return neu(m_p.daten(b)); }

int ArchivBauer::klasse(const QString& name) {
    if (m_klassen.contains(name)) return m_klassen.value(name);
    const int k = neu(m_p.dict({{m_p.ascii("$classname"), m_p.ascii(name.toLatin1())},
                                {m_p.ascii("$classes"), m_p.liste({m_p.ascii(name.toLatin1()), m_p.ascii("NSObject")})}}));
    m_klassen.insert(name, k);
    return k;
}

int ArchivBauer::dictVon(const QString& klasse, const QList<std::pair<QString, int>>& felder) {
    QList<std::pair<int, int>> paare;
    for (const auto& [k, v] : felder) paare.append({m_p.ascii(k.toLatin1()), v});
    // this-> is needed as the parameter hides the method. The first use of a class adds its entry
    // here, so it stands before the object's own.
    paare.append({m_p.ascii("$class"), m_p.uid(this->klasse(klasse))});
    return m_p.dict(paare);
}

int ArchivBauer::objekt(const QString& klasse, const QList<std::pair<QString, int>>& felder) {
    return neu(dictVon(klasse, felder));
}

int ArchivBauer::array(const QList<int>& eintraege) {
    QList<int> uids;
    for (int e : eintraege) uids.append(m_p.uid(e));
    return objekt(QStringLiteral("NSArray"), {{QStringLiteral("NS.objects"), m_p.liste(uids)}});
}

int ArchivBauer::woerterbuch(const QList<std::pair<QString, int>>& paare) {
    QList<int> keys, werte;
    for (const auto& [k, v] : paare) {
        keys.append(m_p.uid(text(k)));
        werte.append(m_p.uid(v));
    }
    return objekt(QStringLiteral("NSDictionary"),
                  {{QStringLiteral("NS.keys"), m_p.liste(keys)}, {QStringLiteral("NS.objects"), m_p.liste(werte)}});
}

int ArchivBauer::reserviere() { return neu(m_p.nichts()); }

void ArchivBauer::fuelleObjekt(int eintrag, const QString& klasse, const QList<std::pair<QString, int>>& felder) {
    // Swaps the object behind the entry and leaves the index alone, so UIDs handed out earlier now
    // lead to the new object.
    m_objekte[eintrag] = dictVon(klasse, felder);
}

QByteArray ArchivBauer::bytes(int wurzelEintrag) {
    // The entry list is encoded as it stands now, so reserved entries have to be filled before.
    // Each call adds these objects to the builder again.
    const int objekte = m_p.liste(m_objekte);
    const int top = m_p.dict({{m_p.ascii("root"), m_p.uid(wurzelEintrag)}});
    const int kopf = m_p.dict({{m_p.ascii("$version"), m_p.ganz(100000)},
                               {m_p.ascii("$archiver"), m_p.ascii("NSKeyedArchiver")},
                               {m_p.ascii("$top"), top},
                               {m_p.ascii("$objects"), objekte}});
    return m_p.bytes(kopf);
}

QByteArray qlabWorkspace(const QByteArray& innen) {
    ArchivBauer a;
    const int daten = a.daten(innen);
    const int wurzel = a.objekt(QStringLiteral("Workspace"), {{QStringLiteral("cueLists"), a.ref(daten)}});
    return a.bytes(wurzel);
}

}  // namespace kulisso::test
