#pragma once
// A list in arrival order with an index by key: append, find the first entry
// of a key and remove it in O(1) (amortised), whatever the list's length.
//
// Removed entries leave a hole that the next compaction closes; compaction
// runs when the holes outnumber the live entries, and before the list is
// read as a whole (begin/end, operator[], items), so readers always see the
// live entries in order. Keys may repeat: the first entry of a key is the
// earliest appended one still in the list.
//
// Not thread-safe; the const readers compact, so guard them like writers.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

template <class T, class Key = int>
class KeyedList {
public:
    using KeyOf = Key (*)(const T&);
    using const_iterator = typename std::vector<T>::const_iterator;

    explicit KeyedList(KeyOf keyOf) : m_keyOf(keyOf) {}
    KeyedList(KeyOf keyOf, const std::vector<T>& items) : m_keyOf(keyOf) { assign(items); }

    void assign(const std::vector<T>& items) {
        clear();
        m_items.reserve(items.size());
        for (const T& v : items) push_back(v);
    }
    KeyedList& operator=(const std::vector<T>& items) {
        assign(items);
        return *this;
    }

    void push_back(T value) {
        const int32_t slot = static_cast<int32_t>(m_items.size());
        auto placed = m_index.try_emplace(m_keyOf(value), Chain{slot, slot});
        if (!placed.second) {
            m_next[static_cast<size_t>(placed.first->second.tail)] = slot;
            placed.first->second.tail = slot;
        }
        m_items.push_back(std::move(value));
        m_next.push_back(-1);
        m_live.push_back(1);
    }

    // Removes the first entry with the key; false when there is none.
    bool eraseFirst(const Key& key) {
        auto found = m_index.find(key);
        if (found == m_index.end()) return false;
        const size_t slot = static_cast<size_t>(found->second.head);
        found->second.head = m_next[slot];
        if (found->second.head < 0) m_index.erase(found);
        m_live[slot] = 0;
        m_items[slot] = T();  // frees what the entry holds now
        ++m_dead;
        if (m_dead > 32 && m_dead > m_items.size() - m_dead) compact();
        return true;
    }

    T* findFirst(const Key& key) {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_items[static_cast<size_t>(found->second.head)];
    }
    const T* findFirst(const Key& key) const { return const_cast<KeyedList*>(this)->findFirst(key); }
    bool contains(const Key& key) const { return m_index.count(key) != 0; }

    void clear() {
        m_items.clear();
        m_next.clear();
        m_live.clear();
        m_index.clear();
        m_dead = 0;
    }

    size_t size() const { return m_items.size() - m_dead; }
    bool empty() const { return size() == 0; }

    // The live entries in order.
    const std::vector<T>& items() const {
        if (m_dead) const_cast<KeyedList*>(this)->compact();
        return m_items;
    }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    const T& operator[](size_t i) const { return items()[i]; }

    // Calls f on each live entry in order, without compacting (f must not
    // change the list).
    template <class F>
    void forEach(F f) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_live[i]) f(m_items[i]);
    }
    // The first live entry for which pred holds, or null (a linear scan).
    template <class P>
    T* findIf(P pred) {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_live[i] && pred(m_items[i])) return &m_items[i];
        return nullptr;
    }

private:
    struct Chain {
        int32_t head;
        int32_t tail;
    };

    void compact() {
        std::vector<T> items;
        items.reserve(m_items.size() - m_dead);
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_live[i]) items.push_back(std::move(m_items[i]));
        clear();
        m_items.reserve(items.size());
        for (T& v : items) push_back(std::move(v));
    }

    KeyOf m_keyOf;
    std::vector<T> m_items;
    std::vector<int32_t> m_next;  // next slot with the same key, -1 at the end
    std::vector<uint8_t> m_live;
    std::unordered_map<Key, Chain> m_index;
    size_t m_dead = 0;
};
