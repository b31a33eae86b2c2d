// The real-name harnesses against the loopback gateway.
#include <gtest/gtest.h>

#include "devtools/harness/AuthenticationTest.h"
#include "devtools/harness/HarnessData.h"
#include "services/sdk/Tools.h"
#include "tests/services/auth/AuthWorld.h"

using Kestrel::Authentication::AuthenticationTest;
using Kestrel::Authentication::AuthenticationTest2;
using testing_support::FakeRealNameGateway;

namespace {

// Two gateways take part, gateway and testGateway; which of them recorded a request shows where
// the harness sent it.
class AuthHarness : public testing_support::AuthWorld {};

TEST_F(AuthHarness, TestCasesReachTheTestPathsWithTheirCode) {
    auto asset = AssetJson();
    // Set before the first call, so the test cases below already run with the test asset.
    asset["isTest"] = true;
    UseAsset(asset);
    testGateway.AddTestCode("abc123");
    AuthenticationTest::testcase01("abc123");
    // Either text ends the wait, so a refusal is reported at once by the next check and not after
    // a timeout.
    ASSERT_TRUE(WaitWall([&] { return LogHas("认证成功") || LogHas("errcode"); }));
    EXPECT_TRUE(LogHas("认证成功"));
    auto seen = testGateway.Requests("/test/authentication/check/abc123");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].problems, std::vector<std::string>{});
    // The other gateway must stay untouched: in test mode no request may reach it.
    EXPECT_TRUE(gateway.Requests().empty());
    AuthenticationTest::testcase04("abc123");
    // Requests() without a path counts the whole record: one from testcase01 and one from
    // testcase04 make 2, and back() is the later one.
    ASSERT_TRUE(WaitWall([&] { return testGateway.Requests().size() == 2; }));
    EXPECT_NE(testGateway.Requests().back().target.find("abc123"), std::string::npos);
}

TEST_F(AuthHarness, FixedIdentityUsesTheMd5OfItsIdNumber) {
    const HarnessData& data = HarnessData::Get();
    // With an empty id number the hash comparison below would prove nothing.
    ASSERT_FALSE(data.fixedIdNumber.empty());
    EXPECT_EQ(AuthenticationTest2::Ai(), K_SDK::Tools::md5(data.fixedIdNumber));
    AuthenticationTest2::GetIdCard();
    ASSERT_TRUE(WaitWall([&] { return !gateway.Requests(FakeRealNameGateway::kCheck).empty(); }));
    EXPECT_EQ(gateway.Requests(FakeRealNameGateway::kCheck).at(0).problems, std::vector<std::string>{});
    ASSERT_TRUE(WaitWall([&] { return LogHas("认证成功"); }));
    // Sent only once the check has been logged as passed, so the query follows a finished check.
    AuthenticationTest2::QueryIdCard();
    ASSERT_TRUE(WaitWall([&] { return LogHas("查询成功"); }));
}

// The harness never reads past its data: a missing identity is a warning, not a crash.
TEST_F(AuthHarness, MissingHarnessDataIsAWarning) {
    // An empty JSON object holds neither identities nor player ids, so both lookups miss. The
    // warnings are checked without waiting: they must be logged during the calls themselves.
    engine::Resources::SetOverride("Dev/HarnessData", "{}");
    AuthenticationTest::testcase03("");
    AuthenticationTest::testcase06("");
    EXPECT_TRUE(log().Contains("no harness identity 3", engine::LogLevel::Warning));
    EXPECT_TRUE(log().Contains("no harness player id 3", engine::LogLevel::Warning));
}

}  // namespace
