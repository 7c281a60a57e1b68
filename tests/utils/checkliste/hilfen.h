#pragma once
// The text tables the checklist tests compare against (one bundle compiles them together).

#include "l10n/app_localizations.h"

namespace kulisso::checkliste_test {

inline const AppLocalizations& de() { return texteFuer("de", ""); }
inline const AppLocalizations& en() { return texteFuer("en", ""); }

}  // namespace kulisso::checkliste_test
