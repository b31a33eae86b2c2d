#include <gtest/gtest.h>

#include <string>

#include "app/AppMain.h"
#include "engine/bundle/PngCodec.h"
#include "engine/core/FileIO.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(AppScreenshot, HeadlessRunWritesAPictureOfTheScreen) {
    testing_support::TempDir dir;
    std::string shot = dir.path() + "/shot.png";
    ASSERT_EQ(app::AppMain({"--headless", "--frames", "2", "--data", dir.path(), "--screenshot", shot}, "."), 0);
    auto bytes = engine::ReadFile(shot);
    ASSERT_TRUE(bytes);
    engine::PngImage png;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(*bytes, png, error)) << error;
    EXPECT_EQ(png.width, 1136);
    EXPECT_EQ(png.height, 640);
}

TEST(AppScreenshot, AScreenshotThatCannotBeWrittenFailsTheRun) {
    testing_support::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.path() + "/file", "x"));
    EXPECT_EQ(app::AppMain({"--headless", "--frames", "1", "--data", dir.path(), "--screenshot", dir.path() + "/file/shot.png"}, "."), 1);
}

}  // namespace
