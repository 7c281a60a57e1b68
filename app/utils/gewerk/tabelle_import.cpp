#include "utils/gewerk/tabelle_import.h"

#include <QRegularExpression>

namespace kulisso {

namespace {

bool leer(const QStringList& zeile) {
    return std::all_of(zeile.begin(), zeile.end(), [](const QString& z) { return z.isEmpty(); });
}

// The index of the quote that closes a quoted cell opened just before `i`; -1 when
// the text never closes it.
qsizetype schliessendesZeichen(QStringView t, qsizetype i) {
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

namespace {

// The separator from the first non-blank line, the lines taken one at a time.
QChar trennerDerErstenZeile(QStringView text) {
    for (const QStringView zeile : text.tokenize(u'\n')) {
        if (zeile.trimmed().isEmpty()) continue;
        if (zeile.contains(u'\t')) return u'\t';
        if (zeile.contains(u';')) return u';';
        return u',';
    }
    return u',';
}

}  // namespace

QChar tabellenTrenner(const QString& text) { return trennerDerErstenZeile(text); }

QList<QStringList> tabelleZerlegen(const QString& eingabe, const TabellenGrenzen& grenzen,
                                   const TabellenFortschritt& fortschritt) {
    // A view, not a copy: the text may be tens of megabytes.
    QStringView text(eingabe);
    if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
    const QChar trenner = trennerDerErstenZeile(text);
    QList<QStringList> zeilen;
    QStringList zeile;
    // The cell being read; reused, each cell gets a copy of exactly its length, so no
    // cell keeps the slack of a growing buffer.
    QString feld;
    qint64 zellen = 0;
    qsizetype breite = 0;  // cells of the last row kept, to size the next one
    bool zitiert = false;  // the cell was quoted; a second quote in it is text
    auto feldEnde = [&] {
        if (++zellen > grenzen.zellen) tabelleZuVieleZellen(grenzen.zellen);
        if (zeile.size() >= grenzen.spalten) tabelleZuVieleSpalten(grenzen.spalten);
        if (zeile.isEmpty() && breite > 0) zeile.reserve(breite);
        zeile.append(QStringView(feld).trimmed().toString());
        feld.truncate(0);
        zitiert = false;
    };
    auto zeileEnde = [&] {
        feldEnde();
        if (!leer(zeile)) {
            if (qint64(zeilen.size()) >= grenzen.zeilen) tabelleZuVieleZeilen(grenzen.zeilen);
            breite = zeile.size();
            if (zeile.capacity() > breite) zeile.squeeze();
            zeilen.append(std::move(zeile));
        }
        zeile = QStringList();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (fortschritt && (i & 0xFFFF) == 0) fortschritt(int(qint64(i) * 100 / n));
        const QChar c = text[i];
        if (c == u'"' && QStringView(feld).trimmed().isEmpty() && !zitiert) {
            const qsizetype ende = schliessendesZeichen(text, i + 1);
            if (ende >= 0) {
                feld.truncate(0);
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
    // A text that ends with a line break has no row after it.
    if (!feld.isEmpty() || !zeile.isEmpty()) zeileEnde();
    if (fortschritt) fortschritt(100);
    return zeilen;
}

bool istEosExport(const QString& text) {
    QStringView t(text);
    if (t.startsWith(QChar(0xFEFF))) t = t.mid(1);
    for (const QStringView zeile : t.tokenize(u'\n')) {
        const QStringView z = zeile.trimmed();
        if (!z.isEmpty()) return z == u"START_LEVELS";
    }
    return false;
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
