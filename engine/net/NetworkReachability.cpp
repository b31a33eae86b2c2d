/*
 * Answers whether the machine has a way out to the network by reading the kernel's routing tables
 * on each call, unless an override is set; it sends no traffic, so a route does not prove that a
 * server answers.
 */
#include "engine/net/NetworkReachability.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/PerRun.h"

namespace engine {

namespace {
// -1 stands for no override, as the enum's own values start at 0.
PerRun<std::atomic<int>> g_override{[] { return std::atomic<int>(-1); }, [](std::atomic<int>& v) { v = -1; }};

bool HasDefaultRoute() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // column titles
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        // An all-zero destination is the default route. If the file cannot be opened, the loop
        // simply finds no lines.
        if (fields >> iface >> destination && destination == "00000000") return true;
    }
    std::ifstream routes6("/proc/net/ipv6_route");
    // The IPv6 table has no title line; a default route is a zero address with prefix length 00.
    // Entries on the loopback device are left out, since they lead nowhere outside.
    while (std::getline(routes6, line))
        if (line.rfind("00000000000000000000000000000000 00", 0) == 0 && line.find(" lo") == std::string::npos) return true;
    return false;
}
}  // namespace

NetworkReachability Network::internetReachability() {
    int pinned = g_override->load();
    if (pinned >= 0) return static_cast<NetworkReachability>(pinned);
    return HasDefaultRoute() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    *g_override = value ? static_cast<int>(*value) : -1;
}

}  // namespace engine
