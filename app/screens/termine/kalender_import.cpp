/*
 * Turns a calendar file into schedule entries and words the outcome as a notice.
 * kalenderImportieren sets up a watcher, starts the worker and hands the watcher to the progress
 * display; the worker leaves a KalenderDateiErgebnis and does not touch AppState. When it has
 * finished, the handler either shows the failure or gives the reading to importIcs, whose counts
 * and refused values kalenderImportText puts into words.
 */
#include "screens/termine/kalender_import.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/termine/kalender.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/lese_fortschritt.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

// Either `lesung` is set or the two error texts are. The worker fills both languages, so the
// choice between them is left to the moment the notice is shown.
struct KalenderDateiErgebnis {
    std::optional<KalenderLesung> lesung;
    QString fehlerDe, fehlerEn;
};

void kalenderHinweis(QWidget* kontext, const QString& text) {
    if (HinweisHost* host = HinweisHost::von(kontext))
        host->zeigen({.text = text, .schluessel = QStringLiteral("termine-hinweis")});
}

}  // namespace

QString kalenderImportText(const AppStateScheduleOps::IcsImport& r) {
    const int n = r.gesamt();
    QString t = n < 1    ? tr2(QStringLiteral("Keine Termine gefunden"), QStringLiteral("No entries found"))
                         : texte().anzahl(n, QStringLiteral("%1 Termin importiert"), QStringLiteral("%1 Termine importiert"),
                                          QStringLiteral("%1 entry imported"), QStringLiteral("%1 entries imported"));
    // The updated entries are part of the total: with 5 imported in all and 2 of them updated, the
    // text reads "5 entries imported (2 of them updated: same UID)".
    if (r.aktualisiert > 0)
        t += tr2(QStringLiteral(" (davon %1 aktualisiert: gleiche UID)"), QStringLiteral(" (%1 of them updated: same UID)"))
                 .arg(r.aktualisiert);
    if (!r.verworfen.isEmpty()) {
        // Each value that could not be read is named (each once); past ten the rest are
        // counted, so that the notice stays readable.
        constexpr qsizetype kGenannt = 10;
        QStringList werte;
        QSet<QString> gesehen;
        qsizetype weitere = 0;
        // Twelve different values give ten names and "and 2 more"; a repeated value adds to
        // neither, as it is skipped before the count.
        for (const QString& v : r.verworfen) {
            if (gesehen.contains(v)) continue;
            gesehen.insert(v);
            if (werte.size() < kGenannt) werte << v;
            else ++weitere;
        }
        const QString liste = tr2(QStringLiteral("„") + werte.join(QStringLiteral("“, „")) + QStringLiteral("“"),
                                  QStringLiteral("“") + werte.join(QStringLiteral("”, “")) + QStringLiteral("”"));
        t += tr2(QStringLiteral(". Nicht lesbar, übergangen: "), QStringLiteral(". Could not be read, left out: ")) + liste;
        if (weitere > 0)
            t += tr2(QStringLiteral(" und %1 weitere"), QStringLiteral(" and %1 more")).arg(weitere);
    }
    return t;
}

void kalenderImportieren(QWidget* kontext, AppState& state, const QString& pfad) {
    auto* waechter = new QFutureWatcher<KalenderDateiErgebnis>(kontext);
    QPointer<QWidget> k(kontext);
    // Connected before setFuture, so that even a very quick run cannot finish unheard.
    QObject::connect(waechter, &QFutureWatcher<KalenderDateiErgebnis>::finished, kontext, [k, waechter, &state] {
        waechter->deleteLater();
        if (!k) return;
        const KalenderDateiErgebnis e = waechter->result();
        if (!e.lesung) {
            kalenderHinweis(k, tr2(QStringLiteral("Import fehlgeschlagen: ") + e.fehlerDe,
                                   QStringLiteral("Import failed: ") + e.fehlerEn));
            return;
        }
        kalenderHinweis(k, kalenderImportText(AppStateScheduleOps::importIcs(state, *e.lesung)));
    });
    waechter->setFuture(QtConcurrent::run([pfad](QPromise<KalenderDateiErgebnis>& p) {
        p.setProgressRange(0, 100);
        KalenderDateiErgebnis e;
        // A std::exception becomes text here instead of leaving the worker, so that addResult is
        // still reached and the finished handler has a result to read.
        try {
            e.lesung = kalenderDateiLesen(pfad, kKalenderHoechstBytes, kKalenderHoechstTermine,
                                          [&p](int anteil) {
                                              eingabeAbbruchPruefen();
                                              p.setProgressValue(anteil);
                                          });
        } catch (const std::exception& f) {
            e.fehlerDe = fehlerText(f, false);
            e.fehlerEn = fehlerText(f, true);
        }
        p.addResult(std::move(e));
    }));
    leseFortschrittZeigen(kontext, pfad, waechter);
}

}  // namespace kulisso
