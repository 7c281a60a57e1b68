/*
 * Puts a count into its singular or plural text.
 */
#include "l10n/anzahl.h"

namespace kulisso {

// The check for "%1" avoids the warning QString::arg logs without a placeholder.
QString anzahlText(qint64 n, const QString& eins, const QString& mehr) {
    const QString& text = n == 1 ? eins : mehr;
    return text.contains(QLatin1String("%1")) ? text.arg(n) : text;
}

}  // namespace kulisso
