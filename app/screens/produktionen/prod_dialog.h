#pragma once
// The productions dialog: every production of the application, switching, creating,
// renaming, exporting and deleting them, importing show files and packages, taking
// parts of another show, and the ways to the trash and the backups.
//
// Its operations are static and work without an open dialog: the sidebar's export menu,
// the settings pages and show files handed over by the desktop call them. Packing and
// unpacking run on a worker thread (disk only); the state changes on the GUI thread.
// Messages go to the notice area that was current when an operation started.

#include "views/dialoge/app_dialog.h"
#include "views/stand_ansicht.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kulisso {

class AppLocalizations;
class AppState;
class PillButton;
class ProdZeile;
template <class W>
class IdListe;

// The list and buttons of the dialog; follows the state.
class ProdListe : public StandAnsicht {
    Q_OBJECT
public:
    ProdListe(AppState& state, QWidget* parent = nullptr);
    ~ProdListe() override;
    QWidget* zeile(const QString& id) const;
    PillButton* papierkorbKnopf() const { return papierkorb_; }
    PillButton* serverKnopf() const { return server_; }

protected:
    void aufbauen() override;

private:
    AppState& state_;
    QVBoxLayout* liste_ = nullptr;
    std::unique_ptr<IdListe<ProdZeile>> zeilen_;
    PillButton* papierkorb_ = nullptr;
    PillButton* server_ = nullptr;
};

class _ProdDialog : public AppDialog {
    Q_OBJECT
public:
    _ProdDialog(QWidget* parent, AppState& state);

    // Opens the dialog (not waiting); it deletes itself when closed.
    static _ProdDialog* zeigen(QWidget* kontext, AppState& state);

    ProdListe* liste() const { return liste_; }

    // A small round icon button with a tooltip.
    static QWidget* _miniAction(Icon icon, const QString& tooltip, std::function<void()> tap, QWidget* parent = nullptr);
    static void _promptNewProduction(QWidget* kontext, AppState& state);
    static void _showRenameDialog(QWidget* kontext, AppState& state, const QString& id, const QString& name);
    static void _confirmDeleteProduction(QWidget* kontext, AppState& state, const QString& id, const QString& name);
    // The export choice, the save dialog, then the packing with its progress.
    // `fertig` (tests) runs once the operation has ended, whatever its outcome.
    static void _exportKulisso(QWidget* kontext, AppState& state, const QString& id, const QString& name,
                               std::function<void()> fertig = {});
    // Picks a show file or package and imports it; the productions dialog closes after.
    static void _importKulisso(QWidget* kontext, AppState& state, std::function<void()> fertig = {});
    // Imports one show file or show package; `schliessen` runs after a successful read.
    static void _dateiImportieren(QWidget* kontext, AppState& state, const QString& pfad,
                                  std::function<void()> schliessen = {}, std::function<void()> fertig = {});
    // A shared production file from a server folder, linked under a chosen role.
    static void _openFromServer(QWidget* kontext, AppState& state);
    // The role dialog of `_openFromServer`; nothing when cancelled.
    static std::optional<QString> _rollenDialog(QWidget* kontext, AppState& state);
    static void _showImportFromShowDialog(QWidget* kontext, AppState& state);
    static QString _rollenLabel(const AppLocalizations& l, const QString& rolle);
    static QColor _rollenFarbe(const QString& rolle);
    static const QStringList& rollenCodes();

private:
    ProdListe* liste_ = nullptr;
};

// Closes the productions dialog that holds `kontext`, when there is one.
void prodDialogSchliessen(QWidget* kontext);

}  // namespace kulisso
