/*
 * Keeps a vector under the single JSON field "target", written whole and refilled on reading once
 * the input has passed the object check.
 */
#pragma once
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/core/JsonUtil.h"

// A list stored as {"target":[...]}, in list order.
template <class T>
class SerializationList {
public:
    SerializationList() = default;
    explicit SerializationList(std::vector<T> target) : target(std::move(target)) {}

    const std::vector<T>& ToList() const& { return target; }
    std::vector<T> ToList() && { return std::move(target); }

    std::vector<T> target;
};

template <class T>
void to_json(nlohmann::ordered_json& j, const SerializationList<T>& l) {
    j = nlohmann::ordered_json::object();
    j["target"] = l.target;
}

template <class T>
void from_json(const nlohmann::ordered_json& j, SerializationList<T>& l) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    // Cleared only after RequireObject, so input rejected there by an exception leaves the list as
    // it was.
    l.target.clear();
    Kestrel::Core::JsonUtil::Read(j, "target", l.target);
}
