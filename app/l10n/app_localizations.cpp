#include "l10n/app_localizations.h"

#include <QLocale>

#include <stdexcept>

namespace kulisso {

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale) {
    QString code = locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (code == QLatin1String("de")) return std::make_unique<AppLocalizationsDe>();
    if (code == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
    throw std::invalid_argument("AppLocalizations.delegate failed to load unsupported locale");
}

namespace {
const AppLocalizationsDe deutsch;
const AppLocalizationsEn englisch;
const AppLocalizations* aktuell = nullptr;
}  // namespace

void setzeSprache(const QString& locale) {
    QString code = locale.isEmpty() ? QLocale::system().name() : locale;
    // German is the first language: anything that is not English reads German.
    aktuell = code.startsWith(QLatin1String("en")) ? static_cast<const AppLocalizations*>(&englisch)
                                                   : static_cast<const AppLocalizations*>(&deutsch);
}

const AppLocalizations& aktuelleSprache() {
    if (!aktuell) setzeSprache(QString());
    return *aktuell;
}

}  // namespace kulisso
