#pragma once
// The user-interface text tables. Exactly two exist: German (first language) and
// English. Most texts are written where they are used as a German/English pair and
// picked with `waehle`; the tables hold only the keyed texts (the key reference of the
// settings page, the content summary of a backup and a few labels).
//
// Which table is in effect:
//  - views take theirs from the widget tree (`AppLocalizations::of`): the app language,
//    or else the first of the system's languages that is German or English, or else
//    German;
//  - code without a view takes `texte()`: the process-wide language, or else the
//    system's first language; anything but German or English gives English there.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QObject;

namespace kulisso {

// Every text getter of the tables, one X(name) each. Adding a key here forces both
// tables to define it (the build fails on a missing text).
#define KULISSO_TEXTSCHLUESSEL(X)                                                                    \
    /* tab names, used as section titles of the key reference */                                     \
    X(navChecklisten) X(navPlaner) X(navProbe) X(navTextbuch) X(navUebertitel) X(navVorstellung)     \
    X(navZeitplaner)                                                                                 \
    /* other section titles */                                                                       \
    X(setSecGbEditor) X(twWhiteboard) X(lpBuehnenplan) X(setScDialogs)                               \
    /* descriptions of actions, general */                                                           \
    X(scAudience) X(scAuswahlBeenden) X(scCancelDialog) X(scCheckItem) X(scConnector)                \
    X(scDrawCircle) X(scDrawLine) X(scDrawMark) X(scDrawPoly) X(scDrawRect) X(scDrawText)            \
    X(scDrehen90) X(scDupElem) X(scFokuspunktLoeschen) X(scGlobalSearch) X(scGroup) X(scJumpPos)     \
    X(scJumpToTime) X(scLiveNote) X(scMarkOnPdf) X(scMoveArrow) X(scMoveMark) X(scMultiSel)          \
    X(scMultiSelMode) X(scNewLine) X(scNotizAbbrechen) X(scNurSchildOderPunkt) X(scPanCanvas)        \
    X(scPlanerEscape) X(scPlayAV) X(scPlayPauseAV) X(scPlayPauseTime) X(scPlaybackPlayPause)         \
    X(scRedo) X(scRedoGlobal) X(scRotate15) X(scSaveNote) X(scScaleProp) X(scSchlank) X(scSelTool)   \
    X(scShiftPagePrev) X(scShowHelp) X(scSwitchCue) X(scSwitchTabs) X(scUngroup)                     \
    X(scVerknuepfenAbbrechen) X(scZoomPdf)                                                           \
    /* descriptions for the whiteboard */                                                            \
    X(scTwAlles) X(scTwAusschneiden) X(scTwAuswahl) X(scTwDateien) X(scTwDuplizieren)                \
    X(scTwEinfuegen) X(scTwEntfernen) X(scTwEscape) X(scTwKopieren) X(scTwKosten) X(scTwKreis)       \
    X(scTwLinie) X(scTwMessen) X(scTwNotiz) X(scTwPfeil) X(scTwRahmen) X(scTwRechteck)               \
    X(scTwSchieben) X(scTwSchreiben) X(scTwStift) X(scTwText) X(scTwUmschaltKlick) X(scTwZoom)       \
    /* descriptions for the surtitles */                                                             \
    X(scUtAusgabe) X(scUtBereich) X(scUtEnter) X(scUtEscape) X(scUtGo) X(scUtGross) X(scUtLeer)      \
    X(scUtSuche) X(scUtTeilen) X(scUtTestbild) X(scUtTextPixel) X(scUtTextZehn) X(scUtZeileWeg)      \
    X(scUtZurueck)                                                                                   \
    /* descriptions for the stage plan of the light department, and for lists */                     \
    X(scBpAuswahl) X(scBpKopie) X(scBpNeu) X(scBpRichtung) X(scBpVomPlan)                            \
    X(scListeErweitern) X(scListeWaehlen)                                                            \
    /* further descriptions */                                                                       \
    X(setScCancelDeselect) X(setScConfirm) X(setScConfirmDialog) X(setScConfirmPoly)                 \
    X(setScDeleteElem) X(setScInsertText) X(setScMultiSelect) X(setScNextCue) X(setScNextPage)       \
    X(setScReorderMedia) X(setScSelectChannels) X(setScSelectJump) X(setScToggleCue) X(setScUndo)    \
    X(setScUndoGlobal) X(shScPrevCue) X(shScPrevPage) X(tbEditText) X(amDeleteMarker)                \
    /* names of keys and gestures, general */                                                        \
    X(skAltDrag) X(skAltZiehen) X(skAnchoredDown) X(skArrowUpDown) X(skClickAudioIcon)               \
    X(skClickFlag) X(skClickMarkerMode) X(skClickRow) X(skClickTimeline) X(skCmdClick)               \
    X(skCtrlCmdClick) X(skCtrlWheel) X(skDblClickText) X(skDoppelklickBuehne) X(skDragBlueDot)       \
    X(skDragHandle) X(skDragOnMarker) X(skDrehknopfKlick) X(skEnterDialog) X(skGriffZiehen)          \
    X(skLongClick) X(skLongClickMarker) X(skShiftCorner) X(skSpace) X(skTDrag)                       \
    X(skUmschaltPfeilHochRunter) X(skUmschaltTaste) X(skUmschaltZiehen) X(skVomPlanZiehen)           \
    X(skWheelPinch)                                                                                  \
    /* names of keys and gestures for the whiteboard and the surtitles */                            \
    X(skTwDateien) X(skTwRahmen) X(skTwSchieben) X(skTwSchreiben) X(skTwUmschaltKlick) X(skTwZoom)   \
    X(skUtCmdEnter) X(skUtPfeile) X(skUtRueckLeer) X(skUtUmschaltPfeile) X(skUtWahlPfeile)           \
    /* the confirm label of the inspector panels of fly bars and technical bars */                   \
    X(zpFertig)

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    // The canonical name of the table's locale: "de" or "en".
    virtual QString localeName() const = 0;
    // Whether this is the English table, by its kind (not by its locale name).
    bool istEnglisch() const;
    // Picks the German or English text of a pair by this table's language.
    QString waehle(const QString& de, const QString& en) const { return istEnglisch() ? en : de; }
    // The one way every count is written: the singular text when `n` is exactly 1, the
    // plural text for every other count (0 and negatives included), in this table's
    // language, with "%1" in the text chosen replaced by `n`.
    // `anzahl(3, "%1 Szene", "%1 Szenen", "%1 scene", "%1 scenes")` gives "3 Szenen",
    // `anzahl(1, …)` "1 Szene"; a text without "%1" ("eine Szene") stands as it is.
    QString anzahl(qint64 n, const QString& deEins, const QString& deMehr, const QString& enEins,
                   const QString& enMehr) const;
    // The same rule for a text of one language only (a log line): `eins` when `n` is
    // exactly 1, else `mehr`, "%1" replaced by `n`.
    static QString anzahlIn(qint64 n, const QString& eins, const QString& mehr);

#define KULISSO_GETTER(name) virtual QString name() const = 0;
    KULISSO_TEXTSCHLUESSEL(KULISSO_GETTER)
#undef KULISSO_GETTER

    // Content of a backup: "3 Szenen · 1 Cue" / "3 scenes · 1 cue" (counts by `anzahl`).
    QString siInhalt(int szenen, int cues) const;
    // Microphone column of an input-list row taken over from a wireless channel.
    virtual QString ilFunkMikro(const QString& kanal) const = 0;

    // Every keyed text of this table as (key, text), in the order of the key list.
    QList<std::pair<QString, QString>> alleTexte() const;

    // The table the widget tree holds for `kontext` (the nearest ancestor that
    // `setzeAnsichtsSprache` marked; without one, the view rule applied to the
    // process-wide app language). Never fails.
    static const AppLocalizations& of(const QObject* kontext);
    // Whether the view tree has a table for a locale ("de", "en", any region).
    static bool unterstuetzt(const QString& locale);
    // The supported languages in order: German, English.
    static QStringList unterstuetzteSprachen();
};

#define KULISSO_OVERRIDE(name) QString name() const override;

class AppLocalizationsDe final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("de"); }
    KULISSO_TEXTSCHLUESSEL(KULISSO_OVERRIDE)
    QString ilFunkMikro(const QString& kanal) const override;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
    KULISSO_TEXTSCHLUESSEL(KULISSO_OVERRIDE)
    QString ilFunkMikro(const QString& kanal) const override;
};

#undef KULISSO_OVERRIDE

// A new table for a locale's language code ("de", "en"; region and script are
// ignored: "de-AT", "en_GB"). Throws std::invalid_argument for any other language,
// the message beginning "AppLocalizations.delegate failed to load unsupported locale"
// and naming the locale in quotes.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale);

// The language code ("de"/"en"/other, lower case) of a locale text.
QString sprachcode(const QString& locale);

// The system's preferred languages, read once: the environment they come from does not
// change while the program runs, and the query costs more than a GO's other work.
const QStringList& systemSprachen();
// The first of them, or else the system locale's name.
const QString& ersteSystemSprache();

// The language of the view tree: the app language when one is set ("" = follow the
// system), else the first of `systemSprachen` that is German or English, else "de".
QString ansichtsSprache(const QString& appSprache, const QStringList& systemSprachen);
// The same with the system's preferred languages.
QString ansichtsSprache(const QString& appSprache);
// Marks a widget (usually the root view) with the table for `appSprache` by the view
// rule; `AppLocalizations::of` finds it from every child.
void setzeAnsichtsSprache(QObject* wurzel, const QString& appSprache);

// The table for code without a view, by the rule the view tree follows
// (`ansichtsSprache`): the app language, or else the first of the system's languages
// that is German or English, or else German. Views and what the state, the PDFs and the
// notices write thus speak one language (a new fixture on a German stage plan once got
// the place "Floor" on a system of a third language).
const AppLocalizations& texteFuer(const QString& appSprache, const QStringList& systemSprachen);
// The same with one system language ("" for none).
const AppLocalizations& texteFuer(const QString& prozessSprache, const QString& ersteSystemSprache);

// Sets the process-wide language for code without a view ("" = the system's) and
// returns the value given.
QString setzeSprache(const QString& locale);
// The process-wide language as set ("" = follow the system).
QString prozessSprache();
// The table for code without a view, by the process-wide language.
const AppLocalizations& texte();
// Same as `texte()`; kept as the name most code uses.
inline const AppLocalizations& aktuelleSprache() { return texte(); }
// German or English by the process-wide language.
inline QString tr2(const QString& de, const QString& en) { return texte().waehle(de, en); }

// Loads the toolkit's own texts of its standard controls (dialog buttons, text-field
// menus) for a view language; English needs none. Needs the application object.
// Returns whether a German translation was installed when one was asked for.
bool setzeWerkzeugTexte(const QString& sprache);

}  // namespace kulisso
