#pragma once
// The custom modules of a department on screen: the board of tiles with its palette,
// templates menu and file drops (`CustomModulesBoard`), the tile window, and the body
// of one module (`CustomModuleView`) that the tile window, the whiteboard's module
// cards and the checklists page show. Every change goes through AppStateModuleOps.
//
// A text field of a module body writes only into the row it was opened on: when its
// row goes or moves under it (its delete button, undo, another computer), the body is
// laid out anew and the field with its typed text is dropped rather than left standing
// for the next row.

#include "views/stand_ansicht.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
struct CustomModule;

// ---- Views -------------------------------------------------------------------------------

class ModulKoerper;

// The body of one module by its type; an empty box for a type outside the eight.
class CustomModuleView : public StandAnsicht {
    Q_OBJECT
public:
    CustomModuleView(AppState& s, QString moduleId, QColor akzent, bool showRowDone, QWidget* parent = nullptr);
    const QString& moduleId() const { return id_; }

protected:
    void aufbauen() override;
    bool betrifftMich(const Aenderung& a) const override;

private:
    AppState& s_;
    QString id_;
    QColor akzent_;
    bool showRowDone_;
    QString typ_;
    QVBoxLayout* layout_ = nullptr;
    ModulKoerper* koerper_ = nullptr;
};

// A department's board of module tiles.
class CustomModulesBoard : public StandAnsicht {
    Q_OBJECT
public:
    CustomModulesBoard(AppState& s, QString gewerk, QColor farbe, QWidget* parent = nullptr);

    // The drop handling of files dropped or picked, in their order; `fertig` runs
    // (may be empty) once every file was handled or the question was cancelled.
    void dateienAblegen(const QStringList& pfade, std::function<void()> fertig = {});
    // Opens the tile window of a module (modal while shown); returns the dialog.
    QWidget* kachelOeffnen(const QString& moduleId);
    bool ziehtDateien() const { return ziehen_; }

protected:
    void aufbauen() override;
    bool betrifftMich(const Aenderung& a) const override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void dateienWaehlen();
    void vorlagenMenue(QWidget* knopf);
    void setzeZiehen(bool an);
    // Lays the tiles out in module order; builds the missing ones while they would show
    // within a screen below the visible part, and updates built tiles that `a` names.
    void kachelnLegen(const Aenderung& a);
    // More tiles when a scroll or a resize brings the end of the built ones near.
    void nachBedarfBauen();

    AppState& s_;
    QString gewerk_;
    QColor farbe_;
    bool ziehen_ = false;
    QWidget* inhalt_ = nullptr;
    QScrollArea* rollen_ = nullptr;
    bool alleGebaut_ = true;  // every module of the board has its tile
    bool legt_ = false;       // laying out: a scroll it causes builds nothing more
    QWidget* schleier_ = nullptr;
    QVBoxLayout* spalte_ = nullptr;
    QHash<QString, QPointer<QWidget>> kacheln_;  // the tiles by module id
};

}  // namespace kulisso
