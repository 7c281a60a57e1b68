// Binary property lists: any bytes must end in an object table or an error.
#include "utils/austausch/binary_plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const kulisso::BinaryPlist p = kulisso::parseBinaryPlist(bytes);
        (void)p.objects.at(p.root);
    } catch (const std::exception&) {
    }
    return 0;
}
