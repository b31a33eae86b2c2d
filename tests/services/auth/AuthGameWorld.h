/*
 * Builds the world for tests that play the started game through login and real-name checks. SetUp
 * brings up the game, selects Android, reports a local network, sets the zone and then points the
 * AuthenticationAsset at the fakes; a test adjusts the clocks or the asset, starts the game and
 * waits with WaitWall for replies that arrive over real sockets. The zone is process-wide state,
 * so TearDown has to restore it for the tests that follow.
 */
#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/net/NetworkReachability.h"
#include "foundation/core/Log.h"
#include "foundation/core/WWWRequest.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/TimeSourceSetting.h"
#include "platform/identity/TapTapLogin.h"
#include "platform/native/AppUtils.h"
#include "services/auth/AuthenticationAsset.h"
#include "tests/game/GameWorld.h"
#include "tests/services/auth/AuthWorld.h"
#include "tests/support/FakeRealNameGateway.h"
#include "tests/support/RealTimeSteps.h"

namespace testing_support {

// The started game on Android, with a real-name configuration pointing at loopback fakes, the
// device zone chosen per test and put back after it.
class AuthGameWorld : public GameWorld {
protected:
    void SetUp() override {
        // Copied into a string before SetZone runs, because a later setenv may invalidate the
        // pointer from getenv. An empty optional means TZ was not set, and TearDown then unsets
        // it.
        if (const char* tz = std::getenv("TZ")) m_savedTz = tz;
        GameWorld::SetUp();
        platform::AppUtils::Reset();
        platform::TapTapLogin::Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        K_SDK::TimeSourceSetting::Set({});
        engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Log::SetForceOpenLog(true);
        SetZone("Asia/Shanghai");
        UseAsset();
    }
    void TearDown() override {
        GameWorld::TearDown();
        if (m_savedTz) setenv("TZ", m_savedTz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        // localtime_r need not look at TZ again by itself, so without tzset the old zone could
        // stay in force.
        tzset();
    }
    void UseAsset(bool allowHttp = true) {
        nlohmann::json asset = {{"netCfg", 99},
                                {"appID", kTestAppId},
                                {"secretKey", kTestKey},
                                {"bizId", kTestBizId},
                                {"checkUrl", gateway.Base()},
                                {"queryUrl", gateway.Base()},
                                {"testUrl", gateway.Base()},
                                {"settingsUrl", maker.Base()},
                                {"allowPlainHttp", allowHttp}};
        engine::Resources::SetOverride("AuthenticationAsset", asset.dump());
        Kestrel::Authentication::AuthenticationAsset::ResetForTests();
    }
    // The trusted clock at this moment (it moves on with real time from here).
    static void SetServerNow(int64_t unixSeconds) { K_SDK::GetServerTime::SetGetTime(unixSeconds); }
    // The device's own clock (the local date of the age rule).
    static void SetDeviceNow(int64_t unixSeconds) {
        // The callback answers in milliseconds and gives the same moment at each call, so
        // 1700000000 becomes a constant 1700000000000.
        K_SDK::GetServerTime::SetDeviceClock([unixSeconds] { return unixSeconds * 1000; });
    }
    bool WaitWall(const std::function<bool()>& cond) {
        bool ok = StepUntilWallClock(player(), cond);
        // Two more steps let work that follows from the condition run; the result was taken before
        // them.
        Step(2);
        return ok;
    }
    bool Started() { return StartGame(); }
    // A match counts only while it is active in the hierarchy; otherwise the search goes on with
    // the next root. Null means no root gave an active match.
    static engine::GameObject* Find(const std::string& name) {
        for (engine::GameObject* root : engine::Player::Current()->AllRoots())
            if (auto* hit = root->name() == name ? root : EngineExtensions::FindChild_ByName(root, name))
                if (hit->activeInHierarchy()) return hit;
        return nullptr;
    }

    // As members, the fakes exist before SetUp puts their addresses into the asset and live until
    // after TearDown.
    FakeRealNameGateway gateway{kTestKey, kTestAppId, kTestBizId};
    FakeMakerServices maker;

private:
    std::optional<std::string> m_savedTz;
};

}  // namespace testing_support
