#include "models/json_liste.h"

#include <cstring>

namespace kulisso {

namespace {

bool leer(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// From just after an opening quote: the position just after the closing one, or
// nullptr when the text ends first or holds a raw control character. `escape` tells
// whether a backslash came between.
const char* textEnde(const char* p, const char* ende, bool& escape) {
    escape = false;
    while (p < ende) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') return p + 1;
        if (c == '\\') {
            escape = true;
            p += 2;
            continue;
        }
        if (c < 0x20) return nullptr;
        ++p;
    }
    return nullptr;
}

}  // namespace

std::optional<QList<JsonListenElement>> jsonListeTeilen(const char* anfang, const char* ende) {
    const char* p = anfang;
    while (p < ende && leer(*p)) ++p;
    if (p == ende || *p != '[') return std::nullopt;
    ++p;
    QList<JsonListenElement> elemente;
    bool kommaErwartet = false;  // after an element: ',' or ']'
    bool elementErwartet = false;  // after a ',': an element
    for (;;) {
        while (p < ende && leer(*p)) ++p;
        if (p == ende) return std::nullopt;
        if (*p == ']') {
            if (elementErwartet) return std::nullopt;
            ++p;
            while (p < ende && leer(*p)) ++p;
            if (p != ende) return std::nullopt;
            return elemente;
        }
        if (kommaErwartet) {
            if (*p != ',') return std::nullopt;
            ++p;
            kommaErwartet = false;
            elementErwartet = true;
            continue;
        }
        // One element: to its end at depth 0, noting the object's own "id".
        if (!std::strchr("{[\"-0123456789tfn", *p)) return std::nullopt;
        JsonListenElement e;
        e.anfang = p - anfang;
        int tiefe = 0;
        bool schluesselErwartet = false;  // at depth 1 of an object, the next text is a key
        bool idFolgt = false;             // the key just read was "id"
        bool idGefunden = false;
        const bool objekt = *p == '{';
        do {
            const char c = *p;
            if (c == '"') {
                bool escape = false;
                const char* start = p + 1;
                const char* nach = textEnde(start, ende, escape);
                if (!nach) return std::nullopt;
                if (objekt && tiefe == 1) {
                    if (schluesselErwartet) {
                        // A key: "id" itself, or one whose escapes might spell it.
                        // A second "id" replaces the first when the object is read.
                        const bool istId = !escape && nach - start - 1 == 2 && std::memcmp(start, "id", 2) == 0;
                        if (escape || (istId && idGefunden)) e.idUnklar = true;
                        idFolgt = istId && !idGefunden;
                        schluesselErwartet = false;
                    } else if (idFolgt) {
                        if (escape) e.idUnklar = true;
                        else e.id = QByteArray(start, nach - start - 1);
                        idFolgt = false;
                        idGefunden = true;
                    }
                }
                p = nach;
                continue;
            }
            if (c == '{' || c == '[') {
                ++tiefe;
                if (tiefe == 1 && c == '{') schluesselErwartet = true;
                if (tiefe == 2) idFolgt = false;  // "id" names a map or list: no text id
            } else if (c == '}' || c == ']') {
                --tiefe;
                if (tiefe < 0) return std::nullopt;
            } else if (c == ',' && tiefe == 1 && objekt) {
                schluesselErwartet = true;
                idFolgt = false;
            } else if (static_cast<unsigned char>(c) < 0x20 && !leer(c)) {
                return std::nullopt;
            }
            ++p;
        } while (p < ende && tiefe > 0);
        if (tiefe != 0) return std::nullopt;
        // A scalar element runs to the next separator.
        if (!objekt && *(anfang + e.anfang) != '[') {
            while (p < ende && *p != ',' && *p != ']' && !leer(*p)) ++p;
        }
        e.ende = p - anfang;
        elemente.append(std::move(e));
        kommaErwartet = true;
        elementErwartet = false;
    }
}

}  // namespace kulisso
