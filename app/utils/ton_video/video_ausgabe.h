#pragma once
// The short labels of a production's video outputs and the outputs a video-device
// tag value names.

#include "models/ton_video_requisite.h"

#include <QList>
#include <QString>

namespace kulisso {

// The trimmed device and surface, the non-empty ones joined with " · ".
QString videoAusgabeName(const VideoOutput& output);
// Unique surface, else unique device, else "device · surface", else the position
// (from 1) in the list.
QString videoAusgabeEtikett(const VideoOutput& output, const QList<VideoOutput>& outputs);
// The outputs whose label equals the value (trimmed, case ignored); without any, those
// whose device or surface contains the value or is contained in it.
// Whether a tag value (trimmed, case ignored; blank never) is contained in the output's
// device or surface, or contains one of them.
bool videoEtikettPasst(const QString& wert, const VideoOutput& output);
QList<const VideoOutput*> videoAusgabenFuer(const QString& wert, const QList<VideoOutput>& outputs);

}  // namespace kulisso
