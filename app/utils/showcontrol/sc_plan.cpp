/*
 * Decides what goes out for a GO, a stop or a connection test without sending it: the result is a
 * ScSendung to carry out, a reason for sending nothing, or nothing at all. A GO passes its
 * preconditions, then the protocol string picks a builder for MIDI bytes, a text command or an OSC
 * message, with OSC taking whatever is left. Stops ask ScStoppRegel first; the Eos report it
 * remembers is the only state kept between calls, so the same rule object has to be passed each
 * time. The current time comes in as an argument, in microseconds.
 */
#include "utils/showcontrol/sc_plan.h"

#include "utils/showcontrol/sc_text.h"
#include "utils/showcontrol/midi.h"
#include "utils/showcontrol/showcontrol.h"

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

// TCP needs both the target's useTcp and a protocol that supports it: with useTcp set on a plain
// osc target the message still goes by UDP. The framing is filled in either way but matters only
// for OscTcp.
ScSendung oscSendung(const ScTarget& ziel, const QString& gegenstelle, const OscNachricht& n) {
    ScSendung s;
    const bool tcp = ziel.useTcp && supportsTcpOsc(ziel.protocol);
    s.weg = tcp ? ScSendung::Weg::OscTcp : ScSendung::Weg::OscUdp;
    s.rahmung = oscTcpRahmungFuer(ziel.protocol);
    s.host = ziel.host;
    s.port = ziel.port;
    s.osc = n;
    s.gegenstelle = tcp ? gegenstelle + u" (TCP)"_s : gegenstelle;
    s.adresse = n.adresse;
    s.argsText = oscArgumenteText(n.args);
    return s;
}

ScSendung midiSendung(const ScTarget& ziel, const QString& gegenstelle, QByteArray bytes, const QString& adresse,
                      const QString& args) {
    ScSendung s;
    s.weg = ScSendung::Weg::Midi;
    s.midiGeraet = ziel.midiPort;
    s.midiBytes = std::move(bytes);
    s.gegenstelle = gegenstelle;
    s.adresse = adresse;
    s.argsText = args;
    return s;
}

// The command fills both befehl, which is sent, and argsText, which is logged, so the log shows
// the finished command rather than the trigger as typed.
ScSendung textSendung(ScSendung::Weg weg, const ScTarget& ziel, const QString& gegenstelle, const QString& befehl,
                      const QString& adresse) {
    ScSendung s;
    s.weg = weg;
    s.host = ziel.host;
    s.port = ziel.port;
    s.befehl = befehl;
    s.gegenstelle = gegenstelle;
    s.adresse = adresse;
    s.argsText = befehl;
    return s;
}

QString nichtAscii(const AppLocalizations& tr, const QString& cue) {
    return tr.waehle(u"Cue-Nummer lässt sich nicht als ASCII senden: "_s, u"Cue number cannot be sent as ASCII: "_s) +
           cue;
}

}  // namespace

QString scGewerkLabel(const QString& key) {
    static const QList<std::pair<QString, QString>> tabelle = {
        {u"licht"_s, u"Licht"_s},           {u"audio"_s, u"Audio"_s},       {u"video"_s, u"Video"_s},
        {u"technik"_s, u"Technik"_s},       {u"requisiten"_s, u"Requisiten"_s}, {u"sonstige"_s, u"Sonstige"_s},
    };
    for (const auto& [k, label] : tabelle)
        if (k == key) return label;
    return key;
}

// Only a truly empty extTarget falls back; one made of blanks counts as a key. A cue of licht with
// extTarget video routes to video.
QString scRoutingKey(const Cue& cue) { return cue.extTarget.isEmpty() ? cue.gewerk : cue.extTarget; }

std::optional<QString> effectiveScTrigger(const Cue& cue, bool scDefaultTriggerToCue) {
    const QString t = scTrimmen(cue.extTrigger);
    // Checked after trimming and before the default, so " OFF " or "-" silences a cue even when
    // scDefaultTriggerToCue would otherwise send its number.
    if (t == u"-" || t.compare(u"off", Qt::CaseInsensitive) == 0) return std::nullopt;
    if (!t.isEmpty()) return t;
    if (scDefaultTriggerToCue) return cue.num;
    return std::nullopt;
}

ScTarget defaultScTarget(const QString& key) {
    ScTarget z;  // off, 127.0.0.1, channel 1, device 0, format 127, list "1", UDP
    if (key == u"licht") {
        z.protocol = u"eos"_s;
        z.port = 8000;
    } else if (key == u"audio") {
        z.protocol = u"qlab"_s;
        z.port = 53000;
    } else if (key == u"video") {
        z.protocol = u"osc"_s;
        z.port = 7000;
    } else {
        z.protocol = u"osc"_s;
        z.port = 53000;
    }
    return z;
}

// The values are passed by position, so their order here must match the one OscZielAngaben
// expects.
OscZielAngaben oscAngabenVon(const ScTarget& ziel) { return {ziel.eosList, ziel.oscPrefix, ziel.maSeq}; }

QString scGegenstelle(const QString& key, const ScTarget& ziel, const AppLocalizations& tr) {
    QString r = scGewerkLabel(key) + u" → "_s;
    if (isMidiProtocol(ziel.protocol))
        r += ziel.midiPort.isEmpty() ? tr.waehle(u"kein Gerät"_s, u"no device"_s) : ziel.midiPort;
    else
        r += ziel.host + u':' + QString::number(ziel.port);
    return r;
}

ScGoPlan scGoPlan(const Cue& cue, const ScTarget& ziel, const ScSchalter& schalter, const AppLocalizations& tr) {
    const auto verweigert = [&](const QString& grund) {
        return ScVerweigert{scGewerkLabel(cue.gewerk) + u" · Cue "_s + cue.displayNum(), grund};
    };
    if (!schalter.scEnabled)
        return verweigert(tr.waehle(u"Showcontrol ist in den Einstellungen aus."_s,
                                    u"Show control is off in the settings."_s));
    if (!schalter.scLive)
        return verweigert(tr.waehle(u"„PULT AUS“ in der Vorstellung: zum Scharfschalten antippen."_s,
                                    u"“CONSOLE OFF” in Performance: tap to arm."_s));
    const std::optional<QString> trigger = effectiveScTrigger(cue, schalter.scDefaultTriggerToCue);
    if (!trigger)
        return verweigert(tr.waehle(u"Cue hat keinen Showcontrol-Trigger."_s, u"The cue has no show control trigger."_s));
    if (!ziel.enabled) {
        // The target that was refused is the one the cue routes to, not always its
        // own department's.
        const QString label = scGewerkLabel(scRoutingKey(cue));
        return verweigert(tr.waehle(u"Ziel „"_s + label + u"“ ist ausgeschaltet."_s,
                                    u"Target “"_s + label + u"” is switched off."_s));
    }

    // The cue's department names the line, also when it routes elsewhere.
    const QString gegenstelle = scGegenstelle(cue.gewerk, ziel, tr);
    const QString& p = ziel.protocol;
    const QString& t = *trigger;

    if (p == u"msc") {
        // A cue number that cannot be encoded still yields a send, with empty bytes and
        // fehlerVorab set, so the failure keeps the address and arguments of its log line. The
        // midi branch below differs: it returns ScUngueltig, which is not logged.
        const std::optional<QByteArray> bytes = mscGo(ziel.mscDevice, t, ziel.mscFormat);
        ScSendung s = midiSendung(ziel, gegenstelle, bytes.value_or(QByteArray()), u"MSC GO"_s,
                                  u"Cue "_s + t + tr.waehle(u" · Gerät "_s, u" · device "_s) +
                                      QString::number(ziel.mscDevice));
        if (!bytes) s.fehlerVorab = nichtAscii(tr, t);
        return s;
    }
    if (p == u"midi") {
        std::optional<QByteArray> bytes = midiTriggerBytes(ziel.midiChannel, t);
        if (!bytes) return ScUngueltig{tr.waehle(u"Ungültiger MIDI-Trigger: "_s, u"Invalid MIDI trigger: "_s) + t};
        return midiSendung(ziel, gegenstelle, *bytes, u"MIDI"_s, t);
    }
    if (p == u"yamaha") return textSendung(ScSendung::Weg::Yamaha, ziel, gegenstelle, yamahaCommandFor(t), u"RCP"_s);
    if (p == u"watchout")
        return textSendung(ScSendung::Weg::Watchout, ziel, gegenstelle, watchoutCommandFor(t), u"Watchout"_s);
    if (p == u"pjlink") return textSendung(ScSendung::Weg::Pjlink, ziel, gegenstelle, pjlinkCommandFor(t), u"PJLink"_s);

    // Whatever protocol string is left is treated as OSC. An unknown one gets /go/ plus the
    // trigger from oscPayloadFor, or the trigger itself when that starts with a slash.
    const OscNachricht n = oscPayloadFor(p, t, oscAngabenVon(ziel));
    return oscSendung(ziel, gegenstelle, n);
}

// ---- Stop ------------------------------------------------------------------------------

bool eosUeberblendet(const std::optional<EosFadeStand>& stand, qint64 jetztUs,
                     const std::optional<qint64>& wechselBeimLetztenStopp) {
    if (!stand || !stand->prozent || !stand->prozentSeitUs) return false;
    if (*stand->prozent >= 100) return false;
    // The limit is inclusive: for a report at 10,000,000 µs a stop at 15,000,000 still falls
    // within the fade, one at 15,000,001 does not.
    if (jetztUs - *stand->prozentSeitUs > 5'000'000) return false;
    // Without an earlier stop a fresh report is enough. After a stop at counter 7 the answer is
    // false while the counter stays 7 and true again at 8, so one report cannot justify two stops.
    return !wechselBeimLetztenStopp || *wechselBeimLetztenStopp != stand->prozentWechsel;
}

// Asking has an effect: allowing an Eos stop uses up the report, whether or not the message is
// sent afterwards. Call this once per intended stop, as a second call with the same report is
// refused. A refusal leaves the remembered counter as it was.
std::optional<QString> ScStoppRegel::pruefen(const QString& protocol, const std::optional<EosFadeStand>& eos,
                                             qint64 jetztUs, const AppLocalizations& tr) {
    if (protocol == u"eos") {
        // Without a reported percentage (receiving off, or nothing came from the console)
        // the fade is unknown here, not known to be over: the refusal must say which.
        if (!eos || !eos->prozent || !eos->prozentSeitUs)
            return tr.waehle(
                u"Kein Stopp: Ob an der EOS eine Überblendung läuft, ist hier unbekannt, denn von ihr kommt kein Pult-Status an "
                u"(„Pult-Status empfangen“ in den Einstellungen). Ihre Taste Stop/Back würde ohne Überblendung einen Cue "
                u"zurückfahren."_s,
                u"No stop: whether a fade is running on the EOS is unknown here, as no console status arrives from it "
                u"(“Receive console status” in the settings). Without a fade its Stop/Back key would go back one cue."_s);
        if (eosUeberblendet(eos, jetztUs, m_wechselBeimLetztenStopp)) {
            m_wechselBeimLetztenStopp = eos->prozentWechsel;
            return std::nullopt;
        }
        // Only the console's own 100 % says that no fade runs. A report that has gone
        // quiet, or the one the last stop was sent on, says nothing of now.
        if (*eos->prozent >= 100)
            return tr.waehle(
                u"Kein Stopp: An der EOS läuft keine Überblendung. Ihre Taste Stop/Back würde sonst einen Cue zurückfahren."_s,
                u"No stop: no fade is running on the EOS. Its Stop/Back key would otherwise go back one cue."_s);
        // The same 5 s as in eosUeberblendet. Both limits have to change together, or the reason
        // given no longer fits the refusal.
        if (jetztUs - *eos->prozentSeitUs > 5'000'000)
            return tr.waehle(
                u"Kein Stopp: Die letzte Meldung der EOS zu einer Überblendung ist älter als 5 s; ob dort noch eine läuft, "
                u"ist hier unbekannt. Ihre Taste Stop/Back würde ohne Überblendung einen Cue zurückfahren."_s,
                u"No stop: the EOS's last fade report is more than 5 s old, so whether a fade is still running there is "
                u"unknown here. Without a fade its Stop/Back key would go back one cue."_s);
        // With a percentage below 100 and a recent report, the unchanged counter is the one reason
        // left for the refusal.
        return tr.waehle(
            u"Kein Stopp: Seit dem letzten Stopp hat die EOS keinen neuen Stand der Überblendung gemeldet; ob dort noch eine "
            u"läuft, ist hier unbekannt. Ihre Taste Stop/Back würde ohne Überblendung einen Cue zurückfahren."_s,
            u"No stop: the EOS has reported no new fade progress since the last stop, so whether a fade is still running "
            u"there is unknown here. Without a fade its Stop/Back key would go back one cue."_s);
    }
    if (protocol == u"ma3" || protocol == u"ma2")
        return tr.waehle(u"Kein Stopp: Die grandMA meldet nicht, ob eine Überblendung läuft."_s,
                         u"No stop: the grandMA does not report whether a fade is running."_s);
    // Other protocols pass without a condition. That does not mean a stop exists for them:
    // scStopPlan still sorts out those that get none.
    return std::nullopt;
}

ScStopPlan scStopPlan(const QString& gegenstelle, const ScTarget& ziel, const std::optional<QString>& verweigerung) {
    // The refusal comes first so that a grandMA turned down by the rule does not run on to the OSC
    // branch, where stopPayloadFor would give it /stop.
    if (verweigerung) return ScVerweigert{gegenstelle, *verweigerung};
    const QString& p = ziel.protocol;
    if (p == u"msc")
        return midiSendung(ziel, gegenstelle, mscStop(ziel.mscDevice, ziel.mscFormat), u"MSC STOP"_s, {});
    if (p == u"midi")
        return midiSendung(ziel, gegenstelle, midiAllNotesOff(ziel.midiChannel), u"MIDI All Notes Off"_s, {});
    // Has to stand before the OSC branch, since stopPayloadFor has an answer for any protocol and
    // would give these /stop too.
    if (isTcpProtocol(p) || p == u"x32" || p == u"digico") return std::monostate{};
    return oscSendung(ziel, gegenstelle, stopPayloadFor(p));
}

ScStopPlan scStopPlanFuerCue(const Cue& cue, const ScTarget& ziel, const ScSchalter& schalter,
                             ScStoppRegel& regel, const std::optional<EosFadeStand>& eos, qint64 jetztUs,
                             const AppLocalizations& tr) {
    // Leaves before the rule is asked. The next line runs pruefen as an argument, so a
    // switched-off Eos target that got there could use up the report and block the next stop until
    // a new one comes.
    if (!schalter.scEnabled || !ziel.enabled) return std::monostate{};
    return scStopPlan(scGegenstelle(cue.gewerk, ziel, tr), ziel, regel.pruefen(ziel.protocol, eos, jetztUs, tr));
}

ScStopPlan scStopPlanFuerZiel(const QString& key, const ScTarget& ziel, ScStoppRegel& regel,
                              const std::optional<EosFadeStand>& eos, qint64 jetztUs, const AppLocalizations& tr) {
    // Here too the rule is asked only for a target that is on, so no report is used up for
    // nothing.
    if (!ziel.enabled) return std::monostate{};
    return scStopPlan(scGegenstelle(key, ziel, tr), ziel, regel.pruefen(ziel.protocol, eos, jetztUs, tr));
}

// ---- Connection test ---------------------------------------------------------------------

ScSendung scTestSendung(const QString& key, const ScTarget& ziel, const AppLocalizations& tr) {
    const QString gegenstelle = scGegenstelle(key, ziel, tr);
    const QString& p = ziel.protocol;
    ScSendung s;
    if (p == u"msc") {
        // The result is dereferenced without a check, so the fixed cue number must stay one that
        // mscGo can encode.
        s = midiSendung(ziel, gegenstelle, *mscGo(ziel.mscDevice, u"1"_s, ziel.mscFormat), u"MSC GO"_s, u"Test"_s);
    } else if (p == u"midi") {
        s = midiSendung(ziel, gegenstelle, midiNoteOn(ziel.midiChannel, 60, 100), u"MIDI"_s, u"Test"_s);
    } else if (p == u"yamaha") {
        s = textSendung(ScSendung::Weg::Yamaha, ziel, gegenstelle, u"devinfo productname"_s, u"RCP"_s);
    } else if (p == u"watchout") {
        s = textSendung(ScSendung::Weg::Watchout, ziel, gegenstelle, u"ping"_s, u"Watchout"_s);
    } else if (p == u"pjlink") {
        s = textSendung(ScSendung::Weg::Pjlink, ziel, gegenstelle, u"%1POWR ?"_s, u"PJLink"_s);
    } else {
        // Stays in place for protocols without a test address of their own, such as ma3, resolume,
        // millumin and plain osc.
        QString adresse = u"/kulisso/ping"_s;
        if (p == u"qlab") adresse = u"/workspace/cueLists"_s;
        else if (p == u"eos") adresse = u"/eos/ping"_s;
        else if (p == u"ableton") adresse = u"/live/test"_s;
        else if (p == u"x32") adresse = u"/info"_s;
        else if (p == u"digico") adresse = u"/ping"_s;
        s = oscSendung(ziel, gegenstelle, {adresse, {}});
        s.argsText = u"Test"_s;
        // Returns early to keep loggen at its default of true; the MIDI and text tests run on to
        // the line that turns it off.
        return s;
    }
    s.loggen = false;
    return s;
}

}  // namespace kulisso
