/*
 * Interprets what lighting, sound and video consoles report over OSC. scMeldungEinordnen sorts a
 * message by its address into a source and an active or pending cue, and scQuelle gives the fixed
 * data of that source. The other functions take percentages, cue texts and hosts out of plain
 * strings. Only ConsoleStatus keeps state, here the last percentage and when it changed.
 */
#include "utils/showcontrol/konsolen_status.h"

#include "utils/showcontrol/sc_text.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

void ConsoleStatus::prozentAus(const QString& text, const QDateTime& zeit, qint64 zeitUs) {
    const std::optional<int> neu = eosProzent(text);
    // Repeated reports of the same value leave the times alone, so prozentSeit tells since when
    // the value has stood. Losing the percentage counts as a change too.
    if (neu == prozent) return;
    prozent = neu;
    prozentSeit = zeit;
    prozentSeitUs = zeitUs;
    ++prozentWechsel;
}

std::optional<int> eosProzent(const QString& text) {
    // The percentage has to end the text: "Cue 3 45%" gives 45, "45% Cue 3" gives nothing.
    static const QRegularExpression muster(u"(\\d{1,3})\\s*%\\s*$"_s);
    const QRegularExpressionMatch m = muster.match(scTrimmen(text));
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

QString maCueText(const QString& text) {
    static const QRegularExpression zahl(u"^\\d+([.,]\\d+)?$"_s);
    static const QRegularExpression leer(u"\\s+"_s);
    const QStringList woerter = text.split(leer, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < woerter.size(); ++i) {
        if (!zahl.match(woerter[i]).hasMatch()) continue;
        // A text that already starts with a number is returned unchanged, with its own spacing.
        // Otherwise the words before the first number go: "Main 12.5 Go" becomes "12.5 Go".
        if (i == 0) break;
        return woerter.mid(i).join(u' ');
    }
    return text;
}

bool scMeldetStatus(const QString& p) {
    return p == u"eos" || p == u"ma3" || p == u"ma2" || p == u"qlab" || p == u"ableton";
}

std::optional<QString> adressVorschlag(const QString& gemeldet, const QSet<QString>& eigene, const QString& host) {
    const QString h = scTrimmen(host).toLower();
    QString r = scTrimmen(gemeldet).toLower();
    // Strips the seven characters that mark an IPv4 address written as IPv6, so that it compares
    // equal to the plain form.
    if (const qsizetype i = r.indexOf(u"::ffff:"_s); i >= 0) r.remove(i, 7);
    if (r.isEmpty() || r == h) return std::nullopt;
    // A host name cannot be compared with an address without resolving it, so it gets no
    // suggestion; nor does an empty host.
    if (h != u"localhost" && QHostAddress(h).isNull()) return std::nullopt;
    auto lokal = [&](const QString& a) {
        return a == u"127.0.0.1" || a == u"localhost" || a == u"::1" || eigene.contains(a);
    };
    // Two spellings of this same computer are no mismatch.
    if (lokal(h) && lokal(r)) return std::nullopt;
    if (!lokal(r)) return r;
    // The sender is this computer but the host set is another: the loopback form stands for
    // whichever own address was reported.
    return u"127.0.0.1"_s;
}

const ScQuelle& scQuelle(ScQuellArt art) {
    static const ScQuelle eos{u"eos"_s, {u"eos"_s}, u"ETC EOS"_s, u"licht"_s};
    // One source covers both console ids, "ma3" and "ma2".
    static const ScQuelle ma{u"ma"_s, {u"ma3"_s, u"ma2"_s}, u"grandMA3"_s, u"licht"_s};
    static const ScQuelle qlab{u"qlab"_s, {u"qlab"_s}, u"QLab"_s, u"audio"_s};
    static const ScQuelle ableton{u"ableton"_s, {u"ableton"_s}, u"Ableton"_s, u"audio"_s};
    static const ScQuelle generisch{u"generic"_s, {}, {}, {}};
    switch (art) {
    case ScQuellArt::Eos: return eos;
    case ScQuellArt::Ma: return ma;
    case ScQuellArt::Qlab: return qlab;
    case ScQuellArt::Ableton: return ableton;
    case ScQuellArt::Generisch: break;
    }
    return generisch;
}

std::optional<ScMeldung> scMeldungEinordnen(const QString& adresse, const QList<OscWert>& args) {
    // The order of the checks matters: "/qlab/active" also ends in "/active" and would count as
    // Generisch if the suffix checks came first.
    const QString a = adresse.toLower();
    const QString wert = args.isEmpty() ? QString() : oscWertText(args.first());
    auto m = [&](ScQuellArt art, bool aktiv) { return ScMeldung{art, aktiv, wert}; };
    if (a == u"/eos/out/active/cue/text") return m(ScQuellArt::Eos, true);
    if (a == u"/eos/out/pending/cue/text") return m(ScQuellArt::Eos, false);
    if (a == u"/qlab/active" || a == u"/qlab/cue") return m(ScQuellArt::Qlab, true);
    if (a == u"/qlab/pending" || a == u"/qlab/next") return m(ScQuellArt::Qlab, false);
    if (a == u"/ma/active" || a == u"/gma3/active") return m(ScQuellArt::Ma, true);
    if (a == u"/ma/pending" || a == u"/gma3/pending") return m(ScQuellArt::Ma, false);
    // Both Ableton replies count as active, so the extra field tells the receiver which of them
    // wert belongs to.
    if (a == u"/live/song/get/is_playing") {
        ScMeldung r = m(ScQuellArt::Ableton, true);
        r.ableton = ScMeldung::Ableton::Laeuft;
        return r;
    }
    if (a == u"/live/view/get/selected_scene") {
        ScMeldung r = m(ScQuellArt::Ableton, true);
        r.ableton = ScMeldung::Ableton::Szene;
        return r;
    }
    if (a == u"/ableton/active") return m(ScQuellArt::Ableton, true);
    if (a == u"/ableton/pending") return m(ScQuellArt::Ableton, false);
    if (a == u"/kulisso/active" || a.endsWith(u"/active")) return m(ScQuellArt::Generisch, true);
    if (a == u"/kulisso/pending" || a.endsWith(u"/pending")) return m(ScQuellArt::Generisch, false);
    if (a.endsWith(u"/next")) return m(ScQuellArt::Generisch, false);

    // The grandMA numeric form: "/<n>[.<n>…]" with a text first and a text last that
    // holds a digit.
    static const QRegularExpression maPfad(u"^/\\d+(\\.\\d+)*$"_s);
    // Two arguments at least, so first and last are different ones. Both are checked to be text
    // before std::get, which throws on another type.
    if (maPfad.match(adresse).hasMatch() && args.size() >= 2 && std::holds_alternative<QString>(args.first()) &&
        std::holds_alternative<QString>(args.last())) {
        const QString letzter = scTrimmen(std::get<QString>(args.last()));
        static const QRegularExpression ziffer(u"\\d"_s);
        // A last text "Main 2.5 Verse" is reported as "2.5 Verse"; without a digit the message
        // stays unclassified.
        if (letzter.contains(ziffer)) return ScMeldung{ScQuellArt::Ma, true, maCueText(letzter)};
    }
    return std::nullopt;
}

QString scAbsenderHost(const QString& absender) {
    // The last colon is the one before the port, as an IPv6 host has colons of its own. With no
    // colon, or only a leading one, the text comes back whole.
    const qsizetype i = absender.lastIndexOf(u':');
    if (i <= 0) return absender;
    return absender.left(i);
}

}  // namespace kulisso
