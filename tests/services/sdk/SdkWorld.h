#pragma once
#include "engine/core/Application.h"
#include "engine/net/NetworkReachability.h"
#include "foundation/time/TimeSourceSetting.h"
#include "platform/native/AppUtils.h"
#include "tests/foundation/KestrelWorld.h"

namespace testing_support {

// A Kestrel world on Android with a fresh native side, a network that is up and no time sources
// (the server-time start stays on the device clock).
class SdkWorld : public KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        platform::AppUtils::Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        K_SDK::TimeSourceSetting::Set({});
        SetNetwork(true);
    }
    platform::AppUtils& native() { return platform::AppUtils::Get(); }
    static void SetNetwork(bool on) {
        engine::Network::SetReachabilityOverride(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
    }
};

}  // namespace testing_support
