#pragma once
// A journal of renames: several files or folders put in place of others as one step that
// survives the death of the process doing it.
//
// Before anything is renamed, a record of every rename to come is written into the
// journal folder (in the data folder) and synced. The next start, before it reads any of
// what the renames touch, finds every record an operation left and either takes back
// each step it made (the operation had not reached its end) or does the steps still
// missing (it had), so that what it touched is wholly as before or wholly as after, and
// removes what it left beside (files set aside, unpacked files, temporary folders).
//
// Every rename goes to a name where nothing lies at that moment (an old file is renamed
// aside first), so the record and what lies on disk tell, step by step, how far it got:
// a step is done when its new file is no longer where it was written.
//
// The record, one JSON file per operation in the journal folder, named
// "<art>-<micros>.json":
//   {"version": 1, "art": "umzug", "wurzel": "/abs/data/folder",
//    "richtung": "zurueck" | "vorwaerts", "stand": "vorbereitet" | "laeuft" | "fertig",
//    "eigeneNeue": true, "alteBehalten": false, "einzeln": false,
//    "schritte": [{"neu": "kulisso/a.pdf.teil-170…", "ziel": "kulisso/a.pdf",
//                  "alt": "kulisso/a.pdf.alt-170…"}, …],   // "alt" only where something lay
//    "ordner": ["kulisso/neu"],                              // folders it makes, parents first
//    "reste": [".umzug-Ab12Cd"]}                             // removed at its end either way
// every path relative to "wurzel", never leaving it. It is replaced whole (written beside,
// synced, renamed) at each change of "stand" and removed once the operation is over.
//
// The renames and removals of files go through the given FileSystem (the store's seam,
// which tests use to stop a child at its Nth step). Plain file work: any thread, one
// operation per object; the start's pass runs before anything else touches the folder.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kulisso {

class FileSystem;

// The folder of the journals in a data folder.
QString umbenennungsProtokolle(const QString& datenOrdner);

class Umbenennungen {
public:
    // What a later start does with a record it finds before the end: `zurueck` takes back
    // every step done (the new files are not all there yet, or the operation had not
    // decided); `vorwaerts` does the steps still missing (everything they need is in
    // place before the record is written).
    enum class Richtung { zurueck, vorwaerts };

    Umbenennungen(const QString& protokolle, const QString& art, const QString& wurzel, Richtung richtung, FileSystem& fs);
    ~Umbenennungen();
    Umbenennungen(const Umbenennungen&) = delete;
    Umbenennungen& operator=(const Umbenennungen&) = delete;

    // The operation's stamp, for the names of what it writes beside its targets.
    const QString& stempel() const;

    // ---- The plan, before `anmelden` ----

    // `neu` takes the name `ziel`. Whatever lies at `ziel` now is renamed aside first, to
    // `alt` or else `ziel` + ".alt-" + stamp, and removed at the end unless kept.
    void ersetzen(const QString& neu, const QString& ziel, const QString& alt = {});
    // The new files are the operation's own (unpacked, copied): taking back removes them.
    void eigeneNeue(bool ja);
    // What was set aside stays at the end (a damaged file kept for support).
    void alteBehalten(bool ja);
    // Each step stands on its own (folders put away one by one): one that cannot be done
    // is left as it is and told, the others are done all the same.
    void einzeln(bool ja);
    // A folder it creates, parents first: taking back removes it when it is empty.
    void ordner(const QString& pfad);
    // A file or folder it makes beside the steps, removed at its end whichever way.
    void rest(const QString& pfad);

    // ---- Running ----

    // Writes the record and brings it onto the device: from here a start finds it.
    void anmelden();
    // Instead of `anmelden`, for an operation that follows another one: writes the record
    // under `teil` beside its place (a name no start reads), on the device, and takes the
    // lock as `anmelden` does. A step of the other operation, `ersetzen(teil,
    // protokoll())`, puts it in force: it counts once that operation has done its steps
    // (a start then finishes or takes it back by its own direction), and it is gone with
    // that operation taken back. `ausfuehren` only once it is in force.
    void vormerken(const QString& teil);
    // Every step in order, each what lay at its target set aside first; the folders are
    // synced and the record says "fertig". Throws at the first failure, with every step
    // before it done: `zuruecknehmen` (or a later start) takes them back. With `einzeln`,
    // returns the new files of the steps that could not be done instead.
    QStringList ausfuehren();
    // After `ausfuehren`: removes what was set aside (unless kept) and the rests, then the
    // record.
    void abschliessen();
    // The record's path, for an operation whose record outlives this object: one whose
    // caller keeps its own note of where things went removes the record with
    // `umbenennungAbschliessen` once that note is safe.
    const QString& protokoll() const;
    // Takes back every step done, newest first, removes the operation's own new files,
    // the rests and the folders it made (when empty), then the record. Returns the
    // targets that could not be put back (relative to the root); the record then stays,
    // for the next start to try again, and nothing set aside is removed.
    QStringList zuruecknehmen();

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};

// After `ausfuehren` of an operation whose object is gone: what it set aside and left
// beside is removed, then its record (the work `abschliessen` does).
void umbenennungAbschliessen(const QString& protokoll, FileSystem& fs);

// What a start found of an operation that had not ended.
struct UnterbrocheneUmbenennung {
    QString art;
    bool abgeschlossen = false;  // done to its end; else taken back
    // Relative to the root: the targets left as they were found (taken back), or the new
    // files of steps that could not be done (finished, each step on its own).
    QStringList nichtZurueck;
    QString fehler;              // a record that could not be read or acted on
    // Of an operation that moved what was there already (folders, not files it made):
    // for each step, where it was before (or after) and where it lies now, for a note of
    // the caller's that may name either.
    QList<std::pair<QString, QString>> verlegt;
};

// Finishes or takes back every record in `protokolle` and removes what it left. Call
// before anything reads what they touch. Nothing, and nothing touched, while an
// operation is running (here or in another process on the same data folder): its record
// is not that of a step cut short.
std::optional<QList<UnterbrocheneUmbenennung>> unterbrocheneUmbenennungenAbschliessen(const QString& protokolle, FileSystem& fs);

}  // namespace kulisso
