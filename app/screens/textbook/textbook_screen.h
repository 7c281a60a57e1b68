#pragma once
// The prompt-book tab: the script as a column of PDF pages with their marks, notes,
// strikes, highlights and pen strokes, a toolbar and a page bar above; without a PDF
// the plain text, the prompt book as a list or an empty state.
//
// The tab is built once and kept; its view state (zoom, current page, tool) is never
// stored. Page pictures come from the page-image service and never make the window
// wait. The whole page column is one painted widget: only the pages in view are
// painted and hit-tested, and pages far from the current one are blank placeholders
// of their full height, so a long script with thousands of marks stays quick.

#include "screens/textbook/textbook_basis.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QPlainTextEdit;
class QToolButton;
class QPushButton;
class QSlider;
class QDialog;
class QVariantAnimation;

namespace kulisso {

class AppState;
class SeitenSpalte;
class SeitenChips;
class RegiebuchListeAnsicht;
struct SeiteFertig;

struct Hinweis;
struct RegiebuchPdfErgebnis;

// The notice after an export: green only when every page is in the document; pages
// left out are named; an error in red.
Hinweis tbExportHinweis(const QObject* kontext, const RegiebuchPdfErgebnis& erg, const QString& ziel, bool* erfolg = nullptr);

class TextbookScreen : public TextbookSteuerung {
    Q_OBJECT
public:
    explicit TextbookScreen(AppState& state, QWidget* parent = nullptr);
    ~TextbookScreen() override;

    // ---- View state (read by the page column and the tests)
    int aktuelleSeite() const override { return seite_; }
    double zoom() const { return zoom_; }
    QString werkzeug() const override { return werkzeug_; }
    bool textmarker() const override { return textmarker_; }
    bool radierer() const override { return radierer_; }
    bool geladen() const { return geladen_; }
    bool laedt() const { return laedt_; }
    std::optional<QString> fehlerText() const { return fehler_; }
    int seitenZahl() const override { return int(bilder_.size()); }
    const QList<double>& verhaeltnisse() const override { return masse_; }
    const QList<QByteArray>& bilder() const override { return bilder_; }
    std::optional<QString> pdfPfad() const { return pfad_; }
    int ladungen() const { return ladungen_; }
    std::optional<QString> verknuepfQuelle() const override { return verknuepfQuelle_; }
    const QSet<QString>& verborgeneTypen() const override { return verborgeneTypen_; }
    const QSet<QString>& verborgeneGewerke() const override { return verborgeneGewerke_; }
    StiftEntwurf& entwurf() override { return entwurf_; }
    int64_t hlFarbe() const override { return hlFarbe_; }
    double hlGroesse() const override { return hlGroesse_; }
    int64_t stiftFarbe() const override { return stiftFarbe_; }
    double stiftStaerke() const override { return stiftStaerke_; }
    void setHlFarbe(int64_t argb);
    void setHlGroesse(double groesse);
    // A pen colour or width switches the eraser off.
    void setStiftFarbe(int64_t argb);
    void setStiftStaerke(double staerke);
    // Which content shows: "laden", "fehler", "pdf", "text", "liste" or "leer".
    QString inhalt() const;
    SeitenSpalte* spalte() const { return spalte_; }
    QScrollArea* ansicht() const override { return scroll_; }
    RegiebuchListeAnsicht* liste() const { return liste_; }

    // ---- Actions
    void setWerkzeug(const QString& w) override;
    void setTextmarker(bool an);
    void setRadierer(bool an);
    // The zoom on the fitted page size, whole hundredths within these limits; the bar's
    // buttons step by kZoomSchritt, the wheel with Control by 0.1.
    static constexpr double kZoomMin = 0.5;
    static constexpr double kZoomMax = 1.3;
    static constexpr double kZoomSchritt = 0.15;
    void setZoom(double z);
    void _goToPage(int seite);
    // The modal dialog that goes to a page counted from 1 (deletes itself on closing).
    QDialog* _showPageJumpDialog();
    SeitenChips* seitenChips() const { return chips_; }
    void verknuepfenAbbrechen() override;
    void setVerknuepfQuelle(const std::optional<QString>& markeId) override;
    // The count of marks placed by "every cue of this scene", as the notice tells it.
    void _alleCuesLegen();

    // Where the picked PDF comes from; replaceable in tests (none: cancelled).
    using PdfWahl = std::function<void(QWidget* eltern, std::function<void(std::optional<QString>)> fertig)>;
    void setPdfWahl(PdfWahl wahl) { pdfWahl_ = std::move(wahl); }
    void _pickPdf();
    // Asks first; removing keeps the pages when the state reports an error.
    void _pdfEntfernen();
    void _confirmClearPdf();

    // The annotated prompt book as a PDF: asks for the target, composes the pages off the
    // window's thread and writes through a temporary file. While it runs the number of
    // the page being composed (0 before the first); nothing when no export runs.
    void _exportAnnotatedPdf();
    std::optional<int> ausgabeStand() const { return ausgabeStand_; }
    // The last message of an export and whether it was a full success.
    QString exportMeldung() const { return exportMeldung_; }

    // The cast dialog, given the jump to a role's first entrance; installed by the cast
    // screens. Without one the button does nothing.
    using BesetzungsDialog = std::function<void(QWidget* eltern, AppState& state, std::function<void(const QString& roleId)> zurRolle)>;
    static void setBesetzungsDialog(BesetzungsDialog d);
    void _besetzungZeigen() override;

    // Row width for an available width and height; updates the page height estimate.
    double _regiebuchZeilenBreite(double breite, double hoehe);
    int _seitenFenster() const override;
    double seitenHoeheSchaetzung() const { return hoeheSchaetzung_; }

    // The margin-column and cue-column widths at the current settings.
    double notizBreite() const override;
    double cueSpalteBreite() const override;
    bool aussen() const override;

    AppState& state() override { return state_; }

signals:
    void seiteGewechselt(int seite);
    void exportFertig(bool erfolg);

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void toolbarBauen(QWidget* leiste);
    void seitenLeisteBauen(QWidget* leiste);
    void _initContent();
    void _renderPdf(const QString& pfad);
    void _seiteFertig(const SeiteFertig& f);
    void _onScroll();
    void _aufgeschlagen(int seite);
    void _scrollToMarker(const QString& ziel);
    void layoutNeu();
    void leistenAuffrischen();
    void chipsAuffrischen();
    void texteSetzen();

    AppState& state_;
    // View state.
    int seite_ = 0;
    // While the page bar moves the view to a page: the scroll it causes names no page.
    bool springt_ = false;
    QVariantAnimation* blaettern_ = nullptr;  // the slide to the page gone to
    double zoom_ = 1.0;
    double hoeheSchaetzung_ = 600;
    QList<QByteArray> bilder_;
    QList<double> masse_;
    std::optional<QString> pfad_;
    bool geladen_ = false;
    bool laedt_ = false;
    std::optional<QString> fehler_;
    // The production and PDF name whose load failed: not tried again until either
    // changes or a new PDF is picked.
    std::optional<QString> fehlerSchluessel_;
    std::optional<QString> gemerkteProduktion_, gemerktesPdf_;
    bool pruefungLaeuft_ = false;
    int generation_ = 0;
    int ladungen_ = 0;
    std::optional<QString> verknuepfQuelle_;
    bool textmarker_ = false;
    bool radierer_ = false;
    QString werkzeug_ = QStringLiteral("none");
    QSet<QString> verborgeneTypen_, verborgeneGewerke_;
    int64_t hlFarbe_ = 0x55FFEB3B;
    double hlGroesse_ = 0.025;
    int64_t stiftFarbe_ = 0xFF1A1A18;
    double stiftStaerke_ = 0.0035;
    StiftEntwurf entwurf_;
    PdfWahl pdfWahl_;
    std::optional<int> ausgabeStand_;
    QString exportMeldung_;

    // Widgets.
    QWidget* toolbar_ = nullptr;
    QWidget* band_ = nullptr;
    QLabel* bandText_ = nullptr;
    QLabel* bandPunkt_ = nullptr;
    QWidget* ohneSeite_ = nullptr;
    QLabel* ohneSeiteText_ = nullptr;
    QLabel* meldung_ = nullptr;
    QStackedWidget* stapel_ = nullptr;
    QLabel* ladeText_ = nullptr;
    QLabel* fehlerLabel_ = nullptr;
    QWidget* pdfSeite_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    SeitenSpalte* spalte_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    RegiebuchListeAnsicht* liste_ = nullptr;
    QWidget* leer_ = nullptr;
    QToolButton* zurueck_ = nullptr;
    QToolButton* vor_ = nullptr;
    QPushButton* seitenKnopf_ = nullptr;
    QToolButton* zoomText_ = nullptr;
    QToolButton* zoomMinus_ = nullptr;
    QToolButton* zoomPlus_ = nullptr;
    QLabel* chipsIcon_ = nullptr;
    SeitenChips* chips_ = nullptr;
    QWidget* chipsLuecke_ = nullptr;
    QHash<QString, QToolButton*> werkzeugKnoepfe_;
    QToolButton* markerKnopf_ = nullptr;
    QToolButton* radiererKnopf_ = nullptr;
    QToolButton* layoutKnopf_ = nullptr;
    QToolButton* ladenKnopf_ = nullptr;
    QToolButton* entfernenKnopf_ = nullptr;
    QToolButton* alleKnopf_ = nullptr;
    QToolButton* besetzungKnopf_ = nullptr;
    QToolButton* exportKnopf_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* stiftOptionen_ = nullptr;
    QWidget* hlOptionen_ = nullptr;
    QList<QToolButton*> stiftFarbKnoepfe_, hlFarbKnoepfe_;
    QToolButton* feinKnopf_ = nullptr;
    QToolButton* kraeftigKnopf_ = nullptr;
    QSlider* hlRegler_ = nullptr;
    QSlider* skalaRegler_ = nullptr;
    QLabel* skalaText_ = nullptr;
};

}  // namespace kulisso
