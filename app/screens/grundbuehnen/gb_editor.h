#pragma once
// The ground-plan editor: top bar, tool sidebar, canvas, right column (properties and
// layers) and status bar around one `GBEditorState`.
//
// The editor keeps the plan's id and looks the plan up at every use: an undo, a live
// session or a production switch replace the plan objects, and a plan that is gone
// leaves the editor doing nothing until the tab shows the library. The canvas repaints
// on every pointer step; the panels follow the notices of the state and the editor's
// own changes, never a pointer move. Imports read, render, decode and shrink off the
// user-interface thread and check that the editor still exists when they come back.

#include "providers/geteilt/eingabe_lauf.h"
#include "screens/grundbuehnen/gb_editor_basis.h"
#include "screens/grundbuehnen/gb_editor_teile.h"
#include "views/stand_ansicht.h"

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QSlider;
class QComboBox;

namespace kulisso {

class AppLocalizations;
class AppState;
struct GBEditorBild;
class GbCanvas;
class GbEigenschaften;
class GbEbenen;
class GbWerkzeuge;

class GBEditor : public StandAnsicht, public GbSteuerung {
    Q_OBJECT
public:
    GBEditor(AppState& state, const QString& planId, std::function<void()> onBack, QWidget* parent = nullptr);
    ~GBEditor() override;

    const QString& planId() const override { return planId_; }
    Grundbuehne* plan() const override;
    GBEditorState& zustand() override { return z_; }
    AppState& state() override { return state_; }
    GbCanvas* canvas() const { return canvas_; }
    std::optional<QRectF> box() const override;
    QWidget* ansicht() override { return this; }

    void auffrischen() override;

    // Operations with dialogs (named as the other Parts name them).
    void _undo();
    void _redo();
    void _confirmClear();
    void _showAudiencePlacement();
    void _showTheaterLibrary() override;
    void _showFontSizePicker() override;
    void _pickColor(const QString& titel, const QColor& aktuell, std::function<void(const QColor&)> onPick) override;
    void _promptNewLayer() override;
    void _confirmDeleteLayer(const QString& layerId) override;
    void _massFragen();
    void _importImage();
    void _importPdf();
    void _showContextMenu(QPointF window);
    void _openInlineText(QPointF pos, const QString& editId, const QString& text) override;
    void _commitInlineText();
    void _cancelInlineText();
    void folge(const GbFolge& f);

    // The picture of an image element decoded off the thread, for the elements that miss one.
    void _decodeImages();

    // The seam of the picture import's and the PDF import's page dialog for tests:
    // the page dialog's answer (page, scale) or none, given the page count.
    using PdfSeiteWahl = std::function<std::optional<std::pair<int, double>>(int seiten)>;
    static void setPdfSeiteWahl(PdfSeiteWahl wahl);

    // What the editor's own dialogs parse (pure, for tests).
    static std::pair<int, double> pdfSeiteLesen(const QString& seite, const QString& massstab, int seiten,
                                                const AppLocalizations& l);
    // The render size of a PDF page of w × h points: twice its size, under ~40 Mpx.
    static QSize pdfRenderGroesse(double w, double h);

signals:
    // A picture or PDF import ended (added or refused); for tests.
    void importFertig();

protected:
    void aufbauen() override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class GbCanvas;
    QWidget* _buildTopBar();
    QWidget* _buildStatusBar();
    void topBarAuffrischen();
    void statusAuffrischen();
    void inlineAuffrischen();
    void _pdfEinsetzen(const QByteArray& png, double massstab, double w, double h);
    void _pdfFehler(const QString& text);

    AppState& state_;
    QString planId_;
    std::function<void()> onBack_;
    GBEditorState z_;

    QLineEdit* name_ = nullptr;
    QToolButton *undo_ = nullptr, *redo_ = nullptr, *dup_ = nullptr, *del_ = nullptr, *group_ = nullptr,
                *ungroup_ = nullptr, *raster_ = nullptr, *zoomProzent_ = nullptr, *pdf_ = nullptr,
                *pdfWeg_ = nullptr, *drehen_ = nullptr, *format_ = nullptr, *mass_ = nullptr;
    GbWerkzeuge* werkzeuge_ = nullptr;
    GbCanvas* canvas_ = nullptr;
    QPlainTextEdit* inline_ = nullptr;
    int inlineRunde_ = -1;
    // The inline text's typing, from the field's focus to the text taken over or given up.
    EingabeLauf inlineLauf_;
    QWidget* rechts_ = nullptr;
    GbEigenschaften* eigenschaften_ = nullptr;
    GbEbenen* ebenen_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* statusHinweis_ = nullptr;
    QLabel* statusAuswahl_ = nullptr;
    QLabel* statusZahl_ = nullptr;
};

// The painted canvas: the area's background, the plan box at the plan's ratio, the
// pointer, wheel, gesture and touch events handed to the editor's steps.
class GbCanvas : public QWidget {
    Q_OBJECT
public:
    explicit GbCanvas(GBEditor& editor, QWidget* parent = nullptr);
    // The plan box inside the canvas; none while the canvas has no size.
    std::optional<QRectF> box() const;
    int malZaehler() const { return gemalt_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

private:
    void druck(QPointF pos, Qt::MouseButtons b, Qt::KeyboardModifiers m, int pointer, bool touch);
    void bewegung(QPointF pos, Qt::KeyboardModifiers m, int pointer, bool touch);
    void loslassen(QPointF pos, int pointer, bool touch);
    // While elements are moved, a move repaints only the region they (with their
    // handles and the guides) leave and enter: the plan under them comes from a picture
    // kept from the move's first paint, the elements from the first moved one on are
    // drawn over it where they meet that region.
    int ersterBewegter(const Grundbuehne& plan) const;  // -1: nothing moves
    QRegion bewegteFlaeche(const Grundbuehne& plan, const QRectF& box) const;
    bool unterlageBereit(const Grundbuehne& plan, const QRectF& box, const GBEditorBild& bild, int erster);
    QPixmap unterlage_;
    QString unterlageFuer_;
    QRegion letzteFlaeche_;
    GBEditor& ed_;
    int gemalt_ = 0;
    bool leertaste_ = false;
    bool innen_ = false;  // the mouse press went to the plan box
    friend class GBEditor;
};

}  // namespace kulisso
