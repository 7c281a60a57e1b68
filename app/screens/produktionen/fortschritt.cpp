/*
 * Runs long work on a worker thread and brings its follow-up back to the GUI thread, with or
 * without a progress dialog, and shows the messages and the list of missing files that go with it.
 * Work is passed as a function that returns a second function: the first runs on the worker, the
 * second on the thread that started it. The progress dialog builds on that same mechanism and
 * slips its own cleanup in before the caller's follow-up. Nothing here blocks the caller.
 */
#include "screens/produktionen/fortschritt.h"

#include "l10n/app_localizations.h"
#include "views/dialoge/app_dialog.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace kulisso {

// Looks up the notice area once and holds it by a guarded pointer, which becomes null when that
// area is destroyed.
Meldung::Meldung(QWidget* kontext) : host_(HinweisHost::von(kontext)) {}

QString nichtGespeichertText(const AppLocalizations& l) {
    return l.waehle(QStringLiteral("Importiert, aber nicht gespeichert: Der Datenträger ist voll oder nicht beschreibbar. "
                                   "Kulisso versucht es beim nächsten Speichern erneut."),
                    QStringLiteral("Imported but not saved: the disk is full or cannot be written. Kulisso will try again "
                                   "with the next save."));
}

// Without a notice area the message is dropped silently; a caller that must know can ask da()
// first.
void Meldung::zeigen(const QString& text, int dauerMs, std::optional<QColor> farbe) const {
    if (!host_) return;
    Hinweis h;
    h.text = text;
    h.dauerMs = dauerMs;
    h.farbe = farbe;
    host_->zeigen(h);
}

// Call it on a thread with a running event loop, normally the GUI thread: the watcher is created
// there, and its finished signal brings the follow-up back to that thread.
void imHintergrund(QObject* kontext, std::function<std::function<void()>()> arbeit) {
    auto* wache = new QFutureWatcher<std::function<void()>>();
    QPointer<QObject> k(kontext);
    // Connected before the future is set, so that even work that ends at once is noticed.
    QObject::connect(wache, &QFutureWatcher<std::function<void()>>::finished, wache, [wache] {
        const std::function<void()> danach = wache->result();
        // Deleted later, not directly, because this code runs inside the watcher's own signal. The
        // follow-up was copied out of the future beforehand.
        wache->deleteLater();
        if (danach) danach();
    });
    // The work is moved into the task, so whatever it captured lives on after this function has
    // returned. If it throws, the empty function comes back and nothing follows.
    wache->setFuture(QtConcurrent::run([arbeit = std::move(arbeit)]() -> std::function<void()> {
        try {
            return arbeit();
        } catch (...) {
            // The work reports its own failures through what it returns; anything else
            // must not end the program from a worker thread.
            return {};
        }
    }));
}

namespace {

// The progress dialog's view: text, bar and count, fed by queued calls.
class FortschrittDialog : public RahmenDialog {
public:
    FortschrittDialog(QWidget* parent, const QString& text) : RahmenDialog(parent, AppTheme::aktuell().dialogRadius) {
        setObjectName(QStringLiteral("fortschritt-dialog"));
        setModal(true);
        setFixedWidth(320);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(20, 18, 20, 16);
        l->setSpacing(10);
        auto* t = new QLabel(text, this);
        t->setObjectName(QStringLiteral("fortschritt-text"));
        QFont f = t->font();
        f.setPixelSize(13);
        t->setFont(f);
        t->setWordWrap(true);
        l->addWidget(t);
        balken = new QProgressBar(this);
        balken->setObjectName(QStringLiteral("fortschritt-balken"));
        balken->setTextVisible(false);
        balken->setFixedHeight(6);
        l->addWidget(balken);
        zahl = new QLabel(this);
        zahl->setObjectName(QStringLiteral("fortschritt-zahl"));
        QFont k = zahl->font();
        k.setPixelSize(11);
        zahl->setFont(k);
        zahl->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
        l->addWidget(zahl);
        // Starts as an empty bar with "0 / 1" until the first report arrives.
        setzen(0, 1);
    }
    // The bar is clamped but the text is not: 7 of 5 fills the bar and reads "7 / 5". A total of 0
    // or less switches the bar to its busy display.
    void setzen(int fertig, int gesamt) {
        if (gesamt <= 0) {
            balken->setRange(0, 0);  // runs without a value
        } else {
            // The range has to come first, because QProgressBar ignores a value outside its
            // current range: going from 0–1 to 40 of 100, the 40 would otherwise be lost.
            balken->setRange(0, gesamt);
            balken->setValue(std::clamp(fertig, 0, gesamt));
        }
        zahl->setText(QString::number(fertig) + QStringLiteral(" / ") + QString::number(gesamt));
    }
    // Only the work closes it.
    void reject() override {}
    bool fertig = false;
    QProgressBar* balken;
    QLabel* zahl;
};

}  // namespace

// Returns while the work is still running. The order is fixed: the work on the worker, then on the
// GUI thread the remaining progress calls, the closing of the dialog and the follow-up.
QDialog* _mitFortschritt(QWidget* kontext, const QString& text,
                         std::function<std::function<void()>(const Fortschritt&)> arbeit) {
    auto* dialog = new FortschrittDialog(kontext, text);
    // The dialog can be destroyed with its parent while the work runs, so later uses go through
    // this pointer and test it.
    QPointer<FortschrittDialog> d(dialog);
    // Receives the progress from the worker; lives until the work is done, so a
    // queued call never meets a deleted receiver.
    auto* empfaenger = new QObject();
    // Each report is queued to the receiver's thread, so the worker neither waits nor touches a
    // widget. `arbeit` must not keep this callback beyond its own return, because the receiver is
    // deleted after that.
    const Fortschritt melden = [empfaenger, d](int fertig, int gesamt) {
        QMetaObject::invokeMethod(
            empfaenger, [d, fertig, gesamt] {
                if (d) d->setzen(fertig, gesamt);
            },
            Qt::QueuedConnection);
    };
    dialog->show();
    imHintergrund(kontext, [arbeit = std::move(arbeit), melden, empfaenger, d]() -> std::function<void()> {
        std::function<void()> danach;
        try {
            danach = arbeit(melden);
        } catch (...) {
            // Whatever the work did, its dialog must close and its receiver go.
        }
        return [danach = std::move(danach), empfaenger, d] {
            // Progress calls still queued go first; then this dialog, and only this one,
            // closes before what comes after the work.
            QCoreApplication::sendPostedEvents(empfaenger);
            // Deleting the receiver would discard calls still queued for it, hence the delivery
            // just before. A last report of 3 of 3 therefore still reaches the bar.
            delete empfaenger;
            if (d) {
                d->fertig = true;
                // done() closes the dialog directly, past the reject() that was emptied to keep
                // the user from closing it.
                d->done(QDialog::Accepted);
            }
            // Runs even if the dialog is already gone, but not when the work threw, since the
            // function is then empty.
            if (danach) danach();
        };
    });
    return dialog;
}

QDialog* _zeigeFehlliste(QWidget* kontext, const QStringList& pfade, std::function<void()> fertig) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(l.waehle(QStringLiteral("Diese Dateien waren nicht auffindbar und fehlen im Paket. Beim Empfänger sind sie rot markiert."),
                                     QStringLiteral("These files could not be found and are missing from the package. The recipient sees them marked red.")));
    text->setWordWrap(true);
    spalte->addWidget(text);
    auto* liste = new QListWidget;
    liste->setObjectName(QStringLiteral("fehlliste"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(11);
    liste->setFont(mono);
    liste->addItems(pfade);
    // About 18 pixels a row plus 8 for the edges, up to a limit: 3 files give 62, while 20 would
    // give 368 and get 300.
    liste->setMinimumHeight(std::min(int(pfade.size()) * 18 + 8, 300));
    spalte->addWidget(liste);
    // The button must exist before the dialog that takes it in its constructor, so its callback
    // reaches the dialog through this shared holder, which is filled right after the dialog is
    // made.
    auto halter = std::make_shared<QPointer<QDialog>>();
    auto* ok = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Verstanden"), QStringLiteral("Got it")), ic::check,
                                          [halter] {
                                              if (*halter) (*halter)->accept();
                                          });
    ok->setObjectName(QStringLiteral("fehlliste-ok"));
    auto* dialog = new AppDialog(kontext,
                                 l.anzahl(pfade.size(), QStringLiteral("%1 Datei fehlt im Paket"), QStringLiteral("%1 Dateien fehlen im Paket"),
                                          QStringLiteral("%1 file is missing from the package"),
                                          QStringLiteral("%1 files are missing from the package")),
                                 QString(), ic::warning, std::nullopt, inhalt, {ok}, 460);
    *halter = dialog;
    dialog->setObjectName(QStringLiteral("fehlliste-dialog"));
    // The finished signal comes for the button and for a rejected dialog alike, so `fertig` runs
    // however the user closes the list.
    QObject::connect(dialog, &QDialog::finished, dialog, [fertig] {
        if (fertig) fertig();
    });
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

}  // namespace kulisso
