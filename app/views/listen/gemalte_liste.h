#pragma once
// A list whose rows a delegate paints (only the rows in view cost anything): no frame,
// transparent, pixel scrolling, hover tracked for the row under the pointer.

class QAbstractItemModel;
class QListView;
class QString;
class QWidget;

namespace kulisso {

QListView* gemalteListe(const QString& name, QAbstractItemModel* modell, QWidget* eltern);

}  // namespace kulisso
