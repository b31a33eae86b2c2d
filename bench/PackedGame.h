// The set-up the benchmarks that start the game share: its packed content and a data folder of
// its own, as the app has them.
#pragma once

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace bench {

// The built-in resources and the packed bundles of this build.
inline void UsePackedContent() {
    engine::Resources::SetRoot(KESTREL_BENCH_RESOURCES_DIR);
    engine::Application::SetStreamingAssetsPath(
        std::filesystem::path(KESTREL_BENCH_STREAMING_DIR).parent_path().string());
}

// An empty data folder at `data` (what a run left there is removed), made the game's.
inline void UseFreshDataFolder(const std::filesystem::path& data) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    engine::Application::SetPersistentDataPath(data.string());
}

}  // namespace bench
