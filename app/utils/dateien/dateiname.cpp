/*
 * Two independent filters over the characters of a string: the first yields a complete name, the
 * second only a fragment, which may be empty, end in a dot or equal a device name.
 */
#include "utils/dateien/dateiname.h"

namespace kulisso {

QString erlaubterDateiname(const QString& name) {
    static const QString verboten = QStringLiteral("<>:\"/\\|?*");
    QString r;
    r.reserve(name.size());
    for (const QChar c : name) r.append(c.unicode() < 0x20 || verboten.contains(c) ? QChar(u'_') : c);

    // Trimming comes before the device check, so "CON. " is first cut to "CON" and then becomes
    // "_CON".
    qsizetype ende = r.size();
    while (ende > 0 && (r[ende - 1] == u'.' || r[ende - 1] == u' ')) --ende;
    r.truncate(ende);
    if (r.isEmpty()) return QStringLiteral("_");

    // The stem ends at the first dot, so "nul.tar.gz" is caught too.
    const qsizetype punkt = r.indexOf(u'.');
    const QString stamm = (punkt < 0 ? r : r.left(punkt)).toUpper();
    const bool geraet = stamm == u"CON" || stamm == u"PRN" || stamm == u"AUX" || stamm == u"NUL" ||
                        (stamm.size() == 4 && (stamm.startsWith(u"COM") || stamm.startsWith(u"LPT")) &&
                         stamm[3] >= u'1' && stamm[3] <= u'9');
    return geraet ? QStringLiteral("_") + r : r;
}

QString dateinamenTeil(const QString& name) {
    static const QString verboten = QStringLiteral("<>:\"/\\|?*");
    QString r;
    r.reserve(name.size());
    bool imLauf = false;
    for (const QChar c : name) {
        const bool weg = c.unicode() < 0x20 || c.isSpace() || verboten.contains(c);
        if (!weg) r.append(c);
        else if (!imLauf) r.append(u'_');
        imLauf = weg;
    }
    return r;
}

}  // namespace kulisso
