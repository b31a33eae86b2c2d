/*
 * Checks which analytics, crash-reporting and attribution services start for a given channel,
 * build kind and set of configured ids, and which warnings and alerts appear otherwise. A test
 * writes JSON resource overrides through the fixture's helpers, runs one or more Init functions,
 * and then reads AnalyticsSdk, CrashReporter, the native alerts and the log. Overrides have to be
 * in place before the first lookup that finds an asset, because a found configuration is cached
 * for the run. The start rules are held in a table; separate tests cover caching, paths, repeated
 * starts and keeping the secret key out of the log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/AnalyzeAsset.h"
#include "services/analytics/AnalyzeInit.h"
#include "services/analytics/BDTrackAdapter.h"
#include "services/analytics/BeaconAction.h"
#include "services/analytics/BeaconAsset.h"
#include "services/analytics/GDTActionTrackAdapter.h"
#include "services/analytics/TalkingDataInit.h"
#include "services/sdk/Tools.h"
#include "tests/services/sdk/SdkWorld.h"

namespace {

using engine::LogLevel;
using platform::AnalyticsSdk;
using platform::CrashReporter;

// The alerts say that an id is configured while the matching macro is not in use. They are
// compared character by character, including the uneven brackets and spaces.
constexpr const char* kUmengAlert = "你配置了友盟统计ID,但是你没有使用宏定义";
constexpr const char* kBeaconAlert = "你配置了[腾讯灯塔]ID,但是你没有使用宏定义";
constexpr const char* kGdtAlert = "你配置 [广点通] 归因ID,但是你没有使用[宏定义]";
constexpr const char* kBdAlert = "你配置 [数说] 归因[ID],但是你没有使用[宏定义]";

class AnalyticsStart : public testing_support::SdkWorld {
protected:
    // The channel name also becomes a folder in the asset paths, so it has to match the path
    // passed to Asset.
    static void Channel(const std::string& name) {
        engine::Resources::SetOverride("KSDK/KSDKSetting", R"({"channelName":")" + name + R"("})");
    }
    static void Build(bool dev) { engine::Resources::SetOverride("BuildSet", dev ? R"({"db":500})" : R"({"db":0})"); }
    static void Asset(const std::string& path, const std::string& json) { engine::Resources::SetOverride(path, json); }
    // Collects the messages in the order they were raised and checks the title and button texts on
    // the way, so callers compare messages only.
    std::vector<std::string> AlertMessages() {
        std::vector<std::string> out;
        for (auto& a : native().alerts()) {
            EXPECT_EQ(a.title, "警告");
            EXPECT_EQ(a.oneButton, "确定");
            EXPECT_EQ(a.twoButton, "");
            out.push_back(a.message);
        }
        return out;
    }
    size_t Warnings(const std::string& text) {
        size_t n = 0;
        // Level and whole text must both match; each matching line adds one.
        for (auto& line : log().lines()) n += line.level == LogLevel::Warning && line.text == text;
        return n;
    }
};

struct StartCase {
    const char* name;
    const char* channel;
    bool auth;
    bool dev;
    const char* asset;  // at KSDK/Android/<channel>/AnalyzeAsset; nullptr: none there
    const char* beacon;  // at KSDK/Android/<channel>/BeaconAsset; nullptr: none there
    std::optional<std::string> talkingDataChannel;  // none: not started
    std::optional<std::string> buglyId;             // none: not started
    std::vector<std::string> alerts;
    std::vector<std::string> warnings;  // exact lines, each once
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure in place
// of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartTable : public AnalyticsStart, public ::testing::WithParamInterface<StartCase> {};

// Sets up one row completely before Init runs, then checks each service by its own state as well
// as by the log and the alerts.
TEST_P(StartTable, StartsWhatTheConfigurationAndTheBuildAllow) {
    const StartCase& c = GetParam();
    Channel(c.channel);
    Build(c.dev);
    // Marks the real-name check as passed. On the Galaxy channel TalkingData depends on it, while
    // the GooglePlay rows start without it.
    if (c.auth) engine::PlayerPrefs::SetString("AuthenticationSuc", "1");
    const std::string folder = std::string("KSDK/Android/") + c.channel + "/";
    // A null entry writes no override. GooglePlay has a built-in asset, so its rows pass one
    // explicitly, with "{}" for the case without ids.
    if (c.asset) Asset(folder + "AnalyzeAsset", c.asset);
    if (c.beacon) Asset(folder + "BeaconAsset", c.beacon);

    AnalyzeInit::Init();

    auto& td = AnalyticsSdk::Get();
    EXPECT_EQ(td.started(), c.talkingDataChannel.has_value());
    if (c.talkingDataChannel) {
        EXPECT_EQ(td.channel(), *c.talkingDataChannel);
        // The rows that expect a start all configure this same id, so it needs no column of its
        // own.
        EXPECT_EQ(td.appId(), "td-1");
        EXPECT_TRUE(log().Contains("==[TalkingData]==:  Init appID:td-1     Channel:" + *c.talkingDataChannel,
                                   LogLevel::Info));
    }
    auto& crash = CrashReporter::Get();
    EXPECT_EQ(crash.started(), c.buglyId.has_value());
    if (c.buglyId) {
        EXPECT_EQ(crash.appId(), *c.buglyId);
    }
    EXPECT_EQ(AlertMessages(), c.alerts);
    for (auto& w : c.warnings) EXPECT_EQ(Warnings(w), 1u) << w;
    // Together with the loop above this rules out extra warnings: each listed line occurs once and
    // the total equals the length of the list.
    EXPECT_EQ(log().Count(LogLevel::Warning), c.warnings.size());
}

// Holds no Umeng key, which is why rows using it also expect the Umeng warning.
const char* kFull = R"({"BuglyAppID":"bg-1","TalkingDataAppId":"td-1"})";
const char* kUmengGp = "渠道 [GooglePlay] ===AnalyzeAsset 中未发现 [友盟] 未配置跳过加载";

// A missing asset and an empty one differ: with "{}" TalkingData, Umeng and Bugly each warn, while
// without an asset only TalkingData does. Likewise an empty Beacon asset warns and an absent one
// is silent. A configured Umeng key turns its warning into an alert. Galaxy without the real-name
// check skips TalkingData without any warning, but still starts the crash reporter.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartTable,
    ::testing::Values(
        StartCase{"GooglePlayRelease", "GooglePlay", false, false, kFull, nullptr, "C_GooglePlay", "bg-1", {},
                  {kUmengGp}},
        StartCase{"OwnTalkingDataChannelWins", "GooglePlay", false, false,
                  R"({"BuglyAppID":"bg-1","TalkingDataAppId":"td-1","TalkingDataChannel":"store-a"})", nullptr,
                  "store-a", "bg-1", {}, {kUmengGp}},
        StartCase{"DeveloperBuildLeavesTheCrashReporterOff", "GooglePlay", false, true, kFull, nullptr,
                  "C_GooglePlay", std::nullopt, {},
                  {kUmengGp, "=== Dev模式不初始化Bugly   BuglyAppID:bg-1"}},
        StartCase{"EmptyIdsStartNothing", "GooglePlay", false, false, "{}", nullptr, std::nullopt, std::nullopt, {},
                  {"渠道 [GooglePlay] ===AnalyzeAsset 中未发现 TalkingData 未配置跳过加载", kUmengGp,
                   "渠道 [GooglePlay] ===AnalyzeAsset 中未发现 Bugly 未配置跳过加载"}},
        StartCase{"OtherChannelWithoutRealNameCheck", "Galaxy", false, false, kFull, nullptr, std::nullopt, "bg-1",
                  {}, {"渠道 [Galaxy] ===AnalyzeAsset 中未发现 [友盟] 未配置跳过加载"}},
        StartCase{"OtherChannelAfterTheCheckReportsTheChannelName", "Galaxy", true, false, kFull, nullptr, "Galaxy",
                  "bg-1", {}, {"渠道 [Galaxy] ===AnalyzeAsset 中未发现 [友盟] 未配置跳过加载"}},
        StartCase{"NoAssetOnlyTalkingDataWarns", "Galaxy", true, false, nullptr, nullptr, std::nullopt, std::nullopt,
                  {}, {"渠道 [Galaxy] ===AnalyzeAsset 中未发现 TalkingData 未配置跳过加载"}},
        StartCase{"ConfiguredUmengOnlyAlerts", "GooglePlay", false, false,
                  R"({"BuglyAppID":"bg-1","TalkingDataAppId":"td-1","UmengAppKey":"um"})", nullptr, "C_GooglePlay",
                  "bg-1", {kUmengAlert}, {}},
        StartCase{"ConfiguredBeaconOnlyAlerts", "GooglePlay", false, false, kFull, R"({"AppKey":"bk"})",
                  "C_GooglePlay", "bg-1", {kBeaconAlert}, {kUmengGp}},
        StartCase{"UnconfiguredBeaconWarns", "GooglePlay", false, false, kFull, "{}", "C_GooglePlay", "bg-1", {},
                  {kUmengGp, "渠道 [GooglePlay] ===未发现 [腾讯灯塔统计] 未配置跳过加载"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsStart, TheOtherChannelIsReportedAsOther) {
    // Tools maps Galaxy to a general name, yet the table expects TalkingData to receive "Galaxy"
    // itself. This pins down that the two differ, so the Galaxy row cannot pass merely because
    // they are the same.
    Channel("Galaxy");
    EXPECT_EQ(K_SDK::Tools::GetChannelStr(), "C_Other") << "precondition of the Galaxy rows";
}

TEST_F(AnalyticsStart, BeaconTakesTheAppVersion) {
    // No channel is set here, so the GooglePlay path relies on the fixture's default channel.
    Asset("KSDK/Android/GooglePlay/BeaconAsset", R"({"Version":"old"})");
    BeaconAction::Init();
    ASSERT_NE(BeaconAsset::GetConfig(), nullptr);
    EXPECT_EQ(BeaconAsset::GetConfig()->Version, K_SDK::Tools::GetAppVersion());
    // Guards the check above: were the app version itself "old", equality would not show that Init
    // replaced the value.
    EXPECT_NE(BeaconAsset::GetConfig()->Version, "old");
}

TEST_F(AnalyticsStart, TalkingDataStartsOncePerRunAndAMissingIdIsNotRetried) {
    Asset("KSDK/Android/GooglePlay/AnalyzeAsset", kFull);
    TalkingDataInit::Init();
    // The second call must leave the running service alone; the start count below stays at one.
    TalkingDataInit::Init();
    EXPECT_EQ(AnalyticsSdk::Get().startCalls(), 1);
}

TEST_F(AnalyticsStart, AMissingIdIsNotRetriedAfterTheRealNameCheck) {
    Channel("Galaxy");
    engine::PlayerPrefs::SetString("AuthenticationSuc", "1");
    // No asset exists yet, so this attempt fails with one warning and uses up the only try of the
    // run.
    AnalyzeInit::Init();
    // The id appears later in the run; the start after a passed check does not try again.
    Asset("KSDK/Android/Galaxy/AnalyzeAsset", kFull);
    // A missing asset is looked up again on the next request, so a stale configuration is not what
    // keeps the service off; the start itself remembers its attempt. The warning count of one
    // shows that this call does not report the missing id again.
    TalkingDataInit::Init();
    EXPECT_FALSE(AnalyticsSdk::Get().started());
    EXPECT_EQ(Warnings("渠道 [Galaxy] ===AnalyzeAsset 中未发现 TalkingData 未配置跳过加载"), 1u);
}

TEST_F(AnalyticsStart, TheBuiltInGooglePlayAssetStartsBothOutsideDeveloperBuilds) {
    // A developer build would leave the crash reporter off, and no asset is written because the
    // built-in one is under test.
    Build(false);
    AnalyzeInit::Init();
    EXPECT_TRUE(AnalyticsSdk::Get().started());
    EXPECT_EQ(AnalyticsSdk::Get().channel(), "C_GooglePlay");
    EXPECT_TRUE(CrashReporter::Get().started());
    EXPECT_TRUE(native().alerts().empty());
}

struct PathCase {
    engine::RuntimePlatform platform;
    const char* analyze;  // nullptr: none
    const char* beacon;
};

TEST_F(AnalyticsStart, ConfigurationPathsByPlatform) {
    Channel("GooglePlay");
    // The layouts differ by platform. On iOS the analytics path has the channel but no platform
    // folder, while the Beacon path has the platform folder but no channel. Android and WebGL use
    // both parts, and Linux has no path.
    const std::vector<PathCase> cases = {
        {engine::RuntimePlatform::Android, "KSDK/Android/GooglePlay/AnalyzeAsset", "KSDK/Android/GooglePlay/BeaconAsset"},
        {engine::RuntimePlatform::IPhonePlayer, "KSDK/GooglePlay/AnalyzeAsset", "KSDK/IOS/BeaconAsset"},
        {engine::RuntimePlatform::WebGLPlayer, "KSDK/WebGL/GooglePlay/AnalyzeAsset", "KSDK/WebGL/GooglePlay/BeaconAsset"},
        {engine::RuntimePlatform::LinuxPlayer, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Paths are worked out from the current platform on each call, so the loop can switch
        // platforms without a reset.
        engine::Application::SetPlatform(c.platform);
        auto analyze = AnalyzeAsset::ConfigPath();
        auto beacon = BeaconAsset::ConfigPath();
        // Turns an absent path into the same word on both sides, so that absent matches only
        // absent.
        EXPECT_EQ(analyze.value_or("none"), c.analyze ? c.analyze : "none");
        EXPECT_EQ(beacon.value_or("none"), c.beacon ? c.beacon : "none");
    }
}

TEST_F(AnalyticsStart, AFoundAssetIsCachedAMissingOneIsLookedForAgain) {
    Channel("Galaxy");
    // The first lookups find nothing, and that result must not be kept, or the assets written next
    // would go unseen.
    EXPECT_EQ(AnalyzeAsset::GetConfig(), nullptr);
    EXPECT_EQ(BeaconAsset::GetConfig(), nullptr);
    Asset("KSDK/Android/Galaxy/AnalyzeAsset", kFull);
    Asset("KSDK/Android/Galaxy/BeaconAsset", R"({"ChannelID":"7"})");
    ASSERT_NE(AnalyzeAsset::GetConfig(), nullptr);
    ASSERT_NE(BeaconAsset::GetConfig(), nullptr);
    // Written after the asset was found, so the cached "td-1" has to survive it.
    Asset("KSDK/Android/Galaxy/AnalyzeAsset", R"({"TalkingDataAppId":"changed"})");
    EXPECT_EQ(AnalyzeAsset::GetConfig()->TalkingDataAppId, "td-1");
    EXPECT_EQ(BeaconAsset::GetConfig()->ChannelID, "7");
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u) << "a missing asset is silent";
}

struct AttributionCase {
    const char* name;
    const char* asset;
    std::vector<std::string> alerts;  // GDT's check first, then the attribution service's
};

void PrintTo(const AttributionCase& c, std::ostream* os) { *os << c.asset; }

class AttributionChecks : public AnalyticsStart, public ::testing::WithParamInterface<AttributionCase> {};

// Init order decides alert order: GDT runs first, so its message comes first when both services
// are configured.
TEST_P(AttributionChecks, AlertOnlyWhenAnIdIsConfigured) {
    Asset("KSDK/Android/GooglePlay/AnalyzeAsset", GetParam().asset);
    GDTActionTrackAdapter::Init();
    BDTrackAdapter::Init();
    EXPECT_EQ(AlertMessages(), GetParam().alerts);
}

// One filled field is enough to raise a service's alert, and each service raises at most one. In
// the last row each service has a different kind of field set, and both still alert.
INSTANTIATE_TEST_SUITE_P(Cases, AttributionChecks,
                         ::testing::Values(AttributionCase{"NoIds", "{}", {}},
                                           AttributionCase{"GdtAppId", R"({"GDTActionAppID":"g"})", {kGdtAlert}},
                                           AttributionCase{"GdtSecretKey", R"({"GDTActionSecretKey":"k"})",
                                                           {kGdtAlert}},
                                           AttributionCase{"BdAppId", R"({"BDActionAppID":"b"})", {kBdAlert}},
                                           AttributionCase{"BdAppName", R"({"BDActionAppName":"n"})", {kBdAlert}},
                                           AttributionCase{"GdtAndBd",
                                                           R"({"GDTActionAppID":"g","BDActionAppName":"n"})",
                                                           {kGdtAlert, kBdAlert}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Must stay a text that no other log line contains, because the tests below search the whole log
// for it.
const std::string kSecret = "s3cret-gdt-key-93";

TEST_F(AnalyticsStart, TheSecretKeyIsNeverLogged) {
    Build(false);
    // The other ids are included so that the services really start and write their usual log
    // lines, which are then searched too.
    Asset("KSDK/Android/GooglePlay/AnalyzeAsset",
          R"({"BuglyAppID":"bg-1","TalkingDataAppId":"td-1","GDTActionSecretKey":")" + kSecret + R"("})");
    AnalyzeInit::Init();
    GDTActionTrackAdapter::Init();
    // The alert proves that the key was read from the asset; without it the search below could
    // pass on a configuration that was not loaded.
    ASSERT_EQ(AlertMessages(), std::vector<std::string>{kGdtAlert});
    for (auto& line : log().lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
}

TEST_F(AnalyticsStart, ADamagedAssetCountsAsNoneAndItsTextIsNotQuoted) {
    // Rules out the developer build as the reason why the crash reporter stays off.
    Build(false);
    // A raw line break inside the key: the parser's own message would quote the key up to it.
    Asset("KSDK/Android/GooglePlay/AnalyzeAsset", R"({"GDTActionSecretKey":")" + kSecret + "\n\"}");
    AnalyzeInit::Init();
    // The damaged override counts as no configuration, and the built-in GooglePlay asset does not
    // step in for it, so neither service starts.
    EXPECT_EQ(AnalyzeAsset::GetConfig(), nullptr);
    EXPECT_FALSE(AnalyticsSdk::Get().started());
    EXPECT_FALSE(CrashReporter::Get().started());
    // The warning names the resource path alone, which is enough to find the damaged asset without
    // showing its content.
    EXPECT_TRUE(log().Contains("configuration resource KSDK/Android/GooglePlay/AnalyzeAsset is damaged; ignored",
                               LogLevel::Warning));
    for (auto& line : log().lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
}

}  // namespace
