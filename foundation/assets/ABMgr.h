/*
 * Gives game code static access to bundles and their assets, with each call passed on to
 * Kestrel::Asset::Asset. Init has to be awaited first, as the loader behind the other calls is
 * made there. After that a caller either loads a bundle and then asks for assets with LoadAsset,
 * or uses LoadAssetAsync, which does both steps.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/assets/Asset.h"
#include "foundation/assets/AssetBundleNames.h"

// The game's entry to the asset system: starts it in built-in mode and waits for bundles.
class ABMgr {
public:
    using AssetCallback = Kestrel::Asset::AssetCallback;

    static engine::Routine Init();
    // End when the bundle(s) finished loading, successfully or not.
    static engine::Routine ILoadAb(std::string abName);
    // A normal end does not mean that the bundles are there; a caller that needs to know has to
    // check afterwards, for example with HasAb.
    static engine::Routine ILoadAb(std::vector<std::string> abName);

    static void LoadABAsync(const std::string& sAbName, AssetCallback callback, AssetCallback onFiald);
    static void LoadABAsync(const std::string& sAbName, bool isShowLoad, AssetCallback callback, AssetCallback onFiald);
    static void LoadABAsync(const std::vector<std::string>& abNames, AssetCallback callback, AssetCallback onFiald);
    static void LoadABAsync(const std::vector<std::string>& abNames, bool isShowLoad, AssetCallback callback,
                            AssetCallback onFiald);

    // Answers at once, with null when there is no loader or it finds no asset of type T under that
    // name.
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& abName, const std::string& assetName) {
        return Kestrel::Asset::Asset::LoadAsset<T>(abName, assetName);
    }
    template <class T>
    static std::shared_ptr<T> LoadAsset(ABNames abName, const std::string& assetName) {
        return Kestrel::Asset::Asset::LoadAsset<T>(ToName(abName), assetName);
    }
    // If the bundle fails to load, callbanc is not run, except for sprites, which get a
    // placeholder. If the bundle loads but lacks the asset, callbanc receives null for the other
    // types.
    template <class T>
    static void LoadAssetAsync(const std::string& abName, const std::string& assetName,
                               std::function<void(std::shared_ptr<T>)> callbanc) {
        Kestrel::Asset::Asset::LoadAssetAsync<T>(abName, assetName, std::move(callbanc));
    }
    // Made for T = engine::Sprite: the image is set in the sprite branch only. The image may be
    // destroyed while the load runs, in which case it is skipped.
    template <class T, class Img>
    static void LoadAssetAsync(const std::string& abName, const std::string& assetName, Img* img) {
        Kestrel::Asset::Asset::LoadAssetAsync<T>(abName, assetName, img);
    }

    static bool IsAnyLoading();
    static bool IsLoading(const std::string& sAbName);
    static std::vector<std::string> GetLoadedABNames();
    static void Unload(const std::string& abName, bool unloadAll);
    static bool HasAb(const std::string& abName);
    static std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& abName);
};
