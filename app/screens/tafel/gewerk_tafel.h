#pragma once
// GewerkTafel: the whiteboard of one department, an endless canvas on which the
// department's elements lie at free positions, with its camera (offset and zoom), its
// tools, the floating bars (tools, zoom, areas, budget) and its pointer handling.
//
// The board keeps no copies of the production's elements: it reads them at every build
// and paints from them; interaction state (selection, the gesture in progress, the
// camera) lives here, in the part it shares with its canvas (tafel_basis.h). A gesture stores its result once, at its end, through
// AppStateTafelOps (one save, one undo step).

#include "providers/tafel/app_state_tafel_ops.h"
#include "screens/tafel/tafel_basis.h"
#include "utils/tafel/tafel_ausrichten.h"
#include "views/module/datei_vorschau.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVariantAnimation;
class QHBoxLayout;

namespace kulisso {

class AppState;
class BudgetUebersicht;
struct CustomModule;
class TafelFlaeche;

// A dropped or pasted file above this many bytes is asked about: link or copy.
inline qint64 tafelGrosseDatei = 52428800;

// How the board's PDF is offered for saving (replaceable by tests): by default the
// department's save flow, which reports a failed build or write.
using TafelPdfSichern = std::function<void(QWidget* kontext, QFuture<QByteArray> pdf, const QString& name)>;
// Sets it; an empty function brings the default back.
void setTafelPdfSichern(TafelPdfSichern sichern);

// Renders a page of a PDF `breitePx` wide off the UI thread (replaceable by tests): by
// default the process's page renderer, which queues and memoises pages.
using TafelPdfSeiteZeichner =
    std::function<QFuture<std::optional<PdfSeitenBild>>(const QString& pfad, int seite, int breitePx)>;
const TafelPdfSeiteZeichner& tafelPdfSeiteZeichnen();
// Sets it; an empty function brings the default back.
void setTafelPdfSeiteZeichnen(TafelPdfSeiteZeichner zeichner);

class GewerkTafel : public StandAnsicht, private TafelFlaechenSteuerung {
    Q_OBJECT
public:
    GewerkTafel(AppState& state, QString gewerk, QColor farbe, TafelSteuerung& steuerung, QWidget* parent = nullptr);
    ~GewerkTafel() override;

    // ---- Camera -------------------------------------------------------------------------
    QPointF versatz() const { return versatz_; }
    double zoom() const { return zoom_; }
    void setKamera(QPointF versatz, double zoom) override;
    using TafelFlaechenSteuerung::schirm;
    using TafelFlaechenSteuerung::welt;
    // Zooms about a screen point at once, within 20 % and 400 %.
    void zoomAuf(QPointF punkt, double zoom) override;
    // Travels so that the elements fit (at once to 100 % and (96, 90) on an empty board).
    void allesZeigen();
    void zeigeKasten(const QRectF& kasten);
    // The camera travel's target; the travel itself takes 280 ms.
    void fahreZu(QPointF versatz, double zoom);
    bool faehrt() const;

    // ---- Selection and tools --------------------------------------------------------------
    const QSet<QString>& auswahl() const { return auswahlIds_; }
    void waehle(const QSet<QString>& ids);
    TafelWerkzeug werkzeug() const { return werkzeug_; }
    void setWerkzeug(TafelWerkzeug w);
    int64_t farbeNeu() const { return farbeNeu_; }
    double staerkeNeu() const { return staerke_; }
    void setFarbeNeu(int64_t farbe);
    void setStaerkeNeu(double staerke);
    std::optional<QString> bearbeitet() const { return bearbeitetId_; }
    void bearbeiten(const QString& id) override;
    // The selection's elements in board order.
    QList<const TafelElement*> gewaehlte() const override;
    void entfernen();
    void ausrichten(Ausrichtung a);
    void schriftAendern(int richtung);
    // The topmost connector whose route passes within 7 screen points of the board point.
    std::optional<QString> verbinderBei(QPointF welt) const override;

    // The export's picture: the selection (or all) framed with 24 units around, painted
    // whole at pixel ratio 2 (less above 40 megapixels); the view is left as it was.
    QImage exportBild(bool* auswahl = nullptr);
    void alsPdf();

    // ---- Keys, clipboard, files --------------------------------------------------------
    void kopieren();
    // Pastes from the system clipboard: the board's own copy, files, text or a picture.
    void einfuegen();
    // Copies of the elements, placed at `ort` (or beside themselves), added and selected.
    void elementeEinfuegen(const QList<TafelElement>& elemente, std::optional<QPointF> ort = std::nullopt);
    void textEinfuegen(const QString& text, QPointF ort);
    // Cards for the files (folders are skipped and counted); the files are copied into
    // the module-file folder off the UI thread unless `schonKopiert`.
    void dateienAblegen(const QStringList& pfade, QPointF ort, bool schonKopiert = false);
    // The connector settings: route, line, heads and sides, each stored at once.
    void verbinderStil(const QString& id);
    // Sets the department in charge on the selection, or clears it when every selected
    // element already has it.
    void zustaendigSetzen(const QString& gewerk);
    // Shows the connector dialog instead of running it (tests); null runs it.
    static inline std::function<void(QDialog&)> verbinderDialogZeigen;
    // Opens a file or picture card's file with the system.
    void oeffnen(const QString& pfad) override;

    // ---- Inserting ------------------------------------------------------------------------
    // A new area over 60 % of the visible canvas, its title open for typing.
    void bereichNeu();
    // A new budget module "Kostenrechnung" of the department and its card in the middle.
    void kostenNeu();
    // A new module of the type and its card in the middle of the view.
    void modulNeu(const QString& typ);
    void modulKarte(const QString& modulId);

    // ---- References -------------------------------------------------------------------------
    // One choosable target of a reference card.
    using Ziel = TafelZiel;
    // The targets of a kind ("cue", "szene", "termin", "checkliste"), in the order shown.
    QList<Ziel> ziele(const QString& art) const;
    // Lets the user pick a target of the kind and puts its reference card in the middle.
    void verweisWaehlen(const QString& art);
    // Opens a reference card's target: the planner at the cue or scene, or the tab of
    // dates or checklists.
    void verweisOeffnen(const QString& id) override;
    // The target picker (tests replace it): the chosen id or nothing.
    // `nachGewerk`: department chips may filter the list.
    static inline std::function<std::optional<QString>(QWidget* kontext, const QList<Ziel>& ziele, bool nachGewerk)>
        zielWaehlen;
    // Runs the real picker's dialog instead of showing it modally (tests); null shows it.
    static inline std::function<void(QDialog&)> zielDialogZeigen;

    // Shows the theatre library and puts the chosen shape, twice its default size, in the
    // middle of the view.
    void theaterformWaehlen();
    // The library dialog (tests replace it): the chosen shape's key or nothing.
    static inline std::function<std::optional<QString>(QWidget* kontext)> theaterformFragen;

    // Inserts a template ("bauprobe", "material", "signalweg", "transport") around the
    // middle of the view; any other name inserts nothing.
    void vorlage(const QString& name);
    // Lays a ground plan of the production under the board (the only one, or the one
    // chosen), locked, centred in the view and selected.
    void grundbuehneAnlegen();
    // The plan to lay under the board when there are several (tests replace it).
    static inline std::function<std::optional<QString>(QWidget* kontext, const QList<const Grundbuehne*>& plaene)>
        grundbuehneWaehlen;

    // ---- Scale ------------------------------------------------------------------------------
    // Asks how long the measuring line is in reality and sets the board's scale from it.
    void massstabFragen(const QString& id);
    // Sets the scale from an answer in metres (German or plain notation); nothing for an
    // answer that is no number above 0 or for a line of length 0.
    void massstabAus(const QString& id, const QString& antwort);
    // The line's real length as a new item "m" of a budget calculator on the board (the
    // only one, or the one chosen).
    void massInKosten(const QString& id);
    // The budget calculators whose cards lie on the board, in board order.
    QList<const CustomModule*> budgetRechnerAufDerTafel() const;

    // Opens the search bar (empty) or shows the next hit.
    void sucheOeffnen();
    void naechsterTreffer();
    QList<const TafelElement*> gefunden() const;

    QString gewerk() const override { return gewerk_; }
    QColor akzent() const override { return farbe_; }
    AppState& state() const override { return s_; }
    QWidget* ansicht() override { return this; }
    // The card whose working body takes the keys, if any, and the widget of that body
    // with the keyboard focus (tests).
    std::optional<QString> lebendAktiv() const override { return lebendAktiv_; }
    QWidget* lebendFokus() const;
    // Puts the card of this department's list on the board (once).
    void fachplanAnlegen();
    // Lets the user pick a module of the department that has no card here yet.
    void modulVorhandenWaehlen();
    // A choice of the module menu: a module type, "vorhanden" or "fachplan".
    void modulMenue(const QString& wert);
    QWidget* flaeche() const;
    // Puts files chosen in the system's file dialog on the board, from the middle of the
    // view less (160, 120); a failure of the dialog or of the drop is swallowed.
    void dateienWaehlen();

    using PdfKarte = TafelPdfKarte;
    using TafelFlaechenSteuerung::pdfKarte;

    // Remembered cameras of the run, by department (not persisted).
    static void ansichtenVergessen();

signals:
    void kameraGeaendert();

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QList<const TafelElement*> elemente() const override;
    const TafelElement* elementMit(const QString& id) const override;
    QSet<QString> mitGruppe(const TafelElement& e) const;
    void elementGetippt(const TafelElement& e, bool umschalt) override;
    void neu(TafelElement e, bool bearbeiten = false) override;
    void fangBerechnen() override;
    void verbindenFertig() override;
    std::optional<double> festesVerhaeltnis(const TafelElement& e) const override;
    void leistenBauen();
    void werkzeugleisteAuffrischen();
    void auswahlLeisteBauen() override;
    void zoomAnzeigen();
    void editorAuffrischen();
    void editorSchliessen() override;
    void bildLaden(const QString& pfad) override;
    // Asks for the PDF card's page at the render step unless a picture of that step or
    // above is loaded or asked for under the card's file and page.
    void pdfLaden(const TafelElement& e, int stufe) override;
    // Whether a file card's file exists, as last tested; a test runs off the UI thread at
    // every painting and repaints only when the answer changed.
    std::optional<bool> dateiVorhanden(const QString& pfad) override;

    // Module, list and cost cards hold working bodies: real widgets kept off screen at the
    // card's board size, painted from a picture taken again whenever they may have
    // changed. A press on a selected card's body goes to the widget under it, and the
    // keys then go to that body until a press elsewhere or Escape.
    struct LebendeKarte {
        QWidget* fenster = nullptr;  // the off-screen window holding the body
        QWidget* koerper = nullptr;
        QImage bild;
        double bildZoom = 0;
        bool veraltet = true;
    };
    LebendeKarte* lebendeKarte(const TafelElement& e, QSizeF groesse);
    const QImage* lebendesBild(const TafelElement& e, QSizeF groesse) override;
    void lebendAufraeumen(const QSet<QString>& da);
    // The live cards' own windows take the whiteboard's language when it changed: no
    // language change reaches a window of its own.
    void lebendSprache();
    // Hands a mouse event at a board point to the body's widget under it; false when the
    // point lies on no body.
    bool lebendMaus(QMouseEvent* ev, const TafelElement& e, QPointF welt) override;
    void lebendBeenden() override;
    // Where the body's top-left corner lies on the screen (global points).
    QPointF lebendAmSchirm(const TafelElement& e) const;
    // Puts the off-screen window where the body lies on the screen, so that what the
    // body places by its own position (drop-down lists, menus) opens at the card.
    void lebendVerorten(const TafelElement& e, LebendeKarte& karte);
    // A popup of a body (found by its parents, else the body being handed an event) is
    // moved to the card: its place in the body scaled by the zoom, kept on the screen.
    // Its closing repaints the card.
    void lebendPopup(QWidget* popup, bool zeigt);
    // Hands the pointer's hover to the body under the board point: the widgets left get
    // leave events, the ones entered enter events, then hover and tracked moves; with no
    // card the body last under the pointer is left.
    void lebendHover(const TafelElement* e, QPointF welt, QPointF global) override;
    // Scrolls the view of the body under the board point that can still scroll that
    // way; false when none can (the board pans then).
    bool lebendRad(QWheelEvent* ev, const TafelElement& e, QPointF welt) override;
    // The body's widget under the board point, with the point in the body's window.
    QWidget* lebendKindBei(const TafelElement& e, QPointF welt, QPointF* innen = nullptr) override;
    void legeLeisten();

    AppState& s_;
    QString gewerk_;
    QColor farbe_;
    TafelSteuerung& steuerung_;

    // The camera's travel (the camera itself, tools, selection, the gesture in progress
    // and the pictures kept for painting lie in TafelFlaechenSteuerung).
    QVariantAnimation* fahrt_ = nullptr;
    QPointF fahrtStart_, fahrtZiel_;
    double fahrtZoomStart_ = 1, fahrtZoomZiel_ = 1;

    // A path in `bilderLaden_` is being decoded (into `bilder_`).
    QSet<QString> bilderLaden_;
    QHash<QString, bool> dateiDa_;
    QSet<QString> dateiPruefung_;
    QHash<QString, LebendeKarte> lebend_;
    std::optional<QString> lebendAktiv_;
    QPointer<QWidget> lebendZiel_;
    // The card whose body is being handed an event (a popup opened meanwhile is its).
    std::optional<QString> lebendZustellung_;
    // The body's widget under the pointer and its card.
    QPointer<QWidget> lebendUnter_;
    QString lebendUnterKarte_;
    // Watches the application's popups while the board has bodies.
    QObject* popupWache_ = nullptr;

    // Views.
    TafelFlaeche* flaeche_ = nullptr;
    QWidget* werkzeugLeiste_ = nullptr;
    QWidget* auswahlLeiste_ = nullptr;
    QHBoxLayout* auswahlLayout_ = nullptr;
    QMap<int, QToolButton*> werkzeugKnoepfe_;
    QWidget* zoomLeiste_ = nullptr;
    QToolButton* zoomProzent_ = nullptr;
    QWidget* budgetLeiste_ = nullptr;
    BudgetUebersicht* budget_ = nullptr;
    QWidget* bereichLeiste_ = nullptr;
    QHBoxLayout* bereichLayout_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QWidget* suchLeiste_ = nullptr;
    QLineEdit* suchFeld_ = nullptr;
    QLabel* suchZahl_ = nullptr;
    std::optional<QString> suche_;
    int trefferNr_ = 0;
    QString editorId_;
    // What the area and selection bars were last built from.
    QStringList bereichStand_;
    QStringList auswahlStand_;
};

}  // namespace kulisso
