/*
 * Turns parsed JSON into Qt and C++ values under one set of rules, and turns such values back into
 * JSON trees. Reads go through `wert`, which treats a missing key and a null alike, and then check
 * the type before converting. A mismatch either falls back to the default or ends in `fehler`,
 * which throws an error carrying record name and key; `davor` lengthens that path as the error
 * passes outward through nested records. Integers take a path of their own beside reals, so large
 * values keep their digits.
 */
#include "models/json_lesen.h"

#include <QUuid>

#include <cmath>
#include <limits>

namespace kulisso {

JsonTypFehler JsonTypFehler::davor(const std::string& aussen) const {
    // The inner path starts with the inner record's name ("Cue.title"); keep only the
    // key part so the full path reads "Production.scenes[2].cues[0].title".
    std::string innen = m_pfad;
    // The first dot ends the record's name, so a record name must not contain one.
    // "Scene.cues[0].title" behind "Production.scenes[2]" gives
    // "Production.scenes[2].cues[0].title". The cut keeps its dot, which is why the branch without
    // one adds it.
    const auto punkt = innen.find('.');
    if (punkt != std::string::npos) innen = innen.substr(punkt);
    else innen = "." + innen;
    return JsonTypFehler(aussen + innen, m_was);
}

Json liesJsonBegrenzt(const char* anfang, const char* ende) {
    // `tiefe` counts the maps and lists around the one that opens.
    const Json::parser_callback_t pruefe = [](int tiefe, Json::parse_event_t ereignis, Json&) {
        // The outermost container opens with `tiefe` 0, so 512 nested levels (0 to 511) pass and
        // the 513th throws.
        if ((ereignis == Json::parse_event_t::object_start || ereignis == Json::parse_event_t::array_start) &&
            tiefe >= kMaxJsonTiefe)
            throw JsonZuTiefFehler();
        // True keeps the value; false would make the parser drop it from the tree.
        return true;
    };
    return Json::parse(anfang, ende, pruefe);
}

QString jsonTypName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::object: return QStringLiteral("Objekt");
    case Json::value_t::array: return QStringLiteral("Liste");
    case Json::value_t::string: return QStringLiteral("Text");
    case Json::value_t::boolean: return QStringLiteral("Wahrheitswert");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("Ganzzahl");
    case Json::value_t::number_float: return QStringLiteral("Kommazahl");
    default: return QStringLiteral("Binärwert");
    }
}

QString neueId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

static double alsReal(const Json& v) {
    // Unsigned is asked first because `is_number_integer` is true for unsigned values too. Read as
    // int64_t, 18446744073709551615 would turn into -1.
    if (v.is_number_unsigned()) return double(v.get<uint64_t>());
    if (v.is_number_integer()) return double(v.get<int64_t>());
    return v.get<double>();
}

static int64_t klemmeInt64(double d) {
    // Reals beyond the 64-bit range saturate instead of being undefined behaviour.
    if (std::isnan(d)) return 0;
    // This bound is 2^63 as a double; the largest int64_t, 2^63 - 1, has no double of its own.
    // Hence `>=`: 2^63 itself no longer fits the cast below. NaN is handled earlier because it
    // fails both comparisons and would reach that cast.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return int64_t(d);
}

int64_t jsonTruncated(double v) { return klemmeInt64(std::trunc(v)); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where `jsonTruncated` gives 2 and -2.
int64_t jsonRounded(double v) { return klemmeInt64(std::round(v)); }

// Expects an integer value, which the callers check. The parser stores non-negative integers as
// unsigned, so one above the int64_t maximum can arrive here; it saturates instead of wrapping to
// a negative number.
static int64_t alsInt64(const Json& v) {
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                 : int64_t(u);
    }
    return v.get<int64_t>();
}

// Keeps a reference to `obj` and the bare pointer `record`, so both must outlive the reader.
JsonLeser::JsonLeser(const Json& obj, const char* record) : m_obj(obj), m_record(record) {
    if (!obj.is_object())
        throw JsonTypFehler(record, "Objekt erwartet, " + jsonTypName(obj).toStdString() + " gefunden");
}

bool JsonLeser::hat(const char* key) const { return wert(key) != nullptr; }

// The pointer leads into the tree being read and holds as long as that object is not changed.
const Json* JsonLeser::wert(const char* key) const {
    auto it = m_obj.find(key);
    if (it == m_obj.end() || it->is_null()) return nullptr;
    return &*it;
}

void JsonLeser::fehler(const char* key, const std::string& was) const { throw JsonTypFehler(pfad(key), was); }

// Gives messages such as "Cue.title: Text erwartet, Ganzzahl gefunden". It does not return, so
// callers may go on as if the type were right.
void JsonLeser::typFehler(const char* key, const char* erwartet, const Json& v) const {
    fehler(key, std::string(erwartet) + " erwartet, " + jsonTypName(v).toStdString() + " gefunden");
}

QString JsonLeser::text(const char* key, const QString& def) const {
    const Json* v = wert(key);
    if (!v) return def;
    if (!v->is_string()) typFehler(key, "Text", *v);
    return qText(*v);
}

QString JsonLeser::textGetestet(const char* key, const QString& def) const {
    const Json* v = wert(key);
    return v && v->is_string() ? qText(*v) : def;
}

// A value of another type still throws, through `text`; nullopt stands for missing or null alone.
std::optional<QString> JsonLeser::textOderNull(const char* key) const {
    if (!wert(key)) return std::nullopt;
    return text(key);
}

QString JsonLeser::textPflicht(const char* key) const {
    const Json* v = wert(key);
    if (!v) fehler(key, "Pflichtfeld fehlt");
    // `text` does the type check. An empty text counts as present and passes.
    return text(key);
}

bool JsonLeser::boolean(const char* key, bool def) const {
    const Json* v = wert(key);
    if (!v) return def;
    if (!v->is_boolean()) typFehler(key, "Wahrheitswert", *v);
    return v->get<bool>();
}

// The number 1 and the text "true" both give false, without an error.
bool JsonLeser::istTrue(const char* key) const {
    const Json* v = wert(key);
    return v && v->is_boolean() && v->get<bool>();
}

bool JsonLeser::boolGetestet(const char* key, bool def) const {
    const Json* v = wert(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

std::optional<bool> JsonLeser::boolOderNull(const char* key) const {
    if (!wert(key)) return std::nullopt;
    return boolean(key);
}

double JsonLeser::real(const char* key, double def) const {
    const Json* v = wert(key);
    if (!v) return def;
    if (!v->is_number()) typFehler(key, "Zahl", *v);
    return alsReal(*v);
}

double JsonLeser::realGetestet(const char* key, double def) const {
    const Json* v = wert(key);
    return v && v->is_number() ? alsReal(*v) : def;
}

std::optional<double> JsonLeser::realOderNull(const char* key) const {
    if (!wert(key)) return std::nullopt;
    return real(key);
}

int64_t JsonLeser::truncated(const char* key, int64_t def) const {
    const Json* v = wert(key);
    if (!v) return def;
    if (!v->is_number()) typFehler(key, "Zahl", *v);
    // Integers bypass double, which is exact only up to 2^53: 9007199254740993 would come back as
    // 9007199254740992.
    return v->is_number_float() ? jsonTruncated(v->get<double>()) : alsInt64(*v);
}

int64_t JsonLeser::rounded(const char* key, int64_t def) const {
    const Json* v = wert(key);
    if (!v) return def;
    if (!v->is_number()) typFehler(key, "Zahl", *v);
    return v->is_number_float() ? jsonRounded(v->get<double>()) : alsInt64(*v);
}

int64_t JsonLeser::integer(const char* key, int64_t def) const {
    const Json* v = wert(key);
    if (!v) return def;
    // The check is on how the number was written: 3.0 is parsed as a real and refused, though it
    // has no fraction.
    if (!v->is_number_integer()) typFehler(key, "Ganzzahl", *v);
    return alsInt64(*v);
}

std::optional<int64_t> JsonLeser::truncatedOderNull(const char* key) const {
    if (!wert(key)) return std::nullopt;
    return truncated(key);
}

std::optional<int64_t> JsonLeser::roundedOderNull(const char* key) const {
    if (!wert(key)) return std::nullopt;
    return rounded(key);
}

std::optional<int64_t> JsonLeser::integerOderNull(const char* key) const {
    if (!wert(key)) return std::nullopt;
    return integer(key);
}

int64_t JsonLeser::truncatedGetestet(const char* key, int64_t def) const {
    const Json* v = wert(key);
    // With this check done first, the call to `truncated` can no longer throw a type error.
    if (!v || !v->is_number()) return def;
    return truncated(key, def);
}

int64_t JsonLeser::roundedGetestet(const char* key, int64_t def) const {
    const Json* v = wert(key);
    if (!v || !v->is_number()) return def;
    return rounded(key, def);
}

QString JsonLeser::id(const char* key) const {
    const Json* v = wert(key);
    // Each call makes a fresh id, so reading a missing key twice gives two different ids; read
    // once and keep the result.
    if (!v) return neueId();
    if (!v->is_string()) typFehler(key, "Text", *v);
    return qText(*v);
}

const Json* JsonLeser::arrayOderNull(const char* key) const {
    const Json* v = wert(key);
    if (!v) return nullptr;
    if (!v->is_array()) typFehler(key, "Liste", *v);
    return v;
}

const Json* JsonLeser::objektOderNull(const char* key) const {
    const Json* v = wert(key);
    if (!v) return nullptr;
    if (!v->is_object()) typFehler(key, "Objekt", *v);
    return v;
}

QStringList JsonLeser::texte(const char* key) const {
    QStringList r;
    const Json* a = arrayOderNull(key);
    if (!a) return r;
    for (size_t i = 0; i < a->size(); ++i) {
        const Json& e = (*a)[i];
        // A null element is an error too, unlike a null under the key itself. One wrong element
        // fails the whole list.
        if (!e.is_string()) fehler(key, "Element " + std::to_string(i) + ": Text erwartet, " +
                                            jsonTypName(e).toStdString() + " gefunden");
        r << qText(e);
    }
    return r;
}

QStringList JsonLeser::texteGefiltert(const char* key) const {
    QStringList r;
    const Json* v = wert(key);
    // Asks `wert` rather than `arrayOderNull`, so a value that is no list gives an empty result
    // instead of an error.
    if (!v || !v->is_array()) return r;
    for (const Json& e : *v)
        if (e.is_string()) r << qText(e);
    return r;
}

std::optional<QStringList> JsonLeser::texteOderNull(const char* key) const {
    // Keeps a missing list (nullopt) apart from a written `[]` (an empty list).
    if (!wert(key)) return std::nullopt;
    return texte(key);
}

QList<int64_t> JsonLeser::ganzzahlen(const char* key) const {
    QList<int64_t> r;
    const Json* a = arrayOderNull(key);
    if (!a) return r;
    for (size_t i = 0; i < a->size(); ++i) {
        const Json& e = (*a)[i];
        if (!e.is_number_integer()) fehler(key, "Element " + std::to_string(i) + ": Ganzzahl erwartet, " +
                                                    jsonTypName(e).toStdString() + " gefunden");
        r << alsInt64(e);
    }
    return r;
}

QList<int64_t> JsonLeser::ganzzahlenGefiltert(const char* key) const {
    QList<int64_t> r;
    const Json* v = wert(key);
    if (!v || !v->is_array()) return r;
    for (const Json& e : *v)
        if (e.is_number_integer()) r << alsInt64(e);
    return r;
}

OrdMap<QString> JsonLeser::textMap(const char* key) const {
    OrdMap<QString> r;
    const Json* o = objektOderNull(key);
    if (!o) return r;
    for (auto it = o->begin(); it != o->end(); ++it) {
        // Null gets no default here: {"a": null} is a type error.
        if (!it.value().is_string())
            fehler(key, "Wert von \"" + it.key() + "\": Text erwartet, " + jsonTypName(it.value()).toStdString() +
                            " gefunden");
        r.insert(QString::fromStdString(it.key()), qText(it.value()));
    }
    return r;
}

Json jText(const QString& s) { return Json(utf8Text(s)); }

// Made from the type rather than from an empty initializer list, which the library
// first searches for pairs.
Json jObjekt(size_t schluessel) {
    Json o(Json::value_t::object);
    // `get_ptr` gives null unless the type matches, so the value must already be an object.
    o.get_ptr<Json::object_t*>()->reserve(schluessel);
    return o;
}

Json jListeMitPlatz(size_t elemente) {
    Json a(Json::value_t::array);
    a.get_ptr<Json::array_t*>()->reserve(elemente);
    return a;
}

Json jTexte(const QStringList& l) {
    Json a = jListeMitPlatz(size_t(l.size()));
    Json::array_t& elemente = *a.get_ptr<Json::array_t*>();
    for (const QString& s : l) elemente.emplace_back(utf8Text(s));
    return a;
}

Json jGanzzahlen(const QList<int64_t>& l) {
    Json a = jListeMitPlatz(size_t(l.size()));
    Json::array_t& elemente = *a.get_ptr<Json::array_t*>();
    // Stored as signed integers even when positive; `ganzzahlen` accepts both kinds.
    for (int64_t v : l) elemente.emplace_back(v);
    return a;
}

Json jTextMap(const OrdMap<QString>& m) {
    Json o = jObjekt(size_t(m.size()));
    // `operator[]` searches first, which matters because `utf8Text` can map two different keys to
    // one (unpaired surrogates become '?'). The first place is then kept with the later value,
    // rather than the key being written twice.
    for (const auto& [k, v] : m) o[utf8Text(k)] = utf8Text(v);
    return o;
}

}  // namespace kulisso
