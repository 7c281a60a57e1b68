#pragma once
// Reading the fields of live-session messages. A field of the wrong type where a rule
// reads one makes the message unreadable: these throw std::runtime_error, and the
// message handler drops the rest of the message. Absent and null read as nothing.

#include "models/json_lesen.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso::sitzung_feld {

std::optional<QString> text(const Json& m, const char* key);
// Any JSON number, cut to an integer.
std::optional<int64_t> zahl(const Json& m, const char* key);
std::optional<bool> wahr(const Json& m, const char* key);
// The message's "type"; throws when it is not a text.
std::optional<QString> typVon(const Json& m);
// The message as one line of JSON text (invalid UTF-8 replaced).
QString alsText(const Json& m);

}  // namespace kulisso::sitzung_feld
