// The checksums of the page pictures against zlib's.

#include "utils/regiebuch/seitenbild_pruefsummen.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace kulisso::test {
namespace {

TEST(Pruefsummen, WieZlib) {
    QRandomGenerator zufall(11);
    std::vector<uint8_t> daten(3 * 1024 * 1024 + 77);
    for (uint8_t& b : daten) b = uint8_t(zufall.bounded(256));
    const std::vector<uint8_t> weiss(3 * 1024 * 1024 + 5, 0xFF);  // the largest sums
    for (const std::vector<uint8_t>* quelle : {static_cast<const std::vector<uint8_t>*>(&daten), &weiss})
        for (const size_t laenge : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(63), size_t(64),
                                    size_t(65), size_t(1191), size_t(4096 * 16 + 5), size_t(3 * 1024 * 1024)})
            for (const size_t versatz : {size_t(0), size_t(3)})
                for (const uint32_t anfang : {0u, 1u, 0x1234ABCDu}) {
                    const uint8_t* p = quelle->data() + versatz;
                    const auto n = uInt(laenge);
                    EXPECT_EQ(seitenAdler32(anfang, p, laenge), uint32_t(adler32(anfang, p, n))) << laenge << " " << versatz;
                    EXPECT_EQ(seitenCrc32(anfang, p, laenge), uint32_t(crc32(anfang, p, n))) << laenge << " " << versatz;
                }
}

}  // namespace
}  // namespace kulisso::test
