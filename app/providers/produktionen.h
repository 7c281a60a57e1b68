#pragma once
// The state's list of productions, whose later part may still be on its way. At the
// start only the current production is read before the first frame; the others are
// read on a worker and taken in afterwards. Every access but `gelesen()` takes them in
// first (waiting for the worker when it has not finished), so nothing that walks,
// counts, saves or changes the list can miss one: only the current production's
// lookup reads the part already there.

#include "models/production.h"

#include <QList>

#include <functional>
#include <utility>

namespace kulisso {

class Produktionen {
public:
    using Liste = QList<Production>;
    using iterator = Liste::iterator;
    using const_iterator = Liste::const_iterator;
    using value_type = Production;

    Produktionen() = default;
    Produktionen(Liste l) : l_(std::move(l)) {}
    Produktionen(std::initializer_list<Production> l) : l_(l) {}
    Produktionen(const Produktionen& o) : l_(o.alle()) {}
    Produktionen& operator=(const Produktionen& o) {
        if (this != &o) {
            Liste neu = o.alle();
            alle() = std::move(neu);
        }
        return *this;
    }
    Produktionen& operator=(Liste l) {
        alle() = std::move(l);
        return *this;
    }
    Produktionen& operator=(std::initializer_list<Production> l) {
        alle() = Liste(l);
        return *this;
    }

    // The whole list, once what is on its way has been taken in.
    Liste& alle() {
        if (nachholen_) nachholen();
        return l_;
    }
    const Liste& alle() const { return const_cast<Produktionen*>(this)->alle(); }
    operator Liste&() { return alle(); }
    operator const Liste&() const { return alle(); }

    // What has been read so far, without waiting: the current production at least.
    Liste& gelesen() { return l_; }
    const Liste& gelesen() const { return l_; }
    bool unterwegs() const { return bool(nachholen_); }
    // `holen` takes the rest in (into `gelesen()`): called once, on the first access
    // that needs the whole list, or by the state when the worker is done.
    void setUnterwegs(std::function<void()> holen) { nachholen_ = std::move(holen); }
    void nachholen() {
        if (auto holen = std::exchange(nachholen_, {})) holen();
    }

    qsizetype size() const { return alle().size(); }
    qsizetype count() const { return alle().size(); }
    qsizetype length() const { return alle().size(); }
    // A list on its way holds the current production already: never empty.
    bool isEmpty() const { return !unterwegs() && l_.isEmpty(); }
    bool empty() const { return isEmpty(); }

    Production& operator[](qsizetype i) { return alle()[i]; }
    const Production& operator[](qsizetype i) const { return alle()[i]; }
    const Production& at(qsizetype i) const { return alle().at(i); }
    Production& first() { return alle().first(); }
    const Production& first() const { return alle().first(); }
    const Production& constFirst() const { return alle().constFirst(); }
    Production& last() { return alle().last(); }
    const Production& last() const { return alle().last(); }
    const Production& constLast() const { return alle().constLast(); }
    Production value(qsizetype i) const { return alle().value(i); }

    iterator begin() { return alle().begin(); }
    iterator end() { return alle().end(); }
    const_iterator begin() const { return alle().begin(); }
    const_iterator end() const { return alle().end(); }
    const_iterator cbegin() const { return alle().cbegin(); }
    const_iterator cend() const { return alle().cend(); }
    const_iterator constBegin() const { return alle().constBegin(); }
    const_iterator constEnd() const { return alle().constEnd(); }
    const Production* constData() const { return alle().constData(); }

    void append(const Production& p) { alle().append(p); }
    void append(Production&& p) { alle().append(std::move(p)); }
    void append(const Liste& l) { alle().append(l); }
    void push_back(const Production& p) { alle().push_back(p); }
    void prepend(const Production& p) { alle().prepend(p); }
    void insert(qsizetype i, const Production& p) { alle().insert(i, p); }
    void insert(qsizetype i, Production&& p) { alle().insert(i, std::move(p)); }
    void removeAt(qsizetype i) { alle().removeAt(i); }
    Production takeAt(qsizetype i) { return alle().takeAt(i); }
    void move(qsizetype von, qsizetype nach) { alle().move(von, nach); }
    void swapItemsAt(qsizetype a, qsizetype b) { alle().swapItemsAt(a, b); }
    void reserve(qsizetype n) { alle().reserve(n); }
    void clear() { alle().clear(); }
    template <class Bedingung>
    qsizetype removeIf(Bedingung b) {
        return alle().removeIf(std::move(b));
    }

private:
    Liste l_;
    std::function<void()> nachholen_;
};

}  // namespace kulisso
