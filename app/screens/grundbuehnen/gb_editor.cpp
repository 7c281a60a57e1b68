/*
 * Puts one stage plan on screen for editing: a canvas between the tools and the side column, bars
 * above and below, and the dialogs that belong to them. Pointer, key and button input goes through
 * mitPlan to the shared editing state `z_`, which works on the plan. Pointer handlers hand back a
 * GbFolge, and folge carries out its focus, dialog, menu and refresh once the plan edit is over.
 * Afterwards auffrischen fills the parts from the plan and `z_` again. During a plain drag the
 * canvas keeps a picture of what lies below the first moved element and repaints just the regions
 * left and entered.
 */
#include "screens/grundbuehnen/gb_editor.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "models/tafel.h"
#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "screens/grundbuehnen/gb_editor_teile.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/grundbuehne/gb_painter.h"
#include "utils/grundbuehne/theater_shapes.h"
#include "views/dialoge/app_dialog.h"
#include "views/felder/eingabe_wache.h"
#include "views/text/einzeilig_label.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace EdOps = AppStateGrundbuehneOps;

namespace edIcon {
inline constexpr Icon arrow_back{0xe5c4};
inline constexpr Icon redo{0xe15a};
inline constexpr Icon group_work{0xe886};
inline constexpr Icon layers_clear{0xe53c};
inline constexpr Icon grid_on{0xe3ec};
inline constexpr Icon remove{0xe15b};
inline constexpr Icon zoom_out_map{0xe56b};
inline constexpr Icon image{0xe3f4};
inline constexpr Icon rotate_right{0xe41a};
inline constexpr Icon aspect_ratio{0xe85b};
inline constexpr Icon straighten{0xe41c};
inline constexpr Icon event_seat{0xe903};
}  // namespace edIcon

namespace {

// The style sheets further down spell the same colour out, as #185FA5 and as rgba(24,95,165,...),
// so a change here has to be made there too.
const QColor edAkzent = QColor::fromRgba(0xFF185FA5);

// The inline text field: no border of its own, the plan showing through, and the
// editor's dashed frame painted around the text.
class InlineTextFeld : public QPlainTextEdit {
public:
    explicit InlineTextFeld(QWidget* parent) : QPlainTextEdit(parent) {
        setFrameShape(QFrame::NoFrame);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        setPalette(pal);
        // The viewport paints its own background apart from the palette of the field; without this
        // the plan under the text would be covered.
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPlainTextEdit::paintEvent(e);
        QPainter p(viewport());
        // Painted after the text and one smaller than the viewport both ways, so the right and
        // bottom lines stay inside it: a viewport of 120 x 40 gets a box of 119 x 39.
        DashedBoxPainter(edAkzent).paint(p, QSizeF(viewport()->size()) - QSizeF(1, 1));
    }
};

// Picks the German or the English text by the localization found for `kontext`. Both are read as
// UTF-8, which the umlauts and quotation marks need. Texts set in the refresh methods are picked
// anew at each refresh, those of a dialog once, when it is built.
QString edW(const QWidget* kontext, const char* de, const char* en) {
    return AppLocalizations::of(kontext).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// A plain modal dialog that deletes itself when closed; the caller fills its layout.
QDialog* edDialogRahmen(QWidget* eltern, const QString& titel, const QString& name) {
    auto* d = new QDialog(eltern);
    d->setObjectName(name);
    // Closing deletes the dialog through the event loop and not on the spot, so a handler may
    // close it first and then go on with its work, as the seat and shape buttons do.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titel);
    d->setModal(true);
    auto* l = new QVBoxLayout(d);
    auto* t = new QLabel(titel, d);
    QFont f = t->font();
    f.setPointSizeF(14);
    f.setWeight(QFont::DemiBold);
    t->setFont(f);
    // _showTheaterLibrary finds the label by this name to move it into its own header row.
    t->setObjectName(QStringLiteral("titel"));
    l->addWidget(t);
    return d;
}

}  // namespace

// ---- The editor --------------------------------------------------------------------

GBEditor::GBEditor(AppState& state, const QString& planId, std::function<void()> onBack, QWidget* parent)
    : StandAnsicht(parent), state_(state), planId_(planId), onBack_(std::move(onBack)) {
    setObjectName(QStringLiteral("gb-editor"));
    setFocusPolicy(Qt::StrongFocus);
    // The plan's first layer starts as the active one; a plan without layers starts on the id
    // `l1`.
    if (Grundbuehne* p = plan()) z_._activeLayerId = p->layers.isEmpty() ? QStringLiteral("l1") : p->layers.first().id;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(_buildTopBar());
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(0);
    werkzeuge_ = new GbWerkzeuge(*this, this);
    zeile->addWidget(werkzeuge_);
    canvas_ = new GbCanvas(*this, this);
    zeile->addWidget(canvas_, 1);
    rechts_ = new QWidget(this);
    rechts_->setObjectName(QStringLiteral("gb-rechts"));
    rechts_->setFixedWidth(170);
    auto* rl = new QVBoxLayout(rechts_);
    rl->setContentsMargins(1, 0, 0, 0);
    rl->setSpacing(0);
    eigenschaften_ = new GbEigenschaften(*this, rechts_);
    rl->addWidget(eigenschaften_);
    ebenen_ = new GbEbenen(*this, rechts_);
    rl->addWidget(ebenen_, 1);
    zeile->addWidget(rechts_);
    root->addLayout(zeile, 1);
    root->addWidget(_buildStatusBar());

    // A child of the canvas, so the rectangle worked out from box() in inlineAuffrischen can be
    // used as its geometry without a further conversion.
    inline_ = new InlineTextFeld(canvas_);
    inline_->setObjectName(QStringLiteral("gb-inline"));
    inline_->setCursorWidth(2);
    inline_->hide();
    inline_->installEventFilter(this);

    // Comes last: auffrischen uses the bars, the side parts and the inline field without testing
    // them for null, so they have to exist before the first notice is followed.
    folgen(&state_, &AppState::changed,
           quint32(Aenderung::Produktion | Aenderung::Auswahl | Aenderung::Einstellungen));
}

GBEditor::~GBEditor() {
    // The decoded pictures go with the editor; both stacks are forgotten.
    z_._images.clear();
}

// Looks the plan up by id in the current production each time. The result is null when no
// production is open or the plan has gone from it, which callers have to expect. It points into
// the production's own list, so it must not be kept across anything that can add or remove plans
// or change the production.
Grundbuehne* GBEditor::plan() const {
    Production* p = state_.currentProduction();
    if (!p) return nullptr;
    for (Grundbuehne& g : p->grundbuehnen)
        if (g.id == planId_) return &g;
    return nullptr;
}

// Empty without a canvas, without a plan or while the canvas has a side of zero; inlineAuffrischen
// hides the text field in that case.
std::optional<QRectF> GBEditor::box() const { return canvas_ ? canvas_->box() : std::nullopt; }

// Drops the kept picture before refreshing, because its key in unterlageBereit holds the number of
// elements but not their content: a plan with 12 elements of which one was recoloured would still
// match the old key. The pictures are decoded before the parts are refreshed.
void GBEditor::aufbauen() {
    // A notice may have changed what the canvas keeps under a moving element.
    if (canvas_) {
        canvas_->unterlage_ = QPixmap();
        canvas_->unterlageFuer_.clear();
    }
    if (!plan()) return;
    _decodeImages();
    auffrischen();
}

// The usual last step after a change made through mitPlan. The canvas merely gets a paint request,
// so several refreshes within one event lead to one painting. Pointer moves do not come through
// here: GbCanvas::bewegung renews the canvas, the status bar and an open text field by itself, and
// the rest waits for the release.
void GBEditor::auffrischen() {
    Grundbuehne* p = plan();
    if (!p) return;
    topBarAuffrischen();
    werkzeuge_->auffrischen();
    eigenschaften_->auffrischen();
    ebenen_->auffrischen();
    statusAuffrischen();
    inlineAuffrischen();
    canvas_->update();
}

// Carries out what a pointer event asked for, after mitPlan has returned, so that neither the
// dialog nor the menu opens in the middle of a plan edit. Both opening calls return at once, so
// the refresh at the end still belongs to the same event.
void GBEditor::folge(const GbFolge& f) {
    if (f.fokus) setFocus(Qt::MouseFocusReason);
    if (f.audienceDialog) _showAudiencePlacement();
    if (f.kontextMenue) _showContextMenu(*f.kontextMenue);
    if (f.geaendert) auffrischen();
}

// ---- Top bar -----------------------------------------------------------------------

namespace {

QToolButton* edTopBarBtn(QWidget* eltern, Icon icon, const QString& name, std::function<void()> tap, QColor farbe) {
    auto* b = new QToolButton(eltern);
    b->setObjectName(name);
    // Without a focus of their own the buttons leave the keyboard with the editor, or with the
    // open text field, when they are clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(alsQIcon(icon, farbe, 18));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(32, 32);
    b->setAutoRaise(true);
    QObject::connect(b, &QToolButton::clicked, b, [tap = std::move(tap)] { tap(); });
    return b;
}

QToolButton* edChip(QWidget* eltern, Icon icon, const QString& name, std::function<void()> tap) {
    auto* b = edTopBarBtn(eltern, icon, name, std::move(tap), AppTheme::aktuell().textLeise);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // edTopBarBtn fixed the button at 32 x 32, which sets both the minimum and the maximum. Both
    // have to be lifted before the width can follow the text; after that the height alone is fixed
    // again.
    b->setMinimumSize(0, 0);
    b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    b->setFixedHeight(30);
    b->setCheckable(true);
    return b;
}

}  // namespace

// Builds the row of buttons and wraps it in a scrolling bar; tool tips, most texts, and the
// enabled and visible states are left to topBarAuffrischen. Buttons kept in no member are found
// again there by object name (`gb-zoom-weg`, `gb-zoom-hin`, `gb-zoom-ganz`, `gb-bild`,
// `gb-alles-loeschen`), so those names have to stay the same in both places.
QWidget* GBEditor::_buildTopBar() {
    auto* zeile = new QWidget;
    auto* l = new QHBoxLayout(zeile);
    l->setContentsMargins(6, 4, 6, 4);
    l->setSpacing(4);
    const QColor grau = AppTheme::aktuell().textLeise;
    const QColor rot = QColor::fromRgba(0xFFEF5350);
    l->addWidget(edTopBarBtn(zeile, edIcon::arrow_back, QStringLiteral("gb-zurueck"), [this] {
        // An empty std::function throws when called, hence the test.
        if (onBack_) onBack_();
    }, grau));
    name_ = new QLineEdit(zeile);
    name_->setObjectName(QStringLiteral("gb-name"));
    name_->setFixedWidth(160);
    if (Grundbuehne* p = plan()) name_->setText(p->name);
    eingabeVerfolgen(name_);
    // textEdited reports typing but not setText, so writing the plan's name into the field during
    // a refresh does not come back here as a renaming.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const EingabeUebernahme bearbeitung;
        EdOps::renameGrundbuhne(state_, planId_, t);
    });
    l->addWidget(name_);
    undo_ = edTopBarBtn(zeile, ic::undo, QStringLiteral("gb-undo"), [this] { _undo(); }, grau);
    redo_ = edTopBarBtn(zeile, edIcon::redo, QStringLiteral("gb-redo"), [this] { _redo(); }, grau);
    dup_ = edTopBarBtn(zeile, ic::content_copy, QStringLiteral("gb-duplizieren"), [this] {
        mitPlan([this](GbEditorKontext& k) { z_._duplicateSelected(k); });
        auffrischen();
    }, grau);
    del_ = edTopBarBtn(zeile, ic::delete_outline, QStringLiteral("gb-loeschen"), [this] {
        mitPlan([this](GbEditorKontext& k) { z_._deleteSelection(k); });
        auffrischen();
    }, rot);
    group_ = edTopBarBtn(zeile, edIcon::group_work, QStringLiteral("gb-gruppieren"), [this] {
        mitPlan([this](GbEditorKontext& k) { z_._groupSelected(k); });
        auffrischen();
    }, grau);
    ungroup_ = edTopBarBtn(zeile, edIcon::layers_clear, QStringLiteral("gb-gruppe-auf"), [this] {
        mitPlan([this](GbEditorKontext& k) { z_._ungroupSelected(k); });
        auffrischen();
    }, grau);
    for (QWidget* b : {static_cast<QWidget*>(undo_), static_cast<QWidget*>(redo_), static_cast<QWidget*>(dup_),
                       static_cast<QWidget*>(del_), static_cast<QWidget*>(group_), static_cast<QWidget*>(ungroup_)})
        l->addWidget(b);
    l->addStretch(1);
    raster_ = edChip(zeile, edIcon::grid_on, QStringLiteral("gb-raster"), [this] {
        // The state in `z_` is the one that counts: the click has already toggled the chip, and
        // the refresh sets its check from `_snapToGrid` again.
        z_._snapToGrid = !z_._snapToGrid;
        auffrischen();
    });
    l->addWidget(raster_);
    l->addWidget(edTopBarBtn(zeile, edIcon::remove, QStringLiteral("gb-zoom-weg"), [this] {
        // Steps of 0.1 held between 0.3 and 3.0, that is 30 to 300 percent: from 1.0 one click
        // gives 0.9, and at 0.3 a further click stays there. The button for zooming in uses the
        // same limits.
        z_._zoomAround(std::clamp(z_._zoom - 0.1, 0.3, 3.0));
        auffrischen();
    }, grau));
    zoomProzent_ = new QToolButton(zeile);
    zoomProzent_->setObjectName(QStringLiteral("gb-zoom-prozent"));
    zoomProzent_->setFocusPolicy(Qt::NoFocus);
    zoomProzent_->setAutoRaise(true);
    connect(zoomProzent_, &QToolButton::clicked, this, [this] {
        z_._ganzZeigen();
        auffrischen();
    });
    l->addWidget(zoomProzent_);
    l->addWidget(edTopBarBtn(zeile, ic::add, QStringLiteral("gb-zoom-hin"), [this] {
        z_._zoomAround(std::clamp(z_._zoom + 0.1, 0.3, 3.0));
        auffrischen();
    }, grau));
    l->addWidget(edTopBarBtn(zeile, edIcon::zoom_out_map, QStringLiteral("gb-zoom-ganz"), [this] {
        z_._ganzZeigen();
        auffrischen();
    }, grau));
    pdf_ = edTopBarBtn(zeile, ic::picture_as_pdf, QStringLiteral("gb-pdf"), [this] { _importPdf(); },
                     QColor::fromRgba(0xFFFF5252));
    l->addWidget(pdf_);
    pdfWeg_ = edTopBarBtn(zeile, ic::close, QStringLiteral("gb-pdf-entfernen"), [this] {
        mitPlan([this](GbEditorKontext& k) {
            // The undo step is stored before the removal, while `k.plan` still holds the PDF;
            // taken afterwards it would hold the changed plan. Turning the stage below keeps the
            // same order.
            z_._pushUndo(k.plan);
            EdOps::grundbuehnePdfEntfernen(state_, planId_);
        });
        auffrischen();
    }, grau);
    l->addWidget(pdfWeg_);
    l->addWidget(edTopBarBtn(zeile, edIcon::image, QStringLiteral("gb-bild"), [this] { _importImage(); }, grau));
    drehen_ = edTopBarBtn(zeile, edIcon::rotate_right, QStringLiteral("gb-drehen"), [this] {
        mitPlan([this](GbEditorKontext& k) {
            z_._pushUndo(k.plan);
            EdOps::rotateStage(state_, planId_);
        });
        auffrischen();
    }, grau);
    l->addWidget(drehen_);
    format_ = edChip(zeile, edIcon::aspect_ratio, QStringLiteral("gb-format"), [this] {
        EdOps::toggleStageAspect(state_, planId_);
        auffrischen();
    });
    l->addWidget(format_);
    mass_ = edChip(zeile, edIcon::straighten, QStringLiteral("gb-mass"), [this] { _massFragen(); });
    l->addWidget(mass_);
    l->addWidget(edTopBarBtn(zeile, ic::delete_sweep, QStringLiteral("gb-alles-loeschen"), [this] { _confirmClear(); },
                           rot));
    auto* leiste = new ScrollendeLeiste(zeile, this);
    leiste->setObjectName(QStringLiteral("gb-leiste"));
    // The row itself needs 40: buttons of 32 with margins of 4 above and below.
    leiste->setFixedHeight(44);
    return leiste;
}

void GBEditor::topBarAuffrischen() {
    const Grundbuehne* p = plan();
    if (!p) return;
    // The name is left alone while the field has the focus, since setText moves the cursor to the
    // end and would disturb the typing. An equal text is not written again either.
    if (!name_->hasFocus() && name_->text() != p->name) name_->setText(p->name);
    name_->setPlaceholderText(edW(this, "Grundbühne…", "Stage layout…"));
    const bool sel = bool(z_._selectedId);
    const StageElem* s = z_._selectedElem(*p);
    undo_->setEnabled(!z_._undoStack.isEmpty());
    redo_->setEnabled(!z_._redoStack.isEmpty());
    dup_->setEnabled(sel);
    del_->setEnabled(sel);
    // Grouping needs at least two active elements, while ungrouping depends on whether the
    // selected element itself belongs to a group.
    group_->setEnabled(z_._activeIds(*p).size() >= 2);
    ungroup_->setEnabled(s && s->groupId);
    undo_->setToolTip(edW(this, "Rückgängig (Strg/Cmd+Z)", "Undo (Ctrl/Cmd+Z)"));
    redo_->setToolTip(QStringLiteral("Wiederholen (Strg/Cmd+Shift+Z)"));
    dup_->setToolTip(QStringLiteral("Duplizieren (Strg/Cmd+D)"));
    del_->setToolTip(edW(this, "Löschen (Entf)", "Delete (Del)"));
    group_->setToolTip(QStringLiteral("Gruppieren (Strg/Cmd+G)"));
    ungroup_->setToolTip(QStringLiteral("Gruppierung aufheben (Strg/Cmd+Shift+G)"));
    raster_->setText(edW(this, "Raster", "Grid"));
    raster_->setChecked(z_._snapToGrid);
    // Rounded and not cut off, because repeated steps of 0.1 are not exact in binary and a value
    // just under 0.7 would otherwise read 69%.
    zoomProzent_->setText(QString::number(std::lround(z_._zoom * 100)) + QLatin1Char('%'));
    findChild<QToolButton*>(QStringLiteral("gb-zoom-weg"))->setToolTip(edW(this, "Verkleinern", "Zoom out"));
    findChild<QToolButton*>(QStringLiteral("gb-zoom-hin"))->setToolTip(edW(this, "Vergrößern", "Zoom in"));
    findChild<QToolButton*>(QStringLiteral("gb-zoom-ganz"))->setToolTip(edW(this, "Ganz zeigen", "Show all"));
    findChild<QToolButton*>(QStringLiteral("gb-bild"))->setToolTip(QStringLiteral("Bild importieren"));
    findChild<QToolButton*>(QStringLiteral("gb-alles-loeschen"))->setToolTip(edW(this, "Alles löschen", "Clear all"));
    // A page ratio above 0 stands for a plan with a PDF as its base. Replacing and removing the
    // PDF are offered then, while turning the stage and switching its format disappear.
    const bool pdfDa = p->seitenVerhaeltnis > 0;
    pdf_->setToolTip(pdfDa ? edW(this, "PDF ersetzen", "Replace PDF") : edW(this, "PDF als Grundbühne", "PDF as base stage"));
    pdfWeg_->setVisible(pdfDa);
    pdfWeg_->setToolTip(edW(this, "PDF entfernen", "Remove PDF"));
    drehen_->setVisible(!pdfDa);
    drehen_->setToolTip(edW(this, "Bühne drehen (", "Rotate stage (") + QString::number(p->stageRotation) +
                        QStringLiteral("°)"));
    format_->setVisible(!pdfDa);
    const bool din = p->aspectPreset == QLatin1String("din");
    format_->setText(din ? QStringLiteral("DIN") : QStringLiteral("5:3"));
    format_->setChecked(din);
    format_->setToolTip(din ? edW(this, "Format: DIN A4/A3, klicken für Standard (5:3)",
                                "Format: DIN A4/A3, click for standard (5:3)")
                            : edW(this, "Format: Standard (5:3), klicken für DIN A4/A3",
                                "Format: standard (5:3), click for DIN A4/A3"));
    // A scale of 0 metres per point means that no size has been set: the chip then shows its icon
    // without a text and stays unchecked.
    mass_->setText(p->meterProPunkt > 0 ? gb::meterText(p->buehnenBreiteM()) : QString());
    mass_->setChecked(p->meterProPunkt > 0);
    mass_->setToolTip(edW(this, "Bühnenmaß setzen", "Set stage size"));
}

// ---- Status bar --------------------------------------------------------------------

QWidget* GBEditor::_buildStatusBar() {
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("gb-status"));
    leiste->setFixedHeight(26);
    auto* l = new QHBoxLayout(leiste);
    l->setContentsMargins(8, 0, 8, 0);
    l->setSpacing(6);
    statusIcon_ = new QLabel(leiste);
    // The hint is cut to the room the counts beside it leave, again whenever that changes.
    statusHinweis_ = new KurzLabel(leiste);
    statusHinweis_->setObjectName(QStringLiteral("gb-status-hinweis"));
    statusHinweis_->setMinimumWidth(40);
    // Ignored makes the layout disregard the width of the text, so a long hint cannot widen the
    // bar or the window. Its stretch of 1 gives it the room that is left, with 40 as the floor.
    statusHinweis_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusAuswahl_ = new QLabel(leiste);
    statusAuswahl_->setObjectName(QStringLiteral("gb-status-auswahl"));
    statusZahl_ = new QLabel(leiste);
    statusZahl_->setObjectName(QStringLiteral("gb-status-zahl"));
    l->addWidget(statusIcon_);
    l->addWidget(statusHinweis_, 1);
    l->addWidget(statusAuswahl_);
    l->addWidget(statusZahl_);
    return leiste;
}

// Also called by GbCanvas::bewegung during a gesture, so that the size shown for the selected
// element follows the pointer without a refresh of all parts.
void GBEditor::statusAuffrischen() {
    const Grundbuehne* p = plan();
    if (!p) return;
    const AppLocalizations& t = AppLocalizations::of(this);
    statusIcon_->setPixmap(alsQIcon(werkzeugIcon(z_._tool), edAkzent, 12).pixmap(12, 12));
    const QString hinweis = gbToolHinweis(t, z_._tool, z_._snapToGrid, int(z_._polyPoints.size()));
    // The label may show a shortened hint, so the tool tip carries the full one.
    statusHinweis_->setToolTip(hinweis);
    static_cast<KurzLabel*>(statusHinweis_)->setVoll(hinweis);
    statusHinweis_->setProperty("voll", hinweis);
    if (z_._selectedId) {
        // The selected id can outlive its element, so `s` may be null here; the text then falls
        // back to the label of a rectangle and leaves the size out. Label and size are escaped
        // because they are joined to markup, where a `<` or `&` of their own would be read as part
        // of it.
        const StageElem* s = z_._selectedElem(*p);
        QString text = QStringLiteral("<span style='color:#185FA5'>") + edW(this, "Ausgewählt: ", "Selected: ") +
                       stageElemTypeLabel(t, s ? s->type : StageElemType::rect).toHtmlEscaped() + QStringLiteral("</span>");
        if (s)
            if (const auto m = elemMassText(*s, p->meterProPunkt)) text += QStringLiteral(" <b>") + m->toHtmlEscaped() + QStringLiteral("</b>");
        statusAuswahl_->setText(text);
        statusAuswahl_->show();
    } else {
        statusAuswahl_->clear();
        statusAuswahl_->hide();
    }
    statusZahl_->setText(AppLocalizations::of(this).anzahl(p->elems.size(), QStringLiteral("%1 Objekt"), QStringLiteral("%1 Objekte"),
                                                           QStringLiteral("%1 object"), QStringLiteral("%1 objects")) +
                         QStringLiteral(" · ") +
                         AppLocalizations::of(this).anzahl(p->layers.size(), QStringLiteral("%1 Ebene"), QStringLiteral("%1 Ebenen"),
                                                           QStringLiteral("%1 layer"), QStringLiteral("%1 layers")));
}

// ---- Keys --------------------------------------------------------------------------

void GBEditor::keyReleaseEvent(QKeyEvent* e) {
    // A held key keeps sending release and press pairs marked as auto-repeat. Without the test the
    // first of them would end the panning while the space bar is still down.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) canvas_->leertaste_ = false;
    StandAnsicht::keyReleaseEvent(e);
}

void GBEditor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) {
        // Space held with the primary button pans.
        canvas_->leertaste_ = true;
        e->accept();
        return;
    }
    // Stays false when the editing state has no use for the key. The event is then ignored, which
    // passes it on to the parent widget, and no refresh is made.
    bool erledigt = false;
    mitPlan([&](GbEditorKontext& k) {
        erledigt = z_._onKey(k, e->key(), e->modifiers(), e->text(), e->isAutoRepeat());
    });
    if (!erledigt) {
        e->ignore();
        return;
    }
    e->accept();
    auffrischen();
}

bool GBEditor::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // The editor's own undo, redo, duplicate and group keys come before the
        // application's shortcuts of the same keys while the editor has the focus.
        auto* k = static_cast<QKeyEvent*>(e);
        // Both modifiers are tested because on macOS Qt reports the Command key as ControlModifier
        // and the Control key as MetaModifier.
        const bool befehl = k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if ((befehl && (k->key() == Qt::Key_Z || k->key() == Qt::Key_D || k->key() == Qt::Key_G)) ||
            k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape) {
            // An accepted ShortcutOverride makes Qt deliver the key as an ordinary KeyPress, so it
            // arrives in keyPressEvent and from there in `_onKey`. Nothing is done to the plan at
            // this point.
            e->accept();
            return true;
        }
    }
    return StandAnsicht::event(e);
}

bool GBEditor::eventFilter(QObject* o, QEvent* e) {
    // Returning true ends the event here. The field must not handle a key that has just closed it:
    // Ctrl+Enter could otherwise still reach the emptied text.
    if (o == inline_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            _cancelInlineText();
            return true;
        }
        // Ctrl/Cmd+Enter takes the text over; Enter alone makes a new line.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            _commitInlineText();
            return true;
        }
    }
    if (o == inline_ && e->type() == QEvent::ShortcutOverride) {
        // Every key typed into the field is the field's, never a shortcut of the window.
        e->accept();
        return false;
    }
    return StandAnsicht::eventFilter(o, e);
}

void GBEditor::_undo() {
    mitPlan([this](GbEditorKontext& k) { z_._undo(state_, k.plan); });
    auffrischen();
}

void GBEditor::_redo() {
    mitPlan([this](GbEditorKontext& k) { z_._redo(state_, k.plan); });
    auffrischen();
}

// ---- Inline text -------------------------------------------------------------------

void GBEditor::_openInlineText(QPointF pos, const QString& editId, const QString& text) {
    // An empty `editId` means a new text, any other the element whose text is edited. The field
    // itself is placed, filled and shown by inlineAuffrischen during the refresh that follows.
    z_._startInlineText(pos, editId.isEmpty() ? std::nullopt : std::optional<QString>(editId), text);
    auffrischen();
}

// Reached by Ctrl/Cmd+Enter and by a press on the canvas; without an open text it does nothing, so
// a second call is harmless. The text is read out before the field is cleared. The focus then
// returns to the editor so that its keys work again, and the refresh hides the field once `z_` is
// no longer editing.
void GBEditor::_commitInlineText() {
    if (!z_._inlineEditing) return;
    const QString text = inline_->toPlainText();
    mitPlan([&](GbEditorKontext& k) { z_._commitInlineText(k, text); });
    inline_->clear();
    setFocus();
    auffrischen();
}

void GBEditor::_cancelInlineText() {
    z_._cancelInlineText();
    inline_->clear();
    setFocus();
    auffrischen();
}

// Lays the text field over the spot of the plan where the text belongs and gives it the type and
// colour the text will have. It runs at each refresh, so the field follows zoom, pan and window
// size while it is open.
void GBEditor::inlineAuffrischen() {
    const Grundbuehne* p = plan();
    const auto b = box();
    if (!p || !z_._inlineEditing || !z_._inlineTextPos || !b) {
        inline_->hide();
        return;
    }
    // Colour, size and family of the text being edited, else those of new texts.
    QColor farbe = z_._strokeColor;
    double groesse = z_._fontSize;
    std::optional<QString> familie = z_._fontFamily;
    if (z_._inlineEditId)
        for (const StageElem& e : p->elems)
            if (e.id == *z_._inlineEditId) {
                farbe = QColor::fromRgba(QRgb(e.strokeColor));
                groesse = e.fontSize.value_or(z_._fontSize);
                familie = e.fontFamily;
            }
    // In plan units, as are `bw` and `bh`; 120 x 40 serves where no box is known yet.
    const QRectF kasten = z_._inlineBox.value_or(QRectF(*z_._inlineTextPos, QSizeF(120, 40)));
    const double W = b->width(), H = b->height();
    const double bw = p->baseW(), bh = p->baseH();
    // Plan units become a share of the plan width, then pixels of the zoomed box. With a plan 1000
    // wide, zoom 2 and a box of 800 pixels, a width of 100 gives 100 / 1000 * 2 * 800 = 160. The
    // lower bound is itself limited to `W`, because std::clamp requires that the lower bound does
    // not exceed the upper: in a box 30 wide it drops from 40 to 30.
    const double breite = std::clamp(kasten.width() / bw * z_._zoom * W, std::min(40.0, W), W);
    const double schrift = std::clamp(groesse / bw * z_._zoom * W, 9.0, 240.0);
    // At least one line of type with a little room: a type size of 20 pixels asks for 20 * 1.3 + 6
    // = 32, unless the box is lower than that.
    const double hoehe = std::clamp(kasten.height() / bh * z_._zoom * H, std::min(schrift * 1.3 + 6, H), H);
    // The pan is a share of the box, so it is added before multiplying by `W`. The clamp keeps the
    // whole field inside the box: in the example above a left edge of 900 would land at 1440 and
    // is drawn back to 800 - 160 = 640.
    const double links = std::clamp((kasten.left() / bw * z_._zoom + z_._pan.x()) * W, 0.0, std::max(0.0, W - breite));
    const double oben = std::clamp((kasten.top() / bh * z_._zoom + z_._pan.y()) * H, 0.0, std::max(0.0, H - hoehe));
    inline_->setGeometry(QRectF(b->left() + links, b->top() + oben, breite, hoehe).toRect());
    QFont f = familie ? QFont(*familie) : inline_->font();
    f.setPixelSize(std::max(1, int(std::lround(schrift))));
    inline_->setFont(f);
    QPalette pal = inline_->palette();
    pal.setColor(QPalette::Text, farbe);
    inline_->setPalette(pal);
    // A changed round number marks a newly opened text. The start text is written just then; a
    // refresh in the middle of typing finds the same number and leaves the typed text and the
    // cursor alone.
    if (inlineRunde_ != z_._inlineRunde) {
        inlineRunde_ = z_._inlineRunde;
        inline_->setPlainText(z_._inlineStartText);
        inline_->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        inline_->moveCursor(QTextCursor::End);
        inline_->show();
        inline_->raise();
        // After the frame, as the field is laid out.
        QTimer::singleShot(0, inline_, [f = QPointer<QPlainTextEdit>(inline_)] {
            if (f && f->isVisible()) f->setFocus(Qt::OtherFocusReason);
        });
    }
    inline_->show();
}

// ---- Context menu ------------------------------------------------------------------

void GBEditor::_showContextMenu(QPointF window) {
    const Grundbuehne* p = plan();
    if (!p) return;
    // Worked out when the menu opens and copied into the entries, so that a shape chosen from the
    // menu belongs to the point that was clicked, even if zoom or pan change in the meantime.
    const QPointF planPunkt = z_._toCanvas(window, *p, box());
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("gb-kontext"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    QFont f = m->font();
    f.setPixelSize(12);
    m->setFont(f);
    const QColor grau = AppTheme::aktuell().textLeise;
    // The helper may capture by reference because it is used before this method returns. The
    // handler inside it runs later and therefore copies `wert` and `planPunkt`. `wert` is the key
    // by which `_kontextWahl` tells the entries apart.
    const auto eintrag = [&](Icon icon, const QString& text, const QString& wert, QColor farbe) {
        QAction* a = m->addAction(alsQIcon(icon, farbe, 16), text);
        a->setObjectName(wert);
        a->setData(wert);
        connect(a, &QAction::triggered, this, [this, wert, planPunkt] {
            mitPlan([&](GbEditorKontext& k) { z_._kontextWahl(k, wert, planPunkt); });
            auffrischen();
        });
    };
    // Duplicating and deleting need a selection; the shapes below are offered without one too.
    if (z_._selectedId) {
        eintrag(ic::content_copy, edW(this, "Duplizieren", "Duplicate"), QStringLiteral("dup"), grau);
        eintrag(ic::delete_outline, edW(this, "Löschen", "Delete"), QStringLiteral("del"), QColor::fromRgba(0xFFEF5350));
        m->addSeparator();
    }
    eintrag(werkzeugIcon(GBTool::rect), edW(this, "Rechteck", "Rectangle"), QStringLiteral("rect"), grau);
    eintrag(werkzeugIcon(GBTool::circle), edW(this, "Kreis", "Circle"), QStringLiteral("circle"), grau);
    eintrag(werkzeugIcon(GBTool::line), edW(this, "Linie", "Line"), QStringLiteral("line"), grau);
    eintrag(werkzeugIcon(GBTool::text), QStringLiteral("Text"), QStringLiteral("text"), grau);
    // popup returns at once, which is why the menu lives on the heap and deletes itself when it
    // closes.
    m->popup(canvas_->mapToGlobal(window.toPoint()));
}

// ---- Dialogs -----------------------------------------------------------------------

void GBEditor::_confirmClear() {
    showConfirmDeleteDialog(
        this, ic::delete_sweep, edW(this, "Alle Objekte auf der Bühne werden entfernt.", "All objects on the stage will be removed."),
        [self = QPointer<GBEditor>(this)] {
            // The answer comes after this method has returned, by which time the editor may have
            // been deleted; the pointer is null then and nothing happens.
            if (!self) return;
            self->mitPlan([&](GbEditorKontext& k) { self->z_._clearAll(k); });
            self->auffrischen();
        },
        edW(this, "Alles löschen?", "Clear all?"));
}

void GBEditor::_showAudiencePlacement() {
    QDialog* d = edDialogRahmen(this, edW(this, "Zuschauerraum platzieren", "Place auditorium"),
                              QStringLiteral("gb-zuschauer-fenster"));
    // The cast relies on edDialogRahmen giving the dialog a QVBoxLayout.
    auto* l = static_cast<QVBoxLayout*>(d->layout());
    auto* frage = new QLabel(edW(this, "Wo sitzt das Publikum?", "Where does the audience sit?"), d);
    frage->setStyleSheet(QStringLiteral("color:grey;font-size:12px;"));
    l->addWidget(frage);
    auto* bild = new QWidget(d);
    bild->setFixedSize(200, 200);
    auto* buehne = new QLabel(edW(this, "Bühne", "Stage"), bild);
    buehne->setAlignment(Qt::AlignCenter);
    buehne->setGeometry(60, 70, 80, 60);
    buehne->setStyleSheet(QStringLiteral("border:1px solid grey;font-size:10px;"));
    struct Seite {
        const char* label;
        const char* side;
        QRect ort;
    };
    // Places within the 200 x 200 picture around the stage, which covers 60 to 140 across and 70
    // to 130 down. The upper seat ends at 50, leaving 20 to the stage; the left one ends at 50,
    // leaving 10. `side` is the key handed to `_placeAudience`, `label` just the text on the
    // button.
    const Seite seiten[] = {{"oben", "top", {40, 0, 120, 50}},
                            {"unten", "bottom", {40, 150, 120, 50}},
                            {"links", "left", {0, 40, 50, 120}},
                            {"rechts", "right", {150, 40, 50, 120}}};
    const QString label = edW(this, "Zuschauerraum", "Auditorium");
    for (const Seite& s : seiten) {
        auto* b = new QToolButton(bild);
        b->setObjectName(QStringLiteral("gb-zuschauer-") + QLatin1String(s.side));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(alsQIcon(edIcon::event_seat, edAkzent, 16));
        b->setText(QString::fromUtf8(s.label));
        b->setGeometry(s.ort);
        // The small type of the stage's label: "rechts" under its seat fits the 50 of a side.
        b->setStyleSheet(QStringLiteral("QToolButton{color:#185FA5;background:rgba(24,95,165,30);"
                                        "border:1px solid rgba(24,95,165,90);border-radius:6px;font-size:10px;}"));
        const QString side = QLatin1String(s.side);
        connect(b, &QToolButton::clicked, this, [this, d, side, label] {
            // The dialog is closed before the plan is changed; `side` and `label` are copies, so
            // they do not depend on it.
            d->close();
            mitPlan([&](GbEditorKontext& k) { z_._placeAudience(k, side, label); });
            auffrischen();
        });
    }
    l->addWidget(bild, 0, Qt::AlignHCenter);
    auto* abbrechen = new QPushButton(edW(this, "Abbrechen", "Cancel"), d);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    l->addWidget(abbrechen, 0, Qt::AlignRight);
    d->open();
}

void GBEditor::_showTheaterLibrary() {
    QDialog* d = edDialogRahmen(this, edW(this, "Theater-Bibliothek", "Theatre library"), QStringLiteral("gb-bibliothek"));
    auto* l = static_cast<QVBoxLayout*>(d->layout());
    auto* zu = new QToolButton(d);
    zu->setObjectName(QStringLiteral("schliessen"));
    zu->setIcon(alsQIcon(ic::close, AppTheme::aktuell().textLeise, 16));
    connect(zu, &QToolButton::clicked, d, &QDialog::close);
    if (auto* titel = d->findChild<QLabel*>(QStringLiteral("titel"))) {
        // The title is taken out of the dialog's layout and put into a header row together with
        // the symbol and the close button. It stays a child of the dialog throughout, so its
        // ownership does not change.
        l->removeWidget(titel);
        auto* kopf = new QHBoxLayout;
        auto* symbol = new QLabel(d);
        symbol->setPixmap(alsQIcon(ic::chair, edAkzent, 18).pixmap(18, 18));
        kopf->addWidget(symbol);
        kopf->addWidget(titel, 1);
        kopf->addWidget(zu);
        l->insertLayout(0, kopf);
    }
    auto* flaeche = new QScrollArea(d);
    flaeche->setFixedSize(470, 470);
    flaeche->setWidgetResizable(true);
    flaeche->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inhalt = new QWidget;
    auto* il = new QVBoxLayout(inhalt);
    const AppLocalizations& t = AppLocalizations::of(this);
    QStringList gruppen;
    // Collects the groups in the order in which they first appear. Shapes of the groups A, B, A
    // give the headings A and B, with both A shapes under the first, because the loop below goes
    // through all shapes once per group.
    for (const TheaterShape& s : theaterShapes())
        if (!gruppen.contains(s.group)) gruppen << s.group;
    for (const QString& g : gruppen) {
        auto* kopf = new QLabel(formGruppe(t, g).toUpper(), inhalt);
        kopf->setStyleSheet(QStringLiteral("font-weight:600;font-size:11px;color:grey;"));
        il->addWidget(kopf);
        auto* reihe = new QWidget(inhalt);
        auto* fl = new FliessLayout(reihe, 10, 10);
        for (const TheaterShape& s : theaterShapes()) {
            if (s.group != g) continue;
            // The tile is drawn with the fill and stroke colours chosen at the moment the dialog
            // is built.
            auto* kachel = new GbFormKachel(s, z_._fillColor, z_._strokeColor, formBeschriftung(t, s.key), reihe);
            // `s` is captured as a copy, so the handler does not depend on the loop's reference
            // when the tile is clicked later.
            connect(kachel, &GbFormKachel::gewaehlt, this, [this, d, s] {
                d->close();
                mitPlan([&](GbEditorKontext& k) { z_._insertTheaterShape(k, s.key, s.width, s.height); });
                auffrischen();
            });
            fl->addWidget(kachel);
        }
        il->addWidget(reihe);
    }
    il->addStretch(1);
    flaeche->setWidget(inhalt);
    l->addWidget(flaeche);
    d->open();
}

// Sets the size kept in `z_`, which inlineAuffrischen uses for a new text and for a text without a
// size of its own. No element of the plan is changed here.
void GBEditor::_showFontSizePicker() {
    QDialog* d = edDialogRahmen(this, edW(this, "Schriftgröße", "Font size"), QStringLiteral("gb-schriftgroesse"));
    auto* inhalt = new QWidget(d);
    inhalt->setFixedWidth(200);
    auto* fl = new FliessLayout(inhalt, 6, 6);
    for (int g : {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 60, 72}) {
        auto* b = new QToolButton(inhalt);
        b->setObjectName(QStringLiteral("gb-groesse-%1").arg(g));
        b->setText(QString::number(g));
        b->setFixedSize(42, 32);
        b->setCheckable(true);
        // The stored size is a double, so it is rounded before comparing: 13.6 marks the 14, while
        // 13 marks none of the buttons.
        const bool an = std::lround(z_._fontSize) == g;
        b->setChecked(an);
        b->setStyleSheet(an ? QStringLiteral("QToolButton{color:#185FA5;font-weight:bold;background:rgba(24,95,165,51);"
                                             "border:1px solid #185FA5;border-radius:6px;}")
                            : QStringLiteral("QToolButton{border:1px solid rgba(128,128,128,80);border-radius:6px;}"));
        connect(b, &QToolButton::clicked, this, [this, d, g] {
            z_._fontSize = g;
            d->close();
            auffrischen();
        });
        fl->addWidget(b);
    }
    d->layout()->addWidget(inhalt);
    d->open();
}

// Hands the chosen colour to `onPick` and closes. What the colour is for, and any refresh after
// it, is up to the caller's function; closing without a choice does not call it.
void GBEditor::_pickColor(const QString& titel, const QColor& aktuell, std::function<void(const QColor&)> onPick) {
    QDialog* d = edDialogRahmen(this, titel, QStringLiteral("gb-farbe"));
    auto* gitter = new SimpleColorGrid(aktuell, [d, onPick = std::move(onPick)](const QColor& c) {
        onPick(c);
        d->close();
    }, d);
    gitter->setObjectName(QStringLiteral("gb-farbgitter"));
    gitter->setMinimumWidth(5 * 34);
    d->layout()->addWidget(gitter);
    d->open();
}

void GBEditor::_promptNewLayer() {
    QDialog* d = edDialogRahmen(this, edW(this, "Neue Ebene", "New layer"), QStringLiteral("gb-neue-ebene"));
    auto* feld = new QLineEdit(d);
    feld->setObjectName(QStringLiteral("gb-ebenen-name"));
    feld->setPlaceholderText(edW(this, "Ebenenname…", "Layer name…"));
    d->layout()->addWidget(feld);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(edW(this, "Abbrechen", "Cancel"), d);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    auto* erstellen = new QPushButton(edW(this, "Erstellen", "Create"), d);
    erstellen->setObjectName(QStringLiteral("erstellen"));
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(erstellen);
    static_cast<QVBoxLayout*>(d->layout())->addLayout(knoepfe);
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    const auto anlegen = [this, d, feld] {
        // Blanks around the name are cut off. If nothing is left the dialog closes without adding
        // a layer, the same way for the button and for the Enter key.
        const QString name = feld->text().trimmed();
        if (!name.isEmpty()) state_.addLayer(planId_, name);
        d->close();
        auffrischen();
    };
    connect(erstellen, &QPushButton::clicked, this, anlegen);
    connect(feld, &QLineEdit::returnPressed, this, anlegen);
    d->open();
    feld->setFocus();
}

void GBEditor::_confirmDeleteLayer(const QString& layerId) {
    const Grundbuehne* p = plan();
    if (!p) return;
    QString name;
    for (const StageLayer& l : p->layers)
        if (l.id == layerId) name = l.name;
    showConfirmDeleteDialog(
        this, ic::layers,
        edW(this, "Ebene „%1“ und alle Elemente darin löschen?", "Delete layer “%1” and all its elements?").arg(name),
        [self = QPointer<GBEditor>(this), layerId] {
            if (!self) return;
            self->mitPlan([&](GbEditorKontext& k) {
                // Stored before the layer goes, so that the undo step holds the plan with the
                // layer and its elements.
                self->z_._pushUndo(k.plan);
                self->state_.deleteLayer(self->planId_, layerId);
                if (self->z_._activeLayerId == layerId) self->z_._activeLayerId = QStringLiteral("l1");
            });
            self->auffrischen();
        },
        edW(this, "Ebene löschen?", "Delete layer?"));
}

// Asks for the real width of the stage and stores it. The save button, the Enter key and the
// button that removes the size all end in the one function `fertig`, which closes the dialog and
// then acts on the value.
void GBEditor::_massFragen() {
    const Grundbuehne* p = plan();
    if (!p) return;
    const bool hatMass = p->meterProPunkt > 0;
    auto* inhalt = new QWidget;
    auto* l = new QVBoxLayout(inhalt);
    auto* frage = new QLabel(edW(this, "Wie breit ist die gezeichnete Bühne in Wirklichkeit, in Metern?",
                               "How wide is the drawn stage in reality, in metres?"),
                             inhalt);
    frage->setWordWrap(true);
    l->addWidget(frage);
    auto* zeile = new QHBoxLayout;
    const AppLocalizations& sprache = AppLocalizations::of(this);
    // Written and later read with the same localization, so a decimal comma put into the field is
    // understood again.
    auto* feld = new QLineEdit(hatMass ? zahlSchreiben(p->buehnenBreiteM(), sprache) : QString(), inhalt);
    feld->setObjectName(QStringLiteral("gb-mass-feld"));
    zeile->addWidget(feld, 1);
    zeile->addWidget(new QLabel(QStringLiteral("m"), inhalt));
    l->addLayout(zeile);
    auto* notiz = new QLabel(edW(this, "Danach zeigt jedes Element seine echte Größe, und ein Whiteboard mit dieser "
                                     "Grundbühne misst von selbst richtig.",
                               "Every element then shows its real size, and a whiteboard holding this stage plan "
                               "measures correctly by itself."),
                             inhalt);
    notiz->setWordWrap(true);
    l->addWidget(notiz);
    QPointer<GBEditor> self(this);
    QList<QWidget*> aktionen;
    // Created empty because the save button needs something to call before the dialog exists,
    // while the dialog takes that button in its constructor. The function is filled in once `d` is
    // there. The handlers share it through the pointer, and it refers to the dialog and the editor
    // weakly, so it keeps neither alive.
    auto fertig = std::make_shared<std::function<void(std::optional<double>)>>();
    QPushButton* weg = nullptr;
    if (hatMass) {
        weg = new QPushButton(edW(this, "Maß entfernen", "Remove measurement"));
        weg->setObjectName(QStringLiteral("gb-mass-weg"));
        aktionen << weg;
    }
    auto* ok = new AppDialogPrimaryButton(edW(this, "Speichern", "Save"), ic::check, [fertig, feld, sprache = &sprache] {
        (*fertig)(zahlLesen(feld->text(), *sprache));
    });
    ok->setObjectName(QStringLiteral("gb-mass-ok"));
    aktionen << ok;
    auto* d = new AppDialog(this, edW(this, "Bühnenmaß", "Stage size"), {}, edIcon::straighten, std::nullopt, inhalt,
                            aktionen, 420);
    d->setObjectName(QStringLiteral("gb-mass-fenster"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    *fertig = [self, d = QPointer<AppDialog>(d)](std::optional<double> wert) {
        if (d) d->close();
        // No value means that nothing is stored. The button for removing the size passes 0.0
        // instead, which does go on to setGbBreiteM.
        if (!wert || !self) return;
        AppStateGrundbuehneOps::setGbBreiteM(self->state_, self->planId_, *wert);
        self->auffrischen();
    };
    if (weg) connect(weg, &QPushButton::clicked, d, [fertig] { (*fertig)(0.0); });
    connect(feld, &QLineEdit::returnPressed, d, [fertig, feld, sprache = &sprache] { (*fertig)(zahlLesen(feld->text(), *sprache)); });
    d->open();
    feld->setFocus();
}

// ---- Canvas ------------------------------------------------------------------------

GbCanvas::GbCanvas(GBEditor& editor, QWidget* parent) : QWidget(parent), ed_(editor) {
    setObjectName(QStringLiteral("gb-canvas"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // area itself, either with a plain fill or with the kept picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, mouse moves arrive just while a button is held, so a bare hover causes no
    // work.
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(120, 80);
}

// The largest rectangle of the plan's proportions that fits, centred. On a canvas of 1000 x 500
// with a ratio of 5:3 the full width would need a height of 600, so the height is set to 500, the
// width becomes 833.3 and 83.3 stay free on the left and right.
std::optional<QRectF> GbCanvas::box() const {
    const Grundbuehne* p = ed_.plan();
    if (!p || width() <= 0 || height() <= 0) return std::nullopt;
    const double r = p->aspectRatio();
    double bw = width(), bh = bw / r;
    if (bh > height()) bh = height(), bw = bh * r;
    return QRectF((width() - bw) / 2, (height() - bh) / 2, bw, bh);
}

// The index of the lowest element that a plain drag moves, or -1 if no such drag is going on;
// resizing, turning, drawing and panning do not count. Elements below it stay as they are and can
// come from the kept picture, while those above may overlap the moved ones and have to be painted
// again. With 3 and 7 moving the answer is 3.
int GbCanvas::ersterBewegter(const Grundbuehne& plan) const {
    const GBEditorState& z = ed_.zustand();
    if (!z._dragId || !z._dragAnchor || z._resizeHandle || z._rotating || z._isDrawing || z._panLast) return -1;
    const QStringList ids = z._activeIds(plan);
    if (ids.isEmpty()) return -1;
    const QSet<QString> bewegt(ids.begin(), ids.end());
    for (qsizetype i = 0; i < plan.elems.size(); ++i)
        if (bewegt.contains(plan.elems[i].id)) return int(i);
    return -1;
}

// The part of the canvas the moved elements and their guides cover, in widget pixels. It may be
// too large but must not be too small, or traces of the old position would remain; where the
// extent is unknown or not finite it is the whole canvas.
QRegion GbCanvas::bewegteFlaeche(const Grundbuehne& plan, const QRectF& box) const {
    const GBEditorState& z = ed_.zustand();
    // Pixels per plan unit in each direction. `null` is the spot on the canvas where the plan's
    // origin lies under the present pan.
    const double sx = box.width() / plan.baseW() * z._zoom, sy = box.height() / plan.baseH() * z._zoom;
    const QPointF null = box.topLeft() + QPointF(z._pan.x() * box.width(), z._pan.y() * box.height());
    const auto aufDenSchirm = [&](const QRectF& r) {
        return QRectF(null + QPointF(r.left() * sx, r.top() * sy), QSizeF(r.width() * sx, r.height() * sy));
    };
    const double proEinheit = (sx + sy) / 2;
    QRegion flaeche;
    const QStringList ids = z._activeIds(plan);
    const QSet<QString> bewegt(ids.begin(), ids.end());
    for (const StageElem& e : plan.elems) {
        if (!bewegt.contains(e.id)) continue;
        const auto b = elemBounds(e);
        if (!b) return QRegion(rect());
        // As `gbElemTrifft` reaches: the shape, its stroke, handles and knob, turned.
        const double halb = std::hypot(b->width(), b->height()) / 2 + std::abs(e.strokeWidth) + 10 + 60 / std::max(proEinheit, 0.01);
        const QRectF r = aufDenSchirm(QRectF(b->center() - QPointF(halb, halb), QSizeF(2 * halb, 2 * halb)));
        if (!std::isfinite(r.width()) || !std::isfinite(r.height())) return QRegion(rect());
        flaeche += r.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    // Guides come and go during a drag, so their lines belong to the region as well; a line has no
    // area of its own and gets 3 pixels on each side.
    for (const GuideLine& g : z._guides) {
        const QRectF l = g.vertical ? QRectF(QPointF(g.pos, g.start), QPointF(g.pos, g.end)).normalized()
                                    : QRectF(QPointF(g.start, g.pos), QPointF(g.end, g.pos)).normalized();
        flaeche += aufDenSchirm(l).toAlignedRect().adjusted(-3, -3, 3, 3);
    }
    return flaeche & QRegion(rect());
}

bool GbCanvas::unterlageBereit(const Grundbuehne& plan, const QRectF& box, const GBEditorBild& bild, int erster) {
    // Makes sure the picture of everything below the first moved element fits the present view,
    // painting it if the key differs. The key lists what can alter the picture without a notice,
    // such as size, zoom, pan and grid.
    const qreal dpr = devicePixelRatioF();
    const QString fuer = QStringLiteral("%1|%2|%3x%4|%5|%6|%7,%8|%9|%10")
                             .arg(plan.id)
                             .arg(erster)
                             .arg(width())
                             .arg(height())
                             .arg(dpr)
                             .arg(bild.zoom)
                             .arg(bild.pan.x())
                             .arg(bild.pan.y())
                             .arg(plan.elems.size())
                             .arg(bild.snapToGrid);
    if (!unterlage_.isNull() && unterlageFuer_ == fuer) return true;
    // The pixmap is sized in device pixels: a canvas of 800 x 600 at a ratio of 1.5 needs 1200 x
    // 900. With the ratio set on it the painter still works in the canvas's own units.
    unterlage_ = QPixmap(size() * dpr);
    unterlage_.setDevicePixelRatio(dpr);
    unterlage_.fill(QColor::fromRgba(0xFF161616));
    QPainter p(&unterlage_);
    p.translate(box.topLeft());
    p.setClipRect(QRectF(QPointF(0, 0), box.size()));
    GBEditorBild unten = bild;
    // paintEvent sets `ersterElem` to this same index, so picture and live painting join there.
    unten.bisElem = erster;
    GBEditorPainter(plan, ed_.zustand()._images, unten).paint(p, box.size());
    unterlageFuer_ = fuer;
    return true;
}

// Paints in one of two ways. During a plain drag the kept picture is laid down first and the
// painter adds the elements from the first moved one upward; otherwise the ground is filled and
// the whole plan is painted.
void GbCanvas::paintEvent(QPaintEvent* ereignis) {
    ++gemalt_;
    QPainter p(this);
    const Grundbuehne* plan = ed_.plan();
    const auto b = box();
    if (!plan || !b) {
        p.fillRect(rect(), QColor::fromRgba(0xFF161616));
        return;
    }
    const GBEditorState& z = ed_.zustand();
    GBEditorBild bild;
    bild.selectedId = z._selectedId;
    const QStringList aktiv = z._activeIds(*plan);
    bild.activeIds = QSet<QString>(aktiv.begin(), aktiv.end());
    bild.tool = z._tool;
    bild.drawing = z._isDrawing;
    bild.drawStart = z._drawStart;
    bild.drawCurrent = z._drawCurrent;
    bild.polyPoints = z._polyPoints;
    bild.currentFill = z._fillColor;
    bild.currentStroke = z._strokeColor;
    bild.currentNoFill = z._noFill;
    bild.zoom = z._zoom;
    bild.pan = z._pan;
    bild.snapToGrid = z._snapToGrid;
    bild.guides = z._guides;
    bild.isResizing = bool(z._resizeHandle);
    const int erster = ersterBewegter(*plan);
    if (erster >= 0 && unterlageBereit(*plan, *b, bild, erster)) {
        // The region that changed: the kept picture, then the elements from the first
        // moved one on that reach into it.
        p.drawPixmap(0, 0, unterlage_);
        // The area to repaint is turned back into plan units, the reverse of the conversion in
        // bewegteFlaeche: a left edge at 300 with the origin at 100 and 2 pixels per unit becomes
        // 100. Elements outside it can then be skipped.
        const QRectF neu = QRectF(ereignis->region().boundingRect());
        const double sx = b->width() / plan->baseW() * z._zoom, sy = b->height() / plan->baseH() * z._zoom;
        const QPointF null = b->topLeft() + QPointF(z._pan.x() * b->width(), z._pan.y() * b->height());
        if (sx > 0 && sy > 0)
            bild.nurIn = QRectF((neu.left() - null.x()) / sx, (neu.top() - null.y()) / sy, neu.width() / sx, neu.height() / sy);
        bild.ersterElem = erster;
    } else {
        // Outside a drag the picture is given up, so that the next drag starts from the plan as it
        // is then and not from an older state with the same key.
        unterlage_ = QPixmap();
        unterlageFuer_.clear();
        p.fillRect(rect(), QColor::fromRgba(0xFF161616));
    }
    p.save();
    p.translate(b->topLeft());
    p.setClipRect(QRectF(QPointF(0, 0), b->size()), Qt::IntersectClip);
    GBEditorPainter maler(*plan, z._images, bild);
    maler.paint(p, b->size());
    p.restore();
}

void GbCanvas::druck(QPointF pos, Qt::MouseButtons b, Qt::KeyboardModifiers m, int pointer, bool touch) {
    // An empty region makes the first move of the coming drag repaint the whole canvas.
    letzteFlaeche_ = QRegion();
    GBEditorState& z = ed_.zustand();
    // A press outside the open text field takes the text over first.
    if (z._inlineEditing) ed_._commitInlineText();
    GbFolge f;
    // The Alt key is passed on just as a held space bar is. `f` is filled inside mitPlan but
    // carried out after it, since folge may open a dialog or refresh the parts.
    ed_.mitPlan([&](GbEditorKontext& k) {
        f = z._onPointerDown(k, ZeigerEreignis{pointer, pos, touch}, b,
                             leertaste_ || (m & Qt::AltModifier));
    }, m & Qt::ShiftModifier);
    ed_.folge(f);
}

void GbCanvas::bewegung(QPointF pos, Qt::KeyboardModifiers m, int pointer, bool touch) {
    bool neu = false;
    ed_.mitPlan([&](GbEditorKontext& k) { neu = ed_.zustand()._onPointerMove(k, ZeigerEreignis{pointer, pos, touch}); },
                m & Qt::ShiftModifier);
    // If the move changed nothing, nothing is repainted.
    if (neu) {
        const Grundbuehne* plan = ed_.plan();
        const auto b = box();
        if (plan && b && ersterBewegter(*plan) >= 0) {
            // The first move of a drag paints all (and keeps the picture under it), the
            // others the region left and entered.
            const QRegion jetzt = bewegteFlaeche(*plan, *b);
            if (letzteFlaeche_.isEmpty()) update();
            else update(letzteFlaeche_ | jetzt);
            letzteFlaeche_ = jetzt;
        } else {
            letzteFlaeche_ = QRegion();
            update();
        }
        ed_.statusAuffrischen();
        if (ed_.zustand()._inlineEditing) ed_.inlineAuffrischen();
    }
}

void GbCanvas::loslassen(QPointF pos, int pointer, bool touch) {
    letzteFlaeche_ = QRegion();
    // The whole canvas is requested because the drag ends here and paintEvent goes back to
    // painting everything. The painting happens once control is back in the event loop, so it
    // already shows the result of the release.
    update();
    GbFolge f;
    ed_.mitPlan([&](GbEditorKontext& k) { f = ed_.zustand()._onPointerUp(k, ZeigerEreignis{pointer, pos, touch}); });
    ed_.folge(f);
}

void GbCanvas::mousePressEvent(QMouseEvent* e) {
    // A second button pressed during a gesture starts nothing new.
    if (e->buttons() != e->button()) return;
    const auto b = box();
    // Remembers that the gesture began inside the plan box. Moves and the release are then passed
    // on even if the pointer leaves the box, and a gesture begun outside stays without effect.
    innen_ = b && b->contains(e->position());
    if (!innen_) {
        // Outside the plan box a press only clears the selection.
        GBEditorState& z = ed_.zustand();
        if (z._selectedId || !z._multiSelect.isEmpty()) {
            z._selectedId.reset();
            z._multiSelect.clear();
            ed_.auffrischen();
        }
        return;
    }
    druck(e->position(), e->buttons(), e->modifiers(), 0, false);
}

void GbCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (innen_) bewegung(e->position(), e->modifiers(), 0, false);
}

void GbCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!innen_) return;
    if (e->buttons() != Qt::NoButton) return;  // another button still down
    innen_ = false;
    loslassen(e->position(), 0, false);
}

void GbCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    const auto b = box();
    // Outside the plan box a double click counts as a simple press.
    if (!b || !b->contains(e->position())) return mousePressEvent(e);
    // The double click first, then the press it replaces.
    GbFolge f;
    ed_.mitPlan([&](GbEditorKontext& k) { f = ed_.zustand()._onDoubleTap(k, e->position()); });
    const bool textOffen = ed_.zustand()._inlineEditing;
    ed_.folge(f);
    // The release that follows ends whatever the presses before began.
    innen_ = true;
    // The double click has opened a text. A press would go to druck, which takes an open text over
    // first and so would close it at once.
    if (textOffen && f.geaendert) return;
    druck(e->position(), e->buttons(), e->modifiers(), 0, false);
}

void GbCanvas::wheelEvent(QWheelEvent* e) {
    GBEditorState& z = ed_.zustand();
    const QPoint winkel = e->angleDelta();
    // A touchpad is told by its device type, by pixel deltas, by steps below the 120 of a usual
    // wheel notch, or by a purely horizontal movement. Those pan the plan; a notched wheel zooms
    // it.
    const bool touchpad = (e->device() && e->device()->type() == QInputDevice::DeviceType::TouchPad) ||
                          !e->pixelDelta().isNull() || (winkel.y() != 0 && std::abs(winkel.y()) < 120) ||
                          (winkel.y() == 0 && winkel.x() != 0);
    bool neu = false;
    if (touchpad) {
        // Pixel deltas are used as they come. Angle deltas are in eighths of a degree, so 40
        // becomes 5. The scale of 1.0 passed on leaves the zoom as it is.
        const QPointF d = !e->pixelDelta().isNull() ? QPointF(e->pixelDelta()) : QPointF(winkel) / 8.0;
        neu = z._trackpad(e->position(), 1.0, d, box());
    } else {
        neu = z._wheelZoom(e->position(), -winkel.y(), box());
    }
    e->accept();
    if (neu) ed_.auffrischen();
}

bool GbCanvas::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports the change since the last event, so 0.05 becomes a scale of
            // 1.05; the empty offset means no panning.
            if (ed_.zustand()._trackpad(g->position(), 1.0 + g->value(), {}, box())) ed_.auffrischen();
            return true;
        }
        if (g->gestureType() == Qt::BeginNativeGesture || g->gestureType() == Qt::EndNativeGesture) return true;
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* t = static_cast<QTouchEvent*>(e);
        // Each finger goes through the same three methods as the mouse, told apart by its id and
        // marked as touch. A press counts as the left button, and points that did not change are
        // passed over.
        for (const QEventPoint& p : t->points()) {
            if (e->type() == QEvent::TouchCancel) {
                // A cancelled touch is reported as broken off and not as a release, which would
                // complete the gesture.
                ed_.zustand()._pointerAbgebrochen(p.id());
                continue;
            }
            switch (p.state()) {
            case QEventPoint::Pressed: druck(p.position(), Qt::LeftButton, t->modifiers(), p.id(), true); break;
            case QEventPoint::Updated: bewegung(p.position(), t->modifiers(), p.id(), true); break;
            case QEventPoint::Released: loslassen(p.position(), p.id(), true); break;
            default: break;
            }
        }
        // Accepted, so no touch is turned into mouse events as well.
        e->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

}  // namespace kulisso
