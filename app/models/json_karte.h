#pragma once
// The object type of the document's JSON: the keys in the order they were written,
// with a hash index beside them once an object grows past a few keys.
//
// The stored files keep their keys in insertion order, so an object is a vector of
// (key, value) pairs, as in nlohmann's `ordered_map`. That map finds a key by walking
// the vector, so a parser that inserts n keys does n²/2 comparisons: a show file with
// one object of 150,000 keys took more than a minute. Here an object of more than
// `kOhneIndex` keys keeps a table of positions beside the vector (open addressing,
// keyed by Qt's seeded hash, so crafted keys cannot pile onto one slot); a smaller one
// is searched in a line, as before, and carries no table.
//
// Lookups never change the object, so readers on several threads may share a
// constant tree. Entries appended behind the map's back (`Container::emplace_back`,
// as `jDazu` does) are searched in a line until the next insertion takes them into
// the table. Behaviour is that of `ordered_map`: a key inserted twice keeps its first
// place and the later insertion finds it; erasing keeps the order of the rest.

#include <QHashFunctions>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kulisso {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct JsonKarte : std::vector<std::pair<const Key, T>, Allocator> {
    using key_type = Key;
    using mapped_type = T;
    using Container = std::vector<std::pair<const Key, T>, Allocator>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using value_type = typename Container::value_type;
    using key_compare = std::equal_to<>;

    // Up to this many keys an object is searched in a line: as fast as a hash for so
    // few, and a record's object (a cue has about twenty keys) carries no table.
    static constexpr size_type kOhneIndex = 32;

    JsonKarte() noexcept {}
    explicit JsonKarte(const Allocator& alloc) noexcept : Container(alloc) {}
    template <class It>
    JsonKarte(It first, It last, const Allocator& alloc = Allocator()) : Container(first, last, alloc) {
        nachziehen();
    }
    JsonKarte(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : Container(init, alloc) {
        nachziehen();
    }
    JsonKarte(const JsonKarte& o) : Container(o), m_index(o.m_index ? std::make_unique<Index>(*o.m_index) : nullptr) {}
    JsonKarte(JsonKarte&& o) noexcept : Container(std::move(o)), m_index(std::move(o.m_index)) {}
    JsonKarte& operator=(const JsonKarte& o) {
        if (this != &o) {
            std::unique_ptr<Index> index = o.m_index ? std::make_unique<Index>(*o.m_index) : nullptr;
            Container::operator=(o);
            m_index = std::move(index);
        }
        return *this;
    }
    JsonKarte& operator=(JsonKarte&& o) noexcept {
        Container::operator=(std::move(o));
        m_index = std::move(o.m_index);
        return *this;
    }
    void swap(JsonKarte& o) noexcept {
        Container::swap(o);
        m_index.swap(o.m_index);
    }

    template <class KeyType>
    static constexpr bool kSchluessel =
        nlohmann::detail::is_usable_as_key_type<key_compare, key_type, KeyType>::value &&
        std::is_convertible_v<const std::remove_reference_t<KeyType>&, std::string_view>;

    std::pair<iterator, bool> emplace(const key_type& key, T&& t) { return einsetzen(key, std::move(t)); }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    std::pair<iterator, bool> emplace(KeyType&& key, T&& t) {
        return einsetzen(std::forward<KeyType>(key), std::move(t));
    }

    T& operator[](const key_type& key) { return emplace(key, T{}).first->second; }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    T& operator[](KeyType&& key) {
        return emplace(std::forward<KeyType>(key), T{}).first->second;
    }
    const T& operator[](const key_type& key) const { return at(key); }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    const T& operator[](KeyType&& key) const {
        return at(std::forward<KeyType>(key));
    }

    T& at(const key_type& key) { return Container::at(gefunden(sicht(key))).second; }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    T& at(KeyType&& key) {
        return Container::at(gefunden(sicht(key))).second;
    }
    const T& at(const key_type& key) const { return Container::at(gefunden(sicht(key))).second; }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    const T& at(KeyType&& key) const {
        return Container::at(gefunden(sicht(key))).second;
    }

    size_type erase(const key_type& key) { return loeschen(sicht(key)); }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    size_type erase(KeyType&& key) {
        return loeschen(sicht(key));
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        if (first == last) return first;
        const auto weg = std::distance(first, last);
        const auto ab = std::distance(Container::begin(), first);
        // A key is const, so the entries behind are rebuilt in place, one step forward.
        for (auto it = first; std::next(it, weg) != Container::end(); ++it) {
            it->~value_type();
            new (&*it) value_type{std::move(*std::next(it, weg))};
        }
        Container::resize(this->size() - static_cast<size_type>(weg));
        // Every position behind the gap moved; erasing is rare enough to rebuild.
        m_index.reset();
        nachziehen();
        return Container::begin() + ab;
    }

    void clear() noexcept {
        Container::clear();
        m_index.reset();
    }

    size_type count(const key_type& key) const { return suche(sicht(key)) == kKeine ? 0 : 1; }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    size_type count(KeyType&& key) const {
        return suche(sicht(key)) == kKeine ? 0 : 1;
    }

    iterator find(const key_type& key) { return stelle(suche(sicht(key))); }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    iterator find(KeyType&& key) {
        return stelle(suche(sicht(key)));
    }
    const_iterator find(const key_type& key) const { return stelle(suche(sicht(key))); }
    template <class KeyType, std::enable_if_t<kSchluessel<KeyType>, int> = 0>
    const_iterator find(KeyType&& key) const {
        return stelle(suche(sicht(key)));
    }

    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }
    std::pair<iterator, bool> insert(const value_type& value) {
        const size_type pos = suche(sicht(value.first));
        if (pos != kKeine) return {Container::begin() + pos, false};
        platzFuerEinen();
        Container::push_back(value);
        if (m_index || this->size() > kOhneIndex) nachziehen();
        return {std::prev(Container::end()), true};
    }
    template <class InputIt,
              class = std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<InputIt>::iterator_category,
                                                             std::input_iterator_tag>>>
    void insert(InputIt first, InputIt last) {
        for (auto it = first; it != last; ++it) insert(*it);
    }

    // Appends a key the object is known not to hold, without looking for it and
    // without taking it into the table (a writer's bulk fill; see above).
    template <class K>
    void anhaengenOhneSuche(K&& key, T&& t) {
        platzFuerEinen();
        Container::emplace_back(std::forward<K>(key), std::move(t));
    }

    // Whether the object keeps a table beside its entries (for tests).
    bool hatIndex() const { return m_index != nullptr; }

private:
    // Changing the vector's length other than at its end would leave the table
    // pointing at the wrong entries.
    using Container::assign;
    using Container::pop_back;
    using Container::resize;

    static constexpr size_type kKeine = size_type(-1);

    // Room for one more entry. The vector would grow by copying every entry, its value
    // with all it holds: an entry's key is const, so its move may throw and the vector
    // copies instead. A parser that adds a key after a large value (a production's keys
    // after its scenes) copied that value once per doubling. Here the values move; the
    // positions stay, and so does the table.
    void platzFuerEinen() {
        if (Container::size() < Container::capacity()) return;
        Container neu;
        neu.reserve(std::max<size_type>(2 * Container::capacity(), 4));
        for (value_type& e : static_cast<Container&>(*this)) neu.emplace_back(e.first, std::move(e.second));
        Container::swap(neu);
    }

    // A slot holds 0 when free, else the low 32 bits of the key's hash (high word)
    // and the entry's position plus one (low word).
    struct Index {
        std::vector<std::uint64_t> plaetze;
        size_type erfasst = 0;  // entries [0, erfasst) are in the table
    };

    static std::string_view sicht(const std::string_view& k) { return k; }
    template <class K>
    static std::string_view sicht(const K& k) {
        return std::string_view(k);
    }
    static std::uint32_t streuwert(std::string_view k) {
        return std::uint32_t(qHashBits(k.data(), k.size(), QHashSeed::globalSeed()));
    }
    const value_type& eintrag(size_type i) const { return Container::data()[i]; }

    size_type linear(size_type von, std::string_view k) const {
        for (size_type i = von, n = this->size(); i < n; ++i)
            if (eintrag(i).first == k) return i;
        return kKeine;
    }
    // The first entry with this key, or kKeine. `gestreut` gets the key's hash when
    // the table was asked.
    size_type suche(std::string_view k, std::optional<std::uint32_t>* gestreut = nullptr) const {
        const Index* ix = m_index.get();
        if (!ix || ix->erfasst > this->size()) return linear(0, k);
        const std::uint32_t h = streuwert(k);
        if (gestreut) *gestreut = h;
        const size_type maske = ix->plaetze.size() - 1;
        for (size_type i = h & maske;; i = (i + 1) & maske) {
            const std::uint64_t p = ix->plaetze[i];
            if (p == 0) break;
            if (std::uint32_t(p >> 32) == h) {
                const size_type pos = size_type(std::uint32_t(p)) - 1;
                if (eintrag(pos).first == k) return pos;
            }
        }
        return linear(ix->erfasst, k);
    }
    size_type gefunden(std::string_view k) const {
        const size_type pos = suche(k);
        if (pos == kKeine) throw std::out_of_range("key not found");
        return pos;
    }
    iterator stelle(size_type pos) { return pos == kKeine ? Container::end() : Container::begin() + pos; }
    const_iterator stelle(size_type pos) const { return pos == kKeine ? Container::end() : Container::begin() + pos; }

    template <class K>
    std::pair<iterator, bool> einsetzen(K&& key, T&& t) {
        std::optional<std::uint32_t> h;
        const size_type pos = suche(sicht(key), &h);
        if (pos != kKeine) return {Container::begin() + pos, false};
        platzFuerEinen();
        Container::emplace_back(std::forward<K>(key), std::move(t));
        const size_type n = this->size();
        Index* ix = m_index.get();
        // The common case of a parser: the table holds every entry before this one and
        // has room, and the hash is known from the search.
        if (h && ix && ix->erfasst + 1 == n && 2 * n <= ix->plaetze.size() && n < 0xFFFFFFFEu) {
            setzen(ix->plaetze, (std::uint64_t(*h) << 32) | std::uint64_t(n));
            ix->erfasst = n;
        } else if (ix || n > kOhneIndex) {
            nachziehen();
        }
        return {std::prev(Container::end()), true};
    }

    size_type loeschen(std::string_view k) {
        const size_type pos = suche(k);
        if (pos == kKeine) return 0;
        erase(Container::begin() + pos);
        return 1;
    }

    static void setzen(std::vector<std::uint64_t>& plaetze, std::uint64_t platz) {
        const size_type maske = plaetze.size() - 1;
        size_type i = size_type(std::uint32_t(platz >> 32)) & maske;
        while (plaetze[i] != 0) i = (i + 1) & maske;
        plaetze[i] = platz;
    }

    // Takes the entries not yet in the table into it, making the table once the object
    // has more than `kOhneIndex` keys. A key that is already there keeps its earlier
    // place, as a search in a line would find it. Where memory for the table runs out,
    // the rest stays unindexed and is searched in a line: the entries themselves are in.
    void nachziehen() noexcept {
        const size_type n = this->size();
        if (!m_index) {
            if (n <= kOhneIndex) return;
        } else if (m_index->erfasst > n) {
            m_index.reset();
        }
        // Positions are kept in 32 bits; beyond that the tail is searched in a line.
        const size_type bis = std::min<size_type>(n, 0xFFFFFFFEu);
        try {
            if (!m_index) m_index = std::make_unique<Index>();
            Index& ix = *m_index;
            if (ix.erfasst >= bis) return;
            size_type groesse = ix.plaetze.size();
            if (groesse < 2 * bis) {
                if (groesse == 0) groesse = 64;
                while (groesse < 2 * bis) groesse *= 2;
                std::vector<std::uint64_t> neu(groesse, 0);
                for (const std::uint64_t p : ix.plaetze)
                    if (p != 0) setzen(neu, p);
                ix.plaetze.swap(neu);
            }
            for (size_type i = ix.erfasst; i < bis; ++i) {
                // An entry appended behind the map's back may repeat a key.
                const std::string_view k = sicht(eintrag(i).first);
                const std::uint32_t h = streuwert(k);
                const size_type maske = ix.plaetze.size() - 1;
                bool schonDa = false;
                for (size_type s = h & maske; ix.plaetze[s] != 0 && !schonDa; s = (s + 1) & maske) {
                    const std::uint64_t p = ix.plaetze[s];
                    schonDa = std::uint32_t(p >> 32) == h && eintrag(size_type(std::uint32_t(p)) - 1).first == k;
                }
                if (!schonDa) setzen(ix.plaetze, (std::uint64_t(h) << 32) | std::uint64_t(i + 1));
                ix.erfasst = i + 1;
            }
        } catch (const std::bad_alloc&) {
        }
    }

    std::unique_ptr<Index> m_index;
};

}  // namespace kulisso
