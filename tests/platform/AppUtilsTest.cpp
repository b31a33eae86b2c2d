/*
 * Exercises the app's native utility layer: stored identity, withheld hardware identifiers, page
 * opening, injected failures and alerts. The tests call the singleton as game code would, then
 * read its recorded state, such as opened pages, call counts and the clipboard. The fixture resets
 * it after the test world is set up.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "platform/native/AppUtils.h"
#include "tests/support/TestWorld.h"

using platform::AppUtils;

namespace {

class NativeStandIn : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AppUtils::Reset();
    }
};

// The id must survive a Reset, so it cannot live only in the object.
TEST_F(NativeStandIn, UuidIsKeptPerInstall) {
    std::string first = AppUtils::Get().GetUUID();
    EXPECT_EQ(first.size(), 36u);
    AppUtils::Reset();
    EXPECT_EQ(AppUtils::Get().GetUUID(), first);
}

TEST_F(NativeStandIn, NoHardwareIdentifiersAndRealFacts) {
    auto& app = AppUtils::Get();
    EXPECT_EQ(app.getIMEI(), "");
    EXPECT_EQ(app.getAndroidID(), "");
    EXPECT_EQ(app.GetInternalPath(), engine::Application::persistentDataPath() + "/internal");
    EXPECT_NE(app.getInternalFreeSpace(), "");
    EXPECT_EQ(app.GetPMID("x"), -1);
}

TEST_F(NativeStandIn, WebPagesOnlyOverHttps) {
    auto& app = AppUtils::Get();
    app.ShowWeb("https://example.invalid/privacy");
    app.ShowWeb("file:///etc/passwd");
    app.ShowWeb("javascript:alert(1)");
    // The two refused addresses are neither recorded nor opened, so the https page remains the
    // last one.
    ASSERT_EQ(app.webPages().size(), 1u);
    EXPECT_EQ(engine::Application::lastOpenedUrl(), "https://example.invalid/privacy");
}

TEST_F(NativeStandIn, FailingMethodThrowsAndIsCounted) {
    auto& app = AppUtils::Get();
    app.FailMethod("getPackageName");
    EXPECT_THROW(app.getPackageName(), platform::NativeCallError);
    // The call is counted even though it threw; packageName() reads the value without going
    // through the failing method.
    EXPECT_EQ(app.calls("getPackageName"), 1);
    EXPECT_EQ(app.packageName(), "com.kestrel.escape");
}

TEST_F(NativeStandIn, AlertsReachThePresenterAndStateIsRecorded) {
    auto& app = AppUtils::Get();
    std::string shown;
    // The presenter receives the alert synchronously, as shown is checked without stepping a
    // frame.
    app.SetAlertPresenter([&](const AppUtils::Alert& a) { shown = a.title; });
    app.ShowAlert("警告", "msg", "确定", "");
    EXPECT_EQ(shown, "警告");
    app.requestPermissions("a,b");
    app.CopyTextToClipboard("copied");
    app.SetInstalledApps({"com.other"});
    EXPECT_TRUE(app.isAppInstalled("com.other"));
    EXPECT_FALSE(app.isAppInstalled("com.none"));
    EXPECT_EQ(app.permissionRequests().back(), "a,b");
    EXPECT_EQ(app.clipboard(), "copied");
}

}  // namespace
