#pragma once
#include "engine/core/Application.h"
#include "platform/native/AppUtils.h"
#include "tests/foundation/KestrelWorld.h"

namespace testing_support {

// A Kestrel world on Android with a fresh native side.
class SdkWorld : public KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        platform::AppUtils::Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    }
    platform::AppUtils& native() { return platform::AppUtils::Get(); }
};

}  // namespace testing_support
