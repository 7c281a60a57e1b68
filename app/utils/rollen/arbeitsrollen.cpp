/*
 * Fixed lookups from a working role's id to its department, its pages and its place in the list of
 * roles. Ids are compared exactly, case included, so a new role needs the same spelling in each
 * function that should know it.
 */
#include "utils/rollen/arbeitsrollen.h"

namespace kulisso {

std::optional<QString> gewerkDerRolle(const QString& rolle) {
    if (rolle == QLatin1String("licht")) return QStringLiteral("licht");
    if (rolle == QLatin1String("ton")) return QStringLiteral("audio");
    if (rolle == QLatin1String("video")) return QStringLiteral("video");
    if (rolle == QLatin1String("technik")) return QStringLiteral("technik");
    if (rolle == QLatin1String("requisite")) return QStringLiteral("requisiten");
    // Costume works under the general code "sonstige", which the quick-change PDF also uses for
    // its style.
    if (rolle == QLatin1String("kostuem")) return QStringLiteral("sonstige");
    return std::nullopt;
}

QStringList seitenDerRolle(const QString& rolle) {
    // Stage management and directing get no "gewerk" page, in step with gewerkDerRolle, which has
    // no department for them.
    if (rolle == QLatin1String("inspizienz"))
        return {QStringLiteral("textbuch"), QStringLiteral("zeitplaner"), QStringLiteral("probe"), QStringLiteral("vorstellung")};
    if (rolle == QLatin1String("regie")) return {QStringLiteral("textbuch"), QStringLiteral("probe"), QStringLiteral("termine")};
    if (rolle == QLatin1String("ton") || rolle == QLatin1String("video"))
        return {QStringLiteral("gewerk"), QStringLiteral("planer"), QStringLiteral("zeitplaner"), QStringLiteral("checklisten")};
    if (rolle == QLatin1String("licht") || rolle == QLatin1String("technik") || rolle == QLatin1String("requisite") ||
        rolle == QLatin1String("kostuem"))
        return {QStringLiteral("gewerk"), QStringLiteral("planer"), QStringLiteral("checklisten")};
    return {};
}

const QStringList& arbeitsRollenIds() {
    // Built once on the first call, so the returned reference stays valid while the program runs.
    static const QStringList ids = {QStringLiteral("inspizienz"), QStringLiteral("regie"), QStringLiteral("licht"),
                                    QStringLiteral("ton"),        QStringLiteral("video"), QStringLiteral("technik"),
                                    QStringLiteral("requisite"),  QStringLiteral("kostuem"), QStringLiteral("alles")};
    return ids;
}

}  // namespace kulisso
