#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "platform/AssetDelivery.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/TestWorld.h"

using platform::AssetDelivery;
using platform::AssetDeliveryErrorCode;
namespace fs = std::filesystem;

namespace {

// Packs are folders under the packs root; a bundle file sits in the pack "pack", and copies of it
// sit where a name with a path in it would lead: beside the root, and in a folder inside the pack.
class AssetPacks : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = dataDir() + "/packs";
        fs::create_directories(root);
        bundle = testing_support::PackBundle(dataDir() + "/content", root + "/pack", "b", {{"Hello.txt", "hi"}});
        for (const std::string& at : {dataDir() + "/outside", root + "/pack/sub", root + "/pack\\sub"}) {
            fs::create_directories(at);
            fs::copy_file(root + "/pack/" + bundle, at + "/" + bundle);
        }
        AssetDelivery::SetPacksRoot(root);
    }
    void TearDown() override {
        AssetDelivery::SetPacksRoot("packs");
        TestWorld::TearDown();
    }
    std::shared_ptr<platform::PlayAssetPackRequest> Retrieve(const std::string& name) {
        auto request = AssetDelivery::RetrieveAssetPackAsync(name);
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }, 10));
        return request;
    }
    std::shared_ptr<engine::AssetBundle> Load(const platform::PlayAssetPackRequest& pack, const std::string& file) {
        auto request = pack.LoadAssetBundleAsync(file);
        EXPECT_TRUE(StepUntil([&] { return request->isDone() || testing_support::PauseBriefly(); }, 2000));
        return request->assetBundle();
    }

    std::string root, bundle;
};

TEST_F(AssetPacks, APlainPackNameIsRetrievedAndServesItsBundles) {
    auto pack = Retrieve("pack");
    EXPECT_EQ(pack->Error(), AssetDeliveryErrorCode::NoError);
    auto loaded = Load(*pack, bundle);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Retrieve("missing")->Error(), AssetDeliveryErrorCode::AssetPackNotFound);
}

// Each of these names leads to a folder that exists, but not to a pack.
TEST_F(AssetPacks, PackNamesWithAPathInThemAreNotFound) {
    for (const std::string name : {"", ".", "..", "../outside", "pack/sub", "pack/", "pack\\sub"}) {
        SCOPED_TRACE("pack name '" + name + "'");
        ASSERT_TRUE(fs::is_directory(root + "/" + name));
        auto pack = Retrieve(name);
        EXPECT_EQ(pack->Error(), AssetDeliveryErrorCode::AssetPackNotFound);
        EXPECT_FALSE(Load(*pack, bundle));
    }
}

// Each of these file names leads to a copy of the bundle, outside the pack's own folder.
TEST_F(AssetPacks, FileNamesWithAPathInThemAreRefused) {
    auto pack = Retrieve("pack");
    ASSERT_EQ(pack->Error(), AssetDeliveryErrorCode::NoError);
    for (const std::string& file : std::vector<std::string>{"../../outside/" + bundle, "sub/" + bundle, "./" + bundle, "../pack/" + bundle}) {
        SCOPED_TRACE("file name '" + file + "'");
        ASSERT_TRUE(fs::is_regular_file(root + "/pack/" + file));
        EXPECT_FALSE(Load(*pack, file));
    }
    for (const std::string file : {"", ".", ".."}) EXPECT_FALSE(Load(*pack, file)) << "file name '" << file << "'";
}

}  // namespace
