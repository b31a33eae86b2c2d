#pragma once
#include <exception>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "foundation/core/JsonUtil.h"

namespace analytics_config {

// A configuration record from a built-in resource: none when absent (silently) or damaged.
// The warning names only the path: parser messages quote the text, and it may hold secrets.
template <class T>
std::optional<T> Load(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    try {
        return Kestrel::Core::JsonUtil::Json::parse(*text).template get<T>();
    } catch (const std::exception&) {
        engine::Debug::LogWarning("configuration resource " + path + " is damaged; ignored");
        return std::nullopt;
    }
}

}  // namespace analytics_config
