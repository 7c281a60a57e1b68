#pragma once
// The column of prompt-book pages as one painted widget: for each page row the cue
// column, the page (picture, highlights, strikes, pen strokes, marks layer) and the
// margin column with its notes. Paints and hit-tests only the rows that meet the
// visible area; rows far from the current page are blank of their full height. A paint
// never decodes: a page whose picture is not decoded at the shown width yet shows the
// one at another width scaled, or its placeholder, until the column's decoder has it.
//
// Pointer input goes by the chosen tool: pen, strike and highlighter draw; without a
// tool a mark's point handle drags its link group (Shift: the point alone), a tap on a
// mark offers its actions, a tap on the page the placement dialog. A drag changes
// nothing in the production until it is released; a drag that ends without a release
// (grab lost, touch cancelled, Escape) leaves the production as it was.

#include "models/scene.h"
#include "models/textbook.h"
#include "providers/geteilt/eingabe_lauf.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStaticText>
#include <QStringList>
#include <QWidget>

#include <optional>

class QTimer;
class QPlainTextEdit;

namespace kulisso {

class TextbookSteuerung;
class AppState;
class SeitenDekodierer;

class SeitenSpalte : public QWidget {
    Q_OBJECT
public:
    struct Gruppe {
        QList<TextbookMarker> marken;
        QRectF griff;     // point handle
        QRectF schild;    // label block in the cue column (empty in "frei")
        QPointF punkt;
        double linieY = 0;
        bool versetzt = false;
    };
    // A group with what its paint needs, computed once per page until something changes.
    struct Gemalt {
        Gruppe g;
        QList<QColor> farben;
        QRectF block;
        bool gerahmt = false;
        struct Feld {
            QRectF rect;
            QColor farbe;
            QString text;
            QList<TextbookMarker> marken;  // the marks the label stands for
            QColor textFarbe;              // black or white by the label's colour
            // The text shaped once for the repaints: laying it out again for every
            // label on every paint is most of what a repaint of a full page costs.
            QStaticText gesetzt;
            double textOben = 0;  // its top, centred in the label as drawText would
        };
        QList<Feld> felder;
        // The leader line ("aussen"), computed with the rest.
        QPolygonF linie;
        QPen linienStift;
    };
    // What the marks of a page paint (computed once until something changes).
    const QList<Gemalt>& geometrie(int seite) const { return gemalt(seite); }

    explicit SeitenSpalte(TextbookSteuerung& screen, QWidget* parent = nullptr);
    ~SeitenSpalte() override;

    // The note being edited in place: stored 600 ms after the last key and when editing
    // ends (click elsewhere, Escape) or the column goes.
    static constexpr int kNotizPauseMs = 600;
    // A press this long on a single mark of the free layout asks to delete it.
    static constexpr int kLangDruckMs = 500;
    void notizBearbeiten(const QString& notizId);
    QPlainTextEdit* notizEditor() const { return notizEditor_; }
    void notizFertig();

    // Lays the rows out for a row width; the widget takes the column's size.
    void auslegen(double zeilenBreite);
    double zeilenBreite() const { return breite_; }
    double seitenBreite() const { return seitenBreite_; }
    // The page rectangle of row i in widget coordinates.
    QRectF seitenRechteck(int i) const;
    // The row under a widget y (nearest row), none without pages.
    std::optional<int> zeileBei(double y) const;
    // The widget point of a page fraction, and back.
    QPointF punktAuf(int seite, QPointF bruch) const;
    QPointF bruchAuf(int seite, QPointF punkt) const;
    // The point handle of the group led by a mark (32 × 32), for tests and hit tests.
    std::optional<QRectF> griffVon(const QString& markeId) const;
    // The label block of the group led by a mark in the cue column.
    std::optional<QRectF> schildVon(const QString& markeId) const;
    // The decoded page pictures: made off the window's thread at the width the pages
    // are shown at, the neighbours of the current page ahead of time. The pages in view
    // and within the window of the current page are kept, at most ten pictures and 128 MB.
    SeitenDekodierer& dekodierer() const { return *dekodierer_; }
    int bilderImSpeicher() const;
    // The size a page's picture is made for at the current layout (device pixels, the
    // width rounded up to 64); the picture of a page at that size is at hand.
    QSize bildGroesse(int seite) const;
    bool bildBereit(int seite) const;
    // Paints counted since start (for tests of the pen preview).
    int seitenGemalt() const { return gemalt_; }
    QString gezogeneMarke() const { return zugMarke_; }
    void zugAbbrechen();
    // The margin note of a page row at a widget point (its text block), none elsewhere.
    std::optional<QString> notizBei(QPointF pos) const;
    // Writes a note's text: only into the note of that id in the production it was
    // opened in; a note gone meanwhile (deleted here, elsewhere or by undo) stays gone.
    void notizSchreiben(const QString& produktionId, const QString& notizId, const QString& text);
    void bildErsetzt(int seite);
    // Another document's pages (or none): every decoded picture goes.
    void bilderNeu();
    // The current page moved: its picture is made at once, the window of kept pictures
    // follows, the neighbours are decoded ahead.
    void aufgeschlagen();

    // ---- Label hover: the actions and details of a label stay 350 ms after the
    // pointer leaves it. Keyed by the label's first mark.
    static constexpr int kHoverNachlaufMs = 350;
    std::optional<QString> hoverSchild() const { return hover_; }
    // The label rectangle of the label whose first mark is `markeId` (pages in view).
    std::optional<QRectF> feldVon(const QString& markeId) const;
    // The buttons of the hovered label: "loeschen", "link", "achtung", "standby".
    QHash<QString, QRectF> hoverKnoepfe() const;
    // The details panel of the hovered label, empty when it has nothing to show.
    QRectF hoverPanel() const;
    QStringList hoverPanelZeilen() const;
    // The grip of a margin note and the tip of its arrow.
    std::optional<QRectF> notizGriff(const QString& notizId) const;
    // ---- The margin column: its head ("kleiner", "groesser", "neu") and the controls
    // of each note ("pfeil", "griff", "loeschen", "koerper"), for pages in view.
    std::optional<QRectF> kopfKnopf(int seite, const QString& art) const;
    std::optional<QRectF> notizKnopf(const QString& notizId, const QString& art) const;
    // The colour of a note: its place among its page's notes, in the palette of eight.
    static QColor notizFarbe(qsizetype stelle);
    QColor notizFarbeVon(const QString& notizId) const;
    // The tooltip of what lies at a widget point (empty for none).
    QString tooltipBei(QPointF pos) const;
    std::optional<QPointF> pfeilSpitze(const QString& notizId) const;
    // The delete buttons shown while the mouse is over a strike or a highlight.
    QString hoverStrich() const { return hoverStrich_; }
    QString hoverHighlight() const { return hoverHighlight_; }
    // The mark whose point handle is under the mouse ("" for none).
    QString hoverGriff() const { return hoverGriff_; }
    std::optional<QRectF> loeschKnopfVon(const QString& strichOderHighlightId) const;

signals:
    // The hover report of a label: true when it becomes hovered, false when it stops.
    void schildHover(const QString& markeId, bool an);

public:
    // Drops the computed marks (the state, a filter or the layout changed).
    void vergessen();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    enum class Zug { Keiner, Stift, Strich, Marker, Marke, Radieren, Tippen, Notiz, Pfeil, StrichAnfang, StrichEnde, StrichSchieben, MarkerSchieben };
    struct FeldOrt {
        const Gemalt* gemalt = nullptr;
        const Gemalt::Feld* feld = nullptr;
        int seite = 0;
    };
    std::optional<FeldOrt> feldBei(QPointF pos) const;
    std::optional<FeldOrt> feldMitId(const QString& markeId) const;
    void hoverSetzen(const std::optional<QString>& id);
    void hoverPruefen(QPointF pos);
    void hoverMalen(QPainter& p);
    bool hoverKnopfGedrueckt(QPointF pos);
    const QList<Gemalt>& gemalt(int seite) const;
    QList<Gruppe> gruppenDerSeite(int seite) const;
    QList<Gruppe> gruppenBerechnen(int seite, const QHash<QString, const Cue*>& cues) const;
    void seiteMalen(QPainter& p, int i, bool nah);
    const QImage* bildFuer(int i);
    void nachbarnVorladen();
    bool istNah(int i) const;
    void druecken(QPointF pos, Qt::KeyboardModifiers mod, bool radiererSpitze);
    void ziehen(QPointF pos);
    void loslassen(QPointF pos);
    void radierenBis(int seite, QPointF bruch);
    void tippen(int seite, QPointF bruch, QPointF pos);
    void platzierDialog(int seite, QPointF bruch);
    void notizMerken();
    bool eventFilter(QObject* o, QEvent* e) override;
    // The text area of a note's body, its whole card, the head row of a page's column.
    QRectF notizFeld(const TextbookNote& n) const;
    QRectF notizKarte(const TextbookNote& n) const;
    QRectF randSpalte(int seite) const;
    bool randGedrueckt(int seite, QPointF pos);
    void randMalen(QPainter& p, int seite, const QRectF& seitenRect);

    TextbookSteuerung& screen_;
    AppState& state_;
    double breite_ = 0;
    double seitenBreite_ = 50;
    double seitenX_ = 0;
    QList<double> oben_;   // top of each row
    QList<double> hoehe_;  // page height of each row
    SeitenDekodierer* dekodierer_ = nullptr;  // a child: waits for its decodes when the column goes
    bool vorladenGeplant_ = false;
    int gemalt_ = 0;
    mutable QHash<int, QList<Gemalt>> gemaltCache_;

    Zug zug_ = Zug::Keiner;
    int zugSeite_ = 0;
    QPointF zugStart_, zugJetzt_;  // page fractions
    QPointF zugStartPos_;
    QString zugMarke_;
    bool nurPunkt_ = false;
    bool nurSchild_ = false;
    bool zugMitX_ = true;
    double zugVersatz_ = 0;
    double schildStart_ = 0;
    // Moves the dragged group to the page and point under the pointer (only its height
    // without `mitX`), scrolling at the edges of the view.
    void _dragMarkerToGlobal(QPointF pos, bool mitX, double versatz);
    // Moves the point alone; the label keeps its height.
    void _punktVersetzen(QPointF pos);
    void _randScrollen(QPointF pos);
    // Moves the labels of the group alone by dy (page fractions).
    void _schildVersetzen(QPointF pos, double dy);
    double laufVersatz_ = 0;
    QList<TextbookMarker> zugGruppe_;
    std::optional<int> ablageSeite_;
    std::optional<QString> hover_;
    QTimer* hoverUhr_ = nullptr;
    QTimer* notizUhr_ = nullptr;
    QTimer* langDruck_ = nullptr;
    QPlainTextEdit* notizEditor_ = nullptr;
    // The typing of the note being edited, from its editor shown to its last save.
    EingabeLauf notizLauf_;
    QString editorNotiz_, editorProduktion_;
    // The margin note being dragged (its card or its arrow tip), as it stood at the start.
    std::optional<TextbookNote> zugNotiz_;
    std::optional<TextbookNote> zugNotizStart_;
    // The highlighter stroke being drawn (page fractions).
    QList<QPointF> pinsel_;
    // A strike or highlight being moved, as it is dragged; written on release only.
    std::optional<TextbookStrike> zugStrich_;
    std::optional<TextbookHighlight> zugHighlight_;
    // The strike or highlight under the mouse, which shows its delete button.
    QString hoverStrich_, hoverHighlight_;
    QString hoverGriff_;
    QRectF strichLoeschKnopf(const TextbookStrike& s) const;
    QRectF highlightLoeschKnopf(const TextbookHighlight& h) const;
    bool strichHoverPruefen(QPointF pos);
};

}  // namespace kulisso
