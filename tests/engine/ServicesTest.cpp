/*
 * Checks the services that game code leans on: the main thread queue and its background runners,
 * stored preferences, text resources, screen size listeners and platform names. Most cases use a
 * fixture built on TestWorld, whose Step passes a frame and so drains the queue. The preference
 * and resource cases work on real files, and write them before the service is asked to read. The
 * queue, preferences, resources and screen are reached through static calls, so what a case sets
 * there is not held in the fixture object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/TestWorld.h"

using engine::MainThreadQueue;
using engine::PlayerPrefs;

namespace {

class EngineServices : public testing_support::TestWorld {};

TEST_F(EngineServices, QueueFedFromManyThreadsRunsEverythingOnTheMainThread) {
    MainThreadQueue::Initialize();
    const auto mainId = std::this_thread::get_id();
    // Only the off-thread count is atomic, because it is the one that would be touched from a
    // wrong thread. The plain ran is enough while jobs run on the main thread.
    std::atomic<int> offMain{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                MainThreadQueue::Enqueue([&] {
                    // The thread is compared when the job runs, not when it is queued, so this
                    // catches a queue that calls the job straight from Enqueue.
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    ++ran;
                });
        });
    // Joining first means that all 8 * 250 = 2000 jobs are queued before the frame, so a single
    // Step has to drain the lot.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);  // nothing runs before the drain
    Step();
    EXPECT_EQ(ran, 2000);
    EXPECT_EQ(offMain, 0);
}

TEST_F(EngineServices, BackgroundRunnerNeverRunsMoreThanEightAtOnce) {
    std::atomic<int> running{0}, peak{0}, done{0};
    // Holds started jobs in place so that they pile up against the limit. Without it a short job
    // could end before the next began, and the peak would prove nothing.
    std::atomic<bool> release{false};
    for (int i = 0; i < 20; ++i)
        MainThreadQueue::RunAsync([&] {
            int now = ++running;
            int seen = peak.load();
            // Raises peak to now unless another thread has already recorded more. A failed
            // exchange loads the current peak into seen, so with now = 3 and a peak that has just
            // become 5 the loop ends.
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --running;
            // Counting through the queue means done grows only as frames are stepped, which is why
            // the wait below has to step and not just sleep.
            MainThreadQueue::Enqueue([&] { ++done; });
        });
    // The caller is never held up by full runners.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The lower bound is 1 and not 8, since how many runners get going within 50 ms depends on the
    // machine.
    EXPECT_LE(peak.load(), 8);
    EXPECT_GE(peak.load(), 1);
    release = true;
    // Wall-clock bounded: on a loaded machine the runners may lag any number of frames.
    EXPECT_TRUE(testing_support::StepUntilWallClock(player(), [&] { return done == 20; }, std::chrono::seconds(30)));
}

// A library that calls exit() (the X error handler does) while runners live: the process ends with
// that code, not with std::terminate from joinable threads in a static destructor.
TEST(MainThreadQueueExit, ExitWithLiveRunnersEndsCleanly) {
    // In this style the child process starts the test program afresh and runs just this test, so
    // it does not inherit a copy of a process in which other threads were running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Waiting for started makes sure that a runner exists when the process exits. std::exit does
    // not unwind the stack, so the flag the first job refers to is still there.
    EXPECT_EXIT(
        {
            std::atomic<bool> started{false};
            MainThreadQueue::RunAsync([&] { started = true; });
            MainThreadQueue::RunAsync([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
            while (!started) std::this_thread::yield();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(EngineServices, PreferencesPersistAcrossReloads) {
    PlayerPrefs::SetInt("ForceOpenLog", 2);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "文字");
    // No flush comes before this, so a reload has to give back values set a moment ago even if
    // their write is still under way.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("ForceOpenLog"), 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "文字");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 3), 3);  // a string is not an int
    PlayerPrefs::DeleteKey("f");
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    // Writes may still be pending here. Waiting for them first makes the missing temporary file
    // mean that the write was finished, not that it had yet to begin.
    engine::FlushFileWrites();
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath() + ".tmp"));
}

TEST_F(EngineServices, DamagedPreferenceFileIsKeptAsideNotOverwritten) {
    { std::ofstream(PlayerPrefs::FilePath()) << "{\"int\": {\"a\": 1"; }
    // The file holds JSON cut off before its closing braces. Its stream was closed at the end of
    // the inner block, so the whole text is on disk by now.
    PlayerPrefs::Reload();
    ExpectError("preference store damaged");
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath() + ".damaged-1"));
    // A later write goes to the normal path. The copy set aside must still hold the broken text
    // byte for byte.
    PlayerPrefs::SetInt("b", 1);
    auto kept = engine::ReadFile(PlayerPrefs::FilePath() + ".damaged-1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, "{\"int\": {\"a\": 1");
}

TEST_F(EngineServices, ResourcesLoadByPathAndRefuseEscapes) {
    std::string root = dataDir() + "/res";
    std::filesystem::create_directories(root + "/KSDK");
    std::ofstream(root + "/KSDK/KSDKSetting.txt") << "setting";
    // This file really exists one level above the root, so the refusal of "../secret" below is not
    // just a file that was not found.
    std::ofstream(dataDir() + "/secret.txt") << "secret";
    engine::Resources::SetRoot(root);
    EXPECT_EQ(engine::Resources::LoadText("KSDK/KSDKSetting").value_or(""), "setting");
    EXPECT_FALSE(engine::Resources::LoadText("../secret"));
    EXPECT_FALSE(engine::Resources::LoadText("/etc/passwd"));
    EXPECT_FALSE(engine::Resources::LoadText("KSDK"));  // a folder is not a text asset
    engine::Resources::SetOverride("KSDK/KSDKSetting", "override");
    EXPECT_EQ(engine::Resources::LoadText("KSDK/KSDKSetting").value_or(""), "override");
}

// Those that adapt to the screen hear of each new size, after it is set, in the order they came;
// the same size again is no news, and one may leave while it is told.
TEST_F(EngineServices, SizeListenersHearEachNewScreenSizeInTheOrderAdded) {
    // Sets a known size before anyone listens, so that 800 by 480 is sure to be a change.
    engine::Screen::SetSize(1136, 640);
    std::vector<std::string> heard;
    int once = 0;
    // The listener needs its own id to leave, and that is known only after this call returns, so
    // once is declared earlier and captured by reference.
    once = engine::Screen::AddSizeListener([&] {
        heard.push_back("once " + std::to_string(engine::Screen::width()));
        engine::Screen::RemoveSizeListener(once);
    });
    int first = engine::Screen::AddSizeListener([&] { heard.push_back("first " + std::to_string(engine::Screen::width())); });
    engine::Screen::AddSizeListener([&] { heard.push_back("second " + std::to_string(engine::Screen::height())); });
    engine::Screen::SetSize(800, 480);
    engine::Screen::SetSize(800, 480);
    // The listener that left during the call must not make the next one be skipped, and the
    // repeated size adds no entries: three in all, not five.
    EXPECT_EQ(heard, (std::vector<std::string>{"once 800", "first 800", "second 480"}));
    heard.clear();
    engine::Screen::RemoveSizeListener(first);
    engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 1920"}));
}

TEST(PlatformNames, RoundTrip) {
    for (auto p : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer,
                   engine::RuntimePlatform::WindowsEditor}) {
        engine::RuntimePlatform back{};
        ASSERT_TRUE(engine::ParsePlatform(engine::PlatformName(p), back));
        EXPECT_EQ(back, p);
    }
    engine::RuntimePlatform out{};
    EXPECT_FALSE(engine::ParsePlatform("Amiga", out));
}

}  // namespace
