#include "utils/uebertitel/uebertitel_tasten.h"

#include "utils/keymap/keymap.h"

#include <QKeyEvent>

namespace kulisso {

std::optional<QString> uebertitelAktion(const QKeyEvent& event, const OrdMap<QString>& tasten) {
    std::optional<QString> token = keyTokenFromEvent(event);
    // Some layouts send the slash without its character; the key alone still counts.
    if (!token && event.key() == Qt::Key_Slash) token = QStringLiteral("/");
    if (!token) return std::nullopt;
    for (const auto& [aktion, taste] : tasten)
        if (taste == *token) return aktion;
    if (*token == QLatin1String("arrowRight") || *token == QLatin1String("pageDown")) return QStringLiteral("go");
    if (*token == QLatin1String("pageUp")) return QStringLiteral("zurueck");
    return std::nullopt;
}

}  // namespace kulisso
