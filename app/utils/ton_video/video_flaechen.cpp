#include "utils/ton_video/video_flaechen.h"

#include <QSet>

namespace kulisso {

bool videoCueBeendet(const Cue& cue) {
    static const QSet<QString> stoppWorte{QStringLiteral("ausblenden"), QStringLiteral("stopp"),
                                          QStringLiteral("stop"),       QStringLiteral("aus"),
                                          QStringLiteral("fade out"),   QStringLiteral("fadeout"),
                                          QStringLiteral("off")};
    const QStringList* werte = cue.tagValues.find(QStringLiteral("vi_aktion"));
    if (!werte) return false;
    for (const QString& wert : *werte)
        if (stoppWorte.contains(wert.trimmed().toLower())) return true;
    return false;
}

QString videoNummerNach(const QString& nummer, const QSet<QString>& vergeben) {
    const QString n = nummer.trimmed();
    if (n.isEmpty()) return {};
    const QString basis = n.contains(u'.') ? n : n + u'.';
    for (const char d : {'5', '6', '7', '8', '9'})
        if (!vergeben.contains(basis + QLatin1Char(d))) return basis + QLatin1Char(d);
    for (char c = 'a'; c <= 'z'; ++c)
        if (!vergeben.contains(n + QLatin1Char(c))) return n + QLatin1Char(c);
    return {};
}

}  // namespace kulisso
