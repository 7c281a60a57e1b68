#pragma once
// Small checks shared by the list-record tests.

#include "models/json_lesen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kulisso::test {

// The keys of a written object, in order.
inline std::vector<std::string> schluessel(const Json& j) {
    std::vector<std::string> r;
    for (auto it = j.begin(); it != j.end(); ++it) r.push_back(it.key());
    return r;
}

// Written, dumped to text, parsed and read back: the record is equal to the original
// and writes the same text again.
template <class T>
void rundreise(const T& original) {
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
