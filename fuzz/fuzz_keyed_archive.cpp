// Keyed archives and the QLab reader on top of them: any bytes must end in cues or an
// error, whatever the references point at.
#include "utils/austausch/binary_plist.h"
#include "utils/austausch/cue_import.h"

using namespace kulisso;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const KeyedArchive a = KeyedArchive::fromBytes(bytes);
        // Walk everything reachable from the root one level deep, every way.
        const PlistTextMap m = a.mapOf(a.root);
        for (const QString& k : m.keys()) {
            const PlistWert v = m.value(k);
            (void)a.className(v);
            (void)a.stringOf(v);
            (void)a.dataOf(v);
            for (const PlistUid& e : a.listOf(v)) (void)a.mapOf(e);
            (void)a.field(v, QStringLiteral("cues"));
        }
    } catch (const std::exception&) {
    }
    try {
        (void)parseQlabWorkspace(bytes);
    } catch (const std::exception&) {
    }
    return 0;
}
