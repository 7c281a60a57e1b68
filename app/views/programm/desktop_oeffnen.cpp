/*
 * Hands a target to the desktop and turns a failure into a notice on the window it came from. Both
 * entry points work by callback: the opening function reports an optional error, fehlerZeigen
 * finds the notice host for the context widget, and desktopFehlerText chooses the wording.
 */
#include "views/programm/desktop_oeffnen.h"

#include "l10n/app_localizations.h"
#include "views/dialoge/hinweise.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace kulisso {

namespace {

// Stays silent when the widget is gone or has no notice host.
void fehlerZeigen(const QPointer<QWidget>& kontext, const OeffnenFehler& fehler) {
    if (!kontext) return;
    HinweisHost* host = HinweisHost::von(kontext);
    if (!host) return;
    Hinweis h;
    h.text = desktopFehlerText(fehler, AppLocalizations::of(kontext));
    h.dauerMs = 10000;  // long enough to read a path off it
    h.schluessel = QStringLiteral("desktop-fehler");
    h.farbe = hinweisRot();
    h.schliessenKnopf = true;
    host->zeigen(h);
}

}  // namespace

QString desktopFehlerText(const OeffnenFehler& f, const AppLocalizations& t) {
    // The order of the tests decides the wording: an empty pfad is taken as an address and shown
    // as given, then come the missing file and the folder, and what remains is an existing file.
    if (f.pfad.isEmpty())
        return t.waehle(QStringLiteral("Die Adresse ließ sich nicht öffnen, auf diesem Rechner fand sich kein Programm dafür: "),
                        QStringLiteral("The address could not be opened, no program for it was found on this computer: ")) +
               f.gegeben;
    const QString pfad = QDir::toNativeSeparators(f.pfad);
    if (f.fehlt) return t.waehle(QStringLiteral("Datei nicht gefunden: "), QStringLiteral("File not found: ")) + pfad;
    const QFileInfo info(f.pfad);
    if (info.isDir())
        return t.waehle(QStringLiteral("Der Ordner ließ sich nicht öffnen, kein Dateimanager gefunden. Er liegt hier: "),
                        QStringLiteral("The folder could not be opened, no file manager was found. It is here: ")) +
               pfad;
    // Names file and folder apart: /tmp/plan.pdf gives "plan.pdf" and the folder "/tmp".
    return t.waehle(QStringLiteral("„") + info.fileName() +
                        QStringLiteral("“ ließ sich nicht öffnen, auf diesem Rechner fand sich kein Programm dafür. "
                                       "Die Datei liegt im Ordner ") +
                        QDir::toNativeSeparators(info.absolutePath()),
                    QStringLiteral("“") + info.fileName() +
                        QStringLiteral("” could not be opened, no program for it was found on this computer. "
                                       "The file is in the folder ") +
                        QDir::toNativeSeparators(info.absolutePath()));
}

void desktopOeffnen(QWidget* kontext, const QString& ziel, std::function<void(bool)> fertig) {
    // The widget may be gone when the answer comes, so the callback holds only a guarded pointer.
    QPointer<QWidget> k(kontext);
    openExternal(ziel, [k, fertig = std::move(fertig)](std::optional<OeffnenFehler> fehler) {
        if (fehler) fehlerZeigen(k, *fehler);
        // Runs after the notice, and also when the widget is gone, so fertig must not count on
        // kontext.
        if (fertig) fertig(!fehler);
    });
}

void desktopZeigen(QWidget* kontext, const QString& pfad) {
    QPointer<QWidget> k(kontext);
    revealInFileManager(pfad, [k](std::optional<OeffnenFehler> fehler) {
        if (fehler) fehlerZeigen(k, *fehler);
    });
}

}  // namespace kulisso
