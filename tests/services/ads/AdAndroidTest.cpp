/*
 * Checks that AdAndroid turns each ad operation into one call of a Java static method, using
 * JavaClasses as a recorder with answers the test can set. The Forwards table pairs operations
 * with the method names they must reach, and two tests walk it: on Android each row must be
 * recorded, on another platform none may be. Init comes first in each test, because it gives the
 * adapter the class name that the later calls go to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "platform/native/JavaClasses.h"
#include "services/ads/AdAndroid.h"
#include "tests/services/sdk/SdkWorld.h"

namespace {

using K_SDK::ADTYPE;
using platform::JavaClasses;

constexpr const char* kClass = "com.example.ads.Bridge";

class AdAndroidTest : public testing_support::SdkWorld {
protected:
    // Returns the recorded method names in call order and checks on the way that each went to
    // kClass. It uses EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& c : JavaClasses::calls()) {
            EXPECT_EQ(c.className, kClass);
            out.push_back(c.method);
        }
        return out;
    }
    AdAndroid ad;
};

struct Forward {
    const char* method;  // the Java static method
    std::function<bool(AdAndroid&)> call;  // answers the readiness, false for the others
    // True where the Java answer must come back to the caller. For the other rows the lambda
    // returns a fixed false, so only the recorded call tells whether they worked.
    bool asks;
};

// The method text must match the recorded name letter for letter. Several operations may share one
// method: the three ways to show a reward ad all end in showRewardVideo.
const std::vector<Forward>& Forwards() {
    static const std::vector<Forward> table = {
        {"retryInitSdk", [](AdAndroid& a) { a.RetryInitSdk(); return false; }, false},  // its answer is ignored
        {"isBannerReady", [](AdAndroid& a) { return a.IsBannerReady(ADTYPE::A_Auto); }, true},
        {"showBanner", [](AdAndroid& a) { a.ShowBannerAd(ADTYPE::A_Auto); return false; }, false},
        {"hideBanner", [](AdAndroid& a) { a.HideBannerAd(); return false; }, false},
        {"isCubeReady", [](AdAndroid& a) { return a.IsCubeReady(ADTYPE::A_Auto); }, true},
        {"showCube", [](AdAndroid& a) { a.ShowClueAd(ADTYPE::A_Auto); return false; }, false},
        {"hideCube", [](AdAndroid& a) { a.HideClueAd(); return false; }, false},
        {"isInterstitialReady", [](AdAndroid& a) { return a.IsInterAdReady(ADTYPE::A_Auto); }, true},
        {"showInterteristal", [](AdAndroid& a) { a.ShowInterstitialAd(ADTYPE::A_Auto); return false; }, false},
        {"isRewardVideoReady", [](AdAndroid& a) { return a.IsRewardAdReady(ADTYPE::A_Auto); }, true},
        {"showRewardVideo", [](AdAndroid& a) { a.ShowRewardAd(ADTYPE::A_Auto); return false; }, false},
        {"showRewardVideo", [](AdAndroid& a) { a.ShowRewardAdConfig(); return false; }, false},
        {"showRewardVideo", [](AdAndroid& a) { a.ShowRewardAd2(); return false; }, false},
        {"isFullScreenVideoReady", [](AdAndroid& a) { return a.IsFullScreenVideoAdReady(); }, true},
        {"showFullScreenVideo", [](AdAndroid& a) { a.ShowFullScreenVideoAd(); return false; }, false},
        {"isExpressFeedReady", [](AdAndroid& a) { return a.IsExpressFeedReady(ADTYPE::A_Auto); }, true},
        {"showExpressFeedAd", [](AdAndroid& a) { a.ShowExpressFeedAd(ADTYPE::A_Auto); return false; }, false},
        {"hideExpressFeedAd", [](AdAndroid& a) { a.HideExpressFeedAd(); return false; }, false},
        {"OnExit", [](AdAndroid& a) { a.OnExitGame(); return false; }, false},
    };
    return table;
}

TEST_F(AdAndroidTest, ForwardsEachOperationToItsStaticMethodOnAndroid) {
    ASSERT_EQ(ad.Init(R"({"appId":"throwaway"})", kClass), &ad);
    ASSERT_EQ(JavaClasses::calls().size(), 1u);
    EXPECT_EQ(JavaClasses::calls()[0].method, "init");
    EXPECT_EQ(JavaClasses::calls()[0].args, std::vector<std::string>{R"({"appId":"throwaway"})"});
    for (const auto& f : Forwards()) {
        SCOPED_TRACE(f.method);
        size_t before = JavaClasses::calls().size();
        EXPECT_FALSE(f.call(ad));  // no answer set: not ready
        JavaClasses::SetAnswer(kClass, f.method, true);
        // With the answer set to true, a readiness question must now say true, while the other
        // rows still give false.
        EXPECT_EQ(f.call(ad), f.asks);
        JavaClasses::SetAnswer(kClass, f.method, false);
        // Two calls of the operation, one before and one after the answer was set, must leave
        // exactly two records.
        ASSERT_EQ(JavaClasses::calls().size(), before + 2);
        EXPECT_EQ(JavaClasses::calls().back().method, f.method);
        // The ad type passed to the operation isn't handed on to Java.
        EXPECT_TRUE(JavaClasses::calls().back().args.empty());
    }
    // The waiting interstitial is not this adapter's.
    EXPECT_FALSE(ad.IsInterAd_WaitTimeReady(ADTYPE::A_Auto));
    ad.ShowInterstitialAd_WaitTime(ADTYPE::A_Auto);
    ad.Init();
    // One init plus two calls for each of the 19 rows makes 39, so the waiting interstitial and
    // the Init without arguments added nothing.
    EXPECT_EQ(JavaClasses::calls().size(), 1 + 2 * Forwards().size());
}

TEST_F(AdAndroidTest, OffAndroidNothingIsCalledAndNothingIsReady) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(ad.Init("{}", kClass), nullptr);
    // The class name is stored even though Init returns null here.
    EXPECT_EQ(ad.javaClass, kClass);
    for (const auto& f : Forwards()) {
        // Java would answer yes, so a false result can only come from the platform check, not from
        // a missing answer.
        JavaClasses::SetAnswer(kClass, f.method, true);
        EXPECT_FALSE(f.call(ad)) << f.method;
    }
    EXPECT_TRUE(Methods().empty());
}

TEST_F(AdAndroidTest, AFailingInitIsLoggedUnderTheClassName) {
    JavaClasses::FailMethod(kClass, "init");
    ExpectError("init failed");
    // A failure on the Java side doesn't change the result: Init still returns the adapter, the
    // error goes to the log, and the attempt is recorded as a call.
    EXPECT_EQ(ad.Init("{}", kClass), &ad);
    EXPECT_TRUE(log().Contains("init failed", engine::LogLevel::Error));
    EXPECT_EQ(Methods(), std::vector<std::string>{"init"});
}

}  // namespace
