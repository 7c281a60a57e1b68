// The settings of the program: fields of the state, each stored under its own box key
// by its setter at once (not through the save step, so no undo snapshot), then a
// notification. Start-up reads them in `_load` and `_starten`.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/box_werte.h"
#include "utils/rollen/arbeitsrollen.h"
#include "utils/absturz/crash_log.h"

#include <algorithm>

namespace kulisso {

namespace {

// Fills the map in the order of the list, which becomes the order of its keys. The literals are
// read as UTF-8.
OrdMap<QString> karte(std::initializer_list<std::pair<const char*, const char*>> l) {
    OrdMap<QString> m;
    for (const auto& [k, v] : l) m.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return m;
}

QString kartenText(const OrdMap<QString>& m) { return textMapAlsJson(m); }

// One key never serves two actions: every other action with this key is unbound, then
// the action takes it (in its place, or at the end when new).
void tasteBinden(OrdMap<QString>& m, const QString& action, const QString& key) {
    // The action's own entry is skipped, so binding it again keeps its place. With pointer on "v"
    // and rect on "r", binding rect to "v" removes pointer and leaves rect on "v".
    for (const QString& andere : m.keys())
        if (andere != action && m.value(andere) == key) m.remove(andere);
    m.insert(action, key);
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// It serves both as the fallback of editorKeyFor and as the map resetEditorKeys copies.
const OrdMap<QString>& AppState::defaultEditorKeys() {
    static const OrdMap<QString> m = karte({{"pointer", "v"}, {"rect", "r"}, {"circle", "c"}, {"line", "l"},
                                            {"poly", "p"}, {"connector", "k"}, {"text", "t"}, {"audience", "z"}});
    return m;
}

const OrdMap<QString>& AppState::defaultShowKeys() {
    static const OrdMap<QString> m =
        karte({{"next", "arrowDown"}, {"prev", "arrowUp"}, {"pageNext", "space"}, {"pagePrev", "arrowLeft"}});
    return m;
}

// A map of its own beside the show keys: "space" stands in both, since a key has to be unique only
// within one map.
const OrdMap<QString>& AppState::defaultUbKeys() {
    static const OrdMap<QString> m = karte({{"go", "space"}, {"zurueck", "arrowLeft"}, {"leer", "b"}, {"aus", "a"},
                                            {"testbild", "t"}, {"gross", "f"}, {"suche", "/"}});
    return m;
}

// Also the check in setArbeitsRolle: a role absent from this list cannot be set there.
const QStringList& AppState::arbeitsRollen() {
    static const QStringList l{"inspizienz", "regie", "licht", "ton", "video", "technik", "requisite", "kostuem", "alles"};
    return l;
}

void AppState::toggleTheme() {
    darkMode = !darkMode;
    _put(QStringLiteral("darkMode"), darkMode);
    notifyListeners();
}

void AppState::setAppLocale(const QString& locale) {
    appLocale = locale;
    // Switched before the notification, so that listeners already run under the new language.
    setzeSprache(locale);
    // An empty locale is stored as an empty string and does not pass through sprachcode.
    _put(QStringLiteral("appLocale"), locale.isEmpty() ? QString() : sprachcode(locale));
    notifyListeners();
}

void AppState::setTbMarkerScale(double v) {
    // The limited value is what gets stored and shown: 3.5 becomes 2.0, 0.05 becomes 0.1.
    tbMarkerScale = std::clamp(v, 0.1, 2.0);
    _put(QStringLiteral("tbMarkerScale"), tbMarkerScale);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::setTbNoteFontSize(double v) {
    tbNoteFontSize = std::clamp(v, 10.0, 22.0);
    _put(QStringLiteral("tbNoteFontSize"), tbNoteFontSize);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::setDefaultCueStatus(const QString& status) {
    defaultCueStatus = status;
    _put(QStringLiteral("defaultCueStatus"), status);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

// An absent argument leaves its field as it was, yet all three keys are written. With 700 for inS
// and nothing else, the fade-in becomes 600 and the other two are stored again unchanged.
void AppState::setDefaultFades(std::optional<double> inS, std::optional<double> outS, std::optional<double> delayS) {
    if (inS) defaultFadeIn = std::clamp(*inS, 0.0, 600.0);
    if (outS) defaultFadeOut = std::clamp(*outS, 0.0, 600.0);
    if (delayS) defaultFadeDelay = std::clamp(*delayS, 0.0, 600.0);
    _put(QStringLiteral("defaultFadeIn"), defaultFadeIn);
    _put(QStringLiteral("defaultFadeOut"), defaultFadeOut);
    _put(QStringLiteral("defaultFadeDelay"), defaultFadeDelay);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

// Either part can be set alone; the other keeps its value and is written again with it. The lead
// is taken as given, without limits.
void AppState::setAutoWarning(std::optional<bool> enabled, std::optional<int64_t> leadSec) {
    if (enabled) autoWarning = *enabled;
    if (leadSec) autoWarningLeadSec = *leadSec;
    _put(QStringLiteral("autoWarning"), autoWarning);
    _put(QStringLiteral("autoWarningLeadSec"), autoWarningLeadSec);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::setUpdateHinweis(bool v) {
    updateHinweis = v;
    _put(QStringLiteral("updateHinweis"), v);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

// Only remembers the value: no change is marked and no listener runs.
void AppState::merkeUpdateHinweis(const QString& fassung) {
    updateHinweisFassung = fassung;
    _put(QStringLiteral("updateHinweisFassung"), fassung);
}

void AppState::setVorstellungSchlank(bool v) {
    // An unchanged value ends here, without a write or a notification.
    if (v == vsSchlank) return;
    vsSchlank = v;
    _put(QStringLiteral("vsSchlank"), v);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::setLeereZuegeAus(bool v) {
    if (v == leereZuegeAus) return;
    leereZuegeAus = v;
    _put(QStringLiteral("leereZuegeAus"), v);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::setTextbookCueLayout(const QString& layout) {
    tbCueLayout = layout;
    _put(QStringLiteral("tbCueLayout"), layout);
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

// Every layout other than "frei" counts as margin mode, an empty one included.
bool AppState::textbookMarginMode() const { return tbCueLayout != u"frei"; }

void AppState::setArbeitsRolle(const QString& rolle) {
    // An unknown role changes nothing and notifies nobody.
    if (!arbeitsRollen().contains(rolle)) return;
    arbeitsRolle = rolle;
    _put(QStringLiteral("arbeitsRolle"), rolle);
    const std::optional<QString> gewerk = gewerkDerRolle(rolle);
    // The active gewerk follows the role only if the role has one, its code is known and it
    // differs from the current one. Otherwise both the gewerk and the selected cue stay.
    if (gewerk && gewerkCodes().contains(*gewerk) && *gewerk != activeGewerk) {
        activeGewerk = *gewerk;
        // The selected cue was chosen under the previous gewerk, so the selection is dropped
        // together with it.
        currentCueId.reset();
        _put(QStringLiteral("activeGewerk"), activeGewerk);
    }
    // Two kinds of change are marked, because the role is a setting while the gewerk and cue
    // belong to the selection. Both are marked before the single notification.
    aendern(Aenderung::Einstellungen);
    aendern(Aenderung::Auswahl);
    notifyListeners();
}

// The user's binding comes first; an action without an entry in editorKeys gets its default key.
QString AppState::editorKeyFor(const QString& action) const {
    if (const QString* k = editorKeys.find(action)) return *k;
    return defaultEditorKeys().value(action);
}

// Searches editorKeys alone, without the defaults, and compares exactly. As setEditorKey stores
// keys in lower case, the caller has to pass them in lower case too.
std::optional<QString> AppState::editorActionForKey(const QString& key) const {
    for (const auto& [action, k] : editorKeys)
        if (k == key) return action;
    return std::nullopt;
}

void AppState::setEditorKey(const QString& action, const QString& key) {
    tasteBinden(editorKeys, action, key.toLower());
    _put(QStringLiteral("editorKeys"), kartenText(editorKeys));
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::resetEditorKeys() {
    // Replaces the whole map, so every binding of the user goes, and the defaults are then stored
    // like a chosen set.
    editorKeys = defaultEditorKeys();
    _put(QStringLiteral("editorKeys"), kartenText(editorKeys));
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

QString AppState::uebertitelTasteFuer(const QString& action) const {
    if (const QString* k = ubKeys.find(action)) return *k;
    return defaultUbKeys().value(action);
}

void AppState::setUebertitelTaste(const QString& action, const QString& key) {
    // The key keeps its case, unlike in setEditorKey: names such as "arrowLeft" in the defaults
    // contain capitals and would no longer match in lower case.
    tasteBinden(ubKeys, action, key);
    _put(QStringLiteral("ubKeys"), kartenText(ubKeys));
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

void AppState::resetUebertitelTasten() {
    ubKeys = defaultUbKeys();
    _put(QStringLiteral("ubKeys"), kartenText(ubKeys));
    aendern(Aenderung::Einstellungen);
    notifyListeners();
}

// Raises a request in the state and wakes the listeners. Nothing is written to the box, so the
// request is not kept as a setting.
void AppState::startTour() {
    tourStarten = true;
    aendern(Aenderung::Auswahl);
    notifyListeners();
}

void AppState::startDetailedTour() {
    tourAusfuehrlichStarten = true;
    aendern(Aenderung::Auswahl);
    notifyListeners();
}

void AppState::tourSetGbEditor(bool offen) {
    // False is a request of its own, "close", and does not clear the field.
    tourGbEditor = offen ? QStringLiteral("open") : QStringLiteral("close");
    aendern(Aenderung::Auswahl);
    notifyListeners();
}

void AppState::tourSetUebertitelAnsicht(const QString& ansicht) {
    tourUebertitelAnsicht = ansicht;
    aendern(Aenderung::Auswahl);
    notifyListeners();
}

}  // namespace kulisso
