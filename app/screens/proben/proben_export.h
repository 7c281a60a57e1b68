#pragma once
// The three PDF exports of the rehearsal screen: the full report, the open notes (all
// or one category) and the notes for one role. Each asks what to print where it has
// to, builds the document on a worker (photo files are read there, never on the
// user-interface loop), then asks for the place to save and reports the outcome as a
// notice over `kontext`. When `kontext` is gone by the time the document is ready,
// nothing more happens.
//
// The choice dialogs go through one replaceable seam (`ProbenExportWahl`): the program
// shows its own dialogs, tests answer in their place.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kulisso {

class AppState;

// One entry of a choice dialog: its key (a category, a role id) and its text.
struct ProbenWahlEintrag {
    QString schluessel;
    QString text;
    QString farbe;  // a role's colour ("#RRGGBB"); empty for a category
};

struct ProbenExportWahl {
    // The open-notes dialog: none when dismissed, an empty key for "all open notes",
    // else the chosen category.
    std::function<std::optional<QString>(QWidget* kontext, const QList<ProbenWahlEintrag>& kategorien)> offene;
    // The role dialog: none when dismissed, else the chosen role id.
    std::function<std::optional<QString>(QWidget* kontext, const QList<ProbenWahlEintrag>& rollen)> rolle;
};

// The seam in use; the program's dialogs unless replaced.
const ProbenExportWahl& probenExportWahl();
// Replaces the dialogs (tests); a member left empty keeps the program's own.
void setProbenExportWahl(ProbenExportWahl wahl);

// The label the rehearsal screen shows for a note category, in the view's language.
QString probenBereichLabel(const QString& kategorie, bool englisch);

// "Proben-Bericht PDF" / "Rehearsal report PDF": all notes.
void exportRehearsalPdf(QWidget* kontext, AppState& state);
// "Offene Notizen exportieren (je Gewerk)" / "Export open notes (by department)".
void exportFilteredPdf(QWidget* kontext, AppState& state);
// "Notizen für eine Rolle als PDF" / "Notes for one role as PDF".
void exportRollenPdf(QWidget* kontext, AppState& state);

}  // namespace kulisso
