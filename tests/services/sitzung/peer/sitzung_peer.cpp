// One computer of a live session as its own process, for the tests: it starts the
// library's state and session as the application does (own KULISSO_DATEN, own
// settings folder, offscreen), takes commands on stdin and prints its state as one
// JSON line after every change.
//   host <port> <name> [code]  host the session (no code unless given)
//   join <port> <name> [code]  join the host on 127.0.0.1
//   show <name>           a new production with one scene and one cue, current
//   titel <text>          commits the first cue's title, as its field does
//   titelquit <ms> <text> commits the title, then quits <ms> later
//   titelleave <ms> <text> commits the title, then leaves the session <ms> later, as
//                         the disconnect button does
//   teilen <path>         links the current production to a shared file (master)
//   edits <n> <ms>        n edits of the current production, <ms> apart
//   claim                 take the GO
//   leave                 leave the session (a host hands it over)
//   quit                  end the run as the program does: the loop ends, the run
//                         counts as ended cleanly, every worker stops in order

#include "providers/app_state.h"
#include "services/sitzung/sitzung_merken.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "services/sitzung/sync_service.h"
#include "utils/absturz/absturz_wache.h"
#include "utils/host/abschluss.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace kulisso;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    AbsturzWache::laufBeginnt();
    AppState state;
    state.init();
    SyncService dienst;
    sitzungVerdrahten(dienst, state);
    int empfangen = 0;
    const auto weiter = dienst.onProduction;
    dienst.onProduction = [&](const Json& j, const QString& von) {
        ++empfangen;
        weiter(j, von);
    };
    // No credential store here: a session's code is kept nowhere.
    SitzungMerken merken(state.supportDir + QStringLiteral("/kulisso/live_sitzung.json"), nullptr);
    dienst.onMerken = [&](const std::optional<Json>& r) { merken.merken(r); };
    // The service outlives `merken`: its teardown must not report to it.
    const auto merkenLoesen = qScopeGuard([&] { dienst.onMerken = nullptr; });
    bool wiederaufgenommen = false;
    merken.lesen([&](std::optional<Json> r) {
        if (!r) return;
        if (AbsturzWache::absturzZaehler() == 1) {
            wiederaufgenommen = true;
            dienst.wiederAufnehmen(*r);
        } else {
            merken.vergessen();
        }
    });

    QStringList namen;  // the names of the current production, as they changed
    const auto melden = [&] {
        if (const Production* p = state.currentProduction(); p && (namen.isEmpty() || namen.last() != p->name))
            namen << p->name;
        Json j = Json::object();
        j["isHost"] = dienst.isHost;
        j["isConnected"] = dienst.isConnected;
        j["users"] = int64_t(dienst.users().size());
        j["me"] = jText(dienst.me ? dienst.me->id : QString());
        j["fahrerId"] = jText(dienst.fahrerId);
        j["port"] = dienst.port;
        j["prodSyncs"] = empfangen;
        const Production* p = state.currentProduction();
        j["show"] = jText(p ? p->name : QString());
        const bool mitCue = p && !p->scenes.isEmpty() && !p->scenes.first().cues.isEmpty();
        j["titel"] = jText(mitCue ? p->scenes.first().cues.first().title : QString());
        j["namen"] = Json::array();
        for (const QString& n : namen) j["namen"].push_back(jText(n));
        j["gastgeberWechsel"] = dienst.gastgeberWechsel ? Json{{"ich", dienst.gastgeberWechsel->ich},
                                                               {"weg", dienst.gastgeberWechsel->weg}}
                                                         : Json();
        j["wiederAufgenommen"] = dienst.wiederAufgenommen ? Json{{"ich", dienst.wiederAufgenommen->ich}} : Json();
        j["wiederaufnahmeVersucht"] = wiederaufgenommen;
        j["nichtWiederAufgenommen"] = dienst.nichtWiederAufgenommen
                                          ? Json{{"gastgeber", dienst.nichtWiederAufgenommen->gastgeber}}
                                          : Json();
        j["vorlage"] = dienst.beitrittVorlage ? Json{{"adresse", jText(dienst.beitrittVorlage->adresse)},
                                                     {"port", dienst.beitrittVorlage->port},
                                                     {"name", jText(dienst.beitrittVorlage->name)},
                                                     {"rolle", jText(dienst.beitrittVorlage->rolle)}}
                                              : Json();
        j["hasError"] = dienst.hasError;
        j["statusText"] = jText(dienst.statusText);
        j["absturzZaehler"] = AbsturzWache::absturzZaehler();
        std::printf("%s\n", j.dump().c_str());
        std::fflush(stdout);
    };
    QObject::connect(&dienst, &SyncService::geaendert, &app, melden);
    QObject::connect(&state, &AppState::changed, &app, melden);

    QTimer editTakt;
    int editsOffen = 0;
    QObject::connect(&editTakt, &QTimer::timeout, [&] {
        if (Production* p = state.currentProduction()) {
            p->name = p->name.section(u'#', 0, 0) + QStringLiteral("#%1").arg(editsOffen);
            state._save();
            state.notifyListeners();
        }
        if (--editsOffen <= 0) editTakt.stop();
    });

    const auto befehl = [&](const QString& zeile) {
        const QStringList w = zeile.split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty()) return;
        if (w[0] == u"host")
            dienst.startHost(w.value(3), w.value(2), QStringLiteral("regie"), std::nullopt, true, std::nullopt, w.value(1).toInt());
        else if (w[0] == u"join")
            dienst._gastStarten(QStringLiteral("127.0.0.1"), w.value(3), w.value(1).toInt(), w.value(2), QStringLiteral("licht"));
        else if (w[0] == u"show") {
            state.newProduction(w.value(1));
            state.addCuesBulk(1, state.addScene());
        } else if (w[0] == u"titel" || w[0] == u"titelquit" || w[0] == u"titelleave") {
            const bool quit = w[0] == u"titelquit";
            const bool leave = w[0] == u"titelleave";
            if (const Production* p = state.currentProduction(); p && !p->scenes.isEmpty() && !p->scenes.first().cues.isEmpty()) {
                CueAenderung a;
                a.title = w.mid(quit || leave ? 2 : 1).join(u' ');
                state.updateCue(p->scenes.first().id, p->scenes.first().cues.first().id, a);
            }
            if (quit) QTimer::singleShot(w.value(1).toInt(), &app, [] { QCoreApplication::exit(0); });
            if (leave) QTimer::singleShot(w.value(1).toInt(), &dienst, [&dienst] { dienst.verlassen(); });
        }
        else if (w[0] == u"edits") {
            editsOffen = w.value(1).toInt();
            editTakt.start(w.value(2).toInt());
        } else if (w[0] == u"teilen") {
            state.linkShared(state.currentProd, w.value(1), QStringLiteral("master"));
        } else if (w[0] == u"claim")
            dienst.claimLiveCaller();
        else if (w[0] == u"leave")
            dienst.verlassen();
        else if (w[0] == u"quit")
            QCoreApplication::exit(0);
        melden();
    };
    // Several lines may arrive at once: every complete one is a command.
    QByteArray puffer;
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&] {
        char stueck[4096];
        const ssize_t n = ::read(STDIN_FILENO, stueck, sizeof stueck);
        if (n <= 0) {
            eingabe.setEnabled(false);
            app.quit();
            return;
        }
        puffer.append(stueck, n);
        qsizetype ende;
        while ((ende = puffer.indexOf('\n')) >= 0) {
            const QString zeile = QString::fromUtf8(puffer.left(ende)).trimmed();
            puffer.remove(0, ende + 1);
            befehl(zeile);
        }
    });
    // The shell's part of the quit: every pending save, and the run counts as ended cleanly.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &state, [&] {
        state.vorDemBeenden();
        AbsturzWache::laufEndetSauber();
    });
    melden();
    const int code = app.exec();
    // As the program does once its loop has ended.
    abschliessen();
    return code;
}
