/*
 * Provides the program's frameless, rounded dialogs. `RahmenDialog` paints the frame and shapes
 * the window, `AppDialog` adds a header, a scrolling body and an optional footer and computes its
 * own size, and `LoeschFrage` puts a delete question on the bare frame. The latter two set their
 * texts and colours in `texteSetzen` and `farbenSetzen`, at the end of the constructor and again
 * from `changeEvent`, so an open dialog follows a change of language or palette. `AppDialog` is
 * measured against the window it stands over before it appears, on show and after
 * `inhaltGeaendert`.
 */
#include "views/dialoge/app_dialog.h"

#include "views/knoepfe/knoepfe.h"

#include "l10n/app_localizations.h"
#include "views/programm/fenster_durchsicht.h"
#include "views/stil/icon_kachel.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The line has no frame shape; its one pixel is the filled background, so its colour comes from
// the palette's Window role, which `linienFarbe` sets.
QFrame* trennlinie(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFixedHeight(1);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    return f;
}

void linienFarbe(QWidget* linie) {
    QPalette p = linie->palette();
    p.setColor(QPalette::Window, AppTheme::aktuell().linie);
    linie->setPalette(p);
}

// Margin of a dialog's window inside the window it stands over.
constexpr int kFensterRand = 16;

}  // namespace

// ---------------------------------------------------------------- RahmenDialog

RahmenDialog::RahmenDialog(QWidget* parent, int radius)
    : QDialog(parent), radius_(radius), durchsichtig_(fensterDurchsichtig()) {
    // Without the system's frame there is no title bar, so rounding, border and any close button
    // have to come from the dialog itself.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Has to be set before the native window exists. With it the corners outside the painted shape
    // stay see-through; otherwise `resizeEvent` cuts them off with a mask.
    if (durchsichtig_) setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the dialog, so callers must create it with `new` and not use their pointer
    // after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
}

void RahmenDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A translucent window needs no mask, and a mask would give its smooth corners hard, stepped
    // edges.
    if (durchsichtig_) return;
    QPainterPath form;
    form.addRoundedRect(QRectF(rect()), radius_, radius_);
    // The mask belongs to one size: if it were not rebuilt here, a dialog that grows would stay
    // clipped to its old shape.
    setMask(QRegion(form.toFillPolygon().toPolygon()));
}

void RahmenDialog::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::aktuell();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(t.linie, 1));
    p.setBrush(t.dialog);
    // The half-pixel inset puts the one-pixel border on whole pixels: at a width of 400 the
    // outline runs from 0.5 to 399.5 and the pen covers exactly the first and last column.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

void RahmenDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Without a title bar some window managers leave a new window inactive; the
    // dialog asks for the keyboard itself so its focused button takes Enter.
    QTimer::singleShot(0, this, [this] {
        // The timer fires after the event, by which time the dialog may be hidden again. If it has
        // been deleted, the timer does not fire, because the dialog is its context object.
        if (isVisible()) activateWindow();
    });
}

// The space a dialog is measured against: the window of the parent, not the parent widget itself,
// then the screen's free area, and a fixed size if there is no screen.
QSize RahmenDialog::fensterGroesse() const {
    if (parentWidget()) return parentWidget()->window()->size();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableSize() : QSize(1280, 800);
}

// ---------------------------------------------------------------- AppDialog

AppDialog::AppDialog(QWidget* parent, const QString& titel, const QString& untertitel, Icon icon,
                     std::optional<QColor> akzent, QWidget* inhalt, const QList<QWidget*>& aktionen, int breite)
    : RahmenDialog(parent, 14), akzent_(akzent.value_or(farben::akzent)), icon_(icon), breite_(breite), inhalt_(inhalt) {
    setModal(true);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);

    // Header
    auto* kopf = new QWidget(this);
    auto* kl = new QHBoxLayout(kopf);
    kl->setContentsMargins(18, 14, 12, 12);
    kl->setSpacing(12);
    auto* kachel = new IconKachel(icon, 34, 8, 18, kopf);
    kachel->setFarbe(akzent_, 0.15);
    kl->addWidget(kachel, 0, Qt::AlignTop);
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(2);
    titel_ = new QLabel(titel, kopf);
    titel_->setObjectName(QStringLiteral("dialog-titel"));
    titel_->setFont(schrift(15.5, QFont::Bold));
    titel_->setWordWrap(true);
    spalte->addWidget(titel_);
    if (!untertitel.isEmpty()) {
        untertitel_ = new QLabel(untertitel, kopf);
        untertitel_->setObjectName(QStringLiteral("dialog-untertitel"));
        untertitel_->setFont(schrift(12));
        untertitel_->setWordWrap(true);
        spalte->addWidget(untertitel_);
    }
    spalte->addStretch(1);
    kl->addLayout(spalte, 1);
    schliessen_ = new QToolButton(kopf);
    schliessen_->setObjectName(QStringLiteral("dialog-schliessen"));
    schliessen_->setAutoRaise(true);
    schliessen_->setCursor(Qt::PointingHandCursor);
    schliessen_->setIconSize(QSize(18, 18));
    // Goes through this class's `reject`, as Escape does, so `schliessenErlaubt_` can hold the
    // dialog open for both.
    connect(schliessen_, &QToolButton::clicked, this, &AppDialog::reject);
    kl->addWidget(schliessen_, 0, Qt::AlignTop);
    aussen->addWidget(kopf);
    // The lines are kept in a list because `farbenSetzen` has to recolour them on each palette
    // change.
    trenner_.append(trennlinie(this));
    aussen->addWidget(trenner_.last());

    // Body
    koerper_ = new QScrollArea(this);
    koerper_->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport. Since the horizontal bar is off, anything with
    // a larger minimum width would be cut off at the side.
    koerper_->setWidgetResizable(true);
    koerper_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    koerper_->viewport()->setAutoFillBackground(false);
    auto* huelle = new QWidget;
    huelle->setAutoFillBackground(false);
    auto* hl = new QVBoxLayout(huelle);
    hl->setContentsMargins(18, 14, 18, 16);
    // The content may be null, which leaves an empty body. Adding it to the layout makes it a
    // child of the wrapper, so it is deleted with the dialog.
    if (inhalt_) hl->addWidget(inhalt_);
    koerper_->setWidget(huelle);
    huelle->setAutoFillBackground(false);  // setWidget turned it on
    aussen->addWidget(koerper_, 1);

    // Footer, only with actions
    if (!aktionen.isEmpty()) {
        trenner_.append(trennlinie(this));
        aussen->addWidget(trenner_.last());
        fuss_ = new QWidget(this);
        fuss_->setObjectName(QStringLiteral("dialog-fuss"));
        auto* fl = new QHBoxLayout(fuss_);
        fl->setContentsMargins(18, 10, 18, 12);
        fl->setSpacing(8);
        fl->addStretch(1);
        // The actions are placed on the right in the order given. They are not connected here, so
        // whoever creates a button also decides what it does.
        for (QWidget* a : aktionen) fl->addWidget(a);
        aussen->addWidget(fuss_);
    }
    // Both calls need the labels and the close button, so they come after everything has been
    // built.
    texteSetzen();
    farbenSetzen();
}

void AppDialog::texteSetzen() {
    schliessen_->setToolTip(
        AppLocalizations::of(this).waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
}

void AppDialog::farbenSetzen() {
    const Theme& t = AppTheme::aktuell();
    titel_->setStyleSheet(QStringLiteral("color: %1;").arg(t.text.name()));
    // The subtitle label exists only if a text was given.
    if (untertitel_) untertitel_->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
    schliessen_->setIcon(alsQIcon(ic::close, t.textLeise, 18));
    for (QWidget* l : trenner_) linienFarbe(l);
    update();
}

void AppDialog::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) texteSetzen();
    if (e->type() == QEvent::PaletteChange) farbenSetzen();
    RahmenDialog::changeEvent(e);
}

// If `schliessenErlaubt_` is set and returns false, the dialog stays open. `accept` does not ask
// it.
void AppDialog::reject() {
    if (schliessenErlaubt_ && !schliessenErlaubt_()) return;
    RahmenDialog::reject();
}

QSize AppDialog::sizeHint() const {
    const QSize fenster = fensterGroesse();
    // Wider than asked when the footer's actions need it, so no label of theirs is cut.
    const int fussBreite = fuss_ ? fuss_->minimumSizeHint().width() : 0;
    // A dialog asked to be 420 wide with a footer needing 460 becomes 460 in a window of 1200, and
    // 368 in a window of 400, which leaves 16 pixels on each side. The lower bound of 200 wins
    // even over a narrower window.
    const int b = qMax(200, qMin(qMax(breite_, fussBreite), fenster.width() - 2 * kFensterRand));
    // The content's height at this width, plus header, dividers and footer.
    QWidget* huelle = koerper_->widget();
    // Wrapped labels get taller as the width shrinks, so the height is asked for at the final
    // width; the plain size hint would assume another one.
    const int innen = huelle->hasHeightForWidth() ? huelle->heightForWidth(b) : huelle->sizeHint().height();
    int h = innen;
    for (int i = 0; i < layout()->count(); ++i) {
        QWidget* w = layout()->itemAt(i)->widget();
        // The body is left out because its content was already counted; a scroll area's own hint
        // does not follow the full height of its content.
        if (w && w != koerper_) h += w->hasHeightForWidth() ? w->heightForWidth(b) : w->sizeHint().height();
    }
    const int hoechstens = int(fenster.height() * kHoechstensHoehe);
    // Content beyond the limit does not enlarge the dialog; the body scrolls instead.
    return {b, qMin(h, hoechstens)};
}

// Sizes first and then centres, because the position is computed from the new width and height.
// Without a parent the position is left alone.
void AppDialog::groesseAnpassen() {
    const QSize s = sizeHint();
    setFixedWidth(s.width());
    // Raised or lowered before `resize`, because a limit left from a smaller window would clamp
    // the new height.
    setMaximumHeight(int(fensterGroesse().height() * kHoechstensHoehe));
    resize(s);
    if (parentWidget()) {
        const QWidget* fenster = parentWidget()->window();
        const QPoint mitte = fenster->mapToGlobal(fenster->rect().center());
        move(mitte - QPoint(width() / 2, height() / 2));
    }
}

// Call this after changing the body's content. The resize waits for the next turn of the event
// loop, when the caller is done with its changes; a hidden dialog is skipped because `setVisible`
// measures it anyway.
void AppDialog::inhaltGeaendert() {
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) groesseAnpassen();
    });
}

void AppDialog::setVisible(bool sichtbar) {
    // Placed before the window is mapped, not in the show event: a move between the
    // native window's creation and its mapping races with a reparenting window manager,
    // and the toolkit may then take the frame's first place (the screen's corner) as
    // the dialog's, so every list or menu the dialog opens lands far from its control.
    if (sichtbar && !isVisible()) {
        ensurePolished();
        // Polishing can change fonts and margins, so size hints cached by the layouts before it
        // may be stale. They are dropped here so that `groesseAnpassen` measures the final look.
        for (QWidget* w : findChildren<QWidget*>())
            if (QLayout* l = w->layout()) l->invalidate();
        groesseAnpassen();
    }
    RahmenDialog::setVisible(sichtbar);
}

void AppDialog::showEvent(QShowEvent* e) {
    // Nothing moves here unless the content changed since `setVisible`.
    groesseAnpassen();
    RahmenDialog::showEvent(e);
}

// ---------------------------------------------------------------- showConfirmDeleteDialog

namespace {

// The delete question: Enter confirms, Escape and the cancel button close it without running the
// action.
class LoeschFrage : public RahmenDialog {
public:
    LoeschFrage(QWidget* kontext, Icon icon, const QString& nachricht, std::function<void()> bestaetigen,
                const QString& titel, const std::optional<QString>& deleteLabel)
        : RahmenDialog(kontext, AppTheme::aktuell().dialogRadius), deleteLabel_(deleteLabel) {
        setObjectName(QStringLiteral("loesch-frage"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(24, 22, 24, 16);
        l->setSpacing(12);
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(12);
        kachel_ = new IconKachel(icon, 36, 8, 20, this);
        zeile->addWidget(kachel_);
        titel_ = new QLabel(titel, this);
        titel_->setObjectName(QStringLiteral("loesch-titel"));
        titel_->setFont(schrift(16, QFont::Bold));
        titel_->setWordWrap(true);
        zeile->addWidget(titel_, 1);
        l->addLayout(zeile);
        nachricht_ = new QLabel(nachricht, this);
        nachricht_->setObjectName(QStringLiteral("loesch-nachricht"));
        nachricht_->setFont(schrift(13));
        nachricht_->setWordWrap(true);
        l->addWidget(nachricht_);
        l->addSpacing(8);
        auto* knoepfe = new QHBoxLayout;
        knoepfe->setSpacing(8);
        knoepfe->addStretch(1);
        abbrechen_ = new QPushButton(this);
        abbrechen_->setObjectName(QStringLiteral("abbrechen"));
        // Push buttons in a dialog are auto-default and would take over Enter when focused; with
        // this off, Delete remains the default button.
        abbrechen_->setAutoDefault(false);
        abbrechen_->setCursor(Qt::PointingHandCursor);
        connect(abbrechen_, &QPushButton::clicked, this, &QDialog::reject);
        knoepfe->addWidget(abbrechen_);
        loeschen_ = new QPushButton(this);
        loeschen_->setObjectName(QStringLiteral("loeschen"));
        loeschen_->setDefault(true);
        loeschen_->setCursor(Qt::PointingHandCursor);
        connect(loeschen_, &QPushButton::clicked, this, [this, aktion = std::move(bestaetigen)] {
            // Close first, then act: the action may open the next notice or dialog.
            accept();
            // An empty function is allowed: the question then just closes as accepted.
            if (aktion) aktion();
        });
        knoepfe->addWidget(loeschen_);
        l->addLayout(knoepfe);
        texteSetzen();
        farbenSetzen();
        const QSize fenster = fensterGroesse();
        // Only the width is fixed, between 260 and 400; a window 350 wide gives 318. The height
        // follows from the wrapped message.
        setFixedWidth(qMax(260, qMin(400, fenster.width() - 2 * kFensterRand)));
    }

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) texteSetzen();
        if (e->type() == QEvent::PaletteChange) farbenSetzen();
        RahmenDialog::changeEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        RahmenDialog::showEvent(e);
        // Sets the focus on each show, so the keyboard starts on Delete and its focus border is
        // visible.
        loeschen_->setFocus(Qt::OtherFocusReason);
    }

private:
    void texteSetzen() {
        abbrechen_->setText(AppLocalizations::of(this).waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
        // Both buttons speak the language of the view: with a system language other
        // than German or English the text table of code without a view would be English
        // while the view's is German, and the question would mix the two.
        loeschen_->setText(deleteLabel_.value_or(
            AppLocalizations::of(this).waehle(QStringLiteral("Löschen"), QStringLiteral("Delete"))));
    }
    void farbenSetzen() {
        const Theme& t = AppTheme::aktuell();
        kachel_->setFarbe(t.gefahr, 0.15);
        titel_->setStyleSheet(QStringLiteral("color: %1;").arg(t.text.name()));
        nachricht_->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        abbrechen_->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1;"
                                                 " font-weight: 600; padding: 0px 12px; }"
                                                 " QPushButton:hover { background: %2; }")
                                      .arg(t.akzent.name(), mitDeckkraft(t.akzent, 0.08).name(QColor::HexArgb)));
        loeschen_->setStyleSheet(gefuelltStil(t.gefahr, QStringLiteral("font-weight: 600; padding: 0px 16px;"),
                                              QStringLiteral("QPushButton:hover { background: %1; }"
                                                             " QPushButton:focus { border: 1px solid %2; }")
                                                  .arg(t.gefahr.darker(115).name(),
                                                       mitDeckkraft(Qt::white, 0.6).name(QColor::HexArgb))));
    }

    std::optional<QString> deleteLabel_;
    IconKachel* kachel_;
    QLabel* titel_;
    QLabel* nachricht_;
    QPushButton* abbrechen_;
    QPushButton* loeschen_;
};

}  // namespace

QDialog* showConfirmDeleteDialog(QWidget* kontext, Icon icon, const QString& nachricht,
                                 std::function<void()> bestaetigen, const QString& titel,
                                 const std::optional<QString>& deleteLabel) {
    // The question hangs on the window, not on the context: the context is often a row
    // that the confirmed deletion itself removes.
    QWidget* fenster = kontext ? kontext->window() : nullptr;
    auto* frage = new LoeschFrage(fenster, icon, nachricht, std::move(bestaetigen), titel, deleteLabel);
    // Opens window-modal and returns at once, so the answer arrives only through `bestaetigen`.
    // The returned dialog is gone after it closes.
    frage->open();
    return frage;
}

}  // namespace kulisso
