#pragma once
// The equipment checks of the checklists tab: a checklist whose type names a department
// list ("fixture", "mic", "input", "video", "rig", "umbau", "prop", "umzug") has its rows
// built afresh from that list on every use, with their columns, cells and candidate
// groups (by name, place, box, bar, set change, table, transmitter). The checklist itself
// keeps only what the crew adds: an entry per row key holding the tick, the note, the
// filter and the user's own group ("plan-" + row key), free entries typed in by hand and
// group heads. This file finds those entries for the rows, counts done/total, picks the
// note a row shows and lays the rows out in blocks of groups.
//
// Pure and for any thread; nothing is cached. Results hold copies, except the entry
// maps, which point into the checklist given and hold while it is unchanged.

#include "models/checkliste.h"
#include "models/production.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace kulisso {

class AppLocalizations;
const AppLocalizations& texte();

// A column: its heading, its share of the free width, or a fixed width in points.
struct CheckSpalte {
    QString titel;
    int flex = 2;
    std::optional<double> breite;
    bool fett = false;
};

// A cell: the main text and a smaller second line ("" when none).
struct CheckZelle {
    QString text;
    QString unter;
};

// A candidate group of a row at one level.
struct CheckGruppe {
    QString schluessel;   // "name:", "ort:", "platz:", "box:", "flaeche:", "zug:", "umbau:", "tisch:", "sender:", "hand:" …
    QString titel;
    int mindestens = 1;   // the fewest rows that must share the key at one level
    bool ort = false;     // a place: formed also in the grouping mode "ort"
    QString hinweis;
    bool warnung = false; // `hinweis` is a warning
};

// A row: one object of a department list.
struct CheckZeile {
    QString schluessel;                // the object's id (a set change's: the task's)
    QList<CheckZelle> zellen;          // one per column
    QString name;                      // a short label for dialogs
    QList<CheckGruppe> gruppen;        // candidate groups by level
    QStringList angezeigt;             // texts the row shows besides its cells
    std::optional<QString> notiz;      // the list's own note; none where the list has none
};

// Rows shown together: a group with its rows, or one row without group.
struct CheckBlock {
    std::optional<CheckGruppe> gruppe;
    std::optional<ChecklistItem> kopf;  // the head of a group the user made
    QList<CheckZeile> zeilen;
    // Collapsed groups are remembered by it: the head's group id (its id when none), the
    // group's key, or the first row's key.
    QString schluessel() const;
};

// ---- Kinds and names -------------------------------------------------------------------

// The departments with equipment checks and their kinds, in order.
const QList<std::pair<QString, QStringList>>& geraeteCheckArten();
// The kinds of a department; empty for any other key.
QStringList geraeteCheckArtenVon(const QString& gewerk);
bool istGeraeteCheck(const QString& type);
// The first department whose kinds hold the kind; "" for none.
QString gewerkDesGeraeteChecks(const QString& kind);
QString checkName(const AppLocalizations& l, const QString& kind);
bool checkMitFolie(const QString& kind);
QList<CheckSpalte> checkSpalten(const QString& kind, const AppLocalizations& l = texte());
QList<CheckZeile> checkZeilen(const Production& p, const QString& kind, const AppLocalizations& l = texte());
QString checkNotizTitel(const QString& kind, const AppLocalizations& l = texte());
// How many objects the department's list holds; 0 for a department without one.
int geraeteAnzahl(const Production& p, const QString& gewerk);

// ---- Entries, status and blocks ----------------------------------------------------------

// Row key → entry (the last of several with one key); group heads are no entries.
QHash<QString, const ChecklistItem*> checkEintraege(const Checklist& liste);
// Items without row key that are no group head, in list order.
QList<const ChecklistItem*> checkFreieEintraege(const Checklist& liste);
// (done, total): of an equipment check its rows and free entries, with a production;
// otherwise its items but the group heads.
std::pair<int, int> checkStand(const Production* p, const Checklist& liste);
// The same for an equipment check whose rows the caller built already.
std::pair<int, int> checkStand(const QList<CheckZeile>& zeilen, const Checklist& liste);
// The entry's note, unless it only repeats what the row shows.
QString checkNotiz(const ChecklistItem* eintrag, const CheckZeile& zeile);
// The note a row shows: the list's own note when it has one, else the entry's.
QString checkNotizText(const ChecklistItem* eintrag, const CheckZeile& zeile);
// The rows in blocks: the user's groups, then the automatic ones by the checklist's
// grouping mode ("" all, "ort" places only, "aus" none), level by level.
QList<CheckBlock> checkBloecke(const Checklist& liste, const QList<CheckZeile>& zeilen);

inline bool istGruppenKopf(const ChecklistItem& i) {
    return i.groupId && i.groupId->startsWith(QLatin1String("__header__"));
}

// ---- Text helpers ------------------------------------------------------------------------

// A name without its trailing counter or side word ("PAR 64 3" → "PAR", "Fresnel-2b" →
// "Fresnel"); a text that is only a counter stays.
QString ohneZaehler(const QString& t);
QString _sl(const QString& t);
// The trimmed texts that are not empty, joined.
QString _zusammen(const QStringList& teile, const QString& trenner = QStringLiteral(" · "));
// "45 s", "1:30"; "" for none.
QString _sekunden(std::optional<int64_t> s);
// "250", "12,5" ("12.5" in English).
QString _kg(double x, const AppLocalizations& l);

}  // namespace kulisso
