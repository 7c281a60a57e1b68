#pragma once
// The prompt-book side of the performance: the script page with its marks, notes and
// strikes in a zoomable field, the side column (running media, the running mark or
// group, the upcoming preview, the GO row), its portrait form under the page, the
// console column, the page-jump control, and the pages themselves: which marks of a
// page are called and in which order, turning, jumping and loading pages, decoding
// the neighbours ahead.
//
// The performance screen owns one `VorstellungPdf`, builds it on each of its own
// builds (`aufbauen`), and hands it what belongs to the screen through
// `VorstellungPdfAnbindung`: GO, back, the clocks' flags, the widgets of its clock dock
// and running media, the console cards. Everything the page shows is read from the
// state at each build; the view keeps the document (path, ratios, page PNGs), the
// shown page and the selected mark.
//
// Threading: all on the user-interface thread. Page PNGs come from the page-image
// service by queued answers; decoding a PNG at display size runs on the thread pool
// and reports back by a queued call, so a repaint never waits for it: until the
// picture is ready the previous picture (scaled) or a progress ring shows.

#include "models/probe.h"
#include "models/textbook.h"
#include "screens/vorstellung/vorstellung_pdf_basis.h"
#include "screens/vorstellung/vorstellung_pdf_dekodierer.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace kulisso {

class AppState;
struct ConsoleStatus;
class VorstellungSeite;
class VorstellungLaufend;
class VorstellungVorschau;
class VorstellungStreifen;
class VorstellungGoZeile;
class VorstellungSeitenSprung;
class VsDekodierer;

class VorstellungPdf : public QWidget, public VorstellungPdfSteuerung {
    Q_OBJECT
public:
    VorstellungPdf(AppState& s, VorstellungPdfAnbindung anbindung, QWidget* parent = nullptr);
    ~VorstellungPdf() override;

    AppState& state() const { return state_; }
    const VorstellungPdfAnbindung& anbindung() const override { return a_; }

    // ---- Builds ------------------------------------------------------------------------
    // Called by the screen on each of its builds: opens the production's prompt book
    // when needed (`ensureDoc`), clamps the selection and brings every part up to date.
    void aufbauen();
    // Only the music countdown moved (call on every change of the timeline clock).
    void musikNeu();
    // The running media or background runs changed (`_nebenherRevision`).
    void zuspieleNeu();

    // ---- The document ----------------------------------------------------------------------
    // Opens the current production's prompt-book PDF when its name changed, or retries
    // a failed open once per state change. Asynchronous; `seitenGeladen` when done.
    void ensureDoc();
    // The production names a PDF and it has pages.
    bool hatSeiten() const;
    std::optional<QString> dokPfad() const;
    int seitenAnzahl() const override;
    bool laedt() const { return docLoading_; }
    // The prompt-book PDF could not be opened because a password locks it.
    bool kennwortGeschuetzt() const { return kennwortGeschuetzt_; }
    // The PNG of a page (empty while not at hand) and its width / height (0.707 when
    // not known).
    QByteArray seitenPng(int seite) const override;
    double seitenVerhaeltnis(int seite) const override;
    // The view's own document (empty while the screen keeps the pages).
    const QHash<int, QByteArray>& seitenPngs() const { return pageImages_; }
    const QHash<int, double>& seitenVerhaeltnisse() const { return pageAspects_; }

    // ---- Page and selection ------------------------------------------------------------
    int seite() const override;
    // Index into `pageMarkers()`; -1 before the first mark.
    int ausgewaehlt() const override;
    // Sets the selection and rebuilds (no clamping beyond -1 … count - 1).
    void setzeAusgewaehlt(int index) override;
    // GO's new selection: taken at once, so that the next GO walks on from it, and shown
    // from the event loop after the key that fired it (by the screen's build, or else by
    // one build of the parts for any number of GOs in between).
    void auswahlNachGo(int index);
    // The id of the selected mark; none when the selection lies outside the marks.
    std::optional<QString> ausgewaehlteMarkeId();
    // Shows `page` (clamped) with `selected` and loads it and the next: the pending
    // jump from other screens, mirroring a remote cue or mark, "to start".
    void zeigeSeite(int page, int selected);

    // The called marks of the shown page / of a page, in call order.
    QList<TextbookMarker> pageMarkers() override;
    QList<TextbookMarker> markersOfPage(int page) override;
    int naechsteSeiteMitMarken() override;
    // The link group of `mark` among `marks`, head first; the mark alone when in none.
    QList<TextbookMarker> linkGroupOf(const QList<TextbookMarker>& marks, const TextbookMarker& mark) override;

    // Turns `delta` pages (clamped; nothing at the ends); clears the selection.
    void turnPage(int delta);
    // Shows `page` (clamped), always clearing the selection, also for the page shown.
    void goToPage(int page) override;
    // Makes sure the PNG of `page` is held (asks the page-image service).
    void ensurePage(int page);

    // GO's walk through the page: moves the selection to the next mark's link group and
    // returns the group (head first) for the screen to fire; turns the page and
    // returns nothing at the end of a page (or on a page without marks).
    QList<TextbookMarker> goSchritt();
    // "prev": the previous mark, else the last mark of the previous page; true when
    // anything moved. Nothing is fired.
    bool zurueckSchritt();
    // "pageNext" / "pagePrev" for the screen's key handler and MIDI remote.
    void seiteVor() { turnPage(+1); }
    void seiteZurueck() { turnPage(-1); }

    // ---- Parts the header shows -----------------------------------------------------
    // The page-jump control (made once; the header places it). While its number field
    // has the focus the screen does not pull the key focus back.
    VorstellungSeitenSprung* seitenSprung();
    bool seitenFeldHatFokus() const;

    // ---- Zoom ---------------------------------------------------------------------------
    // Uniform scale times `faktor`, clamped to 1 … 4; drops any pan.
    void zoomBy(double faktor);
    void zoomZuruecksetzen();
    const QTransform& zoom() const override { return zoom_; }
    void setzeZoom(const QTransform& t) override;

    // ---- Layout of the view ---------------------------------------------------------
    double seitenSpalteBreite() const { return sideColumnWidth_; }
    void setzeSeitenSpalteBreite(double b);     // clamped to 220 … 620
    // The side column's width for an available width (keeps 200 for the page).
    double seitenSpalteBreiteBei(double verfuegbar) const;
    // Panel height of the portrait form for an area height.
    double hochkantPanelHoehe(double H) const;
    void setzeHochkantTeilung(double hoehe);   // clamped like the panel height
    bool cueListeEingeklappt() const { return cueListCollapsed_; }
    void setzeCueListeEingeklappt(bool zu) override;
    bool hochkant() const { return hochkant_; }
    // The column, panel or folded strip that shows the running and the next cue.
    QWidget* cueSpalte() const;

    // Parts, for the screen's tests and measurements.
    VorstellungSeite* seitenAnsicht() const { return seite_; }
    VorstellungLaufend* laufend() const { return laufend_; }
    VorstellungVorschau* vorschau() const { return vorschau_; }
    VorstellungStreifen* streifen() const { return streifen_; }
    VorstellungGoZeile* goZeile() const { return goZeile_; }
    QWidget* konsolenSpalte() const { return konsolen_; }
    VsDekodierer& dekodierer() const override { return *dekodierer_; }

    // The page view laid the page out at `breite` logical pixels: decoding ahead
    // follows after the current frame when the neighbours of this page were not yet.
    void seiteAusgelegt(double breite, double pixelRatio) override;
    double gezeigteBreite() const { return shownPageWidth_; }
    // Decodes the neighbouring pages at the shown width (once per shown page).
    void nachbarnVorladen();
    int vorgeladeneSeite() const { return preloadedPage_; }
    // The device size the page box of `seite` is shown at (with the zoom).
    QSize geraetFuer(int seite) const;

signals:
    // The shown page changed (turn, jump, mirror): the screen clears the cue of its
    // running segment.
    void seiteGewechselt(int page);
    // The selected mark changed (GO, tap, turn).
    void auswahlGeaendert();
    // A document load finished (pages may have come or gone): the screen re-resolves
    // its view.
    void seitenGeladen();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // With the screen's page state: a repaint asked for by the screen after a change the
    // view has not built yet brings the parts up to date (right after this frame).
    void paintEvent(QPaintEvent* e) override;

private:
    void seiteFertig(const QString& pfad, int seite, const QByteArray& png);
    void anordnen();
    void teileAufbauen();
    void konsolenAufbauen();
    void formSetzen(bool hoch);

    // Slots of the moving parts in the side column and in the portrait panel.
    struct Plaetze {
        QWidget* dock = nullptr;
        QWidget* zuspiele = nullptr;
        QWidget* laufend = nullptr;
        QWidget* vorschau = nullptr;
        QWidget* go = nullptr;
    };
    Plaetze quer_, hoch_;
    QWidget* panel_ = nullptr;
    QScrollArea* konsolenListe_ = nullptr;
    QLabel* konsolenWarten_ = nullptr;
    QLabel* konsolenPort_ = nullptr;
    QWidget* warten_ = nullptr;
    QList<QWidget*> zoomKnoepfe_;

    AppState& state_;
    VorstellungPdfAnbindung a_;

    QString docFile_;
    std::optional<QString> docPath_;
    int pageCount_ = 0;
    int page_ = 0;
    int selected_ = -1;
    QHash<int, QByteArray> pageImages_;
    QHash<int, double> pageAspects_;
    bool docLoading_ = false;
    bool kennwortGeschuetzt_ = false;
    int docRetryRequests_ = 0;
    int docRetryDone_ = -1;
    int generation_ = 0;
    int preloadedPage_ = -1;
    double shownPageWidth_ = 0;
    double pixelRatio_ = 1;
    bool vorladenGeplant_ = false;
    bool teileGeplant_ = false;  // a build of the parts after a GO is planned
    mutable QHash<int, QList<TextbookMarker>> markenCache_;
    quint64 stateStand_ = 0;   // changes of the state seen
    QList<quint64> gebaut_;    // what the parts were last built from
    bool nachbauGeplant_ = false;
    bool teileVeraltet_ = false;  // a load finished while the view was not shown
    QString gebauterDok_;
    QList<quint64> stempel() const;
    QTransform zoom_;
    double sideColumnWidth_ = 320;
    double portraitSplit_ = 0;
    bool cueListCollapsed_ = false;
    bool hochkant_ = false;
    bool konsolenSichtbar_ = false;

    std::unique_ptr<VsDekodierer> dekodierer_;
    VorstellungSeite* seite_ = nullptr;
    QWidget* feld_ = nullptr;          // the page field with its zoom buttons
    QWidget* konsolen_ = nullptr;      // the console column
    QWidget* griffQuer_ = nullptr;     // the side column's drag handle
    QWidget* griffHoch_ = nullptr;     // the portrait panel's drag handle
    QWidget* spalte_ = nullptr;        // side column / portrait panel
    QWidget* links_ = nullptr;         // the left part of the portrait panel
    QWidget* kopfZeile_ = nullptr;     // "LÄUFT" with the collapse button
    QToolButton* zuKnopf_ = nullptr;
    VorstellungLaufend* laufend_ = nullptr;
    VorstellungVorschau* vorschau_ = nullptr;
    VorstellungStreifen* streifen_ = nullptr;
    VorstellungGoZeile* goZeile_ = nullptr;
    QPointer<VorstellungSeitenSprung> sprung_;
};

// ---- Pieces of the view ---------------------------------------------------------------

// The GO row under the page: one cue back (56 wide) and GO filling the rest, 70 high.
class VorstellungGoZeile : public QWidget {
    Q_OBJECT
public:
    VorstellungGoZeile(AppState& s, VorstellungPdf& pdf, QWidget* parent = nullptr);
    void aufbauen();
    bool gruen() const;
    QWidget* goKnopf() const { return go_; }
    QWidget* zurueckKnopf() const { return zurueck_; }

private:
    AppState& state_;
    VorstellungPdf& pdf_;
    QWidget* go_ = nullptr;
    QWidget* zurueck_ = nullptr;
};

// The page-jump control: previous page, "Seite", the number field, "/ n", next page.
class VorstellungSeitenSprung : public QWidget {
    Q_OBJECT
public:
    explicit VorstellungSeitenSprung(VorstellungPdf& pdf, QWidget* parent = nullptr);
    void aufbauen();
    QLineEdit* feld() const { return feld_; }
    QToolButton* zurueck() const { return zurueck_; }
    QToolButton* vor() const { return vor_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    VorstellungPdf& pdf_;
    QToolButton* zurueck_ = nullptr;
    QToolButton* vor_ = nullptr;
    QLineEdit* feld_ = nullptr;
    QLabel* seiteLabel_ = nullptr;
    QLabel* anzahl_ = nullptr;
};

}  // namespace kulisso
