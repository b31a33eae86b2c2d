/*
 * Sends real requests to a loopback server and checks how they end at the edges: status codes on
 * either side of each class, one header name in several spellings, and an empty header name. Each
 * test scripts a path on the server, sends a request to it and, unless the request is refused at
 * once, steps the player until isDone before reading the result. What the server recorded is
 * checked too, where the client's view cannot show what was really sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/net/WebRequest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/TestWorld.h"

using engine::WebRequest;
using engine::WebRequestResult;
using testing_support::ScriptedReply;

namespace {

class WebRequestBoundaries : public testing_support::TestWorld {
protected:
    testing_support::LoopbackHttpServer server;
};

// A final answer is a finished exchange, and from 400 on the server's refusal. An informational
// status followed by no final answer never finishes the exchange.
TEST_F(WebRequestBoundaries, EachStatusClassEndsAsSuccessOrProtocolErrorAtItsBoundaries) {
    struct Case {
        int status;
        WebRequestResult result;
    };
    const Case cases[] = {
        {199, WebRequestResult::ConnectionError},
        {200, WebRequestResult::Success},       {299, WebRequestResult::Success},
        {300, WebRequestResult::Success},       {399, WebRequestResult::Success},
        {400, WebRequestResult::ProtocolError}, {499, WebRequestResult::ProtocolError},
        {500, WebRequestResult::ProtocolError}, {599, WebRequestResult::ProtocolError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        const std::string path = "/s" + std::to_string(c.status);
        // Each status has its own path, such as /s404, so no case can pick up another's scripted
        // reply.
        server.Script(path, {ScriptedReply::Status(c.status, "body")});
        auto request = WebRequest::Get(server.Url(path));
        // Caps how long the 199 case, which gets no final answer, can stay open.
        request->SetTimeout(5);
        request->Send();
        ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), c.result) << request->error() << " code " << request->responseCode();
        // Compares two booleans, so it fails both for a success with an error text and for a
        // failure without one.
        EXPECT_EQ(request->error().empty(), c.result == WebRequestResult::Success) << request->error();
        // No final status or body came in this case, so there is nothing further to compare.
        if (c.result == WebRequestResult::ConnectionError) continue;
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->downloadText(), "body");
        if (c.result == WebRequestResult::ProtocolError) {
            EXPECT_NE(request->error().find(std::to_string(c.status)), std::string::npos) << request->error();
        }
    }
}

// Header names are case-insensitive: setting one again in other letters replaces its value.
TEST_F(WebRequestBoundaries, AHeaderSetAgainInOtherLettersIsSentOnceWithTheLastValue) {
    server.Script("/h", {ScriptedReply::Ok("x")});
    auto request = WebRequest::Get(server.Url("/h"));
    request->SetRequestHeader("X-Token", "first");
    request->SetRequestHeader("x-token", "second");
    request->SetRequestHeader("X-TOKEN", "third");
    request->Send();
    ASSERT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return request->isDone(); }));
    auto seen = server.Requests("/h");
    ASSERT_EQ(seen.size(), 1u);
    int count = 0;
    // Walks the raw header list, since a lookup by name could hide duplicates: three separate
    // lines would give a count of 3.
    for (const auto& [name, value] : seen[0].headers)
        if (name == "X-Token" || name == "x-token" || name == "X-TOKEN") {
            ++count;
            EXPECT_EQ(value, "third");
        }
    EXPECT_EQ(count, 1);
}

TEST_F(WebRequestBoundaries, AHeaderWithoutANameIsRefusedBeforeSending) {
    server.Script("/e", {ScriptedReply::Ok("x")});
    auto request = WebRequest::Get(server.Url("/e"));
    request->SetRequestHeader("", "value");
    request->Send();
    // Done straight after Send, with no step of the player in between.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // Leaves time for a request sent by mistake to arrive; checked at once, zero hits would prove
    // little.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_EQ(server.Hits("/e"), 0u);
}

}  // namespace
