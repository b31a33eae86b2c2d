/*
 * Checks a clock that starts from the device's time, runs on elapsed real time and is corrected
 * once two independent time sources agree. Start-up settles the zone offset and the base time; a
 * search then asks HTTP and NTP sources once the network is up. Local servers play those sources,
 * so each test decides what they answer. Settings, zone and device time have to be in place before
 * DataStandardTime is called, and tests that wait for replies keep stepping the player while
 * wall-clock time passes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/HttpTimeClient.h"
#include "foundation/time/NTPTimeClient.h"
#include "foundation/time/ServerTimeUtil.h"
#include "services/sdk/Tools.h"
#include "tests/foundation/time/ServerTimeFixture.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackNtpResponder.h"
#include "tests/support/RealTimeSteps.h"

using engine::PlayerPrefs;
using K_SDK::GetServerTime;
using K_SDK::TimeSourceKind;
using K_SDK::TimeSourceSetting;
using K_SDK::Tools;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackNtpResponder;
using testing_support::ScriptedReply;

namespace {

using testing_support::operator<<;

constexpr int64_t kDevice = 1704103200;  // 2024-01-01 10:00:00 UTC

// One start-up: the device zone, the offset saved earlier if there is one, the offset expected
// afterwards, and the end of the expected log line.
struct OffsetCase {
    const char* name;
    const char* zone;
    std::optional<int> stored;
    int offset;
    std::string logTail;
};
void CaseDetail(const OffsetCase& c, std::ostream& os) { os << "zone " << c.zone << ", offset " << c.offset; }

class StartOffset : public testing_support::ServerTimeWorld, public ::testing::WithParamInterface<OffsetCase> {};

// A saved offset above zero is kept even when the device now reports another zone. Zero, negative
// or missing ones are replaced by the device's offset.
TEST_P(StartOffset, PositiveStoredOffsetsStayOthersFollowTheDevice) {
    const auto& c = GetParam();
    SetZone(c.zone);
    if (c.stored) PlayerPrefs::SetInt("utcOffset", *c.stored);
    SetDevice(kDevice);
    GetServerTime::DataStandardTime();
    EXPECT_EQ(GetServerTime::UTC_Offset(), c.offset);
    // The chosen offset is also saved. The default of -999 would reveal that nothing was written.
    EXPECT_EQ(PlayerPrefs::GetInt("utcOffset", -999), c.offset);
    EXPECT_TRUE(log().Contains("==本地时间:== 1704103200   [" + c.logTail, engine::LogLevel::Info)) << c.logTail;
}

// POSIX zone strings count westward, so CST-8 lies 8 hours east of UTC: 8 * 3600 = 28800. Offsets
// are cut to whole hours toward zero: 5:30 east is 19800 s and becomes 18000, 3:30 west is -12600
// s and becomes -10800. The logged time of day still follows the device's zone with its minutes,
// hence 15:30 beside 5 hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartOffset,
    ::testing::Values(
        OffsetCase{"utcFresh", "UTC0", std::nullopt, 0, "2024-01-01 10:00:00] 时区:0 (0小时)"},
        OffsetCase{"eastFresh", "CST-8", std::nullopt, 28800, "2024-01-01 18:00:00] 时区:28800 (8小时)"},
        OffsetCase{"storedPositiveKeptAfterMove", "EST5", 28800, 28800, "2024-01-01 05:00:00] 时区:28800 (8小时)"},
        OffsetCase{"storedZeroRefreshed", "CST-8", 0, 28800, "2024-01-01 18:00:00] 时区:28800 (8小时)"},
        OffsetCase{"storedNegativeRefreshed", "CST-8", -18000, 28800, "2024-01-01 18:00:00] 时区:28800 (8小时)"},
        OffsetCase{"westFresh", "EST5", std::nullopt, -18000, "2024-01-01 05:00:00] 时区:-18000 (-5小时)"},
        OffsetCase{"halfHourEastDropsMinutes", "IST-5:30", std::nullopt, 18000, "2024-01-01 15:30:00] 时区:18000 (5小时)"},
        OffsetCase{"halfHourWestDropsMinutes", "NST3:30", std::nullopt, -10800, "2024-01-01 06:30:00] 时区:-10800 (-3小时)"}),
    [](const auto& info) { return std::string(info.param.name); });

class ServerClock : public testing_support::ServerTimeWorld {};

// After start-up the time depends on the base and on elapsed real time only, so changing the
// device's date can't move it.
TEST_F(ServerClock, NowIsTheBasePlusRealTimeNotTheDeviceDate) {
    SetZone("UTC0");
    Step(1);
    SetDevice(kDevice);
    GetServerTime::DataStandardTime();
    EXPECT_EQ(Tools::GetNowTimeStamp(), kDevice);
    // Only whole seconds count: 10.7 s moves the clock by 10.
    PassRealTime(10.7);
    EXPECT_EQ(Tools::GetNowTimeStamp(), kDevice + 10);
    EXPECT_EQ(Tools::GetServerTime(), kDevice + 10);
    // The argument is in hours: 2 * 3600 = 7200 s are added to the current time.
    EXPECT_EQ(Tools::GetAfterTime(2), kDevice + 10 + 7200);
    // A new device date changes nothing, nor does a second start-up.
    SetDevice(kDevice + 365 * 86400);
    GetServerTime::DataStandardTime();
    EXPECT_EQ(Tools::GetNowTimeStamp(), kDevice + 10);
    // NTPServerTime is the base, meaning the current time less the seconds since start.
    EXPECT_EQ(GetServerTime::NTPServerTime(), kDevice + 10 - GetServerTime::SecondsSinceStart());
    EXPECT_FALSE(Tools::IsGetServerTime());
}

// Halves round up: 1499 ms gives 1 s, 1500 ms gives 2 s.
TEST_F(ServerClock, DeviceTimeIsRoundedToTheNearestSecond) {
    for (auto [ms, seconds] : {std::pair<int64_t, int64_t>{1499, 1}, {1500, 2}, {1704103200999, 1704103201}}) {
        // The capture names its own copy because C++17 does not let a lambda capture a structured
        // binding directly.
        GetServerTime::SetDeviceClock([ms = ms] { return ms; });
        EXPECT_EQ(GetServerTime::LocalTime(), seconds) << ms;
    }
}

// Start-up creates the search's game object at once, but no request leaves before the network is
// there.
TEST_F(ServerClock, SearchWaitsForTheNetworkOnTheSdkObject) {
    LoopbackHttpServer server;
    // A 503 still counts as a hit, so the test can see the request without the answer setting the
    // time.
    server.Script("/play/log/timestamp", {ScriptedReply::Status(503)});
    TimeSourceSetting s;
    s.allowPlainHttp = true;
    s.source(TimeSourceKind::StoreLog).url = server.Base();
    TimeSourceSetting::Set(s);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    SetDevice(kDevice);
    GetServerTime::DataStandardTime();
    ASSERT_NE(engine::GameObject::Find("K_SDK"), nullptr);
    // Gives the search 100 ms of real time to send something it should not; meanwhile the clock
    // runs on the device's base.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(server.Hits(""), 0u);
    EXPECT_EQ(Tools::GetNowTimeStamp(), kDevice + GetServerTime::SecondsSinceStart());
    SetNetwork(true);
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return server.Hits("") >= 1; }));
    EXPECT_FALSE(GetServerTime::IsGetServerTime());
}

// The end-to-end searches: the device's date is a year ahead; the sources know better.
class ServerTimeSearch : public testing_support::ServerTimeWorld {
protected:
    static constexpr int64_t kTruth = 1704103200;
    // The year between the two, 31536000 s, makes it plain which clock a result came from.
    static constexpr int64_t kAhead = kTruth + 365 * 86400;

    // Prepares the settings every search shares. The base set-up runs first, and the URLs are left
    // to each test.
    void SetUp() override {
        ServerTimeWorld::SetUp();
        SetZone("CST-8");
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        setting.allowPlainHttp = true;
        setting.ntpPort = responder.port();
        // A short wait for replies keeps a silent NTP attempt from using up the test's time limit.
        setting.ntpReceiveTimeoutMs = 200;
        SetDevice(kAhead);
    }
    // Has to follow the test's own changes to setting, since it hands them over and starts the
    // search. The clock must still show the device's wrong date at this point.
    void Begin() {
        TimeSourceSetting::Set(setting);
        SetNetwork(true);
        GetServerTime::DataStandardTime();
        EXPECT_GE(Tools::GetNowTimeStamp(), kAhead);
    }
    // Steps the player until the time is fixed or the limit runs out, so that a failed search ends
    // the test instead of hanging it.
    bool WaitFixed(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return testing_support::StepUntilWallClock(player(), [] { return GetServerTime::IsGetServerTime(); }, limit);
    }

    TimeSourceSetting setting;
    LoopbackHttpServer storeLog, cdn;
    LoopbackNtpResponder responder;
};

TEST_F(ServerTimeSearch, TwoHttpSourcesAgree) {
    storeLog.Script("/play/log/timestamp", {ScriptedReply::Ok(std::to_string(kTruth))});
    // Appending three zeros makes this answer milliseconds, while the other source answers in
    // seconds. Both forms are understood, and a gap of 3 s counts as agreement.
    cdn.Script("/", {ScriptedReply::Ok(std::to_string(kTruth + 3) + "000")});
    setting.source(TimeSourceKind::StoreLog).url = storeLog.Base();
    setting.source(TimeSourceKind::Cdn).url = cdn.Base();
    Begin();
    ASSERT_TRUE(WaitFixed());
    // Elapsed seconds are added to the expected value because the clock keeps running. The result
    // follows the first source's kTruth, not the other's kTruth + 3. The day number adds the
    // zone's 28800 s before dividing by 86400, so it changes at local midnight.
    int64_t since = GetServerTime::SecondsSinceStart();
    EXPECT_EQ(Tools::GetNowTimeStamp(), kTruth + since);
    EXPECT_TRUE(log().Contains("==服务器时间:== " + std::to_string(kTruth + since) + "   [", engine::LogLevel::Info));
    // The install day is recorded at the first agreement, in local days.
    EXPECT_EQ(PlayerPrefs::GetInt("vexaInstallDay", 0), (kTruth + since + 28800) / 86400);
    // The chain stops: no source is asked again.
    size_t hits = storeLog.Hits("") + cdn.Hits("");
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(storeLog.Hits("") + cdn.Hits(""), hits);
}

TEST_F(ServerTimeSearch, AnHttpSourceAndAnNtpServerAgree) {
    storeLog.Script("/play/log/timestamp", {ScriptedReply::Ok(std::to_string(kTruth))});
    setting.source(TimeSourceKind::StoreLog).url = storeLog.Base();
    // 40 s apart is still close enough for the two kinds of source to confirm each other.
    responder.SetTime(kTruth + 40);
    setting.ntpUrl_en = {"127.0.0.1"};
    Begin();
    ASSERT_TRUE(WaitFixed());
    auto table = K_SDK::ServerTimeUtil::timeDic();
    ASSERT_EQ(table.size(), 2u);
    int64_t now = Tools::GetNowTimeStamp();
    // The fixed time equals the first entry of the table.
    EXPECT_TRUE(now == table[0].second) << now;
    // Either source may supply the time, so the base may lie anywhere from kTruth to kTruth + 40;
    // the lower bound below leaves one second for rounding.
    EXPECT_LE(now - GetServerTime::SecondsSinceStart(), kTruth + 40);
    EXPECT_GE(now - GetServerTime::SecondsSinceStart(), kTruth - 1);
}

// A single source, however often it repeats itself, confirms nothing, so the device's date stays
// in use.
TEST_F(ServerTimeSearch, OneSourceAloneNeverFixesTheTime) {
    storeLog.Script("/play/log/timestamp", {ScriptedReply::Ok(std::to_string(kTruth))});
    setting.source(TimeSourceKind::StoreLog).url = storeLog.Base();
    Begin();
    // Cycles of one source: asked again after each pause (1 s, then 2 s of game time).
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return storeLog.Hits("") >= 3; }));
    EXPECT_FALSE(GetServerTime::IsGetServerTime());
    EXPECT_GE(Tools::GetNowTimeStamp(), kAhead);
}

TEST_F(ServerTimeSearch, SpoofedNtpRepliesAndAnHttpSourceDoNotAgree) {
    storeLog.Script("/play/log/timestamp", {ScriptedReply::Ok(std::to_string(kTruth))});
    setting.source(TimeSourceKind::StoreLog).url = storeLog.Base();
    // The responder now sends replies that the NTP client has to reject. Both names lead to this
    // one responder, so without the rejection its answers could back up the HTTP source.
    responder.SetMode(LoopbackNtpResponder::Mode::Spoofed);
    responder.SetTime(kTruth);
    setting.ntpUrl_en = {"127.0.0.1", "localhost"};
    Begin();
    // Waits for two NTP passes, so the missing agreement isn't just a search that hasn't got that
    // far.
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [] { return K_SDK::NTPTimeClient::passCount() >= 2; }));
    EXPECT_FALSE(GetServerTime::IsGetServerTime());
    // The one entry left is the HTTP source's.
    EXPECT_EQ(K_SDK::ServerTimeUtil::timeDic().size(), 1u);
}

// With no URL and no NTP server set, the search has nothing to ask and the clock runs on from the
// device's date.
TEST_F(ServerTimeSearch, NoConfiguredSourcesLeaveTheDeviceClock) {
    Begin();
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_FALSE(GetServerTime::IsGetServerTime());
    EXPECT_TRUE(K_SDK::HttpTimeClient::sortUrls().empty());
    EXPECT_EQ(K_SDK::NTPTimeClient::passCount(), 0);
    EXPECT_EQ(Tools::GetNowTimeStamp(), kAhead + GetServerTime::SecondsSinceStart());
}

// The pinned zone must be the one the device already had.
TEST_F(ServerTimeSearch, PinningTheZoneKeepsLocalTimesAndAGivenZone) {
    // Breaks an instant into local year, day of the year, hour, minute and daylight-saving flag,
    // so two zones that differ only in summer time don't compare equal.
    auto localAt = [](time_t t) {
        tm out{};
        localtime_r(&t, &out);
        return std::make_tuple(out.tm_year, out.tm_yday, out.tm_hour, out.tm_min, out.tm_isdst);
    };
    // Without TZ the C library falls back to the system's own zone; tzset makes the change take
    // effect.
    unsetenv("TZ");
    tzset();
    // The epoch, a day in November 2023 and one in July 2024, so both halves of the year are
    // compared.
    const time_t instants[] = {0, 1700000000, 1720000000};
    std::vector<std::tuple<int, int, int, int, int>> before;
    for (time_t t : instants) before.push_back(localAt(t));
    engine::Application::PinLocalTimeZone();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    for (size_t i = 0; i < std::size(instants); ++i) EXPECT_EQ(localAt(instants[i]), before[i]) << instants[i];

    SetZone("CST-8");
    // A zone already given through TZ must stay as it is. At the epoch CST-8 shows 8 o'clock,
    // which is the hour at index 2 of the tuple.
    engine::Application::PinLocalTimeZone();
    EXPECT_STREQ(std::getenv("TZ"), "CST-8");
    EXPECT_EQ(std::get<2>(localAt(0)), 8);
}

}  // namespace
