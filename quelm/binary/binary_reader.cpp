#include "quelm/binary/binary_reader.h"

#include "quelm/crypto/crc32.h"
#include "quelm/util/quelm_error.h"
#include "quelm/util/utf8.h"

#include <QtEndian>

#include <algorithm>

#include <bit>
#include <cmath>
#include <limits>

namespace kulisso {

BinaryReaderImpl::BinaryReaderImpl(QByteArrayView bytes, const TypeRegistryImpl& registry)
    : m_bytes(bytes), m_limit(bytes.size()), m_registry(registry) {}

void BinaryReaderImpl::require(qsizetype n) const {
    if (n < 0 || n > m_limit - m_position) throw QuelmRangeError();
}

QByteArrayView BinaryReaderImpl::viewBytes(qsizetype n) {
    require(n);
    const QByteArrayView v = m_bytes.sliced(m_position, n);
    m_position += n;
    return v;
}

void BinaryReaderImpl::skip(qsizetype n) {
    require(n);
    m_position += n;
}

quint8 BinaryReaderImpl::readByte() {
    require(1);
    return static_cast<quint8>(m_bytes[m_position++]);
}

quint32 BinaryReaderImpl::readWord() {
    require(4);
    const quint32 w = qFromLittleEndian<quint32>(m_bytes.data() + m_position);
    m_position += 4;
    return w;
}

double BinaryReaderImpl::readDouble() {
    require(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes.data() + m_position);
    m_position += 8;
    return std::bit_cast<double>(bits);
}

qint64 BinaryReaderImpl::readInt() {
    const double d = readDouble();
    if (std::isnan(d)) throw QuelmError(QStringLiteral("An integer in the box file is not a number."));
    // The largest integer the writer can store passes through the double 2^63, which no
    // longer fits: hold such values at the ends of the range.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (d >= limit) return std::numeric_limits<qint64>::max();
    if (d < -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}

bool BinaryReaderImpl::readBool() { return readByte() != 0; }

QuelmText BinaryReaderImpl::readString(qsizetype byteCount) {
    const QByteArrayView bytes = viewBytes(byteCount);
    // Checked, then copied: the check reads what the frame's checksum has just brought into
    // the cache, and memcpy writes the fresh memory of the copy faster than a loop that
    // checks as it copies (about 1 ms of the open of 50 MB of texts, more under load).
    if (!isStrictUtf8(bytes)) throw QuelmError(QStringLiteral("Malformed UTF-8 in the box file."));
    return QuelmText::fromUtf8(bytes.toByteArray());
}

QuelmText BinaryReaderImpl::readString() { return readString(readWord()); }

QByteArray BinaryReaderImpl::readByteList() { return viewBytes(readWord()).toByteArray(); }

QList<qint64> BinaryReaderImpl::readIntList() {
    const qsizetype n = readWord();
    require(n * 8);
    QList<qint64> list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) list.append(readInt());
    return list;
}

QList<double> BinaryReaderImpl::readDoubleList() {
    const qsizetype n = readWord();
    require(n * 8);
    QList<double> list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) list.append(readDouble());
    return list;
}

QList<bool> BinaryReaderImpl::readBoolList() {
    const qsizetype n = readWord();
    require(n);
    QList<bool> list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) list.append(readBool());
    return list;
}

QList<QuelmText> BinaryReaderImpl::readStringList() {
    const qsizetype n = readWord();
    require(n * 4);  // each has its count at least; guards the reservation
    QList<QuelmText> list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) list.append(readString());
    return list;
}

QList<QuelmValue> BinaryReaderImpl::readList() {
    const qsizetype n = readWord();
    require(n);  // each has its type code at least
    QList<QuelmValue> list;
    list.reserve(n);
    for (qsizetype i = 0; i < n; ++i) list.append(read());
    return list;
}

QuelmMap BinaryReaderImpl::readMap() {
    const qsizetype n = readWord();
    require(2 * n);
    QuelmMap map;
    for (qsizetype i = 0; i < n; ++i) {
        QuelmValue key = read();
        QuelmValue value = read();
        map.insert(key, value);  // a repeated key keeps the later value
    }
    return map;
}

QuelmList BinaryReaderImpl::readQuelmList() {
    const qsizetype n = readWord();
    const qsizetype nameLength = readByte();
    const QByteArrayView name = viewBytes(nameLength);
    require(n * 2);  // every key takes 2 bytes at least
    QList<QuelmKey> keys;
    keys.reserve(n);
    for (qsizetype i = 0; i < n; ++i) keys.append(readKey());
    return QuelmList(QString::fromLatin1(name), std::move(keys));
}

QuelmKey BinaryReaderImpl::readKey() {
    const quint8 kind = readByte();
    if (kind == 0) return QuelmKey(readWord());
    if (kind == 1) {
        const QByteArrayView utf8 = viewBytes(readByte());
        // Most keys are ASCII, which is its own Latin-1 and needs no decoding.
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<quint8>(c) < 0x80; }))
            return QuelmKey(QString::fromLatin1(utf8));
        if (!isStrictUtf8(utf8)) throw QuelmError(QStringLiteral("Malformed UTF-8 in a key."));
        return QuelmKey(QString::fromUtf8(utf8));
    }
    throw QuelmError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
}

QuelmValue BinaryReaderImpl::read() {
    const int code = readByte();
    switch (code) {
        case 0: return QuelmValue();
        case 1: return QuelmValue(readInt());
        case 2: return QuelmValue(readDouble());
        case 3: return QuelmValue(readBool());
        case 4: return QuelmValue(readString());
        case 5: return QuelmValue(readByteList());
        case 6: return QuelmValue(readIntList());
        case 7: return QuelmValue(readDoubleList());
        case 8: return QuelmValue(readBoolList());
        case 9: return QuelmValue(readStringList());
        case 10: return QuelmValue(readList());
        case 11: return QuelmValue(readMap());
        case 12: return QuelmValue(readQuelmList());
        default: break;
    }
    const ResolvedAdapter* resolved = m_registry.findAdapterForTypeId(code);
    if (!resolved)
        throw QuelmError(
            QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(code));
    return resolved->adapter->read(*this);
}

quint32 BinaryReaderImpl::soundFrameLength() const {
    const qsizetype start = m_position;
    const qsizetype end = m_bytes.size();
    if (end - start < 4) return 0;
    const quint32 length = qFromLittleEndian<quint32>(m_bytes.data() + start);
    if (length < 8 || static_cast<qint64>(length) - 4 > end - start - 4) return 0;
    // The stored checksum is read after the bytes it covers: a frame's end is far from its
    // start, and reading it first would wait for memory that the checksum's sequential
    // pass brings in anyway.
    const quint32 computed = Crc32::compute(m_bytes, start, length - 4);
    if (qFromLittleEndian<quint32>(m_bytes.data() + start + length - 4) != computed) return 0;
    return length;
}

Frame BinaryReaderImpl::decodeFrame(quint32 length, qint64 fileOffset) {
    const qsizetype start = m_position;
    m_position = start + 4;
    m_limit = start + length - 4;
    QuelmKey key = readKey();
    Frame frame = m_position == m_limit ? Frame::deletion(std::move(key)) : Frame::put(std::move(key), read());
    frame.length = length;
    frame.offset = fileOffset;
    m_position = m_limit + 4;  // bytes the value left unread are skipped
    m_limit = m_bytes.size();
    return frame;
}

std::optional<Frame> BinaryReaderImpl::readFrame(qint64 fileOffset) {
    const quint32 length = soundFrameLength();
    if (length == 0) return std::nullopt;
    return decodeFrame(length, fileOffset);
}

FramePtr BinaryReaderImpl::readSharedFrame(qint64 fileOffset) {
    const quint32 length = soundFrameLength();
    if (length == 0) return nullptr;
    return std::make_shared<Frame>(decodeFrame(length, fileOffset));
}

}  // namespace kulisso
