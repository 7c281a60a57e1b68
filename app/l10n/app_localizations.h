#pragma once
// The user-interface text tables. Exactly two exist: German (first language) and
// English. Model code only asks which one it was given.

#include <QString>

#include <memory>

namespace kulisso {

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    virtual QString localeName() const = 0;
    bool istEnglisch() const { return localeName() == QLatin1String("en"); }
    // Picks the German or English text of a pair by this table's language.
    QString waehle(const QString& de, const QString& en) const { return istEnglisch() ? en : de; }
};

class AppLocalizationsDe final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("de"); }
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
};

// The table for a language code ("de", "en"; a region like "en_GB" is ignored).
// Throws std::invalid_argument for any other language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale);

// The process-wide language for code without a view context ("" = the system's).
void setzeSprache(const QString& locale);
// The process-wide table: English when the set (or system) language is English, else German.
const AppLocalizations& aktuelleSprache();
// German or English by the process-wide language.
inline QString tr2(const QString& de, const QString& en) { return aktuelleSprache().waehle(de, en); }

}  // namespace kulisso
