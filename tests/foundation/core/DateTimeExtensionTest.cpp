/*
 * Checks conversions between Unix timestamps and dates, including the limits of the date range and
 * text input. Results for local dates depend on the process time zone, so the fixture sets TZ to
 * Shanghai before each test and puts the old value back afterwards; tests may switch zones through
 * SetZone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "foundation/core/DateTimeExtension.h"
#include "tests/foundation/KestrelWorld.h"

namespace {

// Runs each test in a fixed device zone, restored afterwards.
class DateTimeExtensionTest : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        // The value is copied into a string before SetZone, because setenv may invalidate the
        // pointer from getenv.
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        SetZone("Asia/Shanghai");
    }
    void TearDown() override {
        // An absent TZ is not the same as an empty one, so it is removed again instead of being
        // set to nothing.
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        KestrelWorld::TearDown();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // The parts must form a real date, since the result is dereferenced without a check.
    static DateTime Date(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind kind) {
        return *DateTime::FromParts(y, mo, d, h, mi, s, ms, kind);
    }

private:
    std::optional<std::string> m_oldTz;
};

TEST_F(DateTimeExtensionTest, ToTimestampCutsTowardsZeroAndReadsZonelessDatesAsLocal) {
    const DateTime utc = Date(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc);
    EXPECT_EQ(DateTimeExtension::ToTimestamp(utc), 1);
    EXPECT_EQ(DateTimeExtension::ToTimestamp(utc, true), 1999);
    // Shanghai is eight hours ahead of UTC.
    EXPECT_EQ(DateTimeExtension::ToTimestamp(Date(1970, 1, 1, 8, 0, 1, 0, DateTimeKind::Unspecified)), 1);
    // 08:00 in Shanghai is midnight UTC.
    EXPECT_EQ(DateTimeExtension::ToTimestamp(Date(2024, 2, 29, 8, 0, 0, 0, DateTimeKind::Local)), 1709164800);
    // Half a second before 1970 is -500 ms, so dates before the epoch give negative values.
    EXPECT_EQ(DateTimeExtension::ToTimestamp(Date(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc), true), -500);
    SetZone("UTC");
    // The same clock reading in UTC lies 8 * 3600 = 28800 seconds later, so the zone must be read
    // at the time of the call.
    EXPECT_EQ(DateTimeExtension::ToTimestamp(Date(2024, 2, 29, 8, 0, 0, 0, DateTimeKind::Local)), 1709193600);
}

TEST_F(DateTimeExtensionTest, ToDateTimeGivesTheUtcDateOrItsLocalReading) {
    auto utc = DateTimeExtension::ToDateTime(int64_t{1709164800});
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(*utc, Date(2024, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc));
    auto local = DateTimeExtension::ToDateTime(int64_t{1709164800}, true);
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, Date(2024, 2, 29, 8, 0, 0, 0, DateTimeKind::Local));
    // The last flag makes the number milliseconds: 1999 is second 1 and millisecond 999.
    auto ms = DateTimeExtension::ToDateTime(int64_t{1999}, false, true);
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->Second(), 1);
    EXPECT_EQ(ms->Millisecond(), 999);
    // The local reading must keep its kind, or turning it back would be eight hours off.
    EXPECT_EQ(DateTimeExtension::ToTimestamp(*DateTimeExtension::ToDateTime(int64_t{1709164800}, true)), 1709164800);
}

TEST_F(DateTimeExtensionTest, TimestampsOutsideTheDatesLogAndGiveNull) {
    ExpectError("时间戳转本地时间错误:");
    // One second before the start of year 1, the earliest date.
    EXPECT_FALSE(DateTimeExtension::ToDateTime(int64_t{-62135596801}));
    EXPECT_TRUE(log().Contains("时间戳转本地时间错误:-62135596801", engine::LogLevel::Error));
    // One second after the end of year 9999; the value one lower is still accepted below.
    EXPECT_FALSE(DateTimeExtension::ToDateTime(int64_t{253402300800}));
    EXPECT_FALSE(DateTimeExtension::ToDateTime(INT64_MAX, false, true)) << "no wrap-around into range";
    EXPECT_TRUE(DateTimeExtension::ToDateTime(int64_t{253402300799}));
}

TEST_F(DateTimeExtensionTest, TextTimestampsThatAreNoNumberGiveNullSilently) {
    EXPECT_FALSE(DateTimeExtension::ToDateTime("12ab", false, false));
    EXPECT_FALSE(DateTimeExtension::ToDateTime("", false, false));
    auto parsed = DateTimeExtension::ToDateTime("86400", false, false);
    ASSERT_TRUE(parsed);
    // 86400 seconds is exactly one day, so the date is 2 January 1970.
    EXPECT_EQ(parsed->Day(), 2);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(DateTimeExtensionTest, ImpossibleDatesAreRefused) {
    // 2023 is no leap year, April has 30 days and years start at 1. The last line shows that 29
    // February passes in a leap year.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
}

}  // namespace
