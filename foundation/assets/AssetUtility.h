#pragma once
#include <string>

namespace Kestrel::Asset {

class AssetUtility {
public:
    // The folder of the running platform under the streaming assets: "Android", "iOS", "OSX",
    // "Windows", "WebGL", and "Linux" for our desktop build; empty elsewhere.
    static std::string GetPlatformName();
    // "<streaming>/<platform>" for an empty name, else that folder + "/" + the bundle's file name.
    static std::string GetAbPath(const std::string& fileName);
    // Milliseconds since 1970-01-01 UTC.
    static double NowTime();
    // A bundle file name that stays inside its folder: [A-Za-z0-9_]+.
    static bool IsPlainFileName(const std::string& fileName);
};

}  // namespace Kestrel::Asset
