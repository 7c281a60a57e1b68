#pragma once
// The elements of a JSON list found without reading them: where each one begins and
// ends in the text, and, for an object, its "id" when that is a plain text. A store's
// list of productions is split this way so that one element can be read before the
// others.

#include "models/json_lesen.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace kulisso {

struct JsonListenElement {
    std::ptrdiff_t anfang = 0;  // offsets into the text, the element without blanks
    std::ptrdiff_t ende = 0;
    // The text of the object's top-level key "id" (the bytes between its quotes);
    // empty when the element is no object or has no such key.
    QByteArray id;
    // The element's "id" could not be told from its bytes (an escape in it, a key
    // written with an escape, "id" twice): only a full read knows it.
    bool idUnklar = false;
    // The text of the object's first top-level key "name", found the same way; empty
    // when there is none or it holds an escape.
    QByteArray name;
};

// The elements of the list `text` holds; nothing when the text is no list of
// balanced elements (an unclosed text or bracket, a byte out of place between
// elements). A list found here may still hold an element that does not read as JSON:
// each element is read on its own and fails on its own.
std::optional<QList<JsonListenElement>> jsonListeTeilen(const char* anfang, const char* ende);

// ---- Elements that are no JSON ----
//
// A stored list may hold an element that is balanced but no JSON (`"name": tru`). It costs
// only itself: it is kept as the marker ["unlesbar", its text], an element that no reader
// takes for a production and every writer keeps as it is, so the list around it is JSON
// again once written.

// The marker for the element `anfang`..`ende` (valid UTF-8, as every stored text is).
Json unlesbaresElement(const char* anfang, const char* ende);
// The text a marker keeps; nothing for any other value.
std::optional<std::string> unlesbarerText(const Json& element);

// What the bytes of a stored element that could not be read tell of it: its "id" and
// "name" texts where they are plain texts; empty where not.
struct ElementKennung {
    QString id;
    QString name;
};
ElementKennung elementKennung(const Json& element);

// The list `text` holds, each element read on its own: one that is no JSON becomes its
// marker, the others are as a whole read gives them. Nothing when the text is no list
// of balanced elements.
std::optional<Json> jsonListeElementweise(const char* anfang, const char* ende);

}  // namespace kulisso
