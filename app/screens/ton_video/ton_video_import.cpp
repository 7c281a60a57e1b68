/*
 * Runs an import in stages that outlast the calling function: a background read starts, and its
 * finished handler decides whether to append directly or ask first. The stages share the import
 * description through a shared_ptr and hold page and window as QPointer, since either may vanish
 * meanwhile. The AppState is held by reference and has to outlive them.
 */
#include "screens/ton_video/ton_video_import.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/dateien/speichern.h"
#include "utils/ton_video/utf8_datei.h"
#include "views/gewerk/listen_teile.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/lese_fortschritt.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace kulisso {

void listeImportieren(QWidget* seite, AppState& state, ListenImport art) {
    const AppLocalizations& l = AppLocalizations::of(seite);
    const std::optional<QString> pfad =
        dateiZumOeffnenWaehlen(seite, l.waehle(QStringLiteral("CSV importieren"), QStringLiteral("Import CSV")),
                               {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tsv")});
    if (!pfad) return;
    QPointer<QWidget> kontext(seite);
    // Notices go to the window, which stays when the page goes before the file is read.
    QPointer<QWidget> fenster(seite->window());
    auto a = std::make_shared<ListenImport>(std::move(art));
    // Looked up when a text is needed, so a language switch during the read counts; without the
    // window, the state serves as context.
    const auto sprache = [fenster, &state]() -> const AppLocalizations& {
        return AppLocalizations::of(fenster ? static_cast<QObject*>(fenster.data()) : &state);
    };
    const auto melden = [fenster](const QString& text) {
        if (!fenster) return;
        if (HinweisHost* host = HinweisHost::von(fenster)) host->zeigen({.text = text, .dauerMs = 3000});
    };
    const auto einlesen = [&state, a, melden, sprache](const QList<QStringList>& zeilen, bool ersetzen) {
        const AppLocalizations& l = sprache();
        const int n = a->importieren(state, zeilen, ersetzen);
        // The plural pattern is "%1" joined directly to the caller's text, so mehrDe and mehrEn
        // must bring their own leading space.
        if (n < 1) melden(l.waehle(a->keineDe, a->keineEn));
        else melden(l.anzahl(n, a->einsDe, QStringLiteral("%1") + a->mehrDe, a->einsEn, QStringLiteral("%1") + a->mehrEn));
    };
    // Owned by the state rather than the page, so the import carries on after the page is closed.
    auto* waechter = new QFutureWatcher<TabellenLesung>(&state);
    QObject::connect(waechter, &QFutureWatcher<TabellenLesung>::finished, &state,
                     [waechter, kontext, &state, a, melden, sprache, einlesen] {
        waechter->deleteLater();
        const TabellenLesung lesung = waechter->result();
        const AppLocalizations& l = sprache();
        if (!lesung.zeilen) {
            melden(l.waehle(QStringLiteral("Datei konnte nicht gelesen werden: ") + lesung.fehlerDe,
                            QStringLiteral("The file could not be read: ") + lesung.fehlerEn));
            return;
        }
        const Production* p = state.currentProduction();
        // When nobody can be asked, the rows are appended, so existing ones are not replaced
        // without an answer. This branch also runs without a production, so importieren must cope
        // with that.
        if (!p || !a->hatZeilen(*p) || !kontext || !kontext->isVisible()) {
            einlesen(*lesung.zeilen, false);
            return;
        }
        // The rows are copied into the callback because lesung ends with this handler. An empty
        // answer matches neither word and imports nothing.
        _askAppendReplace(
            kontext, l.waehle(a->frageDe, a->frageEn),
            [einlesen, z = *lesung.zeilen](std::optional<QString> antwort) {
                if (antwort == u"replace") einlesen(z, true);
                else if (antwort == u"append") einlesen(z, false);
            },
            l.waehle(a->ersetzenDe, a->ersetzenEn));
    });
    // Set after connecting, so that the finished signal of a very quick read is not missed.
    waechter->setFuture(tabelleImHintergrund(
        [pfad = *pfad](const TabellenFortschritt& fortschritt) { return utf8TabelleLesen(pfad, false, {}, fortschritt); }));
    leseFortschrittZeigen(fenster, *pfad, waechter);
}

}  // namespace kulisso
