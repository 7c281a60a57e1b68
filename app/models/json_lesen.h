#pragma once
// The JSON layer of the production document.
//
// Every record reads its object through one `JsonLeser`, so the reading rules
// live here once:
//  - a missing key and a null value both give the default;
//  - a value of the wrong type is a `JsonTypFehler` naming record and key,
//    unless the caller asks for a "tested" read, where it counts as missing;
//  - integers are read truncated, rounded (halves away from zero) or integer-only;
//  - lists of records are strict (every element an object) or filtered.
// Writing uses `Json`, whose objects keep insertion order (`JsonKarte`), so a record's
// `toJson` writes its keys in the order it inserts them.

#include "models/json_karte.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kulisso {

using Json = nlohmann::basic_json<JsonKarte>;

// A production document (or a record in it) that cannot be read. The message names
// the record and the key path, e.g. "Production.scenes[2].cues[0].title: Text erwartet".
class JsonTypFehler : public std::runtime_error {
public:
    JsonTypFehler(const std::string& pfad, const std::string& was)
        : std::runtime_error(pfad + ": " + was), m_pfad(pfad), m_was(was) {}
    const std::string& pfad() const { return m_pfad; }
    const std::string& was() const { return m_was; }
    // The same error one level further out ("scenes[2]." before the path).
    JsonTypFehler davor(const std::string& aussen) const;

private:
    std::string m_pfad;
    std::string m_was;
};

// How deep maps and lists may nest in JSON that comes from outside (show files,
// packages, dragged data, answers from the network). Every walk over such a tree may
// then recurse without fear for the stack.
inline constexpr int kMaxJsonTiefe = 512;

// JSON text nested deeper than `kMaxJsonTiefe`, refused while it was being read.
class JsonZuTiefFehler : public std::runtime_error {
public:
    JsonZuTiefFehler() : std::runtime_error("JSON tiefer als 512 Ebenen verschachtelt / nested deeper than 512 levels") {}
};

// Parses JSON from outside. The parser itself keeps no stack of its own calls; the
// depth is checked as each map or list opens, so a deep text is refused before its
// tree is built. Throws nlohmann's parse errors for malformed text (including
// malformed UTF-8) and `JsonZuTiefFehler`.
Json liesJsonBegrenzt(const char* anfang, const char* ende);
inline Json liesJsonBegrenzt(const std::string& text) { return liesJsonBegrenzt(text.data(), text.data() + text.size()); }

// QString <-> JSON text without surprises (UTF-8 both ways).
Json jText(const QString& s);
// A text in UTF-8 exactly as QString::toStdString converts it (a surrogate without its
// partner becomes '?'), without the QByteArray between and, for ASCII, in one pass.
// Defined beside the direct writer, which converts the same way.
std::string utf8Text(QStringView s);
// An optional text as JSON: the text, or null where there is none.
inline Json jTextOderNull(const std::optional<QString>& t) { return t ? jText(*t) : Json(); }
inline QString qText(const Json& j) { return QString::fromStdString(j.get_ref<const std::string&>()); }

QString jsonTypName(const Json& j);

// A new id: UUID version 4, canonical 36-character lower-case form.
QString neueId();

// An insertion-ordered map with text keys, for the maps of the document whose key
// order is written back as it was read (department code -> setting, and the like).
template <class V>
class OrdMap {
public:
    using Eintrag = std::pair<QString, V>;
    bool contains(const QString& k) const { return find(k) != nullptr; }
    const V* find(const QString& k) const {
        for (const auto& e : m_e)
            if (e.first == k) return &e.second;
        return nullptr;
    }
    V* find(const QString& k) {
        for (auto& e : m_e)
            if (e.first == k) return &e.second;
        return nullptr;
    }
    V value(const QString& k, const V& def = V()) const {
        const V* v = find(k);
        return v ? *v : def;
    }
    // Replaces the value of an existing key in place, else appends.
    void insert(const QString& k, V v) {
        if (V* old = find(k)) *old = std::move(v);
        else m_e.emplace_back(k, std::move(v));
    }
    // Appends a key the map is known not to hold, without looking for it: a bulk fill
    // in linear time where `insert` would look through every key before it.
    void anhaengen(const QString& k, V v) { m_e.emplace_back(k, std::move(v)); }
    bool remove(const QString& k) {
        for (auto it = m_e.begin(); it != m_e.end(); ++it)
            if (it->first == k) { m_e.erase(it); return true; }
        return false;
    }
    QStringList keys() const {
        QStringList r;
        for (const auto& e : m_e) r << e.first;
        return r;
    }
    qsizetype size() const { return qsizetype(m_e.size()); }
    bool isEmpty() const { return m_e.empty(); }
    void clear() { m_e.clear(); }
    auto begin() const { return m_e.begin(); }
    auto end() const { return m_e.end(); }
    auto begin() { return m_e.begin(); }
    auto end() { return m_e.end(); }
    bool operator==(const OrdMap& o) const { return m_e == o.m_e; }

private:
    std::vector<Eintrag> m_e;
};

// Reads the keys of one JSON object by the reading rules. `record` names the record
// for error messages. Throws JsonTypFehler when `obj` is not an object.
class JsonLeser {
public:
    JsonLeser(const Json& obj, const char* record);

    const Json& roh() const { return m_obj; }
    // Present and not null.
    bool hat(const char* key) const;
    // The raw value, or nullptr when missing or null.
    const Json* wert(const char* key) const;

    // Texts and booleans. `Getestet` variants take a value of another type as missing.
    QString text(const char* key, const QString& def = {}) const;
    QString textGetestet(const char* key, const QString& def = {}) const;
    std::optional<QString> textOderNull(const char* key) const;
    // A required text: missing or null is a type error.
    QString textPflicht(const char* key) const;
    bool boolean(const char* key, bool def = false) const;
    // "by comparison with true": any other value, of any type, is false.
    bool istTrue(const char* key) const;
    bool boolGetestet(const char* key, bool def = false) const;
    std::optional<bool> boolOderNull(const char* key) const;

    // Numbers.
    double real(const char* key, double def = 0.0) const;
    double realGetestet(const char* key, double def = 0.0) const;
    std::optional<double> realOderNull(const char* key) const;
    int64_t truncated(const char* key, int64_t def = 0) const;
    int64_t rounded(const char* key, int64_t def = 0) const;
    int64_t integer(const char* key, int64_t def = 0) const;  // integer only
    std::optional<int64_t> truncatedOderNull(const char* key) const;
    std::optional<int64_t> roundedOderNull(const char* key) const;
    std::optional<int64_t> integerOderNull(const char* key) const;
    int64_t truncatedGetestet(const char* key, int64_t def = 0) const;
    int64_t roundedGetestet(const char* key, int64_t def = 0) const;

    // The record's "id" (or another key): a new UUID v4 when missing or null.
    QString id(const char* key = "id") const;

    // Lists of texts and integers: strict (rule 8: a non-list or a wrong element is an
    // error) or filtered (wrong elements skipped; a value that is no list reads as empty —
    // records whose non-list must fail check `arrayOderNull` first).
    QStringList texte(const char* key) const;
    QStringList texteGefiltert(const char* key) const;
    std::optional<QStringList> texteOderNull(const char* key) const;
    QList<int64_t> ganzzahlen(const char* key) const;           // integer only
    QList<int64_t> ganzzahlenGefiltert(const char* key) const;  // non-integers skipped

    // Map of text to text (rule 9: every value a text).
    OrdMap<QString> textMap(const char* key) const;

    // A list of records, strict (rule 7): every element must be an object.
    template <class T>
    QList<T> liste(const char* key) const {
        return listeMit<T>(key, [](const Json& j) { return T::fromJson(j); });
    }
    template <class T, class F>
    QList<T> listeMit(const char* key, F&& lesen) const {
        QList<T> r;
        const Json* a = arrayOderNull(key);
        if (!a) return r;
        r.reserve(qsizetype(a->size()));
        for (size_t i = 0; i < a->size(); ++i) {
            const Json& e = (*a)[i];
            if (!e.is_object()) fehler(key, "Element " + std::to_string(i) + " ist kein Objekt");
            try {
                r.append(lesen(e));
            } catch (const JsonTypFehler& f) {
                throw f.davor(pfad(key) + "[" + std::to_string(i) + "]");
            }
        }
        return r;
    }
    // Filtered: elements that are not objects, or for which `lesen` yields nothing or
    // throws a JsonTypFehler, are skipped. A value that is no list is an error. Where an
    // unreadable object must fail the whole read, use `listeMit` with a skip of your own.
    template <class T, class F>
    QList<T> listeGefiltert(const char* key, F&& lesen) const {
        QList<T> r;
        const Json* a = arrayOderNull(key);
        if (!a) return r;
        for (const Json& e : *a) {
            if (!e.is_object()) continue;
            try {
                std::optional<T> v = lesen(e);
                if (v) r.append(std::move(*v));
            } catch (const JsonTypFehler&) {
            }
        }
        return r;
    }
    // An optional nested record: nullopt when missing or null; must be an object.
    template <class T>
    std::optional<T> objekt(const char* key) const {
        const Json* v = wert(key);
        if (!v) return std::nullopt;
        if (!v->is_object()) fehler(key, "Objekt erwartet, " + jsonTypName(*v).toStdString() + " gefunden");
        try {
            return T::fromJson(*v);
        } catch (const JsonTypFehler& f) {
            throw f.davor(pfad(key));
        }
    }

    // The array under a key (nullptr when missing or null); another type is an error.
    const Json* arrayOderNull(const char* key) const;
    // The object under a key (nullptr when missing or null); another type is an error.
    const Json* objektOderNull(const char* key) const;

    [[noreturn]] void fehler(const char* key, const std::string& was) const;
    std::string pfad(const char* key) const { return std::string(m_record) + "." + key; }

private:
    [[noreturn]] void typFehler(const char* key, const char* erwartet, const Json& v) const;
    const Json& m_obj;
    const char* m_record;
};

// Numeric conversions of the reading rules, usable on bare values (list elements).
int64_t jsonTruncated(double v);
int64_t jsonRounded(double v);

// Writing helpers.
// A new object with room for `schluessel` keys. An object keeps its entries in one
// vector of pairs with a const key, so each time it grows every value written so far
// is copied, deeply; a record that reserves its key count up front never grows it.
Json jObjekt(size_t schluessel);
// A new list with room for `elemente` elements.
Json jListeMitPlatz(size_t elemente);
Json jTexte(const QStringList& l);
Json jGanzzahlen(const QList<int64_t>& l);
Json jTextMap(const OrdMap<QString>& m);
template <class T>
Json jListe(const QList<T>& l) {
    Json a = jListeMitPlatz(size_t(l.size()));
    Json::array_t& elemente = *a.get_ptr<Json::array_t*>();
    for (const T& e : l) elemente.push_back(e.toJson());
    return a;
}
// Appends a member to an object made by `jObjekt`. Unlike `operator[]` it does not
// search the object for the key first: for a record's `toJson`, which puts each of its
// keys in once. The value is moved into its place in the tree.
inline void jDazu(Json& objekt, const char* schluessel, Json wert) {
    objekt.get_ptr<Json::object_t*>()->anhaengenOhneSuche(schluessel, std::move(wert));
}
// A real as a JSON real even when it has no fraction (1.0 stays 1.0 when written).
inline Json jReal(double v) { return Json(v); }

}  // namespace kulisso
