// Workbooks: any bytes must end in rows or an error, within bounded memory.
//
// An input whose first byte is odd is taken as the zip file itself. Otherwise the rest
// is cut at two zero bytes into the workbook, its relationships, the shared strings
// and a worksheet, which are packed here: mutations of packed data rarely get past the
// checksums, so this way the fuzzer reaches the XML readers.
#include "utils/austausch/cue_import.h"
#include "utils/dateien/entpacken.h"
#include "utils/austausch/tabelle_lesen.h"

#include <zip.h>

namespace {

// Packs the parts stored, not deflated: deflating four entries per input took most of
// each run, and the reader sees the same archive structure either way.
QByteArray gespeichertPacken(const QList<std::pair<QString, QByteArray>>& eintraege) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    zip_source_keep(ziel);
    zip_t* za = zip_open_from_source(ziel, ZIP_TRUNCATE, &fehler);
    for (const auto& [name, inhalt] : eintraege) {
        zip_source_t* s = zip_source_buffer(za, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        const zip_int64_t idx = zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    zip_close(za);
    zip_stat_t st;
    zip_source_stat(ziel, &st);
    zip_source_open(ziel);
    QByteArray aus(qsizetype(st.size), Qt::Uninitialized);
    zip_source_read(ziel, aus.data(), st.size);
    zip_source_close(ziel);
    zip_source_free(ziel);
    zip_error_fini(&fehler);
    return aus;
}

}  // namespace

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
        bytes = gespeichertPacken(eintraege);
    }
    try {
        (void)kulisso::parseZeilen(kulisso::tabelleAusXlsx(bytes));
    } catch (const std::exception&) {
    }
    return 0;
}
