/*
 * Wraps a map or a list so that nlohmann's to_json and from_json can store it. The number of
 * template arguments picks the specialization: two give a map written as parallel "keys" and
 * "values" arrays, one gives a list written under "target". The map form writes straight from
 * target; on reading it fills the two vectors first and then rebuilds target from them.
 */
#pragma once
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/core/JsonUtil.h"
#include "foundation/storage/OrderedDictionary.h"
#include "foundation/storage/SerializationDictionary.h"

// The twins of SerializationDictionary and SerializationList with their lists private; the text is the same.
template <class... T>
class Serialization;

template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    Serialization() = default;
    explicit Serialization(OrderedDictionary<TKey, TValue> target) : target(std::move(target)) {}

    const OrderedDictionary<TKey, TValue>& ToDictionary() const& { return target; }
    // On a temporary wrapper the container is moved out instead of copied; a named wrapper hands
    // out a reference that is valid only as long as the wrapper.
    OrderedDictionary<TKey, TValue> ToDictionary() && { return std::move(target); }

    void OnBeforeSerialize() { SerializationHooks::Split(target, keys, values); }
    void OnAfterDeserialize() { target = SerializationHooks::Join(keys, values); }

private:
    // Writes from target, so OnBeforeSerialize need not run first.
    friend void to_json(nlohmann::ordered_json& j, const Serialization& s) { SerializationHooks::Write(j, s.target); }
    friend void from_json(const nlohmann::ordered_json& j, Serialization& s) {
        Kestrel::Core::JsonUtil::RequireObject(j);
        s.keys.clear();
        s.values.clear();
        Kestrel::Core::JsonUtil::Read(j, "keys", s.keys);
        Kestrel::Core::JsonUtil::Read(j, "values", s.values);
        s.OnAfterDeserialize();
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    OrderedDictionary<TKey, TValue> target;
};

template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> target) : target(std::move(target)) {}

    const std::vector<T>& ToList() const& { return target; }
    std::vector<T> ToList() && { return std::move(target); }

private:
    friend void to_json(nlohmann::ordered_json& j, const Serialization& s) {
        j = nlohmann::ordered_json::object();
        j["target"] = s.target;
    }
    friend void from_json(const nlohmann::ordered_json& j, Serialization& s) {
        Kestrel::Core::JsonUtil::RequireObject(j);
        // Emptied before the read, so old items do not depend on Read to remove them.
        s.target.clear();
        Kestrel::Core::JsonUtil::Read(j, "target", s.target);
    }

    std::vector<T> target;
};
