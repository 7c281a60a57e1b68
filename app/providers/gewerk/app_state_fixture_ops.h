#pragma once
// AppStateFixtureOps: operations of the department lists on the application state
// (a namespace of free functions taking the state first, see app_state.h).
//
// The tag effects: entries of the department lists that the tags of cues ask for
// (follow-spot entries, quick changes, fly-plot stands, props) are made, kept in step
// with their cues while nobody has edited them, and dropped when their cue or its
// effect is gone and they are still as made. Items made here carry ids beginning
// "tag-" (stands: the flag `tag` and no height); other items are never touched.

#include "providers/app_state_erweiterungen.h"
#include "models/production.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/gewerk/scheinwerfer_tabelle.h"
#include "utils/ton_video/stageplot.h"

#include <QSet>
#include <QString>
#include <QList>
#include <QStringList>

#include <optional>

namespace kulisso {

class AppState;
class AppLocalizations;
struct CuePlatz;

namespace AppStateFixtureOps {

// `etikettFolgenIn` on the current production, result ignored; the caller saves.
void etikettFolgenAbgleichen(AppState& s);
// The same after an edit of only the fields of the cues `cueIds` (its title, number,
// notes, tags or roles): when the lists were in line before, only those cues are
// looked at; otherwise every cue.
void etikettFolgenAbgleichen(AppState& s, const QSet<QString>& cueIds);

// The creators: each returns the number of items it made (with `nur`, for those cues).
int _verfolgerAnlegen(Production& p, const QSet<QString>* nur = nullptr);
int _umzuegeAnlegen(Production& p, const QSet<QString>* nur = nullptr);
int _zugbuchStaendeAnlegen(Production& p, const QSet<QString>* nur = nullptr);
int _requisitenAnlegen(Production& p, const QSet<QString>* nur = nullptr);
// "auf" or "ab" for a stage-technology cue with the bar-move effect and exactly one of
// the two among its tag values; none otherwise.
std::optional<QString> _zugbuchRichtung(const Production& p, const Cue& cue);
// ---- Set changes -----------------------------------------------------------------
//
// A stage-technology cue whose tags move machinery wants one task per machinery
// value; one that flies a bar in one direction wants one task for the bar. Tag-made
// tasks (ids "tag-…") follow their cue while untouched and go with it; changes made
// here have the id "umbau-" and the cue id and go when nothing is left in them.

// The set changes derived from cues; the number of changes made (tasks removed, added
// or rewritten, changes removed). A second run right after changes nothing. With
// `nur`, only the changes of those cues; `plaetze`, when given with `nur`, are where
// every cue with one of those ids stands, in production order (no walk over all cues
// to find them).
int _umbauAbgleichen(Production& p, const QSet<QString>* nur = nullptr, const QList<CuePlatz>* plaetze = nullptr);

// Drops the ground plan `plan` from the production's light stage plans. When it is the
// main plan, the first further plan takes its place and every fixture's place on that
// plan becomes its main place (no place there: the main place is cleared); otherwise
// the plan leaves the further plans and every fixture's place on it. Fixtures stay.
// Changes the given production only: neither saves nor notifies.
void _buehnenplanOhne(Production& p, const QString& plan);

// A task as its cue wants it; machinery tasks carry the tag value and its display
// form, a bar-move task neither.
struct UmbauSoll {
    UmbauAufgabe aufgabe;
    std::optional<QString> label;
    std::optional<QString> roh;
};
QList<UmbauSoll> _umbauSoll(const Production& p, const Cue& cue, const QStringList& vorschlaege,
                            const AppLocalizations& texte);
// Not edited by anyone: no hand edit, nobody named, no times, and from and to empty
// or a position word of either language (a tag-made text written before a language
// switch is still the derivation's own).
bool _umbauUnberuehrt(const UmbauAufgabe& a);
// "Hubpodium Auf Öffnen": the value, the direction (the cue's when none is given)
// and the cue's other "te_aktion" values.
QString _fahrtAktion(const Cue& cue, const QString& roh, const QString& richtung);
// "auf" or "ab" from the cue's "te_aktion" values when exactly one of them is there.
QString _cueRichtung(const Cue& cue);
struct FahrtHerkunft {
    const Cue* cue = nullptr;
    QString roh;
};
// The cue and the tag value behind a machinery task made from a tag.
std::optional<FahrtHerkunft> _fahrtVon(const AppState& s, const Umbau& umbau, const UmbauAufgabe& aufgabe);

std::optional<Umbau> umbauAmCue(AppState& s, const QString& cueId);
std::optional<Umbau> neuerUmbau(AppState& s, const QString& sceneId, const QString& title);
void umbauLoeschen(AppState& s, const QString& umbauId);
void umbauAendern(AppState& s, const QString& umbauId, const std::optional<QString>& art,
                  std::optional<int64_t> soll = std::nullopt, bool sollWeg = false);
void umbauGeplantSetzen(AppState& s, const QString& umbauId, std::optional<int64_t> sekunden);
UmbauAufgabe umbauAufgabeAnlegen(AppState& s, const QString& umbauId);
struct UmbauAufgabeAenderung {
    std::optional<QString> was, aktion, von, nach, wer, cue;
    std::optional<int64_t> start, dauer;
    bool dauerWeg = false;
};
void umbauAufgabeAendern(AppState& s, const QString& umbauId, const QString& aufgabeId,
                         const UmbauAufgabeAenderung& a);
void umbauAufgabeLoeschen(AppState& s, const QString& umbauId, const QString& aufgabeId);
bool umbauRichtungWaehlbar(const AppState& s, const Umbau& umbau, const UmbauAufgabe& aufgabe);
void umbauRichtungSetzen(AppState& s, const QString& umbauId, const QString& aufgabeId, const QString& richtung);

// ---- Fixtures and follow spots --------------------------------------------------
//
// Every list operation below works on the current production and does nothing
// without one; it refuses, changing nothing, while the production is linked read-only
// (the notice names the active department). An item is the first with the given id;
// an update of an id that no item has saves nothing, a delete saves in any case.

struct FixtureAenderung {
    std::optional<QString> channel, adresse, name, type, position, orientation;
};
// Also saves when no fixture has the id.
void updateFixture(AppState& s, const QString& id, const FixtureAenderung& a);
struct FixturePlatz {
    std::optional<QString> seite;
    std::optional<double> abstand;
    bool abstandWeg = false;
    std::optional<double> seil;
    bool seilWeg = false;
    std::optional<QString> zusatz;
};
void fixturePlatzSetzen(AppState& s, const QString& id, const FixturePlatz& a);
// A new entry for the given spot, else the last entry's spot, else "V1".
VerfolgerEinsatz addVerfolgerEinsatz(AppState& s, const std::optional<QString>& verfolger = std::nullopt);
struct VerfolgerAenderung {
    std::optional<QString> verfolger, rolleId, person, von, bis, wo, folie, kante, groesse, notiz;
};
void updateVerfolgerEinsatz(AppState& s, const QString& id, const VerfolgerAenderung& a);
void deleteVerfolgerEinsatz(AppState& s, const QString& id);

// ---- Fixtures on the light stage plans --------------------------------------------------
//
// Plans are named by their ground plan's id ("" for the main plan without one); x and
// y are shares of the drawing, kept within 0 … 1. An operation that finds nothing to
// do saves nothing.

void fixtureAufPlan(AppState& s, const QString& id, const QString& plan, double x, double y);
void fixtureVomPlan(AppState& s, const QString& id, const QString& plan);
// Only where the fixture has a place; none removes the direction.
void fixtureRichtung(AppState& s, const QString& id, std::optional<double> winkel, const QString& plan);
// One of the twelve symbol keys ("kreis" is stored as "").
void fixtureSymbol(AppState& s, const QString& id, const QString& symbol);
// One of the ten palette colours (the first is stored as none).
void fixturePlanFarbe(AppState& s, const QString& id, int64_t farbe);
// A fixture with the next channel, named after the area of the drawing it stands in.
std::optional<QString> fixtureNeuAufPlan(AppState& s, const PlotMass& mass, const QString& plan, double x, double y);
// A copy right after the fixture, without address and places, placed on the plan.
std::optional<QString> fixtureDuplizieren(AppState& s, const QString& id, const QString& plan, double x, double y);
// Adds a plan on the ground plan: the main plan's when it has none, else a further one.
void buehnenplanGbDazu(AppState& s, const QString& gbId);
// Removes the plan on a ground plan; its fixtures stay (see `_buehnenplanOhne`).
void buehnenplanGbWeg(AppState& s, const QString& plan);
// The symbol keys and palette colours, in the order of the inspector.
const QStringList& planSymbole();
const QList<int64_t>& planFarben();

// ---- Fly bars ----------------------------------------------------------------------

// A bar ("Zug n") or wing ("Gasse n") with the next colour of its palette.
std::optional<Zug> zugAnlegen(AppState& s, bool gasse = false, const std::optional<QString>& name = std::nullopt);
// A real bar named after the place, unless the place is blank or a bar has that name.
std::optional<Zug> ortAlsZugAnlegen(AppState& s, const QString& ort);
// A new name (not blank, not the same name, no other entry's name, not a place where
// fixtures or scenery stand) moves the bar's fixtures and scenery with it.
void zugAendern(AppState& s, const QString& id, const std::optional<QString>& name,
                const std::optional<int64_t>& farbe = std::nullopt);
void zugLoeschen(AppState& s, const QString& id);
// `nach` counts positions before the removal, as a list view's reorder reports them.
void zugVerschieben(AppState& s, int von, int nach);
// None, zero or less clears the limit.
void zugTraglast(AppState& s, const QString& id, std::optional<double> kg);
// Sets the trim height and rewrites the height texts of the bar's scenery.
void zugEinrichtungSetzen(AppState& s, const QString& id, std::optional<double> meter);
void zugStandSetzen(AppState& s, const QString& id, const QString& cueId, std::optional<double> meter);
// Kept within 0.5 … 24 m, what the production reads back; a value not above 0, or
// no number, is ignored.
void zugplanBreiteSetzen(AppState& s, double meter);
std::optional<Fixture> zugTeilAnlegen(AppState& s, const QString& zugId, double x);
void anZugHaengen(AppState& s, const QStringList& fixtureIds, const QString& zugId,
                  std::optional<double> meterAbM = std::nullopt, const std::optional<QString>& seite = std::nullopt);

// ---- Quick changes -------------------------------------------------------------------

Umzug umzugAnlegen(AppState& s);
struct UmzugAenderung {
    std::optional<QString> rolle, vorSzene, cueId, art, von, kostuem, ort, helfer, notiz;
    std::optional<int64_t> noetig, zeit;
    bool noetigWeg = false;
    bool zeitWeg = false;
};
// The role's change before the scene, made when missing; `rolle`, `vorSzene` and
// `cueId` of the change are not read.
std::optional<Umzug> umzugSetzen(AppState& s, const QString& rolle, const QString& szene, const UmzugAenderung& a);
void umzugAendern(AppState& s, const QString& id, const UmzugAenderung& a);
void umzugLoeschen(AppState& s, const QString& id);
void buehneMalen(AppState& s, const QString& rolleId, const OrdMap<bool>& szenen);

// ---- Safety ------------------------------------------------------------------------

// One record per kind; a blank one is dropped, an edited one moves to the end.
void sicherheitsGruppeSetzen(AppState& s, SicherheitsArt art, const QString& massnahmen, const QString& wer);

// ---- Imports -------------------------------------------------------------------------

// Whether the text is a lighting console's cue export (first line "START_LEVELS").
bool isEosCsvFormat(const QString& text);
struct EosImport {
    int fixtures = 0;  // fixtures added for channels the list lacked
    int cues = 0;      // console cues read
};
// Reads a console export: its cues and channel names replace the production's, and
// channels without a fixture get one. An export without a cue changes nothing. The
// rows are those `tabelleAusText` gives; the text version parses on the calling
// thread and raises UnlesbarFehler past the table bounds, as do the two below.
EosImport loadEosCsv(AppState& s, const QString& text);
EosImport loadEosCsv(AppState& s, const QList<QStringList>& tabelle);
// Reads a table of fixtures (first line the headers); the number read. Nothing
// changes when no row is read, not even with `replace`. The rows are those
// `tabelleZerlegen` gives (an import parses them on a worker).
int importFixturesFromCsv(AppState& s, const QString& text, bool replace);
int importFixturesFromCsv(AppState& s, const QList<QStringList>& zeilen, bool replace);
// The same for fixtures already made from the rows (`scheinwerferAusTabelle`, which the
// import runs on its worker): the state only takes them over.
int importFixtures(AppState& s, const ScheinwerferTabelle& tabelle, bool replace);
// Reads video outputs (first line the headers); the number read, nothing changed
// without a row.
int importVideoOutputsFromCsv(AppState& s, const QString& text, bool replace);
int importVideoOutputsFromCsv(AppState& s, const QList<QStringList>& zeilen, bool replace);
// A checklist from a table, one item per row; added when there is a production. The
// rows are those `tabelleZerlegen` gives; the text version parses on the calling thread
// and raises UnlesbarFehler past the table bounds.
Checklist createChecklistFromCsv(AppState& s, const QString& text, const QString& name);
Checklist createChecklistFromCsv(AppState& s, const QList<QStringList>& zeilen, const QString& name);

}  // namespace AppStateFixtureOps
}  // namespace kulisso
