#pragma once
// Encodes frames, keys and values into one growable buffer (little-endian throughout).
//
// Everything the file could not hold faithfully is refused with a QuelmError before it
// reaches the buffer's caller: integer keys outside 0 … 2^32 − 1, text keys over 255 UTF-8
// bytes, big integers over 255 digits, object-list box names over 255 characters or
// outside Latin-1, date-times outside their range, counts over 2^32 − 1.

#include "quelm/binary/frame.h"
#include "quelm/registry/type_registry.h"

#include <QByteArray>
#include <QByteArrayView>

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
    void writeByteList(QByteArrayView bytes, bool writeLength = true);
    void writeIntList(const QList<qint64>& list);
    void writeDoubleList(const QList<double>& list);
    void writeBoolList(const QList<bool>& list);
    void writeStringList(const QList<QuelmText>& list);
    void writeList(const QList<QuelmValue>& list);
    void writeMap(const QuelmMap& map);
    void writeQuelmList(const QuelmList& list);
    // Raw bytes, no count.
    void writeBytes(QByteArrayView bytes);

    // The used part of the buffer; valid until the next write or clear.
    QByteArrayView view() const { return QByteArrayView(m_buffer.constData(), m_used); }
    QByteArray toBytes() const { return m_buffer.left(m_used); }
    qsizetype length() const { return m_used; }
    // Empties the writer; keeps its buffer up to `keepCapacity` bytes.
    void clear(qsizetype keepCapacity);

private:
    void reserve(qsizetype needed);
    void writeCount(qsizetype count);
    char* at(qsizetype n);

    const TypeRegistryImpl& m_registry;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};

}  // namespace kulisso
