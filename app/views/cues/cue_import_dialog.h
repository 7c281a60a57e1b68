#pragma once
// The way into the cue import: pick a file, read it with the reader of its format,
// and show what was found in `CueImportDialog`, where the user chooses the department
// and the scene that receive the cues.
//
// The dialog creates no cue itself: it hands the records to a `CuesEinfuegen`, which
// adds them to the current production and returns how many it added. Everything runs
// on the user-interface thread; a picked file is read whole into memory before the
// reader runs.

#include "utils/austausch/cue_import.h"
#include "utils/cues/import_nummern.h"
#include "views/dialoge/app_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AppLocalizations;
class AppDialogPrimaryButton;
class GewerkChip;
class RadioZeile;

// Adds read cues to the current production: the cues, the department for cues
// without their own, the title of a new scene, and the scene that receives them
// (none: a new scene with that title). Returns the number of cues added.
using CuesEinfuegen = std::function<int(const QList<ImportedCue>& cues, const QString& gewerk,
                                        const QString& szenenTitel, const std::optional<QString>& szeneId)>;

class CueImportDialog : public AppDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 560;
    static constexpr int kVorschauZeilen = 8;

    // `appState` gives the scenes of the current production and the current scene; it
    // must outlive the dialog. `einfuegen` runs when the import button is pressed.
    CueImportDialog(QWidget* parent, AppState& appState, const QString& dateiName, const CueImportResult& result,
                    CuesEinfuegen einfuegen);

    // Performs the import: hands every cue to `einfuegen`, closes the dialog and shows
    // the count as a notice.
    void _import();

    QString gewerk() const { return _gewerk; }
    void setGewerk(const QString& gewerk);
    bool neueSzene() const { return _newScene; }
    void setNeueSzene(bool neu);
    std::optional<QString> szeneId() const { return _sceneId; }
    QLineEdit* szenenName() const { return _sceneName; }
    QComboBox* szenenListe() const { return szenen_; }
    // The scene the list shows: `_sceneId` when it still exists, else the first.
    std::optional<QString> gezeigteSzene() const;
    AppDialogPrimaryButton* importKnopf() const { return importKnopf_; }
    QWidget* vorschau() const { return vorschau_; }
    // The numbers the cues get when imported now, as the preview shows them.
    const QList<ImportNummer>& nummernPlan() const { return plan_; }
    QLabel* nummernHinweis() const { return nummernHinweis_; }
    // A console file with several cue lists: the lists it holds (in the file's order),
    // the one imported and its chooser; one list only: empty, and no chooser.
    const QStringList& listen() const { return listen_; }
    QString liste() const { return liste_; }
    void setListe(const QString& liste);
    QComboBox* listenWahl() const { return listenWahl_; }
    QLabel* listenHinweis() const { return listenHinweis_; }

private:
    // Brings every view that depends on the choices up to date.
    void aktualisieren();
    void vorschauBauen();

    AppState& appState_;
    CueImportResult result_;  // its cues: those of the chosen list
    QList<ImportedCue> alle_;  // every cue the file holds
    CuesEinfuegen einfuegen_;
    QPointer<QWidget> kontext_;

    QString _gewerk;
    bool _newScene = true;
    QLineEdit* _sceneName = nullptr;
    std::optional<QString> _sceneId;

    QList<GewerkChip*> chips_;
    RadioZeile* radioNeu_ = nullptr;
    RadioZeile* radioBestehend_ = nullptr;
    QComboBox* szenen_ = nullptr;
    QWidget* vorschau_ = nullptr;
    QVBoxLayout* vorschauLayout_ = nullptr;
    QLabel* nummernHinweis_ = nullptr;
    AppDialogPrimaryButton* importKnopf_ = nullptr;
    QList<ImportNummer> plan_;
    QStringList listen_;
    QString liste_;
    QComboBox* listenWahl_ = nullptr;
    QLabel* listenHinweis_ = nullptr;
};

// What the numbering does to the cues of a plan: how many get another number than
// the file's, how many were there already with the same number and title; empty when
// neither. `danach`: said after the import, else before it.
QString nummernHinweisText(const AppLocalizations& l, const QList<ImportNummer>& plan, bool danach);
// The name of the picked file's format in the language of `l` (the table kinds by
// the file's ending).
QString quellenLabel(ImportSource source, const QString& dateiName, const AppLocalizations& l);

// What the import takes over of a format, in the language of `kontext`.
QString _wasUebernommenWird(ImportSource source, const QObject* kontext);
// The fade text of a preview row in the language of `l`: "↑3 ↓2,5" ("↑3 ↓2.5" in
// English), "↑– ↓4"; empty without up and down.
QString _fade(const ImportedCue& cue, const AppLocalizations& l);
// The title proposed for a new scene: "Import: " and the file name without its last
// extension.
QString vorgeschlagenerSzenenTitel(const QString& dateiName);

// Reads the bytes of a picked file and shows the dialog when cues were found, else an
// 8-second notice with the reason and the help text. Returns the open dialog (it
// deletes itself when closed) or null. Nothing without a current production.
CueImportDialog* cueDateiZeigen(QWidget* kontext, AppState& appState, const QString& dateiName,
                                const QByteArray& bytes, CuesEinfuegen einfuegen);
// The same for a file already read and parsed (on a worker).
CueImportDialog* cueErgebnisZeigen(QWidget* kontext, AppState& appState, const QString& dateiName,
                                   const CueImportResult& r, CuesEinfuegen einfuegen);

// The entry: the open-file dialog for one cue file, then the file read and parsed on a
// worker (a notice says it is being read), then `cueErgebnisZeigen`. Nothing without a
// current production, when the user cancels, or when the calling view has been closed
// before the file was read.
void showCueImportDialog(QWidget* kontext, AppState& appState, CuesEinfuegen einfuegen);

}  // namespace kulisso
