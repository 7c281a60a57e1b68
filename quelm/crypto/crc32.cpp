/*
 * Wraps zlib's CRC-32 functions to checksum bytes, continue over more of them, or join two
 * checksums without rereading the bytes.
 */
#include "quelm/crypto/crc32.h"

#include <zlib.h>

namespace kulisso {

quint32 Crc32::compute(QByteArrayView buffer, qsizetype offset, qsizetype length) {
    Q_ASSERT(offset >= 0 && length >= 0 && offset + length <= buffer.size());
    const auto* data = reinterpret_cast<const Bytef*>(buffer.data() + offset);
    // The 0 is the checksum of no bytes, so `update(0, b)` equals `compute(b)`.
    return static_cast<quint32>(crc32_z(0L, data, static_cast<z_size_t>(length)));
}

quint32 Crc32::update(quint32 crc, QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    return static_cast<quint32>(crc32_z(crc, data, static_cast<z_size_t>(bytes.size())));
}

quint32 Crc32::combine(quint32 crcA, quint32 crcB, qint64 lengthB) {
    return static_cast<quint32>(crc32_combine(crcA, crcB, static_cast<z_off_t>(lengthB)));
}

quint32 Crc32::combineOperator(qint64 lengthB) {
    return static_cast<quint32>(crc32_combine_gen64(static_cast<z_off64_t>(lengthB)));
}

// The order matters: `op` must stem from the length of the bytes behind `crcB`, not `crcA`.
quint32 Crc32::combineWith(quint32 crcA, quint32 crcB, quint32 op) {
    return static_cast<quint32>(crc32_combine_op(crcA, crcB, op));
}

}  // namespace kulisso
