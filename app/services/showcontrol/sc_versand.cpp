/*
 * Turns plans into sends and log lines. scGo and scStop act on the alternative the plan holds: a
 * message goes through scGesendet to scSenden, which picks the transport, and the other outcomes
 * complete through scSpaeterMelden. scStopAlle walks a list of targets with a shared StopKette,
 * whose weiter is called again from each stop's completion. The log is held as a QPointer because
 * it may be destroyed while a send is under way.
 */
#include "services/showcontrol/sc_versand.h"

#include "services/showcontrol/midi_out.h"
#include "services/showcontrol/osc_senden.h"
#include "services/showcontrol/tcp_kurz.h"
#include "services/showcontrol/tcp_text.h"

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

void scSenden(const ScSendung& s, SendeFertig fertig) {
    // An error already found in planning takes the queued path, so no transport is touched and the
    // caller is still answered only after this function has returned.
    if (s.fehlerVorab) {
        scSpaeterMelden(std::move(fertig), s.fehlerVorab);
        return;
    }
    switch (s.weg) {
    case ScSendung::Weg::OscUdp: sendOsc(s.host, s.port, s.osc.adresse, s.osc.args, std::move(fertig)); return;
    case ScSendung::Weg::OscTcp:
        sendOscTcp(s.host, s.port, s.osc.adresse, s.osc.args, s.rahmung, std::move(fertig));
        return;
    case ScSendung::Weg::Midi: MidiOut::instance().send(s.midiGeraet, s.midiBytes, std::move(fertig)); return;
    case ScSendung::Weg::Yamaha: sendYamahaRcp(s.host, s.port, s.befehl, std::move(fertig)); return;
    case ScSendung::Weg::Watchout: sendWatchout(s.host, s.port, s.befehl, std::move(fertig)); return;
    case ScSendung::Weg::Pjlink: sendPjlink(s.host, s.port, s.befehl, std::move(fertig)); return;
    }
}

void scGesendet(QPointer<ScLog> log, const ScSendung& s, SendeFertig fertig) {
    if (!s.loggen) {
        scSenden(s, std::move(fertig));
        return;
    }
    // The texts are copied into the callback because `s` is only a reference and need not live
    // until the send completes.
    scSenden(s, [log, gegenstelle = s.gegenstelle, adresse = s.adresse, args = s.argsText,
                 fertig = std::move(fertig)](SendeErgebnis e) {
        // The line is written before the caller hears the result, and `e` is copied here because
        // the next step moves it away.
        if (log) log->eintragen(ScLogEintrag::neu(adresse, gegenstelle, true, args, e));
        if (fertig) fertig(std::move(e));
    });
}

ScLogEintrag scVerweigerungsZeile(const ScVerweigert& v, const AppLocalizations& tr) {
    // The line counts as outgoing, since zeile() prints an error text only for outgoing lines.
    return ScLogEintrag::neu(tr.waehle(u"nicht gesendet"_s, u"not sent"_s), v.gegenstelle, true, {}, v.grund);
}

void scGo(QPointer<ScLog> log, const ScGoPlan& plan, const AppLocalizations& tr, SendeFertig fertig) {
    if (const auto* s = std::get_if<ScSendung>(&plan)) {
        scGesendet(log, *s, std::move(fertig));
    } else if (const auto* v = std::get_if<ScVerweigert>(&plan)) {
        if (log) log->eintragen(scVerweigerungsZeile(*v, tr));
        // The caller gets no error for a refusal; the reason stands only in the log line.
        scSpaeterMelden(std::move(fertig), std::nullopt);
    } else {
        // This branch relies on ScUngueltig being the one alternative left: with any other,
        // std::get would throw.
        scSpaeterMelden(std::move(fertig), std::get<ScUngueltig>(plan).text);
    }
}

void scStop(QPointer<ScLog> log, const ScStopPlan& plan, const AppLocalizations& tr, SendeFertig fertig) {
    if (const auto* s = std::get_if<ScSendung>(&plan)) {
        scGesendet(log, *s, std::move(fertig));
        return;
    }
    if (const auto* v = std::get_if<ScVerweigert>(&plan))
        if (log) log->eintragen(scVerweigerungsZeile(*v, tr));
    scSpaeterMelden(std::move(fertig), std::nullopt);
}

namespace {

// The chain is kept alive by the shared pointer captured in the completion of the stop in
// progress, and it goes when the last callback is released. It must be created through
// std::make_shared, because shared_from_this needs an owner.
struct StopKette : std::enable_shared_from_this<StopKette> {
    QPointer<ScLog> log;
    QList<std::pair<QString, ScTarget>> ziele;
    std::function<ScStopPlan(const QString&, const ScTarget&)> planen;
    std::unique_ptr<AppLocalizations> sprache;  // the language at the start of the stop
    ScStoppAlleFertig fertig;
    QList<ScStoppAusgang> ausgaenge;
    qsizetype naechster = 0;

    void weiter() {
        // With an empty target list this is reached on the first call, so `fertig` then runs
        // inside scStopAlle.
        if (naechster >= ziele.size()) {
            if (fertig) fertig(ausgaenge);
            return;
        }
        // The index moves on before the stop begins, so the next call of weiter takes the
        // following target.
        const auto& [key, ziel] = ziele[naechster++];
        const ScStopPlan plan = planen(key, ziel);
        if (const auto* v = std::get_if<ScVerweigert>(&plan)) {
            // The outcome is recorded here because scStop completes a refusal with nothing, which
            // would look like success; scStop still writes the log line.
            ausgaenge.append(ScStoppAusgang{key, v->gegenstelle, ScStoppAusgang::Art::verweigert, v->grund});
        } else if (std::holds_alternative<std::monostate>(plan) && ziel.enabled) {
            // Switched on, but its protocol has no stop message: nothing left for it.
            ausgaenge.append(ScStoppAusgang{
                key, scGegenstelle(key, ziel, *sprache), ScStoppAusgang::Art::verweigert,
                sprache->waehle(u"Kein Stopp: Dieses Protokoll hat keinen Stopp-Befehl."_s,
                                u"No stop: this protocol has no stop command."_s)});
        }
        const auto* sendung = std::get_if<ScSendung>(&plan);
        if (!sendung) {
            // Targets without a message also pass through scStop. Its completion is queued, so a
            // long run of such targets does not nest weiter calls on the stack.
            scStop(log, plan, *sprache, [selbst = shared_from_this()](SendeErgebnis) { selbst->weiter(); });
            return;
        }
        const QString gegenstelle = sendung->gegenstelle.isEmpty() ? key : sendung->gegenstelle;
        scStop(log, plan, *sprache, [selbst = shared_from_this(), key = key, gegenstelle](SendeErgebnis fehler) {
            selbst->ausgaenge.append(fehler ? ScStoppAusgang{key, gegenstelle, ScStoppAusgang::Art::fehlgeschlagen, *fehler}
                                            : ScStoppAusgang{key, gegenstelle, ScStoppAusgang::Art::gesendet, {}});
            selbst->weiter();
        });
    }
};

}  // namespace

void scStopAlle(QPointer<ScLog> log, QList<std::pair<QString, ScTarget>> ziele,
                std::function<ScStopPlan(const QString&, const ScTarget&)> planen, const AppLocalizations& tr,
                ScStoppAlleFertig fertig) {
    auto k = std::make_shared<StopKette>();
    k->log = log;
    k->ziele = std::move(ziele);
    k->planen = std::move(planen);
    // The chain gets its own language object, since it can outlive the reference `tr`.
    k->sprache = lookupAppLocalizations(tr.localeName());
    k->fertig = std::move(fertig);
    k->weiter();
}

}  // namespace kulisso
