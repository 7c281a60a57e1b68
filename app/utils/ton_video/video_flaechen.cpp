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

}  // namespace kulisso
