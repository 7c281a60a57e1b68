#pragma once
// Orders of cue numbers, call entries and plain texts, and the leading number of a
// text. Pure functions: they read what they are given and keep no state.

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace kulisso {

// Trimmed at both ends of Unicode white space and the byte-order mark U+FEFF.
QString trimmeText(const QString& text);

// The first run of the digits 0-9, with a point or comma and a further run as its
// decimals ("Q12" -> 12, "1,5" -> 1.5, "1.5.3" -> 1.5); none without a digit.
std::optional<double> fuehrendeZahl(const QString& text);

// Natural order: digit runs by value, a digit run before other text, other text by
// UTF-16 code units, fewer pieces first. Negative, 0 or positive.
int vergleicheNatuerlich(const QString& a, const QString& b);
// The same as a "less than" for sorting lists of texts.
bool natuerlichVor(const QString& a, const QString& b);

// Cue numbers: empty last, a leading number before none, smaller leading number
// first, then the natural order of the trimmed texts.
int vergleicheCueNummern(const QString& a, const QString& b);

// What the cue-number order needs of one number, read once: sorting compares these
// instead of reading both texts again at every comparison.
struct CueNummernSchluessel {
    QString text;                 // trimmed
    std::optional<double> zahl;   // the leading number
};
CueNummernSchluessel cueNummernSchluessel(const QString& num);
// The same order as `vergleicheCueNummern` of the two texts.
int vergleicheCueNummernSchluessel(const CueNummernSchluessel& a, const CueNummernSchluessel& b);

// One line of a call list: the cue number, its index in the input and the cue's
// place in the piece.
struct CallEintrag {
    QString num;
    int index = 0;
    QString position;
};
int vergleicheCues(const CallEintrag& a, const CallEintrag& b);

// A new list of the items sorted by their cue numbers; equal numbers keep their order.
template <typename T, typename F>
QList<T> nachNummer(const QList<T>& items, F numberOf) {
    QList<std::pair<qsizetype, CueNummernSchluessel>> paare;
    paare.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) paare.append({i, cueNummernSchluessel(QString(numberOf(items[i])))});
    std::stable_sort(paare.begin(), paare.end(), [](const auto& x, const auto& y) {
        return vergleicheCueNummernSchluessel(x.second, y.second) < 0;
    });
    QList<T> out;
    out.reserve(items.size());
    for (const auto& p : paare) out.append(items[p.first]);
    return out;
}

// The whole part of the highest leading number of the texts (at least 0) plus 1.
QString naechsteFreieNummer(const QStringList& numbers);

}  // namespace kulisso
