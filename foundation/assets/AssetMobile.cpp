/*
 * Runs bundle loads through a limited number of slots and serves assets from the bundles that
 * arrived. LoadABAsync answers at once for a registered bundle, joins a request in flight, or
 * creates a request that starts now or waits in assetReqList. A finished request calls
 * AssetRequestDone through OnDone, which frees the slot, starts the next waiting request,
 * registers the bundle and runs the callbacks. LoadAsset then searches the registered bundles.
 * Init has to follow the choice of requestType, since it reads it to set the limit.
 */
#include "foundation/assets/AssetMobile.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetRequest_AppRemote.h"
#include "foundation/assets/AssetRequest_Builtin.h"
#include "foundation/assets/AssetRequest_WebGL.h"

namespace Kestrel::Asset {

namespace {
// Also drops references that test as null, so requests that are gone do not keep occupying a slot.
void Remove(std::vector<engine::Ref<AssetRequestBase>>& list, AssetRequestBase* request) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r || r.get() == request; }),
               list.end());
}

// Request objects hang under this one root, created on first use and marked to survive scene
// changes, so that a scene switch does not cut off a load.
engine::GameObject* RequestRoot() {
    engine::GameObject* root = engine::GameObject::Find("[AssetRequest]");
    if (!root) {
        root = engine::GameObject::Create("[AssetRequest]");
        engine::GameObject::DontDestroyOnLoad(root);
    }
    return root;
}
}  // namespace

void AssetMobile::Init() {
    if (*AssetConfig::requestType == AssetRequestEnum::Builtin) *maxReqCount = 200;
}

bool AssetMobile::IsAnyLoading() { return !_AssetRequests.empty(); }

bool AssetMobile::IsLoading(const std::string& sAbName) { return _AssetRequests.count(sAbName) > 0; }

bool AssetMobile::HasAb(const std::string& abName) { return Registered(abName) != nullptr; }

void AssetMobile::LoadABAsync(const std::string& sAbName, AssetCallback onComplete, AssetCallback onFiald) {
    LoadABAsync(sAbName, false, std::move(onComplete), std::move(onFiald));
}

void AssetMobile::LoadAB(const std::string& sAbName, AssetCallback onComplete, AssetCallback onFiald) {
    LoadABAsync(sAbName, false, std::move(onComplete), std::move(onFiald));
}

AssetRequestBase* AssetMobile::NewRequest() {
    engine::GameObject* object = engine::GameObject::Create("", RequestRoot());
    switch (*AssetConfig::requestType) {
        case AssetRequestEnum::Builtin: return object->AddComponent<AssetRequest_Builtin>();
        case AssetRequestEnum::Remote: return object->AddComponent<AssetRequest_AppRemote>();
        case AssetRequestEnum::Webgl:
        case AssetRequestEnum::Webgl_douyin:
        case AssetRequestEnum::Webgl_weixin: return object->AddComponent<AssetRequest_WebGL>();
    }
    return object->AddComponent<AssetRequest_Builtin>();
}

void AssetMobile::LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback onComplete,
                              AssetCallback onFiald) {
    // The callback runs inside this call, so a caller can see it before LoadABAsync returns.
    if (HasAb(sAbName)) {
        if (onComplete) onComplete();
        return;
    }
    // A second request for the same name only adds its callbacks to the running one. An entry
    // whose reference tests null is not joined; the assignment further down replaces it.
    auto running = _AssetRequests.find(sAbName);
    if (running != _AssetRequests.end() && running->second) {
        if (onComplete) running->second->onComplete.push_back(std::move(onComplete));
        if (onFiald) running->second->onFiald.push_back(std::move(onFiald));
        engine::Debug::Log("==" + sAbName + " 正在加载中...");
        return;
    }
    AssetRequestBase* request = NewRequest();
    request->Create(sAbName, isShowLoad, std::move(onComplete), std::move(onFiald));
    // Has to be set before LoadAB, because this is how the finished load frees its slot and gets
    // its callbacks run.
    request->OnDone = [this](AssetRequestBase* done) { AssetRequestDone(done); };
    _AssetRequests[sAbName] = request;
    assetReqList->push_back(request);
    // With a limit of 3 and three requests running, 3 < 3 fails and the request stays in
    // assetReqList until AssetRequestDone takes it.
    if (static_cast<int>(abReqQueue->size()) < *maxReqCount) {
        Remove(*assetReqList, request);
        abReqQueue->push_back(request);
        request->LoadAB();
    }
}

// The request leaves the running list and the map before its callbacks run, so a failure callback
// that asks for the same bundle again starts a new load instead of joining the finished one.
void AssetMobile::AssetRequestDone(AssetRequestBase* request) {
    std::string name = request->abName;
    Remove(*abReqQueue, request);
    _AssetRequests.erase(name);
    // The freed slot goes to the longest waiting request before the callbacks run, so loads they
    // ask for cannot overtake it.
    if (!assetReqList->empty() && static_cast<int>(abReqQueue->size()) < *maxReqCount) {
        engine::Ref<AssetRequestBase> next = assetReqList->front();
        assetReqList->erase(assetReqList->begin());
        abReqQueue->push_back(next);
        next->LoadAB();
    }
    std::shared_ptr<engine::AssetBundle> bundle = request->assetBundle();
    if (!bundle) {
        engine::Debug::LogError("==AssetBundle [" + name + "] 未能加载成功!");
        // Failed loads reach the failure callbacks, not the completion ones.
        request->OnFiald();
        return;
    }
    // Registration comes before the callbacks, which can then call LoadAsset on this bundle.
    RegisterAB(name, bundle);
    request->OnComplete();
    if (*AssetConfig::ShowLog) engine::Debug::Log(fmt::format("AssetBundle:[{0}] 加载成功 耗时:{1}ms", name, request->useTime));
}

std::pair<std::string, engine::Ref<ABObject>>* AssetMobile::Registered(const std::string& abName) {
    for (auto& entry : _ABLoaded)
        if (entry.first == abName) return &entry;
    return nullptr;
}

// Returns the first match in registration order: if two bundles hold a matching asset, the one
// registered first wins.
engine::AssetPtr AssetMobile::LoadFromAny(const std::string& assetName, engine::AssetTypeTest test) {
    for (auto& [name, object] : _ABLoaded)
        if (object)
            if (auto asset = object->LoadAsset(assetName, test)) return asset;
    return nullptr;
}

// The named bundle is tried first and the search then widens to the rest, so an asset is found
// even under the wrong bundle name. Failure is a null result; exceptions derived from
// std::exception are logged and not passed on.
engine::AssetPtr AssetMobile::LoadAsset(const std::string& sAbName, const std::string& assetName,
                                        engine::AssetTypeTest test) {
    try {
        if (assetName.empty()) {
            engine::Debug::LogError("==加载的资源名称为[空]");
            return nullptr;
        }
        if (auto* entry = Registered(sAbName)) {
            if (!entry->second) {
                engine::Debug::LogError("==AB[" + sAbName + "]未加载");
                return nullptr;
            }
            if (auto asset = entry->second->LoadAsset(assetName, test)) return asset;
            return LoadFromAny(assetName, test);
        }
        if (auto asset = LoadFromAny(assetName, test)) return asset;
        engine::Debug::LogError("==AB 资源[" + sAbName + "]还未加载!");
    } catch (const std::exception& e) {
        engine::Debug::LogError("==LoadAsset ABName:[" + sAbName + "] AssetName:[" + assetName + "]  Error:" + e.what());
    }
    return nullptr;
}

// With the entry gone HasAb is false, so a later LoadABAsync loads the bundle afresh. An unknown
// name does nothing.
void AssetMobile::Unload(const std::string& sAbName, bool unloadAllLoadedObjects) {
    auto it = std::find_if(_ABLoaded.begin(), _ABLoaded.end(), [&](const auto& e) { return e.first == sAbName; });
    if (it == _ABLoaded.end()) return;
    if (it->second) it->second->Unload(unloadAllLoadedObjects);
    _ABLoaded.erase(it);
}

std::vector<std::string> AssetMobile::GetLoadedABNames() {
    std::vector<std::string> names;
    for (const auto& [name, request] : _AssetRequests) names.push_back(name);
    return names;
}

// Registering the same bundle again changes nothing. A different bundle under a known name takes
// over the old entry's place, so the fallback order stays as it was.
void AssetMobile::RegisterAB(const std::string& abName, std::shared_ptr<engine::AssetBundle> bundle) {
    auto* entry = Registered(abName);
    if (entry && entry->second && entry->second->bundle == bundle) return;
    ABObject* object = ABObject::Create(abName, std::move(bundle));
    if (!entry) {
        _ABLoaded.emplace_back(abName, object);
        return;
    }
    // A replaced registration would otherwise keep its bundle and scene object alive.
    if (entry->second) entry->second->Unload(false);
    entry->second = object;
}

std::shared_ptr<engine::AssetBundle> AssetMobile::GetAssetBundle(const std::string& abName) {
    auto* entry = Registered(abName);
    return entry && entry->second ? entry->second->bundle : nullptr;
}

}  // namespace Kestrel::Asset
