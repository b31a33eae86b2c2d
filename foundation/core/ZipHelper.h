#pragma once
#include <functional>
#include <string>

namespace K_SDK {

// Stand-in of the zip helper: the unzip is not built yet, so every request answers
// (false, reason) on the main thread. The zip helper replaces it.
class ZipHelper {
public:
    using UnZipCallBack = std::function<void(bool, const std::string&)>;
    static void AsyncUnZip(const std::string& zipPath, const std::string& targetDir, UnZipCallBack callBack,
                           const std::string& filterFileName = "");
};

}  // namespace K_SDK
