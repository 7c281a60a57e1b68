/*
 * Turns the model's packed department colour into a QColor.
 */
#include "views/stil/gewerk_farbe.h"

#include "models/scene.h"

#include <QRgb>

namespace kulisso {

// `fromRgba` keeps the alpha byte, which QColor(QRgb) would ignore.
QColor gewerkQFarbe(const QString& gewerk) { return QColor::fromRgba(QRgb(gewerkFarbe(gewerk))); }

}  // namespace kulisso
