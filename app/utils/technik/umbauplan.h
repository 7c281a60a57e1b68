#pragma once
// The set-change plan, read from the production and never stored: changes in show
// order with their titles, planned times, persons, conflicts, run sheets and ground
// plans. Results that are not copies hold pointers into the production they were made
// from (valid while that production is unchanged).
//
// Persons are compared by their trimmed names without regard to case ("Ben" and "ben"
// are one person, shown as first written), in conflicts, run sheets and chart rows.

#include "models/production.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

struct UmbauCueOrt {
    const Cue* cue = nullptr;
    const Scene* szene = nullptr;
};

// The first cue (scenes in order) whose id is the change's `cueId`; none for an empty
// `cueId` or one that no cue has.
std::optional<UmbauCueOrt> umbauCue(const Production& p, const Umbau& umbau);

// Texts offered for a task: every scenery item on a real bar as "bar · content"
// (blank parts left out, each text once), then every real bar's name that no text so
// far equals or begins with followed by " ·".
QStringList umbauVorschlaege(const Production& p);

// The position in the show of a change without a place.
inline constexpr int64_t kUmbauOhneStelle = int64_t(1) << 30;
// The slot of a change: its cue's, else the gap after its scene (after everything for
// the last scene), else `kUmbauOhneStelle`.
int64_t umbauStelle(const Production& p, const Umbau& umbau);
// Copies of all changes, by show position; equal positions keep their stored order.
QList<Umbau> umbautenInReihe(const Production& p);

// "T12 Wald auf" for a change at a cue; "Wald → Schloss" after a scene, "nach Finale"
// (with the word `nach`) after the last; scenes without a title by their number; "?"
// without a place.
QString umbauTitel(const Production& p, const Umbau& umbau, const QString& nach = QStringLiteral("nach"));
// The planned seconds in the cue's "dauer": "90", "90 s", "1:30"; none otherwise and
// for a number beyond 64 bits.
std::optional<int64_t> cueDauerSekunden(const Cue& cue);
// At a cue the cue's planned time (even none); without one the change's `soll`.
std::optional<int64_t> umbauGeplant(const Production& p, const Umbau& umbau);
// Planned, and more needed than planned.
bool umbauZuLang(std::optional<int64_t> geplant, int64_t noetig);

// The names in a `wer` text, split at ",", ";", "/", "&" and the word "und", trimmed,
// the empty ones left out; in order, repeats kept.
QStringList umbauPersonen(const QString& wer);
// The key two spellings of one person share.
QString umbauPersonSchluessel(const QString& name);
// The ids of the tasks with a length above 0 that share a person with another such
// task overlapping it ([start, start + dauer) half-open).
QSet<QString> umbauGleichzeitig(const Umbau& umbau);

struct LaufzettelEintrag {
    const Umbau* umbau = nullptr;
    const UmbauAufgabe* aufgabe = nullptr;
};
struct Laufzettel {
    QString name;  // as first written
    QList<LaufzettelEintrag> eintraege;
};
// One sheet per person, in the order of their first task in the show: the changes in
// show order, each change's tasks by start; a name twice in one task lists it twice.
QList<Laufzettel> umbauLaufzettel(const Production& p);

// The ground plans in force from the cue on (`nach`) and just before it (`vor`); both
// none for an id that no cue has.
struct UmbauGrundbuehnen {
    std::optional<QString> nach;
    std::optional<QString> vor;
    bool operator==(const UmbauGrundbuehnen&) const = default;
};
UmbauGrundbuehnen umbauGrundbuehnen(const Production& p, const QString& cueId);

// The plan's lines: every stage-technology cue with its change (the latest stored for
// that cue) or none, then the changes no cue line carries, in show order.
struct UmbauListenEintrag {
    const Cue* cue = nullptr;
    const Scene* szene = nullptr;
    const Umbau* umbau = nullptr;
};
QList<UmbauListenEintrag> umbauListe(const Production& p);

}  // namespace kulisso
