/*
 * Gives a video output a short label and finds the outputs that a free tag value means. A label
 * depends on the whole list, since it is the surface or device that no other output shares, so
 * adding an output can change the label of another. videoAusgabenFuer compares a value with these
 * labels first and falls back to the looser videoEtikettPasst.
 */
#include "utils/ton_video/video_ausgabe.h"

#include <QStringList>

namespace kulisso {

namespace {

// The count includes the output the value came from, so 1 means that no other output has it.
bool einmalig(const QString& wert, const QList<VideoOutput>& outputs, QString VideoOutput::*feld) {
    const QString k = wert.trimmed().toLower();
    int n = 0;
    for (const VideoOutput& o : outputs)
        if ((o.*feld).trimmed().toLower() == k) ++n;
    return n == 1;
}

}  // namespace

QString videoAusgabeName(const VideoOutput& output) {
    QStringList teile;
    for (const QString& t : {output.device.trimmed(), output.surface.trimmed()})
        if (!t.isEmpty()) teile << t;
    return teile.join(QStringLiteral(" \u00B7 "));
}

QString videoAusgabeEtikett(const VideoOutput& output, const QList<VideoOutput>& outputs) {
    const QString flaeche = output.surface.trimmed();
    if (!flaeche.isEmpty() && einmalig(flaeche, outputs, &VideoOutput::surface)) return flaeche;
    const QString geraet = output.device.trimmed();
    if (!geraet.isEmpty() && einmalig(geraet, outputs, &VideoOutput::device)) return geraet;
    if (const QString name = videoAusgabeName(output); !name.isEmpty()) return name;
    for (qsizetype i = 0; i < outputs.size(); ++i)
        if (&outputs[i] == &output || outputs[i].id == output.id) return QString::number(i + 1);
    return QString::number(outputs.size() + 1);
}

bool videoEtikettPasst(const QString& wert, const VideoOutput& output) {
    const QString k = wert.trimmed().toLower();
    if (k.isEmpty()) return false;
    for (const QString& f : {output.device.trimmed().toLower(), output.surface.trimmed().toLower()})
        if (!f.isEmpty() && (f.contains(k) || k.contains(f))) return true;
    return false;
}

// The pointers lead into `outputs`, so that list must outlive the result unchanged.
QList<const VideoOutput*> videoAusgabenFuer(const QString& wert, const QList<VideoOutput>& outputs) {
    const QString k = wert.trimmed().toLower();
    QList<const VideoOutput*> treffer;
    for (const VideoOutput& o : outputs)
        if (videoAusgabeEtikett(o, outputs).trimmed().toLower() == k) treffer.append(&o);
    // A label hit ends the search: with the surfaces "Wand" and "Wand links", "wand" finds just
    // the first, while "wand l" is no label and finds both by containment.
    if (!treffer.isEmpty() || k.isEmpty()) return treffer;
    for (const VideoOutput& o : outputs)
        if (videoEtikettPasst(wert, o)) treffer.append(&o);
    return treffer;
}

}  // namespace kulisso
