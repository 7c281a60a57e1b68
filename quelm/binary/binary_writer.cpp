/*
 * Turns frames into one byte stream kept in two stores: the first m_used bytes of m_buffer, and
 * m_references, whose large runs are slotted in at the buffer positions they recorded. writeFrame
 * leaves room for the length, writes key and value, then fills in the length and appends the
 * checksum. For the value, write picks a payload method by type, recurses for nested elements and
 * hands the remaining types to registry adapters, which write into this same object. crcFrom and
 * piecesFrom walk both stores in the same order, so the checksum covers the bytes exactly as they
 * are handed out.
 */
#include "quelm/binary/binary_writer.h"

#include "quelm/crypto/crc32.h"
#include "quelm/util/quelm_error.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace kulisso {

static constexpr qsizetype initialCapacity = 4096;

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistryImpl& registry) : m_registry(registry) {
    // The size of m_buffer is the room available, not the amount written; m_used alone says where
    // the content ends.
    m_buffer.resize(initialCapacity);
}

void BinaryWriterImpl::clear(qsizetype keepCapacity) {
    m_used = 0;
    m_references.clear();
    m_referencedBytes = 0;
    if (m_buffer.size() > keepCapacity) {
        // Dropped before resizing, because shrinking a QByteArray in place would keep its large
        // allocation.
        m_buffer = QByteArray();
        m_buffer.resize(initialCapacity);
    }
}

void BinaryWriterImpl::reserve(qsizetype needed) {
    if (m_buffer.size() - m_used >= needed) return;
    // Doubling keeps the cost of encoding linear.
    const auto wanted = static_cast<quint64>(2 * (m_used + needed));
    // With 4000 bytes used of 4096 and 200 needed, wanted is 8400 and the new size 16384. Only the
    // used bytes are copied over. Growing moves the buffer, so earlier pointers and pieces into it
    // become invalid.
    QByteArray grown;
    grown.resize(static_cast<qsizetype>(std::bit_ceil(wanted)));
    std::memcpy(grown.data(), m_buffer.constData(), m_used);
    m_buffer = std::move(grown);
}

// Claims the next n bytes and returns where they start. The caller must fill them at once: they
// already count as written, and the pointer holds only until the buffer next grows.
char* BinaryWriterImpl::at(qsizetype n) {
    reserve(n);
    char* p = m_buffer.data() + m_used;
    m_used += n;
    return p;
}

void BinaryWriterImpl::writeByte(quint8 byte) { *at(1) = static_cast<char>(byte); }

void BinaryWriterImpl::writeWord(quint32 word) { qToLittleEndian(word, at(4)); }

void BinaryWriterImpl::writeCount(qsizetype count) {
    // The cast to unsigned makes a negative count huge, so the same test refuses it.
    if (static_cast<quint64>(count) > 0xFFFFFFFFULL)
        throw QuelmError(QStringLiteral("Too many elements or bytes for one value."));
    writeWord(static_cast<quint32>(count));
}

// Integers up to 2^53 in magnitude are stored exactly; beyond that the nearest double is kept, so
// 9007199254740993 is written as 9007199254740992.
void BinaryWriterImpl::writeInt(qint64 value) { writeDouble(static_cast<double>(value)); }

void BinaryWriterImpl::writeDouble(double value) { qToLittleEndian(std::bit_cast<quint64>(value), at(8)); }

void BinaryWriterImpl::writeBool(bool value) { writeByte(value ? 1 : 0); }

void BinaryWriterImpl::writeBytes(QByteArrayView bytes) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes. A
    // view does not own its bytes, so they are copied whatever their size.
    if (!bytes.isEmpty()) std::memcpy(at(bytes.size()), bytes.data(), bytes.size());
}

void BinaryWriterImpl::writeBytes(const QByteArray& bytes, std::optional<quint32> crc) {
    if (bytes.size() < referenceThreshold) {
        // The explicit view selects the copying overload; passing `bytes` itself would call this
        // method again without end.
        writeBytes(QByteArrayView(bytes));
        return;
    }
    // m_used stays as it is, so the run takes no room in the buffer and later bytes follow it
    // there. The stored QByteArray shares the data and keeps it alive until clear or a rollback.
    m_references.append({m_used, bytes, crc});
    m_referencedBytes += bytes.size();
}

void BinaryWriterImpl::writeString(QByteArrayView utf8, bool writeByteCount) {
    if (writeByteCount) writeCount(utf8.size());
    writeBytes(utf8);
}

void BinaryWriterImpl::writeString(const QByteArray& utf8, bool writeByteCount, std::optional<quint32> crc) {
    if (writeByteCount) writeCount(utf8.size());
    writeBytes(utf8, crc);
}

void BinaryWriterImpl::writeByteList(QByteArrayView bytes, bool writeLength) {
    if (writeLength) writeCount(bytes.size());
    writeBytes(bytes);
}

void BinaryWriterImpl::writeByteList(const QByteArray& bytes, bool writeLength) {
    if (writeLength) writeCount(bytes.size());
    writeBytes(bytes);
}

QList<QByteArrayView> BinaryWriterImpl::piecesFrom(qsizetype start) const {
    QList<QByteArrayView> out;
    qsizetype from = start;
    for (const Reference& r : m_references) {
        // A run belonging to an earlier frame always lies before `start`, since that frame's
        // checksum was written to the buffer after it.
        if (r.at < start) continue;
        if (r.at > from) out.append(QByteArrayView(m_buffer.constData() + from, r.at - from));
        out.append(QByteArrayView(r.bytes));
        // Buffer bytes resume where they were interrupted: with 10 bytes used and a run at 6, the
        // pieces are bytes 0 to 5, the run, then bytes 6 to 9. Two runs at the same position
        // follow each other with no buffer piece between.
        from = r.at;
    }
    if (m_used > from) out.append(QByteArrayView(m_buffer.constData() + from, m_used - from));
    return out;
}

// The checksum of everything written from `start`: a referenced run whose checksum is
// known is combined in, every other byte is passed over.
quint32 BinaryWriterImpl::crcFrom(qsizetype start) const {
    quint32 crc = 0;
    qsizetype from = start;
    for (const Reference& r : m_references) {
        if (r.at < start) continue;
        if (r.at > from) crc = Crc32::update(crc, QByteArrayView(m_buffer.constData() + from, r.at - from));
        crc = r.crc ? Crc32::combine(crc, *r.crc, r.bytes.size()) : Crc32::update(crc, QByteArrayView(r.bytes));
        from = r.at;
    }
    if (m_used > from) crc = Crc32::update(crc, QByteArrayView(m_buffer.constData() + from, m_used - from));
    return crc;
}

QByteArray BinaryWriterImpl::toBytes() const {
    QByteArray out;
    out.reserve(length());
    for (QByteArrayView piece : pieces()) out.append(piece);
    return out;
}

void BinaryWriterImpl::writeIntList(const QList<qint64>& list) {
    writeCount(list.size());
    // One growth for the whole list instead of possibly several inside the loop.
    reserve(list.size() * 8);
    for (qint64 v : list) writeInt(v);
}

void BinaryWriterImpl::writeDoubleList(const QList<double>& list) {
    writeCount(list.size());
    reserve(list.size() * 8);
    for (double v : list) writeDouble(v);
}

void BinaryWriterImpl::writeBoolList(const QList<bool>& list) {
    writeCount(list.size());
    reserve(list.size());
    for (bool v : list) writeBool(v);
}

void BinaryWriterImpl::writeStringList(const QList<QuelmText>& list) {
    writeCount(list.size());
    // Elements carry a byte count but no type code, unlike those of writeList, where each goes
    // through write.
    for (const QuelmText& t : list) writeString(t.utf8());
}

void BinaryWriterImpl::writeList(const QList<QuelmValue>& list) {
    writeCount(list.size());
    for (const QuelmValue& v : list) write(v);
}

void BinaryWriterImpl::writeMap(const QuelmMap& map) {
    writeCount(map.size());
    for (const QuelmMap::Entry& e : map.entries()) {
        write(e.first);
        write(e.second);
    }
}

void BinaryWriterImpl::writeQuelmList(const QuelmList& list) {
    const QString& name = list.boxName();
    // The name is written one byte per character behind a one-byte length.
    if (name.size() > 255)
        throw QuelmError(QStringLiteral("Box names in object lists must not have more than 255 characters."));
    for (QChar c : name)
        if (c.unicode() > 0xFF)
            throw QuelmError(QStringLiteral("Box names in object lists must be Latin-1 text."));
    for (const QuelmKey& k : list.keys()) {
        // Check every key before writing anything of the list.
        if (k.isInt() && (k.toInt() < 0 || k.toInt() > 0xFFFFFFFFLL))
            throw QuelmError(QStringLiteral("Integer keys must lie between 0 and 4294967295."));
    }
    writeCount(list.keys().size());
    writeByte(static_cast<quint8>(name.size()));
    for (QChar c : name) writeByte(static_cast<quint8>(c.unicode()));
    for (const QuelmKey& k : list.keys()) writeKey(k);
}

void BinaryWriterImpl::writeKey(const QuelmKey& key) {
    if (key.isInt()) {
        const qint64 k = key.toInt();
        if (k < 0 || k > 0xFFFFFFFFLL)
            throw QuelmError(QStringLiteral("Integer keys must lie between 0 and 4294967295."));
        writeByte(0);
        writeWord(static_cast<quint32>(k));
        return;
    }
    const QByteArray utf8 = key.toString().toUtf8();
    // The limit is on encoded bytes, because the length must fit in one byte: 128 characters of
    // two bytes each make 256 and are refused.
    if (utf8.size() > 255)
        throw QuelmError(QStringLiteral("String keys must not be longer than 255 UTF-8 bytes."));
    writeByte(1);
    writeByte(static_cast<quint8>(utf8.size()));
    writeBytes(utf8);
}

// The codes are the file format and must match the cases in BinaryReaderImpl::read. A changed code
// would make existing files decode as another type.
void BinaryWriterImpl::write(const QuelmValue& value) {
    using T = QuelmValue::Type;
    const T type = value.type();
    switch (type) {
        case T::Null: writeByte(0); return;
        case T::Int: writeByte(1); writeInt(*value.getIf<qint64>()); return;
        case T::Double: writeByte(2); writeDouble(*value.getIf<double>()); return;
        case T::Bool: writeByte(3); writeBool(*value.getIf<bool>()); return;
        case T::String: {
            const QuelmText& t = *value.getIf<QuelmText>();
            writeByte(4);
            writeString(t.utf8(), true, t.crc());
            return;
        }
        case T::ObjectList: writeByte(12); writeQuelmList(*value.getIf<QuelmList>()); return;
        case T::Bytes: writeByte(5); writeByteList(*value.getIf<QByteArray>()); return;
        case T::IntList: writeByte(6); writeIntList(*value.getIf<QList<qint64>>()); return;
        case T::DoubleList: writeByte(7); writeDoubleList(*value.getIf<QList<double>>()); return;
        case T::BoolList: writeByte(8); writeBoolList(*value.getIf<QList<bool>>()); return;
        case T::StringList: writeByte(9); writeStringList(*value.getIf<QList<QuelmText>>()); return;
        case T::List: writeByte(10); writeList(*value.getIf<QList<QuelmValue>>()); return;
        case T::Map: writeByte(11); writeMap(*value.getIf<QuelmMap>()); return;
        // These have no code of their own here and go on to the adapter lookup below.
        case T::DateTimeWithoutTZ:
        case T::BigInt:
        case T::DateTime: break;
    }
    const ResolvedAdapter* resolved = m_registry.findAdapterForValue(value);
    if (!resolved)
        throw QuelmError(QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                             .arg(quelmTypeName(value)));
    writeByte(static_cast<quint8>(resolved->typeId));
    resolved->adapter->write(*this, value);
}

quint32 BinaryWriterImpl::writeFrame(const Frame& frame) {
    const qsizetype start = m_used;
    const qsizetype referencedBefore = m_referencedBytes;
    // Leaves no half frame behind.
    auto rollBack = [&] {
        // Runs at or after `start` can only be this frame's, so frames encoded earlier stay whole.
        m_used = start;
        while (!m_references.isEmpty() && m_references.last().at >= start) m_references.removeLast();
        m_referencedBytes = referencedBefore;
    };
    at(4);  // the length, filled in below
    try {
        writeKey(frame.key);
        // A deletion ends after its key, which is how the reader recognises it. A missing value is
        // therefore written as null, whose type code keeps the frame a put.
        if (!frame.deleted) write(frame.value ? *frame.value : QuelmValue());
    } catch (...) {
        rollBack();
        throw;
    }
    // The final 4 is the checksum still to come. Integer key 7 with a null value gives 4 + 5 + 1 +
    // 4 = 14.
    const qsizetype length = (m_used - start) + (m_referencedBytes - referencedBefore) + 4;
    if (length > 0xFFFFFFFFLL) {
        rollBack();
        throw QuelmError(QStringLiteral("A frame must not be larger than 4294967295 bytes."));
    }
    // Must come before crcFrom, as the checksum covers the length too. The address is worked out
    // afresh because the buffer may have moved since the room was claimed.
    qToLittleEndian(static_cast<quint32>(length), m_buffer.data() + start);
    writeWord(crcFrom(start));
    return static_cast<quint32>(length);
}

}  // namespace kulisso
