#pragma once
// The display and entry form of media lengths ("m:ss").

#include <QString>

#include <cstdint>

namespace kulisso {

// "m:ss" from milliseconds, seconds rounded half away from zero; "" below 1 ms.
// Minutes are not carried into hours (3,600,000 ms is "60:00").
QString formatLength(int64_t ms);

// The lenient reverse: "1:30" (minutes and whole seconds; seconds that are no integer
// count as none), or a decimal number of seconds with "." or "," ("12,5"). Anything
// unreadable counts as 0.
int64_t parseLength(const QString& text);

}  // namespace kulisso
