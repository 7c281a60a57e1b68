#pragma once
// AppStateTafelOps: every read and write of the department whiteboards of the current
// production (their elements, budgets and scales) and the money of a department as its
// board and its modules hold it (a namespace of free functions taking the state first,
// see app_state.h). Each writing operation ends in the one save-and-notify step, so a
// gesture that calls one operation at its end is one undo step.

#include "models/tafel.h"
#include "providers/module/modul_ordner.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;
struct Production;

// The department screen's handle on the whiteboard it shows: the board attaches its
// PDF export while it lives, and the screen's PDF button asks through it. Holds at most
// one board's export; a board takes only its own export off again, so one that was
// replaced by another leaves the newer one in place.
class TafelSteuerung {
public:
    // `tafel` identifies the board; its export replaces any other.
    void anhaengen(const void* tafel, std::function<void()> alsPdf);
    // Empties the controller when it holds `tafel`'s export.
    void loesen(const void* tafel);
    bool angehaengt() const { return bool(alsPdf_); }
    // Runs the attached board's export; nothing when none is attached.
    void alsPdf() const;

private:
    const void* tafel_ = nullptr;
    std::function<void()> alsPdf_;
};

namespace AppStateTafelOps {

// The current production's whiteboard elements of the department, in drawing order;
// empty without a production. The pointers refer to the production's own elements.
QList<const TafelElement*> tafelFuer(const AppState& s, const QString& gewerk);
// The first element of the whole list (any department) with the id; null without one.
TafelElement* _tafelElement(AppState& s, const QString& id);
const TafelElement* _tafelElement(const AppState& s, const QString& id);
// The department's scale in metres per board unit: the stored one, else the one its
// ground-plan cards agree on (`_massstabAusGrundbuehne`); none without either.
std::optional<double> tafelMassstab(const AppState& s, const QString& gewerk);
// The scale the department's ground-plan cards give: the first card's, as long as every
// other card gives the same within 0.1 %; none when they disagree or none qualifies.
std::optional<double> _massstabAusGrundbuehne(const AppState& s, const QString& gewerk);

// (committed, planned total) of the department: its whiteboard cost sheets, then its
// budget modules (gross where they add tax; committed = "bestellt" or "geliefert"),
// then its rental lists, whose costs count in the total only, returned or not.
KostenStand gewerkKosten(const AppState& s, const QString& gewerk);
// The budget stored for the department; none without one or without a production.
std::optional<double> tafelBudget(const AppState& s, const QString& gewerk);
// Stores the budget, or removes it with none; saves and notifies. Nothing without a
// current production.
void tafelBudgetSetzen(AppState& s, const QString& gewerk, std::optional<double> betrag);

// ---- Writing ----------------------------------------------------------------------------
// Appends the element, turns old cost cards into budget modules, saves and notifies.
// Without a production only the save-and-notify step runs.
TafelElement tafelHinzufuegen(AppState& s, TafelElement e);
// Appends all, migrates, saves and notifies once; the elements, or none without a
// production or with an empty list (then nothing happens).
QList<TafelElement> tafelHinzufuegenAlle(AppState& s, const QList<TafelElement>& elemente);
// Inserts the element underneath everything (a ground plan laid under the board).
TafelElement tafelUnterlage(AppState& s, TafelElement e);
// Runs `aenderung` on the element with the id, then saves and notifies; nothing when
// there is no such element.
void tafelAendern(AppState& s, const QString& id, const std::function<void(TafelElement&)>& aenderung);
// Runs `aenderung` on every element whose id is in the set, in list order, and saves
// once when it ran at least once. The change must edit fields only: one that adds or
// removes elements ends the call with std::logic_error.
void tafelAendernAlle(AppState& s, QSet<QString> ids, const std::function<void(TafelElement&)>& aenderung);
// Removes the elements and every connector joined to one of them; saves only when
// something went.
void tafelEntfernenAlle(AppState& s, QSet<QString> ids);
// The removal itself: true when the list became shorter.
bool _tafelOhne(Production& p, const QSet<QString>& ids);
// Brings the elements to the top of the drawing order (or sends them underneath
// everything), keeping their order among themselves.
void tafelNachVorneAlle(AppState& s, QSet<QString> ids);
void tafelNachHintenAlle(AppState& s, QSet<QString> ids);
// Stores the scale; 0 or less removes it so the derived one applies again.
void tafelMassstabSetzen(AppState& s, const QString& gewerk, double meterProEinheit);

// ---- Files ------------------------------------------------------------------------------
// The file name of pasted picture bytes taken at `zeit`: "Eingefügt 2024-03-05
// 14.07.09.45.png", "bmp" for bytes that begin "BM" and are no PNG.
QString tafelBildName(const QByteArray& bytes, const QDateTime& zeit);
// Writes pasted picture bytes into the module-file folder (the temporary folder when that
// cannot be had), off the UI thread; the new file's path, or the write's failure.
QFuture<ModulDateiImport> tafelBildAblegen(const AppState& s, const QByteArray& bytes);

}  // namespace AppStateTafelOps
}  // namespace kulisso
