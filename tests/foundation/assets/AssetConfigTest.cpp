/*
 * Checks how the bundle list text becomes a map from bundle name to file name, and how that map
 * then yields paths on disk. Each test sets the "abmd5" resource or takes it away, calls
 * AssetConfig::Parse, and reads the static ABNameMap. Parse has to come after the override, since
 * it is the call that reads the text.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetUtility.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

using Kestrel::Asset::AssetConfig;
using Kestrel::Asset::AssetUtility;

namespace {

using testing_support::operator<<;

// Has 32 digits, the length an entry's last part needs to be accepted.
const std::string kMd5 = "0123456789abcdef0123456789abcdef";
// Differs from kMd5 so that the duplicate case can tell which entry won.
const std::string kMd5b = "fedcba9876543210fedcba9876543210";

struct ParseCase {
    const char* label;
    std::string text;
    std::map<std::string, std::string> expected;  // ABName -> RealName
    // Matched as a part of the log line, so a case may give only the start of the entry.
    const char* error;                            // the entry named in the error line, or null
};
void CaseDetail(const ParseCase& c, std::ostream& os) {
    os << c.expected.size() << " entries, error " << testing_support::OrNone(c.error);
}

class AbListParse : public testing_support::KestrelWorld, public ::testing::WithParamInterface<ParseCase> {};

// An entry splits at its last underscore: "ui_main_" plus the MD5 gives the name "ui_main", while
// RealName keeps the whole entry. A bad entry is dropped alone and its neighbours stay. In the
// newline case the break sticks to the last entry, so gamedatas is refused and sounds is kept.
const ParseCase kCases[] = {
    {"name before the last underscore", "ui_main_" + kMd5, {{"ui_main", "ui_main_" + kMd5}}, nullptr},
    {"no underscore", "gamedatas,sounds_" + kMd5, {{"sounds", "sounds_" + kMd5}}, "[gamedatas]"},
    {"short md5", "others_abc,sounds_" + kMd5, {{"sounds", "sounds_" + kMd5}}, "[others_abc]"},
    {"empty entries", ",,textures_" + kMd5 + ",,", {{"textures", "textures_" + kMd5}}, nullptr},
    {"duplicate: the later wins", "prefabs_" + kMd5 + ",prefabs_" + kMd5b, {{"prefabs", "prefabs_" + kMd5b}}, nullptr},
    {"trailing newline", "sounds_" + kMd5 + ",gamedatas_" + kMd5 + "\n", {{"sounds", "sounds_" + kMd5}}, "[gamedatas_"},
    {"a path in the name", "../etc_" + kMd5 + ",sounds_" + kMd5, {{"sounds", "sounds_" + kMd5}}, "[../etc_"},
};

TEST_P(AbListParse, KeepsWellFormedEntriesAndNamesTheOthers) {
    const ParseCase& c = GetParam();
    if (c.error) ExpectError(c.error);
    engine::Resources::SetOverride("abmd5", c.text);
    AssetConfig::Parse();
    // Copied into a plain map so that one comparison catches missing and surplus entries alike.
    std::map<std::string, std::string> got;
    for (const auto& [name, config] : *AssetConfig::ABNameMap) {
        got[name] = config.RealName;
        EXPECT_EQ(config.ABName, name);
        // For "sounds_" plus the MD5 the size is 39, so the last 32 characters start at index 7.
        EXPECT_EQ(config.Md5, config.RealName.substr(config.RealName.size() - 32));
    }
    EXPECT_EQ(got, c.expected);
    if (c.error) {
        EXPECT_TRUE(log().Contains(c.error, engine::LogLevel::Error));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AbListParse, ::testing::ValuesIn(kCases), [](const auto& info) {
    // gtest takes only letters, digits and underscores in a case name, so "no underscore" becomes
    // "no_underscore". Labels must still differ after this change.
    std::string name = info.param.label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

class AssetConfigTest : public testing_support::KestrelWorld {};

TEST_F(AssetConfigTest, UnlistedNamesResolveToAFileOfTheirOwnName) {
    engine::Resources::SetOverride("abmd5", "gamedatas_" + kMd5);
    AssetConfig::Parse();
    // Asking for an unlisted name also adds it to the map, as the count below shows.
    auto extra = AssetConfig::GetAbConfig("extra");
    EXPECT_EQ(extra.RealName, "extra");
    EXPECT_EQ(extra.Md5, "");
    EXPECT_TRUE(AssetConfig::ABNameMap->count("extra"));

    std::string folder = engine::Application::streamingAssetsPath() + "/Android";
    // An empty name gives the folder itself, with no slash at the end.
    EXPECT_EQ(AssetUtility::GetAbPath(""), folder);
    EXPECT_EQ(AssetUtility::GetAbPath("gamedatas"), folder + "/gamedatas_" + kMd5);
    EXPECT_EQ(AssetUtility::GetAbPath("extra"), folder + "/extra");
}

TEST_F(AssetConfigTest, MissingListLeavesTheMapEmpty) {
    // This root holds no list. The stale entry put in next proves that Parse clears old content
    // even when it finds nothing to read.
    engine::Resources::SetRoot(dataDir() + "/no-resources");
    (*AssetConfig::ABNameMap)["stale"] = {};
    AssetConfig::Parse();
    EXPECT_TRUE(AssetConfig::ABNameMap->empty());
}

TEST_F(AssetConfigTest, PlatformFolderNames) {
    using engine::RuntimePlatform;
    // The editor row expects an empty name, not a fallback to the Windows folder.
    const std::pair<RuntimePlatform, const char*> rows[] = {
        {RuntimePlatform::Android, "Android"}, {RuntimePlatform::IPhonePlayer, "iOS"},
        {RuntimePlatform::OSXPlayer, "OSX"},   {RuntimePlatform::WindowsPlayer, "Windows"},
        {RuntimePlatform::WebGLPlayer, "WebGL"}, {RuntimePlatform::LinuxPlayer, "Linux"},
        {RuntimePlatform::WindowsEditor, ""},
    };
    for (auto [platform, name] : rows) {
        engine::Application::SetPlatform(platform);
        EXPECT_EQ(AssetUtility::GetPlatformName(), name) << engine::PlatformName(platform);
    }
}

}  // namespace
