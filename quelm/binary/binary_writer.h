#pragma once
// Encodes frames, keys and values into one growable buffer (little-endian throughout).
//
// Large texts and byte arrays are not copied: the writer keeps a reference to them (they
// are implicitly shared and immutable) and hands its content out as pieces, so a put of
// a value of several megabytes costs no copy and no fresh buffer.
//
// Everything the file could not hold faithfully is refused with a QuelmError before it
// reaches the buffer's caller: integer keys outside 0 … 2^32 − 1, text keys over 255 UTF-8
// bytes, big integers over 255 digits, object-list box names over 255 characters or
// outside Latin-1, date-times outside their range, counts over 2^32 − 1.

#include "quelm/binary/frame.h"
#include "quelm/registry/type_registry.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kulisso {

class BinaryWriterImpl {
public:
    explicit BinaryWriterImpl(const TypeRegistryImpl& registry);

    // Appends one frame and returns its length.
    quint32 writeFrame(const Frame& frame);
    // A type code and its payload.
    void write(const QuelmValue& value);
    void writeKey(const QuelmKey& key);

    // Payloads without type code.
    void writeByte(quint8 byte);
    void writeWord(quint32 word);
    void writeInt(qint64 value);  // as a double
    void writeDouble(double value);
    void writeBool(bool value);
    void writeString(QByteArrayView utf8, bool writeByteCount = true);
    // `crc`, when known, is the CRC-32 of the bytes: a referenced run then adds it to the
    // frame's checksum without a pass over its bytes.
    void writeString(const QByteArray& utf8, bool writeByteCount = true, std::optional<quint32> crc = {});
    void writeByteList(QByteArrayView bytes, bool writeLength = true);
    void writeByteList(const QByteArray& bytes, bool writeLength = true);
    void writeIntList(const QList<qint64>& list);
    void writeDoubleList(const QList<double>& list);
    void writeBoolList(const QList<bool>& list);
    void writeStringList(const QList<QuelmText>& list);
    void writeList(const QList<QuelmValue>& list);
    void writeMap(const QuelmMap& map);
    void writeQuelmList(const QuelmList& list);
    // Raw bytes, no count; a large QByteArray is referenced, not copied.
    void writeBytes(QByteArrayView bytes);
    void writeBytes(const QByteArray& bytes, std::optional<quint32> crc = {});

    // Everything written, in order; valid until the next write or clear.
    QList<QByteArrayView> pieces() const { return piecesFrom(0); }
    QByteArray toBytes() const;
    qsizetype length() const { return m_used + m_referencedBytes; }

    // Runs at least this long are referenced instead of copied.
    static constexpr qsizetype referenceThreshold = 64 * 1024;
    // Empties the writer; keeps its buffer up to `keepCapacity` bytes.
    void clear(qsizetype keepCapacity);

private:
    // A run of bytes kept by reference, standing after the first `at` bytes of m_buffer.
    struct Reference {
        qsizetype at;
        QByteArray bytes;
        std::optional<quint32> crc;  // of `bytes`, when the value brought it
    };
    quint32 crcFrom(qsizetype start) const;
    QList<QByteArrayView> piecesFrom(qsizetype start) const;
    void reserve(qsizetype needed);
    void writeCount(qsizetype count);
    char* at(qsizetype n);

    const TypeRegistryImpl& m_registry;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    QList<Reference> m_references;
    qsizetype m_referencedBytes = 0;
};

}  // namespace kulisso
