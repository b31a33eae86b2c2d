#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/net/NetworkReachability.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/TimeSourceSetting.h"
#include "tests/foundation/KestrelWorld.h"

namespace testing_support {

// A developer build (so info lines show), no time sources and no network unless a test
// sets them, and the device zone put back after the test.
class ServerTimeWorld : public KestrelWorld {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) m_savedTz = tz;
        KestrelWorld::SetUp();
        engine::Resources::SetOverride("BuildSet", R"({"db":500})");
        K_SDK::TimeSourceSetting::Set({});
        engine::Network::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    }
    void TearDown() override {
        KestrelWorld::TearDown();
        if (m_savedTz) setenv("TZ", m_savedTz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    static void SetNetwork(bool on) {
        engine::Network::SetReachabilityOverride(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
    }
    // The device clock stands still at `unixSeconds` (real time still moves the trusted clock).
    static void SetDevice(int64_t unixSeconds) {
        K_SDK::GetServerTime::SetDeviceClock([unixSeconds] { return unixSeconds * 1000; });
    }
    // Moves the engine's real time on by whole seconds (one frame samples it).
    void PassRealTime(double seconds) {
        clock().Skip(seconds);
        Step(1);
    }

private:
    std::optional<std::string> m_savedTz;
};

}  // namespace testing_support
