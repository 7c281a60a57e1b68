#include "uebertitel/farbe.h"

#include <QRegularExpression>

namespace kulisso {

QString ohneFarbe(const QString& zeile) {
    // Lazy text part: the stretch ends at the first "}}" after the colon. Line breaks
    // are excluded so a stretch left open on one line cannot swallow the next.
    static const QRegularExpression farbStrecke(QStringLiteral(R"(\{\{#[0-9A-Fa-f]{6}:([^\r\n]*?)\}\})"));
    if (!zeile.contains(QLatin1String("{{#"))) return zeile;
    QString r = zeile;
    r.replace(farbStrecke, QStringLiteral("\\1"));
    return r;
}

}  // namespace kulisso
