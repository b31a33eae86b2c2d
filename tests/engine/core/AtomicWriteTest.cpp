#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/FileIO.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The names in a folder once the writes handed over have landed, to see what a write leaves
// beside its target.
std::set<std::string> Names(const std::string& folder) {
    engine::FlushFileWrites();
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class AtomicWrite : public testing_support::TestWorld {};

// A rewritten file keeps its previous inode beside it as the next write's temp, and nothing else;
// removing the file removes that too. A write on the calling thread leaves nothing beside it.
TEST_F(AtomicWrite, ReplacesTheFileWholeAndLeavesNothingBesideItButItsTemp) {
    const std::string folder = dataDir() + "/saves/deep";
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/Setting", "a long first version of the file"));
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/Setting", "short"));
    EXPECT_EQ(engine::ReadFile(folder + "/Setting").value(), "short");
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/Empty", ""));
    EXPECT_EQ(engine::ReadFile(folder + "/Empty").value(), "");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Setting", "Empty"}));
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/Setting", "shorter"));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Setting", "Setting.tmp", "Empty"}));
    EXPECT_EQ(engine::ReadFile(folder + "/Setting").value(), "shorter");
    engine::RemoveFileAtomic(folder + "/Setting");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Empty"}));
    for (const char* bytes : {"one", "two"}) ASSERT_TRUE(engine::WriteFileNow(folder + "/Now", bytes));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Empty", "Now"}));
}

// A write that cannot take the target's place reports it and leaves the folder as it was.
TEST_F(AtomicWrite, AFailedWriteReportsFalseAndLeavesTheFolderAsItWas) {
    ExpectError("cannot write");
    const std::string folder = dataDir() + "/saves";
    fs::create_directories(folder + "/Mission1");
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/Mission1/keep", "mine"));
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/Setting", "before"));
    EXPECT_FALSE(engine::WriteFileAtomic(folder + "/Mission1", "would replace a folder"));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Mission1", "Setting"}));
    EXPECT_EQ(Names(folder + "/Mission1"), (std::set<std::string>{"keep"}));
    // A file where the folder should be.
    EXPECT_FALSE(engine::WriteFileAtomic(folder + "/Setting/inner", "x"));
    EXPECT_EQ(engine::ReadFile(folder + "/Setting").value(), "before");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Mission1", "Setting"}));
}

}  // namespace
