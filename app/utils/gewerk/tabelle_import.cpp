#include "utils/gewerk/tabelle_import.h"

#include <QRegularExpression>

namespace kulisso {

namespace {

bool leer(const QStringList& zeile) {
    return std::all_of(zeile.begin(), zeile.end(), [](const QString& z) { return z.isEmpty(); });
}

// The index of the quote that closes a quoted cell opened just before `i`; -1 when
// the text never closes it.
qsizetype schliessendesZeichen(const QString& t, qsizetype i) {
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] != u'"') continue;
        if (k + 1 < t.size() && t[k + 1] == u'"') {
            ++k;
            continue;
        }
        return k;
    }
    return -1;
}

}  // namespace

QChar tabellenTrenner(const QString& text) {
    for (const QStringView zeile : QStringView(text).split(u'\n')) {
        if (zeile.trimmed().isEmpty()) continue;
        if (zeile.contains(u'\t')) return u'\t';
        if (zeile.contains(u';')) return u';';
        return u',';
    }
    return u',';
}

QList<QStringList> tabelleZerlegen(const QString& eingabe) {
    QString text = eingabe;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QChar trenner = tabellenTrenner(text);
    QList<QStringList> zeilen;
    QStringList zeile;
    QString feld;
    bool zitiert = false;  // the cell was quoted; a second quote in it is text
    auto feldEnde = [&] {
        zeile.append(feld.trimmed());
        feld.clear();
        zitiert = false;
    };
    auto zeileEnde = [&] {
        feldEnde();
        if (!leer(zeile)) zeilen.append(zeile);
        zeile.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'"' && feld.trimmed().isEmpty() && !zitiert) {
            const qsizetype ende = schliessendesZeichen(text, i + 1);
            if (ende >= 0) {
                feld.clear();
                for (qsizetype k = i + 1; k < ende; ++k) {
                    feld.append(text[k]);
                    if (text[k] == u'"') ++k;  // a doubled quote stands for one
                }
                zitiert = true;
                i = ende;
                continue;
            }
        }
        if (c == trenner) {
            feldEnde();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            zeileEnde();
        } else {
            feld.append(c);
        }
    }
    zeileEnde();
    return zeilen;
}

QString kopfReduziert(const QString& text) {
    QString r;
    for (const QChar c : text.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) r.append(c);
    return r;
}

int spalteFinden(const QStringList& koepfe, const QStringList& woerter, const QSet<int>& ohne) {
    QStringList reduziert;
    for (const QString& w : woerter) reduziert << kopfReduziert(w);
    for (int i = 0; i < koepfe.size(); ++i) {
        if (ohne.contains(i)) continue;
        const QString k = kopfReduziert(koepfe[i]);
        if (!k.isEmpty() && reduziert.contains(k)) return i;
    }
    for (int i = 0; i < koepfe.size(); ++i) {
        if (ohne.contains(i)) continue;
        const QString k = kopfReduziert(koepfe[i]);
        QStringList ganzeWoerter;
        for (const QString& teil : koepfe[i].toLower().split(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                                           Qt::SkipEmptyParts))
            ganzeWoerter << teil;
        for (const QString& w : reduziert) {
            if (w.isEmpty()) continue;
            if (w.size() <= 2 ? ganzeWoerter.contains(w) : k.contains(w)) return i;
        }
    }
    return -1;
}

}  // namespace kulisso
