/*
 * Routes asset requests to a single loader, lower-casing bundle names on the way. Init makes that
 * loader and also installs the resolver through which templates find their assets. Single bundle
 * loads go straight to the loader, lists go through a MultipleAbLoad, and the LoadAb routines
 * start a list load and then poll until its callback has set a flag. The singleton's Update passes
 * each frame on to the loader.
 */
#include "foundation/assets/Asset.h"

#include <filesystem>

#include "engine/anim/AnimationClip.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/TypeName.h"
#include "engine/template/Template.h"
#include "engine/ui/Material.h"
#include "foundation/assets/AssetAsyncYieid.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetMobile.h"
#include "foundation/assets/AssetRequest_AppRemote.h"
#include "foundation/assets/AssetRequest_Builtin.h"
#include "foundation/assets/AssetUtility.h"
#include "foundation/assets/MultipleAbLoad.h"

namespace Kestrel::Asset {

namespace {
// Turns a type name written in a template into the matching type test. The comparison is exact, so
// "sprite" finds nothing, and a name not listed gives null, which makes the resolver return no
// asset. A new asset type for templates needs a line here.
engine::AssetTypeTest TestFor(const std::string& type) {
    if (type == "Sprite") return &engine::IsAssetOf<engine::Sprite>;
    if (type == "Texture2D") return &engine::IsAssetOf<engine::Texture2D>;
    if (type == "AudioClip") return &engine::IsAssetOf<engine::AudioClip>;
    if (type == "Font") return &engine::IsAssetOf<engine::Font>;
    if (type == "TextAsset") return &engine::IsAssetOf<engine::TextAsset>;
    if (type == "DataAsset") return &engine::IsAssetOf<engine::DataAsset>;
    if (type == "AnimationClip") return &engine::IsAssetOf<engine::AnimationClip>;
    if (type == "Material") return &engine::IsAssetOf<engine::Material>;
    if (type == "Template") return &engine::IsAssetOf<engine::Template>;
    return nullptr;
}

// Assets named in templates come from the loaded bundles ("name" alone: any of them).
engine::AssetPtr ResolveTemplateAsset(const std::string& bundle, const std::string& name, const std::string& type) {
    engine::AssetTypeTest test = TestFor(type);
    if (!test || !*Asset::_Loader) return nullptr;
    // Only the bundle name is lower-cased; the asset name is passed on as written.
    engine::AssetPtr asset = (*Asset::_Loader)->LoadAsset(Asset::Lower(bundle), name, test);
    // The pictures of a template being instantiated are about to be drawn.
    if (auto sprite = engine::AssetAs<engine::Sprite>(asset))
        engine::Texture2D::DecodeAhead(sprite->texture);
    else
        engine::Texture2D::DecodeAhead(engine::AssetAs<engine::Texture2D>(asset));
    return asset;
}
}  // namespace

// The one rule for bundle names, used for lookups, registration and cache files alike: "Icons" and
// "icons" reach the same entry. Code that goes to the loader directly has to apply it too.
std::string Asset::Lower(const std::string& name) { return engine::bundle::ToLowerAscii(name); }

// The singleton is touched first because its Update drives the loader and AssetAsync runs its
// waits on it. The built-in pack comes before Parse, and the loader is made only after the
// configuration is parsed. While the first awaits are pending there is still no loader, so calls
// made in that time have no effect.
engine::Routine Asset::Init() {
    Instance();
    if (*AssetConfig::requestType == AssetRequestEnum::Builtin) co_await AssetRequest_Builtin::LoadGoogleAppBundlePack();
    co_await engine::NextFrame{};
    AssetConfig::Parse();
    *_Loader = std::make_shared<AssetMobile>();
    (*_Loader)->Init();
    engine::Template::SetAssetResolver(&ResolveTemplateAsset);
    co_await engine::NextFrame{};
}

bool Asset::IsAnyLoading() { return *_Loader && (*_Loader)->IsAnyLoading(); }
bool Asset::IsLoading(const std::string& sAbName) { return *_Loader && (*_Loader)->IsLoading(Lower(sAbName)); }
std::vector<std::string> Asset::GetLoadedABNames() { return *_Loader ? (*_Loader)->GetLoadedABNames() : std::vector<std::string>{}; }
bool Asset::HasAb(const std::string& abName) { return *_Loader && (*_Loader)->HasAb(Lower(abName)); }

std::shared_ptr<engine::AssetBundle> Asset::GetAssetBundle(const std::string& abName) {
    return *_Loader ? (*_Loader)->GetAssetBundle(Lower(abName)) : nullptr;
}

void Asset::RegisterAB(const std::string& abName, std::shared_ptr<engine::AssetBundle> bundle) {
    if (*_Loader) (*_Loader)->RegisterAB(Lower(abName), std::move(bundle));
}

void Asset::Unload(const std::string& abName, bool unloadAllLoadedObjects) {
    if (*_Loader) (*_Loader)->Unload(Lower(abName), unloadAllLoadedObjects);
}

void Asset::LoadABAsync(const std::string& sAbName, AssetCallback callback, AssetCallback onFiald) {
    LoadABAsync(sAbName, false, std::move(callback), std::move(onFiald));
}

// Without a loader neither callback runs, so code that waits for one of them must not start before
// Init has ended.
void Asset::LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback callback, AssetCallback onFiald) {
    if (*_Loader) (*_Loader)->LoadABAsync(Lower(sAbName), isShowLoad, std::move(callback), std::move(onFiald));
}

void Asset::LoadABAsync(const std::vector<std::string>& abNames, AssetCallback callback, AssetCallback onFiald) {
    LoadABAsync(abNames, false, std::move(callback), std::move(onFiald));
}

void Asset::LoadABAsync(const std::vector<std::string>& abNames, bool isShowLoad, AssetCallback callback,
                        AssetCallback onFiald) {
    // Shared ownership lets the load outlive this call. Everything is filled in before Load, which
    // starts the work.
    auto load = std::make_shared<MultipleAbLoad>();
    for (const auto& name : abNames) load->abNames.push_back(Lower(name));
    load->isShowLoad = isShowLoad;
    load->onComplete = std::move(callback);
    load->onFiald = std::move(onFiald);
    load->Load();
}

// A single name is waited for as a list of one, so both forms end under the same condition.
engine::Routine Asset::LoadAb(std::string abName) { return WaitFor({Lower(abName)}); }

// Not a coroutine itself: the names are changed at the call, before any waiting. WaitFor then
// takes its own copy, so the caller's list need not live until the load ends.
engine::Routine Asset::LoadAb(std::vector<std::string>& abNames) {
    for (auto& name : abNames) name = Lower(name);
    return WaitFor(abNames);
}

// The list comes by value because a coroutine can outlast its caller's variables. The wait object
// is shared between the bundle callback that sets its flag and the condition that reads it.
engine::Routine Asset::WaitFor(std::vector<std::string> abNames) {
    auto wait = AssetAsyncYieid::LoadAb(std::move(abNames));
    engine::Until loaded{[wait] { return !wait->keepWaiting(); }};
    co_await loaded;
}

// The test selects the asset, while type serves only to name it in the error message. A missing
// loader gives null without a message; a failed lookup is reported only while ShowLog is set.
engine::AssetPtr Asset::LoadAssetOf(const std::string& abName, const std::string& assetName, engine::AssetTypeTest test,
                                    const std::type_info& type) {
    if (!*_Loader) return nullptr;
    std::string name = Lower(abName);
    engine::AssetPtr asset = (*_Loader)->LoadAsset(name, assetName, test);
    if (!asset && *AssetConfig::ShowLog)
        engine::Debug::LogError("AssetBundle加载 " + engine::ShortTypeName(type) + " [" + assetName + "]  in AB  [" +
                                name + "]  失败");
    return asset;
}

void Asset::update() {
    if (*_Loader) (*_Loader)->Update();
}

void Asset::DeleteCacheAB(const std::string& abName, bool UnloadAb) {
    // The cache names its copies in lower case, like every other operation here.
    std::string name = Lower(abName);
    // The name becomes a file path: anything but a plain name could reach outside the cache.
    if (!AssetUtility::IsPlainFileName(name)) {
        // A refused name ends the call completely: the recorded MD5 stays and the bundle is not
        // unloaded, even when UnloadAb is true.
        engine::Debug::LogError("Asset.DeleteCacheAB: refused bundle name [" + abName + "]");
        return;
    }
    // With an error code, remove reports failure without throwing, and a file that is not there
    // does not count as an error, so the steps below still run.
    std::error_code ec;
    std::filesystem::remove(AssetRequest_AppRemote::CachePath(name), ec);
    // The record goes together with the file it describes; for "Icons" the key is "md5_icons".
    engine::PlayerPrefs::DeleteKey("md5_" + name);
    engine::PlayerPrefs::Save();
    // Passing false asks for the bundle to be unloaded without the objects already loaded from it.
    if (UnloadAb) Unload(name, false);
}

}  // namespace Kestrel::Asset
