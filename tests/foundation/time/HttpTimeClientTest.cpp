/*
 * Checks how server time is fetched over HTTP, from reading one reply body up to the order,
 * retries and pauses of a whole round of sources. The parameter table of bodies and the two plain
 * tests call parsers directly and need neither a server nor frames. The HttpTimeChain tests
 * install a TimeSourceSetting aimed at a loopback server, start a request and step the player,
 * then judge the client by what the server recorded or what time was stored. The base fixture's
 * SetUp empties the settings, so a chain test must install its own before it starts the client.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/HttpTimeClient.h"
#include "foundation/time/ServerTimeUtil.h"
#include "tests/foundation/time/ServerTimeFixture.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"

using K_SDK::HttpTimeClient;
using K_SDK::TimeSourceKind;
using K_SDK::TimeSourceSetting;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedReply;

namespace {

using testing_support::operator<<;

struct BodyCase {
    const char* name;
    TimeSourceKind kind;
    std::string body;
    // Unix seconds, with 0 for a body that holds no usable time. One case expects 2200000000,
    // above the 2147483647 that a signed 32-bit value can hold, so the type must stay 64 bits
    // wide.
    int64_t time;
};
void CaseDetail(const BodyCase& c, std::ostream& os) { os << "time " << c.time; }

class ReplyBodies : public ::testing::TestWithParam<BodyCase> {};

// Ten digits are the seconds in every format: 1700000000123 in milliseconds gives 1700000000,
// while the nine digits of 170000000 are too few and give 0.
TEST_P(ReplyBodies, GiveTheFirstTenDigitsOrNothing) {
    const auto& c = GetParam();
    EXPECT_EQ(HttpTimeClient::ReadTime(c.kind, c.body), c.time);
}

// Several failing bodies hold good digits in the wrong place, so a reader that merely searched for
// digits would not pass: an ecommerce "t" outside "data", a video time under another root, an
// endpoint array in place of an object. The external entity must stay unexpanded, which leaves its
// element without digits. GoogleTest needs the case names to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyBodies,
    ::testing::Values(
        BodyCase{"ecommerceText", TimeSourceKind::Ecommerce, R"({"api":"x","data":{"t":"1700000000123"}})", 1700000000},
        BodyCase{"ecommerceNumber", TimeSourceKind::Ecommerce, R"({"data":{"t":1700000001}})", 1700000001},
        BodyCase{"ecommerceNoData", TimeSourceKind::Ecommerce, R"({"t":"1700000000"})", 0},
        BodyCase{"ecommerceDataNotObject", TimeSourceKind::Ecommerce, R"({"data":"1700000000"})", 0},
        BodyCase{"videoXml", TimeSourceKind::Video, "<?xml version=\"1.0\"?><root><x>1</x><t>1700000002</t></root>", 1700000002},
        BodyCase{"videoXmlMilliseconds", TimeSourceKind::Video, "<root><t>1700000003999</t></root>", 1700000003},
        BodyCase{"videoNoRoot", TimeSourceKind::Video, "<top><t>1700000000</t></top>", 0},
        BodyCase{"videoNotXml", TimeSourceKind::Video, "1700000000", 0},
        BodyCase{"videoExternalEntityNotLoaded", TimeSourceKind::Video,
                 "<!DOCTYPE root [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><root><t>&x;</t></root>", 0},
        BodyCase{"retailMilliseconds", TimeSourceKind::Retail, R"({"currentTime":1700000004123})", 1700000004},
        BodyCase{"retailNotANumber", TimeSourceKind::Retail, R"({"currentTime":"17000000xx"})", 0},
        BodyCase{"retailMissing", TimeSourceKind::Retail, R"({"time":1700000000})", 0},
        BodyCase{"endpoint", TimeSourceKind::EndpointInt, R"({"time":1700000005})", 1700000005},
        BodyCase{"endpointTooShort", TimeSourceKind::EndpointCn, R"({"time":170000000})", 0},
        BodyCase{"endpointNotObject", TimeSourceKind::EndpointCn, "[1700000000]", 0},
        BodyCase{"storeLogText", TimeSourceKind::StoreLog, "1700000006\n", 1700000006},
        BodyCase{"storeLogAfter2038", TimeSourceKind::StoreLog, "2200000000", 2200000000},
        BodyCase{"storeLogEmpty", TimeSourceKind::StoreLog, "", 0},
        BodyCase{"cdnMilliseconds", TimeSourceKind::Cdn, "1700000007000", 1700000007},
        BodyCase{"cdnGarbage", TimeSourceKind::Cdn, "<html>captive portal</html>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeSourceMarkers, AreTestedInTheirFixedOrder) {
    TimeSourceSetting s;
    s.source(TimeSourceKind::Video) = {"https://v.example", "vid"};
    s.source(TimeSourceKind::Retail) = {"https://r.example", "ret"};
    s.source(TimeSourceKind::Ecommerce) = {"https://shop.example", "shop"};
    s.source(TimeSourceKind::EndpointCn) = {"https://cn.example", ""};
    s.source(TimeSourceKind::Cdn) = {"https://cdn.example", ""};
    s.source(TimeSourceKind::StoreLog) = {"http://plain.example", ""};  // plain http: not allowed
    struct Case {
        const char* url;
        std::optional<TimeSourceKind> kind;
    };
    for (const Case& c : {Case{"https://shop.example/vid", TimeSourceKind::Video},
                          Case{"https://shop.example/ret", TimeSourceKind::Retail},
                          Case{"https://shop.example/rest/api3.do", TimeSourceKind::Ecommerce},
                          Case{"https://cn.example/time_json.php", TimeSourceKind::EndpointCn},
                          Case{"https://cdn.example/", TimeSourceKind::Cdn},
                          Case{"https://notcdn.example/", std::nullopt},
                          Case{"http://plain.example/play/log/timestamp", std::nullopt},
                          Case{"https://other.example/", std::nullopt}})
        EXPECT_EQ(HttpTimeClient::KindOf(c.url, s), c.kind) << c.url;
}

// A source missing from the text keeps an empty URL and does not fail the parse, while a value of
// the wrong type or malformed JSON rejects the whole text.
TEST(TimeSourceSettings, ParseFromTheResourceForm) {
    auto parsed = TimeSourceSetting::Parse(R"({"http":{"cdn":{"url":"https://cdn.example"},"video":{"url":"https://v.example","marker":"v.example"}},
        "ntp_en":["a","b"],"ntp_cn":["c"],"ntpPort":1234,"ntpReceiveTimeoutMs":250})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->BaseUrl(TimeSourceKind::Cdn), "https://cdn.example");
    EXPECT_EQ(parsed->Marker(TimeSourceKind::Cdn), "//cdn.example/");
    EXPECT_EQ(parsed->Marker(TimeSourceKind::Video), "v.example");
    EXPECT_EQ(parsed->BaseUrl(TimeSourceKind::Retail), "");
    EXPECT_EQ(parsed->ntpUrl_en, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parsed->ntpPort, 1234);
    EXPECT_EQ(parsed->ntpReceiveTimeoutMs, 250);
    EXPECT_FALSE(TimeSourceSetting::Parse("{\"ntp_en\": 5}"));
    EXPECT_FALSE(TimeSourceSetting::Parse("{broken"));
}

// Every kind on one loopback server, told apart by a path prefix per kind.
class HttpTimeChain : public testing_support::ServerTimeWorld {
protected:
    // Gives source number k the base path "/k" plus that number, so that AskedKinds can turn a
    // recorded path back into its kind. Plain HTTP has to be allowed, or the loopback server's
    // address would be left out of the round.
    void ConfigureAll() {
        TimeSourceSetting s;
        s.allowPlainHttp = true;
        for (size_t k = 0; k < K_SDK::kTimeSourceKinds; ++k) s.http[k].url = server.Base() + "/k" + std::to_string(k);
        TimeSourceSetting::Set(s);
    }
    // The kinds in the order they were asked, a retry counted once.
    std::vector<TimeSourceKind> AskedKinds() {
        // Cuts each path at its second slash, so "/k6/..." becomes "/k6", and drops the second of
        // two equal neighbours. Requests to k6, k6, k5, k5 thus give the kinds 6 and 5.
        std::vector<TimeSourceKind> out;
        std::string last;
        for (const auto& r : server.Requests()) {
            std::string prefix = r.path.substr(0, r.path.find('/', 1));
            if (prefix == last) {
                // Forgetting the prefix after one repeat limits the merging to pairs: a third
                // request in a row to the same source counts as a new ask and shows up in the
                // result.
                last.clear();
                continue;
            }
            last = prefix;
            out.push_back(static_cast<TimeSourceKind>(std::stoi(prefix.substr(2))));
        }
        return out;
    }
    // GoogleTest builds a new fixture object for each test, so requests and hit counts start from
    // nothing every time.
    LoopbackHttpServer server;
};

struct OrderCase {
    const char* name;
    engine::SystemLanguage language;
    std::vector<TimeSourceKind> order;
};
void CaseDetail(const OrderCase& c, std::ostream& os) { os << c.order.size() << " sources"; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one HttpTimeChain already has.
class HttpTimeOrder : public HttpTimeChain, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HttpTimeOrder, SourcesAreAskedOneAtATimeInTheLanguagesOrder) {
    const auto& c = GetParam();
    engine::Application::SetSystemLanguage(c.language);
    ConfigureAll();
    HttpTimeClient::GetHttpTimeAsync();
    // Seven sources in English make 14 requests, six in Chinese 12. Waiting for fewer would
    // compare an order that is still incomplete.
    size_t expectedHits = 2 * c.order.size();  // every source fails (404) and is retried once
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return server.Hits("") >= expectedHits; }));
    EXPECT_EQ(AskedKinds(), c.order);
    std::vector<std::string> urls;
    for (TimeSourceKind k : c.order)
        urls.push_back(server.Base() + "/k" + std::to_string(static_cast<int>(k)) + K_SDK::TimeSourcePath(k));
    EXPECT_EQ(HttpTimeClient::sortUrls(), urls);
}

using K = TimeSourceKind;
// Both Chinese settings share one order, which has no StoreLog source at all; English begins with
// StoreLog and leaves EndpointCn to the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpTimeOrder,
    ::testing::Values(
        OrderCase{"chineseSimplified", engine::SystemLanguage::ChineseSimplified,
                  {K::Ecommerce, K::Video, K::Retail, K::EndpointCn, K::EndpointInt, K::Cdn}},
        OrderCase{"chineseTraditional", engine::SystemLanguage::ChineseTraditional,
                  {K::Ecommerce, K::Video, K::Retail, K::EndpointCn, K::EndpointInt, K::Cdn}},
        OrderCase{"english", engine::SystemLanguage::English,
                  {K::StoreLog, K::Cdn, K::EndpointInt, K::Ecommerce, K::Video, K::Retail, K::EndpointCn}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTimeChain, FailingSourcesArePausedAfterEachCycleLongerEachTime) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    TimeSourceSetting s;
    s.allowPlainHttp = true;
    s.source(K::StoreLog).url = server.Base() + "/a";
    s.source(K::Cdn).url = server.Base() + "/b";
    TimeSourceSetting::Set(s);
    // This request succeeds but its text holds no time, and such a source is not retried. A cycle
    // is therefore 3 requests: one to /a, and two to the unscripted /b, which fails and is tried
    // again.
    server.Script("/a/play/log/timestamp", {ScriptedReply::Ok("not a time")});
    HttpTimeClient::GetHttpTimeAsync();
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return server.Hits("") == 3; }));
    uint64_t cycleEnd = player().time().frameCount;
    // The first pause is 1 s of game time: 60 frames of 1/60 s.
    testing_support::StepUntilWallClock(player(), [&] { return player().time().frameCount >= cycleEnd + 50; });
    EXPECT_EQ(server.Hits(""), 3u);
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return server.Hits("") == 6; }));
    uint64_t secondCycleEnd = player().time().frameCount;
    // A lower bound is enough here: the frames spent waiting for replies come on top of the pause.
    EXPECT_GE(secondCycleEnd - cycleEnd, 60u);
    // Then 2 s.
    testing_support::StepUntilWallClock(player(), [&] { return player().time().frameCount >= secondCycleEnd + 110; });
    EXPECT_EQ(server.Hits(""), 6u);
    // The pause doubles from 1 to 2 to 4 s, and the coming value is already set while the 2 s
    // pause is still running.
    EXPECT_EQ(HttpTimeClient::nextPause(), 4.0);
    EXPECT_FALSE(K_SDK::GetServerTime::IsGetServerTime());
}

TEST_F(HttpTimeChain, AReplyOverItsLimitGivesNoTime) {
    TimeSourceSetting s;
    s.allowPlainHttp = true;
    s.source(K::StoreLog).url = server.Base();
    TimeSourceSetting::Set(s);
    const std::string url = server.Url("/play/log/timestamp");
    // One body of exactly the limit and one a single byte longer pin the limit down as inclusive.
    for (uint64_t size : {HttpTimeClient::kMaxReplyBytes, HttpTimeClient::kMaxReplyBytes + 1}) {
        SCOPED_TRACE(size);
        std::string body = "1700000006";
        // Padding with spaces keeps the ten leading digits readable, so size alone decides between
        // the two passes.
        body.resize(size, ' ');
        server.Script("/play/log/timestamp", {ScriptedReply::Ok(body)});
        // Without this, the entry taken in the first pass would still be counted when the second
        // pass expects none.
        K_SDK::ServerTimeUtil::Clear();
        bool done = false;
        HttpTimeClient::RequestParseTime(url, [&] { done = true; }).Request();
        ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return done; }));
        bool taken = size <= HttpTimeClient::kMaxReplyBytes;
        EXPECT_EQ(K_SDK::ServerTimeUtil::timeDic().size(), taken ? 1u : 0u);
    }
}

TEST_F(HttpTimeChain, PlainHttpSourcesAreLeftOutUnlessAllowed) {
    TimeSourceSetting s;
    s.source(K::StoreLog).url = server.Base();
    s.source(K::Cdn).url = "ftp://127.0.0.1/";
    TimeSourceSetting::Set(s);
    HttpTimeClient::GetHttpTimeAsync();
    EXPECT_TRUE(HttpTimeClient::sortUrls().empty());
    // A request that must not happen cannot be waited for, so the test allows 50 ms for a stray
    // one to arrive before it counts.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(50));
    EXPECT_EQ(server.Hits(""), 0u);
}

}  // namespace
