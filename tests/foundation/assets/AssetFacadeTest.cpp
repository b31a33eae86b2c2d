/*
 * Puts the bundle start-up and the load calls of ABMgr, Asset and AssetBundleManager through their
 * paces on small bundles packed for the test at hand. SetUp writes the bundles and their list,
 * InitMgr brings up the facade, LoadAll registers bundles, and the test then reads assets back
 * directly or through callbacks. Overrides, request type and bundle list have to be in place
 * before InitMgr, which is where they take effect. Loads end as frames are stepped, so results are
 * waited for, and errors a test provokes are announced with ExpectError beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "foundation/assets/ABMgr.h"
#include "foundation/assets/AssetBundleManager.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/LoadAssetOperation.h"
#include "foundation/assets/LoadLevelOperation.h"
#include "tests/foundation/assets/AssetTestWorld.h"
#include "tests/support/BundleFixtures.h"

using Kestrel::Asset::Asset;
using Kestrel::Asset::AssetConfig;

namespace {

// The two strings keep what AddBundle returned, the packed file name, which differs from the plain
// bundle name. Lists and RealName use the packed name, load calls the plain one.
class AssetFacadeTest : public testing_support::AssetTestWorld {
protected:
    void SetUp() override {
        AssetTestWorld::SetUp();
        engine::Resources::SetOverride("BuildSet", R"({"db":0})");  // a release build: ShowLog off
        // Opaque green on purpose: the decoding test reads g == 1 from this picture, and alpha 1
        // sets it apart from the placeholder, whose alpha is 0.
        m_textures = AddBundle("textures", {{"Logo_Cn.png", testing_support::SolidPng(2, 2, engine::Color{0, 1, 0, 1})},
                                            {"Readme.txt", "t"}});
        m_sounds = AddBundle("sounds", {{"button.wav", testing_support::ToneWav(50)}});
        SetAbList({m_textures, m_sounds});
    }
    // A failed ASSERT leaves just this helper, not the calling test, so the test's later checks
    // still run after a start-up that did not end.
    void InitMgr() {
        auto handle = Run(ABMgr::Init());
        ASSERT_TRUE(StepUntil([&] { return !Running(handle); }, 60));
    }
    // Waits for the routine to end, which also happens when a bundle could not be loaded. A test
    // that depends on a bundle therefore checks HasAb or the asset itself.
    void LoadAll(std::vector<std::string> names) {
        auto handle = Run(ABMgr::ILoadAb(std::move(names)));
        ASSERT_TRUE(WaitFor([&] { return !Running(handle); }));
    }
    std::string m_textures, m_sounds;
};

// Drives an operation by polling MoveNext until it returns false. The routine keeps the bare
// pointer, so the operation has to outlive it.
engine::Routine WaitOn(LoadOperationBase* op) {
    engine::While loading{[op] { return op->MoveNext(); }};
    co_await loading;
}

// A UI image as far as the typed load needs one.
struct FakeImage : engine::Behaviour {
    std::shared_ptr<engine::Sprite> sprite;
    // Counts assignments, so one delivery can be told from a repeated one that leaves the same
    // sprite behind.
    int sets = 0;
    void SetSprite(std::shared_ptr<engine::Sprite> s) {
        sprite = std::move(s);
        ++sets;
    }
};

TEST_F(AssetFacadeTest, InitChoosesTheBuiltinKindAndLogsInDeveloperBuilds) {
    *AssetConfig::requestType = Kestrel::Asset::AssetRequestEnum::Webgl;
    // Replaces the override from SetUp. With db at 500 ShowLog comes out true, and the Webgl set
    // above makes sure that Builtin can only come from Init.
    engine::Resources::SetOverride("BuildSet", R"({"db":500})");
    InitMgr();
    EXPECT_EQ(*AssetConfig::requestType, Kestrel::Asset::AssetRequestEnum::Builtin);
    EXPECT_TRUE(*AssetConfig::ShowLog);
    EXPECT_EQ(AssetConfig::ABNameMap->at("textures").RealName, m_textures);
    EXPECT_TRUE(engine::GameObject::Find("Asset")) << "the facade's component singleton";
}

TEST_F(AssetFacadeTest, EitherEnumReachesTheSameBundle) {
    InitMgr();
    LoadAll({"textures", "sounds"});
    auto viaManager = AssetBundleManager::Instance()->LoadAsset<engine::Sprite>(AssetBundleNames::textures, "Logo_Cn");
    auto viaMgr = ABMgr::LoadAsset<engine::Sprite>(ABNames::textures, "Logo_Cn");
    ASSERT_TRUE(viaManager);
    // Compares the handles, not the pixels: both routes have to hand out the same object.
    EXPECT_EQ(viaManager, viaMgr);
    EXPECT_TRUE(AssetBundleManager::Instance()->LoadAsset<engine::AudioClip>(AssetBundleNames::sounds, "button"));
    // The asset exists in the bundle but is a sprite, so asking for it as a clip gives none.
    EXPECT_FALSE(AssetBundleManager::Instance()->LoadAsset<engine::AudioClip>(AssetBundleNames::textures, "Logo_Cn"));
    EXPECT_EQ(AssetBundleManager::Instance()->gameObject()->Path(), "[MonoSingelton]/AssetBundleManager");
}

TEST_F(AssetFacadeTest, ILoadAbOfRegisteredBundlesEndsWithoutLoadingAgain) {
    InitMgr();
    LoadAll({"TEXTURES", "sounds"});
    ASSERT_TRUE(ABMgr::HasAb("textures"));
    // Kept to compare at the end: a second load would have put another bundle object in its place.
    auto bundle = ABMgr::GetAssetBundle("textures");
    auto handle = Run(ABMgr::ILoadAb(std::vector<std::string>{"textures", "sounds"}));
    EXPECT_TRUE(ABMgr::GetLoadedABNames().empty()) << "no new request";
    EXPECT_TRUE(StepUntil([&] { return !Running(handle); }, 3));
    EXPECT_EQ(ABMgr::GetAssetBundle("textures"), bundle);
}

// No bundle named prefabs is packed or listed here. The good name in the same list still gets
// registered, and both the list form and the single-name form come to an end, so start-up cannot
// hang on a missing file.
TEST_F(AssetFacadeTest, ILoadAbEndsWhenABundleIsMissing) {
    ExpectError("AssetBundle: cannot load");
    ExpectError("==AssetBundle [prefabs] 未能加载成功!");
    InitMgr();
    LoadAll({"textures", "prefabs"});
    EXPECT_TRUE(ABMgr::HasAb("textures"));
    EXPECT_FALSE(ABMgr::HasAb("prefabs"));
    auto single = Run(ABMgr::ILoadAb(std::string("prefabs")));
    EXPECT_TRUE(WaitFor([&] { return !Running(single); }));
}

TEST_F(AssetFacadeTest, TheListFormOfLoadAbLowerCasesTheCallersList) {
    InitMgr();
    std::vector<std::string> names{"Textures", "SOUNDS"};
    auto handle = Run(Asset::LoadAb(names));
    // Checked before the wait: the caller's own vector is already rewritten when Run returns.
    EXPECT_EQ(names, (std::vector<std::string>{"textures", "sounds"}));
    ASSERT_TRUE(WaitFor([&] { return !Running(handle); }));
}

TEST_F(AssetFacadeTest, TypedAsyncLoadsDeliverTheAssetThePlaceholderOrNone) {
    InitMgr();
    std::shared_ptr<engine::Sprite> logo, missing;
    // Starts out non-null, so finding it empty later proves that the callback ran and delivered
    // none.
    std::shared_ptr<engine::TextAsset> text = std::make_shared<engine::TextAsset>();
    int calls = 0;
    // No LoadAll comes first: the typed load brings in the bundle itself, and the mixed-case name
    // reaches the same one.
    ABMgr::LoadAssetAsync<engine::Sprite>("Textures", "Logo_Cn", [&](std::shared_ptr<engine::Sprite> s) { logo = s; ++calls; });
    ABMgr::LoadAssetAsync<engine::Sprite>("textures", "Nope", [&](std::shared_ptr<engine::Sprite> s) { missing = s; ++calls; });
    ABMgr::LoadAssetAsync<engine::TextAsset>("textures", "Nope", [&](std::shared_ptr<engine::TextAsset> t) { text = t; ++calls; });
    auto* image = engine::GameObject::Create("Img")->AddComponent<FakeImage>();
    ABMgr::LoadAssetAsync<engine::Sprite>("textures", "Nope", image);
    // Counts the three lambdas; the load into the image has no callback and is checked through its
    // own counter.
    ASSERT_TRUE(WaitFor([&] { return calls == 3; }));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->name, "Logo_Cn");
    ASSERT_TRUE(missing) << "a missing sprite becomes the transparent placeholder";
    EXPECT_EQ(missing->name, "KestrelMask_a");
    EXPECT_EQ(missing->texture->GetPixel(0, 0).a, 0.f);
    EXPECT_FALSE(text) << "any other type delivers none";
    EXPECT_EQ(image->sets, 1);
    EXPECT_EQ(image->sprite->name, "KestrelMask_a");
    EXPECT_TRUE(log().Contains("===未找到资源[Nope] int ABName[textures] 默认使用透明图片代替", engine::LogLevel::Info));
}

// Instantiating a template foresees the drawing of its pictures: with a front end that draws, they
// are decoded on the runner; without one, not at all.
TEST_F(AssetFacadeTest, InstantiatingATemplateDecodesItsPicturesAheadOnlyWhenFramesAreDrawn) {
    // The sprite field names bundle and asset as textures:Logo_Cn, which is why textures is loaded
    // along with prefabs below.
    const std::string prefabs = AddBundle(
        "prefabs", {{"Panel.tmpl.json", R"({"format": 1, "root": {"name": "Panel", "rect": {"size": [10, 10]},
                     "components": [{"type": "Image", "fields": {"sprite": "textures:Logo_Cn"}}]}})"}});
    SetAbList({m_textures, m_sounds, prefabs});
    InitMgr();
    LoadAll({"textures", "prefabs"});
    auto prefab = ABMgr::LoadAsset<engine::Template>("prefabs", "Panel");
    ASSERT_TRUE(prefab);
    auto sprite = ABMgr::LoadAsset<engine::Sprite>("textures", "Logo_Cn");
    ASSERT_TRUE(sprite);

    prefab->Instantiate(nullptr);
    Step(3);
    EXPECT_FALSE(sprite->texture->pixels.decoded()) << "nothing draws: nothing decodes";

    // The same template is instantiated again, so the switch is the one difference between the two
    // halves.
    engine::Texture2D::SetDecodeAhead(true);
    auto* copy = prefab->Instantiate(nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite, sprite);
    // Waits on the flag instead of reading a pixel, because a read needs decoded pixels too and
    // would hide who decoded them.
    ASSERT_TRUE(WaitFor([&] { return sprite->texture->pixels.decoded(); }));
    EXPECT_EQ(sprite->texture->pixels.decodes(), 1);
    EXPECT_EQ(sprite->texture->GetPixel(0, 0).g, 1.f);
    EXPECT_EQ(sprite->texture->pixels.decodes(), 1) << "the first read takes the runner's result";
}

// Unlike a missing asset in a loaded bundle, a failed bundle leaves the text callback uncalled,
// while a sprite request still gets the placeholder.
TEST_F(AssetFacadeTest, TypedAsyncLoadOfAFailedBundle) {
    ExpectError("AssetBundle: cannot load");
    ExpectError("未能加载成功");
    InitMgr();
    bool textCalled = false;
    std::shared_ptr<engine::Sprite> sprite;
    Asset::LoadAssetAsync<engine::TextAsset>("others", "X", [&](std::shared_ptr<engine::TextAsset>) { textCalled = true; });
    Asset::LoadAssetAsync<engine::Sprite>("others", "X", [&](std::shared_ptr<engine::Sprite> s) { sprite = s; });
    // A callback that must not run cannot be waited for, so the sprite request, made later for the
    // same bundle, marks the end.
    ASSERT_TRUE(WaitFor([&] { return sprite != nullptr; }));
    EXPECT_EQ(sprite->name, "KestrelMask_a");
    EXPECT_FALSE(textCalled);
}

TEST_F(AssetFacadeTest, LoadAssetOperationsFinishOnceWithOrWithoutACallback) {
    InitMgr();
    LoadAll({"textures"});
    auto bundle = ABMgr::GetAssetBundle("textures");
    int delivered = 0;
    LoadAssetOperation withCallback(bundle->LoadAssetAsync<engine::Sprite>("Logo_Cn"), [&](engine::AssetPtr a) {
        EXPECT_TRUE(engine::AssetAs<engine::Sprite>(a));
        ++delivered;
    });
    // Requested as the base type, so that GetAsset below can be tried with both the right and a
    // wrong type.
    LoadAssetOperation plain(bundle->LoadAssetAsync<engine::Asset>("Readme"));
    EXPECT_TRUE(withCallback.MoveNext());
    EXPECT_EQ(withCallback.Current(), 0.f);

    // One operation is driven by a routine and the other by hand, which covers both ways of
    // polling.
    auto handle = Run(WaitOn(&plain));
    Step(2);
    EXPECT_FALSE(Running(handle));
    EXPECT_FALSE(withCallback.MoveNext());
    EXPECT_FALSE(withCallback.MoveNext());
    EXPECT_EQ(delivered, 1) << "polling again does not deliver again";
    EXPECT_EQ(withCallback.Current(), 1.f);
    EXPECT_TRUE(plain.GetAsset<engine::TextAsset>());
    EXPECT_FALSE(plain.GetAsset<engine::Sprite>()) << "wrong type";
}

TEST_F(AssetFacadeTest, LoadLevelOperationLoadsARegisteredScene) {
    int built = 0, called = 0;
    engine::SceneManager::RegisterScene("Main", [&] {
        engine::GameObject::Create("SceneRoot");
        ++built;
    });
    LoadLevelOperation op("Main", engine::LoadSceneMode::Additive, [&] { ++called; });
    EXPECT_FALSE(op.IsDown());
    Step();
    EXPECT_TRUE(op.IsDown());
    // Asked a second time to show that the callback still counts one call.
    EXPECT_TRUE(op.IsDown());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(engine::GameObject::Find("SceneRoot"));
}

TEST_F(AssetFacadeTest, DeleteCacheABRemovesTheCopyAndRefusesPaths) {
    InitMgr();
    std::string cache = engine::Application::persistentDataPath() + "/abRes/textures";
    ASSERT_TRUE(engine::WriteFileNow(cache, "cached"));
    engine::PlayerPrefs::SetString("md5_textures", "abc");
    Asset::DeleteCacheAB("textures", false);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("md5_textures"));

    // From the abRes folder, ../keep leads exactly to this file. Its survival thus shows a
    // refusal, not a path that missed.
    std::string outside = engine::Application::persistentDataPath() + "/keep";
    ASSERT_TRUE(engine::WriteFileNow(outside, "x"));
    ExpectError("refused bundle name [../keep]");
    Asset::DeleteCacheAB("../keep", false);
    EXPECT_TRUE(std::filesystem::exists(outside));
}

// The start-up as the game runs it, against the bundles the build packed.
TEST_F(AssetFacadeTest, StartUpLoadsTheBuildsFiveBundles) {
    // Points at the build's output in place of the bundles from SetUp; this and the lifted abmd5
    // override must come before InitMgr.
    engine::Application::SetStreamingAssetsPath(testing_support::BuildDir() + "/app/StreamingAssets");
    engine::Resources::RemoveOverride("abmd5");
    InitMgr();
    std::vector<std::string> names;
    // Names come from the enum's own list, so a bundle added there is covered here as well.
    for (ABNames n : kABNamesInOrder) names.push_back(ToName(n));
    LoadAll(names);
    for (const auto& name : names) EXPECT_TRUE(ABMgr::HasAb(name)) << name;
    EXPECT_TRUE(AssetBundleManager::Instance()->LoadAsset<engine::Sprite>(AssetBundleNames::textures, "Placeholder_textures"));
    EXPECT_TRUE(AssetBundleManager::Instance()->LoadAsset<engine::AudioClip>(AssetBundleNames::sounds, "Placeholder_sounds"));
    EXPECT_TRUE(AssetBundleManager::Instance()->LoadAsset<engine::TextAsset>(AssetBundleNames::gamedatas, "Placeholder_gamedatas"));
}

}  // namespace
