/*
 * Wires the live session into the main window: after one binding call, signals from the service
 * and the state drive the display. Pending events are held as optional values; a notice copies its
 * value, clears it and then shows text, so a repeated signal finds nothing left to report. Service
 * changes are reported straight from their slot, while events of the state wait for the next turn
 * of the event loop. The same-show question differs in that it stays pending until its dialog has
 * been answered, so a shared flag keeps it from being opened twice.
 */
#include "screens/shell/main_shell_sitzung.h"

#include "l10n/app_localizations.h"
#include "screens/checklisten/checklisten_screen.h"
#include "screens/proben/proben_screen.h"
#include "providers/app_state.h"
#include "screens/einstellungen/settings_screen.h"
#include "screens/shell/main_shell.h"
#include "views/programm/tab_tabelle.h"
#include "services/sitzung/sync_service.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/sitzung/session_controls.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The first three cue names of a notice and how many more there are.
QString sitzungCuesKurz(const AppLocalizations& t, const QStringList& cues) {
    // Five cues 1 to 5 give "1, 2, 3 and 2 more", three give just "1, 2, 3". An empty list gives
    // an empty string, which callers handle with wording of their own.
    QString was = cues.mid(0, 3).join(QStringLiteral(", "));
    if (cues.size() > 3)
        was += t.waehle(QStringLiteral(" und %1 weitere").arg(cues.size() - 3), QStringLiteral(" and %1 more").arg(cues.size() - 3));
    return was;
}

// Without a HinweisHost for the shell the notice is dropped silently. Callers have cleared the
// pending value by then, so it is not shown later either.
void sitzungHinweis(MainShell& shell, const QString& text, int ms, const QString& schluessel = {}) {
    if (HinweisHost* h = HinweisHost::von(&shell)) {
        Hinweis hinweis;
        hinweis.text = text;
        hinweis.dauerMs = ms;
        hinweis.schluessel = schluessel;
        h->zeigen(hinweis);
    }
}

}  // namespace

// The notices of a host change and of a resumed session (or one not taken up), once each.
QString gastgeberWechselText(SyncService& dienst, const AppLocalizations& t) {
    // One text is returned even if several events are pending: each later block overwrites the
    // earlier one, so a session that was not resumed wins over a resumed one, and that over a host
    // change. All of them are still marked as read, so the overwritten ones do not turn up at the
    // next call.
    QString text;
    if (dienst.gastgeberWechsel) {
        // A copy, because the name is still needed after the event has been marked as read on the
        // next line.
        const GastgeberWechsel w = *dienst.gastgeberWechsel;
        dienst.gastgeberWechselGelesen();
        // The name changes its meaning with `ich`: if this device took over, it is the former
        // host, otherwise the new one. `weg` separates a host that can't be reached from one that
        // left.
        if (w.ich && w.weg)
            text = t.waehle(w.name + QStringLiteral(" ist nicht mehr erreichbar. Dieses Gerät ist jetzt Host, die anderen verbinden sich von selbst."),
                            w.name + QStringLiteral(" can no longer be reached. This device is now the host, the others connect by themselves."));
        else if (w.ich)
            text = t.waehle(w.name + QStringLiteral(" hat die Session verlassen. Dieses Gerät ist jetzt Host, die anderen verbinden sich von selbst."),
                            w.name + QStringLiteral(" has left the session. This device is now the host, the others connect by themselves."));
        else if (w.weg)
            text = t.waehle(QStringLiteral("Die Live-Session läuft jetzt bei ") + w.name + QStringLiteral(", die Verbindung steht."),
                            QStringLiteral("The live session now runs at ") + w.name + QStringLiteral(", you are connected."));
        else
            text = t.waehle(QStringLiteral("Der Host hat die Session verlassen. ") + w.name + QStringLiteral(" ist jetzt Host, die Verbindung steht."),
                            QStringLiteral("The host has left the session. ") + w.name + QStringLiteral(" is now the host, you are connected."));
    }
    if (dienst.wiederAufgenommen) {
        const WiederAufgenommen w = *dienst.wiederAufgenommen;
        dienst.wiederAufgenommenGelesen();
        text = w.ich ? t.waehle(QStringLiteral("Die Live-Session läuft weiter, dieses Gerät ist wieder Host. Gefahren wird erst nach „Live übernehmen“."),
                                QStringLiteral("The live session continues, this device is the host again. Driving starts only after “Take over live”."))
                     : t.waehle(QStringLiteral("Die Live-Session läuft weiter, verbunden mit ") + w.name + QStringLiteral(". Gefahren wird erst nach „Live übernehmen“."),
                                QStringLiteral("The live session continues, connected to ") + w.name + QStringLiteral(". Driving starts only after “Take over live”."));
    }
    if (dienst.nichtWiederAufgenommen) {
        // Read before the event is marked as read, since the optional may not be dereferenced
        // afterwards. It decides whether the text points to hosting or to joining.
        const bool gastgeber = dienst.nichtWiederAufgenommen->gastgeber;
        dienst.nichtWiederAufgenommenGelesen();
        text = gastgeber
                   ? t.waehle(QStringLiteral("Die Live-Session wurde nicht wieder aufgenommen: Der Code der Session ließ sich auf diesem Rechner nicht sicher aufbewahren (kein Schlüsselbund). Unter „Session hosten“ stehen Name und Rolle bereit, nur den Code neu eingeben."),
                              QStringLiteral("The live session was not resumed: its code could not be kept safely on this computer (no keyring). Under “Host session” your name and role are filled in; just enter the code again."))
                   : t.waehle(QStringLiteral("Die Live-Session wurde nicht wieder aufgenommen: Der Code der Session ließ sich auf diesem Rechner nicht sicher aufbewahren (kein Schlüsselbund). Unter „Beitreten“ stehen Adresse, Name und Rolle bereit, nur den Code neu eingeben."),
                              QStringLiteral("The live session was not resumed: its code could not be kept safely on this computer (no keyring). Under “Join” the address, your name and role are filled in; just enter the code again."));
    }
    return text;
}

// The question whether the host's show is the one this computer has under its name.
void gleicheShowDialog(MainShell& shell, AppState& state) {
    // The call comes from a timer, so the question may have gone since it was scheduled; then no
    // answer is sent.
    if (!state.gleicheShowFrage) return;
    const AppLocalizations& t = AppLocalizations::of(&shell);
    // The host's show is loosely typed data: a missing name or one that isn't a string becomes an
    // empty name, and the question is still asked.
    const auto n = state.gleicheShowFrage->host.find("name");
    const QString hostName = n != state.gleicheShowFrage->host.end() && n->is_string() ? qText(*n) : QString();
    const QString lokal = state.gleicheShowFrage->lokalName;
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    auto* text = new QLabel(t.waehle(
        QStringLiteral("Der Gastgeber arbeitet an „") + hostName + QStringLiteral("“. Hier gibt es „") + lokal +
            QStringLiteral("“ mit demselben Namen.\n\nVerbinden: Deine Show wird zu seiner, was nur du hast, kommt dazu. "
                           "Deine bisherige Fassung liegt danach im Papierkorb.\n\nAls zweite Show: Seine Show kommt neben deine."),
        QStringLiteral("The host is working on “") + hostName + QStringLiteral("”. This device has “") + lokal +
            QStringLiteral("” with the same name.\n\nConnect: your show becomes theirs, anything only you have is added. "
                           "Your previous version goes to the trash.\n\nAs a second show: their show is added next to yours.")));
    text->setWordWrap(true);
    spalte->addWidget(text);
    // Declared ahead of the buttons because they are needed to construct the dialog, yet their
    // handlers have to close it. They capture this variable by reference and see the dialog once
    // it is assigned below. The references to locals hold because exec() keeps this function
    // running while the buttons can be clicked.
    QPointer<AppDialog> dialog;
    // Only the connect button sets this. Closing the dialog in another way therefore counts as "as
    // a second show", the choice that leaves the local show unmerged.
    bool verbinden = false;
    auto* zweite = new PillButton(ic::add, t.waehle(QStringLiteral("Als zweite Show"), QStringLiteral("As a second show")),
                                  [&dialog] {
                                      if (dialog) dialog->reject();
                                  });
    zweite->setObjectName(QStringLiteral("gleiche-show-zweite"));
    auto* ja = new AppDialogPrimaryButton(t.waehle(QStringLiteral("Verbinden"), QStringLiteral("Connect")), ic::link, [&] {
        verbinden = true;
        if (dialog) dialog->accept();
    });
    ja->setObjectName(QStringLiteral("gleiche-show-verbinden"));
    dialog = new AppDialog(&shell, t.waehle(QStringLiteral("Diese Show hast du schon"), QStringLiteral("You already have this show")),
                           QString(), ic::theater_comedy, std::nullopt, inhalt, {zweite, ja});
    dialog->setObjectName(QStringLiteral("gleiche-show-frage"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ja->setFocus();
    // Runs a nested event loop, so timers and signals, including further changes of the state, are
    // handled while the dialog is open. The dialog is deleted on closing; the answer survives
    // because it lives in a local variable.
    dialog->exec();
    state.sessionGleicheShowAntwort(verbinden);
}

// Meant to be called once per shell: a second call would connect every slot again. The service and
// the state are captured as raw pointers, so both must live as long as the shell can still use
// these callbacks.
void sitzungAnShellBinden(MainShell& shell, SyncService& dienst, AppState& state) {
    SyncService* d = &dienst;
    AppState* s = &state;
    MainShell* sh = &shell;
    // Evaluated anew at each call, so the shell gets current values. Neither hosting nor having a
    // target address means there is no session to display.
    shell.setSitzungsQuelle([d]() -> std::optional<SitzungsAnzeige> {
        if (!d->isHost && !d->zielAdresse) return std::nullopt;
        return SitzungsAnzeige{d->isHost, int(d->users().size()), d->statusText};
    });
    shell.setSitzungsUebersicht([sh, d](std::function<void()> zuEinstellungen) {
        showSessionUebersicht(sh, *d, std::move(zuEinstellungen));
    });
    const auto melden = [sh, d] {
        const QString text = gastgeberWechselText(*d, AppLocalizations::of(sh));
        if (!text.isEmpty()) sitzungHinweis(*sh, text, 6000, QStringLiteral("gastgeber-wechsel"));
    };
    // With the shell as context object the connection ends when the shell is destroyed, so `sh`
    // can't dangle here.
    QObject::connect(&dienst, &SyncService::geaendert, &shell, [sh, melden] {
        sh->sitzungGeaendert();
        melden();
    });
    // An event recorded before the connection above existed would otherwise wait for the next
    // change of the service. The zero timer asks for it once, as soon as the event loop runs.
    QTimer::singleShot(0, &shell, melden);

    // Requests of the state, taken up after each notification, shown after the frame.
    auto frageOffen = std::make_shared<bool>(false);
    // The flag is shared because the slot and the timer callbacks outlive this function and must
    // see the same value.
    QObject::connect(&state, &AppState::changed, &shell, [sh, s, frageOffen] {
        // Cleared before the timer is started: another change signal arriving before the notice
        // appears would otherwise schedule it a second time. The callback works on its own copy of
        // the name.
        if (s->sessionUebernommenName) {
            const QString name = *s->sessionUebernommenName;
            s->sessionUebernommenName.reset();
            QTimer::singleShot(0, sh, [sh, name] {
                const AppLocalizations& t = AppLocalizations::of(sh);
                sitzungHinweis(*sh,
                               t.waehle(QStringLiteral("Show „") + name + QStringLiteral("“ vom Host übernommen, ab jetzt arbeitet ihr gemeinsam daran."),
                                        QStringLiteral("Show “") + name + QStringLiteral("” taken over from the host, from now on you are working on it together.")),
                               5000, QStringLiteral("show-uebernommen"));
            });
        }
        // A present but empty list differs from no list: something was brought in, but there are
        // no cues to name, so the notice uses the general wording.
        if (s->sessionEingebracht) {
            const QStringList cues = *s->sessionEingebracht;
            s->sessionEingebracht.reset();
            QTimer::singleShot(0, sh, [sh, cues] {
                const AppLocalizations& t = AppLocalizations::of(sh);
                const QString was = sitzungCuesKurz(t, cues);
                const QString text =
                    cues.isEmpty()
                        ? t.waehle(QStringLiteral("Änderungen dieses Geräts, die die Session noch nicht hatte, sind jetzt in der Session."),
                                   QStringLiteral("Changes on this device that the session did not have yet are now in the session."))
                        : t.waehle(QStringLiteral("Von diesem Gerät in die Session gebracht (die Session hatte es noch nicht): Cue ") + was,
                                   QStringLiteral("Brought into the session from this device (the session did not have it yet): cue ") + was);
                sitzungHinweis(*sh, text, 8000, QStringLiteral("sitzung-eingebracht"));
            });
        }
        if (s->sessionAufbewahrt) {
            const QStringList cues = *s->sessionAufbewahrt;
            s->sessionAufbewahrt.reset();
            QTimer::singleShot(0, sh, [sh, cues] {
                const AppLocalizations& t = AppLocalizations::of(sh);
                const QString was = sitzungCuesKurz(t, cues);
                // Cues 4 and 7 add " (different: cue 4, 7)" before the full stop; with an empty
                // list the sentence ends right after "trash".
                const QString text =
                    t.waehle(QStringLiteral("Die Fassung des Hosts gilt. Die bisherige Fassung dieses Geräts liegt im Papierkorb"),
                             QStringLiteral("The host's version applies. This device's previous version is in the trash")) +
                    (cues.isEmpty() ? QString()
                                    : t.waehle(QStringLiteral(" (anders war: Cue "), QStringLiteral(" (different: cue ")) + was +
                                          QStringLiteral(")")) +
                    QStringLiteral(".");
                sitzungHinweis(*sh, text, 8000, QStringLiteral("sitzung-aufbewahrt"));
            });
        }
        // The question is not cleared here, so each further change signal finds it still pending.
        // The flag is set when the dialog is scheduled, not when it opens, which also covers the
        // time in between.
        if (s->gleicheShowFrage && !*frageOffen) {
            *frageOffen = true;
            // The flag falls only after the dialog has returned and the answer has been passed on,
            // so a later change signal can raise a new question.
            QTimer::singleShot(0, sh, [sh, s, frageOffen] {
                gleicheShowDialog(*sh, *s);
                *frageOffen = false;
            });
        }
    });

    // The rehearsal screen shares its notes through the session (each screen once it is
    // built: a tab is built when it is first shown).
    QPointer<SyncService> dienstLebt(&dienst);
    // The callback may run long after the binding, hence the guarded pointer to the service. A
    // page of another type, such as a placeholder, fails the cast and is left alone.
    shell.beiSeite(tabs::probe, [dienstLebt](QWidget* seite) {
        if (auto* probe = qobject_cast<ProbenScreen*>(seite); probe && dienstLebt) probe->setSitzung(dienstLebt);
    });
    // The checklists share their ticks.
    shell.beiSeite(tabs::checklisten, [dienstLebt](QWidget* seite) {
        if (auto* check = qobject_cast<ChecklistenScreen*>(seite); check && dienstLebt) check->setSitzung(dienstLebt);
    });

    // The panel of the settings category "session".
    shell.beiSeite(tabs::einstellungen, [dienstLebt, &state](QWidget* seite) {
        // Only the service is checked for still being there; the state is captured by reference
        // and must exist when the settings page is built.
        if (auto* einstellungen = qobject_cast<SettingsScreen*>(seite); einstellungen && dienstLebt)
            einstellungen->setSitzung(new SessionControls(*dienstLebt, state));
    });

}

}  // namespace kulisso
