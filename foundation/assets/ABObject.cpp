/*
 * Ties a loaded bundle to a scene object, so that registering, reading and releasing it go through
 * one component. Create hangs the object under a shared group and hands it the bundle, LoadAsset
 * reads from that bundle, and Unload lets go of both.
 */
#include "foundation/assets/ABObject.h"


namespace Kestrel::Asset {

ABObject* ABObject::Create(const std::string& abname, std::shared_ptr<engine::AssetBundle> abundle) {
    engine::GameObject* object = engine::GameObject::Create(abname);
    // The group is taken from the stored reference, then looked up by name, and only then created;
    // DontDestroyOnLoad keeps it and its children across scene changes.
    if (!*abGroup) {
        engine::GameObject* group = engine::GameObject::Find("[ABGroup]");
        if (!group) {
            group = engine::GameObject::Create("[ABGroup]");
            engine::GameObject::DontDestroyOnLoad(group);
        }
        *abGroup = group;
    }
    object->SetParent(abGroup->get());
    auto* result = object->AddComponent<ABObject>();
    result->abName = abname;
    result->bundle = std::move(abundle);
    return result;
}

void ABObject::Unload(bool unloadAllLoadedObjects) {
    if (bundle) bundle->Unload(unloadAllLoadedObjects);
    // From here on LoadAsset answers null and a second Unload leaves the bundle alone, even if the
    // object itself still exists for a while.
    bundle.reset();
    engine::GameObject::Destroy(gameObject());
}

engine::AssetPtr ABObject::LoadAsset(const std::string& name, engine::AssetTypeTest test) {
    return bundle ? bundle->LoadAsset(name, test) : nullptr;
}

}  // namespace Kestrel::Asset
