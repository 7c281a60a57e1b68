#pragma once
// The note a sound or video tab shows while its view is not part of this version:
// the department frame's own words for a page that has not come yet.

#include "views/icons.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace kulisso {

// Takes a view out of its page and deletes it once control is back in the event loop:
// the widget whose tap replaced the view may be inside it.
void ansichtWegraeumen(QWidget* ansicht);

// The framed box behind a list row (radius 8); with `warnung`, tinted in that colour.
void listenZeileMalen(QWidget* zeile, const QColor& warnung = {});

// An empty-state note named `schluessel` + "-offen".
QWidget* tonVideoNochOffen(const QString& schluessel, Icon icon, QWidget* parent);

}  // namespace kulisso
