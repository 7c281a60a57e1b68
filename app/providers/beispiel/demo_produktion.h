#pragma once
// The example production's content, in German: an abridged first act of "Hamlet" in
// three scenes with data on every screen. The media files are added by the state.

#include "models/production.h"

#include <QDate>

namespace kulisso {

// The whole example without its media files: cast, ground plans, scenes and cues,
// schedule counted from `heute`, contacts, notes, checklists, department lists,
// timeline, modules, surtitles and prompt-book marks. New ids on every call.
Production baueDemoProduktion(const QDate& heute);

// A day as "YYYY-MM-DD", year padded to four digits.
QString demoIsoTag(const QDate& tag);

}  // namespace kulisso
