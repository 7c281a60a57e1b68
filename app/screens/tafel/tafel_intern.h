#pragma once
// What several files of the whiteboard share beside the board's own members: an
// element's colour, a department's badge, the kinds that hold text, the place of a
// card's lock badge and the picker of a reference's target.

#include "screens/tafel/tafel_basis.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace kulisso {

QColor tafelArgb(int64_t farbe);
QColor gewerkBadgeFarbe(const QString& gewerk);
// The department's icon; none for a key outside the six.
std::optional<Icon> gewerkBadgeIcon(const QString& gewerk);
bool hatText(const QString& art);
// The lock badge of a card on the screen, in screen points.
QRectF schlossKasten(const QRectF& schirm);
// The target picker: a search over the titles, department chips when asked for and
// present twice, and a line per target under its group.
std::optional<QString> zielWahlDialog(QWidget* kontext, const QList<TafelZiel>& ziele, bool nachGewerk,
                                      QColor akzent);

}  // namespace kulisso
