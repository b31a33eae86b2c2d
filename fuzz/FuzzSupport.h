#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace fuzz {

// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One scratch data folder per process, emptied before each input; the logs are dropped.
inline const std::string& Scratch() {
    static const std::string root = [] {
        std::string base = (std::filesystem::temp_directory_path() / "kestrel-fuzz-XXXXXX").string();
        if (!mkdtemp(base.data())) std::abort();
        engine::Debug::SetConsole(false);
        engine::Application::SetPersistentDataPath(base + "/data");
        return base;
    }();
    return root;
}

inline void ResetScratch() {
    std::error_code ec;
    std::filesystem::remove_all(Scratch() + "/data", ec);
    std::filesystem::create_directories(Scratch() + "/data", ec);
}

// A finding that is not a crash: report it the way libFuzzer understands.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzz
