/*
 * Checks how the SDK helpers work out the channel, platform, version and device identity, and how
 * native actions and alert answers pass through them. The channel comes from a JSON setting first
 * and from the Android package name when the setting names no known channel. Tools and KSDKSetting
 * keep answers once they have them, so tests that need a second answer go through UseSetting or
 * Tools::ResetForTests before asking again. Calls that end on the native side are checked through
 * the counters and records of native(), and warnings through log().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/KSDKSetting.h"
#include "services/sdk/Platform.h"
#include "services/sdk/Tools.h"
#include "tests/services/sdk/SdkWorld.h"

namespace {

using engine::LogLevel;
using K_SDK::ChannelID;
using K_SDK::Tools;

class PlatformChannelTest : public testing_support::SdkWorld {
protected:
    // A fresh run with this channel setting ("<none>": no resource at all).
    void UseSetting(const std::string& text) {
        // Tools keeps the channel it has found, or one set by SetChannelID, so without this reset
        // a second setting in the same test would not show.
        Tools::ResetForTests();
        // An empty folder path takes the resource away altogether, which is a different case from
        // an override with empty text. Neither the root nor the override is undone here, so both
        // stay in force for later calls in the test.
        if (text == "<none>")
            engine::Resources::SetRoot(dataDir() + "/no-resources");
        else
            engine::Resources::SetOverride("KSDK/KSDKSetting", text);
        // true forces a reload; a plain Create() would hand back the setting already read.
        K_SDK::KSDKSetting::Create(true);
    }
};

// The Chinese part says that the configuration file is wrong. It has to match the logged text
// character for character.
const char* const kSettingWarning = "----------Resources/KSDK/KSDKSetting.json 配置文件错误!----------";

TEST_F(PlatformChannelTest, ChannelSettingFiles) {
    struct Case {
        std::string text;
        std::string channel;
        bool warns;
    };
    // Every case without a usable name falls back to GooglePlay, and the flag tells which of them
    // also warn. A missing resource, cut-off JSON, a root that is not an object and a name that is
    // not a string do; empty text, null, an empty name and an object without channelName stay
    // silent. Unknown keys are ignored.
    const std::vector<Case> cases = {
        {"<none>", "GooglePlay", true},
        {"", "GooglePlay", false},
        {"null", "GooglePlay", false},
        {R"({"channelName":""})", "GooglePlay", false},
        {R"({"channelName":"TapTap","unknown":1})", "TapTap", false},
        {R"({"iosChannelName":"X"})", "GooglePlay", false},
        {R"({"channelName":"TapTap")", "GooglePlay", true},
        {R"(["TapTap"])", "GooglePlay", true},
        {R"({"channelName":7})", "GooglePlay", true},
    };
    for (auto& c : cases) {
        // The log is shared by all rounds, so a warning from the case before would otherwise be
        // counted for this one.
        log().Clear();
        UseSetting(c.text);
        EXPECT_EQ(KSDK::ChannelName(), c.channel) << c.text;
        EXPECT_EQ(log().Contains(kSettingWarning, LogLevel::Warning), c.warns) << c.text;
    }
}

TEST_F(PlatformChannelTest, TheSettingIsReadOnceUnlessReloaded) {
    engine::Resources::SetOverride("KSDK/KSDKSetting", R"({"channelName":"TapTap"})");
    EXPECT_EQ(KSDK::ChannelName(), "TapTap");
    // This change goes unseen by the next plain ChannelName() call, which answers from the setting
    // already read; only the call with true picks it up.
    engine::Resources::SetOverride("KSDK/KSDKSetting", R"({"channelName":"Other"})");
    EXPECT_EQ(KSDK::ChannelName(), "TapTap");
    EXPECT_EQ(K_SDK::KSDKSetting::GetChannelName(true), "Other");
    // The JSON has no iosChannelName, so the field keeps its default.
    EXPECT_EQ(K_SDK::KSDKSetting::Create().iosChannelName, "IOS");
}

TEST_F(PlatformChannelTest, TheBuiltInSettingIsGooglePlay) {
    // The missing resource in ChannelSettingFiles gives the same name, so the absent warning is
    // what shows that a setting was really found here.
    EXPECT_EQ(KSDK::ChannelName(), "GooglePlay");
    EXPECT_FALSE(log().Contains(kSettingWarning, LogLevel::Warning));
}

TEST_F(PlatformChannelTest, ChannelDetection) {
    struct Case {
        std::string channelName;
        std::string packageName;
        ChannelID expected;
    };
    // A setting of GooglePlay or TapTap wins over the package name, and an empty one counts as
    // GooglePlay. Other makes the package name decide, by markers found anywhere in it and in a
    // fixed order: com.game.vivo.mi holds two markers and gives C_VIVO, and com.kestrel.mini gives
    // C_MI through the mi in mini. Upper case matches too, as COM.GAME.GGPLAY shows. With no
    // marker, or no name at all, the answer is C_Other. A new marker must not be a piece of names
    // that belong to another channel.
    const std::vector<Case> cases = {
        {"GooglePlay", "com.any.vivo", ChannelID::C_GooglePlay},
        {"", "com.any.huawei", ChannelID::C_GooglePlay},
        {"TapTap", "com.any.vivo", ChannelID::C_TapTap},
        {"Other", "com.game.nearme.gamecenter", ChannelID::C_OPPO},
        {"Other", "com.game.vivo.mi", ChannelID::C_VIVO},
        {"Other", "com.game.huawei", ChannelID::C_HuaWei},
        {"Other", "com.game.mi", ChannelID::C_MI},
        {"Other", "com.kestrel.mini", ChannelID::C_MI},
        {"Other", "com.game.tx", ChannelID::C_TX},
        {"Other", "com.game.uc", ChannelID::C_UC},
        {"Other", "com.game.mz", ChannelID::C_MZ},
        {"Other", "com.game.m4399", ChannelID::C_M4399},
        {"Other", "com.game.m3839", ChannelID::C_M3839},
        {"Other", "com.game.samsung", ChannelID::C_Samsung},
        {"Other", "com.game.baidu", ChannelID::C_Baidu},
        {"Other", "com.game.nubia", ChannelID::C_Nubia},
        {"Other", "com.game.qihoo", ChannelID::C_Qihoo360},
        {"Other", "com.game.yyh", ChannelID::C_YYH},
        {"Other", "com.game.ylh", ChannelID::C_YLH},
        {"Other", "com.game.aibei", ChannelID::C_TapTap},
        {"Other", "com.game.tt", ChannelID::C_TapTap},
        {"Other", "com.game.quick", ChannelID::C_TapTap},
        {"Other", "taptap", ChannelID::C_TapTap},
        {"Other", "&ios&", ChannelID::C_IOS},
        {"Other", "googleplay", ChannelID::C_GooglePlay},
        {"Other", "com.game.gg10", ChannelID::C_GooglePlay},
        {"Other", "COM.GAME.GGPLAY", ChannelID::C_GooglePlay},
        {"Other", "com.kestrel.escape", ChannelID::C_Other},
        {"Other", "", ChannelID::C_Other},
    };
    for (auto& c : cases) {
        // Set before UseSetting, so the new package name is already in place whenever the channel
        // is worked out again.
        native().SetPackageName(c.packageName);
        UseSetting(R"({"channelName":")" + c.channelName + R"("})");
        EXPECT_EQ(Tools::GetChannelID(), c.expected) << c.channelName << " / " << c.packageName;
    }
}

TEST_F(PlatformChannelTest, OffAndroidAnUnknownChannelNameIsOther) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    native().SetPackageName("com.game.vivo");
    UseSetting(R"({"channelName":"Other"})");
    EXPECT_EQ(Tools::GetChannelID(), ChannelID::C_Other);
    // The name would give C_VIVO on Android. Zero calls show that the bridge is not even asked on
    // another platform.
    EXPECT_EQ(native().calls("getPackageName"), 0);
}

TEST_F(PlatformChannelTest, ChannelTestsNamesAndOverride) {
    EXPECT_EQ(Tools::GetChannelStr(), "C_GooglePlay");
    // The number is pinned as well as the name, so reordering the enum would fail here.
    EXPECT_EQ(static_cast<int>(Tools::GetChannelID()), 40);
    EXPECT_TRUE(Tools::IsGooglePlayOrIOS());
    EXPECT_TRUE(K_SDK::Platform::IsGooglePlay());
    EXPECT_TRUE(Tools::IsShowLuckyBtn());

    // SetChannelID replaces the detected channel at once, and the tests built on it follow:
    // C_HuaWei fails the GooglePlay-or-IOS check and hides the lucky button. The log line carries
    // the enum's number, 3, after the Chinese word for channel.
    Tools::SetChannelID(ChannelID::C_HuaWei);
    EXPECT_TRUE(log().Contains("-------Set渠道ID:3", LogLevel::Info));
    EXPECT_EQ(Tools::GetChannelStr(), "C_HuaWei");
    EXPECT_FALSE(Tools::IsGooglePlayOrIOS());
    EXPECT_FALSE(Tools::IsShowLuckyBtn());
    Tools::SetChannelID(ChannelID::C_IOS);
    EXPECT_TRUE(Tools::IsGooglePlayOrIOS());

    // The reset inside UseSetting drops the C_IOS set by hand, so detection runs again and finds
    // TapTap.
    UseSetting(R"({"channelName":"TapTap"})");
    EXPECT_EQ(Tools::GetChannelID(), ChannelID::C_TapTap);
    EXPECT_FALSE(Tools::IsGooglePlayOrIOS());
}

TEST_F(PlatformChannelTest, PlatformEnumStartsAsJvtAndLogsItsChanges) {
    EXPECT_EQ(K_SDK::Platform::GetPlatformEnum(), K_SDK::PlatformEnum::JVT);
    K_SDK::Platform::SetPlatformEnum(K_SDK::PlatformEnum::IOS_GP);
    EXPECT_EQ(K_SDK::Platform::GetPlatformEnum(), K_SDK::PlatformEnum::IOS_GP);
    // The Chinese word in the message means set; the enum is logged by name, not by number.
    EXPECT_TRUE(log().Contains("==设置PlatformEnum:IOS_GP", LogLevel::Info));
}

TEST_F(PlatformChannelTest, PlatformNames) {
    using P = engine::RuntimePlatform;
    // Linux has no name here, for the player as for the editor, and the answer is nullopt instead
    // of an empty string.
    const std::vector<std::pair<P, std::optional<std::string>>> cases = {
        {P::Android, "Android"},   {P::IPhonePlayer, "IOS"}, {P::OSXPlayer, "OSX"},
        {P::WindowsPlayer, "Windows"}, {P::WebGLPlayer, "WebGL"}, {P::LinuxPlayer, std::nullopt},
        {P::LinuxEditor, std::nullopt}};
    for (auto& [platform, name] : cases) {
        engine::Application::SetPlatform(platform);
        EXPECT_EQ(Tools::GetPlatformName(), name) << engine::PlatformName(platform);
        EXPECT_EQ(K_SDK::Platform::IsRuntimeAndroid(), platform == P::Android);
    }
}

// --- Version, permissions and device facts.

TEST_F(PlatformChannelTest, BridgeAnswersAreAskedOnceAndAnEmptyOneIsKept) {
    // Three rounds of questions must cost one bridge call each, as the counters below show.
    engine::Application::SetVersion("3.1.0");
    native().SetVersionCode(31);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Tools::GetAppVersion(), "3.1.0");
        EXPECT_EQ(Tools::GetAppVersionCode(), "31");
        EXPECT_NE(Tools::GetPermisions(), "");
    }
    EXPECT_EQ(native().calls("appVer"), 1);
    EXPECT_EQ(native().calls("versionCode"), 1);
    EXPECT_EQ(native().calls("getPermisions"), 1);

    // This clears what Tools has kept but not the native counters, so appVer must still stand at 1
    // at the end: off Android the answer is empty without a bridge call, and back on Android the
    // kept empty answer is used. An empty string therefore cannot serve as the mark for not asked
    // yet.
    Tools::ResetForTests();
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Tools::GetAppVersion(), "");
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(Tools::GetAppVersion(), "") << "the empty answer is kept for the run";
    EXPECT_EQ(native().calls("appVer"), 1);
}

TEST_F(PlatformChannelTest, DeviceFacts) {
    std::string tk = Tools::GetTkID();
    // The id is a hash of the analytics device id, so it stays the same as long as that id does.
    // MD5 written in hex has 32 characters.
    EXPECT_EQ(tk, Tools::md5(platform::AnalyticsSdk::Get().GetDeviceId()));
    EXPECT_EQ(tk.size(), 32u);
    EXPECT_EQ(Tools::GetTkID(), tk) << "stable per install";
    EXPECT_EQ(Tools::GetIdfa().size(), 36u);
    EXPECT_GT(Tools::GetDiskFreeSpace(), 0);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    // Off Android there is no native side to ask, so a fixed 100 stands in for the free space and
    // the idfa is empty.
    EXPECT_EQ(Tools::GetDiskFreeSpace(), 100);
    EXPECT_EQ(Tools::GetIdfa(), "");
}

TEST_F(PlatformChannelTest, DeviceIdAgainstThePreferenceAndItsTwoCopies) {
    struct Case {
        std::string pref, persistent, internal;
        bool newId;
        std::string persistentAfter, internalAfter;  // "<id>": the answer
    };
    // The preference decides. Without one a new id is made, even when both copies agree on aaaa.
    // With p1 and no copies, p1 is kept and written to both. With p1 and one matching copy, p1 is
    // kept and the empty copy stays empty. A lone copy that differs, such as q2, discards p1, and
    // the new id replaces everything.
    const std::vector<Case> cases = {
        {"", "", "", true, "<id>", "<id>"},
        {"", "aaaa", "aaaa", true, "<id>", "<id>"},
        {"p1", "", "", false, "<id>", "<id>"},
        {"p1", "p1", "", false, "p1", ""},
        {"p1", "", "p1", false, "", "p1"},
        {"p1", "q2", "", true, "<id>", "<id>"},
        {"p1", "", "q2", true, "<id>", "<id>"},
    };
    const std::string persistentPath = dataDir() + "/device";
    const std::string internalPath = dataDir() + "/internal/device";
    // A missing file reads as empty text, which is how the cases write no copy.
    auto read = [](const std::string& path) { return engine::ReadFile(path).value_or(""); };
    auto put = [](const std::string& path, const std::string& text) {
        // The flush comes first because a write still queued from the previous case could bring
        // the file back after it is removed. Empty text then leaves no file at all, not an empty
        // one.
        engine::FlushFileWrites();
        std::remove(path.c_str());
        if (!text.empty()) engine::WriteFileNow(path, text);
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.pref + "|" + c.persistent + "|" + c.internal);
        // The previous round stored its id in the preference, so without this a case with an empty
        // pref would start with one.
        engine::PlayerPrefs::DeleteAll();
        if (!c.pref.empty()) engine::PlayerPrefs::SetString("kestrel_device", c.pref);
        put(persistentPath, c.persistent);
        put(internalPath, c.internal);

        std::string id = Tools::GetDeviceID();
        if (c.newId) {
            EXPECT_EQ(id.size(), 32u);
            EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
            // A new id must match neither old value; otherwise the 32-digit check alone would not
            // rule out an id carried over.
            EXPECT_NE(id, c.pref);
            EXPECT_NE(id, c.persistent);
        } else {
            EXPECT_EQ(id, c.pref);
        }
        // Whichever branch was taken, the preference ends up holding the answer, so the next run
        // starts from the same id.
        EXPECT_EQ(engine::PlayerPrefs::GetString("kestrel_device"), id);
        EXPECT_EQ(read(persistentPath), c.persistentAfter == "<id>" ? id : c.persistentAfter);
        EXPECT_EQ(read(internalPath), c.internalAfter == "<id>" ? id : c.internalAfter);
    }
}

TEST_F(PlatformChannelTest, ShuffleIsAPermutation) {
    std::vector<int> list;
    for (int i = 0; i < 50; ++i) list.push_back(i);
    auto shuffled = Tools::RandomSortList(&list);
    // Compared as a permutation, because the order is random and only lost or repeated items can
    // be checked for certain.
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin(), list.end()));
    EXPECT_NE(shuffled, Tools::RandomSortList(&list)) << "two shuffles in a row differ (1 in 50! to fail)";
    std::vector<int> empty, one{7};
    EXPECT_TRUE(Tools::RandomSortList(&empty).empty());
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from. A null
    // list counts as an empty one.
    EXPECT_TRUE(Tools::RandomSortList<int>(nullptr).empty());
    EXPECT_EQ(Tools::RandomSortList(&one), one);
}

// --- Native actions.

TEST_F(PlatformChannelTest, NativeAlertAnswersRunTheLatestAlertsActions) {
    // The alert actions capture this by reference and run later, inside Step, so it has to outlive
    // both alerts.
    std::vector<std::string> ran;
    Tools::ShowNativeAlert("A", "a", "ok", "no", [&] { ran.push_back("A1"); }, [&] { ran.push_back("A2"); });
    ASSERT_EQ(native().alerts().size(), 1u);
    EXPECT_EQ(native().alerts()[0].title, "A");
    EXPECT_EQ(native().alerts()[0].oneButton, "ok");
    EXPECT_EQ(native().alerts()[0].twoButton, "no");
    // One alert gets all four answers: 1 runs its first action and 2 its second, and the first
    // answer does not use the alert up. The messages are queued, so nothing has run before Step.
    for (const char* answer : {"1", "2", "x", ""}) platform::AppUtils::SendMessage("K_SDK", "AlertCallBack", answer);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"A1", "A2"})) << "anything but 1 or 2 does nothing";

    ran.clear();
    // No second action is given, so answer 2 must be ignored and must neither call an empty
    // function nor fall back to A2 from the alert before.
    Tools::ShowNativeAlert("B", "b", "ok", "", [&] { ran.push_back("B1"); }, nullptr);
    platform::AppUtils::SendMessage("K_SDK", "AlertCallBack", "1");
    platform::AppUtils::SendMessage("K_SDK", "AlertCallBack", "2");
    Step();
    EXPECT_EQ(ran, std::vector<std::string>{"B1"}) << "the later alert's handler replaced the first; no second action";
}

TEST_F(PlatformChannelTest, NativeActionsReachTheNativeSide) {
    // An empty permission is dropped before the bridge, so the counter stays at 0 and the list
    // below holds the second request alone.
    Tools::RequestPermissions("");
    EXPECT_EQ(native().calls("requestPermissions"), 0);
    Tools::RequestPermissions("android.permission.CAMERA");
    EXPECT_EQ(native().permissionRequests(), std::vector<std::string>{"android.permission.CAMERA"});
    Tools::CopyToClipboard("text");
    EXPECT_EQ(native().clipboard(), "text");
    Tools::InitSelfCrash();
    EXPECT_TRUE(native().crashHookInstalled());
    native().SetInstalledApps({"com.other"});
    EXPECT_TRUE(Tools::isAppInstalled("com.other"));
    // The two log texts mean installed and not installed, each followed by the package name.
    EXPECT_TRUE(log().Contains("安装了com.other", LogLevel::Info));
    EXPECT_FALSE(Tools::isAppInstalled("com.none"));
    EXPECT_TRUE(log().Contains("未安装com.none", LogLevel::Info));
    native().SetNotificationsOpen(false);
    EXPECT_FALSE(Tools::IsNotificationOpen());
    Tools::OpenNotificationSetting();
    EXPECT_EQ(native().notificationSettingOpened(), 1);
    Tools::ReStart();
    EXPECT_TRUE(native().restartRequested());
    Tools::ExitGame();
    // Leaving the game has two halves: the native exit and the engine player's own quit request.
    EXPECT_TRUE(native().exitRequested());
    EXPECT_TRUE(player().quitRequested());
}

}  // namespace
