#pragma once
// An ordered map kept as a skip list: logarithmic look-up, insertion and deletion on
// average, iteration in key order along level 0.
//
// Node heights are drawn from an unseeded generator, so the shape repeats from run to run;
// a node has at most 12 levels and the list grows by at most one level per insertion.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <random>
#include <utility>

namespace kulisso {

template <class K, class V, class Compare>
class IndexableSkipList {
public:
    static constexpr int maxHeight = 12;

    struct Node;
    struct Links {
        std::array<Node*, maxHeight> next{};
    };
    struct Node : Links {
        Node(K k, V v, int l) : key(std::move(k)), value(std::move(v)), levels(l) {}
        K key;
        V value;
        int levels;
    };

    explicit IndexableSkipList(Compare compare = Compare()) : m_compare(compare) {}
    ~IndexableSkipList() { clear(); }
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;

    int length() const { return m_length; }
    int height() const { return m_height; }

    // The node of the key, or none.
    Node* _getNode(const K& key) const {
        const Links* n = &m_head;
        for (int level = m_height - 1; level >= 0; --level) {
            while (n->next[level] && m_compare(n->next[level]->key, key) < 0) n = n->next[level];
        }
        Node* candidate = n->next[0];
        return candidate && m_compare(candidate->key, key) == 0 ? candidate : nullptr;
    }

    // Returns the value it replaced, or none for a new key.
    std::optional<V> insert(const K& key, V value) {
        // One search finds both the node of the key and where a new one would go.
        std::array<Links*, maxHeight> before{};
        Links* n = &m_head;
        for (int l = m_height - 1; l >= 0; --l) {
            while (n->next[l] && m_compare(n->next[l]->key, key) < 0) n = n->next[l];
            before[l] = n;
        }
        if (Node* existing = n->next[0]; existing && m_compare(existing->key, key) == 0) {
            std::optional<V> old = std::move(existing->value);
            existing->value = std::move(value);
            return old;
        }
        const int level = neueHoehe();
        if (level == m_height) {
            before[level] = &m_head;
            ++m_height;
        }
        Node* node = new Node(key, std::move(value), level + 1);
        for (int l = 0; l <= level; ++l) {
            node->next[l] = before[l]->next[l];
            before[l]->next[l] = node;
        }
        ++m_length;
        return std::nullopt;
    }

    // Fills an empty list in strictly rising key order, without searching: entry(i) gives
    // the i-th key and value as a pair, which the list takes over.
    template <class Entry>
    void fillSorted(std::ptrdiff_t count, Entry entry) {
        std::array<Links*, maxHeight> tail;
        tail.fill(&m_head);
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            auto [key, value] = entry(i);
            const int level = neueHoehe();
            if (level == m_height) ++m_height;
            Node* node = new Node(std::move(key), std::move(value), level + 1);
            for (int l = 0; l <= level; ++l) {
                tail[l]->next[l] = node;
                tail[l] = node;
            }
            ++m_length;
        }
    }

    // Returns the value it removed, or none when the key was absent.
    std::optional<V> remove(const K& key) {
        std::array<Links*, maxHeight> before{};
        Links* n = &m_head;
        for (int l = m_height - 1; l >= 0; --l) {
            while (n->next[l] && m_compare(n->next[l]->key, key) < 0) n = n->next[l];
            before[l] = n;
        }
        Node* target = n->next[0];
        if (!target || m_compare(target->key, key) != 0) return std::nullopt;
        for (int l = 0; l < target->levels; ++l) before[l]->next[l] = target->next[l];
        --m_length;
        if (target->levels == m_height && m_height > 1 && !m_head.next[m_height - 1]) --m_height;
        std::optional<V> old = std::move(target->value);
        delete target;
        return old;
    }

    // Calls f(key, value) in key order.
    template <class F>
    void forEach(F f) const {
        for (const Node* n = m_head.next[0]; n; n = n->next[0]) f(n->key, n->value);
    }

    void clear() {
        Node* n = m_head.next[0];
        while (n) {
            Node* next = n->next[0];
            delete n;
            n = next;
        }
        m_head.next.fill(nullptr);
        m_height = 1;
        m_length = 0;
    }

private:
    // A new node's top level: each further level with probability one half, and at most
    // one above the list's height.
    int neueHoehe() {
        int level = 0;
        while (m_coin(m_random) == 0 && level < maxHeight - 1) ++level;
        return std::min(level, m_height);
    }

    Compare m_compare;
    Links m_head;  // carries no entry
    int m_height = 1;
    int m_length = 0;
    std::mt19937 m_random;
    std::uniform_int_distribution<int> m_coin{0, 1};
};

}  // namespace kulisso
