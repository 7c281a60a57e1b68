#pragma once
// Shared checks of the record tests: a write-read-write round trip and reading a JSON
// text that must fail with a type error naming a key.

#include "models/json_lesen.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace kulisso::testd {

// Written, read back and written again: the two texts must be identical.
template <class T>
void rundreise(const T& t) {
    const Json erst = t.toJson();
    const Json zweit = T::fromJson(erst).toJson();
    EXPECT_EQ(zweit.dump(), erst.dump());
}

// Reads `text` as `T`; the read must fail with a type error whose path holds `key`.
template <class T>
void lesenScheitert(const char* text, const char* key) {
    SCOPED_TRACE(text);
    try {
        T::fromJson(Json::parse(text));
        ADD_FAILURE() << "gelesen, obwohl es scheitern sollte";
    } catch (const JsonTypFehler& f) {
        EXPECT_NE(f.pfad().find(key), std::string::npos) << f.what();
    }
}

inline bool istUuid4(const QString& s) {
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return re.match(s).hasMatch();
}

}  // namespace kulisso::testd
