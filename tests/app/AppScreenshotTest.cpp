/*
 * Runs the whole app inside the test process through AppMain and judges it from outside: by its
 * exit status, its standard output and the files it leaves. The screenshot tests decode the
 * written PNG or watch the process-wide count of picture decodes. The others check which data
 * folder a run uses and how its log is rotated. Each test works in its own temporary folder, so
 * runs share saves or logs only where a test passes the same folder twice.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppMain.h"
#include "engine/assets/Asset.h"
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
    // No --size is given, so this also fixes the default picture size.
    EXPECT_EQ(png.width, 1136);
    EXPECT_EQ(png.height, 640);
}

TEST(AppScreenshot, AScreenshotThatCannotBeWrittenFailsTheRun) {
    testing_support::TempDir dir;
    // A plain file stands where the screenshot's path needs a folder, so the write fails whatever
    // rights the test runs with.
    ASSERT_TRUE(engine::WriteFileNow(dir.path() + "/file", "x"));
    EXPECT_EQ(app::AppMain({"--headless", "--frames", "1", "--data", dir.path(), "--screenshot", dir.path() + "/file/shot.png"}, "."), 1);
}

// A replay that ends in the middle of the black fade into the chapter: the picture waits for the
// fade to end, so it shows the chapter, not a black screen.
TEST(AppScreenshot, AfterAWalkthroughThePictureShowsTheScreenNotTheFade) {
    testing_support::TempDir dir;
    const std::string walk = dir.path() + "/start.walk", shot = dir.path() + "/shot.png";
    ASSERT_TRUE(engine::WriteFileNow(walk, "wait window Window_Start within 3000\n"
                                              "tap UIRoot/WindowDown/Window_Start/BtnStart\n"
                                              "wait window Window_Common\n"));
    // There is no --frames here: the end of the script ends the run, and the picture is taken
    // after that.
    ASSERT_EQ(app::AppMain({"--headless", "--data", dir.path() + "/data", "--walkthrough", walk, "--screenshot", shot},
                           testing_support::BuildDir() + "/app"),
              0);
    auto bytes = engine::ReadFile(shot);
    ASSERT_TRUE(bytes);
    engine::PngImage png;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(*bytes, png, error)) << error;
    double sum = 0;
    // Four bytes make a pixel, and the alpha byte is left out, since an opaque black picture would
    // otherwise look bright.
    for (size_t i = 0; i + 2 < png.rgba.size(); i += 4) sum += png.rgba[i] + png.rgba[i + 1] + png.rgba[i + 2];
    // The sum is divided by pixels, then by three channels. Pixels (90,60,30) and (120,90,60) sum
    // to 450, and 450 / 2 / 3 = 75 passes; an all-black picture gives 0.
    EXPECT_GT(sum / (png.rgba.size() / 4) / 3, 60) << "mean brightness of the picture";
}

// Pictures decode when drawn: a headless run decodes none of the title's until its screenshot.
TEST(AppScreenshot, OnlyAScreenshotDecodesPicturesInAHeadlessRun) {
    testing_support::TempDir dir;
    const std::string appDir = testing_support::BuildDir() + "/app";
    // Earlier tests in this process may have decoded pictures, so only the change from this value
    // counts.
    uint64_t before = engine::TexturePixels::pictureDecodes();
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::AppMain({"--headless", "--frames", "120", "--data", dir.path() + "/a"}, appDir), 0);
    EXPECT_EQ(engine::TexturePixels::pictureDecodes(), before) << "no draw, no decode";
    // The second run gets its own data folder, so it starts as fresh as the first and differs only
    // in the screenshot.
    ASSERT_EQ(app::AppMain({"--headless", "--frames", "120", "--data", dir.path() + "/b", "--screenshot",
                            dir.path() + "/shot.png"},
                           appDir),
              0);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(engine::TexturePixels::pictureDecodes(), before) << "the screenshot draws the title's pictures";
}

// Headless runs and replays without --data never touch the player's folder.
TEST(AppDataFolder, HeadlessRunsWithoutDataUseAFreshFolder) {
    testing_support::TempDir home;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards the pointer
    // only tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    testing::internal::CaptureStdout();
    int status = app::AppMain({"--headless", "--frames", "30"}, testing_support::BuildDir() + "/app");
    std::string out = testing::internal::GetCapturedStdout();
    // Restored before the first check, so later tests in this process see the old environment. A
    // variable that was unset is removed again, not left empty.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/kestrel-escape")) << out;
    EXPECT_NE(out.find("(a fresh folder"), std::string::npos) << out;
    EXPECT_NE(out.find("the engine's log is in"), std::string::npos) << out;
    // The run's folder held its log while it ran, and goes with the run.
    const size_t from = out.find("data in "), to = out.find(" (a fresh folder");
    // "data in " is 8 characters long, so the path starts at from + 8. In "data in /t/x (a fresh
    // folder" from is 0 and to is 12, which gives the 4 characters "/t/x". The last condition
    // rules out an empty path and a length that wraps below zero.
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && to > from + 8) << out;
    const std::string fresh = out.substr(from + 8, to - from - 8);
    EXPECT_FALSE(std::filesystem::exists(fresh)) << fresh << " is left behind";
    // Clears up when the check above failed; does nothing when the folder is already gone.
    std::filesystem::remove_all(fresh);
}

}  // namespace

namespace {

// The log of a run that crashed is what tells why: the next start keeps it as the older log.
TEST(AppLog, ThePreviousRunsLogIsKeptAtStart) {
    testing_support::TempDir dir;
    const std::string log = dir.path() + "/kestrel_game.log", appDir = testing_support::BuildDir() + "/app";
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::AppMain({"--headless", "--frames", "2", "--data", dir.path()}, appDir), 0);
    auto first = engine::ReadFile(log);
    // Two empty logs would compare equal below and prove nothing.
    ASSERT_TRUE(first && !first->empty());
    ASSERT_EQ(app::AppMain({"--headless", "--frames", "2", "--data", dir.path()}, appDir), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine::ReadFile(log + ".1"), first);
    auto second = engine::ReadFile(log);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->empty());
    // Had the second run appended, the log would hold both runs, about twice the first size. The
    // bound still lets the two runs log slightly different amounts.
    EXPECT_LT(second->size(), 2 * first->size()) << "the new log starts empty";
}

}  // namespace
