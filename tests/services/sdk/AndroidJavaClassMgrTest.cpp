#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "foundation/core/EventCenter.h"
#include "services/sdk/AndroidJavaClassMgr.h"
#include "services/sdk/NativeCallBack.h"
#include "services/sdk/NativeLoadingDialog.h"
#include "services/sdk/NativeMessages.h"
#include "tests/services/sdk/SdkWorld.h"

namespace {

using Bridge = AndroidJavaClassMgr;

class BridgeTest : public testing_support::SdkWorld {};

struct Operation {
    const char* javaMethod;
    // Calls the bridge and describes what came back or what the native side now shows.
    std::function<std::string(Bridge&, platform::AppUtils&)> call;
    // The answer expected when the native method works.
    std::string onAndroid;
    // The default, expected both off Android and when the native method fails on Android.
    std::string offAndroid;
};

std::string Text(bool b) { return b ? "true" : "false"; }

std::vector<Operation> Operations(const std::string& dataDir) {
    using A = platform::AppUtils;
    return {
        {"getPackageName", [](Bridge& b, A&) { return b.GetPackageName(); }, "com.kestrel.escape", ""},
        {"packageName", [](Bridge& b, A&) { return b.GetPackageName2(); }, "com.kestrel.escape", ""},
        {"appVer", [](Bridge& b, A&) { return b.GetAppVer(); }, "2.3.4", ""},
        {"versionCode", [](Bridge& b, A&) { return b.GetAppVersionCode(); }, "17", ""},
        {"getCurApplication",
         [](Bridge& b, A&) {
             auto app = b.GetCurApplication();
             // A missing application object is written as "none", so it cannot be confused with an
             // empty class name.
             return app ? app->className : "none";
         },
         "android.app.Application", "none"},
        {"showProgressDialog",
         [](Bridge& b, A& a) {
             b.ShowLoading("t", "m");
             return a.loadingShown() ? a.loadingTitle() + "/" + a.loadingMessage() : "";
         },
         "t/m", ""},
        {"hideProgressDialog",
         [](Bridge& b, A& a) {
             a.showProgressDialog("t", "m");
             b.HideLoading();
             return Text(a.loadingShown());
         },
         "false", "true"},
        {"ShowAlert",
         [](Bridge& b, A& a) {
             b.ShowAlert("title", "msg", "ok", "no");
             // The title and the second button are the parts compared, as "title|no". No recorded
             // alert gives an empty string.
             return a.alerts().empty() ? "" : a.alerts().back().title + "|" + a.alerts().back().twoButton;
         },
         "title|no", ""},
        {"ShowPrivacyDialog",
         [](Bridge& b, A& a) {
             b.ShowPrivacy("t", "c", "p", "b");
             return a.privacyDialogs().empty() ? "" : a.privacyDialogs().back().protocol;
         },
         "p", ""},
        {"ShowWeb",
         [](Bridge& b, A& a) {
             b.ShowPrivacyWeb("https://example.invalid/p");
             return a.webPages().empty() ? "" : a.webPages().back();
         },
         "https://example.invalid/p", ""},
        {"IsNotificationOpen",
         [](Bridge& b, A& a) {
             // The bridge's default is true, so notifications are switched off here to tell a real
             // answer from the default.
             a.SetNotificationsOpen(false);
             return Text(b.IsMessageNotificationServiceOpen());
         },
         "false", "true"},
        {"OpenNotificationSetting",
         [](Bridge& b, A& a) {
             b.OpenNotification();
             return std::to_string(a.notificationSettingOpened());
         },
         "1", "0"},
        {"requestPermissions",
         [](Bridge& b, A& a) {
             b.RequestPermissions("a,b");
             return a.permissionRequests().empty() ? "" : a.permissionRequests().back();
         },
         "a,b", ""},
        {"GetUUID",
         [](Bridge& b, A&) {
             std::string id = b.GetUUID();
             // The id itself cannot be predicted, so its shape is checked: 36 characters with a
             // dash at index 8. Anything else is returned as it is and shows up in the failure
             // message.
             return id.size() == 36 && id[8] == '-' ? "uuid" : id;
         },
         "uuid", ""},
        {"GetInternalPath", [](Bridge& b, A&) { return b.GetInternalPath(); }, dataDir + "/internal", ""},
        {"CopyTextToClipboard",
         [](Bridge& b, A& a) {
             b.CopyTextToClipboard("copied");
             return a.clipboard();
         },
         "copied", ""},
        {"InitSelfCrash",
         [](Bridge& b, A& a) {
             b.InitSelfCrash();
             return Text(a.crashHookInstalled());
         },
         "true", "false"},
        {"TestCrash",
         [](Bridge& b, A& a) {
             b.TestCrash();
             // A count rather than a flag, so a second native call would show as "2".
             return std::to_string(a.crashTests());
         },
         "1", "0"},
        {"getPermisions", [](Bridge& b, A&) { return b.GetPermisions(); },
         "android.permission.INTERNET,android.permission.ACCESS_NETWORK_STATE", ""},
        {"exitGame",
         [](Bridge& b, A& a) {
             b.ExitGame();
             return Text(a.exitRequested());
         },
         "true", "false"},
        {"reStart",
         [](Bridge& b, A& a) {
             b.ReStart();
             return Text(a.restartRequested());
         },
         "true", "false"},
        {"GetAPKPath", [](Bridge& b, A&) { return b.GetAPKPath().empty() ? "" : "path"; }, "path", ""},
        {"GetPMID", [](Bridge& b, A&) { return std::to_string(b.GetPMID("x")); }, "-1", "-1"},
        {"getInternalFreeSpace",
         [](Bridge& b, A&) {
             std::string mb = b.GetFreeSpace();
             // Free space depends on the machine, so a number other than the default 100 is folded
             // into "megabytes". 100 itself, or text with a non-digit in it, is returned
             // unchanged.
             return mb == "100" || mb.find_first_not_of("0123456789") != std::string::npos ? mb : "megabytes";
         },
         "megabytes", "100"},
        {"getIMEI", [](Bridge& b, A&) { return b.GetIMEI(); }, "", ""},
        {"getAndroidID", [](Bridge& b, A&) { return b.GetAndroidID(); }, "", ""},
        {"isAppInstalled",
         [](Bridge& b, A& a) {
             // One app is installed and one is not, which gives "truefalse". With the default both
             // are false, so a bridge that answers the same for everything fails on Android.
             a.SetInstalledApps({"com.other"});
             return Text(b.isAppInstalled("com.other")) + Text(b.isAppInstalled("com.none"));
         },
         "truefalse", "falsefalse"},
    };
}

void Configure(platform::AppUtils& native) {
    engine::Application::SetVersion("2.3.4");
    native.SetVersionCode(17);
}

TEST_F(BridgeTest, EachNativeMethodOnAndroidAnswersThroughTheStandIn) {
    for (auto& op : Operations(dataDir())) {
        platform::AppUtils::Reset();
        Configure(native());
        EXPECT_EQ(op.call(Bridge::Instance(), native()), op.onAndroid) << op.javaMethod;
        // At least one call, since the answer alone could have come from somewhere other than the
        // native layer.
        EXPECT_GE(native().calls(op.javaMethod), 1) << op.javaMethod;
    }
}

TEST_F(BridgeTest, AFailingNativeMethodAnswersTheDefaultAndIsLogged) {
    for (auto& op : Operations(dataDir())) {
        platform::AppUtils::Reset();
        Configure(native());
        // This has to follow the reset, which would lift the forced failure again.
        native().FailMethod(op.javaMethod);
        // Cleared for each row, so the failure line found below was logged by this row's call.
        log().Clear();
        std::string got;
        // The assignment sits inside the macro: if the bridge throws, the test records it and goes
        // on with got still empty.
        EXPECT_NO_THROW(got = op.call(Bridge::Instance(), native())) << op.javaMethod;
        EXPECT_EQ(got, op.offAndroid) << op.javaMethod;
        EXPECT_TRUE(log().ContainsAny(std::string("native call ") + op.javaMethod + " failed")) << op.javaMethod;
    }
}

TEST_F(BridgeTest, OffAndroidEveryOperationAnswersItsDefaultWithoutANativeCall) {
    for (auto platform : {engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::IPhonePlayer,
                          engine::RuntimePlatform::LinuxEditor}) {
        engine::Application::SetPlatform(platform);
        for (auto& op : Operations(dataDir())) {
            platform::AppUtils::Reset();
            Configure(native());
            EXPECT_EQ(op.call(Bridge::Instance(), native()), op.offAndroid) << op.javaMethod;
            EXPECT_EQ(native().calls(op.javaMethod), 0) << op.javaMethod;
        }
    }
}

TEST_F(BridgeTest, InternalPathIsAskedOnceUnlessTheAnswerWasEmpty) {
    auto& bridge = Bridge::Instance();
    // The empty answer of a failed call is not kept, so the bridge asks again. The reset then
    // lifts the failure and the count starts anew. The second call gets the path and the third is
    // answered from the kept copy, which leaves the count at 1.
    native().FailMethod("GetInternalPath");
    EXPECT_EQ(bridge.GetInternalPath(), "");
    platform::AppUtils::Reset();
    EXPECT_EQ(bridge.GetInternalPath(), dataDir() + "/internal");
    EXPECT_EQ(bridge.GetInternalPath(), dataDir() + "/internal");
    EXPECT_EQ(native().calls("GetInternalPath"), 1);
}

TEST_F(BridgeTest, AnEmptyPackageNameIsNotInstalledWithoutANativeCall) {
    EXPECT_FALSE(Bridge::Instance().isAppInstalled(""));
    EXPECT_EQ(native().calls("isAppInstalled"), 0);
}

TEST_F(BridgeTest, TheCurrentActivityIsKnownOnAndroidOnly) {
    auto activity = Bridge::Instance().GetCurrentActivity();
    ASSERT_TRUE(activity.has_value());
    EXPECT_EQ(activity->className, "com.kestrel.escape.MainActivity");
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Bridge::Instance().GetCurrentActivity().has_value());
}

TEST_F(BridgeTest, LoadingDialogGetsEmptyTextsForMissingOnesAndLogsItsBanner) {
    // A null title reaches the native side as an empty string, while the message passes through
    // unchanged.
    NativeLoadingDialog::ShowLoading(nullptr, "wait");
    EXPECT_TRUE(native().loadingShown());
    EXPECT_EQ(native().loadingTitle(), "");
    EXPECT_EQ(native().loadingMessage(), "wait");
    NativeLoadingDialog::HideLoading();
    EXPECT_FALSE(native().loadingShown());
    EXPECT_TRUE(log().Contains("===========ShowLoading===============", engine::LogLevel::Info));
    EXPECT_TRUE(log().Contains("===========HideLoading===============", engine::LogLevel::Info));
}

// --- Native advert messages.

class NativeCallBackTest : public testing_support::SdkWorld {};

TEST_F(NativeCallBackTest, IsMadeUnderKSdkOnlyWhenThatObjectExists) {
    // Without a "K_SDK" object Create() makes nothing, and the attempt does no lasting harm: the
    // same call succeeds once the object exists.
    NativeCallBack::Create();
    EXPECT_EQ(NativeCallBack::Instance(), nullptr);
    engine::GameObject* sdk = engine::GameObject::Create("K_SDK");
    NativeCallBack::Create();
    ASSERT_NE(NativeCallBack::Instance(), nullptr);
    EXPECT_EQ(NativeCallBack::Instance()->gameObject()->parent(), sdk);
    EXPECT_EQ(NativeCallBack::Instance()->gameObject()->Path(), "K_SDK/NativeCallBack");
}

TEST_F(NativeCallBackTest, AdvertMessagesBecomeEventsAndLogLines) {
    engine::GameObject::Create("K_SDK");
    NativeCallBack::Create();
    std::vector<std::string> heard;
    // Only the address of owner matters: it is the key under which the listeners are added and
    // later removed.
    int owner = 0;
    for (auto name : {K_SDK::EventCenterName::InterstitialClose, K_SDK::EventCenterName::RewardClose,
                      K_SDK::EventCenterName::RewardComplete})
        K_SDK::EventCenter::AddEvent(&owner, name,
                                     [&heard, name](const std::any&) { heard.emplace_back(K_SDK::ToString(name)); });
    // One native message with the events and the log line it should cause. An empty events list
    // means that no event may be heard, and a null logLine means that the log is not checked.
    struct Case {
        const char* message;
        const char* arg;
        std::vector<std::string> events;
        const char* logLine;
    };
    // Message and event names mostly agree, but RewardCallBack is heard as RewardComplete. The
    // argument does not reach these checks for the adverts' events, while the two logging messages
    // append it to their prefix.
    const std::vector<Case> cases = {
        {"InterstitialClose", "", {"InterstitialClose"}, nullptr},
        {"RewardClose", "x", {"RewardClose"}, nullptr},
        {"RewardCallBack", "anything", {"RewardComplete"}, nullptr},
        {"InitCallBack", "ok", {}, "===InitCallBack:ok"},
        {"AdLog", "hello", {}, "[NativeLog]hello"},
    };
    for (auto& c : cases) {
        heard.clear();
        platform::AppUtils::SendMessage("K_SDK/NativeCallBack", c.message, c.arg);
        EXPECT_TRUE(heard.empty()) << c.message << " is delivered on the next drain, not at once";
        Step();
        EXPECT_EQ(heard, c.events) << c.message;
        if (c.logLine) {
            EXPECT_TRUE(log().Contains(c.logLine, engine::LogLevel::Info)) << c.message;
        }
    }
    // The listeners hold a reference to heard, so they are removed before it goes out of scope.
    K_SDK::EventCenter::RemoveEvent(&owner);
}

}  // namespace
