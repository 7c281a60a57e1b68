#pragma once
// The checksum of a frame: CRC-32 as Ethernet and zlib compute it (reflected polynomial
// 0xEDB88320, register preset to all ones, result inverted).

#include <QByteArrayView>
#include <QtGlobal>

namespace kulisso {

struct Crc32 {
    // Over `length` bytes of `buffer` from `offset`.
    static quint32 compute(QByteArrayView buffer, qsizetype offset, qsizetype length);
    static quint32 compute(QByteArrayView bytes) { return compute(bytes, 0, bytes.size()); }
    // Continues a checksum over further bytes: update(compute(a), b) == compute(a + b).
    static quint32 update(quint32 crc, QByteArrayView bytes);
    // The checksum of a + b from those of a and b: combine(compute(a), compute(b), b.size())
    // == compute(a + b), at a cost that grows with the logarithm of b's length only.
    static quint32 combine(quint32 crcA, quint32 crcB, qint64 lengthB);
    // The same in two steps: the operator of a b of `lengthB` bytes, worked out once for
    // a text combined again and again, then each combination with it in one step:
    // combineWith(crcA, crcB, combineOperator(b.size())) == combine(crcA, crcB, b.size()).
    static quint32 combineOperator(qint64 lengthB);
    static quint32 combineWith(quint32 crcA, quint32 crcB, quint32 op);
};

}  // namespace kulisso
