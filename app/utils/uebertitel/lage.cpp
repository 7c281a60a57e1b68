/*
 * Turns the line boxes of a page back into text. For each page the normal line height is measured
 * first, then doubtful and oversized boxes are dropped and counted, the rest is sorted by height
 * on the page and grouped into rows, and the rows are joined with line feeds. Sorting must come
 * before grouping, because a box is compared with the last row only.
 */
#include "utils/uebertitel/lage.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr double kUnsicher = 0.5;
constexpr double kUebergross = 2.4;

// Counts code points, not UTF-16 units, so letters outside the basic plane count once.
bool lageDreiBuchstaben(const QString& text) {
    int n = 0;
    for (const char32_t c : text.toUcs4())
        if (QChar::isLetter(c) && ++n >= 3) return true;
    return false;
}

// One row of a page while it is laid out.
struct _Reihe {
    QList<LageZeile> zeilen;

    // Divides by the number of boxes, so a row must hold at least one; seitenNachLage() creates
    // each with its first box.
    double y() const {
        double summe = 0;
        for (const auto& z : zeilen) summe += z.y;
        return summe / double(zeilen.size());
    }
    double hoehe() const {
        double h = 0;
        for (const auto& z : zeilen) h = std::max(h, z.h);
        return h;
    }
    QString text() const {
        QList<LageZeile> reihe = zeilen;
        std::stable_sort(reihe.begin(), reihe.end(), [](const LageZeile& a, const LageZeile& b) { return a.x < b.x; });
        QStringList teile;
        for (const auto& z : reihe)
            if (const QString t = z.t.trimmed(); !t.isEmpty()) teile << t;
        return teile.join(QLatin1Char(' '));
    }
    bool kursiv() const {
        return std::all_of(zeilen.begin(), zeilen.end(), [](const LageZeile& z) { return z.k; });
    }
};

}  // namespace

double _median(QList<double> werte) {
    if (werte.isEmpty()) return 0;
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

LageLesung seitenNachLage(const QList<EinleseSeite>& seiten) {
    LageLesung aus;
    for (const EinleseSeite& seite : seiten) {
        // Pages without boxes keep the text they came with.
        if (seite.zeilen.isEmpty()) {
            aus.seiten << seite;
            continue;
        }
        QList<double> hoehen;
        // Page numbers and stray marks have fewer than three letters and would distort the median.
        // If no box qualifies, normal is 0 and the size check below is off.
        for (const auto& z : seite.zeilen)
            if (lageDreiBuchstaben(z.t)) hoehen << z.h;
        const double normal = _median(hoehen);

        QList<LageZeile> bleiben;
        for (const auto& z : seite.zeilen) {
            if (z.t.trimmed().isEmpty()) continue;
            // Checked before the size, so a box that fails both counts as unsichere alone.
            if (z.c < kUnsicher) {
                ++aus.unsichere;
                continue;
            }
            if (normal > 0 && z.h > kUebergross * normal) {
                ++aus.uebergrosse;
                continue;
            }
            bleiben << z;
        }
        std::stable_sort(bleiben.begin(), bleiben.end(), [](const LageZeile& a, const LageZeile& b) { return a.y < b.y; });

        QList<_Reihe> reihen;
        for (const auto& z : bleiben) {
            if (!reihen.isEmpty()) {
                _Reihe& letzte = reihen.last();
                // Same row if the distance to the row's mean height is under half the smaller line
                // height. With heights of 0.02, a box 0.008 lower joins, one 0.012 lower starts a
                // new row.
                if (std::abs(letzte.y() - z.y) < std::min(letzte.hoehe(), z.h) / 2) {
                    letzte.zeilen << z;
                    continue;
                }
            }
            reihen << _Reihe{{z}};
        }

        // A run of italic rows is one stage direction: "(" before its first row, ")"
        // after its last. A row already opening with a bracket is left as it is.
        QStringList texte;
        bool fortgesetzt = false;
        for (qsizetype i = 0; i < reihen.size(); ++i) {
            const QString t = reihen[i].text();
            if (!reihen[i].kursiv() || t.startsWith(QLatin1Char('(')) || t.startsWith(QLatin1Char('['))) {
                texte << t;
                fortgesetzt = false;
                continue;
            }
            const bool weiter = i + 1 < reihen.size() && reihen[i + 1].kursiv();
            // Two italic rows "er geht" and "langsam ab" become "(er geht" and "langsam ab)".
            texte << (fortgesetzt ? QString() : QStringLiteral("(")) + t + (weiter ? QString() : QStringLiteral(")"));
            fortgesetzt = weiter;
        }
        // The copy keeps page number, recognition flag and boxes; only the text is replaced.
        EinleseSeite neu = seite;
        neu.text = texte.join(QLatin1Char('\n'));
        aus.seiten << neu;
    }
    return aus;
}

}  // namespace kulisso
