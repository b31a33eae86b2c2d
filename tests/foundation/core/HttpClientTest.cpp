#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/core/HttpClient.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"

using engine::LogLevel;
using Kestrel::Core::HttpClient;
using Kestrel::Core::HttpRet;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedReply;

namespace {

using testing_support::operator<<;

// Copies the answer into plain values, so that it can be examined after the callback has returned.
struct Heard {
    std::string url;
    int code = 0;
    std::string msg;
    std::string text;
    bool isOk = false;
};

class HttpClients : public testing_support::KestrelWorld {
protected:
    // Appends one entry per call, which makes heard.size() the number of callbacks. The lambda
    // captures this, so the fixture must outlive the request.
    HttpClient::CallBack Record() {
        return [this](const HttpRet& ret) { heard.push_back({ret.url, ret.code, ret.msg, ret.text(), ret.isOk()}); };
    }
    // Returns whether the wanted number of callbacks arrived. It takes at least count, so tests
    // that need exactly one check the size themselves.
    bool WaitHeard(size_t count = 1) {
        bool ok = testing_support::StepUntilWallClock(player(), [&] { return heard.size() >= count; });
        Step(2);  // anything late would show now
        return ok;
    }
    size_t Warnings() const {
        size_t n = 0;
        // Only warnings that mention NetRequest count, so unrelated ones don't disturb the totals.
        // The const_cast is there because log() is called from a const method.
        for (const auto& line : const_cast<HttpClients*>(this)->log().lines())
            if (line.level == LogLevel::Warning && line.text.find("NetRequest") != std::string::npos) ++n;
        return n;
    }

    LoopbackHttpServer server;
    std::vector<Heard> heard;
};

TEST_F(HttpClients, ProgressIsHeardOnceForEachChangeBeforeTheCallback) {
    server.Script("/p", {ScriptedReply::Slow("abc", std::chrono::milliseconds(60))});
    std::vector<engine::WebProgress> steps;
    size_t stepsAtCallback = 0;
    HttpClient::Get(server.Url("/p"), [&](const HttpRet&) { stepsAtCallback = steps.size(); })
        ->SetProgress([&](const engine::WebProgress& p) { steps.push_back(p); });
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return stepsAtCallback > 0; }));
    ASSERT_GE(steps.size(), 2u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_FALSE(steps[i] == steps[i - 1]) << i;
    EXPECT_EQ(steps.back().received, 3u);
    EXPECT_EQ(steps.back().receiveTotal, 3u);
    EXPECT_EQ(stepsAtCallback, steps.size());
}

struct RetryCase {
    const char* name;
    // When there are more attempts than replies, the last one is repeated: a single 404 answers
    // both tries.
    std::vector<ScriptedReply> replies;
    size_t hits;
    int code;
    bool isOk;
    std::string text;
    // Stands for two things that go together: one logged warning and a non-empty message in the
    // answer.
    bool warned;
};
void CaseDetail(const RetryCase& c, std::ostream& os) {
    os << "status " << c.code << ", " << c.hits << (c.hits == 1 ? " attempt" : " attempts");
}

class HttpRetries : public HttpClients, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(HttpRetries, OneCallbackAfterAtMostOneRetry) {
    const auto& c = GetParam();
    server.Script("/r", c.replies);
    HttpClient::Get(server.Url("/r"), 1, Record());
    ASSERT_TRUE(WaitHeard());
    // A failed first attempt must stay invisible to the caller, even when the second one fails
    // too.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(server.Hits("/r"), c.hits);
    EXPECT_EQ(heard[0].code, c.code);
    EXPECT_EQ(heard[0].isOk, c.isOk);
    EXPECT_EQ(heard[0].text, c.text);
    EXPECT_EQ(heard[0].msg.empty(), !c.warned);
    EXPECT_EQ(Warnings(), c.warned ? 1u : 0u);
    // The object behind the request has to be gone once the answer is delivered.
    EXPECT_EQ(engine::GameObject::Find("HttpClient"), nullptr);
}

// A 404 is retried just as a 500 is, and the body of a failed answer is dropped: "nf" reaches the
// caller as empty text. Time-outs and resets have no status, so they report code 0. A first
// failure followed by success leaves neither message nor warning. 304 counts as success and isn't
// retried.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpRetries,
    ::testing::Values(
        RetryCase{"ok", {ScriptedReply::Ok("body")}, 1, 200, true, "body", false},
        RetryCase{"notFoundTwice", {ScriptedReply::Status(404, "nf")}, 2, 404, false, "", true},
        RetryCase{"serverErrorTwice", {ScriptedReply::Status(500, "e")}, 2, 500, false, "", true},
        RetryCase{"serverErrorThenOk", {ScriptedReply::Status(503), ScriptedReply::Ok("second")}, 2, 200, true, "second", false},
        RetryCase{"timeOutThenOk", {ScriptedReply::Stall(), ScriptedReply::Ok("late")}, 2, 200, true, "late", false},
        RetryCase{"timeOutTwice", {ScriptedReply::Stall()}, 2, 0, false, "", true},
        RetryCase{"resetTwice", {ScriptedReply::Reset()}, 2, 0, false, "", true},
        RetryCase{"redirectNotFollowedIsStillSuccess", {ScriptedReply::Status(304)}, 1, 304, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every status class at its edges: only 2xx is ok, a final answer below 400 is not retried, and an
// informational status with no final answer is a network failure.
INSTANTIATE_TEST_SUITE_P(
    StatusBoundaries, HttpRetries,
    ::testing::Values(RetryCase{"s199", {ScriptedReply::Status(199, "b")}, 2, 0, false, "", true},
                      RetryCase{"s200", {ScriptedReply::Status(200, "b")}, 1, 200, true, "b", false},
                      RetryCase{"s299", {ScriptedReply::Status(299, "b")}, 1, 299, true, "b", false},
                      RetryCase{"s300", {ScriptedReply::Status(300, "b")}, 1, 300, false, "b", false},
                      RetryCase{"s399", {ScriptedReply::Status(399, "b")}, 1, 399, false, "b", false},
                      RetryCase{"s400", {ScriptedReply::Status(400, "b")}, 2, 400, false, "", true},
                      RetryCase{"s499", {ScriptedReply::Status(499, "b")}, 2, 499, false, "", true},
                      RetryCase{"s500", {ScriptedReply::Status(500, "b")}, 2, 500, false, "", true},
                      RetryCase{"s599", {ScriptedReply::Status(599, "b")}, 2, 599, false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct WarningCase {
    const char* name;
    // Wraps calls with different signatures in one shape, so a single test body serves all
    // methods.
    std::function<void(const std::string&, HttpClient::CallBack)> send;
    std::string prefix;
    // The text between the status code and the error, which differs for Head.
    std::string beforeError;
};
void CaseDetail(const WarningCase& c, std::ostream& os) { os << "prefix \"" << c.prefix << "\""; }

class HttpWarnings : public HttpClients, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(HttpWarnings, SecondFailureLogsTheFormOfItsMethod) {
    const auto& c = GetParam();
    // One scripted reply is enough, as it answers the retry as well.
    server.Script("/w", {ScriptedReply::Status(500)});
    c.send(server.Url("/w?ai=0123456789abcdef"), Record());
    ASSERT_TRUE(WaitHeard());
    // For Get the line reads "==[NetRequest IGet]==[", the address, "?[redacted]] errorCode:500
    // error:" and then the status line.
    std::string expected = c.prefix + "[" + server.Url("/w") + "?[redacted]] errorCode:500" + c.beforeError +
                           "HTTP/1.1 500 Internal Server Error";
    EXPECT_TRUE(log().Contains(expected, LogLevel::Warning)) << expected;
    EXPECT_FALSE(log().ContainsAny("0123456789abcdef"));
    // Only the log hides the query; the callback still receives the full address.
    EXPECT_EQ(heard.at(0).url, server.Url("/w?ai=0123456789abcdef"));
    EXPECT_EQ(heard[0].msg, "HTTP/1.1 500 Internal Server Error");
}

// The prefixes are compared literally. The one for Post ends in a single "=", the others in two,
// and both Post overloads share it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpWarnings,
    ::testing::Values(
        WarningCase{"get", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Get(u, std::move(cb)); },
                    "==[NetRequest IGet]==", " error:"},
        WarningCase{"post", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Post(u, "{}", std::move(cb)); },
                    "==[NetRequest IPost]=", " error:"},
        WarningCase{"postForm",
                    [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Post(u, engine::WWWForm{}, std::move(cb)); },
                    "==[NetRequest IPost]=", " error:"},
        WarningCase{"put", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Put(u, "{}", std::move(cb)); },
                    "==[NetRequest IPut]==", " error:"},
        WarningCase{"head", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Head(u, std::move(cb)); },
                    "==[NetRequest IHead]==", "  msg:"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    std::function<void(const std::string&, HttpClient::CallBack)> send;
    std::string method;
    // An empty optional means that the header must be absent, not that its value is ignored.
    std::optional<std::string> contentType;
    std::optional<std::string> accept;
};
void CaseDetail(const HeaderCase& c, std::ostream& os) { os << c.method; }

class HttpDefaultHeaders : public HttpClients, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HttpDefaultHeaders, AreSentOnlyWithoutAGivenMap) {
    const auto& c = GetParam();
    server.Script("/d", {ScriptedReply::Ok("")});
    c.send(server.Url("/d"), Record());
    ASSERT_TRUE(WaitHeard());
    auto seen = server.Requests("/d");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].Header("Content-Type"), c.contentType);
    EXPECT_EQ(seen[0].Header("Accept"), c.accept);
}

// Passing a bare {} counts as giving no map and keeps the defaults, whereas an explicit empty
// Headers{} switches them off, content type included. The Post defaults differ from the rest: no
// Accept, and a content type that depends on whether bytes or a form are sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpDefaultHeaders,
    ::testing::Values(
        HeaderCase{"get", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Get(u, std::move(cb)); }, "GET",
                   "application/json;charset=utf-8", "application/json"},
        HeaderCase{"getBraces", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Get(u, std::move(cb), {}); },
                   "GET", "application/json;charset=utf-8", "application/json"},
        HeaderCase{"getEmptyMap",
                   [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Get(u, std::move(cb), HttpClient::Headers{}); },
                   "GET", std::nullopt, std::nullopt},
        HeaderCase{"put", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Put(u, "x", std::move(cb)); }, "PUT",
                   "application/json;charset=utf-8", "application/json"},
        HeaderCase{"head", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Head(u, std::move(cb)); }, "HEAD",
                   "application/json;charset=utf-8", "application/json"},
        HeaderCase{"postBytes", [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Post(u, "{}", std::move(cb)); },
                   "POST", "application/json", std::nullopt},
        HeaderCase{"postForm",
                   [](const std::string& u, HttpClient::CallBack cb) { HttpClient::Post(u, engine::WWWForm{}, std::move(cb)); },
                   "POST", "application/x-www-form-urlencoded", std::nullopt},
        HeaderCase{"postEmptyMap",
                   [](const std::string& u, HttpClient::CallBack cb) {
                       HttpClient::Post(u, "{}", std::move(cb), HttpClient::Headers{});
                   },
                   "POST", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClients, PostWithBodyAndHeadersArrivesUnchanged) {
    server.Script("/p", {ScriptedReply::Ok("{\"ok\":true}")});
    // Multi-byte UTF-8, brackets and a final newline would reveal any re-encoding or trimming of
    // the body.
    const std::string body = "{\"ai\":\"\xe4\xb8\xad\",\"n\":[1,2]}\n";
    HttpClient::Post(server.Url("/p"), body, Record(),
                     HttpClient::Headers{{"Content-Type", "application/json; charset=utf-8"}, {"X-Sign", "abc=="}});
    ASSERT_TRUE(WaitHeard());
    auto seen = server.Requests("/p");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(seen[0].Header("X-Sign"), "abc==");
    EXPECT_FALSE(seen[0].Header("Accept"));
    EXPECT_EQ(heard.at(0).text, "{\"ok\":true}");
}

TEST_F(HttpClients, HeadersGoOutInTheOrderGiven) {
    server.Script("/o", {ScriptedReply::Ok("")});
    // The names are out of alphabetical order, so a sorted container on the way would turn them
    // into Alpha, mid, zeta.
    HttpClient::Post(server.Url("/o"), "{}", Record(), HttpClient::Headers{{"zeta", "1"}, {"Alpha", "2"}, {"mid", "3"}});
    ASSERT_TRUE(WaitHeard());
    std::vector<std::string> names;
    auto seen = server.Requests("/o");
    ASSERT_EQ(seen.size(), 1u);
    // The request carries other headers too, so just the three given ones are picked out, in order
    // of arrival.
    for (const auto& [name, value] : seen[0].headers)
        if (name == "zeta" || name == "Alpha" || name == "mid") names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "Alpha", "mid"}));
}

TEST_F(HttpClients, FormFieldsAreUrlEncoded) {
    server.Script("/form", {ScriptedReply::Ok("")});
    engine::WWWForm form;
    form.AddField("user", "a+b c");
    form.AddField("n", "1");
    HttpClient::Post(server.Url("/form"), form, Record());
    ASSERT_TRUE(WaitHeard());
    // A space becomes %20 rather than "+", while a real plus sign becomes %2B, so the two stay
    // distinct. Fields keep the order in which they were added.
    EXPECT_EQ(server.Requests("/form").at(0).body, "user=a%2Bb%20c&n=1");
}

TEST_F(HttpClients, RepliesOverTheLimitFailAfterTheRetry) {
    struct Case {
        uint64_t limit;  // 0: the default
        size_t bodyBytes;
        bool taken;
    };
    const uint64_t fallback = HttpClient::kDefaultMaxReplyBytes;
    for (const Case& c : {Case{0, fallback, true}, Case{0, fallback + 1, false}, Case{16, 16, true}, Case{16, 17, false}}) {
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.bodyBytes));
        std::string body(c.bodyBytes, 'r');
        server.Script("/big", {ScriptedReply::Ok(body)});
        size_t before = server.Hits("/big");
        heard.clear();
        HttpClient* client = HttpClient::Get(server.Url("/big"), Record());
        if (c.limit) client->SetMaxReplyBytes(c.limit);
        ASSERT_TRUE(WaitHeard());
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].isOk, c.taken);
        EXPECT_EQ(heard[0].text, c.taken ? body : "");
        EXPECT_EQ(heard[0].code, c.taken ? 200 : 0);
        EXPECT_EQ(server.Hits("/big") - before, c.taken ? 1u : 2u);
        if (!c.taken) {
            uint64_t limit = c.limit ? c.limit : fallback;
            EXPECT_EQ(heard[0].msg, "Reply body larger than " + std::to_string(limit) + " bytes");
        }
    }
}

TEST_F(HttpClients, HeadOkHasAnEmptyText) {
    // A reply to HEAD carries no body, so the scripted text must not show up in the answer.
    server.Script("/h", {ScriptedReply::Ok("ignored")});
    HttpClient::Head(server.Url("/h"), Record());
    ASSERT_TRUE(WaitHeard());
    EXPECT_TRUE(heard.at(0).isOk);
    EXPECT_EQ(heard[0].text, "");
}

TEST_F(HttpClients, SelfSignedHttpsIsRefusedAfterTheRetry) {
    LoopbackHttpServer tls(LoopbackHttpServer::Transport::SelfSignedTls);
    tls.Script("/t", {ScriptedReply::Ok("secret")});
    HttpClient::Get(tls.Url("/t"), Record());
    ASSERT_TRUE(WaitHeard());
    // The handshake fails before any HTTP status exists, hence code 0; the reason is found only in
    // the message.
    EXPECT_EQ(heard.at(0).code, 0);
    EXPECT_NE(heard[0].msg.find("certificate"), std::string::npos) << heard[0].msg;
    EXPECT_EQ(heard[0].text, "");
    EXPECT_EQ(Warnings(), 1u);
}

TEST_F(HttpClients, StartsOnTheNextFrameOnItsOwnRootObject) {
    server.Script("/s", {ScriptedReply::Ok("x")});
    HttpClient::Get(server.Url("/s"), Record());
    // No frame has run yet: the object already exists, but nothing has been sent, as the zero hits
    // below confirm.
    auto* object = engine::GameObject::Find("HttpClient");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_FALSE(object->IsKeptAcrossLoads());
    EXPECT_EQ(server.Hits("/s"), 0u);
    ASSERT_TRUE(WaitHeard());
    EXPECT_EQ(engine::GameObject::Find("HttpClient"), nullptr);
}

TEST_F(HttpClients, ManyRequestsRunAtOnce) {
    server.Script("/slow", {[] {
                      auto r = ScriptedReply::Ok("s");
                      r.delay = std::chrono::milliseconds(300);
                      return r;
                  }()});
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) HttpClient::Get(server.Url("/slow"), Record());
    ASSERT_TRUE(WaitHeard(10));
    // One after another they would take 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(heard.size(), 10u);
}

TEST_F(HttpClients, DestroyedBeforeItsAnswerStillCallsBackOnce) {
    server.Script("/stall", {ScriptedReply::Stall()});
    HttpClient::Get(server.Url("/stall"), Record());
    // Waits until the server has the request, so that the scene change strikes while the answer is
    // still pending.
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return server.Hits("/stall") == 1; }));
    // The request's object isn't kept across loads, so this destroys it, and the caller must still
    // get its one callback.
    player().LoadScene(nullptr);
    ASSERT_TRUE(WaitHeard());
    // Gives a second callback or a retry time to appear before the counts are checked.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(50));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 0);
    EXPECT_EQ(heard[0].msg, "Request aborted");
    // An aborted request isn't tried again, unlike one that timed out.
    EXPECT_EQ(server.Hits("/stall"), 1u);
}

}  // namespace
