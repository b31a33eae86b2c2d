/*
 * Exercises the include-layer check at two levels: the built kestrel_layering_check tool run as a
 * child process, and the layering library called directly. The real source tree is checked both in
 * place and as a temporary copy that can be edited, while the last test builds a tiny tree of two
 * headers. For the tool, the exit status carries the verdict: 0 for no problems, 1 for problems
 * found and 2 for unusable input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "tests/tools/RunTool.h"
#include "tools/layering/Layering.h"

namespace fs = std::filesystem;

namespace {

// These are the folders the checker walks. fs::copy throws when its source is missing, so each
// name must exist under the source root.
const std::vector<std::string> kSourceFolders = {"engine", "platform", "foundation", "services",
                                                 "game",   "devtools", "app"};

std::string AllowList() { return std::string(KESTREL_TEST_SOURCE_DIR) + "/tools/layering/allow.txt"; }

// A copy of the source folders, so an include can be planted.
struct TreeCopy {
    testing_support::TempDir dir;
    TreeCopy() {
        for (const auto& folder : kSourceFolders)
            fs::copy(fs::path(KESTREL_TEST_SOURCE_DIR) / folder, fs::path(dir.path()) / folder, fs::copy_options::recursive);
    }
    // Appending keeps the file's own includes, and the leading newline gives the directive its own
    // line even when the file doesn't end in one. The temporary stream closes at the end of the
    // statement, so the text is written before the tool runs.
    void Plant(const std::string& file, const std::string& include) {
        std::ofstream(fs::path(dir.path()) / file, std::ios::app) << "\n#include \"" << include << "\"\n";
    }
    int Run(const std::string& allowList) {
        return tools_test::RunTool("kestrel_layering_check", {dir.path(), allowList});
    }
};

TEST(LayeringCheck, TheTreeKeepsToItsLayers) {
    EXPECT_EQ(tools_test::RunTool("kestrel_layering_check", {KESTREL_TEST_SOURCE_DIR, AllowList()}), 0);
}

// Each planted upward include fails the check on an otherwise clean copy of the tree.
TEST(LayeringCheck, APlantedUpwardIncludeFails) {
    struct Case {
        const char* file;
        const char* include;
    };
    // Each row includes a header from a layer above the file's own. The first goes from engine
    // (index 0) to platform (index 1), the smallest step that counts as upward.
    const Case cases[] = {
        {"engine/core/Player.h", "platform/ads/AdSdk.h"},
        {"engine/ui/Canvas.cpp", "foundation/core/Log.h"},
        {"platform/ads/AdSdk.h", "foundation/core/Log.h"},
        {"foundation/core/Log.cpp", "game/flow/GameManager.h"},
        {"foundation/storage/UserData.cpp", "services/sdk/Tools.h"},
        {"services/sdk/Tools.cpp", "game/flow/GameManager.h"},
        {"game/flow/GameManager.cpp", "devtools/walkthrough/Walkthrough.h"},
    };
    TreeCopy tree;
    // The copy has to pass before anything is planted, or a 1 in the loop could come from some
    // other problem.
    ASSERT_EQ(tree.Run(AllowList()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
        // Append mode would create a missing file, so an outdated path in the table must stop the
        // test here.
        ASSERT_TRUE(fs::exists(fs::path(tree.dir.path()) / c.file));
        std::string original;
        {
            // The saved text is written back after the run, so only one planted include is present
            // at a time.
            std::ifstream in(fs::path(tree.dir.path()) / c.file);
            original.assign(std::istreambuf_iterator<char>(in), {});
        }
        tree.Plant(c.file, c.include);
        EXPECT_EQ(tree.Run(AllowList()), 1);
        std::ofstream(fs::path(tree.dir.path()) / c.file, std::ios::trunc) << original;
    }
}

TEST(LayeringCheck, ListedIncludesPassAndStaleOrUnexplainedAllowancesFail) {
    testing_support::TempDir dir;
    fs::create_directories(fs::path(dir.path()) / "engine");
    fs::create_directories(fs::path(dir.path()) / "game");
    // Only game/B.h counts here: the angle-bracket include is not matched, and engine/C.h is in
    // the same layer. The check compares paths alone, so engine/C.h need not exist.
    std::ofstream(fs::path(dir.path()) / "engine/A.h") << "#include \"game/B.h\"\n#include <vector>\n#include \"engine/C.h\"\n";
    std::ofstream(fs::path(dir.path()) / "game/B.h") << "#include \"engine/A.h\"\n";

    std::vector<layering::Allowance> allowed;
    EXPECT_EQ(layering::Check(dir.path(), allowed).size(), 1u);
    // The trailing slash makes this a folder pattern that covers engine/A.h, while the target must
    // match exactly.
    allowed.push_back({"engine/", "game/B.h", "a reason"});
    EXPECT_TRUE(layering::Check(dir.path(), allowed).empty());
    // No include matches this entry, so it is reported itself. The first allowance is still in use
    // and adds no problem.
    allowed.push_back({"engine/A.h", "game/Gone.h", "no longer true"});
    auto problems = layering::Check(dir.path(), allowed);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no longer needed"), std::string::npos);

    std::ofstream(fs::path(dir.path()) / "allow.txt") << "# comment\n\nengine/A.h -> game/B.h\n";
    std::vector<layering::Allowance> read;
    std::string error;
    EXPECT_FALSE(layering::ReadAllowList(fs::path(dir.path()) / "allow.txt", read, error));
    EXPECT_NE(error.find(":3:"), std::string::npos);
    EXPECT_EQ(tools_test::RunTool("kestrel_layering_check", {dir.path(), (fs::path(dir.path()) / "allow.txt").string()}), 2);
}

}  // namespace
