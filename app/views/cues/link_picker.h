#pragma once
// Linking cues and prompt-book marks: the targets that can be linked to, the picker
// dialog in which the user chooses one, and the grouping of linked marks that the
// prompt book, the cue card and the performance use to draw, announce and fire them
// together.

#include "views/dialoge/app_dialog.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QWidget;

namespace kulisso {

class AppState;
struct Cue;
struct TextbookMarker;

// One thing that can be linked to: a cue, or a warning, stand-by or entrance mark.
struct LinkTarget {
    QString id;       // cue or mark id, handed to the pick callback
    QString label;    // badge text: a cue's display number, a mark's label
    QString title;    // a cue's title; "" for marks
    QString context;  // the scene title for cues; "" for marks
    QString gewerk;   // department name of a cue, or the kind of a mark; the chips
    QColor color;
    Icon icon;
    int64_t page = -1;  // prompt-book page from 0; -1 without

    static LinkTarget fromCue(const Cue& cue, const QString& sceneTitle, int64_t page = -1);
};

// Every cue of the current production, scene by scene, without `excludeCueId` and the
// cues in `exclude`; empty without a production.
QList<LinkTarget> allCueTargets(AppState& state, const QSet<QString>& exclude = {},
                                const std::optional<QString>& excludeCueId = std::nullopt);
// The warning, stand-by and entrance marks of the current production, in mark order;
// "Rolle"/"Role" and "Auftritt"/"Entrance" in the language of `kontext`.
QList<LinkTarget> markerLinkTargets(const QWidget* kontext, AppState& state);
// Whether `id` is one of the marks `markerLinkTargets` offers.
bool isMarkerLinkTarget(const AppState& state, const QString& id);

// The link groups of `marks` (in the order given): each mark in exactly one group, a
// group's leader first. Shared through the state's cache until its next notification:
// the same object comes back for the same ids; callers must not change it.
using LinkGruppen = QList<QList<TextbookMarker>>;
std::shared_ptr<const LinkGruppen> groupLinkedMarkers(AppState& state, const QList<TextbookMarker>& marks);

// The rows the picker shows for a chip and a search text, in their order.
QList<LinkTarget> linkPickerZeilen(const QList<LinkTarget>& targets, const QString& chip, const QString& suche);
// The department chips: distinct non-empty `gewerk` values in order of appearance,
// each with the colour of the last target carrying it.
QList<std::pair<QString, QColor>> linkPickerChips(const QList<LinkTarget>& targets);

class LinkPickerModell;

// The searchable picker: choosing a row closes the dialog, then calls `onPick` with
// the row's id; "Abbrechen", Escape or a click beside it close it without a call.
class LinkPickerDialog : public RahmenDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 560;
    static constexpr int kHoehe = 600;
    static constexpr int kZeilenHoehe = 52;

    LinkPickerDialog(QWidget* parent, const QString& title, QList<LinkTarget> targets,
                     std::function<void(const QString&)> onPick);

    // Shows the dialog modal and deletes it when closed.
    static LinkPickerDialog* zeigen(QWidget* kontext, const QString& title, QList<LinkTarget> targets,
                                    std::function<void(const QString&)> onPick);

    QLineEdit* suchFeld() const { return suche_; }
    QListView* liste() const { return liste_; }
    QLabel* leerText() const { return leer_; }
    QWidget* chipLeiste() const { return chips_; }
    QString gewaehlterChip() const { return chip_; }
    void chipWaehlen(const QString& chip);
    // The ids of the rows shown, in order.
    QStringList gezeigteIds() const;
    // Picks the row at `index` as a click does.
    void zeileWaehlen(int index);

private:
    void neuAufbauen();
    void chipsBauen();
    void groesseAnpassen();

    QList<LinkTarget> targets_;
    std::function<void(const QString&)> onPick_;
    QString chip_ = QStringLiteral("alle");
    QLineEdit* suche_ = nullptr;
    QWidget* chips_ = nullptr;
    QListView* liste_ = nullptr;
    LinkPickerModell* modell_ = nullptr;
    QLabel* leer_ = nullptr;
};

}  // namespace kulisso
