/*
 * Forwards the game's calls to Kestrel::Asset::Asset and keeps no state of its own. Init fills in
 * the shared AssetConfig values before it starts the asset system, which reads them. The overloads
 * without isShowLoad pass false for it.
 */
#include "foundation/assets/ABMgr.h"

#include "foundation/assets/AssetConfig.h"
#include "services/sdk/Platform.h"
#include "services/sdk/Tools.h"

using Kestrel::Asset::Asset;
using Kestrel::Asset::AssetConfig;

// The request type has to be set before Asset::Init runs, since that routine tests it to decide
// whether to load the built-in pack first. ShowLog turns on the error message for assets that
// could not be loaded, here in the editor and in dev builds.
engine::Routine ABMgr::Init() {
    *AssetConfig::requestType = Kestrel::Asset::AssetRequestEnum::Builtin;
    *AssetConfig::ShowLog = K_SDK::Platform::IsEditor() || K_SDK::Tools::IsDev();
    co_await Asset::Init();
}

engine::Routine ABMgr::ILoadAb(std::string abName) { co_await Asset::LoadAb(abName); }

// Asset::LoadAb lower-cases the list it is given in place. Here that is this routine's own copy,
// so the caller's names keep their case.
engine::Routine ABMgr::ILoadAb(std::vector<std::string> abName) { co_await Asset::LoadAb(abName); }

void ABMgr::LoadABAsync(const std::string& sAbName, AssetCallback callback, AssetCallback onFiald) {
    Asset::LoadABAsync(sAbName, false, std::move(callback), std::move(onFiald));
}

void ABMgr::LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback callback, AssetCallback onFiald) {
    Asset::LoadABAsync(sAbName, isShowLoad, std::move(callback), std::move(onFiald));
}

void ABMgr::LoadABAsync(const std::vector<std::string>& abNames, AssetCallback callback, AssetCallback onFiald) {
    Asset::LoadABAsync(abNames, false, std::move(callback), std::move(onFiald));
}

void ABMgr::LoadABAsync(const std::vector<std::string>& abNames, bool isShowLoad, AssetCallback callback,
                        AssetCallback onFiald) {
    Asset::LoadABAsync(abNames, isShowLoad, std::move(callback), std::move(onFiald));
}

bool ABMgr::IsAnyLoading() { return Asset::IsAnyLoading(); }
bool ABMgr::IsLoading(const std::string& sAbName) { return Asset::IsLoading(sAbName); }
std::vector<std::string> ABMgr::GetLoadedABNames() { return Asset::GetLoadedABNames(); }
void ABMgr::Unload(const std::string& abName, bool unloadAll) { Asset::Unload(abName, unloadAll); }
bool ABMgr::HasAb(const std::string& abName) { return Asset::HasAb(abName); }
std::shared_ptr<engine::AssetBundle> ABMgr::GetAssetBundle(const std::string& abName) { return Asset::GetAssetBundle(abName); }
