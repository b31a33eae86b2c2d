// Unpacking any archive: an error or files inside the target folder, never anything outside it.
#include <filesystem>

#include "engine/core/FileIO.h"
#include "foundation/core/ZipHelper.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetScratch();
    const std::string root = fuzz::Scratch() + "/data";
    const std::string archive = root + "/in.zip";
    if (!engine::WriteFileAtomic(archive, fuzz::Text(data, size))) return 0;
    fs::create_directories(root + "/outside");
    K_SDK::ZipHelper::UnZip(archive, root + "/target", nullptr);
    // Everything new lies under the target; the folder beside it and the scratch root stay as they were.
    std::error_code ec;
    fuzz::Require(fs::is_empty(root + "/outside", ec));
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        fuzz::Require(name == "in.zip" || name == "outside" || name == "target");
    }
    for (const auto& entry : fs::directory_iterator(fuzz::Scratch(), ec)) fuzz::Require(entry.path().filename() == "data");
    return 0;
}
