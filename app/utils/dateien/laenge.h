#pragma once
// The display and entry form of media lengths ("m:ss").

#include <QString>

#include <cstdint>

namespace kulisso {

class AppLocalizations;

// "m:ss" from milliseconds, seconds rounded half away from zero; "" below 1 ms.
// Minutes are not carried into hours (3,600,000 ms is "60:00").
QString formatLength(int64_t ms);

// The lenient reverse: "1:30" (minutes and whole seconds; seconds that are no integer
// count as none), or a number of seconds as the language of `l` reads numbers
// (`zahlLesen`: "12,5" and "12.5" in both, "1.500" fifteen hundred in German). Anything
// unreadable counts as 0.
int64_t parseLength(const QString& text, const AppLocalizations& l);

}  // namespace kulisso
