/*
 * Checks the NTP client on three levels: time conversion and reply checking on hand-made values,
 * single queries against a responder on the loopback interface, and whole passes driven by game
 * frames. The fixture's responder plays a good, silent, late or forging server, and Configure
 * points the time settings at its port before a pass starts. A pass delivers its results through
 * the main-thread queue, so those tests step the player until the wall-clock wait ends and then
 * look at the counters, the log and the table of answers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/NTPTimeClient.h"
#include "foundation/time/ServerTimeUtil.h"
#include "services/sdk/Tools.h"
#include "tests/foundation/time/ServerTimeFixture.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/LoopbackNtpResponder.h"
#include "tests/support/RealTimeSteps.h"

using K_SDK::NTPTimeClient;
using testing_support::LoopbackNtpResponder;

namespace {

using testing_support::operator<<;

TEST(NtpTimes, SecondsSince1900BecomeRoundedUnixSecondsAcrossTheEras) {
    struct Case {
        uint32_t seconds, fraction;
        int64_t unix;
    };
    // NTP counts from 1900 and Unix from 1970, 2208988800 s later. The sum, 3908988800, is still
    // below 2^32, so the unsigned addition does not wrap.
    const uint32_t t = 1700000000u + 2208988800u;
    // The seconds field wraps at 2^32, so a small value must be read as era 1: 0 seconds stands
    // for 4294967296 - 2208988800 = 2085978496, and its half-second fraction rounds that up to
    // 2085978497. The value 2208988800 must still be read as era 0, which puts the switch between
    // the eras somewhere between 61505152 and 2208988800.
    for (const Case& c : {Case{t, 0, 1700000000},
                          Case{t, 0x7fffffffu, 1700000000},    // just under half a second
                          Case{t, 0x80000000u, 1700000001},    // half a second rounds up
                          Case{t, 0xffffffffu, 1700000001},
                          Case{0xffffffffu, 0, 2085978495},    // the last second of era 0 (2036-02-07)
                          Case{0, 0x80000000u, 2085978497},    // era 1 begins
                          Case{61505152u, 0, 2147483648},      // 2038-01-19 03:14:08, past 32-bit Unix time
                          Case{2208988800u, 0, 0}})
        EXPECT_EQ(NTPTimeClient::ToUnix(c.seconds, c.fraction), c.unix) << c.seconds << "/" << c.fraction;
}

// Builds the smallest reply that passes the checks: the header bytes, the echoed nonce and the
// transmit time. The remaining bytes stay zero, so a check on another field would need a value set
// here too.
NTPTimeClient::Packet GoodReply(uint64_t nonce, int64_t unix) {
    NTPTimeClient::Packet p{};
    // Leap indicator 0, version 3 and mode 4 (server) pack into 0x1C.
    p[0] = (0 << 6) | (3 << 3) | 4;
    p[1] = 2;
    uint64_t stamp = LoopbackNtpResponder::ToNtp(unix, 0);
    // NTP fields are big-endian: i = 0 shifts by 56 and stores the top byte first. Bytes 24 to 31
    // are the origin time, where a server returns what the client sent, and bytes 40 to 47 are the
    // transmit time.
    for (int i = 0; i < 8; ++i) {
        p[24 + i] = static_cast<uint8_t>(nonce >> (56 - 8 * i));
        p[40 + i] = static_cast<uint8_t>(stamp >> (56 - 8 * i));
    }
    return p;
}

TEST(NtpReplies, AreCheckedBeforeUse) {
    const uint64_t nonce = 0x0123456789abcdefULL;
    struct Case {
        const char* name;
        void (*mutate)(NTPTimeClient::Packet&);
        size_t length;
        std::optional<int64_t> time;
    };
    // Each case spoils one thing in an otherwise good reply, so a refusal can be traced to one
    // check. For example, clientMode turns 0x1C into 0x1B, unsynchronised sets both leap bits, and
    // otherOrigin flips the lowest bit of the echoed nonce, 0xef to 0xee. The short case leaves
    // the bytes alone and only passes a length of 47.
    for (const Case& c : {Case{"good", [](NTPTimeClient::Packet&) {}, 48, 1700000000},
                          Case{"short", [](NTPTimeClient::Packet&) {}, 47, std::nullopt},
                          Case{"clientMode", [](NTPTimeClient::Packet& p) { p[0] = (p[0] & ~7) | 3; }, 48, std::nullopt},
                          Case{"kissOfDeath", [](NTPTimeClient::Packet& p) { p[1] = 0; }, 48, std::nullopt},
                          Case{"stratum16", [](NTPTimeClient::Packet& p) { p[1] = 16; }, 48, std::nullopt},
                          Case{"unsynchronised", [](NTPTimeClient::Packet& p) { p[0] |= 0xC0; }, 48, std::nullopt},
                          Case{"otherOrigin", [](NTPTimeClient::Packet& p) { p[31] ^= 1; }, 48, std::nullopt},
                          Case{"zeroTransmit", [](NTPTimeClient::Packet& p) { std::memset(p.data() + 40, 0, 8); }, 48,
                               std::nullopt}}) {
        auto packet = GoodReply(nonce, 1700000000);
        c.mutate(packet);
        EXPECT_EQ(NTPTimeClient::ReadReply(packet.data(), c.length, nonce), c.time) << c.name;
    }
}

class NtpQueries : public testing_support::ServerTimeWorld {
protected:
    // Replaces the whole setting, so members not named here go back to their defaults. Call it
    // before GetTimeAsync, with at least two hosts if the time is to be fixed, because one source
    // cannot agree with itself.
    void Configure(std::vector<std::string> hosts, int timeoutMs = 300) {
        K_SDK::TimeSourceSetting s;
        s.ntpUrl_en = std::move(hosts);
        s.ntpPort = responder.port();
        s.ntpReceiveTimeoutMs = timeoutMs;
        K_SDK::TimeSourceSetting::Set(s);
    }
    LoopbackNtpResponder responder;
};

TEST_F(NtpQueries, RequestIsA48BytePacketWithAFreshNonce) {
    auto first = NTPTimeClient::RequestNtp::GetTime("127.0.0.1", responder.port(), 1000);
    auto second = NTPTimeClient::RequestNtp::GetTime("localhost", responder.port(), 1000);
    EXPECT_EQ(first.time, 1700000000);
    EXPECT_EQ(second.time, 1700000000);
    auto seen = responder.Requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& p : seen) {
        // 0x1B is leap indicator 0, version 3 and mode 3, a client's request.
        EXPECT_EQ(p[0], 0x1B);
        // Only the first byte and the transmit field at 40 to 47 may be filled; the latter carries
        // the nonce that the reply must echo.
        for (int i = 1; i < 40; ++i) EXPECT_EQ(p[i], 0) << i;
    }
    // With the same nonce in both requests, a reply to the first would also fit the second.
    EXPECT_NE(std::memcmp(seen[0].data() + 40, seen[1].data() + 40, 8), 0);
}

TEST_F(NtpQueries, FailuresAreReportedAsText) {
    struct Case {
        LoopbackNtpResponder::Mode mode;
        const char* error;
    };
    // The delay of 400 ms is well over the 150 ms timeout below, so the Late reply misses its
    // query.
    responder.SetDelay(std::chrono::milliseconds(400));
    // A forged, zero-time or short packet ends in the same text as silence: the query drops it and
    // goes on waiting until the timeout, so a bad packet cannot cut short the wait for a real one.
    for (const Case& c : {Case{LoopbackNtpResponder::Mode::Silent, "receive timed out"},
                          Case{LoopbackNtpResponder::Mode::Late, "receive timed out"},
                          Case{LoopbackNtpResponder::Mode::Spoofed, "receive timed out"},
                          Case{LoopbackNtpResponder::Mode::ZeroTime, "receive timed out"},
                          Case{LoopbackNtpResponder::Mode::Short, "receive timed out"}}) {
        responder.SetMode(c.mode);
        auto outcome = NTPTimeClient::RequestNtp::GetTime("127.0.0.1", responder.port(), 150);
        EXPECT_EQ(outcome.time, 0);
        EXPECT_EQ(outcome.error, c.error);
    }
    auto unresolved = NTPTimeClient::RequestNtp::GetTime("", responder.port(), 150);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(unresolved.error.rfind("cannot resolve host", 0), 0u) << unresolved.error;
}

TEST_F(NtpQueries, PassReportsEveryQueryAndLogsEach) {
    responder.SetTime(1700000100);
    responder.SetMode(LoopbackNtpResponder::Mode::Silent);
    Configure({"127.0.0.1", "localhost"});
    NTPTimeClient::GetTimeAsync();
    // A failed query counts as a callback too, so two silent hosts still bring the count to 2 and
    // finish the pass.
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [] { return NTPTimeClient::cbCount() == 2; }));
    EXPECT_TRUE(log().Contains("====NTPServer:[127.0.0.1], receive timed out", engine::LogLevel::Info));
    EXPECT_TRUE(log().Contains("====NTPServer:[localhost], receive timed out", engine::LogLevel::Info));
    EXPECT_TRUE(K_SDK::ServerTimeUtil::timeDic().empty());
    // The next pass comes 1 s of game time later.
    responder.SetMode(LoopbackNtpResponder::Mode::Good);
    EXPECT_EQ(NTPTimeClient::passCount(), 1);
    // At 60 frames a second, 30 frames are half the pause and must not start a pass; 31 more make
    // 61 frames, just past it.
    Step(30);
    EXPECT_EQ(NTPTimeClient::passCount(), 1);
    Step(31);
    EXPECT_EQ(NTPTimeClient::passCount(), 2);
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [] { return K_SDK::GetServerTime::IsGetServerTime(); }));
    EXPECT_TRUE(log().Contains("===NTPServer:[127.0.0.1], NTPTime:[1700000100]", engine::LogLevel::Info));
    // The clock goes on from the agreed time while the test waits on the wall clock.
    EXPECT_GE(K_SDK::Tools::GetNowTimeStamp(), 1700000100);
    // The agreed time keeps running during the wall-clock wait, so up to two seconds of drift are
    // allowed.
    EXPECT_LE(K_SDK::Tools::GetNowTimeStamp(), 1700000102);
}

// Offline, passes back off: 1 s, then 2 s, then 4 s between them, never once a second for ever.
TEST_F(NtpQueries, FailingPassesBackOff) {
    responder.SetMode(LoopbackNtpResponder::Mode::Silent);
    Configure({"127.0.0.1"}, 100);
    NTPTimeClient::GetTimeAsync();
    // The pause is counted from the end of a pass and doubles: 60, 120 and 240 frames for 1, 2 and
    // 4 s.
    for (int pass = 1, pauseFrames = 60; pass <= 3; ++pass, pauseFrames *= 2) {
        // One host gives one callback a pass. The count has to start again with each pass, or this
        // wait would be over at once in the second round.
        ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [] { return NTPTimeClient::cbCount() == 1; }));
        EXPECT_EQ(NTPTimeClient::passCount(), pass);
        // The two steps straddle the end of the pause: after 58 of 60 frames nothing may have
        // started, after 62 the next pass must have.
        Step(pauseFrames - 2);
        EXPECT_EQ(NTPTimeClient::passCount(), pass) << "pass " << pass << " waits " << pauseFrames << " frames";
        Step(4);
        EXPECT_EQ(NTPTimeClient::passCount(), pass + 1);
    }
}

struct ForgeryCase {
    const char* name;
    LoopbackNtpResponder::Mode mode;
    bool fixes;
};
void CaseDetail(const ForgeryCase& c, std::ostream& os) { os << (c.fixes ? "fixes the time" : "ignored"); }

class NtpForgeries : public NtpQueries, public ::testing::WithParamInterface<ForgeryCase> {};

TEST_P(NtpForgeries, BadRepliesNeverFixTheTime) {
    const auto& c = GetParam();
    responder.SetMode(c.mode);
    responder.SetTime(1700000200);
    // Two hosts are needed so that the good case can reach agreement; the bad cases then fail
    // because of their replies and not for want of a second source.
    Configure({"127.0.0.1", "localhost"}, 150);
    NTPTimeClient::GetTimeAsync();
    // Stops at a fix or at the end of the second pass, so a forgery gets a retry as well. The
    // result of the wait is not used, because the checks below decide.
    testing_support::StepUntilWallClock(player(), [] {
        return K_SDK::GetServerTime::IsGetServerTime() || (NTPTimeClient::passCount() >= 2 && NTPTimeClient::cbCount() == 2);
    });
    EXPECT_EQ(K_SDK::GetServerTime::IsGetServerTime(), c.fixes);
    // A refused reply must not even enter the table, where it could later agree with another
    // answer.
    EXPECT_EQ(K_SDK::ServerTimeUtil::timeDic().empty(), !c.fixes);
}

INSTANTIATE_TEST_SUITE_P(Cases, NtpForgeries,
                         ::testing::Values(ForgeryCase{"good", LoopbackNtpResponder::Mode::Good, true},
                                           ForgeryCase{"spoofed", LoopbackNtpResponder::Mode::Spoofed, false},
                                           ForgeryCase{"zeroTime", LoopbackNtpResponder::Mode::ZeroTime, false},
                                           ForgeryCase{"kissOfDeath", LoopbackNtpResponder::Mode::KissOfDeath, false},
                                           ForgeryCase{"wrongMode", LoopbackNtpResponder::Mode::WrongMode, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NtpQueries, ResultsOfAnEndedRunAreDropped) {
    responder.SetMode(LoopbackNtpResponder::Mode::Late);
    // The delay of 100 ms is below the 1000 ms timeout, so the reply arrives in time and would
    // count if its run were still alive.
    responder.SetDelay(std::chrono::milliseconds(100));
    Configure({"127.0.0.1"}, 1000);
    NTPTimeClient::GetTimeAsync();
    NTPTimeClient::ResetForTests();  // joins the thread; its queued result belongs to the old run
    // Runs whatever the joined thread queued. Draining before the reset would deliver the result
    // to its own run and test nothing.
    engine::MainThreadQueue::Drain();
    EXPECT_TRUE(K_SDK::ServerTimeUtil::timeDic().empty());
    EXPECT_EQ(NTPTimeClient::cbCount(), 0);
}

}  // namespace
