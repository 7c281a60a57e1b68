#pragma once
// The English face of the example production: a fixed dictionary of whole German
// texts of the example and their English counterparts.

#include "models/json_lesen.h"

#include <QList>
#include <QString>

#include <utility>

namespace kulisso {

// The dictionary, German to English, in a fixed order.
const QList<std::pair<QString, QString>>& demoWoerterbuch();

// Translates a JSON value: a string that is a German entry of the dictionary becomes
// its English counterpart; lists and objects are translated element by element (keys
// stay as they are); every other value is returned unchanged. Only whole strings
// match, so a word inside a longer text is never touched.
Json demoInsEnglische(const Json& wert);

}  // namespace kulisso
