#pragma once
// Reader of binary property lists (bplist00) and of the keyed archives stored in them.
//
// `parseBinaryPlist` decodes every object of the file eagerly into an object table;
// references between objects stay references (`PlistUid`) until a `KeyedArchive`
// resolves them on demand. Data objects are views on the file bytes (the buffer is
// shared, not copied). Nothing is written.
//
// Errors: a structural fault raises `PlistException` (German message); a length,
// offset or reference that reaches beyond the data raises `BereichsFehler`. The
// navigation routines of `KeyedArchive` never raise for missing keys, wrong kinds or
// references out of range; they give nothing, an empty list or an empty map. The one
// exception is an NSString chain that refers back to itself, which ends in a
// `PlistException` rather than an exhausted stack.

#include "utils/austausch/lese_fehler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace kulisso {

// An object reference inside a container, or a UID object of the file (in a keyed
// archive an index into `$objects`). One type serves both roles.
struct PlistUid {
    qint64 value = 0;
    bool operator==(const PlistUid& o) const { return value == o.value; }
    QString toString() const { return QStringLiteral("PlistUid(%1)").arg(value); }
};
inline size_t qHash(const PlistUid& u, size_t seed = 0) { return ::qHash(u.value, seed); }

class PlistException : public std::runtime_error, public ZweisprachigerFehler {
public:
    // `message` German, `messageEn` the same in English (a single text serves both).
    explicit PlistException(const QString& message) : PlistException(message, message) {}
    PlistException(const QString& message, const QString& messageEn)
        : std::runtime_error((QStringLiteral("PlistException: ") + message).toStdString()),
          ZweisprachigerFehler(QStringLiteral("PlistException: ") + messageEn),
          m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A data object: a view on the bytes of the file it was read from. Copying it shares
// the buffer.
struct PlistDaten {
    QByteArray quelle;
    qsizetype offset = 0;
    qsizetype laenge = 0;
    QByteArrayView view() const { return QByteArrayView(quelle).sliced(offset, laenge); }
    QByteArray bytes() const { return quelle.mid(offset, laenge); }
};

using PlistListe = QList<PlistUid>;
// A dictionary: key reference -> value reference, in file order.
using PlistMap = QList<std::pair<PlistUid, PlistUid>>;

// One decoded value. std::monostate is "nothing" (null, fill bytes, a missing entry).
using PlistWert = std::variant<std::monostate, bool, qint64, double, QDateTime, PlistDaten, QString, PlistUid,
                               PlistListe, PlistMap>;

template <class T>
const T* plistAls(const PlistWert& w) { return std::get_if<T>(&w); }
inline bool plistNichts(const PlistWert& w) { return std::holds_alternative<std::monostate>(w); }

struct BinaryPlist {
    QList<PlistWert> objects;  // one value per entry of the offset table, in table order
    qint64 root = 0;           // index of the top object into `objects`
};

// More than 8 bytes that begin with "bplist" (the version bytes are not looked at).
bool istBinaryPlist(QByteArrayView bytes);

BinaryPlist parseBinaryPlist(const QByteArray& bytes);

// Text-keyed map of an archived dictionary or object, in key order of first
// appearance; values are unresolved.
class PlistTextMap {
public:
    void insert(const QString& key, const PlistWert& value);
    const PlistWert* find(const QString& key) const;
    // The value of a key, or nothing.
    PlistWert value(const QString& key) const;
    const QList<QString>& keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QList<QString> m_keys;
    QHash<QString, PlistWert> m_werte;
};

class KeyedArchive {
public:
    static KeyedArchive fromBytes(const QByteArray& bytes);

    QList<PlistWert> plist;           // the object table of the underlying property list
    QList<PlistWert> archiveObjects;  // `$objects`, every entry resolved to its object
    PlistWert root;                   // the unresolved root reference, or nothing

    // Follows a reference through the object table and, when that holds a UID, into
    // `archiveObjects`; "$null" and references out of range give nothing.
    PlistWert deref(const PlistWert& value) const;
    // The unresolved value of the first entry whose resolved key is `key`.
    PlistWert _rawField(const PlistMap& dictionary, const QString& key) const;
    PlistWert field(const PlistWert& value, const QString& key) const;
    std::optional<QString> className(const PlistWert& value) const;
    std::optional<QString> stringOf(const PlistWert& value) const;
    std::optional<PlistDaten> dataOf(const PlistWert& value) const;
    PlistListe listOf(const PlistWert& value) const;
    PlistTextMap mapOf(const PlistWert& value) const;

private:
    std::optional<QString> stringOfTiefe(const PlistWert& value, int tiefe) const;
    std::optional<QString> textVon(const PlistWert& value) const;
};

}  // namespace kulisso
