#pragma once
// Keys and values of a box.
//
// A key is an integer or a text. A value is one of the kinds the box file can hold, one
// alternative per type code: null (0), integer (1), floating-point number (2), boolean (3),
// text (4), bytes (5), lists of integers, numbers, booleans or texts (6–9), a list of any
// values (10), a map of values to values (11), an object list (12), a date-time without time
// zone (16), a big integer (17) and a date-time (18).
//
// Values are immutable once made and cheap to copy (the containers share their data).
// Texts are held as UTF-8, the form the file holds them in, so an open box costs about the
// memory its file takes; a QString is made when the caller asks for one.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

namespace kulisso {

class QuelmImpl;
class QuelmValue;

// --- Keys -------------------------------------------------------------------------------

class QuelmKey {
public:
    // Integers are kept as they are given; a key outside 0 … 2^32 − 1 is refused when it is
    // written, not here, so that looking it up simply finds nothing.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    QuelmKey(T key) : m_key(clampToInt64(key)) {}
    QuelmKey(const QString& key) : m_key(key) {}
    QuelmKey(const char* utf8) : m_key(QString::fromUtf8(utf8)) {}

    bool isInt() const { return m_key.index() == 0; }
    bool isString() const { return m_key.index() == 1; }
    qint64 toInt() const { return isInt() ? std::get<0>(m_key) : 0; }
    QString toString() const { return isString() ? std::get<1>(m_key) : QString(); }
    // The text of a text key without a copy; null for an integer key.
    const QString* textIf() const { return std::get_if<1>(&m_key); }
    // Text form: the integer in decimal or the text itself.
    QString describe() const;

    friend bool operator==(const QuelmKey&, const QuelmKey&) = default;

private:
    template <class T>
    static qint64 clampToInt64(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (v > static_cast<T>(std::numeric_limits<qint64>::max()))
                return std::numeric_limits<qint64>::max();
        }
        return static_cast<qint64>(v);
    }
    std::variant<qint64, QString> m_key;
};

// Order of keys in a box: integers numerically, all integers before all texts, texts by
// their UTF-16 code units. Negative, zero or positive like a three-way comparison.
int defaultKeyComparator(const QuelmKey& a, const QuelmKey& b);

// --- Leaf values ------------------------------------------------------------------------

class QuelmText {
public:
    QuelmText() = default;
    QuelmText(const QString& text) : m_utf8(text.toUtf8()) {}
    // The caller vouches that the bytes are well-formed UTF-8.
    static QuelmText fromUtf8(QByteArray utf8) {
        QuelmText t;
        t.m_utf8 = std::move(utf8);
        return t;
    }
    // The same with the CRC-32 of the bytes (as `Crc32::compute` gives it), which the
    // caller worked out from the parts it joined: a frame's checksum then takes it as it
    // is instead of another pass over megabytes of text. The caller vouches for it.
    static QuelmText fromUtf8(QByteArray utf8, quint32 crc) {
        QuelmText t = fromUtf8(std::move(utf8));
        t.m_crc = crc;
        return t;
    }
    const QByteArray& utf8() const { return m_utf8; }
    const std::optional<quint32>& crc() const { return m_crc; }
    QString toQString() const { return QString::fromUtf8(m_utf8); }
    // By the text alone: a known checksum is no part of the value.
    friend bool operator==(const QuelmText& a, const QuelmText& b) { return a.m_utf8 == b.m_utf8; }

private:
    QByteArray m_utf8;
    std::optional<quint32> m_crc;
};

// A point in time with microseconds, in UTC or in local time. The file keeps whole
// milliseconds; what is finer is lost on the way through it.
struct QuelmDateTime {
    qint64 microsecondsSinceEpoch = 0;
    bool isUtc = false;

    // The range a date-time may span: 100,000,000 days on either side of the epoch.
    static constexpr qint64 maxMilliseconds = 8'640'000'000'000'000;

    static QuelmDateTime fromMilliseconds(qint64 ms, bool utc) { return {ms * 1000, utc}; }
    static QuelmDateTime fromQDateTime(const QDateTime& dt);
    QDateTime toQDateTime() const;
    // Milliseconds, rounded towards minus infinity (−500 µs is −1 ms).
    qint64 millisecondsSinceEpoch() const;
    QString describe() const;
    friend bool operator==(const QuelmDateTime&, const QuelmDateTime&) = default;
};

// A local date-time that is written without its zone flag.
struct QuelmDateTimeWithoutTZ {
    qint64 microsecondsSinceEpoch = 0;

    static QuelmDateTimeWithoutTZ fromMilliseconds(qint64 ms) { return {ms * 1000}; }
    qint64 millisecondsSinceEpoch() const;
    QString describe() const;
    friend bool operator==(const QuelmDateTimeWithoutTZ&, const QuelmDateTimeWithoutTZ&) = default;
};

// An integer of any size, kept as its canonical decimal text ("-" for negatives, no
// leading zeros).
class QuelmBigInt {
public:
    QuelmBigInt() : m_text("0") {}
    explicit QuelmBigInt(qint64 value) : m_text(QByteArray::number(value)) {}
    // Accepts an optional sign and decimal digits; anything else is a QuelmError.
    static QuelmBigInt parse(QByteArrayView text);
    const QByteArray& text() const { return m_text; }
    friend bool operator==(const QuelmBigInt&, const QuelmBigInt&) = default;

private:
    QByteArray m_text;
};

// An object list: the name of a box and keys in it. It is read and written as it stands;
// `resolve` looks its keys up in that box.
class QuelmList {
public:
    QuelmList() = default;
    QuelmList(QString boxName, QList<QuelmKey> keys) : m_boxName(std::move(boxName)), m_keys(std::move(keys)) {}
    const QString& boxName() const { return m_boxName; }
    const QList<QuelmKey>& keys() const { return m_keys; }
    // The values that the named box holds under the keys, in list order; keys the box does
    // not hold are left out. The box must be open in `root`.
    QList<QuelmValue> resolve(QuelmImpl& root) const;
    friend bool operator==(const QuelmList&, const QuelmList&) = default;

private:
    QString m_boxName;
    QList<QuelmKey> m_keys;
};

// --- Maps -------------------------------------------------------------------------------

// A map that keeps the order in which its keys were first inserted.
class QuelmMap {
public:
    using Entry = std::pair<QuelmValue, QuelmValue>;

    QuelmMap() = default;
    QuelmMap(std::initializer_list<Entry> entries);

    // A key already present keeps its place and takes the new value.
    void insert(const QuelmValue& key, const QuelmValue& value);
    const QuelmValue* find(const QuelmValue& key) const;
    qsizetype size() const { return m_entries.size(); }
    const QList<Entry>& entries() const { return m_entries; }

    // Equal when both hold the same keys with equal values, whatever the order.
    friend bool operator==(const QuelmMap& a, const QuelmMap& b);

private:
    qsizetype indexOf(const QuelmValue& key, size_t hash) const;
    QList<Entry> m_entries;
    QMultiHash<size_t, qsizetype> m_index;  // hash of key -> position in m_entries
};

// --- Values -----------------------------------------------------------------------------

class QuelmValue {
public:
    // In the order of the alternatives of Storage.
    enum class Type {
        Null, Int, Double, Bool, String, Bytes, IntList, DoubleList, BoolList, StringList,
        List, Map, ObjectList, DateTimeWithoutTZ, BigInt, DateTime
    };
    using Storage = std::variant<std::monostate, qint64, double, bool, QuelmText, QByteArray, QList<qint64>,
                                 QList<double>, QList<bool>, QList<QuelmText>, QList<QuelmValue>, QuelmMap,
                                 QuelmList, QuelmDateTimeWithoutTZ, QuelmBigInt, QuelmDateTime>;

    QuelmValue() = default;
    QuelmValue(std::nullptr_t) {}
    QuelmValue(bool v) : m_value(v) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    QuelmValue(T v) : m_value(toInt64(v)) {}
    template <std::floating_point T>
    QuelmValue(T v) : m_value(static_cast<double>(v)) {}
    QuelmValue(const QString& v) : m_value(QuelmText(v)) {}
    QuelmValue(const char* utf8) : m_value(QuelmText::fromUtf8(QByteArray(utf8))) {}
    QuelmValue(QuelmText v) : m_value(std::move(v)) {}
    // Bytes, not text: a QByteArray is stored with the byte-array code.
    QuelmValue(QByteArray bytes) : m_value(std::move(bytes)) {}
    QuelmValue(QList<qint64> v) : m_value(std::move(v)) {}
    QuelmValue(QList<double> v) : m_value(std::move(v)) {}
    QuelmValue(QList<bool> v) : m_value(std::move(v)) {}
    QuelmValue(const QStringList& v);
    QuelmValue(QList<QuelmText> v) : m_value(std::move(v)) {}
    QuelmValue(QList<QuelmValue> v) : m_value(std::move(v)) {}
    QuelmValue(QuelmMap v) : m_value(std::move(v)) {}
    QuelmValue(QuelmList v) : m_value(std::move(v)) {}
    QuelmValue(QuelmDateTimeWithoutTZ v) : m_value(v) {}
    QuelmValue(QuelmBigInt v) : m_value(std::move(v)) {}
    QuelmValue(QuelmDateTime v) : m_value(v) {}
    // A pointer would otherwise silently become a boolean.
    template <class T>
    QuelmValue(T*) = delete;

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }
    const Storage& storage() const { return m_value; }
    template <class T>
    const T* getIf() const { return std::get_if<T>(&m_value); }

    // Plain reads for callers that know what they stored; another kind gives the fallback.
    QString toString() const;
    qint64 toInt(qint64 fallback = 0) const;
    double toDouble(double fallback = 0) const;  // also from an integer
    bool toBool(bool fallback = false) const;
    QByteArray toBytes() const;
    QStringList toStringList() const;

    // Text form: null, numbers, true/false, texts as they are, lists as "[a, b]", maps as
    // "{k: v}", date-times as "1970-01-01 00:00:00.000Z".
    QString describe() const;

    // Deep equality; a NaN equals a NaN so that every value equals itself.
    friend bool operator==(const QuelmValue& a, const QuelmValue& b);

private:
    template <class T>
    static qint64 toInt64(T v);
    Storage m_value;
};

// Not a QuelmValue constructor because a too-large unsigned 64-bit number must be refused.
template <class T>
qint64 QuelmValue::toInt64(T v) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
        if (v > static_cast<T>(std::numeric_limits<qint64>::max()))
            throw std::overflow_error("Integer too large for a box value.");
    }
    return static_cast<qint64>(v);
}

size_t quelmHash(const QuelmValue& value);

// The name of a value's kind, for error messages ("int", "String", "DateTime" …).
QString quelmTypeName(const QuelmValue& value);

}  // namespace kulisso
