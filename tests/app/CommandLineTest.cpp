/*
 * Tests the option parser by itself, then the app's start and exit. A table of argument lists
 * checks what is accepted and that each refusal names its cause, and separate tests check the
 * parsed values. The AppMain tests run the real entry point for its exit status and for the
 * clean-up of the data folder at start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/CommandLine.h"
#include "engine/core/FileIO.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::operator<<;

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; errorPart is read only for rejected rows.
struct CliCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;
};
void CaseDetail(const CliCase& c, std::ostream& os) { os << (c.ok ? "accepted" : "rejected"); }

class CommandLine : public ::testing::TestWithParam<CliCase> {};

// Only a part of the message is compared, so its wording can change around that part.
TEST_P(CommandLine, ParsesOrExplains) {
    auto r = app::ParseCommandLine(GetParam().args);
    EXPECT_EQ(r.ok, GetParam().ok);
    if (!GetParam().ok) {
        EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
    }
}

// An option's value may not be the next option: "--data --headless" is refused instead of using a
// folder called "--headless". The size rows cover a missing height, a zero width and a height of
// 8193, each refused with the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(CliCase{"NoOptions", {}, true, ""},
                      CliCase{"HeadlessFramesAndData", {"--headless", "--frames", "10", "--data", "/tmp/x"}, true, ""},
                      CliCase{"Platform", {"--platform", "IPhonePlayer"}, true, ""},
                      CliCase{"FramesWithoutValue", {"--frames"}, false, "--frames"},
                      CliCase{"FramesInWords", {"--frames", "ten"}, false, "not a whole number"},
                      CliCase{"NegativeFrames", {"--frames", "-3"}, false, "not a whole number"},
                      CliCase{"UnknownPlatform", {"--platform", "Amiga"}, false, "unknown platform"},
                      CliCase{"DataTakesTheNextOption", {"--data", "--headless"}, false, "--data"},
                      CliCase{"UnknownOption", {"--bogus"}, false, "unknown option"},
                      CliCase{"SizeAndFullscreen", {"--size", "2400x1080", "--fullscreen"}, true, ""},
                      CliCase{"SizeWithoutValue", {"--size"}, false, "--size needs"},
                      CliCase{"SizeWithoutHeight", {"--size", "1920x"}, false, "not a size"},
                      CliCase{"SizeInWords", {"--size", "wide"}, false, "not a size"},
                      CliCase{"SizeOfZero", {"--size", "0x640"}, false, "not a size"},
                      CliCase{"SizeTooLarge", {"--size", "1136x8193"}, false, "not a size"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineValues, FramesPlatformAndData) {
    auto r = app::ParseCommandLine({"--frames", "42", "--platform", "LinuxPlayer", "--data", "d", "--headless"});
    ASSERT_TRUE(r.ok);
    // The fallback 0 makes missing frames fail the comparison instead of reading an empty
    // optional.
    EXPECT_EQ(r.options.frames.value_or(0), 42u);
    EXPECT_EQ(r.options.platform, engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_TRUE(r.options.headless);
    // Not among the arguments above, so it must keep its default; the second parse turns it on.
    EXPECT_FALSE(r.options.fullscreen);

    auto sized = app::ParseCommandLine({"--size", "1024x768", "--fullscreen"});
    ASSERT_TRUE(sized.ok);
    EXPECT_EQ(sized.options.width, 1024);
    EXPECT_EQ(sized.options.height, 768);
    EXPECT_TRUE(sized.options.fullscreen);
}

TEST(AppMainExit, BadOptionsExitWithTwo) {
    // Status 2 marks options that were refused, apart from the 1 of a run that started and failed.
    // Asking for help counts as success.
    EXPECT_EQ(app::AppMain({"--frames", "x"}, "."), 2);
    EXPECT_EQ(app::AppMain({"--help"}, "."), 0);
}

TEST(AppMainExit, HeadlessRunStopsAfterTheFramesAsked) {
    testing_support::TempDir dir;
    // The frame count is what ends this run, so returning at all is part of the check.
    EXPECT_EQ(app::AppMain({"--headless", "--frames", "3", "--data", dir.path()}, "."), 0);
}

// A kill between opening and writing an atomic write's temporary leaves it empty: start-up removes
// such leftovers and nothing else.
TEST(AppMainStart, StaleTemporariesOfAtomicWritesAreRemoved) {
    testing_support::TempDir dir;
    // An ofstream creates no folders, so the subfolder must exist before the files are written.
    std::filesystem::create_directories(dir.path() + "/kestrel");
    // The two ".tmp" files lie at different depths, so the clean-up has to go into subfolders.
    // "keep.tmpl" contains ".tmp" without ending in it, which catches a match on any part of the
    // name.
    for (const char* f : {"/Setting.tmp", "/kestrel/kestrel.data.tmp", "/keep.tmpl", "/notes.txt"})
        std::ofstream(dir.path() + f) << "";
    EXPECT_EQ(app::AppMain({"--headless", "--frames", "1", "--data", dir.path()}, "."), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Setting.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/kestrel/kestrel.data.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/keep.tmpl"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/notes.txt"));
    // Calls the clean-up directly, as a first start may find no folder yet: it must return 0 and
    // not throw.
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path() + "/none"), 0u) << "a missing folder is no error";
}

}  // namespace
