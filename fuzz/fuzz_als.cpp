// Ableton Live sets: any bytes (gzip or not) must end in cues or an error.
#include "utils/austausch/cue_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)kulisso::parseAbleton(bytes);
    } catch (const std::exception&) {
    }
    // The XML reader on its own, for inputs that need not survive gzip first.
    (void)kulisso::_abletonAusText(QString::fromUtf8(bytes));
    return 0;
}
