/*
 * Keeps the built-in departments in one constant table and looks rows up in it by exact,
 * case-sensitive key.
 */
#include "screens/gewerk/gewerk_arten.h"

#include "l10n/app_localizations.h"

namespace kulisso {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for callers that keep it.
const QList<GewerkArt>& gewerkArten() {
    static const QList<GewerkArt> arten = {
        {QStringLiteral("licht"), QStringLiteral("Scheinwerferliste"), QStringLiteral("Fixture list"), ic::wb_incandescent,
         QStringLiteral("scheinwerfer")},
        {QStringLiteral("audio"), QStringLiteral("Mikrofonplan"), QStringLiteral("Microphone plan"), ic::mic_none,
         QStringLiteral("mikrofone")},
        {QStringLiteral("technik"), QStringLiteral("Bühnenbild"), QStringLiteral("Scenery"), ic::theater_comedy,
         QStringLiteral("haengeplan")},
        {QStringLiteral("video"), QStringLiteral("Ausgabe & Zuspielung"), QStringLiteral("Ausgabe & Zuspielung"), ic::cast,
         QStringLiteral("ausgaben")},
        {QStringLiteral("requisiten"), QStringLiteral("Requisitenliste"), QStringLiteral("Props list"), ic::inventory_2,
         QStringLiteral("liste")},
        {QStringLiteral("sonstige"), QStringLiteral("Schnellumzüge"), QStringLiteral("Quick changes"), ic::checkroom,
         QStringLiteral("liste")},
    };
    return arten;
}

GewerkArt gewerkArt(const QString& key) {
    for (const GewerkArt& a : gewerkArten())
        if (a.key == key) return a;
    // An unknown key still yields a usable row: it carries that key, empty titles and a stand-by
    // icon. Whether a department is built in is told by gewerkEingebaut, not by a failed lookup
    // here.
    return {key, {}, {}, ic::dashboard_customize, {}};
}

bool gewerkEingebaut(const QString& key) {
    for (const GewerkArt& a : gewerkArten())
        if (a.key == key) return true;
    return false;
}

QString fachplanName(const AppLocalizations& l, const QString& key) {
    for (const GewerkArt& a : gewerkArten())
        if (a.key == key) return l.waehle(a.titelDe, a.titelEn);
    return {};
}

}  // namespace kulisso
