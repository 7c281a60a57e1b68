#pragma once
// Filtered lists whose container is still checked: the value under the key must be a
// list (or missing/null), only its elements are filtered.

#include "models/json_lesen.h"

#include <string>

namespace kulisso {

// Elements that are not objects are skipped; every object is read by `T::fromJson`,
// and an object that cannot be read makes the whole read fail (with its index).
template <class T>
QList<T> objekteGefiltert(const JsonLeser& l, const char* key) {
    QList<T> r;
    const Json* a = l.arrayOderNull(key);
    if (!a) return r;
    for (size_t i = 0; i < a->size(); ++i) {
        const Json& e = (*a)[i];
        if (!e.is_object()) continue;
        try {
            r.append(T::fromJson(e));
        } catch (const JsonTypFehler& f) {
            throw f.davor(l.pfad(key) + "[" + std::to_string(i) + "]");
        }
    }
    return r;
}

// Elements that are not texts are skipped; a value that is no list is a type error.
inline QStringList texteAusListe(const JsonLeser& l, const char* key) {
    l.arrayOderNull(key);
    return l.texteGefiltert(key);
}

}  // namespace kulisso
