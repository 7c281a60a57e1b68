// The entry of the cue import: the first byte picks the file name, the rest is the
// file. Never raises, never crashes.
#include "utils/austausch/cue_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kNamen[] = {"x.asc", "x.csv", "x.txt", "x.xml", "x.xlsx", "x.als", "x.qlab5", "x.dat"};
    const QString name = QString::fromLatin1(kNamen[data[0] % 8]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    (void)kulisso::parseCueFile(name, bytes);
    return 0;
}
