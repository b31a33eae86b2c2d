#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/FileIO.h"
#include "foundation/storage/SerializationDictionary.h"
#include "game/flow/FileManager.h"
#include "game/flow/GameDataManager.h"
#include "tests/foundation/KestrelWorld.h"

using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class FileManagerTest : public testing_support::KestrelWorld {};

TEST_F(FileManagerTest, WritesABomAndReadsWithOrWithoutOne) {
    EXPECT_TRUE(FileManager::WriteFile("Setting", "{}"));
    EXPECT_EQ(engine::ReadFile(dataDir() + "/Setting"), "\xEF\xBB\xBF{}");
    EXPECT_EQ(FileManager::ReadFile("Setting"), "{}");
    std::ofstream(dataDir() + "/Plain", std::ios::binary) << "{}";
    EXPECT_EQ(FileManager::ReadFile("Plain"), "{}");
    EXPECT_EQ(FileManager::ReadFile("Missing"), "");
    FileManager::DeleteFile("Setting");
    FileManager::DeleteFile("Missing");
    EXPECT_FALSE(fs::exists(dataDir() + "/Setting"));
}

// A folder in a save's place is no save of the game's: it stays, and reads and writes say so.
TEST_F(FileManagerTest, AFolderInASavesPlaceIsAnError) {
    ExpectError("Busy");
    fs::create_directories(dataDir() + "/Busy/inside");
    EXPECT_FALSE(FileManager::WriteFile("Busy", "{}"));
    EXPECT_TRUE(log().Contains(dataDir() + "/Busy: Is a directory", LogLevel::Error));
    std::string damaged;
    EXPECT_EQ(FileManager::ReadFile("Busy", &damaged), "");
    EXPECT_TRUE(log().Contains(dataDir() + "/Busy: a folder, not a file", LogLevel::Error));
    EXPECT_TRUE(fs::is_directory(dataDir() + "/Busy/inside"));
    EXPECT_FALSE(fs::exists(dataDir() + "/Busy.damaged-1"));
}

// Past the read limit a save is refused unread and kept aside; the limit itself is a save.
TEST_F(FileManagerTest, ASaveLargerThanTheLimitIsKeptAside) {
    const std::string path = dataDir() + "/Mission1";
    for (size_t size : {engine::kSaveFileReadLimit, engine::kSaveFileReadLimit + 1}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(engine::WriteFileNow(path, std::string(size, 'x')));
        std::string damaged;
        std::string text = FileManager::ReadFile("Mission1", &damaged);
        if (size == engine::kSaveFileReadLimit) {
            EXPECT_EQ(text.size(), size);
            EXPECT_EQ(damaged, "");
            continue;
        }
        EXPECT_EQ(text, "");
        EXPECT_EQ(damaged, path + ": larger than 16777216 bytes, kept as " + path + ".damaged-1");
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(fs::file_size(path + ".damaged-1"), size);
    }
}

// A child rewrites one save in a loop and is killed at random moments: the file must always hold
// the old or the new content, never a torn one.
TEST_F(FileManagerTest, KilledWritersLeaveTheOldOrTheNewFile) {
    GameDataManager::Dictionary a, b;
    for (int i = 0; i < 300; ++i) {
        a.Set("Flag" + std::to_string(i), "1");
        b.Set("Flag" + std::to_string(i), i % 2 ? "1" : "0");
    }
    b.Set("Extra", std::string(2000, 'x'));
    const std::string textA = GameDataManager::ToText(a), textB = GameDataManager::ToText(b);
    ASSERT_TRUE(FileManager::WriteFile("Mission1", textA));
    engine::FlushFileWrites();

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> waitMicros(0, 3000);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 250; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool flip = round % 2;; flip = !flip) {
                FileManager::WriteFile("Mission1", flip ? textB : textA);
                engine::FlushFileWrites();
            }
        }
        usleep(static_cast<useconds_t>(waitMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text = FileManager::ReadFile("Mission1");
        ASSERT_TRUE(text == textA || text == textB) << "round " << round << ": " << text.size() << " bytes";
        auto parsed = nlohmann::ordered_json::parse(text).get<SerializationDictionary<std::string, std::string>>();
        ASSERT_TRUE(parsed.ToDictionary() == a || parsed.ToDictionary() == b);
        (text == textA ? sawA : sawB)++;
    }
    // Both contents turned up, so the kills did land while writes were under way.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

}  // namespace
