#pragma once
// The change stamp of a production (`Production::geaendertMs`, JSON "geaendert"): it
// moves only when the content really changed, which a fingerprint of the production's
// JSON tells, and a merge of two copies keeps the newer one. Plus the date and time
// texts shown beside a show ("Stand 05.03.").

#include "models/json_lesen.h"

#include <QString>

#include <cstdint>

namespace kulisso {

// The fingerprint of a production's JSON object, leaving out "geaendert": equal
// content gives equal values within one run. Never stored.
int64_t showAbdruck(const Json& map);

// Sets "geaendert" of `merged` to the newer stamp of `a` and `b` (b's on a tie), or
// removes it when neither has one above 0.
void neuererStand(Json& merged, const Json& a, const Json& b);

// A number with at least two digits.
QString _zwei(int64_t n);
// Local-time texts of a moment in ms since 1970; language "en" is English, every other
// code German. Short: "Mar 5" / "05.03." (the year follows when it is not this year).
QString standDatum(int64_t ms, const QString& language);
// Long, always with the year: "Mar 5, 2025" / "05.03.2025".
QString standDatumLang(int64_t ms, const QString& language);
// "09:07".
QString standUhrzeit(int64_t ms);

}  // namespace kulisso
