#pragma once
// The state's list of productions, of which only some may have been read yet. At the
// start only the current production is read before the first frame; the list has its
// final size and order from then on, every other production waiting in its place as
// an entry holding no more than its id, to be read on a worker and filled in place
// (never by a new or reallocated list: a `Production*` taken before stays on the same
// production). Every access but the few marked "without waiting" fills the others in
// first (waiting for the worker, or reading them itself when it has not started), so
// nothing that walks, counts, saves or changes the list can meet one unread: only the
// lookups of what has been read see the list as it stands.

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
        if (holen_) nachholen();
        return l_;
    }
    const Liste& alle() const { return const_cast<Produktionen*>(this)->alle(); }
    operator Liste&() { return alle(); }
    operator const Liste&() const { return alle(); }

    // Without waiting: the production of `id` when it has been read, else nullptr.
    Production* gelesenFinden(const QString& id) {
        for (qsizetype i = 0; i < l_.size(); ++i)
            if (gelesen(i) && l_[i].id == id) return &l_[i];
        return nullptr;
    }
    const Production* gelesenFinden(const QString& id) const { return const_cast<Produktionen*>(this)->gelesenFinden(id); }
    // Without waiting: those read so far, in the list's order.
    QList<Production*> gelesene() {
        QList<Production*> r;
        for (qsizetype i = 0; i < l_.size(); ++i)
            if (gelesen(i)) r.append(&l_[i]);
        return r;
    }
    bool unterwegs() const { return bool(holen_); }

    // The start: `l` in its final size and order, of which those marked in `da` are read
    // and the others wait. `holen` fills them in, in the list it is given (this one:
    // each entry in place, any entry left out erased at either end of the list, so that
    // no read production moves); called once, on the first access that needs the whole
    // list, or by the state when the worker is done.
    void setUnterwegs(Liste l, QList<bool> da, std::function<void(Liste&)> holen) {
        l_ = std::move(l);
        da_ = std::move(da);
        holen_ = std::move(holen);
    }
    // Drops the list and whatever waits in it, unread: for a state that starts afresh
    // from other data.
    void verwerfen() {
        holen_ = {};
        da_.clear();
        l_.clear();
    }
    void nachholen() {
        if (auto holen = std::exchange(holen_, {})) {
            // Filled in place only in a list no copy shares: a shared one would be copied
            // away at its first write, and every address taken into it with it.
            Q_ASSERT(l_.isDetached());
            holen(l_);
            da_.clear();
        }
    }

    qsizetype size() const { return alle().size(); }
    qsizetype count() const { return alle().size(); }
    qsizetype length() const { return alle().size(); }
    // A list whose others wait holds the current production: never empty.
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
    bool gelesen(qsizetype i) const { return !holen_ || (i < da_.size() && da_[i]); }

    Liste l_;
    QList<bool> da_;  // while others wait: which entries have been read
    std::function<void(Liste&)> holen_;
};

}  // namespace kulisso
