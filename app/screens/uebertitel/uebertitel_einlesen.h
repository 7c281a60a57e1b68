#pragma once
// The import view of the surtitle screen: surtitles of the current production read in
// from a libretto PDF, a text file with finished titles, or pasted text.
//
// The chosen source's text lands in one editable field; 250 ms after its last change
// the reader computes a preview result, whose findings, rules and title count the
// right-hand panel shows. "Übertitel anlegen" computes a fresh result, asks whether to
// replace or append when the production already has titles, hands it to the state and
// emits `angelegt`.
//
// A PDF's text comes from the host's PDF text service, page by page with progress and
// cancel; its page preview is rendered with Qt Pdf on a worker thread, 1000 pixels wide
// on white. Text files are read by the document reading, off the user-interface thread.
// Every result that arrives after a wait is dropped when the view is gone, and preview
// images of an older document are dropped by their generation.
//
// Lifetime: one view per visit of the import view. The host makes a fresh one each time
// the import view is shown and deletes it when another view takes its place; deleting it
// cancels a PDF reading under way.

#include "utils/uebertitel/einlesen_typen.h"
#include "utils/uebertitel/lage.h"
#include "services/uebertitel/pdf_text.h"
#include "views/stand_ansicht.h"

#include <QByteArray>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGraphicsOpacityEffect;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace kulisso {

class AppState;
class _EinleseVorschau;
struct _PdfVorschauDokument;

// One of the three source cards: title, subtitle, marked when chosen; a tap chooses it.
class _QuellenKarte : public QFrame {
    Q_OBJECT
public:
    _QuellenKarte(EinleseQuelle quelle, std::function<void()> tap, QWidget* parent);
    void setze(const QString& titel, const QString& unter, bool gewaehlt);
    EinleseQuelle quelle() const { return m_quelle; }
    bool gewaehlt() const { return m_gewaehlt; }
    QString titel() const;
    void tippen();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    EinleseQuelle m_quelle;
    std::function<void()> m_tap;
    QLabel* m_titel;
    QLabel* m_unter;
    bool m_gewaehlt = false;
};

// The small number field of a limit: digits only; takes its text over when submitted or
// when it loses the focus, and shows a new value from outside only while unfocused.
class _RegelZahlFeld : public QLineEdit {
    Q_OBJECT
public:
    _RegelZahlFeld(int wert, std::function<void(int)> neu, QWidget* parent = nullptr);
    void setWert(int wert);
    int wert() const { return m_wert; }
    void _uebernehmen();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    int m_wert;
    std::function<void(int)> m_neu;
};

// "Die Produktion hat schon n Übertitel.": Cancel, Append or Replace. Opened without
// blocking; `beantwortet` comes only for Append (false) and Replace (true).
class _ErsetzenFrage : public QDialog {
    Q_OBJECT
public:
    _ErsetzenFrage(int anzahl, QWidget* parent);
    QLabel* text() const { return m_text; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }
    QPushButton* anfuegenKnopf() const { return m_anfuegen; }
    QPushButton* ersetzenKnopf() const { return m_ersetzen; }

signals:
    void beantwortet(bool ersetzen);

private:
    QLabel* m_text;
    QPushButton* m_abbrechen;
    QPushButton* m_anfuegen;
    QPushButton* m_ersetzen;
};

class UebertitelEinlesen : public StandAnsicht {
    Q_OBJECT
public:
    enum class _Fehler { keinText, ohneDienst, lesen, pdfZuGross, dokumentKaputt, dokumentUnbekannt, dokumentZuGross };

    explicit UebertitelEinlesen(AppState& state, QWidget* parent = nullptr);
    ~UebertitelEinlesen() override;

    // The PDF text client (the process's one unless a test gives its own).
    void setzePdfLeser(PdfTextLeser& leser) { m_leser = &leser; }

    // ---- State (read by the tests)
    EinleseQuelle _quelle = EinleseQuelle::textbuch;
    bool _rollenwechsel = true;
    bool _leerZwischenNummern = true;
    EinleseSprache _ersteSprache = EinleseSprache::de;
    std::optional<EinleseSprache> _zweiteSprache;
    bool _textZeigen = false;
    QString _dokumentName;
    std::optional<QByteArray> _pdf;
    QString _pdfName;
    int _seitenzahl = 0;
    std::optional<PdfLesung> _lesung;
    std::optional<LageLesung> _lage;
    bool _liest = false;
    int _fortschrittSeite = 0;
    int _fortschrittBis = 0;
    std::optional<QString> _lesungId;
    std::optional<_Fehler> _fehler;
    std::optional<QImage> _vorschauBild;
    double _vorschauFormat = 0.72;
    int _vorschauSeite = 1;
    int _vorschauStand = 0;
    std::optional<EinleseErgebnis> _ergebnis;

    // ---- Operations
    void _quelleWaehlen(EinleseQuelle quelle);
    void _dokumentWaehlen();
    // Reads the text file at `pfad` (what `_dokumentWaehlen` does after the picker).
    void _dokumentLesen(const QString& pfad);
    void _pdfWaehlen();
    // Takes the PDF bytes of a file named `name` (what `_pdfWaehlen` does once the file
    // is read): opens the preview, then reads the text.
    void _pdfNehmen(const QByteArray& bytes, const QString& name);
    void _vorschauOeffnen(const QByteArray& bytes, std::function<void()> danach = {});
    void _vorschauZeichnen(int seite);
    void _lesen();
    void _abbrechen();
    // The text of pages, each under its page mark.
    QString _textAusSeiten(const QList<EinleseSeite>& seiten) const;
    // The pages the reader gets, taken from the text field.
    QList<EinleseSeite> _seiten() const;
    void _spaeterRechnen();
    std::optional<EinleseErgebnis> _berechnen() const;
    void _anlegen();
    void _ersteSpracheWaehlen(EinleseSprache sprache);
    void _zweiteSpracheWaehlen(std::optional<EinleseSprache> sprache);
    // Whether the text field's text looks like a block document.
    bool _siehtAusWieBloecke() const;
    // The text of an error as shown.
    QString _fehlerText(_Fehler f) const;
    // Runs the reader on the text with the view's settings and the production's limits
    // and roles; `neueId` names each title made.
    EinleseErgebnis _einlesen(const std::function<QString()>& neueId) const;

    // ---- Parts (for the tests and the host)
    QPlainTextEdit* textFeld() const { return m_text; }
    QList<_QuellenKarte*> quellenKarten() const { return m_karten; }
    // Whether the source cards stand side by side.
    bool kartenNebeneinander() const;
    QPushButton* dateiKnopf() const { return m_dateiKnopf; }
    QPushButton* andereDateiKnopf() const { return m_andereDatei; }
    QPushButton* pdfKnopf() const { return m_pdfKnopf; }
    QPushButton* neuLesenKnopf() const { return m_neuLesen; }
    QPushButton* anderePdfKnopf() const { return m_anderePdf; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }
    QPushButton* anlegenKnopf() const { return m_anlegen; }
    QLabel* fortschrittText() const { return m_fortschrittText; }
    QProgressBar* fortschrittBalken() const { return m_balken; }
    QLabel* pdfStatus() const { return m_pdfStatus; }
    QLabel* pdfFehler() const { return m_pdfFehler; }
    QLabel* dokumentFehler() const { return m_dokFehler; }
    QLabel* gelesenText() const { return m_gelesen; }
    QLabel* zusammenfassung() const { return m_summe; }
    QLabel* sprachWarnung() const { return m_sprachWarnung; }
    QWidget* sprachZeile() const { return m_sprachZeile; }
    QComboBox* ersteSpracheWahl() const { return m_erste; }
    QComboBox* zweiteSpracheWahl() const { return m_zweite; }
    _RegelZahlFeld* zeichenFeld() const { return m_zeichen; }
    _RegelZahlFeld* zeilenFeld() const { return m_zeilen; }
    QWidget* schalterZeile() const { return m_schalterZeile; }
    QCheckBox* rollenwechselSchalter() const { return m_rollenwechselSchalter; }
    QCheckBox* leerSchalter() const { return m_leerSchalter; }
    QCheckBox* textZeigenSchalter() const { return m_textZeigenSchalter; }
    QLineEdit* vonFeld() const { return m_von; }
    QLineEdit* bisFeld() const { return m_bis; }
    _EinleseVorschau* vorschau() const { return m_vorschau; }
    // The findings as shown: per row the text, the detail and the tag's label.
    QList<QStringList> fundZeilen() const;
    QLabel* fundHinweis() const { return m_fundHinweis; }
    // How often a preview result was computed.
    int rechnungen() const { return m_rechnungen; }
    // Whether a computation is scheduled and not yet run.
    bool rechnenAusstehend() const;

signals:
    // Titles were created; true when any of them has second-language lines.
    void angelegt(bool zweiteSprache);

protected:
    void aufbauen() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void quellenBauen(QWidget* panel, QVBoxLayout* spalte);
    void pdfPanelBauen();
    void ergebnisBauen(QWidget* panel, QVBoxLayout* spalte);
    void fundeBauen();
    void textSetzen(const QString& text);
    void textPlatzieren();
    PdfTextLeser& leser() const;
    QString ue(const QString& de, const QString& en) const;

    AppState& m_state;
    PdfTextLeser* m_leser = nullptr;
    // The preview document, opened and rendered on the preview's worker thread.
    std::shared_ptr<_PdfVorschauDokument> m_vorschauDok;
    QTimer* m_rechnenTimer = nullptr;
    int m_rechnungen = 0;
    int m_ergebnisStand = 0;
    QString m_fundeStand;
    bool m_bloecke = false;  // the text looked like a block document at the last computation
    QString m_pdfStatusVoll;
    QString m_sprachStand;
    int m_balkenDunkel = -1;
    QList<QStringList> m_fundTexte;

    QPlainTextEdit* m_text = nullptr;
    QList<_QuellenKarte*> m_karten;
    QBoxLayout* m_kartenReihe = nullptr;
    QWidget* m_quellenPanel = nullptr;
    QStackedWidget* m_bereich = nullptr;
    QWidget* m_textSeite = nullptr;
    QWidget* m_dokLeer = nullptr;
    QWidget* m_dokSeite = nullptr;
    QWidget* m_pdfLeer = nullptr;
    QWidget* m_pdfSeite = nullptr;
    QVBoxLayout* m_textPlatz = nullptr;
    QVBoxLayout* m_dokPlatz = nullptr;
    QStackedWidget* m_pdfHaupt = nullptr;
    QVBoxLayout* m_pdfTextPlatz = nullptr;
    _EinleseVorschau* m_vorschau = nullptr;
    QPushButton* m_dateiKnopf = nullptr;
    QPushButton* m_andereDatei = nullptr;
    QPushButton* m_pdfKnopf = nullptr;
    QPushButton* m_neuLesen = nullptr;
    QPushButton* m_anderePdf = nullptr;
    QPushButton* m_abbrechen = nullptr;
    QPushButton* m_anlegen = nullptr;
    QLabel* m_fortschrittText = nullptr;
    QProgressBar* m_balken = nullptr;
    QWidget* m_fortschrittZeile = nullptr;
    QLabel* m_pdfStatus = nullptr;
    QLabel* m_pdfFehler = nullptr;
    QLabel* m_dokFehler = nullptr;
    QLabel* m_gelesen = nullptr;
    QLabel* m_summe = nullptr;
    QLabel* m_sprachWarnung = nullptr;
    QWidget* m_sprachZeile = nullptr;
    QComboBox* m_erste = nullptr;
    QComboBox* m_zweite = nullptr;
    _RegelZahlFeld* m_zeichen = nullptr;
    _RegelZahlFeld* m_zeilen = nullptr;
    QWidget* m_schalterZeile = nullptr;
    QCheckBox* m_rollenwechselSchalter = nullptr;
    QCheckBox* m_leerSchalter = nullptr;
    QCheckBox* m_textZeigenSchalter = nullptr;
    QLineEdit* m_von = nullptr;
    QLineEdit* m_bis = nullptr;
    QWidget* m_fundListe = nullptr;
    QVBoxLayout* m_fundLayout = nullptr;
    QLabel* m_fundHinweis = nullptr;
    QList<QWidget*> m_fundWidgets;
    QList<QLabel*> m_kopfLabels;
    QLabel* m_dokHilfe = nullptr;
    QLabel* m_dokLeerFehler = nullptr;
    QLabel* m_pdfHilfe = nullptr;
    QLabel* m_pdfLeerFehler = nullptr;
    QLabel* m_vonLabel = nullptr;
    QLabel* m_bisLabel = nullptr;
    QLabel* m_sprachenLabel = nullptr;
    QLabel* m_darunterLabel = nullptr;
    QLabel* m_zeichenLabel = nullptr;
    QLabel* m_zeilenLabel = nullptr;
    QGraphicsOpacityEffect* m_anlegenDeckkraft = nullptr;
};

}  // namespace kulisso
