#pragma once
// The sidebar: the left navigator of the main window. From top to bottom: the header
// with the current production, the department switcher, the two view tabs ("Szenen",
// "Alle Cues"), the list area (the scene list or the all-cues list), the multi-select
// bar while cues are selected, and the footer (new scene, import, export). A handle on
// its right edge sets its width.
//
// It reads everything from the one `AppState` and builds again on its change signal;
// it keeps no copies of model objects (rows hold ids) and changes the state only
// through its operations. Its own view state (open scenes, selection, search text,
// width, scroll positions) lives as long as the program and is never stored.

#include "screens/sidebar/sidebar_basis.h"
#include "views/listen/sicht_liste.h"
#include "views/stand_ansicht.h"

#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;
class QMenu;

namespace kulisso {

class AppState;
class AppLocalizations;
class SzenenKopf;
class SyncPunkt;
class CueZeile;
class NeuerCueZeile;
class AlleCueZeile;
class GewerkKnopf;
class FussKnopf;
class PillButton;
struct Scene;
struct Cue;

class Sidebar : public StandAnsicht, public SidebarSteuerung {
    Q_OBJECT
public:
    static constexpr double kBreiteStart = 240;
    static constexpr double kBreiteMin = 180;
    static constexpr double kBreiteMax = 400;

    explicit Sidebar(AppState& state, QWidget* parent = nullptr);
    ~Sidebar() override;

    AppState& state() const override { return state_; }

    // ---- View state
    int _viewTab = 0;                 // 0 the scene list, 1 all cues
    QSet<QString> _expandedScenes;
    QStringList _selectedCues;        // in the order of selection
    QString _cueQuery;
    std::optional<QString> _lastFollowedCueId;
    // The ids of the all-cues list in the order last shown (read from its entries,
    // which hold the places of the cues).
    QStringList _allCueIds() const;

    double breite() const { return breite_; }
    // Clamped to 180 … 400.
    void setBreite(double breite);
    void setViewTab(int tab);

    // ---- Seams of later subsystems: the productions dialog, the new-production
    // question and the cue import. Without them their controls are inert.
    void setProduktionsDialog(std::function<void()> oeffnen);
    void setNeueProduktion(std::function<void()> fragen);
    void setCueImport(std::function<void()> oeffnen);

    // ---- Actions of the rows (the rows call these)
    void szeneKlick(const QString& sceneId) override;
    void chevronKlick(const QString& sceneId) override;
    void cueKlick(const QString& sceneId, const QString& cueId, bool strg) override;
    void alleCueKlick(const QString& sceneId, const QString& cueId) override;
    void _confirmDeleteScene(const QString& sceneId, const QString& title) override;
    void _confirmDeleteCue(const QString& sceneId, const QString& cueId, const QString& displayNum) override;
    void _confirmBulkDelete();
    // The status menu of a scene at a global position.
    void _sammelStatusMenue(const QString& sceneId, int anzahl, const QPoint& position) override;
    // Sets the status after the menu's choice and reports how many changed.
    void statusFuerSzene(const QString& sceneId, const QString& status);
    // A cue drag starts: outside the Audio Mark and the performance, the prompt book
    // comes up so that the cue can be dropped on a page.
    void cueZiehenBeginnt() override;

    // The language table of the sidebar, looked up once per build for all its rows.
    const AppLocalizations& sprache() const override;

    // ---- Marks of the current production, gathered once per build for the rows.
    bool hatTbMarke(const QString& cueId) const override { return tbCues_.contains(cueId); }
    bool hatTbSzenenMarke(const QString& sceneId) const override { return tbSzenen_.contains(sceneId); }
    bool hatZeitMarke(const QString& cueId) const override { return zeitCues_.contains(cueId); }
    bool cueAusgewaehlt(const QString& cueId) const override { return _selectedCues.contains(cueId); }

    // ---- Parts, for the tours and the tests. Rows exist only while they are in view
    // (or hold the focus); the getters of rows give null for any other.
    SzenenKopf* szenenKopf(const QString& sceneId) const;
    SyncPunkt* syncPunkt() const { return syncPunkt_; }
    CueZeile* cueZeile(const QString& cueId) const;
    NeuerCueZeile* neuerCueZeile(const QString& sceneId) const;
    AlleCueZeile* alleCueZeile(const QString& cueId) const;
    // The cue ids the scene list shows under a scene (built or not), in order.
    QStringList szenenCueIds(const QString& sceneId) const;
    QLineEdit* suchFeld() const { return _searchCtrl; }
    SichtListe* szenenListe() const { return _sceneScroll; }
    SichtListe* alleCuesListe() const { return _allCuesScroll; }
    QWidget* auswahlLeiste() const { return auswahlLeiste_; }
    QLabel* auswahlText() const { return auswahlText_; }
    QWidget* produktionsKnopf() const { return produktionsKnopf_; }
    GewerkKnopf* gewerkKnopf(const QString& gewerk) const;
    PillButton* szeneKnopf() const { return szeneKnopf_; }
    QWidget* importKnopf() const;
    QWidget* exportKnopf() const;
    QLabel* leerText() const { return leerText_; }
    // The export menu, built for the current state (its entries: see sidebar_export.cpp).
    QMenu* _buildExportMenu();

protected:
    void aufbauen() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void rahmenBauen();
    void kopfAufbauen();
    void gewerkeAufbauen();
    void tabsAufbauen();
    void szenenAufbauen();
    void alleCuesAufbauen();
    void auswahlAufbauen();
    void _folgen();
    void markenSammeln();
    // Brings the memo of every scene up to date: with `nurGezaehlte`, only of the scenes
    // whose cue count in the state moved (every change since the last look was made by
    // a cue operation that counted the scenes it changed); else one light pass over
    // all cues.
    void szenenMemosAuffrischen(bool nurGezaehlte);
    // Brings `szenenIds_` and `szenenWieZuvor_` up to date (one pass over the scenes).
    void szenenIdsAuffrischen();
    // Whether the scene list was built for the open scenes as they are now.
    bool offenWieGebaut() const;
    const QVector<int>& gewerkReihenfolge(const Scene& scene);
    // The scene and cue of a row's entry, found through the places noted at the build
    // and checked by id (null when gone).
    std::pair<Scene*, Cue*> objekte(const QString& sceneId, const QString& cueId, int szenenIndex, int cueIndex) const;
    QWidget* zeileErzeugen(int art, const QString& a, const QString& b);
    // The scene id of a row's entry: given, or from the scene's place at the build.
    QString szeneVonEintrag(const SichtListe::Eintrag& e) const;
    void zeileAuffrischen(QWidget* zeile, int art, const QString& a, const QString& b, int zahl, int h1, int h2);
    void exportMenueZeigen();
    void _exportTabelle();
    void _exportCueSheet();
    void _exportFullReport();
    // Saves the PDF that `bytes` delivers under the proposed name and reports the outcome.
    void _pdfSpeichern(QFuture<QByteArray> bytes, const QString& vorschlag, const QString& titel, const QString& endung,
                       const QString& erfolg);

    AppState& state_;
    double breite_ = kBreiteStart;

    QWidget* streifen_ = nullptr;
    // header
    QWidget* produktionsKnopf_ = nullptr;
    QLabel* produktionsName_ = nullptr;
    SyncPunkt* syncPunkt_ = nullptr;
    QWidget* plusKnopf_ = nullptr;
    // department switcher
    QList<GewerkKnopf*> gewerkKnoepfe_;
    // view tabs
    QList<QWidget*> ansichtTabs_;
    // list area
    QStackedWidget* listen_ = nullptr;
    SichtListe* _sceneScroll = nullptr;
    SichtListe* _allCuesScroll = nullptr;
    QWidget* suchZeile_ = nullptr;
    QLineEdit* _searchCtrl = nullptr;
    QLabel* suchZaehler_ = nullptr;
    QLabel* leerText_ = nullptr;
    QSet<QString> tbCues_, tbSzenen_, zeitCues_;
    // Per scene: what decides the lists (department and number of every cue, in list
    // order), the number of cues per department, and per department the
    // places of its cues in number order (made when first asked for).
    struct SzenenMemo {
        // Department and number of every cue as last seen. Held copies share the
        // cues' texts, so an unchanged text is recognised by its address alone.
        QStringList gewerke;
        QStringList nummern;
        bool gueltig = false;
        // The scene's cue count in the state (`AppState::szenenCueStand`) when this
        // memo was last compared with its cues.
        quint64 cueStand = 0;
        QHash<QString, int> jeGewerk;
        QHash<QString, QVector<int>> plaetze;
    };
    QHash<QString, SzenenMemo> memos_;
    // The state's data count when the memos and marks were last brought up to date.
    std::optional<quint64> datenStandGesehen_;
    // The production, scene, cue and department of the last build: a notice of only
    // another tab (or of data the sidebar does not show) leaves it as it is.
    QString auswahlGebaut_;
    quint64 memoStand_ = 0;  // counts the memos worked out again
    // The ids of the current production's scenes in order, as of this build, and
    // whether they (and the production) are the same as at the build before.
    QString produktionsId_;
    QStringList szenenIds_;
    bool szenenWieZuvor_ = false;
    // The memo of each of `szenenIds_`, in order; valid while the scenes stay and no
    // memo was added (an addition may move the others).
    QVector<SzenenMemo*> memoReihe_;
    // What the scene list's entries were made from. A build that finds all of it as
    // it was keeps the entries and refreshes only the rows in view: an edit that
    // leaves every number, department and open scene as it was walks no list.
    struct SzenenBauStand {
        bool gueltig = false;
        quint64 memoStand = 0;
        QString gewerk;
        QVector<bool> offen;
        // A copy of the open scenes: while it still shares its data with
        // `_expandedScenes`, no scene was opened or closed.
        QSet<QString> offenKopie;
        // Where each scene's rows begin in the entries, and one more: their end.
        QVector<int> blockAnfang;
    };
    SzenenBauStand szenenBau_;
    // The entries of the departments shown before, each with what it was made from: a
    // switch back takes them again while the scenes, their numbers and departments and
    // the open scenes are as they were, rather than writing a row per cue of the show.
    struct GewerkEintraege {
        SzenenBauStand stand;
        QVector<SichtListe::Eintrag> eintraege;
    };
    QHash<QString, GewerkEintraege> andereGewerke_;
    // The cues of each department over all scenes, for the memo count they were
    // summed at (valid while the scenes are the same).
    quint64 summenStand_ = ~quint64(0);
    QVector<int> gewerkSummen_;
    // Whether the all-cues entries were made from the current order without a query.
    bool alleEintraegeStehen_ = false;
    // The all-cues order, with what it was made from.
    struct AlleOrdnung {
        quint64 stand = ~quint64(0);
        QString gewerk;
        QStringList szenen;
        QVector<std::pair<int, int>> plaetze;
    };
    AlleOrdnung alleOrdnung_;
    const AppLocalizations* sprache_ = nullptr;
    // multi-select bar
    QWidget* auswahlLeiste_ = nullptr;
    QLabel* auswahlText_ = nullptr;
    // footer
    PillButton* szeneKnopf_ = nullptr;
    FussKnopf* importKnopf_ = nullptr;
    FussKnopf* exportKnopf_ = nullptr;

    std::function<void()> produktionsDialog_;
    std::function<void()> neueProduktion_;
    std::function<void()> cueImport_;
};

// Opens a show file handed over by the desktop: refused while the performance runs;
// a show file of a production already mirrored in the production folders (or linked
// as its shared file) makes that production current; anything else is imported by the
// productions dialog's import, which reads on a worker thread and reports its outcome.
void showDateiOeffnen(QWidget* kontext, AppState& state, const QString& pfad);

}  // namespace kulisso
