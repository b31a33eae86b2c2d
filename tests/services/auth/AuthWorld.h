/*
 * Supplies the fixture and credentials for testing the real-name client without the whole game.
 * SetUp fixes the server time and installs an asset whose production, test and settings addresses
 * lead to three separate fakes. A test that needs another configuration changes the result of
 * AssetJson and passes it to UseAsset before it sends a request.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/core/Log.h"
#include "foundation/time/GetServerTime.h"
#include "services/auth/Authentication.h"
#include "services/auth/AuthenticationAsset.h"
#include "tests/services/sdk/SdkWorld.h"
#include "tests/support/FakeRealNameGateway.h"
#include "tests/support/RealTimeSteps.h"

namespace testing_support {

// Throw-away credentials of the loopback fakes; nothing real has them.
inline constexpr const char* kTestKey = "5f4dcc3b5aa765d61d8327deb882cf99";
inline constexpr const char* kTestAppId = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
inline constexpr const char* kTestBizId = "1101999999";
// The second set differs from the first in all three values, so a test can tell which set a
// request or a setting used.
inline constexpr const char* kTestKey2 = "00112233445566778899aabbccddeeff";
inline constexpr const char* kTestAppId2 = "ffeeddccbbaa99887766554433221100";
inline constexpr const char* kTestBizId2 = "1102888888";

// An SDK world with a real-name configuration pointing at loopback fakes, logging on.
class AuthWorld : public SdkWorld {
protected:
    void SetUp() override {
        SdkWorld::SetUp();
        Log::SetForceOpenLog(true);
        K_SDK::GetServerTime::SetGetTime(1700000000);
        UseAsset(AssetJson());
    }
    // Production addresses lead to gateway and the test address to testGateway, each built with
    // its own credentials, so a request that mixes host and credentials does not match.
    nlohmann::json AssetJson() const {
        return {{"netCfg", 99},
                {"appID", kTestAppId},
                {"secretKey", kTestKey},
                {"bizId", kTestBizId},
                {"isTest", false},
                {"appID_test", kTestAppId2},
                {"secretKey_test", kTestKey2},
                {"bizId_test", kTestBizId2},
                {"checkUrl", gateway.Base()},
                {"queryUrl", gateway.Base()},
                {"testUrl", testGateway.Base()},
                {"settingsUrl", maker.Base()},
                {"testDeviceId", "d47674ac2c7e54972b55dccb0338e717"},
                {"allowPlainHttp", true}};
    }
    static void UseAsset(const nlohmann::json& asset) {
        engine::Resources::SetOverride("AuthenticationAsset", asset.dump());
        Kestrel::Authentication::AuthenticationAsset::ResetForTests();
        // The asset reset alone would not do: outside test mode InitConfig keeps credentials it
        // already holds, so those of an earlier asset would stay in use.
        Kestrel::Authentication::Authentication::ResetForTests();
    }
    // Steps the player until cond holds and returns whether it did, so callers can assert on it.
    // The two extra steps come after the result is taken.
    bool WaitWall(const std::function<bool()>& cond) {
        bool ok = StepUntilWallClock(player(), cond);
        Step(2);
        return ok;
    }
    // Every captured log line holding text.
    bool LogHas(const std::string& text) { return log().ContainsAny(text); }

    FakeRealNameGateway gateway{kTestKey, kTestAppId, kTestBizId};
    FakeRealNameGateway testGateway{kTestKey2, kTestAppId2, kTestBizId2};
    FakeMakerServices maker;
};

}  // namespace testing_support
