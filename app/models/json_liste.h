#pragma once
// The elements of a JSON list found without reading them: where each one begins and
// ends in the text, and, for an object, its "id" when that is a plain text. A store's
// list of productions is split this way so that one element can be read before the
// others.

#include <QByteArray>
#include <QList>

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
};

// The elements of the list `text` holds; nothing when the text is no list of
// balanced elements (an unclosed text or bracket, a byte out of place between
// elements). A list found here may still hold an element that does not read as JSON:
// each element is read on its own and fails on its own.
std::optional<QList<JsonListenElement>> jsonListeTeilen(const char* anfang, const char* ende);

}  // namespace kulisso
