#pragma once
// The costume department's quick changes, worked out from the production each time
// they are asked for: per role the scenes it stands on stage in, cut into costume
// blocks with a change place between two blocks, the time a change has until the
// entrance (from the time markers of a run) and how that compares with the time it
// needs; the change list in show order and the costume table by cue.
//
// Everything here is pure and runs on any thread. Results point into the production
// (roles, changes, cues): they hold until the production changes.

#include "models/production.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// ---- Times ---------------------------------------------------------------------------

// The one text form of a change time in whole seconds: "45 s" below a minute (a
// negative number too), else minutes and two-digit seconds, "1:05", "60:00".
QString umzugZeit(int64_t sekunden);
// Reads what `umzugZeit` writes, and what people type: "90", "1:30", "1:5", "01:30"
// (seconds below 60), surrounded by blanks or not. Anything else, and a number that
// does not fit 64 bits, is none. Only the ASCII digits count.
std::optional<int64_t> zeitAusText(const QString& text);

// ---- Cue and scene of a change ------------------------------------------------------

struct UmzugCueOrt {
    const Cue* cue = nullptr;
    const Scene* szene = nullptr;
};

// The first cue, scenes in show order, with that id, and its scene; none for an
// empty id or one that no cue has (a deleted cue).
std::optional<UmzugCueOrt> cueMitSzene(const Production& p, const QString& cueId);
// The change's cue (`cueMitSzene` of its `cueId`).
std::optional<UmzugCueOrt> umzugCue(const Production& p, const Umzug& u);
// The scene of the change's cue when it has one, else its `vorSzene`.
QString umzugSzene(const Production& p, const Umzug& u);
// Tied to a cue inside its scene rather than before the scene.
inline bool umzugInSzene(const Umzug& u) { return !u.cueId.isEmpty(); }

// One quick change in show order: its scene's index (-1 when no scene of the
// production has it) and its cue.
struct UmzugInFolge {
    const Umzug* umzug = nullptr;
    std::optional<UmzugCueOrt> cue;
    int szeneIndex = -1;
};
// Every quick change once, in show order: by scene (changes without a scene last),
// before the scene ahead of those at cues in cue order (a cue that no longer exists
// after the scene's other cues), then in stored order.
QList<UmzugInFolge> umzuegeInShowFolge(const Production& p);

// ---- Time state ------------------------------------------------------------------------

// Whether the time a change has is enough for the time it needs. Declared in this
// order; `offen` while either time is unknown.
enum class UmzugZustand { offen, reicht, knapp, zuKnapp };

// The rule for a change (none: `offen`): needed its `noetig`, available its `zeit`
// when entered, else `autoZeit`. Less than needed is too short; a reserve below the
// larger of 15 s and a quarter of the needed time is tight.
UmzugZustand umzugZustand(const Umzug* umzug, std::optional<int64_t> autoZeit);

// ---- Strips ----------------------------------------------------------------------------

// A run of consecutive scenes a role stands on stage in, in one costume.
struct KostuemBlock {
    int anfang = 0;
    int ende = 0;
    QString szeneId;                // the scene at `anfang`
    const Umzug* umzug = nullptr;   // the role's change before that scene
    // The costume of the block: the change's `kostuem`, trimmed; "" without one.
    QString kostuem() const;
};

// The place of a change (entered or not) between two blocks of a role.
struct UmzugPlatz {
    int vorIndex = 0;               // last scene of the block before
    int nachIndex = 0;              // first scene of the block after
    QString vorSzene;               // the scene at `nachIndex`
    const Umzug* umzug = nullptr;   // the change entered before that scene
    QString vonKostuem;             // the costume taken off
    std::optional<int64_t> autoZeit;  // seconds until the entrance, from the run
    UmzugZustand zustand() const { return umzugZustand(umzug, autoZeit); }
};

// The costume strip of one role.
struct UmzugStreifen {
    const Role* rolle = nullptr;
    QList<bool> aufBuehne;          // one flag per scene
    QList<KostuemBlock> bloecke;
    QList<UmzugPlatz> plaetze;      // place i lies between block i and block i + 1
    QList<std::pair<int, const Umzug*>> inSzene;  // changes at cues, by scene index
};

// One strip per role in cast order; a role on stage in no scene only with `alleRollen`.
// Blocks are cut where the prompt book has the role enter anew and where a change is
// entered before a scene; of two changes of a role before one scene the later counts.
QList<UmzugStreifen> umzugsStreifen(const Production& p, bool alleRollen = false);

// ---- Change list -----------------------------------------------------------------------

// One quick change of the change list.
struct UmzugEintrag {
    const Umzug* umzug = nullptr;       // never null
    // The change's place on its role's strip; none for a change at a cue, a first
    // costume, and a change before a scene that begins no later block of the role.
    std::optional<UmzugPlatz> platz;
    const Cue* cue = nullptr;           // the cue found for its `cueId`
    int szeneIndex = -1;                // the scene of `umzugSzene`; -1 for none
    bool erstes = false;                // the role's first costume, not a change

    // The costume worn before: the change's own `von`, trimmed, else the place's.
    QString von() const;
    UmzugZustand zustand() const;
};

// Every quick change exactly once, in the show order of `umzuegeInShowFolge`.
QList<UmzugEintrag> umzugsListe(const Production& p);

// Whether the entry is only its role's first costume, which the change list, its PDF
// and the checks leave to the first-costume section: that section holds the costume,
// the place and the note. A change whose role comes on stage only later, once its
// entrances are painted, is the first block's change too; while it carries what only a
// change has (the costume taken off, a dresser, times, a cue, an open change) it stays a
// row of the list, so nothing the user entered disappears from view.
bool umzugNurErstesKostuem(const UmzugEintrag& e);
// `umzugsListe` without the entries that are only first costumes: the rows of the list.
QList<UmzugEintrag> umzugsListenZeilen(const Production& p);

// ---- Costume table by cue ---------------------------------------------------------------

struct KostuemFeld {
    QString kostuem;                    // worn from this row on; "" while unknown
    bool gewechselt = false;            // the role changes (or is first dressed) here
    const Umzug* umzug = nullptr;       // the change, when `gewechselt`
    std::optional<UmzugPlatz> platz;    // its place on the strip
};
// The empty cell, shared: for a role without a cell in a row too.
const KostuemFeld& leeresKostuemFeld();

struct KostuemZeile {
    int szeneIndex = -1;                // -1 for the first-costume row
    const Cue* cue = nullptr;           // none before the scene and for first costumes
    bool erstes = false;
    bool offen = false;                 // a change of the row is in view of the audience
    QHash<QString, KostuemFeld> felder; // by role id
};

struct KostuemAblauf {
    QList<const Role*> rollen;          // roles with a change, in cast order
    QList<KostuemZeile> zeilen;         // first costumes, then per cue or scene start
};

KostuemAblauf kostuemAblauf(const Production& p);

// ---- Display helpers of the costume views -----------------------------------------------

// The short label of the scene at `index`: its title up to the first ":", trimmed,
// else its number from 1; "" for an index outside the scenes.
QString _szeneKurz(const Production& p, int index);
// The colour of a time state in the light or the dark theme.
QColor _zustandFarbe(UmzugZustand zustand, bool dunkel);

}  // namespace kulisso
