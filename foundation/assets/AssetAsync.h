/*
 * Carries one asset request from start to callback across an asynchronous bundle load. LoadRes or
 * ILoadRes makes the request object and calls Load, which first waits if that bundle is already
 * loading, then GetAsset asks for the bundle and Finish fetches the asset and delivers it. The
 * object owns itself through self until Finish, so callers need not hold it.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/bundle/ResourceAssets.h"
#include "engine/core/Debug.h"
#include "foundation/assets/Asset.h"

namespace Kestrel::Asset {

// Loads one typed asset once its bundle is in; a missing sprite becomes the transparent "KestrelMask_a".
template <class T>
class AssetAsync {
public:
    // May be empty, as it is in the image form, where the result goes to _image alone.
    std::function<void(std::shared_ptr<T>)> callBack;
    std::string abName;
    std::string fileName;
    bool isShowLoad = false;
    // Set by the image form of LoadRes and called for sprites only.
    std::function<void(const std::shared_ptr<engine::Sprite>&)> _image;
    std::shared_ptr<AssetAsync> self;  // keeps the load alive until its callback ran

    static void LoadRes(const std::string& abName, const std::string& fileName, bool isShowLoad,
                        std::function<void(std::shared_ptr<T>)> callbanc) {
        auto load = Make(abName, fileName, std::move(callbanc));
        load->isShowLoad = isShowLoad;
        load->Load();
    }
    static void LoadRes(const std::string& abName, const std::string& fileName,
                        std::function<void(std::shared_ptr<T>)> callbanc) {
        Make(abName, fileName, std::move(callbanc))->Load();
    }
    // The returned pointer is for the caller's use; dropping it does not stop the load, which self
    // keeps alive.
    static std::shared_ptr<AssetAsync> ILoadRes(const std::string& abName, const std::string& fileName,
                                                std::function<void(std::shared_ptr<T>)> callbanc) {
        auto load = Make(abName, fileName, std::move(callbanc));
        load->Load();
        return load;
    }
    template <class Img>
    static void LoadRes(const std::string& abName, const std::string& fileName, Img* img) {
        auto load = Make(abName, fileName, nullptr);
        if (img) {
            // A Ref is captured in place of the bare pointer so that the setter can tell, when the
            // sprite arrives, whether the image still exists.
            engine::Ref<Img> target(img);
            load->_image = [target](const std::shared_ptr<engine::Sprite>& sprite) {
                if (Img* image = target.get()) image->SetSprite(sprite);
            };
        }
        load->Load();
    }

    // A bundle that is already on its way is waited for, and only then requested, so this request
    // does not start a second load beside the first.
    void Load() {
        if (!Asset::IsLoading(abName)) {
            GetAsset();
            return;
        }
        if (Asset* host = Asset::Instance()) host->StartCoroutine(WaitThenGet(self));
    }

    void GetAsset() {
        // Both callbacks hold the load, so it exists whichever of them runs, also after Finish has
        // cleared self.
        auto me = self;
        Asset::LoadABAsync(abName, isShowLoad, [me] { me->Finish(true); }, [me] { me->Finish(false); });
    }

private:
    static constexpr bool kSprite = std::is_same_v<T, engine::Sprite>;

    static std::shared_ptr<AssetAsync> Make(const std::string& abName, const std::string& fileName,
                                            std::function<void(std::shared_ptr<T>)> callbanc) {
        auto load = std::make_shared<AssetAsync>();
        load->abName = abName;
        load->fileName = fileName;
        load->callBack = std::move(callbanc);
        // Makes the object own itself on purpose; it can be freed only after Finish has broken
        // this cycle.
        load->self = load;
        return load;
    }

    // Static with a shared pointer as its parameter, so the coroutine itself keeps the load alive
    // while it is suspended.
    static engine::Routine WaitThenGet(std::shared_ptr<AssetAsync> me) {
        engine::While loading{[me] { return Asset::IsLoading(me->abName); }};
        co_await loading;
        me->GetAsset();
    }

    void Finish(bool loaded) {
        // The order matters: keep takes a share before self is cleared, so the object lasts to the
        // end of this method and can be freed afterwards.
        auto keep = self;
        self.reset();
        std::shared_ptr<T> result = loaded ? Asset::LoadAsset<T>(abName, fileName) : nullptr;
        // Sprites get a result to show in both failure cases, a failed bundle and a missing asset,
        // because the placeholder is loaded in their place. For another type, such as an
        // AudioClip, a failed bundle ends here without a callback, while a loaded bundle that
        // lacks the clip still calls back with null.
        if constexpr (kSprite) {
            if (!result) {
                engine::Debug::Log("===未找到资源[" + fileName + "] int ABName[" + abName + "] 默认使用透明图片代替");
                result = engine::ResourceAssets::LoadSprite("KestrelMask_a");
            }
            if (_image) _image(result);
        } else if (!loaded) {
            return;
        }
        if (callBack) callBack(result);
    }
};

// These bodies stand here and not in Asset.h because they need the full AssetAsync, which that
// header only declares before including this one.
template <class T>
void Asset::LoadAssetAsync(const std::string& abName, const std::string& assetName,
                           std::function<void(std::shared_ptr<T>)> callbanc) {
    AssetAsync<T>::LoadRes(Lower(abName), assetName, std::move(callbanc));
}

template <class T>
void Asset::LoadAssetAsync(const std::string& abName, const std::string& assetName, bool isShowLoad,
                           std::function<void(std::shared_ptr<T>)> callbanc) {
    AssetAsync<T>::LoadRes(Lower(abName), assetName, isShowLoad, std::move(callbanc));
}

// No callback is involved: the image's SetSprite is the only outlet for the result.
template <class T, class Img>
void Asset::LoadAssetAsync(const std::string& abName, const std::string& assetName, Img* img) {
    AssetAsync<T>::LoadRes(Lower(abName), assetName, img);
}

}  // namespace Kestrel::Asset
