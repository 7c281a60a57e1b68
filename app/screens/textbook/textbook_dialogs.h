#pragma once
// What a user does with one mark of the prompt book and the dialogs for it: the tap on
// a mark, linking, heads-ups and stand-bys for a link group, the exit and entrance
// choices, the text of a heads-up or stand-by, deleting, the chooser "which mark" for a
// label standing for several marks, and the dialog that places a new cue or scene mark
// at a tapped spot.
//
// Every dialog is modal over the screen and opened without blocking; what it does on
// closing runs only while the screen still stands. Every change goes through the
// state's operations, which save and notify.

#include "models/textbook.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kulisso {

class AppState;
class TextbookSteuerung;
class CueParamControllers;

namespace TextbookSections {

// With fewer than two marks completes at once with them; otherwise asks "Welche
// Marke?" with one entry per mark ("welche-" and the id) and, when allowed, "Alle n"
// ("welche-alle"). Dismissing completes with nothing (an empty list is never given).
void welcheMarken(QWidget* kontext, AppState& s, const QList<TextbookMarker>& marken, bool alle,
                  std::function<void(const QList<TextbookMarker>&)> fertig);

// The tap on a mark: link mode links; a heads-up opens its text, an entrance or
// stand-by the cast, an exit its choice; a cue or scene mark jumps to the planner.
void onMarkerTap(TextbookSteuerung& t, const TextbookMarker& m);
// Link mode for a mark alone; for one in a group the question whether to unlink it.
void showLinkDialog(TextbookSteuerung& t, const TextbookMarker& m);
// The list of marks and cues to link a mark with (the picker); a notice when there is none.
void verknuepfListe(TextbookSteuerung& t, const TextbookMarker& m);
// Links the link source to the tapped mark (link mode).
void verknuepfeMit(TextbookSteuerung& t, const TextbookMarker& getippt);
// Every cue of the mark's group gets a heads-up, every entrance a stand-by on its page,
// all linked to the first one made or found.
void addHeadsUpForGroup(TextbookSteuerung& t, const TextbookMarker& m);
// The exit dialog for a new exit at (seite, punkt) or for an existing one.
void abgangWaehlen(TextbookSteuerung& t, int seite, QPointF punkt, const std::optional<TextbookMarker>& vorhanden = std::nullopt);
// The entrance tool: the choice of a role, then an entrance mark there.
void placeRoleMarker(TextbookSteuerung& t, int seite, QPointF punkt);
void showCastDialog(TextbookSteuerung& t);
// The text of a heads-up or stand-by mark.
void editFreeMarkerText(TextbookSteuerung& t, const TextbookMarker& m);
// Asks, deletes, offers undo.
void confirmDeleteMarker(TextbookSteuerung& t, const TextbookMarker& m);
// The delete of a badge standing for the marks K: the chooser (with "all"), then
// delete and the undo notice.
void badgeLoeschen(TextbookSteuerung& t, const QList<TextbookMarker>& K, const QString& badgeLabel);
// The link of a badge: the chooser (without "all"), then the link action.
void badgeVerknuepfen(TextbookSteuerung& t, const QList<TextbookMarker>& K);
// The tap on a badge: the chooser (without "all"), then the tap on the mark chosen.
void badgeTippen(TextbookSteuerung& t, const QList<TextbookMarker>& K);

// The scene in force at a point of a page: the scene mark with the highest
// page × 10000 + y × 100 not above the point's (the first in the list among equals).
std::optional<QString> sceneForClick(const AppState& s, int seite, double y);

}  // namespace TextbookSections

// The dialog that turns a tap on a page into a cue mark with a new cue (optionally
// linked with a cue already in the prompt book) or a scene mark with a new scene. It
// closes first and then creates; the creation callback stores the mark.
class MarkerPlacementDialog : public QDialog {
    Q_OBJECT
public:
    MarkerPlacementDialog(AppState& s, int seite, double x, double y,
                          std::function<void(const TextbookMarker&)> anlegen, QWidget* eltern);
    ~MarkerPlacementDialog() override;

    QString typ() const { return typ_; }
    QString gewerk() const { return gewerk_; }
    std::optional<QString> szene() const { return szene_; }
    std::optional<QString> linkCue() const { return linkCue_; }
    void setTyp(const QString& typ);
    void setGewerk(const QString& gewerk);
    void setSzene(const std::optional<QString>& szene);
    void setLinkCue(const std::optional<QString>& cueId);
    void _recomputeNum();
    void _createMarker();

    QLineEdit* nummerFeld() const { return nummer_; }
    QLineEdit* titelFeld() const { return titel_; }
    QComboBox* szenenWahl() const { return szenen_; }
    QComboBox* linkWahl() const { return links_; }
    QComboBox* gewerkWahl() const { return gewerke_; }
    QPushButton* anlegenKnopf() const { return anlegen_; }
    // Says that the typed number is a cue the department already has (hidden otherwise).
    QLabel* vorhandenHinweis() const { return vorhanden_; }
    CueParamControllers& parameter() { return *param_; }

private:
    void aufbauen();
    void knopfText();
    // The fields a new cue takes (scene, title, fades) shown only while the number makes
    // one: a mark put on a cue of that number leaves the cue as it is.
    void neuerCueFelder(bool zeigen);
    void groesseNachziehen();

    AppState& state_;
    int seite_;
    double x_, y_;
    std::function<void(const TextbookMarker&)> anlegenCb_;
    QString typ_ = QStringLiteral("cue");
    QString gewerk_;
    std::optional<QString> szene_;
    std::optional<QString> linkCue_;
    std::unique_ptr<CueParamControllers> param_;

    QLabel* kopf_ = nullptr;
    QPushButton* cueKnopf_ = nullptr;
    QPushButton* szeneKnopf_ = nullptr;
    QWidget* cueTeil_ = nullptr;
    QComboBox* gewerke_ = nullptr;
    QLabel* nummerLabel_ = nullptr;
    QLabel* gewerkName_ = nullptr;
    QLineEdit* nummer_ = nullptr;
    QLabel* szenenLabel_ = nullptr;
    QComboBox* szenen_ = nullptr;
    QComboBox* links_ = nullptr;
    QLabel* titelLabel_ = nullptr;
    QLineEdit* titel_ = nullptr;
    QVBoxLayout* paramPlatz_ = nullptr;
    QList<QWidget*> paramTeile_;
    QPushButton* anlegen_ = nullptr;
    QLabel* vorhanden_ = nullptr;
};

}  // namespace kulisso
