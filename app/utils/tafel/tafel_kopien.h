#pragma once
// Copies of whiteboard elements for pasting and duplicating, and the text a copy puts
// on the system clipboard. Pure.

#include "models/tafel.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace kulisso {

// Copies of the elements for the department's board, each with a new id. A copied
// connector joins the copies of its two ends and is left out unless both ends were
// copied along; each copied group gets one new group id, so the copies form a group of
// their own instead of joining the originals'.
QList<TafelElement> tafelKopien(const QList<TafelElement>& elemente, const QString& gewerk);
// Where the copies' box goes: to `ort` when given; else 24 units right and down of where
// it was when it overlaps the visible rectangle, otherwise centred on `mitte`. The
// offset to add to every copy.
QPointF tafelEinfuegeVersatz(const QList<TafelElement>& kopien, std::optional<QPointF> ort, const QRectF& sichtbar,
                             QPointF mitte);
// The clipboard text of a copy: the trimmed texts of notes and text cards, joined by a
// blank line, else a count of the copied items.
QString tafelKopieText(const QList<TafelElement>& elemente, bool englisch);
// The height of a text card made from pasted text: 12 + 23.4 per row of 30 characters,
// at most 600.
double tafelTextHoehe(const QString& text);

}  // namespace kulisso
