/*
 * Sets up a QListView over `modell`, which `setModel` does not take ownership of; no delegate is
 * set here, so callers install the one that paints the rows.
 */
#include "views/listen/gemalte_liste.h"

#include <QListView>

namespace kulisso {

QListView* gemalteListe(const QString& name, QAbstractItemModel* modell, QWidget* eltern) {
    auto* liste = new QListView(eltern);
    liste->setObjectName(name);
    liste->setModel(modell);
    liste->setMouseTracking(true);
    liste->setFrameShape(QFrame::NoFrame);
    liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    liste->viewport()->setAttribute(Qt::WA_Hover);
    liste->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    return liste;
}

}  // namespace kulisso
