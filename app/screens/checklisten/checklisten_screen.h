#pragma once
// The checklists tab: a sidebar with the buttons that make checklists (equipment checks
// of the active department, built-in and house templates, CSV files, custom modules)
// and the list of what can be opened here (the console's active circuits, the
// production's checklists, the modules loaded into the checklists); on the right the
// chosen one: an ordinary checklist, an equipment check as a table, the active circuits
// or a module in its own body.
//
// The screen keeps only what the user chose and selected (the chosen entry, the
// selection of the detail, the keyboard cursor, collapsed groups); everything else is
// read from the state at every build, and every change goes through
// `AppStateChecklistOps`. A tick is sent to the other computers of a live session
// right after the state took it.

#include "screens/checklisten/checklisten_basis.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <utility>

class QKeyEvent;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class QWidget;

namespace kulisso {

class AppState;
class SyncService;
struct Checklist;
struct CheckZeile;
struct Production;

namespace checklisten {
class Seitenleiste;
class Detail;
}  // namespace checklisten

class ChecklistenScreen : public StandAnsicht, public checklisten::Steuerung {
    Q_OBJECT
public:
    static constexpr quint32 kAkzent = 0xFF185FA5;
    static inline const QString kAktiveKreise = QStringLiteral("__aktive_kreise__");

    explicit ChecklistenScreen(AppState& state, QWidget* parent = nullptr);
    ~ChecklistenScreen() override;

    // The live session ticks are shared through; none outside the program.
    void setSitzung(SyncService* sitzung);

    // The sidebar's width for the width the screen has.
    static int seitenleisteBreite(int breite);

    // What is chosen: a checklist id, "module:" + a module id, `kAktiveKreise`, or "".
    QString selectedId() const { return selectedId_; }
    bool selectionMode() const override { return selectionMode_; }
    QStringList selectedKeys() const override { return selectedKeys_; }
    int cursorIndex() const { return cursorIndex_; }
    bool zugeklappt(const QString& blockSchluessel) const override { return collapsed_.value(blockSchluessel); }
    AppState& state() const override { return state_; }
    QWidget* ansicht() override { return this; }

    // ---- what the parts of the screen call (the sidebar, the detail, the table)
    // A tap on a sidebar row: a checklist ends the selection mode, the others leave it.
    void listeWaehlen(const QString& id);
    void anderesWaehlen(const QString& id);
    // Switches the selection mode; off clears the selection.
    void auswahlModus(bool an);
    // Adds or removes a key of the selection; switches the mode on.
    void auswaehlenUmschalten(const QString& schluessel) override;
    void zuklappen(const QString& blockSchluessel) override;
    // A tick of an ordinary item, then sent to the session.
    void punktUmschalten(const QString& listeId, const QString& itemId) override;
    // A tick of equipment-check rows, then sent to the session, one message per row.
    void planUmschalten(const QString& listeId, const QString& zeilenSchluessel) override;
    void planAlleSetzen(const QString& listeId, const QStringList& schluessel, bool done) override;
    // The key handler of an ordinary checklist's list.
    bool listenTaste(QKeyEvent* e, const Checklist& liste);
    void gruppenNameDialog(const QString& listeId);
    void filterWaehlen(const QString& listeId, const QStringList& schluessel) override;
    void zurGruppeDialog(const QString& listeId, const QString& groupId) override;
    void pdfExport(const QString& listeId);
    // The sidebar header's actions.
    void geraeteCheck(const QString& kind);
    void csvImport();
    void hausVorlage();
    void modulLaden();
    void zumGewerk();
    void keineZeilenDialog(const QString& kind);

    bool inSitzung() const;
    // The rows of an equipment check's kind, built once per build of the screen.
    const QList<CheckZeile>& zeilenFuer(const Production& p, const QString& kind) override;
    // (done, total) of a checklist, with the rows of this build.
    std::pair<int, int> stand(const Production& p, const Checklist& liste);

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void rechtsAufbauen(const Production& p);
    void titelFestlegen();
    void sendeHaken(const QString& listeId, const QString& itemId, bool done);
    void hinweis(const QString& text, const QString& schluessel = {});
    void csvNameDialog(const QList<QStringList>& zeilen, const QString& vorschlag);

    AppState& state_;
    QPointer<SyncService> sitzung_;
    QStackedLayout* stapel_ = nullptr;
    QLabel* keineProduktion_ = nullptr;
    checklisten::Seitenleiste* seitenleiste_ = nullptr;
    QWidget* rechts_ = nullptr;
    QVBoxLayout* rechtsLayout_ = nullptr;
    QPointer<QWidget> rechtsInhalt_;
    QString rechtsArt_;

    QString selectedId_;
    bool selectionMode_ = false;
    QStringList selectedKeys_;
    int cursorIndex_ = 0;
    QHash<QString, bool> collapsed_;
    QHash<QString, QList<CheckZeile>> zeilenImBau_;
};

}  // namespace kulisso
