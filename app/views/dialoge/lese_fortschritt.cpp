/*
 * Shows a notice while a file is being read, updates its percentage from the worker's future
 * watcher and hides it when the worker ends.
 */
#include "views/dialoge/lese_fortschritt.h"

#include "l10n/app_localizations.h"
#include "views/dialoge/hinweise.h"

#include <QFileInfo>
#include <QFutureWatcherBase>
#include <QLabel>
#include <QPointer>

namespace kulisso {

QString leseFortschrittText(const QString& pfad, int prozent) {
    const QString name = QFileInfo(pfad).fileName();
    QString t = tr2(QStringLiteral("„%1“ wird gelesen …").arg(name), QStringLiteral("Reading “%1” …").arg(name));
    // 0 adds nothing, 45 adds " 45 %", and values above 100 show as 100.
    if (prozent > 0) t += QStringLiteral(" %1 %").arg(std::min(prozent, 100));
    return t;
}

void leseFortschrittZeigen(QWidget* kontext, const QString& pfad, QFutureWatcherBase* waechter) {
    HinweisHost* host = kontext ? HinweisHost::von(kontext) : nullptr;
    if (!host || !waechter) return;
    // Long enough for any file within the bounds; it goes when the worker ends.
    host->sofortZeigen({.text = leseFortschrittText(pfad, 0), .dauerMs = 10 * 60 * 1000,
                        .schluessel = QStringLiteral("lese-fortschritt"), .icon = ic::file_upload});
    // The card may be displaced by another notice and deleted while the worker runs; the pointer
    // then turns null and later progress is dropped.
    QPointer<HinweisKarte> karte = host->karte();
    QPointer<HinweisHost> h(host);
    // The value is used as a percentage as it stands, so the worker has to report 0 to 100.
    QObject::connect(waechter, &QFutureWatcherBase::progressValueChanged, host, [karte, pfad](int wert) {
        if (karte) karte->textLabel()->setText(leseFortschrittText(pfad, wert));
    });
    QObject::connect(waechter, &QFutureWatcherBase::finished, host, [karte, h] {
        // Hides only the card made here, not a notice that has since taken its place.
        if (h && karte && h->karte() == karte) h->verbergen();
    });
}

}  // namespace kulisso
