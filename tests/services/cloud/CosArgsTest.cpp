/*
 * Checks the parts of the cloud-save code that give their answer without a request: object keys,
 * the credential body, time replies, progress lines, the archive size cap and the address rules.
 * The key test runs once for every row of its table inside the KestrelWorld fixture, and the rest
 * are plain tests that build what they need locally and share no state.
 */
#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include "services/cloud/COSPostData.h"
#include "services/cloud/CosArgs.h"
#include "services/cloud/CosSetting.h"
#include "services/cloud/CosTime.h"
#include "services/cloud/CosTransfer.h"
#include "services/cloud/CosZipUtil.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

struct PathCase {
    const char* name;
    const char* bucket;
    const char* project;
    CosArgs::Type type;
    const char* id;
    const char* key;  // with "<time>" for the crash-log time
};
void CaseDetail(const PathCase& c, std::ostream& os) { os << "key " << c.key; }

class CosObjectKeys : public testing_support::KestrelWorld, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CosObjectKeys, FollowTheAccessPathRules) {
    const auto& c = GetParam();
    CosArgsConfig config{"ap-chengdu", c.bucket, "", c.project, ""};
    CosArgs args(config, c.type);
    args.unionID = c.id;
    // An empty id still yields a key but also logs an error, which has to be announced before
    // ObjectKey runs. In the table emptyIdData is the row that takes this branch.
    if (!*c.id && c.type != CosArgs::Type::User) ExpectError("用户唯一标识为空");
    // The stamp put in for <time> is the one handed to ObjectKey below, so P/logdata<time>.zip is
    // compared as P/logdata20231114221320.zip. Rows without the mark pass through unchanged.
    std::string expected = std::regex_replace(std::string(c.key), std::regex("<time>"), "20231114221320");
    EXPECT_EQ(args.ObjectKey("20231114221320"), expected);
}

// Keys of the project other start with its name and a kind folder, pelmix keys start at the id,
// and user records have one form for both. An empty id drops the project and kind folders too,
// leaving /clouddata.zip.
INSTANTIATE_TEST_SUITE_P(
    Cases, CosObjectKeys,
    ::testing::Values(PathCase{"otherData", "mainland-1", "other", CosArgs::Type::Data, "P", "other/data/P/clouddata.zip"},
                      PathCase{"pelmixData", "pelmix-cn-1", "pelmix", CosArgs::Type::Data, "P", "P/clouddata.zip"},
                      PathCase{"otherCrashLog", "mainland-1", "other", CosArgs::Type::CrashLog, "P",
                               "other/crashlog/P/logdata<time>.zip"},
                      PathCase{"pelmixCrashLog", "pelmix-hk-1", "pelmix", CosArgs::Type::CrashLog, "P", "P/logdata<time>.zip"},
                      PathCase{"userOther", "mainland-1", "other", CosArgs::Type::User, "ID", "user/ID.txt"},
                      PathCase{"userPelmix", "pelmix-cn-1", "pelmix", CosArgs::Type::User, "ID", "user/ID.txt"},
                      PathCase{"emptyIdData", "mainland-1", "other", CosArgs::Type::Data, "", "/clouddata.zip"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(COSPostData, CredentialIsBase64OfEcbUnderTheSharedKey) {
    // Fixture from `printf 'w:1700000000:P' | openssl enc -aes-128-ecb -K <hex of 0123456789abcdef> | base64`.
    auto body = COSPostData::Make("get", "w", 1700000000, "P", "0123456789abcdef");
    ASSERT_TRUE(body);
    // The 14 bytes of w:1700000000:P are padded to one 16-byte AES block, which Base64 writes as
    // 24 characters.
    EXPECT_EQ(body->credential, "/5Piuo2VVV7Rp7noumunCe==");
    EXPECT_EQ(body->ToJson(), R"({"action":"get","credential":"/5Pyxb3OFG6Xt0anxprvRg=="})");
    EXPECT_EQ(COSPostData::AesDecrypt_ECB(body->credential, "0123456789abcdef"), "w:1700000000:P");
    // AES-128 needs a 16-byte key; with these 9 characters Make returns nothing instead of a body.
    EXPECT_FALSE(COSPostData::Make("put", "w", 1, "P", "short-key"));
}

TEST(CosTime, RepliesGiveTheirFirstTenDigits) {
    // Milliseconds become seconds by cutting the text after ten digits, not by dividing:
    // 1700000000123 gives 1700000000.
    EXPECT_EQ(CosTime::ParseStore("1700000000123"), 1700000000);
    EXPECT_EQ(CosTime::ParseStore("123"), std::nullopt);
    // Ten characters are there, but the sixth is no digit, so the whole reply is refused.
    EXPECT_EQ(CosTime::ParseStore("17000x0000123"), std::nullopt);
    // Eleven digits are cut the same way, and the field may be a JSON string or a bare number.
    EXPECT_EQ(CosTime::ParseMaker(R"({"time":"17000000001"})"), 1700000000);
    EXPECT_EQ(CosTime::ParseMaker(R"({"time":17000000001})"), 1700000000);
    EXPECT_EQ(CosTime::ParseMaker(R"({"time":"soon"})"), std::nullopt);
    EXPECT_EQ(CosTime::ParseMaker(R"({"now":"1700000000"})"), std::nullopt);
    EXPECT_EQ(CosTime::ParseMaker("not json"), std::nullopt);
}

TEST(CosTransfer, ProgressLinesFollowTheirTwoDecimalFormat) {
    // Zeros that carry nothing are dropped on both sides of the point: 12.50 prints as 12.5, 0.25
    // as .25 and 0 as no digits at all. 99.9999 rounds up to 100, and an empty total counts as
    // whole, which avoids dividing by zero.
    const std::vector<std::tuple<uint64_t, uint64_t, std::string>> cases = {
        {100, 100, "progress = 100%"}, {1, 2, "progress = 50%"},     {1, 8, "progress = 12.5%"},
        {1, 3, "progress = 33.33%"},   {2, 3, "progress = 66.67%"},  {1, 400, "progress = .25%"},
        {0, 10, "progress = %"},       {0, 0, "progress = 100%"},    {999999, 1000000, "progress = 100%"},
    };
    for (const auto& [complete, total, line] : cases) EXPECT_EQ(ProgressLine(complete, total), line) << complete << "/" << total;
}

TEST(CosZipUtil, ArchiveSizeCapIsInclusive) {
    EXPECT_TRUE(CosZipUtil::SizeAccepted(1024000));
    EXPECT_FALSE(CosZipUtil::SizeAccepted(1024001));
}

TEST(CosSetting, StoreAddressTakesPlainBucketAndRegionNamesOnly) {
    CosSetting s;
    s.objectStoreUrl = "https://{bucket}.cos.{region}.example";
    EXPECT_EQ(s.StoreBase("b-1", "ap-chengdu"), "https://b-1.cos.ap-chengdu.example");
    EXPECT_EQ(s.StoreBase("evil.example/x", "ap-chengdu"), "");
    s.objectStoreUrl = "http://127.0.0.1:1/store/{bucket}";
    EXPECT_EQ(s.StoreBase("b", "r"), "");
    s.allowPlainHttp = true;
    EXPECT_EQ(s.StoreBase("b", "r"), "http://127.0.0.1:1/store/b");
}

// Plain http, even when a test configuration allows it, reaches only this machine.
TEST(CosSetting, PlainHttpOnlyToLoopbackHosts) {
    CosSetting s;
    s.allowPlainHttp = true;
    // The host has to match as a whole: 127.0.0.1.keys.example merely begins like a loopback
    // address and is refused. Loopback does not help another scheme such as ftp.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://keys.example/cos/tmpkey", true},
        {"http://127.0.0.1:8080/cos/tmpkey", true},
        {"http://localhost/cos/tmpkey", true},
        {"http://[::1]:9/cos/tmpkey", true},
        {"http://keys.example/cos/tmpkey", false},
        {"http://127.0.0.1.keys.example/cos/tmpkey", false},
        {"http://localhost.keys.example/", false},
        {"ftp://127.0.0.1/", false},
    };
    for (const auto& [url, usable] : cases) EXPECT_EQ(s.Usable(url), usable ? url : "") << url;
    // Without the switch even a loopback host needs https.
    s.allowPlainHttp = false;
    EXPECT_EQ(s.Usable("http://127.0.0.1:8080/cos/tmpkey"), "");
}

}  // namespace
