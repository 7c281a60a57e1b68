/*
 * Answers the settings' questions about protocols from fixed lists, and copies a partial change
 * into a target. Departments without a list and the labels both draw on the shared protocol table,
 * while the default ports are a chain of comparisons of their own, so a new protocol has to be
 * entered in each place that should know it.
 */
#include "utils/showcontrol/sc_einstellungen.h"

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

QStringList scProtocolsForGewerk(QStringView gewerk) {
    if (gewerk == u"licht") return {u"eos"_s, u"ma3"_s, u"ma2"_s, u"osc"_s, u"msc"_s, u"midi"_s};
    if (gewerk == u"audio")
        return {u"qlab"_s, u"ableton"_s, u"yamaha"_s, u"x32"_s, u"digico"_s, u"osc"_s, u"msc"_s, u"midi"_s};
    if (gewerk == u"video")
        return {u"qlab"_s, u"resolume"_s, u"millumin"_s, u"watchout"_s, u"pjlink"_s, u"osc"_s, u"msc"_s, u"midi"_s};
    if (gewerk == u"technik") return {u"osc"_s, u"msc"_s, u"midi"_s};
    QStringList alle;
    for (const ScProtokoll& p : scProtokolle) alle << p.protocol;
    return alle;
}

int64_t defaultPortFor(QStringView protocol) {
    if (protocol == u"qlab") return 53000;
    if (protocol == u"eos") return 8000;
    if (protocol == u"yamaha") return 49280;
    if (protocol == u"ableton") return 11000;
    if (protocol == u"resolume") return 7000;
    if (protocol == u"x32") return 10023;
    if (protocol == u"watchout") return 3040;
    if (protocol == u"pjlink") return 4352;
    // Keys without a row above, such as ma3 or osc, take the same port as Eos.
    return 8000;
}

QString scProtokollLabel(QStringView protocol) {
    for (const ScProtokoll& p : scProtokolle)
        if (p.protocol == protocol) return p.label;
    return protocol.toString();
}

void scTargetAendern(ScTarget& z, const ScTargetWerte& w) {
    // Tests whether a value was given, not what it is, so false, 0 or an empty text is written
    // too. A new protocol alone leaves the port as it was; defaultPortFor has to be asked
    // separately.
    if (w.enabled) z.enabled = *w.enabled;
    if (w.abfragen) z.abfragen = *w.abfragen;
    if (w.useTcp) z.useTcp = *w.useTcp;
    if (w.protocol) z.protocol = *w.protocol;
    if (w.host) z.host = *w.host;
    if (w.port) z.port = *w.port;
    if (w.midiPort) z.midiPort = *w.midiPort;
    if (w.midiChannel) z.midiChannel = *w.midiChannel;
    if (w.mscDevice) z.mscDevice = *w.mscDevice;
    if (w.mscFormat) z.mscFormat = *w.mscFormat;
    if (w.eosList) z.eosList = *w.eosList;
    if (w.oscPrefix) z.oscPrefix = *w.oscPrefix;
    if (w.maSeq) z.maSeq = *w.maSeq;
}

}  // namespace kulisso
