/*
 * Gives each component type one shared instance. Instance() asks the creator, which prefers a
 * component already in the scene, then builds one at the type's declared path, then at a default
 * path, and runs OnSingletonInit on the result. Dispose marks a deliberate removal, so that
 * OnDestroy can tell it from an object torn down otherwise and leave the quitting flag alone.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/core/TypeName.h"
#include "foundation/core/Singleton.h"

namespace Kestrel::Core {

// The scene path of a component singleton. A class declares
//   static constexpr MonoSingletonAttribute kMonoSingleton{"K_SDK/TimeMgr"};
// and subclasses inherit it.
struct MonoSingletonAttribute {
    const char* mPathInHierarchy = "";
    bool mDontDestroy = true;
    constexpr MonoSingletonAttribute(const char* pathInHierarchy) : mPathInHierarchy(pathInHierarchy) {}
    constexpr MonoSingletonAttribute(const char* pathInHierarchy, bool mdontDestroy)
        : mPathInHierarchy(pathInHierarchy), mDontDestroy(mdontDestroy) {}
    std::string PathInHierarchy() const { return mPathInHierarchy ? mPathInHierarchy : ""; }
    bool DontDestroy() const { return mDontDestroy; }
};

class MonoSingletonCreator {
public:
    template <class T>
    static T* CreateMonoSingleton() {
        if (!engine::Application::isPlaying() || !engine::Player::Current()) return nullptr;
        // An object found in the scene wins, wherever it sits; the declared path is not consulted.
        if (T* found = engine::FindObjectOfType<T>()) {
            found->OnSingletonInit();
            return found;
        }
        T* result = nullptr;
        // The compile-time test lets types without a kMonoSingleton member use the creator too;
        // they go on to the default path.
        if constexpr (requires { T::kMonoSingleton; }) {
            const MonoSingletonAttribute& attr = T::kMonoSingleton;
            result = CreateComponentOnSceneObject<T>(attr.PathInHierarchy(), attr.DontDestroy());
        }
        if (!result) result = CreateComponentOnSceneObject<T>("[MonoSingelton]/" + engine::ShortTypeName<T>(), true);
        result->OnSingletonInit();
        return result;
    }

    template <class T>
    static T* CreateComponentOnSceneObject(const std::string& path, bool dontDestroy) {
        engine::GameObject* target = FindSceneObject(path, true, dontDestroy);
        // As build is true, this happens for an empty path, such as the attribute's default. The
        // component then gets a root object of its own.
        if (!target) {
            target = engine::GameObject::Create("Singleton of " + engine::ShortTypeName<T>());
            if (dontDestroy) engine::GameObject::DontDestroyOnLoad(target);
        }
        return target->AddComponent<T>();
    }

    static engine::GameObject* FindSceneObject(const std::string& path, bool build, bool dontDestroy);
    static engine::GameObject* FindSceneObject(engine::GameObject* root, const std::vector<std::string>& subPath,
                                               size_t index, bool build, bool dontDestroy);
};

// One component per type, found in the scene or made at its path on first use.
template <class T>
class MonoSingleton : public engine::Behaviour, public ISingleton {
public:
    // Null once the type is quitting and its object is gone (callers test for it).
    static T* Instance() {
        // Tested before anything is created, so a late call during shutdown cannot bring a new
        // object to life.
        if (*applicationIsQuitting) return mInstance->get();
        if (!*mInstance && engine::Application::isPlaying()) {
            *mInstance = MonoSingletonCreator::CreateMonoSingleton<T>();
            if (T* t = mInstance->get()) t->isDispose = false;
        }
        return mInstance->get();
    }
    static bool IsQuitting() { return *applicationIsQuitting; }

    void OnSingletonInit() override {}

    virtual void Dispose() {
        // A repeated call, or one on an object already gone, stops here and leaves the stored
        // reference as it is.
        if (IsDestroyed() || !gameObject() || gameObject()->IsDestroyed()) return;
        mInstance->reset();
        // Must be set before Destroy, because OnDestroy reads it. The whole game object is
        // destroyed, not just this component.
        isDispose = true;
        engine::GameObject::Destroy(gameObject());
    }

    // Subclasses that override OnDestroy call this first.
    void OnDestroy() override {
        // Nothing in this class clears the flag again, so from here on Instance() creates no
        // replacement.
        if (!isDispose) *applicationIsQuitting = true;
    }

protected:
    bool isDispose = false;

private:
    static inline engine::PerRun<engine::Ref<T>> mInstance;
    static inline engine::PerRun<bool> applicationIsQuitting{false};
};

}  // namespace Kestrel::Core
