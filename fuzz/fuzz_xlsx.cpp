// Workbooks: any bytes must end in rows or an error, within bounded memory.
#include "utils/cue_import.h"
#include "utils/tabelle_lesen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)kulisso::parseZeilen(kulisso::tabelleAusXlsx(bytes));
    } catch (const std::exception&) {
    }
    return 0;
}
