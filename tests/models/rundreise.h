#pragma once
// Shared checks of the record tests: round trips of written records, the keys of a
// written object in their order, and reads that must fail with a type error.

#include "models/json_lesen.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kulisso::test {

template <class T>
T gelesen(T t) { return t; }
template <class T>
T gelesen(std::optional<T> t) {
    EXPECT_TRUE(t.has_value());
    return t ? *t : T();
}

// Written, read and written again: the text must not change.
template <class T>
void pruefeRundreise(const T& t) {
    const Json erst = t.toJson();
    const Json wieder = gelesen(T::fromJson(erst)).toJson();
    EXPECT_EQ(erst.dump(), wieder.dump());
}

inline std::vector<std::string> schluessel(const Json& o) {
    std::vector<std::string> r;
    for (auto it = o.begin(); it != o.end(); ++it) r.push_back(it.key());
    return r;
}

// Runs `lesen` and returns the path of the type error it throws ("" when none).
template <class F>
std::string fehlerPfad(F&& lesen) {
    try {
        lesen();
    } catch (const JsonTypFehler& f) {
        return f.pfad();
    }
    return {};
}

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


// Written, dumped to text, parsed and read back: the record is equal to the original
// and writes the same text again.
template <class T>
void rundreiseGleich(const T& original) {
    const std::string text = original.toJson().dump();
    const T gelesen = T::fromJson(Json::parse(text));
    EXPECT_TRUE(gelesen == original) << text;
    EXPECT_EQ(gelesen.toJson().dump(), text);
}

// A read that must fail with a type error whose key path contains `pfad`.
struct Fehlerfall {
    const char* name;
    std::function<void(const Json&)> lesen;
    const char* json;
    const char* pfad;
};

inline void pruefeFehler(const std::vector<Fehlerfall>& faelle) {
    for (const Fehlerfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Json j = Json::parse(f.json);
        try {
            f.lesen(j);
            ADD_FAILURE() << "kein Fehler";
        } catch (const JsonTypFehler& e) {
            EXPECT_NE(e.pfad().find(f.pfad), std::string::npos) << e.what();
        }
    }
}

template <class T>
std::function<void(const Json&)> leser() {
    return [](const Json& j) { T::fromJson(j); };
}

}  // namespace kulisso::test
