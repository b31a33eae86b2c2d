/*
 * Checks how answers from several time sources become one trusted time: two different sources must
 * lie less than 100 s apart when both are taken at the same moment. The table of cases feeds
 * answers through AddTime, letting real time pass between some of them, and then compares the
 * trusted time with the expected one or expects none. A last test shows that the answers are
 * closed once the time is fixed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/time/GetServerTime.h"
#include "foundation/time/ServerTimeUtil.h"
#include "services/sdk/Tools.h"
#include "tests/foundation/time/ServerTimeFixture.h"
#include "tests/support/CasePrinter.h"

using K_SDK::GetServerTime;
using K_SDK::ServerTimeUtil;

namespace {

using testing_support::operator<<;

struct Answer {
    double after;  // real seconds passed before it arrives
    const char* source;
    int64_t time;
};

struct AgreementCase {
    const char* name;
    std::vector<Answer> answers;
    // Empty when no two sources agree and the time must stay unfixed.
    std::optional<int64_t> fixedNow;  // the trusted now right after the last answer
};
void CaseDetail(const AgreementCase& c, std::ostream& os) { os << c.answers.size() << " answers"; }

class Agreement : public testing_support::ServerTimeWorld, public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(Agreement, TwoDifferentSourcesWithin100SecondsFixTheTime) {
    const auto& c = GetParam();
    // Lets one frame sample the real time before the first answer is entered.
    Step(1);
    for (const Answer& a : c.answers) {
        if (a.after > 0) PassRealTime(a.after);
        ServerTimeUtil::AddTime(a.source, a.time);
    }
    EXPECT_EQ(GetServerTime::IsGetServerTime(), c.fixedNow.has_value());
    if (c.fixedNow) {
        EXPECT_EQ(K_SDK::Tools::GetNowTimeStamp(), *c.fixedNow);
    }
}

constexpr int64_t T = 1700000000;

// The limit is strict: 99 s apart agrees, 100 s does not, in either direction. The result is the
// earlier-entered answer of the agreeing pair and not a mean, and a source that answers again
// keeps its place, hence T + 20 in newAnswerReplacesTheOld. In staleReadingsDoNotAgree the first
// answer has grown to T + 200 by the time T arrives, so they are 200 s apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, Agreement,
    ::testing::Values(
        AgreementCase{"ninetyNineApart", {{0, "a", T}, {0, "b", T + 99}}, T},
        AgreementCase{"hundredApart", {{0, "a", T}, {0, "b", T + 100}}, std::nullopt},
        AgreementCase{"hundredBelow", {{0, "a", T}, {0, "b", T - 100}}, std::nullopt},
        AgreementCase{"onlyLaterTwoAgree", {{0, "a", T - 5000}, {0, "b", T}, {0, "c", T + 50}}, T},
        AgreementCase{"earliestEnteredWins", {{0, "b", T + 50}, {0, "a", T - 5000}, {0, "c", T}}, T + 50},
        AgreementCase{"sameSourceNeverAgreesWithItself", {{0, "a", T}, {0, "a", T}, {0, "a", T + 1}}, std::nullopt},
        AgreementCase{"newAnswerReplacesTheOld", {{0, "a", T - 500}, {0, "a", T + 20}, {0, "b", T}}, T + 20},
        AgreementCase{"replacedAnswerNoLongerCounts", {{0, "a", T}, {0, "a", T + 500}, {0, "b", T}}, std::nullopt},
        // Answers are compared as of now: 200 s later the right time is 200 s later.
        AgreementCase{"olderAnswerIsAdvanced", {{0, "a", T}, {200, "b", T + 200}}, T + 200},
        AgreementCase{"staleReadingsDoNotAgree", {{0, "a", T}, {200, "b", T}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Agreement, AnswersAfterTheFixAreIgnored) {
    Step(1);
    ServerTimeUtil::AddTime("a", T);
    ServerTimeUtil::AddTime("b", T + 1);
    ASSERT_TRUE(GetServerTime::IsGetServerTime());
    // This answer is far from the others, so if it were still accepted it would show in the table
    // or in the time.
    ServerTimeUtil::AddTime("c", T + 9000);
    auto table = ServerTimeUtil::timeDic();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].first, "a");
    EXPECT_EQ(table[1].first, "b");
    EXPECT_EQ(K_SDK::Tools::GetNowTimeStamp(), T);
    EXPECT_TRUE(log().Contains("==服务器时间:== 1700000000   [", engine::LogLevel::Info));
}

}  // namespace
