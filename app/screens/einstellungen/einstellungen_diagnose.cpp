// The diagnostic log card of the help category: the crash log read afresh at every
// build, its summary and tail, and the buttons that pass it on or empty it.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/extern_oeffnen.h"
#include "views/programm/desktop_oeffnen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

// Summarises the open production for the support report; with none open, a fixed sentence takes
// its place. The wording is German whatever the language of the interface.
QString diagnoseProduktionsBlock(const AppState& state) {
    const Production* p = state.currentProduction();
    if (!p) return QStringLiteral("keine Produktion geöffnet");
    // Cues are stored per scene, so the total is a sum: scenes with 3, 0 and 5 cues give 8.
    qsizetype cues = 0;
    for (const Scene& s : p->scenes) cues += s.cues.size();
    return QStringLiteral("Name: %1\nSzenen: %2  Cues: %3\nGrundbühnen: %4  Rollen: %5\nGeteilt: %6")
        .arg(p->name)
        .arg(p->scenes.size())
        .arg(cues)
        .arg(p->grundbuehnen.size())
        .arg(p->roles.size())
        .arg(state.sharedLinkFor(p->id) ? QStringLiteral("ja") : QStringLiteral("nein"));
}

QWidget* diagnoseKarte(const SeitenBau& b) {
    AppState& state = b.state;
    QWidget* kontext = b.kontext;
    // The log is read at every refresh; its shape (empty or not) decides the build.
    auto text = std::make_shared<QString>();
    // The three callbacks share `text`: the shape function fills it, the build looks at whether it
    // is empty, and the updater shows its tail. The shared pointer keeps the string alive for as
    // long as one of them exists, well after this function has returned.
    return b.teil(
        [text] {
            *text = CrashLog::read().trimmed();
            // There are just two shapes, so a log that grows keeps its widgets and is only
            // updated. The first entry, or emptying the log, changes the shape and rebuilds the
            // card.
            return text->isEmpty() ? QStringLiteral("leer") : QStringLiteral("voll");
        },
        [b, &state, kontext, text](EinstellungsTeil& t, QVBoxLayout* ts) {
            auto* karte = new EinstellungsKarte;
            karte->setObjectName(QStringLiteral("diagnose-karte"));
            karte->spalte()->addWidget(textLabel(b.w("Fehler, die Kulisso intern aufgezeichnet hat, etwa ein misslungenes Speichern oder ein Abgleich. Bei Problemen das Protokoll kopieren und mir schicken.",
                                                     "Errors Kulisso logged internally, such as a failed save or sync. If something goes wrong, copy the log and send it to me."),
                                                 12, QFont::Normal, AppTheme::aktuell().textLeise));
            // `leer` holds for the whole life of this build, because a change between empty and
            // filled brings a new one. That is why the buttons below can take their enabled state
            // from it once.
            const bool leer = text->isEmpty();
            // Both pointers stay null in the empty shape, and the updater checks them before use.
            QLabel* zusammenfassung = nullptr;
            QPlainTextEdit* ende = nullptr;
            if (!leer) {
                auto* box = new QFrame;
                box->setObjectName(QStringLiteral("diagnose-zusammenfassung-box"));
                auto* z = new QHBoxLayout(box);
                z->addWidget(iconLabel(ic::summarize, einstellungsAkzent(), 18), 0, Qt::AlignTop);
                zusammenfassung = textLabel({}, 12, QFont::DemiBold);
                zusammenfassung->setObjectName(QStringLiteral("diagnose-zusammenfassung"));
                zusammenfassung->setTextInteractionFlags(Qt::TextSelectableByMouse);
                z->addWidget(zusammenfassung, 1);
                karte->spalte()->addWidget(box);
                ende = new QPlainTextEdit;
                ende->setObjectName(QStringLiteral("diagnose-protokoll"));
                ende->setReadOnly(true);
                ende->setMaximumHeight(220);
                QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                f.setPointSizeF(10.5);
                ende->setFont(f);
                // It opens scrolled to the end once laid out: the newest lines first.
                QObject::connect(ende->verticalScrollBar(), &QScrollBar::rangeChanged, ende,
                                 [ende](int, int max) { ende->verticalScrollBar()->setValue(max); });
                karte->spalte()->addWidget(ende);
            } else {
                auto* z = new QHBoxLayout;
                z->addWidget(iconLabel(ic::check_circle, einstellungsGruen(), 18));
                auto* ok = textLabel(b.w("Keine Einträge, alles in Ordnung.", "No entries, all clear."), 13);
                ok->setObjectName(QStringLiteral("diagnose-leer"));
                z->addWidget(ok, 1);
                karte->spalte()->addLayout(z);
            }
            karte->spalte()->addWidget(textLabel(b.w("„Vollen Bericht kopieren“ nimmt dazu Gerät, Fassung und die Absturzberichte des Betriebssystems mit.",
                                                     "“Copy the full report” adds the device, the version and the operating system’s crash reports."),
                                                 12, QFont::Normal, AppTheme::aktuell().textLeise));
            auto* knoepfe = new QWidget;
            auto* fl = new FliessLayout(knoepfe, 8, 8);
            // The button handlers can outlive the page's context widget, above all the one that
            // waits for the report. The guarded pointer turns null when that widget is deleted.
            QPointer<QWidget> k(kontext);
            auto* voll = new PillButton(ic::medical_information, b.w("Vollen Bericht kopieren", "Copy the full report"), [b, &state, k] {
                // The operating system's crash reports are read off the user-interface thread.
                const QString block = diagnoseProduktionsBlock(state);
                // The production block is put together before this point, on the user-interface
                // thread, so the worker gets a finished string and never touches `state`. As a
                // child of the context widget the watcher goes when the page does, and then
                // nothing is copied.
                auto* w = new QFutureWatcher<QString>(k);
                // Connected before `setFuture`, so that even a report finished at once is noticed.
                // With the watcher as context the handler runs on its thread, where the clipboard
                // may be used.
                QObject::connect(w, &QFutureWatcherBase::finished, w, [w, k, b] {
                    QApplication::clipboard()->setText(w->result());
                    if (k)
                        einstellungsMeldung(k, b.w("Voller Bericht kopiert: Gerät, Systemabstürze und Protokoll",
                                                   "Full report copied, device, system crashes and log"),
                                            3000, std::nullopt, QStringLiteral("diagnose-voll-kopiert"));
                    // The watcher is the sender of the signal being handled, so it is deleted only
                    // after the handler has returned.
                    w->deleteLater();
                });
                w->setFuture(QtConcurrent::run([block] { return CrashLog::supportBericht(block); }));
            });
            voll->setObjectName(QStringLiteral("diagnose-voll"));
            fl->addWidget(voll);
            auto* kopieren = new PillButton(ic::content_copy, b.w("Protokoll kopieren", "Copy the log"), [b, k] {
                // Reads the log again at the click, so the copy is complete and current: it isn't
                // limited to the tail on display and includes entries made since the last refresh.
                QApplication::clipboard()->setText(CrashLog::read());
                if (k) einstellungsMeldung(k, b.w("Diagnose-Protokoll kopiert", "Diagnostic log copied"), 2000);
            }, !leer);
            kopieren->setObjectName(QStringLiteral("diagnose-kopieren"));
            fl->addWidget(kopieren);
            // The path is looked up once per build; without one the button is disabled.
            const std::optional<QString> pfad = CrashLog::path();
            auto* zeigen = new PillButton(ic::folder_open, b.w("Im Dateimanager zeigen", "Show in the file manager"), [pfad, k] {
                if (pfad) desktopZeigen(k, *pfad);
            }, pfad.has_value());
            zeigen->setObjectName(QStringLiteral("diagnose-zeigen"));
            fl->addWidget(zeigen);
            // Refreshing after the clear lets the shape function see the emptied log and swap the
            // card for the empty one. This replaces the very button whose handler is running,
            // which works because the part defers the deletion of its old content.
            QPointer<EinstellungsTeil> tp(&t);
            auto* leeren = new PillButton(ic::delete_outline, b.w("Leeren", "Clear"), [tp] {
                CrashLog::clear();
                if (tp) tp->auffrischen();
            }, !leer);
            leeren->setObjectName(QStringLiteral("diagnose-leeren"));
            fl->addWidget(leeren);
            karte->spalte()->addWidget(knoepfe);
            ts->addWidget(karte);
            // The raw pointers stay valid because the part discards this updater before it
            // replaces the widgets they point to.
            t.beimAuffrischen([text, zusammenfassung, ende] {
                if (zusammenfassung) zusammenfassung->setText(CrashLog::zusammenfassung());
                if (ende) {
                    // Shows at most the last 4000 characters: of a log with 10000 the first 6000
                    // are left out, so the view may begin in the middle of a line.
                    const QString schwanz = text->size() > 4000 ? text->right(4000) : *text;
                    // Setting the text would reset the selection and the scroll position, so an
                    // unchanged tail is left alone while the user reads or marks it.
                    if (ende->toPlainText() != schwanz) {
                        ende->setPlainText(schwanz);
                        // The newest lines first: scrolled to the end.
                        ende->verticalScrollBar()->setValue(ende->verticalScrollBar()->maximum());
                    }
                }
            });
        });
}

}  // namespace kulisso
