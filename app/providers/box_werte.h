#pragma once
// Reading the settings and lists the application state keeps in its box. Only the
// state's own setters write these keys, so a value of another kind than expected is
// not looked for; it reads as the default.

#include "models/json_lesen.h"
#include "quelm/quelm.h"

#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

bool boxBool(const BoxImpl& b, const char* key, bool def);
QString boxText(const BoxImpl& b, const char* key, const QString& def);
// A real; an integer is taken as its value.
double boxReal(const BoxImpl& b, const char* key, double def);
// An integer; a real is cut toward zero.
int64_t boxGanz(const BoxImpl& b, const char* key, int64_t def);

// A JSON value as text: a string as it is, anything else as its JSON text.
QString jsonAlsText(const Json& v);
// A JSON object held in a text as a map of texts (keys and values made texts); nothing
// when the text is not JSON or not an object.
std::optional<OrdMap<QString>> textMapAusJson(const QString& text);
// A map of texts as the text of a JSON object, in the map's order.
QString textMapAlsJson(const OrdMap<QString>& m);
// A JSON array of objects held in a text value; the empty list when the value is no
// text, not JSON, not an array, or any element is not an object.
QList<Json> objektListeAus(const QuelmValue& v);

}  // namespace kulisso
