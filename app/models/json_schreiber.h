#pragma once
// Writes compact JSON text straight from the model objects, without building the tree
// first: the same bytes as `toJson().dump()`, at about the cost of the dump alone. Used
// for the store write and the undo snapshot of whole productions; `toJson` stays for
// whoever needs a tree.
//
// The records write their keys in the order of their `toJson`; a record without a
// writer of its own goes through its `toJson` and is dumped in place, which gives the
// same bytes.

#include "models/json_lesen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string>
#include <string_view>

namespace kulisso {

class JsonSchreiber {
public:
    explicit JsonSchreiber(std::string& ziel);
    ~JsonSchreiber();
    JsonSchreiber(const JsonSchreiber&) = delete;
    JsonSchreiber& operator=(const JsonSchreiber&) = delete;

    void objektAuf();
    void objektZu();
    void listeAuf();
    void listeZu();
    // The key of the next member of the open object.
    void schluessel(std::string_view name);
    // A key taken from a map of the model: converted as `text` converts.
    void schluessel(QStringView name);

    // Values: as a member after `schluessel`, or as the next element of an open list.
    void text(const QString& s);
    void ganz(int64_t v);
    void real(double v);
    void wahrheit(bool v);
    void nichts();
    // A tree, dumped as it is.
    void wert(const Json& j);
    void texte(const QStringList& l);
    // A map of text to text, as `jTextMap` writes it.
    void textMap(const OrdMap<QString>& m);
    // A value whose compact text was written before, elsewhere: put in as it is.
    void roh(std::string_view text);
    // The place of a value left out: its separator is written and the length of the
    // text so far returned, where the value's text would begin.
    size_t luecke();
    // The length of the text so far.
    size_t stelle() const { return m_ziel.size(); }

    // A list of records: each with its own writer when it has one, else by its tree.
    template <class T>
    void liste(const QList<T>& l) {
        listeAuf();
        for (const T& e : l) {
            if constexpr (requires { e.schreibeJson(*this); })
                e.schreibeJson(*this);
            else
                wert(e.toJson());
        }
        listeZu();
    }

private:
    // Before a value: a comma when it follows another element of its list (a member's
    // comma comes before its key). Values at the top get none.
    void trenner() {
        if (m_komma) m_ziel += ',';
        m_komma = m_tiefe > 0;
    }
    void escaped(std::string_view utf8);
    // `s` quoted and escaped as UTF-8, in one pass from its UTF-16.
    void textAnhaengen(QStringView s);

    std::string& m_ziel;
    int m_tiefe = 0;       // open objects and lists
    bool m_komma = false;  // the next member or element follows another one
    struct Dumper;
    std::unique_ptr<Dumper> m_dumper;  // made for the first tree written
};

}  // namespace kulisso
