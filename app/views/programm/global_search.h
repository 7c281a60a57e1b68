#pragma once
// The global search: a modal dialog that looks for a typed text in the current
// production (scenes, cues, checklist items, rehearsal notes, dates, roles) and brings
// the user to the place chosen. It only sets targets in the state and notifies; the
// main shell switches.

#include "views/dialoge/app_dialog.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;

namespace kulisso {

class AppState;
class AppLocalizations;

// One result row: kind label (the pill), title, subtitle (may be empty), kind colour,
// icon, and what choosing it does.
struct _Res {
    QString art;
    QString titel;
    QString untertitel;
    QColor farbe;
    Icon icon;
    std::function<void()> aktion;
};

// Every place of the current production where `text` occurs (lower-cased, trimmed,
// compared as substring), in the order scenes with their cues, checklist items, notes,
// dates, roles. Empty for a blank query or without a production. Labels that follow
// the interface language come from `l`.
QList<_Res> _search(AppState& state, const QString& text, const AppLocalizations& l);
// Sends the user to the tab with this id (none when the id is unknown).
void _goTab(AppState& state, const QString& tabId);
// Opens the cue planner on the scene and, when given, on the cue. A cue of one of the
// six departments also makes its department the active one, since the planner lists
// only the active department's cues.
void _goCue(AppState& state, const QString& sceneId, const std::optional<QString>& cueId);

class SuchModell;

class GlobalSearchDialog : public RahmenDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 520;
    static constexpr int kHoehe = 460;
    static constexpr int kZeilenHoehe = 50;

    GlobalSearchDialog(QWidget* parent, AppState& state, const QString& start = {});

    QLineEdit* suchFeld() const { return feld_; }
    QListView* liste() const { return liste_; }
    // The grey text shown instead of the list ("Suchbegriff eingeben…", "Keine Treffer").
    QLabel* hinweisText() const { return hinweis_; }
    // The rows shown now.
    const QList<_Res>& treffer() const;
    // Chooses a row as a click does: closes, then runs its action.
    void zeileWaehlen(int index);

private:
    void neuAufbauen();

    AppState& state_;
    QLineEdit* feld_ = nullptr;
    QListView* liste_ = nullptr;
    SuchModell* modell_ = nullptr;
    QLabel* hinweis_ = nullptr;
};

// Opens the search over `kontext`'s window and returns at once; the dialog deletes
// itself when closed. A start text is filled in selected and searched at once.
GlobalSearchDialog* showGlobalSearch(QWidget* kontext, AppState& state, const QString& start = {});

}  // namespace kulisso
