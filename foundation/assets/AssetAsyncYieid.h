#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Kestrel::Asset {

// A wait on a list of bundles: keeps waiting until all of them finished loading.
class AssetAsyncYieid {
public:
    std::vector<std::string> abNames;
    bool isLoadOk = false;

    bool keepWaiting() const { return !isLoadOk; }
    static std::shared_ptr<AssetAsyncYieid> LoadAb(std::vector<std::string> abNames);
};

}  // namespace Kestrel::Asset
