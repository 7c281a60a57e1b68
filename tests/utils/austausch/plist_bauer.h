#pragma once
// Test helper: writes binary property lists (bplist00) and keyed archives, so the
// tests can build QLab workspaces and property lists of any shape, sound or broken.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace kulisso::test {

// Objects are added one by one and referred to by their index in the object table.
class PlistBauer {
public:
    int nichts() { return roh(QByteArray(1, '\x00')); }
    int wahr(bool b) { return roh(QByteArray(1, b ? '\x09' : '\x08')); }
    int ganz(qint64 v);
    int reell(double v);
    int ascii(const QByteArray& s);
    int utf16(const QString& s);
    int daten(const QByteArray& b);
    int uid(qint64 v);
    int liste(const QList<int>& refs);
    int dict(const QList<std::pair<int, int>>& paare);
    // An object given as its encoded bytes (marker first), for malformed cases.
    int roh(const QByteArray& kodiert);

    // The file: header, objects, offset table, trailer. Sizes 0 take the smallest that fits.
    QByteArray bytes(int wurzel, int offsetGroesse = 0, int refGroesse = 0) const;
    int anzahl() const { return int(m_objekte.size()); }

private:
    QByteArray laenge(int marker, qint64 n) const;
    QByteArray kodiertListe(const QList<int>& refs) const;
    QList<QByteArray> m_objekte;
    QList<bool> m_container;  // lists and dictionaries, encoded once the reference size is known
};

// A keyed archive: `$objects` entries, each a property-list object; values of
// archived objects refer to other entries through UID objects.
class ArchivBauer {
public:
    ArchivBauer();
    // Each returns the new entry's index in `$objects`.
    int text(const QString& s);
    int daten(const QByteArray& b);
    int klasse(const QString& name);
    // An archived object of class `klasse` with the given fields: each value a
    // property-list object index (use `ref` for entries, `zahl`/`reell` for numbers).
    int objekt(const QString& klasse, const QList<std::pair<QString, int>>& felder);
    // An NSArray of entries.
    int array(const QList<int>& eintraege);
    // An NSDictionary from text keys to entries.
    int woerterbuch(const QList<std::pair<QString, int>>& paare);
    // An entry that is the given property-list object itself.
    int eintrag(int plistObjekt) { return neu(plistObjekt); }
    // Reserves an entry to be filled later by `fuelle` (for self references).
    int reserviere();
    void fuelleObjekt(int eintrag, const QString& klasse, const QList<std::pair<QString, int>>& felder);

    int ref(int eintrag) { return m_p.uid(eintrag); }
    int zahl(qint64 v) { return m_p.ganz(v); }
    int reell(double v) { return m_p.reell(v); }
    PlistBauer& plist() { return m_p; }

    QByteArray bytes(int wurzelEintrag);

private:
    int neu(int plistObjekt);
    int dictVon(const QString& klasse, const QList<std::pair<QString, int>>& felder);
    PlistBauer m_p;
    QList<int> m_objekte;  // `$objects`: property-list object per entry
    QHash<QString, int> m_klassen;
};

// A QLab 5 workspace: the outer archive whose root holds the inner archive as data.
QByteArray qlabWorkspace(const QByteArray& innen);

}  // namespace kulisso::test
