/*
 * Exercises the loader beneath the facade: joining of requests, the limit on parallel loads,
 * lookup across bundles, unloading, and failure. A request goes from LoadABAsync into the running
 * queue or the waiting list, is read on a runner, and runs its callbacks while frames are stepped.
 * Files, bundle list and settings are prepared before StartLoader. Tests that inspect a load in
 * flight hold the runner with a RunnerBlock, look at the shared queues, then release it and wait.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/assets/ABObject.h"
#include "foundation/assets/Asset.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetMobile.h"
#include "platform/AssetDelivery.h"
#include "tests/foundation/assets/AssetTestWorld.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/RunnerBlock.h"

using Kestrel::Asset::Asset;
using Kestrel::Asset::AssetConfig;
using Kestrel::Asset::AssetMobile;

namespace {

using testing_support::operator<<;

// Both bundles contain a Shared asset with different text, so a lookup shows which bundle
// answered, while BagItems exists in gamedatas alone.
class AssetLoaderTest : public testing_support::AssetTestWorld {
protected:
    void SetUp() override {
        AssetTestWorld::SetUp();
        m_textures = AddBundle("textures", {{"Logo.png", testing_support::SolidPng(4, 4, engine::Color{1, 1, 1, 1})},
                                            {"Shared.txt", "from textures"}});
        m_gamedatas = AddBundle("gamedatas", {{"BagItems.txt", "rows"}, {"Shared.txt", "from gamedatas"}});
        SetAbList({m_textures, m_gamedatas});
    }
    // The cast is unchecked: call it only after StartLoader, when the loader exists and is an
    // AssetMobile.
    AssetMobile& Loader() { return static_cast<AssetMobile&>(**Asset::_Loader); }

    std::string m_textures, m_gamedatas;
};

TEST_F(AssetLoaderTest, TwoRequestsMakeOneLoadAndRunBothCallbacksInOrder) {
    StartLoader();
    std::vector<std::string> calls;
    testing_support::RunnerBlock block;  // the load stays in flight while it is looked at
    Asset::LoadABAsync("textures", [&] { calls.push_back("first"); }, nullptr);
    Asset::LoadABAsync("textures", [&] { calls.push_back("second"); }, nullptr);
    EXPECT_TRUE(log().Contains("==textures 正在加载中...", engine::LogLevel::Info));
    EXPECT_EQ(Asset::GetLoadedABNames(), std::vector<std::string>{"textures"});
    EXPECT_TRUE(Asset::IsLoading("textures"));
    // Two calls, one request object: the second call joined the first.
    EXPECT_EQ(engine::GameObject::Find("[AssetRequest]")->childCount(), 1u);

    block.Release();
    // Stops at the first callback, yet both are expected right after, so they have to run in the
    // same completion.
    ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(Asset::HasAb("textures"));
    EXPECT_TRUE(Asset::GetLoadedABNames().empty());
    EXPECT_FALSE(Asset::IsAnyLoading());
    EXPECT_EQ(engine::GameObject::Find("[ABGroup]")->FindChild("textures")->GetComponent<Kestrel::Asset::ABObject>()->abName,
              "textures");

    // Registered: completes inside the call.
    bool now = false;
    Asset::LoadABAsync("textures", [&] { now = true; }, nullptr);
    EXPECT_TRUE(now);
}

TEST_F(AssetLoaderTest, LetterCaseVariantsReachTheSameBundle) {
    StartLoader();
    bool done = false;
    testing_support::RunnerBlock block;
    Asset::LoadABAsync("TextUres", [&] { done = true; }, nullptr);
    // Asked while the runner is held, so the pending request, too, is found under another
    // spelling.
    EXPECT_TRUE(Asset::IsLoading("TEXTURES"));
    block.Release();
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_TRUE(Asset::HasAb("Textures"));
    EXPECT_TRUE(Asset::GetAssetBundle("TEXTURES"));
    EXPECT_TRUE(Asset::LoadAsset<engine::Sprite>("TEXTURES", "Logo"));
    Asset::Unload("Textures", false);
    EXPECT_FALSE(Asset::HasAb("textures"));
}

TEST_F(AssetLoaderTest, AnUnlistedNameIsLoadedFromAFileOfThatName) {
    std::string packed = AddBundle("extra", {{"Note.txt", "n"}});
    // AddBundle packs under a longer name and the list is not set again, so extra has no entry.
    // Renaming the file to the plain name gives the loader something to find.
    std::filesystem::rename(PlatformFolder() + "/" + packed, PlatformFolder() + "/extra");
    StartLoader();
    bool done = false;
    Asset::LoadABAsync("extra", [&] { done = true; }, nullptr);
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_TRUE(Asset::LoadAsset<engine::TextAsset>("extra", "Note"));
}

// One way to spoil a packed bundle. The label becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores. The function gets the platform folder and the
// packed file name.
struct BrokenFile {
    const char* label;
    std::function<void(const std::string& folder, const std::string& textures)> breakIt;
};

class FailedLoad : public AssetLoaderTest, public ::testing::WithParamInterface<BrokenFile> {};

const BrokenFile kBroken[] = {
    {"missing", [](const std::string& folder, const std::string& t) { std::filesystem::remove(folder + "/" + t); }},
    {"corrupted",
     [](const std::string& folder, const std::string& t) {
         std::string bytes = *engine::ReadFile(folder + "/" + t);
         // Changes every seventh byte from one third of the file onward and keeps its size. In a
         // file of 300 bytes that is 100, 107 and so on up to 296, 29 bytes in all. XOR with a
         // non-zero value changes each byte it touches, and the intact beginning means that a look
         // at the start or the length would not notice.
         for (size_t i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
         engine::WriteFileNow(folder + "/" + t, bytes);
     }},
    {"truncated",
     [](const std::string& folder, const std::string& t) {
         std::string bytes = *engine::ReadFile(folder + "/" + t);
         // Cuts the last 10 bytes, so the file must be longer than that; the beginning stays
         // intact.
         engine::WriteFileNow(folder + "/" + t, bytes.substr(0, bytes.size() - 10));
     }},
};

// The file is spoiled before the loader starts. Each joined caller gets its own failure callback,
// no completion callback runs, and nothing stays marked as loading.
TEST_P(FailedLoad, RunsTheFailureCallbacksAndLeavesTheBundleUnregistered) {
    GetParam().breakIt(PlatformFolder(), m_textures);
    ExpectError("AssetBundle: cannot load");
    ExpectError("==AssetBundle [textures] 未能加载成功!");
    StartLoader();
    int completed = 0, failed = 0;
    testing_support::RunnerBlock block;  // both calls join the one load
    Asset::LoadABAsync("textures", [&] { ++completed; }, [&] { ++failed; });
    Asset::LoadABAsync("textures", [&] { ++completed; }, [&] { ++failed; });
    block.Release();
    ASSERT_TRUE(WaitFor([&] { return failed > 0; }));
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Asset::HasAb("textures"));
    EXPECT_FALSE(Asset::IsAnyLoading());
    EXPECT_TRUE(log().Contains("==AssetBundle [textures] 未能加载成功!", engine::LogLevel::Error));

    // Start-up waits still end.
    auto wait = Run(Asset::LoadAb(std::string("textures")));
    // A routine waiting for a name that cannot be loaded has to finish, or start-up would stand
    // still.
    EXPECT_TRUE(WaitFor([&] { return !Running(wait); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedLoad, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AssetLoaderTest, FileNamesThatLeaveTheFolderAreRefused) {
    // Puts a real file at the place the name leads to, so the failure comes from the refusal and
    // not from a missing file.
    engine::WriteFileNow(engine::Application::streamingAssetsPath() + "/outside", "x");
    ExpectError("refused bundle file name [../outside]");
    ExpectError("未能加载成功");
    StartLoader();
    bool failed = false;
    Asset::LoadABAsync("../outside", nullptr, [&] { failed = true; });
    ASSERT_TRUE(WaitFor([&] { return failed; }));
    EXPECT_FALSE(Asset::HasAb("../outside"));
}

TEST_F(AssetLoaderTest, NonBuiltinKindsRunThreeAtATimeAndStartOneWaitingPerCompletion) {
    // The names must stay two characters long, because the MD5 records below are cut from the
    // packed file name by position: substr(0, 2) gives b0, and substr(3) gives what follows the
    // separator.
    std::vector<std::string> names = {"b0", "b1", "b2", "b3"};
    std::vector<std::string> files;
    for (auto& n : names) files.push_back(AddBundle(n, {{n + ".txt", n}}));
    SetAbList(files);
    *AssetConfig::requestType = Kestrel::Asset::AssetRequestEnum::Remote;
    // Recorded MD5s that match the map: the app's own files serve, with no content server.
    for (auto& f : files) engine::PlayerPrefs::SetString("md5_" + f.substr(0, 2), f.substr(3));
    // The request type is set before this call, since the limit checked next depends on it: 3
    // here, 200 for the builtin kind.
    StartLoader();
    EXPECT_EQ(*AssetMobile::maxReqCount, 3);

    std::vector<std::string> done;
    testing_support::RunnerBlock block;
    for (auto& n : names) Asset::LoadABAsync(n, [&done, n] { done.push_back(n); }, nullptr);
    // With four requests and a limit of three, b0 to b2 are running and b3 is left in the waiting
    // list.
    ASSERT_EQ(AssetMobile::abReqQueue->size(), 3u);
    ASSERT_EQ(AssetMobile::assetReqList->size(), 1u);
    EXPECT_EQ((*AssetMobile::assetReqList)[0]->abName, "b3");
    EXPECT_TRUE(Asset::IsLoading("b3")) << "a waiting request counts as loading";
    block.Release();

    bool startedEarly = false;
    ASSERT_TRUE(WaitFor([&] {
        // Sampled at each poll and kept once true. An empty waiting list while no callback has run
        // would mean that b3 started without a completed load to make room.
        startedEarly |= AssetMobile::assetReqList->empty() && done.empty();
        EXPECT_LE(AssetMobile::abReqQueue->size(), 3u);
        return done.size() == 4;
    }));
    EXPECT_FALSE(startedEarly) << "the fourth may start only once one of the three completed";
    // No order among the callbacks is promised: a request started from a completion may finish
    // inside that start, before the completed one's own callbacks run.
}

// Two requests stay far below the builtin limit of 200, so both are running and the waiting list
// stays empty. The runner is held so that neither can finish before the counts are read.
TEST_F(AssetLoaderTest, BuiltinKindRunsEveryRequestAtOnce) {
    StartLoader();
    EXPECT_EQ(*AssetMobile::maxReqCount, 200);
    testing_support::RunnerBlock block;
    Asset::LoadABAsync(std::vector<std::string>{"textures", "gamedatas"}, nullptr, nullptr);
    EXPECT_EQ(AssetMobile::abReqQueue->size(), 2u);
    EXPECT_TRUE(AssetMobile::assetReqList->empty());
    block.Release();
    ASSERT_TRUE(WaitFor([] { return !Asset::IsAnyLoading(); }));
}

TEST_F(AssetLoaderTest, LookupsFallBackOverTheRegisteredBundles) {
    StartLoader();
    // Loaded one after the other with a wait between, because the fallback goes by registration
    // order. Requested together, the two could register in either order.
    Asset::LoadABAsync("textures", nullptr, nullptr);
    ASSERT_TRUE(WaitFor([] { return Asset::HasAb("textures"); }));
    Asset::LoadABAsync("gamedatas", nullptr, nullptr);
    ASSERT_TRUE(WaitFor([] { return Asset::HasAb("gamedatas"); }));

    // Wrong bundle: found in the other one.
    EXPECT_TRUE(Asset::LoadAsset<engine::TextAsset>("textures", "BagItems"));
    // Present in both: the named bundle first, else the first registered.
    EXPECT_EQ(Asset::LoadAsset<engine::TextAsset>("gamedatas", "Shared")->text, "from gamedatas");
    // Not registered: any registered bundle, in registration order.
    EXPECT_EQ(Asset::LoadAsset<engine::TextAsset>("prefabs", "Shared")->text, "from textures");
    // Miss in a registered bundle: none, and no line.
    EXPECT_FALSE(Asset::LoadAsset<engine::TextAsset>("textures", "Nothing"));
    // Taken before the provoked errors below: the fallback hits and the miss in a registered
    // bundle have logged none.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u);

    // Here the named bundle is not registered and no other has the asset, so the miss is reported,
    // unlike the silent one above.
    ExpectError("==AB 资源[prefabs]还未加载!");
    EXPECT_FALSE(Asset::LoadAsset<engine::TextAsset>("prefabs", "Nothing"));
    ExpectError("==加载的资源名称为[空]");
    EXPECT_FALSE(Asset::LoadAsset<engine::TextAsset>("textures", ""));

    *AssetConfig::ShowLog = true;
    // The same kind of miss as the silent one, now logged because ShowLog is on. The line shows
    // the bundle name in lower case although the call used capitals.
    ExpectError("AssetBundle加载 Sprite [Nothing]  in AB  [textures]  失败");
    EXPECT_FALSE(Asset::LoadAsset<engine::Sprite>("TEXTURES", "Nothing"));

    // Registered, but its scene object is gone.
    engine::GameObject::DestroyImmediate(engine::GameObject::Find("[ABGroup]")->FindChild("textures"));
    // Shared still exists in gamedatas, yet the result is none: a bundle that is registered but
    // has lost its object ends the lookup without a fallback.
    ExpectError("==AB[textures]未加载");
    ExpectError("AssetBundle加载 TextAsset [Shared]");
    EXPECT_FALSE(Asset::LoadAsset<engine::TextAsset>("textures", "Shared"));
}

TEST_F(AssetLoaderTest, UnloadThenReload) {
    StartLoader();
    Asset::Unload("textures", true);  // not registered: nothing happens
    Asset::LoadABAsync("textures", nullptr, nullptr);
    ASSERT_TRUE(WaitFor([] { return Asset::HasAb("textures"); }));
    auto logo = Asset::LoadAsset<engine::Sprite>("textures", "Logo");
    ASSERT_TRUE(logo);

    // With false, assets already loaded survive the bundle, which the sprite taken above goes on
    // to show.
    Asset::Unload("textures", false);
    EXPECT_FALSE(Asset::HasAb("textures"));
    EXPECT_FALSE(Asset::GetAssetBundle("textures"));
    EXPECT_EQ(logo->texture->width, 4) << "assets already handed out stay usable";
    // The registration is gone at once, but the scene object is only checked for after a frame has
    // passed.
    Step();
    EXPECT_FALSE(engine::GameObject::Find("[ABGroup]")->FindChild("textures"));

    bool again = false;
    Asset::LoadABAsync("textures", [&] { again = true; }, nullptr);
    // The worker may finish before the request's first step looks: then it is already done.
    EXPECT_TRUE(Asset::IsLoading("textures") || again);
    ASSERT_TRUE(WaitFor([&] { return again; }));
    EXPECT_TRUE(Asset::LoadAsset<engine::Sprite>("textures", "Logo"));
}

TEST_F(AssetLoaderTest, RegisteringOverAnEarlierBundleReleasesTheOldOne) {
    StartLoader();
    Asset::LoadABAsync("textures", nullptr, nullptr);
    ASSERT_TRUE(WaitFor([] { return Asset::HasAb("textures"); }));
    // Holding the old bundle lets the test ask, after the replacement, whether it was unloaded.
    auto old = Asset::GetAssetBundle("textures");
    // Reads the gamedatas file but registers it under Textures, so the two bundles cannot be
    // confused and the name's letter case is tested along the way.
    auto replacement = engine::AssetBundle::LoadFromFile(PlatformFolder() + "/" + m_gamedatas);
    Asset::RegisterAB("Textures", replacement);
    Step();
    EXPECT_TRUE(old->unloaded());
    EXPECT_EQ(Asset::GetAssetBundle("textures"), replacement);
    EXPECT_EQ(engine::GameObject::Find("[ABGroup]")->childCount(), 1u);
    // One child and one entry: the new bundle took the old one's place instead of being added
    // beside it.
    EXPECT_EQ(Loader()._ABLoaded.size(), 1u);
}

// The completion callback reports that the list has been worked through, not that each bundle
// loaded. A caller that needs a certain bundle has to check HasAb.
TEST_F(AssetLoaderTest, MultiBundleLoadsAlwaysComplete) {
    StartLoader();
    int complete = 0;
    Asset::LoadABAsync(std::vector<std::string>{}, [&] { ++complete; }, nullptr);
    EXPECT_EQ(complete, 1) << "an empty list completes at once";
    Asset::LoadABAsync(std::vector<std::string>{"", ""}, [&] { ++complete; }, nullptr);
    EXPECT_EQ(complete, 2) << "so does a list of empty entries";

    ExpectError("AssetBundle: cannot load");
    ExpectError("未能加载成功");
    int failed = 0;
    // Mixes a good name given twice, an empty entry and two missing bundles. The completion count
    // goes from 2 to 3 and the failure count from 0 to 1, although two bundles fail.
    Asset::LoadABAsync(std::vector<std::string>{"textures", "", "missing_a", "missing_b", "textures"}, [&] { ++complete; },
                       [&] { ++failed; });
    ASSERT_TRUE(WaitFor([&] { return complete == 3; }));
    // Extra frames give a late second callback the chance to show up in the counts.
    Step(5);
    EXPECT_EQ(complete, 3);
    EXPECT_EQ(failed, 1) << "the failure step runs at most once";
    EXPECT_TRUE(Asset::HasAb("textures"));
}

// StartLoader is left out on purpose. Queries answer false or none, and the load request is
// dropped without running either callback, so a caller must not wait for one.
TEST_F(AssetLoaderTest, CallsBeforeTheLoaderExistsDoNothing) {
    bool called = false;
    Asset::LoadABAsync("textures", [&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(Asset::HasAb("textures"));
    EXPECT_FALSE(Asset::IsAnyLoading());
    EXPECT_FALSE(Asset::GetAssetBundle("textures"));
    EXPECT_FALSE(Asset::LoadAsset<engine::Sprite>("textures", "Logo"));
    Step(3);
    EXPECT_FALSE(called);
}

class AppBundleTest : public AssetLoaderTest {
protected:
    // Has to run before StartLoader, which is when the pack is retrieved. Without a pack the root
    // holds nothing to retrieve, while the bundle files stay in the platform folder.
    void UseAppBundle(bool withPack) {
        engine::Resources::SetOverride("BuildSet", R"({"db":0,"isAppBundle":true})");
        std::string packs = dataDir() + "/packs";
        platform::AssetDelivery::SetPacksRoot(packs);
        if (withPack) {
            // The files are moved, not copied: a load from the platform folder would now fail, so
            // success proves that the pack was used.
            std::filesystem::create_directories(packs + "/pack");
            for (auto& f : {m_textures, m_gamedatas})
                std::filesystem::rename(PlatformFolder() + "/" + f, packs + "/pack/" + f);
        }
    }
};

TEST_F(AppBundleTest, BundlesComeFromTheRetrievedPack) {
    UseAppBundle(true);
    StartLoader();
    EXPECT_TRUE(log().Contains("====Pack 资源加载成功", engine::LogLevel::Warning));
    bool done = false;
    Asset::LoadABAsync("gamedatas", [&] { done = true; }, nullptr);
    ASSERT_TRUE(WaitFor([&] { return done; }));
    EXPECT_TRUE(Asset::LoadAsset<engine::TextAsset>("gamedatas", "BagItems"));
}

// The bundle files still lie in the platform folder, but the request fails all the same: a failed
// retrieval does not fall back to them. The request has to end through its failure callback and
// not stay pending.
TEST_F(AppBundleTest, AFailedRetrievalEndsRequestsAsFailedLoads) {
    UseAppBundle(false);
    ExpectError("==Couldn't load google bundle pack : AssetPackNotFound");
    ExpectError("no asset pack to load [gamedatas_");
    ExpectError("==AssetBundle [gamedatas] 未能加载成功!");
    StartLoader();
    bool failed = false;
    Asset::LoadABAsync("gamedatas", nullptr, [&] { failed = true; });
    ASSERT_TRUE(WaitFor([&] { return failed; }, 10));
    EXPECT_FALSE(Asset::IsAnyLoading());
}

// Uses the plain fixture, which leaves the app bundle setting alone, as the counterpart to the two
// tests above.
TEST_F(AssetLoaderTest, NotAnAppBundleBuildSaysSo) {
    StartLoader();
    EXPECT_TRUE(log().Contains("====is not aab", engine::LogLevel::Info));
}

}  // namespace
