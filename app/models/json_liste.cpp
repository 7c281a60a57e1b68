/*
 * Splits the text of a JSON list into its elements without parsing them, then parses each one by
 * itself. jsonListeTeilen walks the text once and yields offsets plus the id and name texts;
 * jsonListeElementweise hands those ranges to liesJsonBegrenzt and stores a marker where that
 * throws. elementKennung goes the other way: it unwraps a marker and runs the kept text through
 * jsonListeTeilen again to recover id and name. No state is kept between calls.
 */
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
            // Skips the backslash together with the character after it, so an escaped quote does
            // not end the text.
            p += 2;
            continue;
        }
        if (c < 0x20) return nullptr;
        ++p;
    }
    return nullptr;
}

}  // namespace

// Offsets count from anfang, and the end is exclusive: [{"id":"a7"}, 5] gives 1 to 12 with the id
// a7, then 14 to 15. An error in the outer structure gives up the whole list, including elements
// already found.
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
            // A closing bracket right after a comma is refused, so [1,] is no list while [] is an
            // empty one.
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
        bool nameFolgt = false;           // the key just read was the first "name"
        bool nameGefunden = false;
        const bool objekt = *p == '{';
        // Runs at least once. A number or word leaves the depth at 0 and stops after its first
        // character, a text after its closing quote; an object or list goes on until the depth is
        // back at 0.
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
                        const bool istName = !escape && nach - start - 1 == 4 && std::memcmp(start, "name", 4) == 0;
                        nameFolgt = istName && !nameGefunden;
                        schluesselErwartet = false;
                    } else if (idFolgt) {
                        if (escape) e.idUnklar = true;
                        else e.id = QByteArray(start, nach - start - 1);
                        idFolgt = false;
                        // Set only once a text was read as the value, so in "id":5,"id":"a" the
                        // second key still counts as the first and gives a.
                        idGefunden = true;
                    } else if (nameFolgt) {
                        if (!escape) e.name = QByteArray(start, nach - start - 1);
                        nameFolgt = false;
                        nameGefunden = true;
                    }
                }
                p = nach;
                continue;
            }
            if (c == '{' || c == '[') {
                // Only the depth is counted, not which bracket closes which; an element with mixed
                // brackets still gets an end here and is left to the full read.
                ++tiefe;
                if (tiefe == 1 && c == '{') schluesselErwartet = true;
                if (tiefe == 2) idFolgt = nameFolgt = false;  // a map or list: no text
            } else if (c == '}' || c == ']') {
                --tiefe;
                if (tiefe < 0) return std::nullopt;
            } else if (c == ',' && tiefe == 1 && objekt) {
                schluesselErwartet = true;
                idFolgt = nameFolgt = false;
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

namespace {
const char* const kUnlesbar = "unlesbar";
}  // namespace

Json unlesbaresElement(const char* anfang, const char* ende) {
    Json m = Json::array();
    m.push_back(kUnlesbar);
    m.push_back(std::string(anfang, size_t(ende - anfang)));
    return m;
}

std::optional<std::string> unlesbarerText(const Json& element) {
    // The size is tested before the elements are touched, since indexing a const array past its
    // end is undefined.
    if (!element.is_array() || element.size() != 2 || element[0] != kUnlesbar || !element[1].is_string()) return std::nullopt;
    return element[1].get<std::string>();
}

// A readable object answers from its tree, a marker from its kept bytes. For the marker of
// {"id":"a7","name":tru} the id is a7 and the name stays empty.
ElementKennung elementKennung(const Json& element) {
    ElementKennung k;
    if (element.is_object()) {
        const auto id = element.find("id");
        if (id != element.end() && id->is_string()) k.id = qText(*id);
        const auto name = element.find("name");
        if (name != element.end() && name->is_string()) k.name = qText(*name);
        return k;
    }
    const std::optional<std::string> text = unlesbarerText(element);
    if (!text) return k;
    // The brackets turn the kept text into a list that jsonListeTeilen accepts; a text that gives
    // no element or several tells nothing.
    const std::string liste = "[" + *text + "]";
    const std::optional<QList<JsonListenElement>> e = jsonListeTeilen(liste.data(), liste.data() + liste.size());
    if (!e || e->size() != 1) return k;
    if (!e->first().idUnklar) k.id = QString::fromUtf8(e->first().id);
    k.name = QString::fromUtf8(e->first().name);
    return k;
}

std::optional<Json> jsonListeElementweise(const char* anfang, const char* ende) {
    const std::optional<QList<JsonListenElement>> elemente = jsonListeTeilen(anfang, ende);
    if (!elemente) return std::nullopt;
    Json liste = Json::array();
    for (const JsonListenElement& e : *elemente) {
        try {
            // Each range adds exactly one value, parsed or marker, so positions in the result
            // match those in the text.
            liste.push_back(liesJsonBegrenzt(anfang + e.anfang, anfang + e.ende));
        } catch (const std::exception&) {
            liste.push_back(unlesbaresElement(anfang + e.anfang, anfang + e.ende));
        }
    }
    return liste;
}

}  // namespace kulisso
