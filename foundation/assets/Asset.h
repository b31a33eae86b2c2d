#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/PerRun.h"
#include "foundation/assets/IAssetInterface.h"
#include "foundation/core/MonoSingleton.h"

namespace Kestrel::Asset {

template <class T>
class AssetAsync;

// The asset system's facade. Every operation lower-cases the bundle names it is given; before Init has made the loader, queries answer false or none and the rest do nothing.
class Asset : public Kestrel::Core::MonoSingleton<Asset> {
public:
    static inline engine::PerRun<std::shared_ptr<IAssetInterface>> _Loader;
    static inline engine::PerRun<std::function<void(bool)>> OnShowResLoad;
    static inline engine::PerRun<std::function<void(bool)>> OnHideResLoad;

    static engine::Routine Init();

    static bool IsAnyLoading();
    static bool IsLoading(const std::string& sAbName);
    static std::vector<std::string> GetLoadedABNames();
    static bool HasAb(const std::string& abName);
    static std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& abName);
    static void RegisterAB(const std::string& abName, std::shared_ptr<engine::AssetBundle> bundle);
    static void Unload(const std::string& abName, bool unloadAllLoadedObjects);

    static void LoadABAsync(const std::string& sAbName, AssetCallback callback, AssetCallback onFiald);
    static void LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback callback, AssetCallback onFiald);
    // callback runs once, after every bundle of the list has finished (loaded or failed).
    static void LoadABAsync(const std::vector<std::string>& abNames, AssetCallback callback, AssetCallback onFiald);
    static void LoadABAsync(const std::vector<std::string>& abNames, bool isShowLoad, AssetCallback callback,
                            AssetCallback onFiald);

    // Tasks that end when the bundle(s) finished loading, successfully or not. The list form
    // lower-cases the caller's list in place.
    static engine::Routine LoadAb(std::string abName);
    static engine::Routine LoadAb(std::vector<std::string>& abNames);

    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& abName, const std::string& assetName) {
        return engine::AssetAs<T>(LoadAssetOf(abName, assetName, &engine::IsAssetOf<T>, typeid(T)));
    }
    static engine::AssetPtr LoadAssetOf(const std::string& abName, const std::string& assetName,
                                        engine::AssetTypeTest test, const std::type_info& type);

    template <class T>
    static void LoadAssetAsync(const std::string& abName, const std::string& assetName,
                               std::function<void(std::shared_ptr<T>)> callbanc);
    template <class T>
    static void LoadAssetAsync(const std::string& abName, const std::string& assetName, bool isShowLoad,
                               std::function<void(std::shared_ptr<T>)> callbanc);
    // The sprite goes to the image (anything with SetSprite(sprite)).
    template <class T, class Img>
    static void LoadAssetAsync(const std::string& abName, const std::string& assetName, Img* img);

    static void update();
    void Update() override { update(); }

    // Removes a downloaded copy of the bundle and its recorded MD5, and saves the preferences.
    static void DeleteCacheAB(const std::string& abName, bool UnloadAb);

    static std::string Lower(const std::string& name);

private:
    static engine::Routine WaitFor(std::vector<std::string> abNames);
};

}  // namespace Kestrel::Asset

#include "foundation/assets/AssetAsync.h"
