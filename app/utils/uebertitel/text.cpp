/*
 * Compares and measures surtitle text after one shared trim, so white space or U+FEFF at the ends
 * changes neither a name match nor a length.
 */
#include "utils/uebertitel/text.h"

#include "models/uebertitel_farbe.h"

namespace kulisso {

namespace {
bool utIstRaum(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }
}  // namespace

QString utTrim(const QString& s) {
    qsizetype a = 0;
    // One past the last kept character; for all-blank text `a` reaches it and the result is empty.
    qsizetype e = s.size();
    while (a < e && utIstRaum(s[a])) ++a;
    while (e > a && utIstRaum(s[e - 1])) --e;
    if (a == 0 && e == s.size()) return s;
    return s.mid(a, e - a);
}

bool utGleicherName(const QString& a, const QString& b) { return utTrim(a).toLower() == utTrim(b).toLower(); }

qsizetype utLaenge(const QString& zeile) { return utTrim(ohneFarbe(zeile)).size(); }

bool utLeer(const QString& zeile) { return utLaenge(zeile) == 0; }

}  // namespace kulisso
