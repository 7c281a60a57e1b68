#pragma once
// A widget of limited width in a row of its own within a column.

#include <Qt>

class QBoxLayout;
class QHBoxLayout;
class QWidget;

namespace kulisso {

// Puts `w`, a widget of limited width (fixed or at most), into a row of its own in the
// column `spalte` (at `index`, or at the end), centred or to the left or right; returns
// the row. Standing in the column itself, a widget whose height follows its width (a
// wrapping label, a card with one) would be given the height its content needs at the
// column's whole width, a line or more short of what it needs at its own.
QHBoxLayout* inEigeneReihe(QBoxLayout* spalte, QWidget* w, Qt::Alignment ausrichtung = Qt::AlignHCenter, int index = -1);

}  // namespace kulisso
