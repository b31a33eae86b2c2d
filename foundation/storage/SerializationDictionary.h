/*
 * Stores an insertion-ordered map as two parallel JSON arrays and rebuilds it from them. Writing
 * takes the entries directly from the map. Reading fills the public vectors and then calls
 * OnAfterDeserialize, which pairs them by index and replaces the map. The vectors and the map are
 * separate copies, so a change to one reaches the other only through the two hook methods.
 */
#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/core/JsonUtil.h"
#include "foundation/storage/OrderedDictionary.h"

namespace SerializationHooks {

// Before write: the map's keys and values in its enumeration order.
template <class TKey, class TValue>
void Split(const OrderedDictionary<TKey, TValue>& target, std::vector<TKey>& keys, std::vector<TValue>& values) {
    keys.clear();
    values.clear();
    keys.reserve(target.Count());
    values.reserve(target.Count());
    for (const auto& [k, v] : target) {
        keys.push_back(k);
        values.push_back(v);
    }
}

// After read: pairs 0..n-1 with n the shorter length; a repeated key fails the read.
template <class TKey, class TValue>
OrderedDictionary<TKey, TValue> Join(const std::vector<TKey>& keys, const std::vector<TValue>& values) {
    // With keys [a, b, c] and values [1, 2], n is 2 and c is dropped without an error.
    const size_t n = std::min(keys.size(), values.size());
    OrderedDictionary<TKey, TValue> target;
    target.Reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!target.TryAdd(keys[i], values[i])) {
            // Only a key that converts to std::string can appear in the message; if constexpr
            // discards that branch for other key types, where it would not compile.
            if constexpr (std::is_convertible_v<TKey, std::string>)
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            std::string(keys[i]));
            else
                throw std::invalid_argument("An item with the same key has already been added.");
        }
    }
    return target;
}

template <class TKey, class TValue>
void Write(nlohmann::ordered_json& j, const OrderedDictionary<TKey, TValue>& target) {
    // Starting from explicit arrays makes an empty map write [] for both fields instead of null.
    auto keys = nlohmann::ordered_json::array();
    auto values = nlohmann::ordered_json::array();
    for (const auto& [k, v] : target) {
        keys.push_back(k);
        values.push_back(v);
    }
    j = nlohmann::ordered_json::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
}

}  // namespace SerializationHooks

// A map stored as {"keys":[...],"values":[...]}; insertion order is kept.
template <class TKey, class TValue>
class SerializationDictionary {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;

    SerializationDictionary() = default;
    explicit SerializationDictionary(OrderedDictionary<TKey, TValue> target) : target(std::move(target)) {}

    const OrderedDictionary<TKey, TValue>& ToDictionary() const& { return target; }
    OrderedDictionary<TKey, TValue> ToDictionary() && { return std::move(target); }

    // Needed only by code that looks at the public vectors, since to_json reads the map.
    void OnBeforeSerialize() { SerializationHooks::Split(target, keys, values); }
    // Throws std::invalid_argument on a repeated key.
    void OnAfterDeserialize() { target = SerializationHooks::Join(keys, values); }

private:
    OrderedDictionary<TKey, TValue> target;
};

template <class TKey, class TValue>
void to_json(nlohmann::ordered_json& j, const SerializationDictionary<TKey, TValue>& d) {
    SerializationHooks::Write(j, d.ToDictionary());
}

template <class TKey, class TValue>
void from_json(const nlohmann::ordered_json& j, SerializationDictionary<TKey, TValue>& d) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    d.keys.clear();
    d.values.clear();
    Kestrel::Core::JsonUtil::Read(j, "keys", d.keys);
    Kestrel::Core::JsonUtil::Read(j, "values", d.values);
    // A repeated key throws here before the assignment, so the map keeps its former content while
    // keys and values already hold the new input.
    d.OnAfterDeserialize();
}
