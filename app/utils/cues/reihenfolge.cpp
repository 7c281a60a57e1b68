#include "utils/cues/reihenfolge.h"

#include <cmath>

#include <algorithm>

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
    QString zahl = text.mid(i, j - i);
    if (j + 1 < text.size() && (text[j] == u'.' || text[j] == u',') && istZiffer(text[j + 1])) {
        qsizetype k = j + 1;
        while (k < text.size() && istZiffer(text[k])) ++k;
        zahl += u'.' + text.mid(j + 1, k - j - 1);
    }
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
    const QString x = trimmeText(a), y = trimmeText(b);
    if (x.isEmpty() || y.isEmpty()) return x.isEmpty() == y.isEmpty() ? 0 : (x.isEmpty() ? 1 : -1);
    const auto zx = fuehrendeZahl(x), zy = fuehrendeZahl(y);
    if (zx.has_value() != zy.has_value()) return zx ? -1 : 1;
    if (zx && *zx != *zy) return *zx < *zy ? -1 : 1;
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

QList<qsizetype> nummernReihenfolge(const QStringList& numbers) {
    // The same order as comparing with `vergleicheCueNummern`, with each text trimmed
    // and its leading number read once instead of at every comparison.
    struct Schluessel {
        QString text;
        std::optional<double> zahl;
        qsizetype index;
    };
    QList<Schluessel> s;
    s.reserve(numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QString t = trimmeText(numbers[i]);
        auto z = t.isEmpty() ? std::nullopt : fuehrendeZahl(t);
        s.append({std::move(t), z, i});
    }
    std::stable_sort(s.begin(), s.end(), [](const Schluessel& a, const Schluessel& b) {
        if (a.text.isEmpty() || b.text.isEmpty()) return !a.text.isEmpty() && b.text.isEmpty();
        if (a.zahl.has_value() != b.zahl.has_value()) return a.zahl.has_value();
        if (a.zahl && *a.zahl != *b.zahl) return *a.zahl < *b.zahl;
        return vergleicheNatuerlich(a.text, b.text) < 0;
    });
    QList<qsizetype> out;
    out.reserve(s.size());
    for (const Schluessel& k : s) out.append(k.index);
    return out;
}

QString naechsteFreieNummer(const QStringList& numbers) {
    double hoechste = 0;
    for (const QString& n : numbers) {
        if (auto z = fuehrendeZahl(n)) hoechste = std::max(hoechste, *z);
    }
    return QString::number(static_cast<qint64>(std::floor(hoechste)) + 1);
}

}  // namespace kulisso
