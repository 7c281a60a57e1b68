#pragma once
// Small helpers of the sound and video pages: replacing a view safely and the framed
// row box of their lists.

#include <QColor>
#include <QString>
#include <QWidget>

namespace kulisso {

// Takes a view out of its page and deletes it once control is back in the event loop:
// the widget whose tap replaced the view may be inside it.
void ansichtWegraeumen(QWidget* ansicht);

// The framed box behind a list row (radius 8); with `warnung`, tinted in that colour.
void listenZeileMalen(QWidget* zeile, const QColor& warnung = {});

}  // namespace kulisso
