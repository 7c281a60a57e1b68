#pragma once
// AppStateTextbookOps: prompt-book operations on the application state (a namespace of
// free functions taking the state first, see app_state.h). Marks and their links, the
// prompt book as a list, jumps to other screens, margin notes, strikes, highlights,
// pen drawings, roles and casts, and the script PDF of a production.
//
// Every operation works on the current production and changes its objects in place;
// one that changed something ends with the save step and a notification. The jumps only
// set the state's one-shot requests and notify.

#include "providers/app_state_erweiterungen.h"
#include "models/production.h"
#include "utils/regiebuch/regiebuch_liste.h"
#include "utils/regiebuch/schilder.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <QStringList>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;
struct Role;

namespace AppStateTextbookOps {

// ---- Folders and the script PDF --------------------------------------------------

// The prompt-book folder, "kulisso/textbooks" in the support folder, created with its
// parents when missing. Prompt-book PDFs lie there under their bare file names.
QString _textbookDir(const AppState& s);
// The folder of note pictures, "kulisso/note_photos", created when missing.
QString _notePhotoDir(const AppState& s);

// The path of a stored script name inside the prompt-book folder; none for a name that
// is not a bare file name there (a separator, "." or "..", or a path that resolves
// elsewhere). Names come from show files and other computers: only this path is read
// or deleted.
std::optional<QString> textbookPfad(const AppState& s, const QString& name);

// The current production's script PDF when it names one that exists.
std::optional<QString> getTextbookPdfPath(const AppState& s);

// Copies a picked PDF into the prompt-book folder off the GUI thread, then names it in
// the current production, saves, notifies and hands it to a linked shared folder.
// `fertig` runs on the GUI thread with nothing, or with the error (nothing changed).
// The copy it replaces stays until the program quits (an undo may name it again).
void loadTextbookPdf(AppState& s, const QString& quelle, std::function<void(std::optional<QString>)> fertig = {});

// Removes the script PDF's name and every mark; highlights, strikes, drawings and notes
// stay. The file stays until quitting (undo brings the name back). Returns the error
// the screen shows; nothing on success or without a production.
std::optional<QString> clearTextbookPdf(AppState& s);

// ---- Marks ------------------------------------------------------------------------

// Adds a mark (with marks of its linked cues and automatic heads-ups) or replaces the
// mark with the same id. False when refused (a cue only on the music, an entrance the
// timeline already marks) or without a production.
bool addTextbookMarker(AppState& s, const TextbookMarker& marke);
// Removes every mark with the id; the marks that hung on it hang on a new head.
void removeTextbookMarker(AppState& s, const QString& markerId);
void removeTextbookZeichnungen(AppState& s, const QStringList& ids);
void addTextbookZeichnung(AppState& s, const TextbookZeichnung& z);
void addTextbookNote(AppState& s, const TextbookNote& note);
void removeTextbookNote(AppState& s, const QString& noteId);
void abgangAendern(AppState& s, const QString& markerId, bool alle, const QStringList& rollen);
void addTextbookStrike(AppState& s, const TextbookStrike& strike);
void removeTextbookStrike(AppState& s, const QString& id);
void addTextbookHighlight(AppState& s, const TextbookHighlight& hl);
void removeTextbookHighlight(AppState& s, const QString& id);

bool hasTbMarker(const AppState& s, const QString& cueId);
bool hasTbSceneMarker(const AppState& s, const QString& sceneId);
bool hasTimeMarker(const AppState& s, const QString& cueId);

// The link groups of the marks (head first), cached until the state notifies; the
// shared object stays the same until then.
std::shared_ptr<const QList<QList<TextbookMarker>>> linkGruppen(AppState& s, const QList<TextbookMarker>& marken);
QList<QList<TextbookMarker>> groupLinkedMarkers(AppState& s, const QList<TextbookMarker>& marken);
// The label plates of a group with the production's cues and anchor test, heads-ups in
// the program's language.
QList<Schild> schilder(AppState& s, const QList<TextbookMarker>& gruppe);

// ---- The prompt book as a list ------------------------------------------------------

// The order key for inserting before row i (rows without the moved one); renumbers the
// rows' marks when two neighbours stand too close.
double _listenStelle(AppState& s, const QList<ListenZeile>& zeilen, qsizetype i);
bool cueInDieListe(AppState& s, const QString& cueId, std::optional<qsizetype> an = std::nullopt);
int alleCuesInDieListe(AppState& s);
void listenCueLoesen(AppState& s, const QString& cueId);
void listenZeileVerschieben(AppState& s, qsizetype von, qsizetype nach);
void listenZeileEntfernen(AppState& s, const QString& markerId);
void listenZeileVerbinden(AppState& s, const QString& markerId);
void listenNotizSetzen(AppState& s, const QString& markerId, const QString& text);
// The same for a row whose marks are known (in row order, as the list showed them): the
// list is not derived again for a keystroke.
void listenNotizSetzen(AppState& s, const QStringList& zeilenMarken, const QString& text);

// ---- Placing every cue of a scene ------------------------------------------------------

// Places each cue of the scene without a cue mark (and not only on the music) on the
// next free row of the scene's pages; the number of cue marks added.
int alleCuesAufsRegiebuch(AppState& s, const QString& sceneId, std::optional<int64_t> letzteSeite,
                          int64_t aktuelleSeite);

// ---- Jumps ------------------------------------------------------------------------------

void jumpToTextbookMarker(AppState& s, const QString& ziel);
void jumpToTimeMarker(AppState& s, const QString& cueId);
void jumpToTextbookSceneMarker(AppState& s, const QString& sceneId);
void jumpToTextbookRoleMarker(AppState& s, const QString& roleId);
// Takes its ids by value: callers hand over ids of marks that the screens rebuild when
// the scene is chosen.
void jumpToPlanerCue(AppState& s, QString sceneId, QString cueId);
// A key outside the twelve tab keys requests nothing (and does not notify).
void zumReiter(AppState& s, const QString& key);

// Copies a picture into the note-photo folder off the GUI thread; the new path, or the
// given one when that fails (recorded as "note-photo-import").
QFuture<QString> importNotePhoto(AppState& s, const QString& quelle);

// ---- Roles and casts ------------------------------------------------------------------

Role* roleById(AppState& s, const QString& roleId);
const Role* roleById(const AppState& s, const QString& roleId);
int besetzungenTief(const AppState& s);
// Appends a role with the next palette colour; saves and notifies. The new role's
// id, "" without a current production.
QString addRole(AppState& s, const QString& name = {}, bool gruppe = false);
struct RollenAenderung {
    std::optional<QString> name, actor;
    std::optional<int64_t> color;
    std::optional<bool> gruppe;
    std::optional<int64_t> staerke;
    std::optional<QStringList> zweitbesetzung;
};
void updateRole(AppState& s, const QString& roleId, const RollenAenderung& a);
void removeRole(AppState& s, const QString& roleId);
int addBesetzung(AppState& s, const QString& roleId);
void removeBesetzung(AppState& s, const QString& roleId, int n);
void setzeBesetzung(AppState& s, const QString& roleId, int n);
int setzeBesetzungFuerAlle(AppState& s, int n);

}  // namespace AppStateTextbookOps
}  // namespace kulisso
