#include "utils/ton_video/video_ausgabe.h"

#include <QStringList>

namespace kulisso {

namespace {

bool einmalig(const QString& wert, const QList<VideoOutput>& outputs, QString VideoOutput::*feld) {
    const QString k = wert.trimmed().toLower();
    int n = 0;
    for (const VideoOutput& o : outputs)
        if ((o.*feld).trimmed().toLower() == k) ++n;
    return n == 1;
}

}  // namespace

QString videoAusgabeEtikett(const VideoOutput& output, const QList<VideoOutput>& outputs) {
    const QString flaeche = output.surface.trimmed();
    if (!flaeche.isEmpty() && einmalig(flaeche, outputs, &VideoOutput::surface)) return flaeche;
    const QString geraet = output.device.trimmed();
    if (!geraet.isEmpty() && einmalig(geraet, outputs, &VideoOutput::device)) return geraet;
    QStringList teile;
    if (!geraet.isEmpty()) teile << geraet;
    if (!flaeche.isEmpty()) teile << flaeche;
    if (!teile.isEmpty()) return teile.join(QStringLiteral(" · "));
    for (qsizetype i = 0; i < outputs.size(); ++i)
        if (&outputs[i] == &output || outputs[i].id == output.id) return QString::number(i + 1);
    return QString::number(outputs.size() + 1);
}

QList<const VideoOutput*> videoAusgabenFuer(const QString& wert, const QList<VideoOutput>& outputs) {
    const QString k = wert.trimmed().toLower();
    QList<const VideoOutput*> treffer;
    for (const VideoOutput& o : outputs)
        if (videoAusgabeEtikett(o, outputs).trimmed().toLower() == k) treffer.append(&o);
    if (!treffer.isEmpty() || k.isEmpty()) return treffer;
    for (const VideoOutput& o : outputs) {
        for (const QString& f : {o.device.trimmed().toLower(), o.surface.trimmed().toLower()}) {
            if (!f.isEmpty() && (f.contains(k) || k.contains(f))) {
                treffer.append(&o);
                break;
            }
        }
    }
    return treffer;
}

}  // namespace kulisso
