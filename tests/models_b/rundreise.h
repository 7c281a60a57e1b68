#pragma once
// Shared checks of the record tests: a record written, read back and written again
// gives the same JSON text, and the keys of a written object in their order.

#include "models/json_lesen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kulisso::testhilfe {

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

}  // namespace kulisso::testhilfe
