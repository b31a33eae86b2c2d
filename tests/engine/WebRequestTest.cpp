/*
 * Runs the web request client end to end against a loopback server: headers, bodies, failures,
 * size limits, redirects, certificates, coroutines, abort and progress. The shared fixture holds
 * the server and a Finish helper that steps the player until a request is done, and the
 * parameterised fixtures build on it to run tables of cases. A test scripts or handles a path
 * before sending, and reads the result, code and text only once the request has ended. The URL
 * redaction test at the end needs neither server nor player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestService.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/TestWorld.h"

using engine::WebRequest;
using engine::WebRequestResult;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedReply;

namespace {

using testing_support::operator<<;

class WebRequests : public testing_support::TestWorld {
protected:
    // False means the request was still not done when the stepping gave up, so callers assert on
    // it before they read any result.
    bool Finish(const std::shared_ptr<WebRequest>& request) {
        return testing_support::StepUntilWallClock(player(), [&] { return request->isDone(); });
    }
    LoopbackHttpServer server;
};

TEST_F(WebRequests, OnlyTheGivenHeadersAreSent) {
    server.Script("/h", {ScriptedReply::Ok("fine")});
    auto bare = WebRequest::Get(server.Url("/h"));
    bare->Send();
    auto given = WebRequest::Get(server.Url("/h"));
    given->SetRequestHeader("Accept", "application/json");
    given->SetRequestHeader("X-Empty", "");
    given->Send();
    ASSERT_TRUE(Finish(bare));
    ASSERT_TRUE(Finish(given));
    EXPECT_EQ(bare->result(), WebRequestResult::Success);
    EXPECT_EQ(bare->downloadText(), "fine");

    auto seen = server.Requests("/h");
    ASSERT_EQ(seen.size(), 2u);
    // Both requests are in flight together and may arrive in either order. Only the second one
    // sends X-Empty, so its presence tells them apart; an empty value still counts as present.
    const auto& plain = seen[0].Header("X-Empty") ? seen[1] : seen[0];
    const auto& withHeaders = seen[0].Header("X-Empty") ? seen[0] : seen[1];
    // HTTP clients often add these on their own, so the bare request must show none of them.
    for (const char* name : {"Accept", "Content-Type", "Expect"}) EXPECT_FALSE(plain.Header(name)) << name;
    EXPECT_EQ(withHeaders.Header("Accept"), "application/json");
    EXPECT_EQ(withHeaders.Header("X-Empty"), "");
}

TEST_F(WebRequests, BodiesArriveByteForByte) {
    // The reply puts the method before the body, so one string comparison checks both.
    server.Handle("/echo", [](const testing_support::SeenRequest& r) { return ScriptedReply::Ok(r.method + ":" + r.body); });
    // The explicit length of 13 is needed: built from the bare literal, the string would end at
    // the zero byte and hold just "a".
    const std::string binary("a\0b\r\n{\"x\":1}\xff", 13);
    auto post = WebRequest::Post(server.Url("/echo"), binary);
    auto put = WebRequest::Put(server.Url("/echo"), "put-body");
    engine::WWWForm form;
    form.AddField("name", "a b&c");
    form.AddField("id", "42");
    auto formPost = WebRequest::Post(server.Url("/echo"), form);
    // Sends all three before waiting for the first, so the transfers overlap and a body mixed up
    // between them would show.
    for (auto* r : {&post, &put, &formPost}) (*r)->Send();
    for (auto* r : {&post, &put, &formPost}) ASSERT_TRUE(Finish(*r));

    EXPECT_EQ(post->downloadText(), "POST:" + binary);
    EXPECT_EQ(put->downloadText(), "PUT:put-body");
    // Fields keep the order they were added in; a space becomes %20 rather than a plus sign, and
    // the ampersand inside a value becomes %26 so that it cannot split the field.
    EXPECT_EQ(formPost->downloadText(), "POST:name=a%20b%26c&id=42");
    for (const auto& seen : server.Requests("/echo")) {
        EXPECT_FALSE(seen.Header("Content-Type")) << seen.method;
        EXPECT_FALSE(seen.Header("Expect")) << seen.method;
    }
}

TEST_F(WebRequests, HeadGetsTheStatusAndNoBody) {
    // The script has a body, so the empty text checked below comes from the HEAD method and not
    // from an empty reply.
    server.Script("/head", {ScriptedReply::Ok("not sent")});
    auto head = WebRequest::Head(server.Url("/head"));
    head->Send();
    ASSERT_TRUE(Finish(head));
    EXPECT_EQ(head->result(), WebRequestResult::Success);
    EXPECT_EQ(head->responseCode(), 200);
    EXPECT_EQ(head->downloadText(), "");
    EXPECT_EQ(server.Requests("/head").at(0).method, "HEAD");
}

// One way for a request to fail, with the kind, code and error text it must end with.
struct FailureCase {
    const char* name;
    ScriptedReply reply;
    WebRequestResult result;
    // The status received before the failure, or 0 if none arrived.
    long code;
    // A part the error text must contain. An empty string is found in any text, so it checks
    // nothing.
    const char* errorPart;
};
void CaseDetail(const FailureCase& c, std::ostream& os) { os << "code " << c.code; }

class WebRequestFailures : public WebRequests, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebRequestFailures, EndWithAKindACodeAndAText) {
    const auto& c = GetParam();
    server.Script("/f", {c.reply});
    auto request = WebRequest::Get(server.Url("/f"));
    // The stalled and slow replies end only through this timeout, so it is kept short.
    request->SetTimeout(1);
    request->Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
}

// The stall sends no status, so its code stays 0. The slow body has already delivered its 200 when
// it is cut off: 100 bytes at 50 ms each need about 5 seconds. "imed out" leaves out the first
// letter, so it matches either capitalisation.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestFailures,
    ::testing::Values(
        FailureCase{"notFound", ScriptedReply::Status(404, "gone"), WebRequestResult::ProtocolError, 404, "404 Not Found"},
        FailureCase{"serverError", ScriptedReply::Status(500), WebRequestResult::ProtocolError, 500, "500"},
        FailureCase{"stall", ScriptedReply::Stall(), WebRequestResult::ConnectionError, 0, "imed out"},
        FailureCase{"slowBody", ScriptedReply::Slow(std::string(100, 'x'), std::chrono::milliseconds(50)),
                    WebRequestResult::ConnectionError, 200, "imed out"},
        FailureCase{"reset", ScriptedReply::Reset(), WebRequestResult::ConnectionError, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply of a given size set against a request's limit, and whether the body must be accepted.
struct LimitCase {
    const char* name;
    bool declared;  // the reply names its length, or the body just runs until the connection closes
    size_t bodyBytes;
    // The largest body accepted, itself included; 0 means no limit.
    uint64_t limit;
    bool taken;
};
void CaseDetail(const LimitCase& c, std::ostream& os) { os << c.bodyBytes << " bytes, limit " << c.limit; }

class WebRequestBodyLimits : public WebRequests, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(WebRequestBodyLimits, TakeTheLimitAndRefuseOneByteMore) {
    const auto& c = GetParam();
    std::string body(c.bodyBytes, 'b');
    // A declared length can be judged before the body is read, while an unsized one gives itself
    // away only as its bytes arrive. Both forms must end the same way.
    server.Script("/big", {c.declared ? ScriptedReply::Ok(body) : ScriptedReply::Unsized(body)});
    auto request = WebRequest::Get(server.Url("/big"));
    request->SetMaxBodyBytes(c.limit);
    request->Send();
    ASSERT_TRUE(Finish(request));
    if (c.taken) {
        EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
        EXPECT_EQ(request->downloadText(), body);
    } else {
        // Being over the limit counts as a connection error even though the server answered, and
        // no part of the body is kept: 4097 bytes against 4096 leave an empty text, not the first
        // 4096.
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), "Reply body larger than " + std::to_string(c.limit) + " bytes");
        EXPECT_EQ(request->downloadText(), "");
    }
}

// The pairs at 4096 and 4097 bytes pin the exact edge for both kinds of reply. The far larger one
// is 8388608 bytes against 65536, 128 times its limit, and the last takes 1048576 bytes with the
// limit switched off.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestBodyLimits,
    ::testing::Values(LimitCase{"declaredAtTheLimit", true, 4096, 4096, true},
                      LimitCase{"declaredOneOver", true, 4097, 4096, false},
                      LimitCase{"unsizedAtTheLimit", false, 4096, 4096, true},
                      LimitCase{"unsizedOneOver", false, 4097, 4096, false},
                      LimitCase{"unsizedFarOverStopsMidTransfer", false, 8 << 20, 64 * 1024, false},
                      LimitCase{"noLimit", false, 1 << 20, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequests, RefusedConnectionIsANetworkError) {
    testing_support::RefusingPort closed;
    auto request = WebRequest::Get(closed.Url("/x"));
    request->Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // Only the presence of a text is checked, not its wording.
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequests, SelfSignedServerIsRefused) {
    LoopbackHttpServer tls(LoopbackHttpServer::Transport::SelfSignedTls);
    tls.Script("/secret", {ScriptedReply::Ok("must not be read")});
    auto request = WebRequest::Get(tls.Url("/secret"));
    request->Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->downloadText(), "");
    // No hit means the connection was dropped before the HTTP request went out, so the unverified
    // server never saw the path either.
    EXPECT_EQ(tls.Hits("/secret"), 0u);
}

// A redirect never lowers https to plain http; plain http may still be sent on to either.
TEST_F(WebRequests, RedirectsFromHttpsStayOnHttps) {
    // The scheme is matched whatever its letter case, and an address without one is treated like
    // plain http.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://time.example/x", "https"}, {"HTTPS://time.example/x", "https"},
        {"http://time.example/x", "http,https"}, {"no-scheme", "http,https"},
    };
    for (const auto& [url, protocols] : cases) EXPECT_EQ(engine::WebRequestService::RedirectProtocolsFor(url), protocols) << url;

    // The live part follows one relative Location over the fixture's server; the https rule itself
    // is checked by the table above.
    server.Script("/moved", {ScriptedReply{ScriptedReply::Kind::Answer, 302, "", {{"Location", "/here"}}}});
    server.Script("/here", {ScriptedReply::Ok("arrived")});
    auto request = WebRequest::Get(server.Url("/moved"));
    request->Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->downloadText(), "arrived");
}

TEST_F(WebRequests, HeaderWithLineBreakIsRefusedBeforeSending) {
    server.Script("/inj", {ScriptedReply::Ok("x")});
    // A line break ends a header in HTTP, so the first value sent as it stands would become two
    // headers. The rows cover a break in the value, a lone newline, a break in the name, and a
    // colon in the name. The first row spells out the pair type that the braced rows take on.
    for (auto [name, value] : {std::pair<std::string, std::string>{"X-A", "1\r\nX-Injected: yes"},
                               {"X-B", "line\nbreak"},
                               {"X-C\r\nX-Injected", "v"},
                               {"X-D: y", "v"}}) {
        auto request = WebRequest::Get(server.Url("/inj"));
        request->SetRequestHeader(name, value);
        request->Send();
        EXPECT_TRUE(request->isDone()) << name;
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << name;
        // The refused value must not be repeated in the error text.
        EXPECT_EQ(request->error().find("Injected: yes"), std::string::npos);
    }
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(server.Hits("/inj"), 0u);
}

class Fetcher : public engine::Behaviour {
public:
    std::string body;
    // Stays at -1 until the routine has resumed, which is what the test waits for.
    int resumedAtFrame = -1;
    // The address is taken by value because the coroutine outlives the call that starts it, and a
    // reference to the caller's temporary would dangle. The component is a raw pointer, so it must
    // live until the routine ends.
    static engine::Routine Fetch(Fetcher* self, std::string url) {
        auto request = WebRequest::Get(std::move(url));
        request->Send();
        co_await request;
        self->body = request->downloadText();
        // Set after the body, so whoever sees a frame number here can already read the body.
        self->resumedAtFrame = static_cast<int>(engine::Player::Current()->time().frameCount);
    }
};

TEST_F(WebRequests, RoutineResumesWhenTheRequestEnds) {
    server.Script("/r", {ScriptedReply::Ok("routine body")});
    auto* fetcher = engine::GameObject::Create("F")->AddComponent<Fetcher>();
    fetcher->StartCoroutine(Fetcher::Fetch(fetcher, server.Url("/r")));
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return fetcher->resumedAtFrame >= 0; }));
    EXPECT_EQ(fetcher->body, "routine body");
}

TEST_F(WebRequests, AbortEndsATransferUnderWay) {
    server.Script("/stall", {ScriptedReply::Stall()});
    auto request = WebRequest::Get(server.Url("/stall"));
    request->Send();
    // Waits for the request to reach the server, so that Abort meets a transfer under way and not
    // one still waiting to start.
    testing_support::StepUntilWallClock(player(), [&] { return server.Hits("/stall") == 1; });
    request->Abort();
    // Abort takes effect at once: the request is done and out of the in-flight count without
    // another step.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(engine::WebRequestService::InFlight(), 0u);
}

TEST_F(WebRequests, ProgressIsReadAtEachPollWhileTheReplyArrives) {
    server.Script("/slow", {ScriptedReply::Slow("abcd", std::chrono::milliseconds(60))});
    server.Handle("/put", [](const testing_support::SeenRequest& r) { return ScriptedReply::Ok(std::to_string(r.body.size())); });
    auto get = WebRequest::Get(server.Url("/slow"));
    const std::string body(300000, 'p');
    auto put = WebRequest::Put(server.Url("/put"), body);
    get->Send();
    put->Send();
    std::vector<uint64_t> received;
    // The wait's condition also serves as the sampler, since it runs at each poll. It reads the
    // progress before it tests for the end, so the poll that sees the transfer finish still
    // records the last count.
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] {
        const engine::WebProgress& p = get->transferProgress();
        // Skips polls before the first byte and polls that saw no change, leaving the distinct
        // counts, such as 1, 2, 3, 4, or fewer if several bytes arrive between two polls.
        if (p.received > 0 && (received.empty() || received.back() != p.received)) {
            // The total and the status must already be known when the first byte of the body is
            // counted.
            EXPECT_EQ(p.receiveTotal, 4u);
            EXPECT_EQ(p.status, 200);
            received.push_back(p.received);
        }
        return get->isDone() && put->isDone();
    }));
    ASSERT_EQ(get->result(), WebRequestResult::Success);
    // The body came a byte at a time, so some polls saw it part-way, never going back.
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), 4u);
    // A first sample below 4 proves that progress was visible before the body was complete.
    EXPECT_LT(received.front(), 4u);
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));

    ASSERT_EQ(put->result(), WebRequestResult::Success);
    EXPECT_EQ(put->downloadText(), std::to_string(body.size()));
    // Progress stays readable after the end and then holds the final upload counts, here 300000
    // sent of 300000.
    const engine::WebProgress& sent = put->transferProgress();
    EXPECT_EQ(sent.sent, body.size());
    EXPECT_EQ(sent.sendTotal, body.size());
    EXPECT_EQ(sent.status, 200);
}

TEST(RedactUrl, DropsQueryAndCredentials) {
    struct Case {
        const char* url;
        const char* logged;
    };
    // One marker stands for whatever follows the path, so a fragment also comes out as
    // ?[redacted]. A port is kept and not mistaken for credentials, and an address with nothing to
    // hide is unchanged.
    for (const Case& c : {Case{"https://h.example/idcard/query?ai=5f4dcc3b&x=1", "https://h.example/idcard/query?[redacted]"},
                          Case{"http://127.0.0.1:8080/p", "http://127.0.0.1:8080/p"},
                          Case{"https://user:pw@h.example/p#frag", "https://h.example/p?[redacted]"},
                          Case{"https://h.example", "https://h.example"}})
        EXPECT_EQ(engine::RedactUrl(c.url), c.logged) << c.url;
}

}  // namespace
