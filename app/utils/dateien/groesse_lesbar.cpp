/*
 * Picks the unit by size: integer arithmetic for KB, a double for the larger ones.
 */
#include "utils/dateien/groesse_lesbar.h"

#include <cmath>

namespace kulisso {

QString groesseLesbar(qint64 bytes, const QString& sprache) {
    constexpr qint64 kMib = 1'048'576, kGib = 1'073'741'824;
    // Adding 1023 before dividing rounds up: 1025 bytes give "2 KB". Negative counts print as "0
    // KB".
    if (bytes < kMib) return QString::number(bytes <= 0 ? 0 : (bytes + 1023) / 1024) + QStringLiteral(" KB");
    if (bytes < kGib) return QString::number(qint64(std::llround(double(bytes) / double(kMib)))) + QStringLiteral(" MB");
    QString t = QString::number(double(bytes) / double(kGib), 'f', 1);
    if (sprache == u"de") t.replace(u'.', u',');
    return t + QStringLiteral(" GB");
}

}  // namespace kulisso
