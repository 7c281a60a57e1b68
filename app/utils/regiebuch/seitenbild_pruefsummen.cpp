#include "utils/regiebuch/seitenbild_pruefsummen.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KULISSO_PRUEF_CLMUL 1
#endif

namespace kulisso {

namespace {

// ---- Adler-32 --------------------------------------------------------------------------

constexpr uint32_t kAdlerBasis = 65521;

using PsBytes16 = uint8_t __attribute__((vector_size(16)));
using PsSpuren16 = uint32_t __attribute__((vector_size(64)));

// Sixteen bytes a step in sixteen lanes: each lane sums its bytes, the sums of the
// steps before (each step adds sixteen times the running sum to the second half), and
// its bytes weighted by how many of the step's bytes follow them. At most this many
// steps between reductions, so no lane overflows (255 · 4096² / 2 < 2³²).
constexpr size_t kAdlerSchritte = 4096;

__attribute__((target_clones("avx2", "default"))) uint32_t psAdler(uint32_t adler, const uint8_t* p, size_t n) {
    static constexpr PsSpuren16 kGewicht = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    uint64_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    while (n >= 16) {
        const size_t schritte = std::min(n / 16, kAdlerSchritte);
        PsSpuren16 summe{}, vorher{}, gewichtet{};
        for (size_t j = 0; j < schritte; ++j, p += 16) {
            PsBytes16 b;
            std::memcpy(&b, p, sizeof b);
            const PsSpuren16 v = __builtin_convertvector(b, PsSpuren16);
            vorher += summe;
            summe += v;
            gewichtet += v * kGewicht;
        }
        n -= schritte * 16;
        uint64_t s = 0, v = 0, g = 0;
        for (int i = 0; i < 16; ++i) {
            s += summe[i];
            v += vorher[i];
            g += gewichtet[i];
        }
        s2 = (s2 + schritte * 16 * s1 + 16 * v + g) % kAdlerBasis;
        s1 = (s1 + s) % kAdlerBasis;
    }
    for (; n > 0; --n) {
        s1 += *p++;
        s2 += s1;
    }
    return uint32_t((s2 % kAdlerBasis) << 16 | (s1 % kAdlerBasis));
}

// ---- CRC-32 ----------------------------------------------------------------------------

#ifdef KULISSO_PRUEF_CLMUL
// Folding 64 bytes a step by carry-less multiplication (the method of Intel's paper
// "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ"), for the reflected
// polynomial of zlib's CRC-32; `crc` is the register (zlib's value inverted). `n` is at
// least 64 and a multiple of 16.
#define PS_ZIEL __attribute__((target("pclmul,sse4.1")))

PS_ZIEL inline __m128i psLaden(const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

// 128 bits folded over the next 128 (`dazu`) by the pair of constants `k`.
PS_ZIEL inline __m128i psFalten(__m128i x, __m128i k, __m128i dazu) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), dazu);
}

PS_ZIEL uint32_t psCrcFalten(uint32_t crc, const uint8_t* p, size_t n) {
    const auto laden = psLaden;
    const auto falten = psFalten;
    __m128i x1 = _mm_xor_si128(laden(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = laden(p + 16), x3 = laden(p + 32), x4 = laden(p + 48);
    p += 64;
    n -= 64;
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    while (n >= 64) {
        x1 = falten(x1, k1k2, laden(p));
        x2 = falten(x2, k1k2, laden(p + 16));
        x3 = falten(x3, k1k2, laden(p + 32));
        x4 = falten(x4, k1k2, laden(p + 48));
        p += 64;
        n -= 64;
    }
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    x1 = falten(x1, k3k4, x2);
    x1 = falten(x1, k3k4, x3);
    x1 = falten(x1, k3k4, x4);
    for (; n >= 16; n -= 16, p += 16) x1 = falten(x1, k3k4, laden(p));
    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i maske = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, maske), k5, 0x00), _mm_srli_si128(x, 4));
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, maske), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, maske), poly, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool psCrcFaltenGeht() {
    static const bool geht = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return geht;
}
#endif

uint32_t psCrcZlib(uint32_t crc, const uint8_t* p, size_t n) {
    while (n > 0) {
        const uInt teil = uInt(std::min<size_t>(n, UINT_MAX));
        crc = uint32_t(crc32(crc, p, teil));
        p += teil;
        n -= teil;
    }
    return crc;
}

}  // namespace

uint32_t seitenAdler32(uint32_t adler, const void* daten, size_t laenge) {
    return psAdler(adler, static_cast<const uint8_t*>(daten), laenge);
}

uint32_t seitenCrc32(uint32_t crc, const void* daten, size_t laenge) {
    const auto* p = static_cast<const uint8_t*>(daten);
#ifdef KULISSO_PRUEF_CLMUL
    if (laenge >= 64 && psCrcFaltenGeht()) {
        const size_t gefaltet = laenge & ~size_t(15);
        crc = ~psCrcFalten(~crc, p, gefaltet);
        p += gefaltet;
        laenge -= gefaltet;
    }
#endif
    return psCrcZlib(crc, p, laenge);
}

}  // namespace kulisso
