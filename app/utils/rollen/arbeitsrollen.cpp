#include "utils/rollen/arbeitsrollen.h"

namespace kulisso {

std::optional<QString> gewerkDerRolle(const QString& rolle) {
    if (rolle == QLatin1String("licht")) return QStringLiteral("licht");
    if (rolle == QLatin1String("ton")) return QStringLiteral("audio");
    if (rolle == QLatin1String("video")) return QStringLiteral("video");
    if (rolle == QLatin1String("technik")) return QStringLiteral("technik");
    if (rolle == QLatin1String("requisite")) return QStringLiteral("requisiten");
    if (rolle == QLatin1String("kostuem")) return QStringLiteral("sonstige");
    return std::nullopt;
}

}  // namespace kulisso
