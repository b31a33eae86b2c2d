#pragma once
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

// What the device reports about internet access. On Linux: a default route exists.
// Tests and front ends may pin the answer.
class Network {
public:
    static NetworkReachability internetReachability();
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
};

}  // namespace engine
