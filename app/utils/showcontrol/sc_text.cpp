/*
 * Trims by moving two indexes inwards, so all-blank text gives an empty string and inner blanks
 * stay.
 */
#include "utils/showcontrol/sc_text.h"

namespace kulisso {

bool scLeerzeichen(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

QString scTrimmen(QStringView text) {
    qsizetype a = 0, e = text.size();
    while (a < e && scLeerzeichen(text[a])) ++a;
    while (e > a && scLeerzeichen(text[e - 1])) --e;
    return text.mid(a, e - a).toString();
}

}  // namespace kulisso
