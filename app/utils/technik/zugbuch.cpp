#include "utils/technik/zugbuch.h"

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

}  // namespace kulisso
