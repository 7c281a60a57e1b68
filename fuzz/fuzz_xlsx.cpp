// Workbooks: any bytes must end in rows or an error, within bounded memory.
//
// An input whose first byte is odd is taken as the zip file itself. Otherwise the rest
// is cut at two zero bytes into the workbook, its relationships, the shared strings
// and a worksheet, which are packed here: mutations of packed data rarely get past the
// checksums, so this way the fuzzer reaches the XML readers.
#include "utils/cue_import.h"
#include "utils/entpacken.h"
#include "utils/tabelle_lesen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if ((data[0] & 1) == 0) {
        static const char* const kTeile[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                            "xl/worksheets/sheet1.xml"};
        QList<std::pair<QString, QByteArray>> eintraege;
        const QByteArrayView trenner("\0\0", 2);
        qsizetype pos = 0;
        for (int n = 0; n < 4; ++n) {
            qsizetype ende = n < 3 ? bytes.indexOf(trenner, pos) : -1;
            if (ende < 0) ende = bytes.size();
            eintraege.append({QString::fromLatin1(kTeile[n]), bytes.mid(pos, ende - pos)});
            pos = std::min(bytes.size(), ende + 2);
        }
        bytes = kulisso::zipPacken(eintraege);
    }
    try {
        (void)kulisso::parseZeilen(kulisso::tabelleAusXlsx(bytes));
    } catch (const std::exception&) {
    }
    return 0;
}
