#include <gtest/gtest.h>

#include <fstream>

#include "devtools/harness/GoogleAPPBundle.h"
#include "tests/foundation/KestrelWorld.h"

namespace {

class GoogleAPPBundleTest : public testing_support::KestrelWorld {
protected:
    std::string File(const std::string& text) {
        std::string path = dataDir() + "/signing.json";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    static std::vector<std::string> Texts() {
        return {*GoogleAPPBundle::ksPath, *GoogleAPPBundle::ksPass, *GoogleAPPBundle::alias, *GoogleAPPBundle::aliasPass};
    }
};

TEST_F(GoogleAPPBundleTest, EmptyWhileTheGameRunsAndReadOnlyFromTheDeploymentFile) {
    EXPECT_EQ(Texts(), std::vector<std::string>(4, ""));
    ASSERT_TRUE(GoogleAPPBundle::Load(File(R"({"ksPath":"/keys/release.jks","ksPass":"throwaway-store-pass","alias":"release","aliasPass":"throwaway-key-pass"})")));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"/keys/release.jks", "throwaway-store-pass", "release", "throwaway-key-pass"}));
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("throwaway"), std::string::npos) << line.text;
}

TEST_F(GoogleAPPBundleTest, AMissingOrIncompleteFileLeavesAllFourEmpty) {
    const std::vector<std::string> bad = {
        R"({"ksPath":"/keys/release.jks","ksPass":"throwaway-store-pass","alias":"release"})",
        R"({"ksPath":"/k","ksPass":"throwaway-store-pass","alias":"r","aliasPass":7})",
        R"(["throwaway-store-pass"])",
        "{\"ksPass\":\"throwaway-store-pass\"",
    };
    for (const auto& text : bad) {
        ASSERT_TRUE(GoogleAPPBundle::Load(File(R"({"ksPath":"a","ksPass":"b","alias":"c","aliasPass":"d"})")));
        ExpectError("signing settings");
        EXPECT_FALSE(GoogleAPPBundle::Load(File(text))) << text;
        EXPECT_EQ(Texts(), std::vector<std::string>(4, "")) << text;
    }
    ExpectError("no signing settings");
    EXPECT_FALSE(GoogleAPPBundle::Load(dataDir() + "/none.json"));
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("throwaway"), std::string::npos) << line.text;
}

}  // namespace
