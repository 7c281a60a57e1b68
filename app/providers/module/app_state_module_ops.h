#pragma once
// AppStateModuleOps: the custom modules of the departments (a namespace of free
// functions taking the state first, see app_state.h), the folder their copied files
// live in, and the module templates that every production shares.
//
// A module is found by its id in the current production at every call; without a
// current production, without the module or with an index outside its list, a
// changing operation does nothing at all, unless said otherwise. Every change is made
// in place and ends with the save step and a notice naming the module
// (`Aenderung::Produktion` with its id). Templates are no production data: they are
// written straight to the box under "moduleTemplates" and only notified.

#include "providers/module/modul_ordner.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;
struct CustomModule;
struct ModulesPdfDaten;

// One template as the board's menu lists it.
struct ModulVorlage {
    QString id;    // empty when the stored template has none
    QString name;  // "Vorlage" when it has none
    QString type;  // the type inside its module; "table" when missing
};

namespace AppStateModuleOps {

// The eight type keys with a meaning, in the program's order.
const QStringList& modulTypen();

// ---- Finding --------------------------------------------------------------------------
// The modules of a department in list order. The pointers stay valid until the next
// change of the production's module list; callers read them at once.
QList<const CustomModule*> modulesForGewerk(const AppState& s, const QString& gewerk);
CustomModule* _module(AppState& s, const QString& id);
const CustomModule* _module(const AppState& s, const QString& id);
QList<const CustomModule*> modulesNotInChecklists(const AppState& s);
bool modulAufDemWhiteboard(const AppState& s, const QString& id);

// ---- Creating, deleting, general changes ---------------------------------------------
// A new module with the title and content of its type, appended; its id, or the empty
// text without a current production (then nothing is saved or notified).
QString addCustomModule(AppState& s, const QString& gewerk, const QString& type);
// Removes every module with that id; saves and notifies in any case.
void deleteCustomModule(AppState& s, const QString& id);
void setCustomModuleTitle(AppState& s, const QString& id, const QString& title);
void setModuleInChecklists(AppState& s, const QString& id, bool an);
// Runs `aenderung` on the module, then saves and notifies.
void modulAendern(AppState& s, const QString& id, const std::function<void(CustomModule&)>& aenderung);

// ---- Rows and columns -----------------------------------------------------------------
void addModuleRow(AppState& s, const QString& id);
void removeModuleRow(AppState& s, const QString& id, int row);
// Pads the row with empty cells up to the column, then sets it.
void setModuleCell(AppState& s, const QString& id, int row, int column, const QString& text);
// Pads `rowDone` with false up to the index (which may lie beyond the last row), flips it.
void toggleModuleRowDone(AppState& s, const QString& id, int row);
// "Spalte " + (columns before + 1); one empty cell more in every row.
void addModuleColumn(AppState& s, const QString& id);
void removeModuleColumn(AppState& s, const QString& id, int column);
void setModuleColumnName(AppState& s, const QString& id, int column, const QString& name);
// Drops every row whose cells are all blank; saves and notifies in any case.
void entferneLeereModulZeilen(AppState& s, const QString& id);

// ---- Check items, note, photos ---------------------------------------------------------
void addModuleCheckItem(AppState& s, const QString& id);
void removeModuleCheckItem(AppState& s, const QString& id, int index);
void setModuleCheckText(AppState& s, const QString& id, int index, const QString& text);
void toggleModuleCheck(AppState& s, const QString& id, int index);
void setModuleNote(AppState& s, const QString& id, const QString& text);
void addModulePhoto(AppState& s, const QString& id, const QString& data);
void setModulePhotoCaption(AppState& s, const QString& id, int index, const QString& caption);
void removeModulePhoto(AppState& s, const QString& id, int index);

// ---- Files -----------------------------------------------------------------------------
// The folder itself, the synchronous copy into it and `basisName`:
// providers/module/modul_ordner.h.

// Copies the file into the module-file folder off the GUI thread, named by the
// milliseconds since the epoch, "_" and its base name (a free name when that is taken).
// A symbolic link is resolved first. A failure is recorded in the crash log
// ("module-file-import") and handed back, never replaced by the source path.
QFuture<ModulDateiImport> importModuleFile(AppState& s, const QString& quelle);
// Imports the file, then appends [base name, path of the copy] to the module, looked up
// again after the copy. `fertig` (on the GUI thread, may be empty) gets the outcome; a
// failed copy adds no row.
void addModuleFile(AppState& s, const QString& id, const QString& quelle,
                   std::function<void(const ModulDateiImport&)> fertig = {});
// Appends [base name, path unchanged].
void addModuleFileLink(AppState& s, const QString& id, const QString& pfad);

// ---- Whiteboard ------------------------------------------------------------------------
// Lays a card of the module right of everything its department has on the whiteboard;
// false without a production or module, or when it lies there already.
bool modulAufsWhiteboard(AppState& s, const QString& id);

// ---- Templates -------------------------------------------------------------------------
// The summaries in stored order (stored elements that are no map are left out here and
// kept in the store). Empty while the box is not open.
QList<ModulVorlage> moduleTemplates(AppState& s);
void saveModuleAsTemplate(AppState& s, const QString& id, const QString& name);
void deleteModuleTemplate(AppState& s, const QString& templateId);
void insertModuleFromTemplate(AppState& s, const QString& templateId, const QString& gewerk);

// ---- PDF -------------------------------------------------------------------------------
// What the modules PDF of a department reads, in the program's language and as of today.
ModulesPdfDaten modulesPdfDaten(const AppState& s, const QString& gewerk);
// The modules PDF of the department (`ModulesPdf::generate`): built now, serialised on
// a worker; a failure fails the future.
QFuture<QByteArray> modulesPdf(const AppState& s, const QString& gewerk);

}  // namespace AppStateModuleOps
}  // namespace kulisso
