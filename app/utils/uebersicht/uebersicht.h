#pragma once
// The overview's rules: the department cue list and the dashboard's tallies, shares,
// the open issues and the schedule's next dates, the quick stats, the timeline's
// sections and its small texts, and the file names the overview proposes. Nothing here
// changes a production or touches a disk; the media test is its own function so that
// it can run on a worker thread.

#include "models/production.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace kulisso {

// ---- Department cue list and tallies -----------------------------------------------

// A cue of the active department with its scene; pointers into the production.
struct UeCue {
    const Cue* cue = nullptr;
    const Scene* scene = nullptr;
};
// Every cue of the department, ordered by number (natural order), equal numbers in
// the order met scene by scene.
QList<UeCue> gewerkCueListe(const Production& p, const QString& gewerk);

using Zaehlung = QList<std::pair<QString, int>>;

struct DashboardZahlen {
    int gesamt = 0;
    Zaehlung status;  // "idee", "draft", "fix", "final" first (0 included), others after
    Zaehlung filter;  // "brand|code" -> count, most used first, ties in order met
    Zaehlung tags;    // tag text -> count, the same order
    int fades = 0;    // cues with fade in or fade out above 0
    int status4(const QString& s) const;
};
// The tallies of the list; `sektionen` are the ids of the active sections, in order.
DashboardZahlen dashboardZahlen(const QList<UeCue>& liste, const QStringList& sektionen);

// count / total × 100 rounded, halves away from zero; 0 when the total is below 1.
int anteilProzent(int anzahl, int gesamt);
// The digits of a scene title's first word ("3 · Ophelias Lied" -> "3", "12a" -> "12").
QString szenenNummer(const QString& titel);
// The colour of a scene's done share: green from 80, orange from 50, else none (grey).
std::optional<uint32_t> fertigFarbe(int prozent);

// ---- Progress by department ----------------------------------------------------------

struct GewerkFortschritt {
    QString gewerk;
    int fertig = 0, alle = 0;
};
// The six departments in order that have cues, with done ("fix"/"final") and all.
QList<GewerkFortschritt> gewerkFortschritt(const Production& p);

// ---- Quick stats --------------------------------------------------------------------

struct SchnellZeile {
    QString schluessel;  // stable key, for tests and the object name
    QString de, en;
    int wert = 0;
};
// The lines in their order, those that show only when not 0 left out at 0.
QList<SchnellZeile> schnellZeilen(const Production& p, int gesamt, int fades);

// ---- Open issues --------------------------------------------------------------------

// The distinct file paths of the media timeline anchored to a cue, in order met.
QStringList medienPfade(const Production& p);
// Whether the media file at `pfad` is missing: absent, or something other than a
// regular file. A path that cannot be tested (no permission, a broken mount) counts as
// present. Touches the disk; call it off the user-interface thread.
bool medienFehlt(const QString& pfad);
int offeneNotizen(const Production& p);
// Cues of every department not "final" or without a title.
int nichtFinal(const Production& p);
// Open notes by category, most first, ties in the order met.
Zaehlung notizenJeKategorie(const Production& p);
struct Kategorie {
    QString de, en;
    uint32_t farbe;
};
// Label and colour of a note category; the key itself in grey for any other.
Kategorie notizKategorie(const QString& key);

// ---- Schedule -------------------------------------------------------------------------

// "YYYY-MM-DD" split at "-", all pieces whole numbers, the first three year, month,
// day; a month or day past its range carries into the next month or year.
std::optional<QDate> terminDatum(const QString& text);
// The dated entries in time order (`terminVor`, stable): the first four from today on,
// and the first premiere (past ones too).
struct TerminVorschau {
    QList<const ScheduleEntry*> naechste;
    const ScheduleEntry* premiere = nullptr;
    std::optional<QDate> premiereTag;
};
TerminVorschau terminVorschau(const Production& p, const QDate& heute);
// "Premiere vorbei", "Premiere HEUTE", "Premiere in 1 Tag", "Premiere in n Tagen".
QString premiereText(qint64 tage, bool englisch);
// "heute", "morgen", else "d.M." (both languages alike).
QString terminTag(const QDate& tag, const QDate& heute);
// The type's dot colour and the label of an untitled entry ("Termin" for others).
uint32_t terminFarbe(const QString& typ);
QString terminLabel(const QString& typ);

// ---- Tags, show control, file names -----------------------------------------------

QString protokollLabel(const QString& protokoll);
// The cue sheet of one tag: the display text with every run of other characters than
// A–Z, a–z, 0–9, ä, ö, ü, Ä, Ö, Ü, ß and "-" as one "_", "_", the production's name
// with blanks as "_", ".pdf"; then made safe as a file name.
QString tagDateiname(const QString& tagAnzeigeText, const QString& produktion);
// "Sicherheit_" and the production's name with blanks as "_", ".pdf", made safe.
QString sicherheitDateiname(const QString& produktion);

// ---- Timeline -------------------------------------------------------------------------

// One entry of the running order (as the state computes it): a scene or a cue.
struct TlEintrag {
    bool szene = false;
    const Scene* scene = nullptr;
    const Cue* cue = nullptr;  // cue entries only
    int64_t page = -1;
    bool placed = true;
    std::optional<int64_t> timeMs;
};

struct TimelineAbschnitte {
    QList<TlEintrag> p;  // prompt-book order, scene rows only before a cue row
    QList<TlEintrag> a;  // Audio Mark cues by time
    QList<TlEintrag> u;  // unplaced cues by number
    bool leer = true;      // nothing after the department filter
    bool irgendeineSeite = false;
};
// `gewerk` "alle" or a department key.
TimelineAbschnitte timelineAbschnitte(const QList<TlEintrag>& zeilen, const QString& gewerk);
// The hint above the timeline; empty when none (the second: whether it is the notice
// about missing marks rather than the unplaced question).
std::pair<QString, bool> timelineHinweis(const TimelineAbschnitte& t, bool englisch);
// "mm:ss", with "hh:" in front from one hour on.
QString _fmtTime(int64_t ms);
// Fades as shown on a cue line: "2s↑ 1.5s↓"; empty without.
QString fadeText(const Cue& c);
// A colour filter chip: brand and code.
struct FilterChipDaten {
    QString brand, code;
};
// Up to three chips and how many more there are.
std::pair<QList<FilterChipDaten>, int> filterChips(const Cue& c);
// "1 Cue" / "n Cues" and the like: the singular for exactly 1.
QString anzahlText(int n, const QString& eins, const QString& viele);

}  // namespace kulisso
