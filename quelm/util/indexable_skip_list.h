#pragma once
// An ordered map kept as a skip list: logarithmic look-up, insertion and deletion on
// average, iteration in key order along level 0.
//
// Node heights are drawn from an unseeded generator, so the shape repeats from run to run;
// a node has at most 12 levels and the list grows by at most one level per insertion.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <new>
#include <optional>
#include <random>
#include <utility>

namespace kulisso {

template <class K, class V, class Compare>
class IndexableSkipList {
public:
    static constexpr int maxHeight = 12;

    // A node carries only the links of its own levels, behind it in the same allocation:
    // most nodes have one or two, and a full set of twelve would triple a node's size.
    struct Node {
        Node(K k, V v, int l) : key(std::move(k)), value(std::move(v)), levels(l) {}
        K key;
        V value;
        int levels;
        Node** next() { return reinterpret_cast<Node**>(this + 1); }
        Node* const* next() const { return reinterpret_cast<Node* const*>(this + 1); }
    };

    explicit IndexableSkipList(Compare compare = Compare()) : m_compare(compare) {}
    ~IndexableSkipList() { clear(); }
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;

    int length() const { return m_length; }
    int height() const { return m_height; }

    // The node of the key, or none.
    Node* _getNode(const K& key) const {
        Node* const* n = m_head.data();
        for (int level = m_height - 1; level >= 0; --level) {
            while (n[level] && m_compare(n[level]->key, key) < 0) n = n[level]->next();
        }
        Node* candidate = n[0];
        return candidate && m_compare(candidate->key, key) == 0 ? candidate : nullptr;
    }

    // Returns the value it replaced, or none for a new key.
    std::optional<V> insert(const K& key, V value) {
        // One search finds both the node of the key and where a new one would go.
        std::array<Node**, maxHeight> before{};
        Node** n = m_head.data();
        for (int l = m_height - 1; l >= 0; --l) {
            while (n[l] && m_compare(n[l]->key, key) < 0) n = n[l]->next();
            before[l] = n;
        }
        if (Node* existing = n[0]; existing && m_compare(existing->key, key) == 0) {
            std::optional<V> old = std::move(existing->value);
            existing->value = std::move(value);
            return old;
        }
        const int level = neueHoehe();
        if (level == m_height) {
            before[level] = m_head.data();
            ++m_height;
        }
        Node* node = newNode(key, std::move(value), level + 1);
        for (int l = 0; l <= level; ++l) {
            node->next()[l] = before[l][l];
            before[l][l] = node;
        }
        ++m_length;
        return std::nullopt;
    }

    // Fills an empty list in strictly rising key order, without searching: entry(i) gives
    // the i-th key and value as a pair, which the list takes over.
    template <class Entry>
    void fillSorted(std::ptrdiff_t count, Entry entry) {
        std::array<Node**, maxHeight> tail;
        tail.fill(m_head.data());
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            auto [key, value] = entry(i);
            const int level = neueHoehe();
            if (level == m_height) ++m_height;
            Node* node = newNode(std::move(key), std::move(value), level + 1);
            for (int l = 0; l <= level; ++l) {
                node->next()[l] = nullptr;
                tail[l][l] = node;
                tail[l] = node->next();
            }
            ++m_length;
        }
    }

    // Returns the value it removed, or none when the key was absent.
    std::optional<V> remove(const K& key) {
        std::array<Node**, maxHeight> before{};
        Node** n = m_head.data();
        for (int l = m_height - 1; l >= 0; --l) {
            while (n[l] && m_compare(n[l]->key, key) < 0) n = n[l]->next();
            before[l] = n;
        }
        Node* target = n[0];
        if (!target || m_compare(target->key, key) != 0) return std::nullopt;
        for (int l = 0; l < target->levels; ++l) before[l][l] = target->next()[l];
        --m_length;
        if (target->levels == m_height && m_height > 1 && !m_head[m_height - 1]) --m_height;
        std::optional<V> old = std::move(target->value);
        deleteNode(target);
        return old;
    }

    // Calls f(key, value) in key order.
    template <class F>
    void forEach(F f) const {
        for (const Node* n = m_head[0]; n; n = n->next()[0]) f(n->key, n->value);
    }

    void clear() {
        Node* n = m_head[0];
        while (n) {
            Node* next = n->next()[0];
            deleteNode(n);
            n = next;
        }
        m_head.fill(nullptr);
        m_height = 1;
        m_length = 0;
    }

private:
    static_assert(alignof(Node) >= alignof(Node*));

    static Node* newNode(K key, V value, int levels) {
        void* memory = ::operator new(sizeof(Node) + size_t(levels) * sizeof(Node*));
        return new (memory) Node(std::move(key), std::move(value), levels);
    }
    static void deleteNode(Node* node) {
        node->~Node();
        ::operator delete(node);
    }

    // A new node's top level: each further level with probability one half (the run of
    // one bits at the low end of one draw), and at most one above the list's height.
    int neueHoehe() {
        const int level = std::countr_one(std::uint32_t(m_random()));
        return std::min({level, maxHeight - 1, m_height});
    }

    Compare m_compare;
    std::array<Node*, maxHeight> m_head{};  // the links of the head, which carries no entry
    int m_height = 1;
    int m_length = 0;
    std::mt19937 m_random;
};

}  // namespace kulisso
