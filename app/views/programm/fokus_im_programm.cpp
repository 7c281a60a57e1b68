#include "views/programm/fokus_im_programm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kulisso {

namespace {

bool istTextFeld(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// Whether the field's own history holds a step back (or forward, `vor`).
bool eigeneGeschichte(const QWidget* w, bool vor) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return vor ? e->isRedoAvailable() : e->isUndoAvailable();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return vor ? e->document()->isRedoAvailable() : e->document()->isUndoAvailable();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return vor ? e->document()->isRedoAvailable() : e->document()->isUndoAvailable();
    return true;  // a spin box tells nothing: it keeps its keys
}

// Whether `w` hands its keyboard focus on to `feld` (its focus proxy, or the proxy's).
bool reichtFokusAn(const QWidget* w, const QWidget* feld) {
    for (const QWidget* p = w->focusProxy(); p; p = p->focusProxy())
        if (p == feld) return true;
    return false;
}

}  // namespace

FokusImProgramm::FokusImProgramm(QWidget* kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // The node is an invisible child: it takes key events without being part of the
    // tab chain and without a look of its own.
    knoten_ = new QWidget(this);
    knoten_->setObjectName(QStringLiteral("FokusImProgramm"));
    knoten_->setFocusPolicy(Qt::NoFocus);
    knoten_->setFixedSize(0, 0);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kind_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        // Only the loss of every focus matters; decide after the toolkit has finished
        // moving the focus (a closing dialog hands it back in the same turn).
        if (!jetzt) QTimer::singleShot(0, this, &FokusImProgramm::pruefen);
    });
    // Keys and clicks meant for the content's fields pass here first (see the header).
    qApp->installEventFilter(this);
}

FokusImProgramm::~FokusImProgramm() {
    // The content goes after this body and may hold the focus: its move must not reach a
    // keeper that is no longer one.
    if (!qApp) return;
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

QWidget* FokusImProgramm::fokusFeld() const {
    QWidget* f = QApplication::focusWidget();
    return f && istTextFeld(f) && kind_->isAncestorOf(f) ? f : nullptr;
}

void FokusImProgramm::feldLoslassen(QWidget* feld) {
    QPointer<QWidget> f(feld);
    QTimer::singleShot(0, this, [this, f] {
        if (f && QApplication::focusWidget() == f && isVisible()) knoten_->setFocus(Qt::OtherFocusReason);
    });
}

bool FokusImProgramm::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        if (o != fensterBeobachtet_) break;
        // The window turns active again (a dialog closed): the focus it had may be gone.
        // The toolkit gives it back right after this event, and when the widget that had
        // it is gone or hidden it hands it to the window's first field instead, a caret
        // the user never put there: the keeper takes it first.
        if (isVisible()) {
            const QWidget* gemerkt = window()->focusWidget();
            if (!gemerkt || !gemerkt->isVisible() || !gemerkt->isEnabled()) knoten_->setFocus(Qt::OtherFocusReason);
        }
        QTimer::singleShot(0, this, &FokusImProgramm::pruefen);
        break;
    case QEvent::Hide: {
        auto* weg = qobject_cast<QWidget*>(o);
        if (!weg || !isVisible() || !kind_->isAncestorOf(weg)) break;
        QWidget* f = QApplication::focusWidget();
        const bool mitFokus = f && (f == weg || weg->isAncestorOf(f));
        const bool losgelassen = !f && losgelassen_ && (weg == losgelassen_ || weg->isAncestorOf(losgelassen_));
        if (!mitFokus && !losgelassen) break;
        // A widget that holds the focus is hidden (a row is taken away, a page goes): the
        // toolkit would hand the focus to the next widget in the tab chain, often a field
        // of what comes up. The keeper takes it instead.
        if (mitFokus && weg != knoten_ && !weg->isAncestorOf(knoten_)) knoten_->setFocus(Qt::OtherFocusReason);
        // A stack switching pages then gives the focus to the first field of its new
        // page: what comes up there in this turn is not taken either.
        uebergabe_ = weg->parentWidget();
        QTimer::singleShot(0, this, [this] { uebergabe_ = nullptr; });
        break;
    }
    case QEvent::FocusOut:
        // The focus let go of entirely (a clear, not a move): remembered for a hide that
        // follows in the same turn.
        if (!QApplication::focusWidget() && o->isWidgetType()) {
            losgelassen_ = static_cast<QWidget*>(o);
            QTimer::singleShot(0, this, [this] { losgelassen_ = nullptr; });
        }
        break;
    case QEvent::FocusIn: {
        // The toolkit moves the focus on its own: as if Tab had been pressed (a focused
        // widget disabled) or to the first field of a stack's new page. A field of the
        // content is not taken that way.
        auto* feld = qobject_cast<QWidget*>(o);
        if (!feld || !istTextFeld(feld) || !kind_->isAncestorOf(feld)) break;
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        const bool ohneTab = (grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason) && !tabTaste_;
        const bool weitergereicht = grund == Qt::OtherFocusReason && uebergabe_ && uebergabe_->isAncestorOf(feld);
        if (!ohneTab && !weitergereicht) break;
        QPointer<QWidget> f(feld);
        QTimer::singleShot(0, this, [this, f] {
            if (f && QApplication::focusWidget() == f && isVisible()) knoten_->setFocus(Qt::OtherFocusReason);
        });
        break;
    }
    case QEvent::ShortcutOverride: {
        // A field claims Ctrl+Z even with nothing to undo; then the program's undo is meant.
        QWidget* feld = fokusFeld();
        if (!feld || o != feld) break;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool zurueck = k->matches(QKeySequence::Undo);
        const bool vor = k->matches(QKeySequence::Redo);
        if ((zurueck || vor) && !eigeneGeschichte(feld, vor)) return true;  // left unclaimed: the shortcut fires
        break;
    }
    case QEvent::KeyPress: {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if ((taste == Qt::Key_Tab || taste == Qt::Key_Backtab) && !tabTaste_) {
            // The focus moves by the user's Tab while this key is delivered.
            tabTaste_ = true;
            QTimer::singleShot(0, this, [this] { tabTaste_ = false; });
        }
        QWidget* feld = fokusFeld();
        if (feld && o == feld && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) feldLoslassen(feld);
        break;
    }
    case QEvent::MouseButtonPress: {
        // The toolkit has already moved the focus for this press when it passes here: a
        // widget that hands its focus on to a field (a list cell that makes its field
        // when clicked) has given it to that field, and the press on it is a press into
        // the field, not beside it.
        QWidget* feld = fokusFeld();
        auto* ziel = qobject_cast<QWidget*>(o);
        if (feld && ziel && ziel != feld && !feld->isAncestorOf(ziel) && !reichtFokusAn(ziel, feld) &&
            ziel->window() == window())
            feldLoslassen(feld);
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

void FokusImProgramm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (fensterBeobachtet_ != window()) {
        if (fensterBeobachtet_) fensterBeobachtet_->removeEventFilter(this);
        fensterBeobachtet_ = window();
        fensterBeobachtet_->installEventFilter(this);
    }
    if (erstesZeigen_) {
        erstesZeigen_ = false;
        // Ask before the window is activated: otherwise the toolkit hands the focus to
        // the first field of the window (the sidebar's search), and the page keys would
        // type into it.
        if (!window()->focusWidget()) knoten_->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, this, &FokusImProgramm::pruefen);
    }
}

void FokusImProgramm::pruefen() {
    if (!isVisible()) return;
    // A widget holds the focus: leave it there.
    if (QApplication::focusWidget()) return;
    // The window's own scope must be the active one, not a dialog above it.
    if (QApplication::activeWindow() != window()) return;
    knoten_->setFocus(Qt::OtherFocusReason);
}

}  // namespace kulisso
