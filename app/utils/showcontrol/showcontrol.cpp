/*
 * Translates a cue's trigger text into what each protocol expects: an OSC address with arguments,
 * or one text command for the TCP devices. oscPayloadFor is the entry for OSC and hands the
 * protocols with their own trigger words to a payload function, which splits the text into pieces
 * and reads numbers through ganzzahlLesen. Text that fits no pattern is not reported as an error;
 * each protocol has its own fallback. The functions keep no state.
 */
#include "utils/showcontrol/showcontrol.h"

#include "utils/text/kurztext.h"
#include "utils/showcontrol/sc_text.h"

#include <QStringList>

#include <limits>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

// Pieces of a trigger split at runs of white space (and commas when asked), empty
// pieces dropped.
QStringList stuecke(const QString& text, bool auchKomma) {
    // With commas as separators "clip 2, 3" gives clip, 2 and 3; the blank after the comma adds no
    // empty piece.
    QStringList r;
    QString aktuell;
    for (QChar c : text) {
        if (scLeerzeichen(c) || (auchKomma && c == u',')) {
            if (!aktuell.isEmpty()) r << aktuell;
            aktuell.clear();
        } else {
            aktuell.append(c);
        }
    }
    if (!aktuell.isEmpty()) r << aktuell;
    return r;
}

qint64 ganzzahlOder(QStringView text, qint64 sonst) { return ganzzahlLesen(text).value_or(sonst); }

OscNachricht ohneArgs(const QString& adresse) { return {adresse, {}}; }

}  // namespace

bool supportsTcpOsc(QStringView p) { return p == u"eos" || p == u"qlab"; }
bool isMidiProtocol(QStringView p) { return p == u"msc" || p == u"midi"; }
bool isTcpProtocol(QStringView p) { return p == u"yamaha" || p == u"watchout" || p == u"pjlink"; }

OscTcpRahmung oscTcpRahmungFuer(QStringView p) {
    return p == u"qlab" ? OscTcpRahmung::Slip : OscTcpRahmung::Laengenpraefix;
}

// Reads the whole text or nothing: "-0x10" gives -16, while "12.5", "0x" and empty text give no
// value. The sign is taken off before the prefix is looked for, so it has to stand in front of 0x.
std::optional<qint64> ganzzahlLesen(QStringView roh) {
    const QString text = scTrimmen(roh);
    QStringView t(text);
    bool negativ = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negativ = t[0] == u'-';
        t = t.mid(1);
    }
    int basis = 10;
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
        basis = 16;
        t = t.mid(2);
    }
    if (t.isEmpty()) return std::nullopt;
    // Digits only (toULongLong would accept its own prefixes and blanks).
    for (QChar c : t) {
        const char16_t u = c.unicode();
        const bool dezimal = u >= u'0' && u <= u'9';
        const bool hex = dezimal || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        const bool ziffer = basis == 10 ? dezimal : hex;
        if (!ziffer) return std::nullopt;
    }
    bool ok = false;
    const qulonglong betrag = t.toULongLong(&ok, basis);
    if (!ok) return std::nullopt;
    if (negativ) {
        // The negative range reaches one further than the positive: a magnitude of
        // 9223372036854775808 is valid only with a minus. Negating it while still unsigned avoids
        // signed overflow.
        if (betrag > qulonglong(std::numeric_limits<qint64>::max()) + 1) return std::nullopt;
        return qint64(0 - betrag);
    }
    if (betrag > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(betrag);
}

// ---- OSC payloads ------------------------------------------------------------------

OscNachricht oscPayloadFor(const QString& protocol, const QString& triggerRoh, const OscZielAngaben& angaben) {
    const QString trigger = einzeilig(triggerRoh);
    // A trigger with a leading slash is a complete address for any protocol, so this comes before
    // the protocol is looked at.
    if (trigger.startsWith(u'/')) return ohneArgs(trigger);

    if (protocol == u"qlab") return ohneArgs(u"/cue/"_s + trigger + u"/start"_s);
    if (protocol == u"eos") {
        QString liste = scTrimmen(angaben.eosList.value_or(QString()));
        if (liste.isEmpty()) liste = u"1"_s;
        // Trigger 12 without a list gives /eos/cue/1/12/fire.
        return ohneArgs(u"/eos/cue/"_s + liste + u'/' + trigger + u"/fire"_s);
    }
    if (protocol == u"ma3" || protocol == u"ma2") {
        QString prefix = scTrimmen(angaben.oscPrefix.value_or(QString()));
        while (prefix.startsWith(u'/')) prefix.remove(0, 1);
        while (prefix.endsWith(u'/')) prefix.chop(1);
        // Slashes around the prefix are gone by now, so "gma" and "/gma/" both give /gma/cmd.
        // Trigger 5 with sequence 2 sends "Goto Cue 5 Sequence 2".
        const QString adresse = prefix.isEmpty() ? u"/cmd"_s : u'/' + prefix + u"/cmd"_s;
        QString befehl = u"Goto Cue "_s + trigger;
        const QString seq = scTrimmen(angaben.maSeq.value_or(QString()));
        if (!seq.isEmpty()) befehl += u" Sequence "_s + seq;
        return {adresse, {befehl}};
    }
    if (protocol == u"ableton") return abletonPayload(trigger);
    if (protocol == u"resolume") return resolumePayload(trigger);
    if (protocol == u"millumin") return milluminPayload(trigger);
    if (protocol == u"x32") return x32Payload(trigger);
    if (protocol == u"digico") return {u"/snapshots/recall"_s, {ganzzahlOder(trigger, 0)}};
    return ohneArgs(u"/go/"_s + trigger);
}

OscNachricht abletonPayload(const QString& trigger) {
    const QString t = trigger.toLower();
    if (t.isEmpty() || t == u"play" || t == u"start") return ohneArgs(u"/live/song/start_playing"_s);
    if (t == u"stop") return ohneArgs(u"/live/song/stop_playing"_s);

    const QStringList p = stuecke(t, true);
    if (p.size() >= 3 && p[0] == u"clip") {
        // The user counts tracks and clips from 1, AbletonOSC from 0.
        const qint64 spur = std::max<qint64>(ganzzahlOder(p[1], 1) - 1, 0);
        const qint64 clip = std::max<qint64>(ganzzahlOder(p[2], 1) - 1, 0);
        return {u"/live/clip_slot/fire"_s, {spur, clip}};
    }
    std::optional<qint64> n;
    if (p.size() >= 2 && p[0] == u"scene") n = ganzzahlLesen(p[1]);
    else if (!p.isEmpty()) n = ganzzahlLesen(p[0]);
    // Both "scene 4" and "4" send 3. Testing for less than 1 before subtracting also keeps the
    // smallest qint64 from overflowing.
    if (n) return {u"/live/scene/fire"_s, {*n < 1 ? qint64(0) : *n - 1}};
    return ohneArgs(u"/live/song/start_playing"_s);
}

OscNachricht resolumePayload(const QString& trigger) {
    const QString t = trigger.toLower();
    const OscNachricht aus = ohneArgs(u"/composition/disconnectall"_s);
    if (t == u"stop" || t == u"off") return aus;

    const QStringList p = stuecke(t, true);
    // Layer, clip and column numbers go into the address as typed.
    auto wieGetippt = [](const QString& s) { return ganzzahlLesen(s) ? s : u"1"_s; };
    if (p.size() >= 3 && p[0] == u"clip")
        return {u"/composition/layers/"_s + wieGetippt(p[1]) + u"/clips/"_s + wieGetippt(p[2]) + u"/connect"_s,
                {qint64(1)}};
    if (p.isEmpty()) return aus;
    // "col 3" and "3" both name column 3; without a readable number the function ends in the
    // disconnect message.
    const QString nummer = (p.size() >= 2 && p[0] == u"col") ? p[1] : p[0];
    if (ganzzahlLesen(nummer)) return {u"/composition/columns/"_s + nummer + u"/connect"_s, {qint64(1)}};
    return aus;
}

OscNachricht milluminPayload(const QString& trigger) {
    const QString klein = trigger.toLower();
    if (klein == u"stop" || klein == u"off") return ohneArgs(u"/action/stopColumn"_s);
    if (klein == u"pause") return ohneArgs(u"/action/pause"_s);

    // Splits the original text, not the lower-case copy, because a column name is sent with its
    // case. Commas stay in the name, but runs of blanks shrink to one when the pieces are joined.
    const QStringList p = stuecke(trigger, false);
    if (p.size() >= 2 && p[0].toLower() == u"name") return {u"/action/launchColumn"_s, {p.mid(1).join(u' ')}};
    const QString getrimmt = scTrimmen(trigger);
    // The argument's type depends on the text: "12" goes out as an integer, "Intro" as a string.
    if (auto n = ganzzahlLesen(getrimmt)) return {u"/action/launchColumn"_s, {*n}};
    return {u"/action/launchColumn"_s, {getrimmt}};
}

OscNachricht x32Payload(const QString& trigger) {
    // Numbers are sent as typed, without the shift to 0 that abletonPayload makes: "cue 3" sends 3
    // to /-action/gocue, and a bare "12" sends 12 to /-action/goscene.
    const QStringList p = stuecke(trigger.toLower(), true);
    if (p.size() >= 2 && (p[0] == u"snip" || p[0] == u"snippet"))
        return {u"/-action/gosnippet"_s, {ganzzahlOder(p[1], 0)}};
    if (p.size() >= 2 && p[0] == u"cue") return {u"/-action/gocue"_s, {ganzzahlOder(p[1], 0)}};
    return {u"/-action/goscene"_s, {p.isEmpty() ? qint64(0) : ganzzahlOder(p[0], 0)}};
}

OscNachricht stopPayloadFor(QStringView protocol) {
    if (protocol == u"eos") return ohneArgs(u"/eos/key/stop"_s);
    if (protocol == u"ableton") return ohneArgs(u"/live/song/stop_playing"_s);
    if (protocol == u"resolume") return ohneArgs(u"/composition/disconnectall"_s);
    if (protocol == u"millumin") return ohneArgs(u"/action/stopColumn"_s);
    return ohneArgs(u"/stop"_s);
}

// ---- TCP text commands ---------------------------------------------------------------

QString pjlinkCommandFor(const QString& triggerRoh) {
    const QString t = einzeilig(triggerRoh);
    // A leading % marks a finished command, which passes with its case unchanged; the lower-case
    // copy serves only to compare words.
    if (t.startsWith(u'%')) return t;
    const QString k = t.toLower();
    if (k == u"off" || k == u"aus" || k == u"power off") return u"%1POWR 0"_s;
    if (k == u"shutter" || k == u"mute" || k == u"blank" || k == u"black") return u"%1AVMT 31"_s;
    if (k == u"open" || k == u"unmute" || k == u"show") return u"%1AVMT 30"_s;
    // "on", "an", "power on" and every unknown word switch the projector on.
    return u"%1POWR 1"_s;
}

QString watchoutCommandFor(const QString& triggerRoh) {
    const QString t = einzeilig(triggerRoh);
    // A single word is taken as a cue name: 12 becomes gotoControlCue "12" 0. A blank or a leading
    // bracket marks a command to send as it is.
    if (!t.contains(u' ') && !t.startsWith(u'[')) return u"gotoControlCue \""_s + t + u"\" 0"_s;
    return t;
}

QString yamahaCommandFor(const QString& triggerRoh) {
    const QString t = einzeilig(triggerRoh);
    // Without a blank or colon the text is taken as a scene, so 5 becomes "ssrecall_ex
    // MIXER:Lib/Scene 5"; with either it counts as a full command.
    if (!t.contains(u' ') && !t.contains(u':')) return u"ssrecall_ex MIXER:Lib/Scene "_s + t;
    return t;
}

}  // namespace kulisso
