#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequestService.h"
#include "foundation/core/Base64.h"
#include "foundation/core/HttpRequestManager.h"
#include "foundation/core/JsonUtil.h"
#include "foundation/core/WWWRequest.h"
#include "game/flow/GameManager.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"

using engine::LogLevel;
using Kestrel::Core::HttpRequestManager;
using Kestrel::Core::WWWRequest;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedReply;

struct Reward {
    int gold = 0;
    std::string name;
};
// Both converters stand in the same namespace as Reward, where the JSON library finds them through
// its type.
void to_json(nlohmann::ordered_json& j, const Reward& r) { j = {{"gold", r.gold}, {"name", r.name}}; }
void from_json(const nlohmann::ordered_json& j, Reward& r) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    // An absent member gives the fallback, but one of the wrong type throws.
    r.gold = j.value("gold", 0);
    r.name = j.value("name", std::string{});
}

namespace {

class WebLoaders : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        // A "db" of 500 turns info lines on, and several tests below look for them. It is set
        // before the requests log, as the settings are read once.
        engine::Resources::SetOverride("BuildSet", R"({"db":500})");
        // Only the host is wanted here, not the game start.
        engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->SetEnabled(false);
    }
    void TearDown() override {
        // The timeout is static and one test lowers it to 1, so it is put back for the tests that
        // follow.
        WWWRequest::timeoutSeconds = 15;
        KestrelWorld::TearDown();
    }
    // Gives false if the condition did not come true in time, so callers assert on the result.
    bool Wait(const std::function<bool()>& cond) { return testing_support::StepUntilWallClock(player(), cond); }
    LoopbackHttpServer server;
};

TEST_F(WebLoaders, WWWRequestGivesTheTextOrTheEmptyTextThenAWarning) {
    server.Script("/cal", {ScriptedReply::Ok("[\"2024-01-01\"]")});
    server.Script("/missing", {ScriptedReply::Status(404, "nope")});
    testing_support::RefusingPort closed;
    auto* host = engine::GameObject::Create("Host")->AddComponent<WWWRequest>();
    struct Case {
        std::string url;
        std::optional<std::string> text;
        bool warned;
    };
    // The body of the 404 reply is dropped, so a bad status and a refused connection look the same
    // to the caller: empty text and a warning. An empty address gives neither a callback nor a
    // warning.
    for (const Case& c : {Case{server.Url("/cal"), "[\"2024-01-01\"]", false}, Case{server.Url("/missing"), "", true},
                          Case{closed.Url("/cal"), "", true},
                          Case{"", std::nullopt, false}}) {
        log().Clear();
        // Being optional, it tells "not called" from "called with an empty text".
        std::optional<std::string> heard;
        bool ended = false;
        struct Runner {
            // A function with parameters, because a coroutine copies those into its own frame; the
            // captures of a lambda would stay in the lambda object, which may be gone when the
            // coroutine resumes.
            static engine::Routine Run(std::string url, std::optional<std::string>* heard, bool* ended) {
                co_await WWWRequest::IRequest(url, [heard](const std::string& text) { *heard = text; });
                *ended = true;
            }
        };
        host->StartCoroutine(Runner::Run(c.url, &heard, &ended));
        // Waits for the end of the coroutine and not for the callback, which the empty address
        // does not trigger.
        ASSERT_TRUE(Wait([&] { return ended; })) << c.url;
        EXPECT_EQ(heard, c.text) << c.url;
        EXPECT_EQ(log().Contains("Version update request warning : www ", LogLevel::Warning), c.warned) << c.url;
    }
    EXPECT_TRUE(host->gameObject()->IsKeptAcrossLoads());
}

TEST_F(WebLoaders, WWWRequestGivesUpOnAStalledServer) {
    // Has to be lowered before the request starts.
    WWWRequest::timeoutSeconds = 1;
    server.Script("/stall", {ScriptedReply::Stall()});
    auto* host = engine::GameObject::Create("Host")->AddComponent<WWWRequest>();
    std::optional<std::string> heard;
    host->StartCoroutine(WWWRequest::IRequest(server.Url("/stall"), [&](const std::string& text) { heard = text; }));
    ASSERT_TRUE(Wait([&] { return heard.has_value(); }));
    EXPECT_EQ(*heard, "");
    EXPECT_TRUE(log().Contains("Version update request warning : www ", LogLevel::Warning));
}

TEST_F(WebLoaders, RepliesOverTheirLimitGiveTheFailurePath) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<WWWRequest>();
    for (uint64_t size : {WWWRequest::kMaxReplyBytes, WWWRequest::kMaxReplyBytes + 1}) {
        SCOPED_TRACE(size);
        std::string body(size, 'd');
        server.Script("/cal", {ScriptedReply::Ok(body)});
        std::optional<std::string> heard;
        host->StartCoroutine(WWWRequest::IRequest(server.Url("/cal"), [&](const std::string& text) { heard = text; }));
        ASSERT_TRUE(Wait([&] { return heard.has_value(); }));
        EXPECT_EQ(*heard, size <= WWWRequest::kMaxReplyBytes ? body : "");
    }
    for (uint64_t size : {HttpRequestManager::kMaxReplyBytes, HttpRequestManager::kMaxReplyBytes + 1}) {
        SCOPED_TRACE(size);
        std::string body(size, 't');
        server.Script("/t", {ScriptedReply::Ok(body)});
        std::optional<std::string> heard;
        HttpRequestManager::Instance()->Request(server.Url("/t"), [&](const std::string& t) { heard = t; }, true);
        ASSERT_TRUE(Wait([&] { return heard.has_value(); }));
        EXPECT_EQ(*heard, size <= HttpRequestManager::kMaxReplyBytes
                              ? body
                              : "Reply body larger than " + std::to_string(HttpRequestManager::kMaxReplyBytes) + " bytes");
    }
}

TEST_F(WebLoaders, RequestManagerLivesOnTheGameManager) {
    EXPECT_EQ(HttpRequestManager::Instance()->gameObject(), GameManager::Instance()->gameObject());
    EXPECT_EQ(HttpRequestManager::Instance(), HttpRequestManager::Instance());
}

TEST_F(WebLoaders, TextRequestCallsBackWithTheTextOrTheErrorWhenAsked) {
    server.Script("/t", {ScriptedReply::Ok("plain")});
    server.Script("/bad", {ScriptedReply::Status(500)});
    std::vector<std::string> heard;
    auto record = [&](const std::string& text) { heard.push_back(text); };
    HttpRequestManager::Instance()->Request(server.Url("/t"), record);
    // The last argument decides whether an error is passed on, so three requests give two texts.
    // Waiting for both hits on "/bad" makes sure the silent one was sent as well.
    HttpRequestManager::Instance()->Request(server.Url("/bad?id=42"), record, false);
    HttpRequestManager::Instance()->Request(server.Url("/bad?id=42"), record, true);
    ASSERT_TRUE(Wait([&] { return heard.size() == 2 && server.Hits("/bad") == 2; }));
    // Leaves time for an unwanted third callback to show itself.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(50));
    std::sort(heard.begin(), heard.end());  // the requests run side by side
    EXPECT_EQ(heard, (std::vector<std::string>{"HTTP/1.1 500 Internal Server Error", "plain"}));
    // The query "?id=42" must not reach the log; a placeholder stands in its place.
    EXPECT_TRUE(log().Contains("Request Server Failled : HTTP/1.1 500 Internal Server Error url:" + server.Url("/bad") +
                                   "?[redacted]",
                               LogLevel::Info));
}

TEST_F(WebLoaders, TextRequestOverTenSecondsOfGameTimeIsAbandoned) {
    server.Script("/stall", {ScriptedReply::Stall()});
    std::optional<std::string> heard;
    uint64_t start = player().time().frameCount;
    HttpRequestManager::Instance()->Request(server.Url("/stall"), [&](const std::string& t) { heard = t; }, true);
    ASSERT_TRUE(Wait([&] { return heard.has_value(); }));
    EXPECT_EQ(*heard, "OverTime!");
    // Ten seconds of game time at sixty frames a second are 600 frames, however fast the test
    // really runs.
    EXPECT_GE(player().time().frameCount - start, 600u);
    // Giving up must also end the transfer, or the stalled request would stay in flight.
    EXPECT_EQ(engine::WebRequestService::InFlight(), 0u);
}

TEST_F(WebLoaders, TypedRequestReadsBase64Json) {
    server.Script("/r", {ScriptedReply::Ok(Kestrel::Core::Base64::Encode(R"({"gold":30,"name":"\u91d1"})"))});
    std::optional<Reward> heard;
    HttpRequestManager::Instance()->Request<Reward>(server.Url("/r"), [&](const Reward& r) { heard = r; });
    ASSERT_TRUE(Wait([&] { return heard.has_value(); }));
    EXPECT_EQ(heard->gold, 30);
    EXPECT_EQ(heard->name, "\xe9\x87\x91");
    EXPECT_TRUE(log().Contains("Receive:{\"gold\":30", LogLevel::Info));
}

TEST_F(WebLoaders, FailingTypedRequestGetsDefaultsAndABoundedNumberOfRetries) {
    ExpectError("Request Server Failled : ");
    server.Script("/r", {ScriptedReply::Ok("not base64!")});
    int calls = 0;
    HttpRequestManager::Instance()->Request<Reward>(server.Url("/r"), [&](const Reward& r) {
        ++calls;
        EXPECT_EQ(r.gold, 0);
    });
    // The first request plus the retries. Each failed attempt also calls back with a default
    // Reward, so calls and hits end up equal.
    const size_t total = 1 + HttpRequestManager::kMaxReRequests;
    ASSERT_TRUE(Wait([&] { return server.Hits("/r") == total && calls == static_cast<int>(total); }));
    // The pauses double: 1 + 2 + 4 + 8 + 16 s of game time before the last one.
    EXPECT_GE(player().time().time, 31.0);
    // The next doubled pause would be 32 s, so 70 s of game time would bring out one retry too
    // many; the short real wait then lets it reach the server.
    StepSeconds(70);
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(50));
    EXPECT_EQ(server.Hits("/r"), total);
    EXPECT_TRUE(log().Contains("Request Server Failled : reply is not Base64", LogLevel::Error));
}

}  // namespace
