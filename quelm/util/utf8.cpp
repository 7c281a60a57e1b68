#include "quelm/util/utf8.h"

#include <cstdint>
#include <cstring>

namespace kulisso {

namespace {

// The length of the well-formed multi-byte sequence at p[i] (whose first byte is not
// ASCII), or 0.
int sequenceLength(const unsigned char* p, qsizetype i, qsizetype n) {
    const unsigned char c = p[i];
    int more;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (i + more >= n) return 0;  // cut short
    if (p[i + 1] < lo || p[i + 1] > hi) return 0;
    for (int k = 2; k <= more; ++k)
        if ((p[i + k] & 0xC0) != 0x80) return 0;
    return more + 1;
}

}  // namespace

// Texts are mostly ASCII: tested 64 bytes at a time (16-byte vectors, which every target
// the program is built for has), then 8, then one.
bool isStrictUtf8(QByteArrayView bytes) {
    using Block = std::uint64_t __attribute__((vector_size(16)));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    while (i < n) {
        if (i + 64 <= n) {
            Block b[4];
            std::memcpy(b, p + i, 64);
            const Block any = (b[0] | b[1]) | (b[2] | b[3]);
            if (((any[0] | any[1]) & highBits) == 0) {
                i += 64;
                continue;
            }
        }
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & highBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = sequenceLength(p, i, n);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace kulisso
