#pragma once
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"
#include "foundation/core/JsonUtil.h"

namespace Kestrel::Core {

// A configuration record read from a built-in resource on first use and kept for the run.
template <class T>
class ConfigRecord {
public:
    // The record, loading it from the resource the path names; null when there is no path or the
    // resource is absent or damaged (then asked again on the next call).
    T* Get(const std::function<std::optional<std::string>()>& path) {
        std::optional<T>& held = *m_held;
        if (!held) {
            auto where = path();
            if (where) held = Load(*where);
        }
        return held ? &*held : nullptr;
    }
    // What is held now (tests and reloads set or clear it).
    std::optional<T>& held() { return *m_held; }

    // None when absent (silently) or damaged. The warning names only the path: parser messages
    // quote the text, and it may hold secrets.
    static std::optional<T> Load(const std::string& path) {
        auto text = engine::Resources::LoadText(path);
        if (!text) return std::nullopt;
        try {
            return JsonUtil::Json::parse(*text).template get<T>();
        } catch (const std::exception&) {
            engine::Debug::LogWarning("configuration resource " + path + " is damaged; ignored");
            return std::nullopt;
        }
    }

private:
    engine::PerRun<std::optional<T>> m_held;
};

}  // namespace Kestrel::Core
