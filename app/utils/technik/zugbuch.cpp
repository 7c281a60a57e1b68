#include "utils/technik/zugbuch.h"

#include "models/production.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"

#include <QRegularExpression>

namespace kulisso {

QString hoeheErsetzen(const QString& text, const QString& wert) {
    static const QRegularExpression zahl(QStringLiteral("[0-9]+(?:[.,][0-9]+)?"));
    const QRegularExpressionMatch m = zahl.match(text);
    if (m.hasMatch()) return QString(text).replace(m.capturedStart(), m.capturedLength(), wert);
    const QString t = text.trimmed();
    return t.isEmpty() ? wert + QStringLiteral(" m") : t + u' ' + wert + QStringLiteral(" m");
}

QString hoeheEntfernen(const QString& text) {
    // An "m" right before a letter begins a word ("7 mittig"), it is no unit.
    static const QRegularExpression figur(QStringLiteral("\\s*[0-9]+(?:[.,][0-9]+)?\\s*(?:m(?!\\p{L}))?"));
    return QString(text).remove(figur).trimmed();
}

std::optional<double> zugEinrichtung(const Production& p, const Zug& zug) {
    static const QRegularExpression zahl(QStringLiteral("[0-9]+(?:[.,][0-9]+)?"));
    for (const RigItem* teil : rigAmZug(p, zug)) {
        const QRegularExpressionMatch m = zahl.match(teil->height);
        if (!m.hasMatch()) continue;
        bool ok = false;
        const double h = m.captured().replace(u',', u'.').toDouble(&ok);
        if (ok) return h;
    }
    return zug.hoehe;
}

std::optional<QString> einrichtungKurz(const Production& p, const Zug& zug) {
    if (zug.gasse) return std::nullopt;
    const std::optional<double> h = zugEinrichtung(p, zug);
    if (!h) return std::nullopt;
    return zugplan::meterText(*h) + QStringLiteral(" m");
}

QString zugNameMitEinrichtung(const Production& p, const Zug& zug) {
    const std::optional<QString> e = einrichtungKurz(p, zug);
    return e ? zug.name + QStringLiteral(" \u00B7 ") + *e : zug.name;
}

}  // namespace kulisso
