#pragma once
// How department pages, their PDF documents and the boards enter the department tab.
//
// The department screen knows no page class. A department page registers once under
// its department key with a factory; a document registers its saver under the routing
// key of the screen's PDF button; the custom-modules board and the whiteboard register
// a factory under their mode ("module", "tafel"). Until something registers, the
// screen shows a placeholder page for the key and disables the PDF button for a
// routing key without a saver. Every registration is made on the GUI thread before the
// first screen is built (`gewerkEingebautAnmelden`); a later one replaces an earlier
// one under the same key and is taken up by the next build.
//
// A page gets the frame's change-notifying view value of its department, or none when
// it is shown elsewhere (a whiteboard card). Without one it keeps its own choice from
// the same first view and registers no tour anchors on its view buttons.

#include <QColor>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace kulisso {

class AppState;
class TafelSteuerung;

// ---- View value --------------------------------------------------------------------------

// The view chosen on a department page ("scheinwerfer", "tische" …). Setting a new value
// emits `geaendert`; setting the same one does nothing.
class AnsichtWert : public QObject {
    Q_OBJECT
public:
    // `vomRahmen`: the department screen's own value (pages given one register their
    // view buttons' tour anchors).
    explicit AnsichtWert(QString start, bool vomRahmen = false, QObject* parent = nullptr);

    const QString& wert() const { return wert_; }
    const QString& start() const { return start_; }
    bool vomRahmen() const { return vomRahmen_; }
    void setWert(const QString& wert);

    // The frame's value when given, else a new one of the page's own starting at `start`
    // and owned by `besitzer`.
    static AnsichtWert* oderEigener(AnsichtWert* vomRahmen, const QString& start, QObject* besitzer);

signals:
    void geaendert(const QString& wert);

private:
    QString wert_;
    QString start_;
    bool vomRahmen_;
};

// ---- View buttons ------------------------------------------------------------------------

// One button of a page's view switch.
struct AnsichtKnopf {
    QString ansicht;     // the view key it sets
    QString de, en;      // its label
    QString schluessel;  // its object name (identity key)
    QString anker;       // tour anchor name; empty: none
};

// The row of view buttons of a department page: one button per record, in order, in the
// department's colour. A click sets the view value; the row follows the value.
class AnsichtKnoepfe : public QWidget {
    Q_OBJECT
public:
    AnsichtKnoepfe(const QString& gewerk, AnsichtWert& wert, QList<AnsichtKnopf> knoepfe, QWidget* parent = nullptr);
    ~AnsichtKnoepfe() override;
    // A new label for a button (counts behind it); unknown keys are ignored.
    void beschriften(const QString& ansicht, const QString& de, const QString& en);
    // The button of a view; null for a key without one.
    QWidget* knopf(const QString& ansicht) const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void auffrischen();
    class Umsetzung;
    Umsetzung* u_;
};

// The view buttons of a page (inset 18 left and right, 10 from the top; scrolls sideways
// when it does not fit). Tour anchors only on the frame's view value.
AnsichtKnoepfe* _ansichtKnoepfe(const QString& gewerk, AnsichtWert& wert, QList<AnsichtKnopf> knoepfe,
                                QWidget* parent = nullptr);

// ---- Registration ------------------------------------------------------------------------

// A department page: the application state and the view value (null: its own). Owned by
// `parent`.
using SeitenFabrik = std::function<QWidget*(AppState& state, AnsichtWert* ansicht, QWidget* parent)>;
// A saver: writes the document of its routing key for the current production and offers
// it for saving through `gewerkPdfAblegen`; returns at once, never throws.
using PdfSpeicherer = std::function<void(QWidget* kontext, AppState& state)>;
// A board ("module": the custom modules; "tafel": the whiteboard, which attaches its PDF
// export to `steuerung`).
using BrettFabrik = std::function<QWidget*(AppState& state, const QString& gewerk, const QColor& farbe,
                                           TafelSteuerung& steuerung, QWidget* parent)>;

void gewerkSeiteAnmelden(const QString& gewerk, SeitenFabrik fabrik);
void gewerkPdfAnmelden(const QString& ziel, PdfSpeicherer speicherer);
void gewerkBrettAnmelden(const QString& modus, BrettFabrik fabrik);

// What is registered (empty functions when nothing is).
SeitenFabrik gewerkSeite(const QString& gewerk);
PdfSpeicherer gewerkPdf(const QString& ziel);
BrettFabrik gewerkBrett(const QString& modus);

// Registers the pages, savers and boards the program brings; once per process, later
// calls do nothing.
void gewerkEingebautAnmelden();

// ---- The export flow ---------------------------------------------------------------------

// The suggested name of a department PDF: `praefix` followed by `produktion` with every
// blank as "_", made a name every file system takes (a "/" in a production's or a
// custom department's name must not become a folder), then ".pdf".
QString gewerkPdfDateiname(const QString& praefix, const QString& produktion = {});

// The one way a department document is saved: waits for `dokument` (built off the GUI
// thread from data taken on it), offers the save dialog with `vorschlag` and
// `dialogTitel`, writes the file and shows "PDF gespeichert: " and the file name; any
// failure shows "PDF-Export fehlgeschlagen: " and the error. A cancelled dialog says
// nothing. Nothing happens once `kontext` is gone.
// `erfolgDe` / `erfolgEn` replace "PDF gespeichert: " / "PDF saved: " before the file
// name when given (the whiteboard says "Als PDF ausgeben: ").
void gewerkPdfAblegen(QWidget* kontext, QFuture<QByteArray> dokument, const QString& vorschlag,
                      const QString& dialogTitel, const QString& erfolgDe = {}, const QString& erfolgEn = {});
// The failure notice of an export that failed before its document.
void gewerkPdfFehler(QWidget* kontext, const QString& fehler);

}  // namespace kulisso
