#pragma once
// The Audio Mark's marker area: a header with the count and the quick-add buttons, a
// filter bar for departments and scenes, and the markers in GO blocks and loose rows
// under the headers of the media segments they fall in. Only the rows in view have
// widgets (`SichtListe`); rows are kept by the id of their first marker, so an open
// time or lead editor keeps its text while the state notifies, and a clock tick only
// changes the look of the current row.
//
// The dialogs that place, link and edit markers live here too (the list opens them
// with the clock's time). Their continuations act only while the list exists.

#include "models/production.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "screens/zeitplaner/zeitplaner_basis.h"
#include "utils/zeitplan/audio_mark_bloecke.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/listen/sicht_liste.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;

namespace kulisso {

class AppLocalizations;
class AppState;
class SichtListe;
class AmZeile;

// A small painted button in one colour: an icon (and optionally a bold text) whose
// box fills and outlines more strongly while hovered, fading over 150 ms, and shrinks
// to 0.9 while pressed. The marker list's buttons and the player bar's controls.
class AmKnopf : public Hoverable {
    Q_OBJECT
public:
    struct Stil {
        qreal fuellung = 0.08, fuellungHover = 0.18;
        qreal rand = 0.25, randHover = 0.55;
        qreal icon = 0.75, iconHover = 1.0;
        int iconPx = 16;
        int hoehe = 26;
        int radius = 6;
        int uebergangMs = 150;  // 0: the hover look jumps
        std::optional<QColor> vorn;  // icon and text colour when not the button's colour
    };
    AmKnopf(Icon icon, const QString& text, QColor farbe, std::function<void()> tap, Stil stil,
            QWidget* parent = nullptr);
    AmKnopf(Icon icon, const QString& text, QColor farbe, std::function<void()> tap, QWidget* parent = nullptr)
        : AmKnopf(icon, text, farbe, std::move(tap), Stil{}, parent) {}
    void setIcon(Icon icon);
    void setVorn(QColor vorn);
    QColor farbe() const { return farbe_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString text_;
    QColor farbe_;
    Stil stil_;
};

// The marker area's colours: new cue, linking, entrances, notes, heads-ups, stand-bys.
namespace am {
inline constexpr Icon kPlusKreis{0xe147};
inline const QColor kGruen = QColor::fromRgba(0xFF4CAF50);
inline const QColor kBlau = QColor::fromRgba(0xFF185FA5);
inline const QColor kAuftrittGruen = QColor::fromRgba(0xFF43A047);
inline const QColor kOrange = QColor::fromRgba(0xFFFF9800);
inline const QColor kAmber = QColor::fromRgba(0xFFFFB300);
inline const QColor kBereitGelb = QColor::fromRgba(0xFFFFC107);
}  // namespace am

// An icon beside a small text, in one colour.
QWidget* amZeichenMitText(Icon icon, const QString& text, const QColor& farbe, int px, QWidget* parent);

// The time field of the marker dialogs with its label and "-1s"/"+1s" buttons; the
// dialog owns the field and reads it when confirmed (Enter only ends the typing).
QWidget* _markerTimeBlock(QLineEdit* feld, const AppLocalizations& l);

// What a row shows, set by the list at each build.
struct AmZeilenDaten {
    QStringList ids;  // the row's markers, all at one time
    int stelle = -1;  // where the first stood in the production's list at the build (a hint)
    bool imBlock = false;
    std::optional<int64_t> goMs;
    QSet<QString> cueIdsImBlock;
    QString block;  // "am-block-" and the first GO's id, empty outside a block
    bool blockAnfang = false, blockEnde = false;
    int64_t blockMs = 0;  // the block's time (a GO block's GO time, a loose line's own)

    bool operator==(const AmZeilenDaten&) const = default;
};

class ZeitplanerMarkerListe : public QWidget {
    Q_OBJECT
public:
    static constexpr int kZeilenHoehe = 44;
    static constexpr int kVorzeilenHoehe = 34;
    static constexpr int kKopfHoehe = 30;

    ZeitplanerMarkerListe(ZeitplanerSteuerung& screen, AppState& state, QWidget* parent = nullptr);
    ~ZeitplanerMarkerListe() override;

    // A build of the screen: the lists and the clock's time.
    void aufbauen(const QList<TimelineEntry>& entries, const QList<TimeMarker>& markers, int64_t jetztMs);
    // A clock tick: only the current row's look follows.
    void zeitSetzen(int64_t jetztMs);
    // Selection changed (the rows' emphasis follows); `zeigen` scrolls the list to the
    // marker's sign over 320 ms.
    void auswahlGeaendert(const std::optional<QString>& markerId, bool zeigen);
    // A change of production: editors closed, the scene filter back to "alle".
    void zuruecksetzen();
    // Cues changed: the departments of the markers are counted anew at the next build.
    void zaehlungVerwerfen() { zaehlungGilt_ = false; }

    // ---- what the parts and the dialogs call --------------------------------------
    QString _markerGewerk(const TimeMarker& m) const;
    void waehle(const QString& markerId);
    void _confirmDeleteMarker(const QString& markerId);
    void zeitBearbeiten(const QString& ersteId);
    void _commitTimeEdit();
    void vorlaufBearbeiten(const QString& ersteId, int64_t goMs);
    void _commitVorlauf();
    void hoverSetzen(const QString& ersteId, bool drin);

    void _addHeadsUpBeforeMarker(const QString& markerId);
    void _addStandbyBeforeAuftritt(const QString& markerId);
    // The lead dialog; `setzen` gets the lead in seconds and the landing time.
    QDialog* _showHeadsUpDialog(QColor farbe, Icon icon, std::function<void(double lead, int64_t ms)> setzen,
                                int64_t referenzMs, const QString& beschreibung, double standardLead,
                                const QString& titel);
    QDialog* _showNewCueMarkerDialog(int64_t ms);
    QDialog* _showLinkExistingCueDialog(int64_t ms);
    void _placeOrMoveCueMarker(const QString& cueId, const std::optional<QString>& sceneId, int64_t ms,
                               const QString& cueNum, const QString& note = {});
    void _handleCueDropOnTimeline(const QMap<QString, QString>& daten, int64_t ms);
    void _showCueLinkDialog(const QString& cueId);
    void _showMarkerLinkDialog(const QString& markerId);
    QDialog* _showAuftrittDialog(int64_t ms);
    QDialog* _showNoteOnlyMarkerDialog(int64_t ms);
    QDialog* _showCueDetailsDialog(const QString& cueId);

    // ---- what the tests read ------------------------------------------------------
    SichtListe* sicht() const { return sicht_; }
    QWidget* schnellLeiste() const { return schnell_; }
    QWidget* filterLeiste() const { return filter_; }
    QComboBox* szenenWahl() const { return szenenWahl_; }
    QLabel* leerText() const { return leerText_; }
    QLabel* anzahlText() const { return anzahl_; }
    AmZeile* zeile(const QString& ersteId) const;
    // Row of a marker through the sign key map.
    AmZeile* zeileVonMarker(const QString& markerId) const;
    QString gewerkFilter() const { return gewerkFilter_; }
    QString szenenFilter() const { return szenenFilter_; }
    void setGewerkFilter(const QString& key);
    void setSzenenFilter(const QString& id);
    std::optional<QString> aktuellerMarker() const { return aktuell_; }
    const std::optional<QString>& zeitEditZeile() const { return zeitEdit_; }
    const std::optional<QString>& vorlaufEditZeile() const { return vorlaufEdit_; }
    const std::optional<QString>& hoverZeile() const { return hover_; }
    QLineEdit* zeitFeld() const { return zeitFeld_; }
    QLineEdit* vorlaufFeld() const { return vorlaufFeld_; }
    // Keys of the list's entries in order (headers "am-abschnitt-…", rows by first id).
    QStringList schluessel() const;
    const AmZeilenDaten* daten(const QString& ersteId) const;
    ZeitplanerSteuerung& screen() const { return screen_; }
    AppState& state() const { return state_; }
    const std::optional<QString>& ausgewaehlt() const { return ausgewaehlt_; }
    bool istAktuell(const AmZeilenDaten& d) const;

private:
    friend class AmZeile;
    // A marker by id; `stelle` is where it is likely to stand (checked, then searched).
    const TimeMarker* marker(const QString& id, int stelle = -1) const;
    // The `i`-th marker of a row.
    const TimeMarker* marker(const AmZeilenDaten& d, int i) const;
    // The key of the row that shows a marker (the sign key map), empty when none.
    QString zeilenSchluesselVon(const QString& markerId) const;
    void kopfBauen();
    void filterAufbauen(const QList<TimeMarker>& markers);
    // Counts every marker by department and scene for the filters anew.
    void zaehlen(const QList<TimeMarker>& markers);
    void listeAufbauen(const QList<TimelineEntry>& entries, const QList<TimeMarker>& markers);
    // Rebuilds only the blocks a change of few markers touched, from what the last
    // build saw; false when it cannot tell (a filter, other segments, many changes).
    bool listeNachfuehren(const QList<TimelineEntry>& entries, const QList<TimeMarker>& markers);
    // Rows and section headers for `bloecke`, appended to `eintraege`; `vorher` is the
    // segment of the row before them (-1 for none).
    void eintraegeFuer(const QList<AmBlock>& bloecke, const QList<TimelineEntry>& entries,
                       const TimeMarker* anfang, int& vorher, QVector<SichtListe::Eintrag>& eintraege,
                       QList<int64_t>& zeiten);
    int abschnittBei(int64_t ms) const;
    // The header of segment `abschnitt` when it is not the segment `vorher` of the row before.
    void kopfWennNeu(int abschnitt, int vorher, const QList<TimelineEntry>& entries,
                     QVector<SichtListe::Eintrag>& eintraege, QList<int64_t>& zeiten);
    std::optional<QString> aktuellBerechnen(int64_t jetztMs) const;
    void zeilenLookAuffrischen(const QStringList& ersteIds);
    void meldung(const QString& text, int dauerMs = 4000);
    void meldungMitSchluessel(const QString& text, const QString& schluessel);
    QString w(const QString& de, const QString& en) const;
    bool deutsch() const;
    QWidget* abschnittKopf(const QString& entryId);

    ZeitplanerSteuerung& screen_;
    AppState& state_;
    QString gewerkFilter_ = QStringLiteral("alle");
    QString szenenFilter_ = QStringLiteral("alle");
    std::optional<QString> aktuell_;
    std::optional<QString> ausgewaehlt_;
    std::optional<QString> hover_;
    std::optional<QString> zeitEdit_;
    QStringList zeitEditIds_;
    std::optional<QString> vorlaufEdit_;
    QStringList vorlaufEditIds_;
    int64_t vorlaufGoMs_ = 0;
    // Each edit's number: a commit asked for by a field that left an earlier edit
    // does not end a later one.
    quint64 zeitEditNummer_ = 0;
    quint64 vorlaufEditNummer_ = 0;
    // Each editor's typing, from its opening to its commit (which runs after the focus
    // left), and the text it opened with: left as it was, it commits nothing.
    EingabeLauf zeitLauf_, vorlaufLauf_;
    QString zeitStartText_, vorlaufStartText_;
    QHash<QString, AmZeilenDaten> zeilen_;     // by first marker id
    mutable QHash<QString, QString> schildSchluessel_;  // marker id -> row key (the sign key map)
    QHash<QString, std::pair<QString, int64_t>> koepfe_;  // header key -> entry label text, start
    int64_t jetztMs_ = 0;

    // What the last unfiltered build saw of each marker, in the production's order,
    // with the time of the block it was shown in: the next build compares and rebuilds
    // only the blocks whose markers, or the lead-ins and GOs bound to them, changed.
    struct AmStand {
        QString id;
        int64_t ms = 0;
        QString type, cueId, linkCueId, parentId, sceneId;
        int64_t blockMs = 0;
        QString gewerk;  // what the filter counts took it for (valid with them)
    };
    QList<AmStand> stand_;
    bool standGilt_ = false;
    QList<int64_t> starts_;                    // the segments' starts of the last build
    QStringList abschnittsSchluessel_;         // their ids and labels, to see them change
    QList<int64_t> eintragMs_;                 // per list entry: its block's time, a header its segment's start
    // The filters' counts by department and by scene; a change the list follows
    // marker by marker updates them by the markers it changed.
    QHash<QString, int> jeGewerk_, jeSzene_;
    bool zaehlungGilt_ = false;

    QWidget* kopf_ = nullptr;
    QLabel* titel_ = nullptr;
    QLabel* anzahl_ = nullptr;
    QWidget* schnell_ = nullptr;
    QWidget* filter_ = nullptr;
    QWidget* chips_ = nullptr;
    QWidget* chipLeiste_ = nullptr;
    QComboBox* szenenWahl_ = nullptr;
    SichtListe* sicht_ = nullptr;
    QWidget* leer_ = nullptr;
    QLabel* leerText_ = nullptr;
    QLabel* leerHinweis_ = nullptr;
    QLineEdit* zeitFeld_ = nullptr;
    QLineEdit* vorlaufFeld_ = nullptr;
};

// One row: time, signs, link chips, texts, lead field, action buttons.
class AmZeile : public QWidget {
    Q_OBJECT
public:
    AmZeile(ZeitplanerMarkerListe& liste, QWidget* parent = nullptr);
    void binden(const QString& ersteId);
    // Rebuilds the content when what it shows changed; the look always.
    void auffrischen();
    void aktionenZeigen(bool an);
    const QString& ersteId() const { return ersteId_; }
    QWidget* aktionen() const { return aktionen_; }
    QWidget* zeitZelle() const { return zeitZelle_; }
    QWidget* vorlaufZelle() const { return vorlaufZelle_; }
    QLabel* texte() const { return texte_; }
    // The action target: the selected marker of the row, else the first by sign rank.
    QString aktionsZiel() const;
    QStringList sortiert() const { return sortiert_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void inhaltBauen();
    // What the row's widgets show, and apart from it the times it shows.
    std::pair<QString, QString> inhaltsSchluessel() const;
    // Only the times changed: the time and lead texts follow, the widgets stay.
    void zeitenSetzen();
    QString vorlaufText(int64_t goMs, int64_t ms) const;
    void aktionenBauen();
    // What the row's own painting shows (its children paint themselves).
    struct Look {
        bool gebunden = false, imBlock = false, anfang = false, ende = false, gewaehlt = false, hover = false,
             aktuell = false, vorzeile = false, dunkel = false;
        QRgb akzent = 0;
        bool operator==(const Look&) const = default;
    };
    Look lookJetzt() const;

    ZeitplanerMarkerListe& liste_;
    QString ersteId_;
    QString gebaut_;
    QString zeiten_;
    QStringList sortiert_;
    QWidget* zeitZelle_ = nullptr;
    QWidget* vorlaufZelle_ = nullptr;
    QLabel* texte_ = nullptr;
    QWidget* aktionen_ = nullptr;
    QColor akzent_;
    bool vorzeile_ = false;
    Look look_;
};

}  // namespace kulisso
