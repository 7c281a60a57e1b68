#include "utils/text/kurztext.h"

namespace kulisso {

namespace {
bool istSteuerzeichen(QChar c) { return c.unicode() <= 0x1F || c.unicode() == 0x7F; }
}  // namespace

QString einzeilig(const QString& text, int hoechstens) {
    QString ohneSteuer = text;
    for (QChar& c : ohneSteuer) {
        if (istSteuerzeichen(c)) c = QLatin1Char(' ');
    }
    const QString getrimmt = ohneSteuer.trimmed();

    QString zeile;
    zeile.reserve(getrimmt.size());
    for (qsizetype i = 0; i < getrimmt.size();) {
        if (!getrimmt.at(i).isSpace()) {
            zeile.append(getrimmt.at(i++));
            continue;
        }
        qsizetype ende = i;
        while (ende < getrimmt.size() && getrimmt.at(ende).isSpace()) ++ende;
        // A lone white-space character is kept as it is; a run becomes one blank.
        zeile.append(ende - i >= 2 ? QChar(QLatin1Char(' ')) : getrimmt.at(i));
        i = ende;
    }

    const qsizetype grenze = hoechstens < 0 ? 0 : hoechstens;
    if (zeile.size() > grenze) {
        qsizetype schnitt = grenze;
        // A cut between the two halves of a surrogate pair would leave half a
        // character (an emoji in a badge, say) that no device can show.
        if (schnitt > 0 && zeile.at(schnitt - 1).isHighSurrogate()) --schnitt;
        return ohneEndLeerraum(zeile.left(schnitt));
    }
    return zeile;
}

QString ohneEndLeerraum(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    s.truncate(n);
    return s;
}

}  // namespace kulisso
