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

using Block = std::uint64_t __attribute__((vector_size(16)));
constexpr std::uint64_t highBits = 0x8080808080808080ULL;

// Whether the 16 * N bytes at p are all ASCII.
template <int N>
bool asciiBlocks(const unsigned char* p) {
    Block b[N];
    std::memcpy(b, p, sizeof b);
    for (int width = N / 2; width > 0; width /= 2)
        for (int k = 0; k < width; ++k) b[k] |= b[k + width];
    return ((b[0][0] | b[0][1]) & highBits) == 0;
}

}  // namespace

// Texts are mostly ASCII: tested 128 bytes at a time (16-byte vectors, which every target
// the program is built for has) while they are, then 8, then one.
bool isStrictUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 128 <= n && asciiBlocks<8>(p + i)) {
            i += 128;
            continue;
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
