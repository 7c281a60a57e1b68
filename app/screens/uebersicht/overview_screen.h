#pragma once
// The overview tab: the current production at a glance, as a dashboard of cards or as
// the timeline of scenes and cues in running order.
//
// The screen computes its tallies from the production at every build; each card keeps
// what it showed last and builds its content again only when that changed, so an edit
// that leaves a card's figures as they were costs it nothing. Whether the media files
// anchored to cues are there is asked on a worker thread, once per build for each
// path; the card counts the answers as they come.

#include "utils/uebersicht/uebersicht.h"
#include "views/stand_ansicht.h"

#include <QFutureWatcher>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QMenu;
class QScrollArea;
class QStackedWidget;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace kulisso {

class AppState;
class EmptyState;
class SichtListe;
class UeKarte;
class UePille;
class UeSichtKnopf;
class UeGewerkKnopf;
struct TlZeilenBild;

class OverviewScreen : public StandAnsicht {
    Q_OBJECT
public:
    explicit OverviewScreen(AppState& state, QWidget* parent = nullptr);
    ~OverviewScreen() override;

    // ---- Screen state, kept for the whole run
    int _view = 0;              // 0 dashboard, 1 timeline
    bool _showAllTags = false;  // the tag card shows every tag
    QString _tlGewerk = QStringLiteral("alle");

    // Selects a body, as a tap on its view button does.
    void _viewToggle(int index);
    void setTlGewerk(const QString& gewerk);
    // Writes the cue sheet of one tag (all departments); completes on the event loop.
    void _exportTagPdf(const QString& tag);
    // Writes the safety list through the save dialog.
    void _sicherheitPdf();
    // Opens the safety details of a kind (by its name), modally; returns at once.
    QWidget* _sicherheitAngaben(const QString& art);

    // The colour-filter chips of a timeline cue line: up to three and "+n".
    static std::pair<QList<std::pair<QString, QColor>>, QString> _buildFilterChips(const Cue& cue);

    // ---- For the tests and the benchmark
    QWidget* kopf() const { return kopf_; }
    UeSichtKnopf* sichtKnopf(int index) const { return index == 0 ? kacheln_ : zeitachse_; }
    UeGewerkKnopf* gewerkKnopf() const { return gewerkKnopf_; }
    QMenu* gewerkMenue() const { return gewerkMenue_; }
    UePille* zaehlPille() const { return pille_; }
    QWidget* dashboard() const;
    SichtListe* timeline() const { return timeline_; }
    EmptyState* timelineLeer() const { return tlLeer_; }
    EmptyState* leer() const { return leer_; }
    // The card of a key ("termine", "offen", "fortschritt", "status", "showcontrol",
    // "schnell", "szenen", "filter", "tags", "sicherheit"); null when not built.
    UeKarte* karte(const QString& key) const { return karten_.value(key); }
    // How many media paths have an answer that the file is missing.
    int fehlendeMedien() const;
    // Whether media answers are still out.
    bool medienPruefungLaeuft() const;

protected:
    void aufbauen() override;

private:
    // What a timeline row needs besides its key; read again at every refresh.
    struct TlInfo {
        int art = 0;  // TlZeilenBild::Art
        QString sceneId, cueId;
        int abschnitt = 0;  // 0 prompt book, 1 Audio Mark, 2 unordered
        bool linie = true;
        int64_t page = -1;
        std::optional<int64_t> timeMs;
        QString text;  // hint and headings
        bool frage = false;
    };

    // What the cards read of a cue; a notice about fields of cues whose prints are the
    // same (a title edited, a note typed) changes no card.
    struct CueAbdruck {
        QString gewerk, num, status, filterBrand, filterCode;
        bool ohneTitel = false;
        std::optional<double> fadeIn, fadeOut;
        OrdMap<QStringList> tagValues;
        QList<OrdMap<QString>> filters;
        bool operator==(const CueAbdruck&) const = default;
    };
    static CueAbdruck abdruck(const Cue& c);
    void abdrueckeNehmen(const Production& p);
    bool nurUngezeigteFelder(const Aenderung& a, const Production* p);

    void kopfAufbauen(const Production* p, int cues);
    void _tlGewerkMenu();
    void _buildDashboard(const QList<UeCue>& liste, const Production& p);
    void _sicherheitCard(const Production& p);
    void _buildTimeline();
    TlZeilenBild tlBild(int index) const;
    void medienPruefen(const Production& p);
    void offeneKarteAufbauen();
    // Gives the card `key` new content when `signatur` differs from what it shows.
    bool neuNoetig(const QString& key, const QString& signatur);

    AppState& state_;
    QWidget* kopf_ = nullptr;
    UeSichtKnopf* kacheln_ = nullptr;
    UeSichtKnopf* zeitachse_ = nullptr;
    QWidget* gewerkTeil_ = nullptr;
    QLabel* gewerkLabel_ = nullptr;
    QLabel* titel_ = nullptr;
    UeGewerkKnopf* gewerkKnopf_ = nullptr;
    QMenu* gewerkMenue_ = nullptr;
    UePille* pille_ = nullptr;
    QStackedWidget* koerper_ = nullptr;
    EmptyState* leer_ = nullptr;
    QScrollArea* dashboard_ = nullptr;
    QWidget* tlSeite_ = nullptr;
    EmptyState* tlLeer_ = nullptr;
    SichtListe* timeline_ = nullptr;
    QHash<QString, UeKarte*> karten_;
    QHash<QString, QString> signaturen_;
    QWidget* filterTagSpalte_ = nullptr;
    QList<TlInfo> tlInfo_;

    // Media files: the answers of the newest check, by path.
    QHash<QString, bool> medienFehlt_;
    QStringList medienPfade_;
    int medienGeneration_ = 0;
    QPointer<QFutureWatcher<QHash<QString, bool>>> medienWaechter_;

    QHash<QString, CueAbdruck> abdruecke_;
    const Production* abdruckVon_ = nullptr;

    // What the last build read, to tell a mere selection change.
    QString gewerkGebaut_, produktionGebaut_;
    bool englischGebaut_ = false;
    bool dunkelGebaut_ = false;
};

}  // namespace kulisso
