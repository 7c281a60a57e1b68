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

#include "views/icons.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AppLocalizations;
struct CustomModule;

// ---- Vocabulary ------------------------------------------------------------------------
// The display name of a type key in the language; any other key unchanged.
QString customModuleArt(const AppLocalizations& l, const QString& type);
Icon _iconFor(const QString& type);
// The colour of a module type; `fallback` for a type outside the eight.
QColor modulTypFarbe(const QString& type, const QColor& fallback);

// The clock of the module views ("today" of due dates); tests set their own.
void setzeModulUhr(std::function<QDateTime()> uhr);
QDateTime modulJetzt();
// "05.03." in the current year, else with the year modulo 100 ("05.03.9").
QString _tag(const QDate& tag);

// The file badge of a links row: label ("WEB", the extension up to 4 letters, "—")
// and its colour.
struct Plakette {
    QString label;
    QColor farbe;
};
Plakette _plakette(const QString& text);
QColor _artFarbe(const QString& label);
// The icon of a links entry by its extension.
Icon _fileIcon(const QString& eintrag);

// The link-or-copy question: "link", "copy" or nothing (cancelled). `weitere` is the
// number of further files the answer covers.
std::optional<QString> frageVerknuepfenOderKopieren(QWidget* kontext, const QColor& akzent, const QString& name,
                                                    int weitere);
// The same question of the links body for one file (its own English wording).
std::optional<QString> _askLinkOrCopy(QWidget* kontext, const QColor& akzent, const QString& name);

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
