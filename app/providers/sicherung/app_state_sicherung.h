#pragma once
// AppStateSicherung: taking one production back from one of the rotating backups of
// the box file, leaving every other production as it is.
//
// A backup is read by copying it to "sicherung_lesen.quelm" in the support folder and
// opening that copy as the second box "sicherung_lesen" of the running store; the copy
// and its lock file are removed after every read, whatever happened. The backup itself
// is never opened, so a read can neither lock nor repair (and so change) it.
//
// Like every named extension of AppState, a namespace of free functions taking the
// state first. Everything runs on the GUI thread, one backup after the other.

#include "models/json_lesen.h"
#include "providers/app_state.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

class AppState;

// One distinct state of a production in the backups.
struct SicherungsStand {
    int cues = 0;      // over all scenes
    QString json;      // the production read and encoded again
    QString name;      // its name in that backup
    QString pfad;      // the backup file
    int szenen = 0;
    bool wieJetzt = false;  // equals the production as it is now
    QDateTime zeit;         // the backup file's modification time
};

struct BackupEintrag;

// What reading the backups off the GUI thread needs, taken on the GUI thread.
struct SicherungsLesung {
    QString ordner;  // the support folder
    QList<BackupEintrag> backups;
    QString id;
    std::optional<QString> jetzt;  // the production's present JSON text
};

// Copies of damaged box files kept beside the box, of each kind: every damage found
// keeps a whole copy, so without a bound they would grow with each crash until the disk
// is full. The newest ones stay.
inline constexpr int kBeschaedigteKopienBehalten = 3;

// Which backups hold which productions readable: for each id found, the newest backup
// and the production's name there; and the texts of errors met reading them.
struct SicherungMitShow {
    BackupEintrag sicherung;
    QString name;
};
struct SicherungenMitShows {
    QHash<QString, SicherungMitShow> gefunden;
    QStringList fehler;
};

namespace AppStateSicherung {

// The productions list ("productions") of one backup; nothing when the backup is gone
// or unreadable (logged "sicherung-lesen").
std::optional<Json> _sicherungLesen(AppState& s, const QString& pfad);

// The distinct states of production `id` in the backups, newest first; a run of
// backups in which it did not change shows once, as the newest of the run.
QList<SicherungsStand> sicherungenDerShow(AppState& s, const QString& id);

// The same listing in two halves: the state's part on the GUI thread, then the reading
// on any thread through a store of its own (the texts of errors, to be logged
// "sicherung-lesen" on the GUI thread, come back in `fehler`).
SicherungsLesung sicherungenVorbereiten(AppState& s, const QString& id);
QList<SicherungsStand> sicherungenLesen(const SicherungsLesung& lesung, QStringList* fehler);

// The newest of `backups` (newest first) that holds each of `ids` as a production that
// reads. Plain file work through a store of its own in a folder of its own inside
// `ordner` (the support folder): any thread, beside any other reading of backups.
SicherungenMitShows sicherungenMitShows(const QString& ordner, const QList<BackupEintrag>& backups, const QStringList& ids);

// Takes the productions of `shows` that could not be read from the backups found holding
// them readable: each takes the place of its unreadable element (kept until then). Returns
// how many were taken; 0 when none could be, or the running show is view-only.
int unlesbareAusSicherungHolen(AppState& s, const QList<UnlesbareShow>& shows);

// Puts the production `id` back to `json` (a state's text), with one undo step back
// when it is the current production. False, and nothing changed, when the production
// is gone, view-only, or the text does not read as that production.
bool showAusSicherungHolen(AppState& s, const QString& id, const QString& json);

// Takes the productions of the backup the start offered for a box without productions
// (`befund.sicherung`): they replace the production the start made up, while that is
// unchanged, and are added after the others otherwise. Returns how many were taken; 0
// when the backup cannot be read or the running show is view-only.
int boxAusSicherungHolen(AppState& s, const BoxBefund& befund);

// ---- Texts of what the start found, in the window's language ----

// What a damaged box kept and lost and where its copy lies; for a box without
// productions, the backup offered.
QString befundText(const BoxBefund& befund);
QString befundAktionText();
QString befundGeholtText(int anzahl);
// The productions that could not be read, named, with the backup that holds them where
// one does; the action's text; what taking them from the backup did.
QString unlesbarText(const QList<UnlesbareShow>& shows);
QString unlesbarAktionText();
QString unlesbarGeholtText(int anzahl);

// ---- Texts of the backup dialog, in the state's language ----

QString titel(const AppState& s, const QString& name);
QString liestText(const AppState& s);
QString keineText(const AppState& s);
QString hinweisText(const AppState& s);
QString serverOrdnerText(const AppState& s);
// "05.03.2026  09:07"
QString zeitText(const QDateTime& t);
// Scene and cue counts, and the name the production had then when it differs.
QString untertitel(const AppState& s, const SicherungsStand& st, const QString& jetzigerName);
QString wieJetztText(const AppState& s);
QString schliessenText(const AppState& s);
QString erfolgText(const AppState& s, const QString& name, const QString& zeit);
QString fehlschlagText(const AppState& s);

}  // namespace AppStateSicherung
}  // namespace kulisso
