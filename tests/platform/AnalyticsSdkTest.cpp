/*
 * Checks that analytics events are accepted only after Init, kept in memory and appended to a file
 * as one JSON object per line. The file tests read back what was written through FilePath(),
 * including the older file that rotation leaves under the suffix ".1". The fixture prepares the
 * test world and then resets the SDK singleton, so no events carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/FileIO.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "tests/support/TestWorld.h"

using platform::AnalyticsSdk;

namespace {

class AnalyticsStandIn : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsSdk::Reset();
    }
};

// A dropped event leaves a log line but creates no file.
TEST_F(AnalyticsStandIn, EventsBeforeTheStartAreDropped) {
    auto& sdk = AnalyticsSdk::Get();
    sdk.OnEvent("早", {{"a", 1}});
    EXPECT_TRUE(sdk.events().empty());
    EXPECT_TRUE(log().ContainsAny("dropped"));
    EXPECT_FALSE(engine::ReadFile(sdk.FilePath()));
}

TEST_F(AnalyticsStandIn, EventsAreKeptAndWrittenAsJsonLines) {
    auto& sdk = AnalyticsSdk::Get();
    sdk.Init("app", "C_GooglePlay", "");
    sdk.OnEvent("看视频得金币", {{"金币", 5}});
    sdk.OnPageBegin("Window_Start");
    ASSERT_EQ(sdk.events().size(), 2u);
    EXPECT_EQ(sdk.events()[0].parameters["金币"], 5);
    auto text = engine::ReadFile(sdk.FilePath());
    ASSERT_TRUE(text);
    auto first = nlohmann::ordered_json::parse(text->substr(0, text->find('\n')));
    EXPECT_EQ(first["id"], "看视频得金币");
    EXPECT_EQ(first["kind"], "event");
    // One newline per record; the page begin counts as a record as well.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
}

// The file is rotated at its size limit: the disk holds at most the current file and one older.
TEST_F(AnalyticsStandIn, TheEventFileIsRotatedAtItsSizeLimit) {
    auto& sdk = AnalyticsSdk::Get();
    sdk.Init("app", "C_GooglePlay", "");
    sdk.SetMaxFileBytes(500);
    for (int i = 0; i < 100; ++i) sdk.OnEvent("e" + std::to_string(i), {{"n", i}});
    auto current = engine::ReadFile(sdk.FilePath());
    auto older = engine::ReadFile(sdk.FilePath() + ".1");
    ASSERT_TRUE(current && older);
    // Length of one line with its newline. A file below 500 bytes still takes another line, so it
    // can reach 499 + line but not 500 + line.
    const size_t line = current->find('\n') + 1;
    EXPECT_LT(current->size(), 500 + line);
    EXPECT_LT(older->size(), 500 + line);
    EXPECT_GE(older->size(), 500u) << "rotated only once full";
    EXPECT_NE(current->find("\"e99\""), std::string::npos) << "the newest event is in the current file";
    // Rotation discards old lines on disk only; memory keeps all 100 events.
    EXPECT_EQ(sdk.events().size(), 100u);
}

// Reset drops the object, so an equal id afterwards must come from storage.
TEST_F(AnalyticsStandIn, DeviceIdIsKeptPerInstall) {
    std::string id = AnalyticsSdk::Get().GetDeviceId();
    AnalyticsSdk::Reset();
    EXPECT_EQ(AnalyticsSdk::Get().GetDeviceId(), id);
    EXPECT_EQ(id.size(), 32u);
}

}  // namespace
