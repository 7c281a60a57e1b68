#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTranslator>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace kulisso {

namespace {

const AppLocalizationsDe deutscheTabelle;
const AppLocalizationsEn englischeTabelle;

// Written only by the application state (at start and when the setting changes), read
// by code without a view; all on the user-interface thread.
QString g_prozessSprache;

// The dynamic property by which the widget tree carries its view language.
constexpr const char* kSpracheEigenschaft = "kulissoAnsichtsSprache";

// The objects marked with a view language and their tables, on the user-interface
// thread: `of` runs in every build of every view, and asking each ancestor for a
// property by name cost more than the rest of a small view's build. A handful of
// windows are marked; a destroyed one matches nothing (a new object at its address
// included) and leaves the list at the next marking.
struct Markiert {
    QPointer<QObject> wurzel;
    const AppLocalizations* tabelle;
};
QVarLengthArray<Markiert, 8>& markierte() {
    static QVarLengthArray<Markiert, 8> liste;
    return liste;
}

bool aufOberflaeche() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

const AppLocalizations& tabelleFuerCode(const QString& code) {
    return code == QLatin1String("en") ? static_cast<const AppLocalizations&>(englischeTabelle)
                                       : static_cast<const AppLocalizations&>(deutscheTabelle);
}

}  // namespace

bool AppLocalizations::istEnglisch() const { return dynamic_cast<const AppLocalizationsEn*>(this) != nullptr; }

QString AppLocalizations::anzahl(qint64 n, const QString& deEins, const QString& deMehr, const QString& enEins,
                                 const QString& enMehr) const {
    return istEnglisch() ? anzahlIn(n, enEins, enMehr) : anzahlIn(n, deEins, deMehr);
}

QString AppLocalizations::anzahlIn(qint64 n, const QString& eins, const QString& mehr) {
    // German and English both take the singular for exactly one, the plural otherwise.
    const QString& text = n == 1 ? eins : mehr;
    return text.contains(QLatin1String("%1")) ? text.arg(n) : text;
}

QString AppLocalizations::siInhalt(int szenen, int cues) const {
    return anzahl(szenen, QStringLiteral("%1 Szene"), QStringLiteral("%1 Szenen"), QStringLiteral("%1 scene"),
                  QStringLiteral("%1 scenes")) +
           QStringLiteral(" · ") +
           anzahl(cues, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues"), QStringLiteral("%1 cue"), QStringLiteral("%1 cues"));
}

QList<std::pair<QString, QString>> AppLocalizations::alleTexte() const {
    QList<std::pair<QString, QString>> liste;
#define KULISSO_EINTRAG(name) liste.append({QStringLiteral(#name), name()});
    KULISSO_TEXTSCHLUESSEL(KULISSO_EINTRAG)
#undef KULISSO_EINTRAG
    return liste;
}

QString sprachcode(const QString& locale) {
    return locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).trimmed().toLower();
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale) {
    const QString code = sprachcode(locale);
    if (code == QLatin1String("de")) return std::make_unique<AppLocalizationsDe>();
    if (code == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
    throw std::invalid_argument(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". The application "
                       "supports only the languages de and en.")
            .arg(locale)
            .toStdString());
}

bool AppLocalizations::unterstuetzt(const QString& locale) {
    const QString code = sprachcode(locale);
    return code == QLatin1String("de") || code == QLatin1String("en");
}

QStringList AppLocalizations::unterstuetzteSprachen() { return {QStringLiteral("de"), QStringLiteral("en")}; }

QString ansichtsSprache(const QString& appSprache, const QStringList& systemSprachen) {
    if (!appSprache.isEmpty()) {
        // A stored value other than "de"/"en" is never written by the program; the
        // view tree has no table for it and falls back to German.
        return sprachcode(appSprache) == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("de");
    }
    for (const QString& s : systemSprachen) {
        if (AppLocalizations::unterstuetzt(s)) return sprachcode(s);
    }
    return QStringLiteral("de");
}

const QStringList& systemSprachen() {
    static const QStringList sprachen = QLocale::system().uiLanguages();
    return sprachen;
}

const QString& ersteSystemSprache() {
    static const QString erste = systemSprachen().isEmpty() ? QLocale::system().name() : systemSprachen().first();
    return erste;
}

QString ansichtsSprache(const QString& appSprache) {
    return appSprache.isEmpty() ? ansichtsSprache(appSprache, systemSprachen()) : ansichtsSprache(appSprache, {});
}

void setzeAnsichtsSprache(QObject* wurzel, const QString& appSprache) {
    if (!wurzel) return;
    const QString code = ansichtsSprache(appSprache);
    wurzel->setProperty(kSpracheEigenschaft, code);
    if (!aufOberflaeche()) return;
    auto& liste = markierte();
    liste.erase(std::remove_if(liste.begin(), liste.end(), [](const Markiert& m) { return m.wurzel.isNull(); }),
                liste.end());
    for (Markiert& m : liste)
        if (m.wurzel == wurzel) {
            m.tabelle = &tabelleFuerCode(code);
            return;
        }
    liste.append({wurzel, &tabelleFuerCode(code)});
}

const AppLocalizations& AppLocalizations::of(const QObject* kontext) {
    if (aufOberflaeche()) {
        const auto& liste = markierte();
        for (const QObject* o = kontext; o; o = o->parent())
            for (const Markiert& m : liste)
                if (m.wurzel.data() == o) return *m.tabelle;
        // Unmarked: by the process-wide language, looked up again when it changed.
        static QString fuer;
        static const AppLocalizations* tabelle = nullptr;
        if (!tabelle || fuer != g_prozessSprache) {
            fuer = g_prozessSprache;
            tabelle = &tabelleFuerCode(ansichtsSprache(g_prozessSprache));
        }
        return *tabelle;
    }
    for (const QObject* o = kontext; o; o = o->parent()) {
        const QVariant v = o->property(kSpracheEigenschaft);
        if (v.isValid()) return tabelleFuerCode(v.toString());
    }
    return tabelleFuerCode(ansichtsSprache(g_prozessSprache));
}

const AppLocalizations& texteFuer(const QString& appSprache, const QStringList& systemSprachen) {
    return tabelleFuerCode(ansichtsSprache(appSprache, systemSprachen));
}

const AppLocalizations& texteFuer(const QString& prozessSprache, const QString& ersteSystemSprache) {
    return texteFuer(prozessSprache, ersteSystemSprache.isEmpty() ? QStringList() : QStringList{ersteSystemSprache});
}

QString setzeSprache(const QString& locale) {
    g_prozessSprache = locale;
    return locale;
}

QString prozessSprache() { return g_prozessSprache; }

const AppLocalizations& texte() { return texteFuer(g_prozessSprache, g_prozessSprache.isEmpty() ? systemSprachen() : QStringList()); }

bool setzeWerkzeugTexte(const QString& sprache) {
    static QTranslator* werkzeug = nullptr;
    if (werkzeug) {
        QCoreApplication::removeTranslator(werkzeug);
        delete werkzeug;
        werkzeug = nullptr;
    }
    if (sprachcode(sprache) != QLatin1String("de")) return true;  // the toolkit speaks English by itself
    auto* t = new QTranslator;
    if (!t->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    if (!QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    werkzeug = t;
    return true;
}

}  // namespace kulisso
