/*
 * Checks the date helpers of K_SDK::Tools at chosen moments and in chosen time zones. Each test
 * first calls StartAt, which sets the zone, the stored offset and the device clock before the
 * server-time clock starts; the helpers then read that clock. The day-boundary cases run as a
 * parameter table, while formatting, day counts and the install day have tests of their own. Zone
 * texts follow POSIX, where the sign is reversed: CST-8 is eight hours ahead of UTC and EST5 is
 * five behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "foundation/time/GetServerTime.h"
#include "services/sdk/Tools.h"
#include "tests/foundation/time/ServerTimeFixture.h"
#include "tests/support/CasePrinter.h"

using engine::PlayerPrefs;
using K_SDK::GetServerTime;
using K_SDK::Tools;

namespace {

using testing_support::operator<<;

class TimeHelpers : public testing_support::ServerTimeWorld {
protected:
    // Starts the clock at `now` in `zone`, with an optional stored offset.
    void StartAt(int64_t now, const char* zone, std::optional<int> storedOffset = std::nullopt) {
        // Zone, offset and device time must all be in place before DataStandardTime starts the
        // clock. Without a storedOffset the preference is left untouched.
        SetZone(zone);
        if (storedOffset) PlayerPrefs::SetInt("utcOffset", *storedOffset);
        SetDevice(now);
        GetServerTime::DataStandardTime();
        // Confirms the start before the tests build on it. A failure here leaves only this helper,
        // not the calling test.
        ASSERT_EQ(Tools::GetNowTimeStamp(), now);
    }
};

struct DayCase {
    const char* name;
    const char* zone;
    std::optional<int> stored;
    int64_t now;
    int64_t nextMonday;
    int64_t next24WithOffset;
    int64_t next24WithoutOffset;
};
// The case printer finds this by argument-dependent lookup and adds it after the case name, so a
// failed case shows its zone and moment.
void CaseDetail(const DayCase& c, std::ostream& os) { os << "zone " << c.zone << ", now " << c.now; }

class DayBoundaries : public TimeHelpers, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayBoundaries, NextMondayAndNextMidnight) {
    const auto& c = GetParam();
    StartAt(c.now, c.zone, c.stored);
    // On a Monday the answer is a full week ahead, not the current day. In the kept-offset case
    // the date at +8 is 1 January, and midnight of 8 January at -5 is 05:00 UTC, which is
    // 1704690000.
    EXPECT_EQ(Tools::GetNextWeekMondayTime(), c.nextMonday);
    // The expected value lies one second after midnight: from 10:00 UTC on 1 January it is
    // 1704153600 plus 1.
    EXPECT_EQ(Tools::GetNow24TimeStamp(true), c.next24WithOffset);
    EXPECT_EQ(Tools::GetNow24TimeStamp(false), c.next24WithoutOffset);
    // This is the time left until that same moment, 50401 seconds in the first case.
    EXPECT_EQ(Tools::GetNow24OverTimeStamp(), c.next24WithOffset - c.now);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayBoundaries,
    ::testing::Values(
        // 2024-01-01 is a Monday: the next Monday is a week on.
        DayCase{"mondayUtc", "UTC0", std::nullopt, 1704103200, 1704672000, 1704153601, 1704153601},
        DayCase{"sundayUtc", "UTC0", std::nullopt, 1704621600, 1704672000, 1704672001, 1704672001},
        DayCase{"saturdayUtc", "UTC0", std::nullopt, 1704535200, 1704672000, 1704585601, 1704585601},
        DayCase{"wednesdayUtc", "UTC0", std::nullopt, 1704283200, 1704672000, 1704326401, 1704326401},
        // Sunday 20:00 UTC is Monday 04:00 at +8: the offset date decides.
        DayCase{"sundayUtcMondayEast", "CST-8", std::nullopt, 1704657600, 1705248000, 1704729601, 1704643201},
        // A kept +8 offset on a device at -5: the date is +8's, midnight is read at -5.
        DayCase{"keptOffsetAfterMove", "EST5", 28800, 1704103200, 1704690000, 1704171601, 1704171601}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeHelpers, FormattedTimesUseTheStoredOffset) {
    StartAt(1704657600, "CST-8");
    // The number is a shift in seconds from now, not a timestamp. Now is 20:00 UTC on 7 January,
    // which is 04:00 the next day at +8.
    EXPECT_EQ(Tools::GetStringTime(0), "2024-01-08 04:00:00");
    EXPECT_EQ(Tools::GetStringTime(61), "2024-01-08 04:01:01");
    // A literal and a std::string must both be taken as a format for the current time.
    EXPECT_EQ(Tools::GetStringTime("yyyyMMddHHmmss"), "20240108040000");
    EXPECT_EQ(Tools::GetStringTime(std::string("dd/MM/yyyy")), "08/01/2024");
}

TEST_F(TimeHelpers, DayCountsAndConversions) {
    StartAt(1704657600, "CST-8");
    // 1704657600 divided by 86400 is 19729.8. Adding the eight hours crosses midnight and gives
    // day 19730.
    EXPECT_EQ(Tools::GetTotalDay(false), 19729);
    EXPECT_EQ(Tools::GetTotalDay(true), 19730);
    EXPECT_EQ(Tools::GetDayFormTimeStamp(2 * 86400 + 1), 2);
    // The sign is dropped and the part day cut off, so minus three days and five seconds counts as
    // 3.
    EXPECT_EQ(Tools::GetDayFormTimeStamp(-3 * 86400 - 5), 3);

    DateTime local = Tools::GetDateTime(0, true);
    EXPECT_EQ(Tools::FormatDateTime(local, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 08:00:00");
    // Turning the local date back gives 0 again, so the two conversions agree on the zone.
    EXPECT_EQ(Tools::GetTimeStamp(local), 0);
    // The error is announced before the call that logs it. A timestamp of 2 to the 50th seconds
    // lies millions of years ahead, and the helper then falls back to the epoch.
    ExpectError("时间戳转本地时间错误");
    DateTime outOfRange = Tools::GetDateTime(int64_t(1) << 50, false);
    EXPECT_EQ(Tools::FormatDateTime(outOfRange, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
    EXPECT_EQ(Tools::FormatDateTime(Tools::GetDateTime(4102444800, false), "yyyy-MM-dd"), "2100-01-01");
}

// The first call stores the current local day number and returns 0; later calls subtract the
// stored day and must not overwrite it.
TEST_F(TimeHelpers, InstallDayIsStoredOnceThenCounted) {
    StartAt(1704657600, "CST-8");
    EXPECT_EQ(Tools::InstallDay(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("vexaInstallDay", 0), 19730);
    PassRealTime(3 * 86400);
    EXPECT_EQ(Tools::InstallDay(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("vexaInstallDay", 0), 19730);
    // A later agreement counts from the stored day as well.
    GetServerTime::SetGetTime(1704657600 + 10 * 86400);
    EXPECT_EQ(Tools::InstallDay(), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("vexaInstallDay", 0), 19730);
}

}  // namespace
