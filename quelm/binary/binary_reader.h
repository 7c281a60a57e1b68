#pragma once
// Decodes frames, keys and values from a byte buffer that stays in the caller's hands.
//
// A frame that is not sound (shorter than 8 bytes, running past the buffer, wrong
// checksum) is reported by `readFrame` returning nothing: the caller treats it as the start
// of a damaged tail. Inside a sound frame every fault is an exception: QuelmRangeError for
// a read past the frame, QuelmError for an unknown key kind or type code, malformed UTF-8,
// a malformed big integer or a date-time out of range.

#include "quelm/binary/frame.h"
#include "quelm/registry/type_registry.h"

#include <QByteArrayView>

#include <optional>

namespace kulisso {

class BinaryReaderImpl {
public:
    BinaryReaderImpl(QByteArrayView bytes, const TypeRegistryImpl& registry);

    // The frame at the read position, its offset set to `fileOffset`.
    std::optional<Frame> readFrame(qint64 fileOffset);
    // The same, made where the key index keeps it; null where readFrame gives nothing.
    FramePtr readSharedFrame(qint64 fileOffset);
    // A type code and its payload.
    QuelmValue read();
    QuelmKey readKey();

    quint8 readByte();
    quint32 readWord();
    qint64 readInt();  // a double, truncated towards zero
    double readDouble();
    bool readBool();  // any non-zero byte is true
    QuelmText readString();  // with its 4-byte count
    QuelmText readString(qsizetype byteCount);
    QByteArray readByteList();
    QList<qint64> readIntList();
    QList<double> readDoubleList();
    QList<bool> readBoolList();
    QList<QuelmText> readStringList();
    QList<QuelmValue> readList();
    QuelmMap readMap();
    QuelmList readQuelmList();
    // The next n bytes in place; valid as long as the buffer is.
    QByteArrayView viewBytes(qsizetype n);
    void skip(qsizetype n);

    qsizetype usedBytes() const { return m_position; }
    qsizetype availableBytes() const { return m_limit - m_position; }

private:
    void require(qsizetype n) const;
    // The length of the sound frame at the read position, or 0 when it is not sound.
    quint32 soundFrameLength() const;
    // The frame of that length at the read position; moves the read position behind it.
    Frame decodeFrame(quint32 length, qint64 fileOffset);

    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    qsizetype m_limit;
    const TypeRegistryImpl& m_registry;
};

}  // namespace kulisso
