#pragma once
// The two checksums of a PNG, as zlib computes them (the same values), several times
// quicker: an uncompressed page picture needs both over its megabytes of rows while
// someone waits for it, and zlib's own take a byte or two per step.

#include <cstddef>
#include <cstdint>

namespace kulisso {

// zlib's adler32(adler, daten, laenge); start with 1.
uint32_t seitenAdler32(uint32_t adler, const void* daten, size_t laenge);

// zlib's crc32(crc, daten, laenge); start with 0. With carry-less multiplication where
// the processor has it, else zlib's.
uint32_t seitenCrc32(uint32_t crc, const void* daten, size_t laenge);

}  // namespace kulisso
