#pragma once
// The short labels of a production's video outputs and the outputs a video-device
// tag value names.

#include "models/ton_video_requisite.h"

#include <QList>
#include <QString>

namespace kulisso {

// Unique surface, else unique device, else "device · surface", else the position
// (from 1) in the list.
QString videoAusgabeEtikett(const VideoOutput& output, const QList<VideoOutput>& outputs);
// The outputs whose label equals the value (trimmed, case ignored); without any, those
// whose device or surface contains the value or is contained in it.
QList<const VideoOutput*> videoAusgabenFuer(const QString& wert, const QList<VideoOutput>& outputs);

}  // namespace kulisso
