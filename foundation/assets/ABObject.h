/*
 * Declares the component that owns a share of one bundle and serves typed assets from it until it
 * is unloaded.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/PerRun.h"

namespace Kestrel::Asset {

// A registered bundle, on a scene object named after it under "[ABGroup]".
class ABObject : public engine::Behaviour {
public:
    std::string abName;
    std::shared_ptr<engine::AssetBundle> bundle;
    // Common parent of the bundle objects, filled by Create when it is empty.
    static inline engine::PerRun<engine::Ref<engine::GameObject>> abGroup;

    static ABObject* Create(const std::string& abname, std::shared_ptr<engine::AssetBundle> abundle);
    void Unload(bool unloadAllLoadedObjects);
    engine::AssetPtr LoadAsset(const std::string& name, engine::AssetTypeTest test);
    // The type test goes into the search itself, so the bundle is asked for a T of that name;
    // AssetAs then converts the untyped result.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return engine::AssetAs<T>(LoadAsset(name, &engine::IsAssetOf<T>));
    }
};

}  // namespace Kestrel::Asset
