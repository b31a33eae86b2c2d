/*
 * Keeps the pairs in a vector in the order they were added, and a hash map from each key to its
 * position there. Lookups go through the map, enumeration through the vector, so every change must
 * leave m_index[m_items[i].first] equal to i. Pointers from Find and iterators may dangle after an
 * add, a removal, a clear or a reserve.
 */
#pragma once
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that enumerates in insertion order; replacing a value keeps the key's place.
template <class TKey, class TValue>
class OrderedDictionary {
public:
    using Item = std::pair<TKey, TValue>;

    // False when the key is already there (nothing changes).
    bool TryAdd(const TKey& key, TValue value) {
        if (m_index.count(key)) return false;
        // The size before the append is the new item's position, so this must come before
        // emplace_back.
        m_index.emplace(key, m_items.size());
        m_items.emplace_back(key, std::move(value));
        return true;
    }
    // Adds at the end, or replaces in place.
    void Set(const TKey& key, TValue value) {
        if (TValue* v = Find(key)) *v = std::move(value);
        else TryAdd(key, std::move(value));
    }
    const TValue* Find(const TKey& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_items[it->second].second;
    }
    TValue* Find(const TKey& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_items[it->second].second;
    }
    bool ContainsKey(const TKey& key) const { return m_index.count(key) != 0; }
    bool Remove(const TKey& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        size_t at = it->second;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        m_index.erase(it);
        // Items behind the gap have moved down by one: removing b from a, b, c takes c from 2 to
        // 1. Removal therefore costs time in proportion to the items that follow.
        for (size_t i = at; i < m_items.size(); ++i) m_index[m_items[i].first] = i;
        return true;
    }
    void Clear() {
        m_items.clear();
        m_index.clear();
    }
    void Reserve(size_t n) {
        m_items.reserve(n);
        m_index.reserve(n);
    }
    size_t Count() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    const std::vector<Item>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Order counts: the same pairs added in another order compare unequal.
    bool operator==(const OrderedDictionary& other) const { return m_items == other.m_items; }

private:
    std::vector<Item> m_items;
    std::unordered_map<TKey, size_t> m_index;
};
