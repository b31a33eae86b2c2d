#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileIO.h"
#include "foundation/core/FileUtil.h"
#include "foundation/core/K_SDKFileUtil.h"
#include "tests/foundation/KestrelWorld.h"

using engine::LogLevel;
using Kestrel::Core::FileUtil;
namespace fs = std::filesystem;

namespace {

class FileUtilTest : public testing_support::KestrelWorld {
protected:
    std::string P(const std::string& rel) const { return dataDir() + "/" + rel; }
    void Put(const std::string& rel, const std::string& text = "x") {
        engine::FlushFileWrites();
        fs::create_directories(fs::path(P(rel)).parent_path());
        std::ofstream(P(rel), std::ios::binary) << text;
    }
    std::string Raw(const std::string& rel) const { return engine::ReadFile(P(rel)).value_or("<missing>"); }
};

TEST_F(FileUtilTest, TextWriteReplacesWholeFileWithoutBomAndReadSkipsOne) {
    EXPECT_TRUE(FileUtil::WriteFile("a.txt", "longer text"));
    EXPECT_TRUE(FileUtil::WriteFile("a.txt", "x"));
    EXPECT_TRUE(engine::FileExists(dataDir() + "//a.txt"));
    EXPECT_EQ(Raw("a.txt"), "x");
    EXPECT_EQ(FileUtil::ReadFile("a.txt"), "x");

    Put("bom.txt", "\xEF\xBB\xBF{\"k\":1}");
    EXPECT_EQ(FileUtil::ReadFileByPath(P("bom.txt")), "{\"k\":1}");

    // Joined with nothing between, folders made on the way.
    EXPECT_TRUE(FileUtil::WriteFile(P("deep/er/"), "b.txt", "y"));
    EXPECT_EQ(Raw("deep/er/b.txt"), "y");
    EXPECT_TRUE(K_SDK::FileUtil::WriteFile("c.txt", "z"));
    EXPECT_EQ(K_SDK::FileUtil::ReadFile("c.txt"), "z");
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u);
}

TEST_F(FileUtilTest, FailuresBecomeFalseOrEmptyWithAWarning) {
    std::string msg;
    // The ByPath form refuses a bare name without a folder, whereas WriteFile accepts one and
    // places it in the data folder. The message handed back is also the text that gets logged.
    EXPECT_FALSE(FileUtil::WriteFileByPath("no-folder.txt", "x", msg));
    EXPECT_FALSE(msg.empty());
    EXPECT_TRUE(log().Contains(msg, LogLevel::Warning));

    // A folder where the file should be: the write fails and the folder is untouched.
    fs::create_directories(P("taken"));
    EXPECT_FALSE(FileUtil::WriteFileByPath(P("taken"), "x"));
    EXPECT_TRUE(fs::is_directory(P("taken")));

    // The failures above have logged warnings, which would spoil the counts that follow.
    log().Clear();
    EXPECT_EQ(FileUtil::ReadFileByPath(P("missing.txt")), "");
    EXPECT_FALSE(FileUtil::ReadFileByPathToByte(P("missing.txt")).has_value());
    // A missing file is an ordinary answer and logs nothing at any level.
    EXPECT_EQ(log().lines().size(), 0u);

    // Present but unreadable reads as empty too, with a warning.
    EXPECT_EQ(FileUtil::ReadFileByPath(P("taken")), "");
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
}

TEST_F(FileUtilTest, BytesRoundTrip) {
    // A zero byte, BOM bytes, 0xFF and a newline would each expose text handling on the way.
    // Folder b doesn't get made by the test, so the write has to create it.
    std::vector<uint8_t> data{0, 0xEF, 0xBB, 0xBF, 0xFF, '\n'};
    EXPECT_TRUE(FileUtil::WriteFileToByte(P("b/bytes"), data));
    EXPECT_EQ(FileUtil::ReadFileByPathToByte(P("b/bytes")), data);
}

TEST_F(FileUtilTest, DeletesFilesAndFolders) {
    FileUtil::WriteFile("gone.txt", "x");
    FileUtil::DeleteFile("gone.txt");
    EXPECT_FALSE(fs::exists(P("gone.txt")));
    FileUtil::DeleteFileByPath(P("never.txt"));  // missing: nothing, no warning
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u);

    Put("tree/a.txt");
    Put("tree/sub/b.txt");
    FileUtil::DeleteDirectory(P("tree"), true);
    EXPECT_FALSE(fs::exists(P("tree")));
    FileUtil::DeleteDirectory(P("tree"));  // missing folder: nothing

    Put("flat/a.txt");
    Put("flat/sub/b.txt");
    // With false only the files directly in the folder go; subfolders keep their contents.
    FileUtil::DeleteDirAllFiles(P("flat"), false);
    EXPECT_FALSE(fs::exists(P("flat/a.txt")));
    EXPECT_TRUE(fs::exists(P("flat/sub/b.txt")));

    // Unlike DeleteDirectory, this call doesn't tolerate a missing folder.
    EXPECT_THROW(FileUtil::DeleteAllFile(P("nowhere")), fs::filesystem_error);
}

TEST_F(FileUtilTest, EmptyingAndroidKeepsItsResFolder) {
    for (auto f : {"Android/top.txt", "Android/res/keep.txt", "Android/res/deep/keep2.txt", "Android/other/x.txt"})
        Put(f);
    // The folder itself has to survive too, because the kept res folder lives in it.
    FileUtil::DeleteDirectory(P("Android"));
    EXPECT_TRUE(fs::is_directory(P("Android")));
    EXPECT_TRUE(fs::exists(P("Android/res/keep.txt")));
    EXPECT_TRUE(fs::exists(P("Android/res/deep/keep2.txt")));
    EXPECT_FALSE(fs::exists(P("Android/top.txt")));
    EXPECT_FALSE(fs::exists(P("Android/other")));

    // Below the top an "Android" folder is no exception, so emptying the tree succeeds.
    Put("outer/Android/res/x.txt");
    EXPECT_NO_THROW(FileUtil::DeleteAllFile(P("outer/")));
    // is_empty throws on a missing path, so this also proves that outer itself was left in place.
    EXPECT_TRUE(fs::is_empty(P("outer")));
}

TEST_F(FileUtilTest, CopyFolderReplacesAndStopsAtItsOwnDestination) {
    Put("src/a.txt", "new");
    Put("src/sub/b.txt", "b");
    Put("dst/a.txt", "old");
    FileUtil::CopyFolder(P("src"), P("dst"));
    EXPECT_EQ(Raw("dst/a.txt"), "new");
    EXPECT_EQ(Raw("dst/sub/b.txt"), "b");

    FileUtil::CopyFolder(P("src"), P("flat"), false);
    EXPECT_TRUE(fs::exists(P("flat/a.txt")));
    EXPECT_FALSE(fs::exists(P("flat/sub")));

    // The destination lies inside the source. The copy of sub must leave out the copy folder, or
    // it would keep descending into what it has just written.
    FileUtil::CopyFolder(P("src"), P("src/sub/copy"));
    EXPECT_EQ(Raw("src/sub/copy/a.txt"), "new");
    EXPECT_EQ(Raw("src/sub/copy/sub/b.txt"), "b");
    EXPECT_FALSE(fs::exists(P("src/sub/copy/sub/copy")));

    FileUtil::CopyFolder(P("no-src"), P("never"));
    EXPECT_FALSE(fs::exists(P("never")));
    Put("file-not-folder");
    EXPECT_THROW(FileUtil::CopyFolder(P("src"), P("file-not-folder")), fs::filesystem_error);
}

TEST_F(FileUtilTest, CopyFileAndCopyDir) {
    Put("one.txt", "1");
    Put("two.txt", "2");
    FileUtil::CopyFile(P("one.txt"), P("made/here/one.txt"), false);
    EXPECT_EQ(Raw("made/here/one.txt"), "1");
    FileUtil::CopyFile(P("two.txt"), P("one.txt"), false);
    EXPECT_EQ(Raw("one.txt"), "1");
    FileUtil::CopyFile(P("two.txt"), P("one.txt"), true);
    EXPECT_EQ(Raw("one.txt"), "2");
    FileUtil::CopyFile(P("none.txt"), P("x/none.txt"), true);
    EXPECT_FALSE(fs::exists(P("x/none.txt")));

    Put("cd/a.txt", "a");
    Put("cd/s/b.txt", "b");
    // The writer's temps stay behind, and a file for the user alone stays so in the copy.
    Put("cd/s/b.txt.tmp", "the temp");
    Put("cd/private", "p");
    fs::permissions(P("cd/private"), fs::perms(0600));
    Put("cd2/private", "an older copy readable by others");
    fs::permissions(P("cd2/private"), fs::perms(0644));
    EXPECT_TRUE(FileUtil::CopyDir(P("cd"), P("cd2")));
    EXPECT_EQ(Raw("cd2/s/b.txt"), "b");
    EXPECT_FALSE(fs::exists(P("cd2/s/b.txt.tmp")));
    EXPECT_EQ(fs::status(P("cd2/private")).permissions(), fs::perms(0600));
    FileUtil::CopyFolder(P("cd"), P("cd4"));
    EXPECT_TRUE(fs::exists(P("cd4/s/b.txt")));
    EXPECT_FALSE(fs::exists(P("cd4/s/b.txt.tmp")));

    log().Clear();
    EXPECT_FALSE(FileUtil::CopyDir(P("cd-missing"), P("cd3")));
    EXPECT_TRUE(log().Contains("无法复制!", LogLevel::Warning));
}

}  // namespace
