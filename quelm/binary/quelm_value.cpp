/*
 * Gives the keys and values of a box their order, text form, equality and hash. Much of it turns
 * on which alternative a QuelmValue holds: describe switches on it, equality compares it first and
 * quelmHash mixes it into the seed. QuelmMap builds on the last two: insert and find narrow by
 * hash through m_index and settle the match with ==, so values that compare equal must hash equal.
 * Nested lists and maps make describing, comparing and hashing recurse.
 */
#include "quelm/binary/quelm_value.h"

#include "quelm/util/quelm_error.h"

#include <QHashFunctions>

#include <charconv>
#include <cmath>

namespace kulisso {

// --- Keys -------------------------------------------------------------------------------

QString QuelmKey::describe() const { return isInt() ? QString::number(toInt()) : std::get<1>(m_key); }

int defaultKeyComparator(const QuelmKey& a, const QuelmKey& b) {
    if (a.isInt()) {
        if (!b.isInt()) return -1;
        // Compared, not subtracted: the difference of two far-apart 64-bit integers would overflow
        // and could turn the order round.
        const qint64 x = a.toInt(), y = b.toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Past this line both keys are texts, so neither textIf() below returns null.
    if (b.isInt()) return 1;
    // QString compares UTF-16 code units, which is the order the keys must have.
    const int c = QString::compare(*a.textIf(), *b.textIf(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- Date-times -------------------------------------------------------------------------

static qint64 floorMilliseconds(qint64 micros) {
    // Division truncates towards zero, so a negative remainder calls for one step down: -500 gives
    // 0 with remainder -500, hence -1, while -1000 gives -1 with no remainder and stays.
    qint64 ms = micros / 1000;
    if (micros % 1000 < 0) --ms;
    return ms;
}

QuelmDateTime QuelmDateTime::fromQDateTime(const QDateTime& dt) {
    return {dt.toMSecsSinceEpoch() * 1000, dt.timeSpec() == Qt::UTC};
}

// Digits finer than a millisecond are floored away, so a round trip can change the value: 1500 µs
// comes back as 1000 µs.
QDateTime QuelmDateTime::toQDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), isUtc ? Qt::UTC : Qt::LocalTime);
}

qint64 QuelmDateTime::millisecondsSinceEpoch() const { return floorMilliseconds(microsecondsSinceEpoch); }

static QString describeDateTime(qint64 micros, bool utc) {
    const qint64 ms = floorMilliseconds(micros);
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms, utc ? Qt::UTC : Qt::LocalTime);
    QString text = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Because ms was floored, rest lies in 0 to 999 even before the epoch: -500 µs gives ms -1 and
    // rest 500, which in UTC reads 1969-12-31 23:59:59.999500Z.
    const qint64 rest = micros - ms * 1000;
    // Padding to three digits keeps the place value: a rest of 7 must follow the milliseconds as
    // 007.
    if (rest != 0) text += QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
    if (utc) text += QLatin1Char('Z');
    return text;
}

QString QuelmDateTime::describe() const { return describeDateTime(microsecondsSinceEpoch, isUtc); }

qint64 QuelmDateTimeWithoutTZ::millisecondsSinceEpoch() const { return floorMilliseconds(microsecondsSinceEpoch); }

QString QuelmDateTimeWithoutTZ::describe() const { return describeDateTime(microsecondsSinceEpoch, false); }

// --- Big integers -----------------------------------------------------------------------

QuelmBigInt QuelmBigInt::parse(QByteArrayView text) {
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    // Catches the empty text and a lone sign, so at least one character follows and the
    // zero-stripping loop has a last digit to stop at.
    if (i == text.size())
        throw QuelmError(QStringLiteral("Invalid big integer: \"%1\"").arg(QString::fromUtf8(text)));
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            throw QuelmError(QStringLiteral("Invalid big integer: \"%1\"").arg(QString::fromUtf8(text)));
    }
    while (i < text.size() - 1 && text[i] == '0') ++i;
    QuelmBigInt result;
    const QByteArrayView digits = text.sliced(i);
    // Zero drops its sign so that each number has one text, which lets equality and hashing
    // compare m_text alone. "-007" strips to "7" and becomes "-7"; "-000" strips to "0" and stays
    // "0".
    result.m_text = (negative && digits != "0") ? QByteArray("-") + digits.toByteArray() : digits.toByteArray();
    return result;
}

// --- Maps -------------------------------------------------------------------------------

QuelmMap::QuelmMap(std::initializer_list<Entry> entries) {
    // Going through insert merges repeated keys: {a: 1, b: 2, a: 3} becomes {a: 3, b: 2}.
    for (const Entry& e : entries) insert(e.first, e.second);
}

qsizetype QuelmMap::indexOf(const QuelmValue& key, size_t hash) const {
    // QMultiHash keeps the items of one hash together, so the walk ends at the first other hash.
    // Different keys may share a hash; only == decides.
    for (auto it = m_index.find(hash); it != m_index.end() && it.key() == hash; ++it) {
        if (m_entries[it.value()].first == key) return it.value();
    }
    return -1;
}

void QuelmMap::insert(const QuelmValue& key, const QuelmValue& value) {
    const size_t hash = quelmHash(key);
    const qsizetype at = indexOf(key, hash);
    if (at >= 0) {
        // Only the value changes. The key and its position stay, so m_index needs no update.
        m_entries[at].second = value;
        return;
    }
    // The size before the append is the position the new entry will take; indexing after the
    // append would point one past it. Entries are never removed or reordered, so stored positions
    // stay right.
    m_index.insert(hash, m_entries.size());
    m_entries.append({key, value});
}

const QuelmValue* QuelmMap::find(const QuelmValue& key) const {
    const qsizetype at = indexOf(key, quelmHash(key));
    // The pointer reaches into m_entries, so it must not be kept across a change to the map or
    // beyond its life.
    return at >= 0 ? &m_entries[at].second : nullptr;
}

bool operator==(const QuelmMap& a, const QuelmMap& b) {
    // Keys are unique within a map, so with equal sizes it is enough to look up each entry of a in
    // b; no second pass from b to a is needed.
    if (a.size() != b.size()) return false;
    for (const QuelmMap::Entry& e : a.m_entries) {
        const QuelmValue* other = b.find(e.first);
        if (!other || !(*other == e.second)) return false;
    }
    return true;
}

// --- Values -----------------------------------------------------------------------------

QuelmValue::QuelmValue(const QStringList& v) {
    QList<QuelmText> texts;
    texts.reserve(v.size());
    for (const QString& s : v) texts.append(QuelmText(s));
    m_value = std::move(texts);
}

QString QuelmValue::toString() const {
    const QuelmText* t = getIf<QuelmText>();
    return t ? t->toQString() : QString();
}

// No conversion from other kinds: a stored double gives the fallback, even 2.0.
qint64 QuelmValue::toInt(qint64 fallback) const {
    const qint64* v = getIf<qint64>();
    return v ? *v : fallback;
}

double QuelmValue::toDouble(double fallback) const {
    if (const double* d = getIf<double>()) return *d;
    // Integers beyond 2^53 may round: 9007199254740993 reads as 9007199254740992.
    if (const qint64* i = getIf<qint64>()) return static_cast<double>(*i);
    return fallback;
}

bool QuelmValue::toBool(bool fallback) const {
    const bool* v = getIf<bool>();
    return v ? *v : fallback;
}

QByteArray QuelmValue::toBytes() const {
    const QByteArray* v = getIf<QByteArray>();
    return v ? *v : QByteArray();
}

// Only the text-list kind is read; a general list gives an empty result even if all its elements
// are texts.
QStringList QuelmValue::toStringList() const {
    QStringList out;
    if (const QList<QuelmText>* v = getIf<QList<QuelmText>>()) {
        out.reserve(v->size());
        for (const QuelmText& t : *v) out.append(t.toQString());
    }
    return out;
}

static QString describeDouble(double d) {
    // NaN and the infinities go first, since to_chars would write them as words that then gain a
    // ".0" below.
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    // The shortest form of 3.0 is "3", so ".0" is added to tell it from an integer; "1e+21"
    // already shows that it is a double.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

// Needs only iteration, so a QByteArray serves as well as a QList. An empty list gives "[]".
template <class List, class F>
static QString describeList(const List& list, F describeOne) {
    QStringList parts;
    for (const auto& e : list) parts.append(describeOne(e));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString QuelmValue::describe() const {
    switch (type()) {
        case Type::Null: return QStringLiteral("null");
        case Type::Int: return QString::number(std::get<qint64>(m_value));
        case Type::Double: return describeDouble(std::get<double>(m_value));
        case Type::Bool: return std::get<bool>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
        // Texts are neither quoted nor escaped, so the lists ["a, b"] and ["a", "b"] both read [a,
        // b]; the form cannot be parsed back.
        case Type::String: return std::get<QuelmText>(m_value).toQString();
        case Type::Bytes:
            // The cast keeps byte 0xFF at 255 where char is signed; otherwise it would print as
            // -1.
            return describeList(std::get<QByteArray>(m_value),
                                [](char c) { return QString::number(static_cast<quint8>(c)); });
        case Type::IntList:
            return describeList(std::get<QList<qint64>>(m_value), [](qint64 v) { return QString::number(v); });
        case Type::DoubleList: return describeList(std::get<QList<double>>(m_value), describeDouble);
        case Type::BoolList:
            return describeList(std::get<QList<bool>>(m_value),
                                [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); });
        case Type::StringList:
            return describeList(std::get<QList<QuelmText>>(m_value), [](const QuelmText& t) { return t.toQString(); });
        case Type::List:
            return describeList(std::get<QList<QuelmValue>>(m_value), [](const QuelmValue& v) { return v.describe(); });
        case Type::Map: {
            QStringList parts;
            // Entries appear in insertion order, so two equal maps can have different text forms.
            for (const QuelmMap::Entry& e : std::get<QuelmMap>(m_value).entries())
                parts.append(e.first.describe() + QStringLiteral(": ") + e.second.describe());
            return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        case Type::ObjectList: {
            const QuelmList& l = std::get<QuelmList>(m_value);
            return QStringLiteral("QuelmList(box: %1, keys: %2)")
                .arg(l.boxName(), describeList(l.keys(), [](const QuelmKey& k) { return k.describe(); }));
        }
        case Type::DateTimeWithoutTZ: return std::get<QuelmDateTimeWithoutTZ>(m_value).describe();
        case Type::BigInt: return QString::fromLatin1(std::get<QuelmBigInt>(m_value).text());
        case Type::DateTime: return std::get<QuelmDateTime>(m_value).describe();
    }
    return {};
}

static bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool operator==(const QuelmValue& a, const QuelmValue& b) {
    // Kinds must match, so integer 1 and double 1.0 differ. It also makes the dereferences of
    // b.getIf below valid, since b holds the same alternative as a.
    if (a.m_value.index() != b.m_value.index()) return false;
    if (const double* x = a.getIf<double>()) return sameDouble(*x, *b.getIf<double>());
    // The list's own == would compare elements plainly, and a list holding NaN would then differ
    // from itself.
    if (const QList<double>* x = a.getIf<QList<double>>()) {
        const QList<double>& y = *b.getIf<QList<double>>();
        if (x->size() != y.size()) return false;
        for (qsizetype i = 0; i < x->size(); ++i)
            if (!sameDouble((*x)[i], y[i])) return false;
        return true;
    }
    // For lists of values and maps this comes back to this operator for the elements, so the NaN
    // rule holds at every depth.
    return a.m_value == b.m_value;
}

// --- Hashing and type names -------------------------------------------------------------

static size_t combine(size_t seed, size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

static size_t hashDouble(double d) {
    // NaNs can differ in their bits yet count as equal here, so they share one hash.
    if (std::isnan(d)) return 0x7ff8;
    if (d == 0) d = 0;  // −0 equals 0
    return qHash(d);
}

// The key's kind is not mixed in; a clash between an integer and a text costs only a comparison.
static size_t hashKey(const QuelmKey& k) { return k.isInt() ? qHash(k.toInt()) : qHash(k.toString()); }

size_t quelmHash(const QuelmValue& value) {
    // Seeding with the kind keeps equal contents of different kinds apart, such as integer 1 and
    // true, or a text and the same bytes.
    size_t h = static_cast<size_t>(value.type()) * 0x100000001b3ULL;
    return std::visit(
        [h](const auto& v) -> size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return h;
            } else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, bool>) {
                return combine(h, qHash(v));
            } else if constexpr (std::is_same_v<T, double>) {
                return combine(h, hashDouble(v));
            } else if constexpr (std::is_same_v<T, QuelmText>) {
                return combine(h, qHash(v.utf8()));
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return combine(h, qHash(v));
            } else if constexpr (std::is_same_v<T, QList<qint64>> || std::is_same_v<T, QList<bool>>) {
                size_t s = h;
                // combine depends on order, as list equality does, so [1, 2] and [2, 1] normally
                // hash differently.
                for (auto e : v) s = combine(s, qHash(e));
                return s;
            } else if constexpr (std::is_same_v<T, QList<double>>) {
                size_t s = h;
                for (double e : v) s = combine(s, hashDouble(e));
                return s;
            } else if constexpr (std::is_same_v<T, QList<QuelmText>>) {
                size_t s = h;
                for (const QuelmText& e : v) s = combine(s, qHash(e.utf8()));
                return s;
            } else if constexpr (std::is_same_v<T, QList<QuelmValue>>) {
                size_t s = h;
                for (const QuelmValue& e : v) s = combine(s, quelmHash(e));
                return s;
            } else if constexpr (std::is_same_v<T, QuelmMap>) {
                // Order does not count for map equality, so it must not count here.
                size_t sum = 0;
                // Each key is tied to its value before the sum, so swapping values between keys
                // normally changes the hash, while the sum itself ignores entry order.
                for (const QuelmMap::Entry& e : v.entries()) sum += combine(quelmHash(e.first), quelmHash(e.second));
                return combine(h, sum);
            } else if constexpr (std::is_same_v<T, QuelmList>) {
                size_t s = combine(h, qHash(v.boxName()));
                for (const QuelmKey& k : v.keys()) s = combine(s, hashKey(k));
                return s;
            } else if constexpr (std::is_same_v<T, QuelmBigInt>) {
                return combine(h, qHash(v.text()));
            } else if constexpr (std::is_same_v<T, QuelmDateTime>) {
                // isUtc counts in equality, so the same instant in UTC and in local time makes two
                // separate map keys.
                return combine(combine(h, qHash(v.microsecondsSinceEpoch)), v.isUtc);
            } else {
                // An alternative added to Storage without a branch here stops the build instead of
                // being hashed as a date-time.
                static_assert(std::is_same_v<T, QuelmDateTimeWithoutTZ>);
                return combine(h, qHash(v.microsecondsSinceEpoch));
            }
        },
        value.storage());
}

QString quelmTypeName(const QuelmValue& value) {
    // Indexed by Type, so the names must follow the enumerators' order, and a new kind needs its
    // name here or the lookup reads past the array.
    static const char* const names[] = {"null", "int", "double", "bool", "string", "bytes", "list of int",
                                        "list of double", "list of bool", "list of string", "list", "map",
                                        "object list", "date-time without time zone", "big integer",
                                        "date-time"};
    return QString::fromLatin1(names[static_cast<int>(value.type())]);
}

}  // namespace kulisso
