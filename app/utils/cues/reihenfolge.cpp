#include "utils/cues/reihenfolge.h"

#include <cmath>

namespace kulisso {

namespace {

bool istLeer(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }
bool istZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

// The pieces of a text for the natural order: lower case, blanks made one, cut
// into runs of digits and runs of everything else, each trimmed, empty ones dropped.
QStringList reihenStuecke(const QString& text) {
    QString t = trimmeText(text).toLower();
    QString eins;
    eins.reserve(t.size());
    bool imLeer = false;
    for (QChar c : t) {
        if (istLeer(c)) {
            if (!imLeer) eins.append(u' ');
            imLeer = true;
        } else {
            eins.append(c);
            imLeer = false;
        }
    }
    QStringList out;
    qsizetype i = 0;
    while (i < eins.size()) {
        const bool ziffer = istZiffer(eins[i]);
        qsizetype j = i;
        while (j < eins.size() && istZiffer(eins[j]) == ziffer) ++j;
        QString stueck = trimmeText(eins.mid(i, j - i));
        if (!stueck.isEmpty()) out.append(stueck);
        i = j;
    }
    return out;
}

// Digit runs can be longer than any integer type; compare them as numbers by
// dropping leading zeros and comparing length, then text.
int vergleicheZiffern(const QString& a, const QString& b) {
    auto ohneNullen = [](const QString& s) {
        qsizetype i = 0;
        while (i + 1 < s.size() && s[i] == u'0') ++i;
        return s.mid(i);
    };
    const QString x = ohneNullen(a), y = ohneNullen(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

int vorzeichen(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

QString trimmeText(const QString& text) {
    qsizetype a = 0, e = text.size();
    while (a < e && istLeer(text[a])) ++a;
    while (e > a && istLeer(text[e - 1])) --e;
    return text.mid(a, e - a);
}

std::optional<double> fuehrendeZahl(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !istZiffer(text[i])) ++i;
    if (i == text.size()) return std::nullopt;
    qsizetype j = i;
    while (j < text.size() && istZiffer(text[j])) ++j;
    qsizetype bruchVon = j, bruchBis = j;
    if (j + 1 < text.size() && (text[j] == u'.' || text[j] == u',') && istZiffer(text[j + 1])) {
        bruchVon = j + 1;
        bruchBis = bruchVon;
        while (bruchBis < text.size() && istZiffer(text[bruchBis])) ++bruchBis;
    }
    // Up to 15 digits and 22 decimals: the digits as one whole number divided by a
    // power of ten, both exact in a double, so the one rounding of the division gives
    // the same value as reading the text. Sorting long lists reads many numbers; this
    // spares the text conversion.
    static constexpr double kZehner[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qsizetype stellen = (j - i) + (bruchBis - bruchVon);
    if (stellen <= 15 && bruchBis - bruchVon <= 22) {
        qint64 ganz = 0;
        for (qsizetype k = i; k < j; ++k) ganz = ganz * 10 + (text[k].unicode() - u'0');
        for (qsizetype k = bruchVon; k < bruchBis; ++k) ganz = ganz * 10 + (text[k].unicode() - u'0');
        return double(ganz) / kZehner[bruchBis - bruchVon];
    }
    QString zahl = text.mid(i, j - i);
    if (bruchBis > bruchVon) zahl += u'.' + text.mid(bruchVon, bruchBis - bruchVon);
    return zahl.toDouble();
}

int vergleicheNatuerlich(const QString& a, const QString& b) {
    const QStringList x = reihenStuecke(a), y = reihenStuecke(b);
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const bool zx = istZiffer(x[i][0]), zy = istZiffer(y[i][0]);
        if (zx && zy) {
            if (int c = vergleicheZiffern(x[i], y[i])) return c;
        } else if (zx != zy) {
            return zx ? -1 : 1;
        } else if (int c = vorzeichen(x[i].compare(y[i]))) {
            return c;
        }
    }
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return 0;
}

bool natuerlichVor(const QString& a, const QString& b) { return vergleicheNatuerlich(a, b) < 0; }

int vergleicheCueNummern(const QString& a, const QString& b) {
    return vergleicheCueNummernSchluessel(cueNummernSchluessel(a), cueNummernSchluessel(b));
}

CueNummernSchluessel cueNummernSchluessel(const QString& num) {
    CueNummernSchluessel k;
    k.text = trimmeText(num);
    if (!k.text.isEmpty()) k.zahl = fuehrendeZahl(k.text);
    return k;
}

int vergleicheCueNummernSchluessel(const CueNummernSchluessel& a, const CueNummernSchluessel& b) {
    const QString& x = a.text;
    const QString& y = b.text;
    if (x.isEmpty() || y.isEmpty()) return x.isEmpty() == y.isEmpty() ? 0 : (x.isEmpty() ? 1 : -1);
    const auto& zx = a.zahl;
    const auto& zy = b.zahl;
    if (zx.has_value() != zy.has_value()) return zx ? -1 : 1;
    if (zx && *zx != *zy) return *zx < *zy ? -1 : 1;
    // Equal texts are equal in the natural order too; most equal numbers are.
    if (x == y) return 0;
    return vergleicheNatuerlich(x, y);
}

int vergleicheCues(const CallEintrag& a, const CallEintrag& b) {
    const QString pa = trimmeText(a.position), pb = trimmeText(b.position);
    if (pa.isEmpty() != pb.isEmpty()) return pa.isEmpty() ? 1 : -1;
    if (!pa.isEmpty()) {
        if (int c = vergleicheNatuerlich(pa, pb)) return c;
    }
    if (int c = vergleicheNatuerlich(a.num, b.num)) return c;
    return a.index < b.index ? -1 : (a.index > b.index ? 1 : 0);
}

QString naechsteFreieNummer(const QStringList& numbers) {
    double hoechste = 0;
    for (const QString& n : numbers) {
        if (auto z = fuehrendeZahl(n)) hoechste = std::max(hoechste, *z);
    }
    return QString::number(static_cast<qint64>(std::floor(hoechste)) + 1);
}

}  // namespace kulisso
