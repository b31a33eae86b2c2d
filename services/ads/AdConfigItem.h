#pragma once
#include <string>
#include <vector>

namespace K_SDK {

// One weighting list of the configuration: network names and their weights, by position.
struct AdConfigItem {
    std::vector<std::string> key;
    std::vector<int> value;
};

}  // namespace K_SDK
