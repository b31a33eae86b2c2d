/*
 * Tests real-name authentication from its text and crypto helpers up to whole requests, along with
 * the settings download that can replace the credentials. The first groups mostly call the helpers
 * directly; the later ones send real HTTP to local fakes, which decrypt and check each request,
 * and step the player until replies reach Record(). The credentials and the test-mode flag are
 * static and shared by all requests, so a test assigns them or installs an asset before it sends.
 * Two kinds of time are kept apart: WaitWall and StepForWallClock give the sockets real time,
 * while SetStep and StepSeconds move the scaled time that the download's retry delay counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "foundation/core/Base64.h"
#include "foundation/time/GetServerTime.h"
#include "platform/native/AppUtils.h"
#include "services/auth/Authentication.h"
#include "services/auth/AuthenticationAsset.h"
#include "services/auth/AuthenticationCfg.h"
#include "services/sdk/Tools.h"
#include "tests/services/auth/AuthWorld.h"

using Kestrel::Authentication::Authentication;
using Kestrel::Authentication::AuthenticationAsset;
using Kestrel::Authentication::ResponseData;
using testing_support::FakeMakerServices;
using testing_support::FakeRealNameGateway;
using testing_support::ScriptedReply;
using Answer = FakeRealNameGateway::Answer;

namespace {

// Two characters but six bytes in UTF-8, so code that counts bytes where it should count
// characters gives a different result.
constexpr const char* kName = "张三";
// Has the 18 characters the guard asks for; the tests below drop or add one to be refused.
constexpr const char* kId = "110101199003074477";
// 32 characters; one more is refused by IsValidAi.
constexpr const char* kAi = "0123456789abcdef0123456789abcdef";

class AuthenticationTest : public testing_support::AuthWorld {
protected:
    // The returned action captures the fixture and appends to heard, so a test can check how often
    // it was called as well as what it was given.
    Authentication::CallAction Record() {
        return [this](const ResponseData& d) { heard.push_back(d); };
    }
    // Returns as soon as at least n replies are in. A test that needs exactly n has to check the
    // size afterwards.
    bool WaitHeard(size_t n = 1) { return WaitWall([&] { return heard.size() >= n; }); }
    // Settings rounds the client has seen fail: each ends with its second GET's warning, logged
    // just before the client schedules the next round.
    size_t FailedRounds() {
        // An odd count means that the second GET of the current round has not failed yet, and the
        // integer division leaves that round out: three warnings make one round.
        size_t n = 0;
        for (const auto& line : log().lines())
            n += line.text.find("get_authentication_setting.php") != std::string::npos &&
                 line.text.find("NetRequest IGet") != std::string::npos;
        return n / 2;
    }
    std::vector<ResponseData> heard;
};

// --- Signature, body and plaintexts, without a peer ---

struct SignCase {
    const char* kind;
    // The cases list the pairs in ascending order of their keys.
    Authentication::Entries entries;
    // Empty for the query, which is a GET and sends no body.
    std::string body;
    const char* digest;  // openssl dgst -sha256 of the same input
};

TEST_F(AuthenticationTest, SignIsSha256OfSecretPairsAndBody) {
    *Authentication::secretKey = testing_support::kTestKey;
    // The timestamps are fixed so that the digests can be constants.
    const std::string A = testing_support::kTestAppId, B = testing_support::kTestBizId, T = "1700000000123";
    const std::vector<SignCase> cases = {
        {"check", {{"appId", A}, {"bizId", B}, {"timestamps", T}}, R"({"data":"AAAA"})",
         "e5178292e9c556f6b6d66d001b91b1d862a2f248e84bec1cf83ec780887b0745"},
        {"report", {{"appId", A}, {"bizId", B}, {"timestamps", "1700000042123"}}, R"({"data":"BBBBCCCC"})",
         "f3ad7d7079c11fd159796d80ccc85bab4421e844c01d867cd5fa282fd9e84773"},
        {"query", {{"ai", kAi}, {"appId", A}, {"bizId", B}, {"timestamps", T}}, "",
         "0e008a59f961d5e53b538f514ee2d4a10c3a62416ac950b6dff1272c6b3afb1f"},
    };
    // sign() takes the secret from the static secretKey, which is why it is assigned first.
    for (const auto& c : cases) EXPECT_EQ(Authentication::sign(c.entries, c.body), c.digest) << c.kind;
    *Authentication::appID = A;
    *Authentication::bizId = B;
    // GetArgs2 takes the app and biz ids from the statics set just above. Matching the third
    // digest shows that it builds the same pairs as the hand-written query case.
    EXPECT_EQ(Authentication::sign(Authentication::GetArgs2(kAi, T), ""), cases[2].digest);
}

TEST_F(AuthenticationTest, BodyDecryptsWithAnIndependentAesGcm) {
    *Authentication::secretKey = testing_support::kTestKey;
    const std::string plain = Authentication::GetArgs(kName, kId, kAi);
    const std::string body = Authentication::BodyEncrypt(plain);
    auto doc = nlohmann::json::parse(body);
    // Compares the text and not the parsed JSON, so an extra member or a stray blank would fail.
    ASSERT_EQ(body, R"({"data":")" + doc["data"].get<std::string>() + R"("})");
    const std::string b64 = doc["data"];
    // An encoder that wraps its lines would put breaks into the value.
    EXPECT_EQ(b64.find('\n'), std::string::npos);
    auto packed = Kestrel::Core::Base64::Decode(b64);
    ASSERT_TRUE(packed);
    // GCM does not pad, so the cipher text is as long as the plaintext and the packed form is
    // exactly 28 bytes longer.
    EXPECT_EQ(packed->size(), 12 + plain.size() + 16);  // nonce | cipher text | tag

    std::string decrypted;
    ASSERT_TRUE(FakeRealNameGateway::DecryptBody(b64, testing_support::kTestKey, decrypted));
    EXPECT_EQ(decrypted, plain);

    // Flipping the lowest bit changes the byte whatever its value. GCM authenticates the nonce,
    // the cipher text and the tag, so a change in any of the three has to make decryption fail.
    for (size_t at : {size_t{0}, size_t{12}, packed->size() - 1}) {  // nonce, cipher text, tag
        std::string changed = *packed;
        changed[at] = static_cast<char>(changed[at] ^ 1);
        EXPECT_FALSE(FakeRealNameGateway::DecryptBody(Kestrel::Core::Base64::Encode(changed), testing_support::kTestKey,
                                                      decrypted))
            << at;
    }
    EXPECT_NE(Authentication::BodyEncrypt(plain), body);  // a fresh nonce each time
}

TEST_F(AuthenticationTest, PlaintextsHaveTheirMembersInOrder) {
    // Checked as text, because a comparison of parsed objects would not notice a different order
    // of members.
    EXPECT_EQ(Authentication::GetArgs(kName, kId, kAi),
              std::string(R"({"name":"张三","idNum":"110101199003074477","ai":")") + kAi + R"("})");

    // The device clock gives milliseconds and ot holds seconds, so 1700000123600 becomes
    // 1700000124.
    K_SDK::GetServerTime::SetDeviceClock([] { return int64_t{1700000123600}; });  // rounds up
    const std::string si = K_SDK::Tools::md5(std::string("kestrel") + kAi);
    *Authentication::isTest = false;
    EXPECT_EQ(Authentication::GetArgs3(kAi, "pi-1", 1),
              R"({"collections":[{"no":1,"si":")" + si + R"(","bt":1,"ot":1700000124,"ct":0,"pi":"pi-1"}]})");
    *Authentication::isTest = true;
    // Test mode changes ct from 0 to 2 and adds di in front of it. bt is simply the last argument,
    // 1 above and 0 here.
    EXPECT_EQ(Authentication::GetArgs3(kAi, "pi-1", 0),
              R"({"collections":[{"no":1,"si":")" + si +
                  R"(","bt":0,"ot":1700000124,"di":"d41d8cd98f00b204e9800998ecf8427e","ct":2,"pi":"pi-1"}]})");
}

struct ResultCase {
    // The reply text, followed by what GetResult must make of it; -1 marks a number that could not
    // be read or was not looked at.
    const char* text;
    int errcode;
    int status;
    const char* pi;
};

TEST_F(AuthenticationTest, ResultsAreReadAsTheServiceWritesThem) {
    // A non-zero errcode makes the result ignored: the 1001 row carries a status and a pi, yet
    // neither is taken. Numbers written as strings are accepted, and 99999999999, too large for 32
    // bits, becomes -1 instead of wrapping. An errcode of 0 without a usable result still leaves
    // status at -1, so a caller has to look at both.
    const std::vector<ResultCase> cases = {
        {R"({"errcode":0,"data":{"result":{"status":1,"pi":""}}})", 0, 1, ""},
        {R"({"errcode":0,"data":{"result":{"status":0,"pi":"tok"}}})", 0, 0, "tok"},
        {R"({"errcode":1001,"data":{"result":{"status":0,"pi":"tok"}}})", 1001, -1, ""},
        {"not json", -1, -1, ""},
        {R"([1,2])", -1, -1, ""},
        {R"({"errmsg":"no code"})", -1, -1, ""},
        {R"({"errcode":0,"data":{}})", 0, -1, ""},
        {R"({"errcode":0,"data":{"result":"x"}})", 0, -1, ""},
        {R"({"errcode":0,"data":{"result":{}}})", 0, -1, ""},
        {R"({"errcode":"0","data":{"result":{"status":"2","pi":"p"}}})", 0, 2, "p"},
        {R"({"errcode":99999999999,"data":{}})", -1, -1, ""},
    };
    for (const auto& c : cases) {
        ResponseData d = Authentication::GetResult(c.text);
        EXPECT_EQ(d.errcode, c.errcode) << c.text;
        EXPECT_EQ(d.status, c.status) << c.text;
        EXPECT_EQ(d.pi, c.pi) << c.text;
        // errmsg receives the whole reply text, not the errmsg member inside it, and does so for
        // unreadable replies too.
        EXPECT_EQ(d.errmsg, c.text);
    }
}

TEST_F(AuthenticationTest, MaskKeepsCodePoints) {
    // The second argument is the number of characters to keep, and each remaining one becomes a
    // single star however many bytes it has.
    EXPECT_EQ(Authentication::Mask("张三", 1), "张*");
    EXPECT_EQ(Authentication::Mask("A", 1), "A");
    // Without a count four characters are kept, which leaves 18 - 4 = 14 stars.
    EXPECT_EQ(Authentication::Mask(kId), "1101**************");
    // A four-byte character counts as one. The literal is split because "\x80bc" would otherwise
    // be read as one long hex escape.
    EXPECT_EQ(Authentication::Mask("\xF0\x9F\x98\x80" "bc", 1), "\xF0\x9F\x98\x80**");
    EXPECT_TRUE(Authentication::IsValidAi(kAi));
    // The second and third hold characters that would break a query string, and the last has 33
    // characters.
    for (const char* bad : {"", "a b", "x&ai=1", "0123456789abcdef0123456789abcdef0"})
        EXPECT_FALSE(Authentication::IsValidAi(bad)) << bad;
}

// --- Local guard and configuration ---

TEST_F(AuthenticationTest, BadNameOrIdCallsBackOnceAndSendsNothing) {
    // The two shortened or lengthened ids have 17 and 19 characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", kId}, {kName, ""}, {kName, "11010119900307447"}, {kName, "1101011990030744771"}};
    for (const auto& [name, id] : cases) {
        heard.clear();
        Authentication::GetIdCard(name, id, kAi, Record(), "");
        // No waiting is needed, since the refusal calls back before GetIdCard returns.
        ASSERT_EQ(heard.size(), 1u) << name << "/" << id;
        EXPECT_EQ(heard[0].errcode, -2);
        EXPECT_EQ(heard[0].errmsg, "姓名或身份证号不正确");
    }
    // Leaves time for a request to arrive, so that the zero below means none was sent and not that
    // it was still on its way.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(gateway.Requests().size(), 0u);
    EXPECT_EQ(platform::AppUtils::Get().calls("showProgressDialog"), 0);
}

TEST_F(AuthenticationTest, NoConfigurationCallsBackWithItsOwnCode) {
    engine::Resources::RemoveOverride("AuthenticationAsset");
    AuthenticationAsset::ResetForTests();
    Authentication::GetIdCard(kName, kId, kAi, Record(), "");
    Authentication::QueryIdCard(kAi, Record(), "");
    Authentication::Loginout(kAi, "pi", 1, "");
    // Three calls give two answers, because Loginout takes no callback and can report the problem
    // only in the log.
    ASSERT_EQ(heard.size(), 2u);
    for (const auto& d : heard) {
        EXPECT_EQ(d.errcode, Authentication::kNoConfig);
        EXPECT_EQ(d.errmsg, "未发现实名认证配置文件");
    }
    EXPECT_TRUE(log().Contains("未发现实名认证配置文件", engine::LogLevel::Warning));
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(gateway.Requests().size(), 0u);
}

TEST_F(AuthenticationTest, InitConfigKeepsDownloadedCredentialsAndTestModeOverwrites) {
    ASSERT_TRUE(Authentication::InitConfig());
    EXPECT_EQ(*Authentication::appID, testing_support::kTestAppId);
    // Values from the settings download survive later requests.
    ASSERT_TRUE(AuthenticationAsset::Apply(
        FakeMakerServices::SettingsText("universal", testing_support::kTestAppId2, testing_support::kTestKey2,
                                        testing_support::kTestBizId2)));
    // A second InitConfig outside test mode must leave the downloaded key alone; going back to the
    // asset's values would undo the download with the next request.
    ASSERT_TRUE(Authentication::InitConfig());
    EXPECT_EQ(*Authentication::secretKey, testing_support::kTestKey2);
    EXPECT_FALSE(*Authentication::isTest);

    auto asset = AssetJson();
    asset["isTest"] = true;
    UseAsset(asset);
    *Authentication::secretKey = testing_support::kTestKey;
    // The key was set to another value just above, so finding kTestKey2 afterwards shows that test
    // mode does overwrite it.
    ASSERT_TRUE(Authentication::InitConfig());
    EXPECT_TRUE(*Authentication::isTest);
    EXPECT_EQ(*Authentication::secretKey, testing_support::kTestKey2);
    EXPECT_EQ(*Authentication::appID, testing_support::kTestAppId2);
    EXPECT_EQ(*Authentication::bizId, testing_support::kTestBizId2);
}

struct ApplyCase {
    const char* name;
    std::string text;
    // Both the expected return value of Apply and whether the credentials may change.
    bool applied;
};

TEST_F(AuthenticationTest, SettingsApplyOnlyAWellFormedUniversalItem) {
    using testing_support::kTestAppId2, testing_support::kTestKey2, testing_support::kTestBizId2;
    // Each refused row spoils a single thing, so each check has to be able to reject the item by
    // itself.
    const std::vector<ApplyCase> cases = {
        {"universal", FakeMakerServices::SettingsText("universal", kTestAppId2, kTestKey2, kTestBizId2), true},
        {"empty list", R"({"data":[]})", false},
        {"unreadable", "<html>", false},
        {"other name", FakeMakerServices::SettingsText("other", kTestAppId2, kTestKey2, kTestBizId2), false},
        {"short key", FakeMakerServices::SettingsText("universal", kTestAppId2, "abc", kTestBizId2), false},
        {"bad app id", FakeMakerServices::SettingsText("universal", "app", kTestKey2, kTestBizId2), false},
        {"bad biz id", FakeMakerServices::SettingsText("universal", kTestAppId2, kTestKey2, "12ab"), false},
    };
    for (const auto& c : cases) {
        *Authentication::appID = "old-app";
        *Authentication::secretKey = "old-key";
        *Authentication::bizId = "old-biz";
        EXPECT_EQ(AuthenticationAsset::Apply(c.text), c.applied) << c.name;
        // The three values change together or not at all: the row with the bad biz id has a good
        // key and app id, and those must stay old too.
        EXPECT_EQ(*Authentication::secretKey, c.applied ? kTestKey2 : "old-key") << c.name;
        EXPECT_EQ(*Authentication::appID, c.applied ? kTestAppId2 : "old-app") << c.name;
        EXPECT_EQ(*Authentication::bizId, c.applied ? kTestBizId2 : "old-biz") << c.name;
    }
}

TEST_F(AuthenticationTest, PlainHttpOnlyForLoopbackTestSettings) {
    AuthenticationAsset a;
    // Host() returns the address if it may be used and an empty string if not.
    EXPECT_EQ(a.Host("https://gw.example"), "https://gw.example");
    EXPECT_EQ(a.Host("http://127.0.0.1:8080"), "");
    // The flag opens plain HTTP for loopback hosts only; the last line of the test shows another
    // host still refused.
    a.allowPlainHttp = true;
    EXPECT_EQ(a.Host("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    EXPECT_EQ(a.Host("http://localhost"), "http://localhost");
    // This name merely begins like the loopback address, so the host has to be compared whole and
    // not by prefix.
    EXPECT_EQ(a.Host("http://127.0.0.1.evil.example"), "");
    EXPECT_EQ(a.Host("http://gw.example"), "");
}

// --- Against the fake gateway ---

TEST_F(AuthenticationTest, CheckSpeaksTheProtocolAndHandsBackTheToken) {
    gateway.Script(FakeRealNameGateway::kCheck, {Answer::Verified});
    Authentication::GetIdCard(kName, kId, kAi, Record(), "");
    ASSERT_TRUE(WaitHeard());
    auto seen = gateway.Requests(FakeRealNameGateway::kCheck);
    ASSERT_EQ(seen.size(), 1u);
    // problems lists what the fake objected to in the request. Comparing it with an empty list
    // makes a failure print the objections themselves.
    EXPECT_EQ(seen[0].problems, std::vector<std::string>{});
    EXPECT_EQ(seen[0].plaintext, Authentication::GetArgs(kName, kId, kAi));
    EXPECT_EQ(heard.at(0).errcode, 0);
    EXPECT_EQ(heard[0].status, 0);
    EXPECT_EQ(heard[0].pi, "1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u");
    EXPECT_EQ(platform::AppUtils::Get().calls("showProgressDialog"), 1);
    EXPECT_EQ(platform::AppUtils::Get().loadingTitle(), "");
    // The dialog is still up after the reply: the request opens it but leaves closing it to
    // others.
    EXPECT_EQ(platform::AppUtils::Get().calls("hideProgressDialog"), 0);
}

TEST_F(AuthenticationTest, QueryAndReportSpeakTheProtocol) {
    Authentication::QueryIdCard(kAi, Record(), "");
    Authentication::Loginout(kAi, "pi-9", 1, "");
    ASSERT_TRUE(WaitHeard());
    // A report has no callback, so its arrival at the gateway is the only thing to wait for.
    ASSERT_TRUE(WaitWall([&] { return gateway.Hits(FakeRealNameGateway::kReport) == 1; }));
    auto query = gateway.Requests(FakeRealNameGateway::kQuery).at(0);
    EXPECT_EQ(query.problems, std::vector<std::string>{});
    EXPECT_EQ(query.target, std::string(FakeRealNameGateway::kQuery) + "?ai=" + kAi);
    auto report = gateway.Requests(FakeRealNameGateway::kReport).at(0);
    EXPECT_EQ(report.problems, std::vector<std::string>{});
    auto plain = nlohmann::json::parse(report.plaintext);
    EXPECT_EQ(plain["collections"][0]["pi"], "pi-9");
    EXPECT_EQ(plain["collections"][0]["bt"], 1);
    // di belongs to test mode, which is off here.
    EXPECT_FALSE(plain["collections"][0].contains("di"));
}

struct ReplyCase {
    const char* name;
    Answer answer;
    int errcode;
    int status;
    bool hasPi;
};

TEST_F(AuthenticationTest, EachReplyReachesTheCaller) {
    // With errcode 0 the status tells the outcomes apart: 0 verified, 1 pending, 2 failed, and
    // only the first brings a pi. A malformed reply and a server error share the same codes and
    // differ only in errmsg.
    const std::vector<ReplyCase> cases = {
        {"verified", Answer::Verified, 0, 0, true}, {"pending", Answer::Pending, 0, 1, false},
        {"failed", Answer::Failed, 0, 2, false},    {"refused", Answer::Refused, 1001, -1, false},
        {"malformed", Answer::Malformed, -1, -1, false}, {"500", Answer::Error500, -1, -1, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that WaitHeard() waits for this reply and not for an earlier
        // one.
        heard.clear();
        gateway.Script(FakeRealNameGateway::kQuery, {c.answer});
        Authentication::QueryIdCard(kAi, Record(), "");
        ASSERT_TRUE(WaitHeard()) << c.name;
        ASSERT_EQ(heard.size(), 1u) << c.name;
        EXPECT_EQ(heard[0].errcode, c.errcode) << c.name;
        EXPECT_EQ(heard[0].status, c.status) << c.name;
        EXPECT_EQ(!heard[0].pi.empty(), c.hasPi) << c.name;
        // An HTTP failure gives a fixed message, while any reply that arrives with success is
        // handed on whole, even when it is malformed.
        if (c.answer == Answer::Error500)
            EXPECT_EQ(heard[0].errmsg, "实名认证接口 请求错误");
        else
            EXPECT_EQ(heard[0].errmsg, gateway.ReplyText(c.answer)) << c.name;
    }
}

TEST_F(AuthenticationTest, AReplyOverItsLimitIsAnHttpFailure) {
    // A plain scripted server stands in for the gateway here, as the test needs control over the
    // exact length of the reply.
    testing_support::LoopbackHttpServer padded;
    auto asset = AssetJson();
    asset["checkUrl"] = padded.Base();
    asset["queryUrl"] = padded.Base();
    UseAsset(asset);
    struct Case {
        const char* path;
        std::function<void()> send;
    };
    const Case cases[] = {
        {FakeRealNameGateway::kCheck, [&] { Authentication::GetIdCard(kName, kId, kAi, Record(), ""); }},
        {FakeRealNameGateway::kQuery, [&] { Authentication::QueryIdCard(kAi, Record(), ""); }},
    };
    for (const auto& c : cases)
        for (uint64_t size : {Authentication::kMaxReplyBytes, Authentication::kMaxReplyBytes + 1}) {
            SCOPED_TRACE(std::string(c.path) + " " + std::to_string(size));
            // Trailing blanks keep the reply valid JSON at any length.
            std::string body = R"({"errcode":0,"errmsg":"OK","data":{"result":{"status":0,"pi":"p1"}}})";
            // Pads the text with blanks up to the size; it would cut the JSON short if the limit
            // were ever smaller than the reply itself.
            body.resize(size, ' ');
            padded.Script(c.path, {ScriptedReply::Ok(body)});
            heard.clear();
            c.send();
            ASSERT_TRUE(WaitHeard());
            ASSERT_EQ(heard.size(), 1u);
            // A reply of exactly the limit is still taken. One byte more is reported like a failed
            // request, with no pi.
            bool taken = size <= Authentication::kMaxReplyBytes;
            EXPECT_EQ(heard[0].errcode, taken ? 0 : Authentication::kHttpError);
            EXPECT_EQ(heard[0].pi, taken ? "p1" : "");
            if (!taken) {
                EXPECT_EQ(heard[0].errmsg, "实名认证接口 请求错误");
            }
        }
}

TEST_F(AuthenticationTest, ASettingsReplyOverItsLimitChangesNothing) {
    *AuthenticationAsset::hasMediationSdk = false;
    // hasMediationSdk is cleared above because the download does not run while it is set.
    for (uint64_t size : {Authentication::kMaxReplyBytes, Authentication::kMaxReplyBytes + 1}) {
        SCOPED_TRACE(size);
        std::string body = FakeMakerServices::SettingsText("universal", testing_support::kTestAppId2,
                                                           testing_support::kTestKey2, testing_support::kTestBizId2);
        body.resize(size, ' ');
        maker.server.Script(FakeMakerServices::kSettings, {ScriptedReply::Ok(body)});
        *Authentication::secretKey = "old-key";
        // The server counts across both passes, so the second has to measure from here.
        size_t before = maker.server.Hits(FakeMakerServices::kSettings);
        AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
        if (size <= Authentication::kMaxReplyBytes) {
            // The download has no callback, so the changed key is the sign that it has finished.
            EXPECT_TRUE(WaitWall([&] { return *Authentication::secretKey == testing_support::kTestKey2; }));
        } else {
            // Both attempts of both requests of a round are refused.
            ASSERT_TRUE(WaitWall([&] { return maker.server.Hits(FakeMakerServices::kSettings) >= before + 4; }));
            EXPECT_EQ(*Authentication::secretKey, "old-key");
        }
    }
}

TEST_F(AuthenticationTest, ServerErrorIsRetriedOnceThenReported) {
    gateway.Script(FakeRealNameGateway::kCheck, {Answer::Error500});
    Authentication::GetIdCard(kName, kId, kAi, Record(), "");
    ASSERT_TRUE(WaitHeard());
    // Keeps stepping after the first answer, so that a third attempt or a second callback would
    // show up in the counts below.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(gateway.Hits(FakeRealNameGateway::kCheck), 2u);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].errcode, -1);
    EXPECT_EQ(heard[0].errmsg, "实名认证接口 请求错误");
    size_t warnings = 0;
    for (const auto& line : log().lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("IPost") != std::string::npos) ++warnings;
    // The warning is logged once for the request, not once for each of its two attempts.
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(LogHas("[实名认证]===实名认证接口 请求错误"));
}

// Selects which of the three requests a routing case sends.
enum class Call { Check, Query, Report };

struct RouteCase {
    const char* name;
    Call call;
    bool testMode;
    // Handed to the request as its last argument; an empty one asks for no test path.
    const char* code;
    // Tells which of the two fakes has to receive the request at path.
    bool onTestHost;
    std::string path;
};

TEST_F(AuthenticationTest, TestPathsNeedTestModeAndACode) {
    testGateway.AddTestCode("c7");
    // The test host is used only when test mode and a code come together; either one alone leads
    // to the production path.
    const std::vector<RouteCase> cases = {
        {"check, test mode and code", Call::Check, true, "c7", true, "/test/authentication/check/c7"},
        {"check, code without test mode", Call::Check, false, "c7", false, FakeRealNameGateway::kCheck},
        {"check, test mode without code", Call::Check, true, "", false, FakeRealNameGateway::kCheck},
        {"query, test mode and code", Call::Query, true, "c7", true, "/test/authentication/query/c7"},
        {"query, code without test mode", Call::Query, false, "c7", false, FakeRealNameGateway::kQuery},
        {"report, test mode and code", Call::Report, true, "c7", true, "/test/collection/loginout/c7"},
        {"report, test mode without code", Call::Report, true, "", false, FakeRealNameGateway::kReport},
    };
    for (const auto& c : cases) {
        auto asset = AssetJson();
        asset["isTest"] = c.testMode;
        // With test credentials on the production path, the production fake must expect them.
        FakeRealNameGateway production(c.testMode ? testing_support::kTestKey2 : testing_support::kTestKey,
                                       c.testMode ? testing_support::kTestAppId2 : testing_support::kTestAppId,
                                       c.testMode ? testing_support::kTestBizId2 : testing_support::kTestBizId);
        // No address is set for reports, so a report without a code reaches this fake through one
        // of these two.
        asset["checkUrl"] = production.Base();
        asset["queryUrl"] = production.Base();
        UseAsset(asset);
        heard.clear();
        auto& fake = c.onTestHost ? testGateway : production;
        switch (c.call) {
            case Call::Check: Authentication::GetIdCard(kName, kId, kAi, Record(), c.code); break;
            case Call::Query: Authentication::QueryIdCard(kAi, Record(), c.code); break;
            case Call::Report: Authentication::Loginout(kAi, "pi-9", 1, c.code); break;
        }
        // testGateway lives through all the cases, so waiting for exactly one hit relies on each
        // test path appearing once in the table.
        ASSERT_TRUE(WaitWall([&] { return fake.Hits(c.path) == 1; })) << c.name;
        auto seen = fake.Requests(c.path);
        EXPECT_EQ(seen[0].problems, std::vector<std::string>{}) << c.name;
        // A report gives the caller no answer, so there is nothing in heard to check for it.
        if (c.call != Call::Report) {
            ASSERT_TRUE(WaitHeard()) << c.name;
            EXPECT_EQ(heard[0].errcode, 0) << c.name;
        }
    }
}

// The "timestamps" header is the trusted time, whatever the device's clock says.
TEST_F(AuthenticationTest, HeadersCarryTheTrustedTime) {
    // The device is 100 million seconds ahead, far outside the tolerance below, so the two clocks
    // cannot be confused. As compile-time constants they can be used in the lambda without a
    // capture.
    constexpr int64_t kTrusted = 1700000000, kDevice = 1800000000;
    K_SDK::GetServerTime::SetDeviceClock([] { return kDevice * 1000; });
    K_SDK::GetServerTime::SetGetTime(kTrusted);
    Authentication::GetIdCard(kName, kId, kAi, Record(), "");
    Authentication::QueryIdCard(kAi, Record(), "");
    Authentication::Loginout(kAi, "pi-9", 1, "");
    // Two answers come from the check and the query; the report is awaited separately through its
    // hit count.
    ASSERT_TRUE(WaitHeard(2));
    ASSERT_TRUE(WaitWall([&] { return gateway.Hits(FakeRealNameGateway::kReport) == 1; }));
    for (const char* path : {FakeRealNameGateway::kCheck, FakeRealNameGateway::kQuery, FakeRealNameGateway::kReport}) {
        auto seen = gateway.Requests(path);
        ASSERT_EQ(seen.size(), 1u) << path;
        ASSERT_EQ(seen[0].timestamps.size(), 13u) << path;
        // Thirteen digits are milliseconds, and the first ten of them are the seconds. The five
        // seconds allowed below cover the running time of the test.
        int64_t sent = std::stoll(seen[0].timestamps.substr(0, 10));
        EXPECT_NEAR(static_cast<double>(sent), static_cast<double>(kTrusted), 5.0) << path << " sent " << seen[0].timestamps;
    }
}

TEST_F(AuthenticationTest, QueryRefusesAnAiUnfitForAnAddress) {
    // The ampersand would start a second parameter in the address. The refusal comes at once,
    // before anything is sent.
    Authentication::QueryIdCard("ab&ai=cd", Record(), "");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].errcode, Authentication::kInputError);
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(gateway.Requests().size(), 0u);
}

TEST_F(AuthenticationTest, NoLogLineHoldsASecretOrIdentityWhole) {
    // A distinctive token, so that finding it in the log could not be a coincidence.
    gateway.SetPi("pi0123456789abcdefTOKEN");
    Authentication::GetIdCard(kName, kId, kAi, Record(), "");
    ASSERT_TRUE(WaitHeard());
    Authentication::QueryIdCard(kAi, Record(), "");
    ASSERT_TRUE(WaitHeard(2));
    Authentication::Loginout(kAi, "pi0123456789abcdefTOKEN", 1, "");
    ASSERT_TRUE(WaitWall([&] { return gateway.Hits(FakeRealNameGateway::kReport) == 1; }));
    // Lets late log lines arrive before the log is searched.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    // The settings download logs item names and a fingerprint, never the key.
    *AuthenticationAsset::hasMediationSdk = false;
    maker.server.Script(FakeMakerServices::kSettings,
                        {ScriptedReply::Ok(FakeMakerServices::SettingsText("universal", testing_support::kTestAppId2,
                                                                           testing_support::kTestKey2,
                                                                           testing_support::kTestBizId2))});
    AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
    ASSERT_TRUE(WaitWall([&] { return *Authentication::secretKey == testing_support::kTestKey2; }));
    // These three lines prove that the logging in question did take place; without them the search
    // below would also pass on an empty log.
    EXPECT_TRUE(LogHas("==get_authentication_setting:universal(key "));
    EXPECT_TRUE(LogHas("Get:"));
    EXPECT_TRUE(LogHas("appId:"));

    // The values are searched for whole, so masked forms such as the first four digits of the id
    // remain allowed.
    const std::vector<std::string> secrets = {testing_support::kTestKey, testing_support::kTestKey2, kId, kName,
                                              "pi0123456789abcdefTOKEN", kAi};
    for (const auto& line : log().lines())
        for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// --- The settings download ---

TEST_F(AuthenticationTest, SettingsDownloadHonoursItsGuards) {
    maker.server.Script(FakeMakerServices::kSettings, {ScriptedReply::Ok("{}")});
    struct Guard {
        const char* name;
        std::function<void()> set;
    };
    // Each guard has to stop the download alone. The first row relies on the flag the loop sets;
    // the other two clear it, so that only the stored preference is left to hold the download
    // back.
    const std::vector<Guard> guards = {
        {"mediation sdk", [] {}},
        {"AuthenticationSuc", [] {
             *AuthenticationAsset::hasMediationSdk = false;
             engine::PlayerPrefs::SetString("AuthenticationSuc", "1");
         }},
        {"AuthenticationPi", [] {
             *AuthenticationAsset::hasMediationSdk = false;
             engine::PlayerPrefs::SetString("AuthenticationPi", "p");
         }},
    };
    for (const auto& g : guards) {
        // Otherwise the preference from the previous row would still block the download and hide a
        // guard that does not work.
        engine::PlayerPrefs::DeleteAll();
        *AuthenticationAsset::hasMediationSdk = true;
        g.set();
        AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
        testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
        // The count runs over all rows, so it has to stay at zero throughout.
        EXPECT_EQ(maker.server.Hits(FakeMakerServices::kSettings), 0u) << g.name;
    }
}

TEST_F(AuthenticationTest, SettingsDownloadBacksOffAfterFailedRounds) {
    *AuthenticationAsset::hasMediationSdk = false;
    maker.server.Script(FakeMakerServices::kSettings, {ScriptedReply::Status(500)});
    clock().SetStep(0);  // scaled time stands still while the sockets work
    AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
    // One round: two GETs, each retried once by the HTTP client.
    ASSERT_TRUE(WaitWall([&] { return FailedRounds() == 1; }));
    // Real time passes but scaled time does not, so a retry that ignored the delay would show up
    // as a fifth hit.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(150));
    EXPECT_EQ(maker.server.Hits(FakeMakerServices::kSettings), 4u);
    // The doubled value is for the retry after the pending one: the round that just failed is
    // waiting 3 seconds, and 6 comes next.
    EXPECT_EQ(AuthenticationAsset::NextRetryDelay(), 6.0);

    // Brackets each delay: for 3 seconds nothing may happen by 2.9, and a full round of four hits
    // must follow by 3.1.
    for (double wait : {3.0, 6.0}) {
        size_t before = maker.server.Hits(FakeMakerServices::kSettings);
        size_t rounds = FailedRounds();
        clock().SetStep(1.0 / 60);
        StepSeconds(wait - 0.1);
        // Stops the scaled clock again, so that the real-time wait below does not use up the rest
        // of the delay.
        clock().SetStep(0);
        testing_support::StepForWallClock(player(), std::chrono::milliseconds(150));
        EXPECT_EQ(maker.server.Hits(FakeMakerServices::kSettings), before) << wait;
        clock().SetStep(1.0 / 60);
        StepSeconds(0.2);
        clock().SetStep(0);
        ASSERT_TRUE(WaitWall([&] { return FailedRounds() == rounds + 1; })) << wait;
        EXPECT_EQ(maker.server.Hits(FakeMakerServices::kSettings), before + 4) << wait;
    }
    // Two more failed rounds have doubled it from 6 to 12 and then to 24, which leaves a delay of
    // 12 seconds running.
    EXPECT_EQ(AuthenticationAsset::NextRetryDelay(), 24.0);

    // Authenticated meanwhile: the next round stops at its guard.
    engine::PlayerPrefs::SetString("AuthenticationSuc", "1");
    size_t before = maker.server.Hits(FakeMakerServices::kSettings);
    clock().SetStep(1.0 / 60);
    // Passes the pending 12 seconds. Unchanged hits mean that the guards are checked again at each
    // round and not just when the download is first started.
    StepSeconds(12.5);
    clock().SetStep(0);
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(150));
    EXPECT_EQ(maker.server.Hits(FakeMakerServices::kSettings), before);
}

TEST_F(AuthenticationTest, BackOffIsCappedAtFiveMinutes) {
    *AuthenticationAsset::hasMediationSdk = false;
    maker.server.Script(FakeMakerServices::kSettings, {ScriptedReply::Status(500)});
    clock().SetStep(0);
    AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
    std::vector<double> delays;
    for (int round = 1; round <= 8; ++round) {
        ASSERT_TRUE(WaitWall([&] { return FailedRounds() == size_t(round); }));
        // Each round adds four hits, so the total also shows that no round ran twice.
        EXPECT_EQ(maker.server.Hits(FakeMakerServices::kSettings), size_t(4 * round));
        // The delay now running is the one recorded a round earlier, because NextRetryDelay is
        // already one step ahead; the first round has no record and uses the initial delay.
        double running = delays.empty() ? AuthenticationAsset::kFirstRetryDelay : delays.back();
        delays.push_back(AuthenticationAsset::NextRetryDelay());
        // The eighth value is the last one compared, so its delay need not be waited out.
        if (round == 8) break;
        // Quarter-second frames keep the long waits cheap: the longest one stepped here, 192.5
        // seconds, takes 770 frames.
        clock().SetStep(0.25);
        StepSeconds(running + 0.5);
        clock().SetStep(0);
    }
    // Doubling 192 would give 384, which the cap turns into 300, and the next value stays there.
    EXPECT_EQ(delays, (std::vector<double>{6, 12, 24, 48, 96, 192, 300, 300}));
}

}  // namespace
