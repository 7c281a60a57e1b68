/*
 * Trims text and squeezes it into a single line of limited length, with `istLeerzeichen` deciding
 * for both functions what counts as blank.
 */
#include "utils/kurztext.h"

namespace kulisso {

bool istLeerzeichen(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

QString trimmen(QStringView text) {
    qsizetype a = 0, e = text.size();
    while (a < e && istLeerzeichen(text[a])) ++a;
    while (e > a && istLeerzeichen(text[e - 1])) --e;
    return text.mid(a, e - a).toString();
}

QString einzeilig(QStringView text, int hoechstens) {
    QString ohneSteuer;
    ohneSteuer.reserve(text.size());
    // Control characters turn into blanks before the trimming, so that one at either end, such as
    // U+0001, is removed with the white space there.
    for (QChar c : text) {
        const ushort u = c.unicode();
        ohneSteuer.append((u < 0x20 || u == 0x7F) ? QChar(u' ') : c);
    }
    const QString getrimmt = trimmen(ohneSteuer);

    QString r;
    r.reserve(getrimmt.size());
    for (qsizetype i = 0; i < getrimmt.size();) {
        if (istLeerzeichen(getrimmt[i])) {
            qsizetype j = i;
            while (j < getrimmt.size() && istLeerzeichen(getrimmt[j])) ++j;
            // A single white-space character stays as it is; a run becomes one blank.
            r.append(j - i >= 2 ? QChar(u' ') : getrimmt[i]);
            i = j;
        } else {
            r.append(getrimmt[i++]);
        }
    }
    if (r.size() > hoechstens) {
        qsizetype n = hoechstens;
        // Never keep half of a surrogate pair.
        if (n > 0 && r[n - 1].isHighSurrogate()) --n;
        // The cut can fall right behind a blank: "ab cd" cut to 3 leaves "ab ", and the second
        // trimming makes it "ab".
        r = trimmen(QStringView(r).left(n));
    }
    return r;
}

}  // namespace kulisso
