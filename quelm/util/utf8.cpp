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

// Texts are mostly ASCII: tested 32, then 8 bytes at a time, and copied on the way when
// `to` is given, while the bytes are at hand.
template <bool copy>
bool checkUtf8(QByteArrayView bytes, char* to) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    while (i < n) {
        if (i + 32 <= n) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, 32);
            if constexpr (copy) std::memcpy(to + i, w, 32);
            if (((w[0] | w[1] | w[2] | w[3]) & highBits) == 0) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if constexpr (copy) std::memcpy(to + i, &word, 8);
            if ((word & highBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            if constexpr (copy) to[i] = char(p[i]);
            ++i;
            continue;
        }
        const int length = sequenceLength(p, i, n);
        if (length == 0) return false;
        if constexpr (copy) std::memcpy(to + i, p + i, size_t(length));
        i += length;
    }
    return true;
}

}  // namespace

bool isStrictUtf8(QByteArrayView bytes) { return checkUtf8<false>(bytes, nullptr); }

bool copyStrictUtf8(QByteArrayView bytes, char* to) { return checkUtf8<true>(bytes, to); }

}  // namespace kulisso
