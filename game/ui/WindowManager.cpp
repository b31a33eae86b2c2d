/*
 * Turns a window name into a live window. OpenWindowBase looks in m_WindowDic, falls back to
 * CreateWindow and then calls Open; CreateWindow fetches the template, instantiates it, places it
 * in its layer and calls Init. CloseWindow leaves the entry in place, so the next opening reuses
 * the same window. The UI root must exist before a window is created.
 */
#include "game/ui/WindowManager.h"

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "foundation/assets/AssetBundleManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/UIRoot.h"

namespace {
engine::PerRun<engine::Ref<WindowManager>> g_instance;
}

WindowManager* WindowManager::Instance() {
    // Reports a wrong start-up order while a player is running; once the ref is filled this check
    // is passed over.
    if (!*g_instance && engine::Player::Current() && !GameManager::Instance()) {
        engine::Debug::LogError("WindowManager used before the GameManager exists");
        return nullptr;
    }
    return GameManagerComponent(g_instance);
}

WindowBase* WindowManager::OpenWindowBase(WindowName Name) {
    WindowBase* window = nullptr;
    if (auto it = m_WindowDic.find(Name); it != m_WindowDic.end()) window = it->second.get();
    // An entry whose window has been destroyed reads as null, so the window is built again.
    if (!window) window = CreateWindow(Name);
    if (!window) return nullptr;
    window->Open();
    return window;
}

WindowBase* WindowManager::CreateWindow(WindowName Name) {
    const std::string name = ToName(Name);
    std::shared_ptr<engine::Template> prefab;
    {
        // Held over lookup and load together, so two threads cannot both load the same template. A
        // failed load is not stored, and the next call tries again.
        std::lock_guard<std::mutex> lock(m_WindowPrefabLock);
        auto it = m_WindowPrefabDic.find(name);
        if (it != m_WindowPrefabDic.end()) {
            prefab = it->second;
        } else if (auto* assets = AssetBundleManager::Instance()) {
            prefab = assets->LoadAsset<engine::Template>(AssetBundleNames::prefabs, name);
            if (prefab) m_WindowPrefabDic.emplace(name, prefab);
        }
    }
    if (!prefab) {
        engine::Debug::LogError("window template " + name + " is missing from prefabs");
        return nullptr;
    }
    UIRoot* root = UIRoot::Instance->get();
    // Checked before instantiating, so that a missing root leaves no stray object behind.
    if (!root) {
        engine::Debug::LogError("window " + name + " opened before the UI root exists");
        return nullptr;
    }
    engine::GameObject* object = prefab->Instantiate();
    WindowBase* window = object ? object->GetComponent<WindowBase>() : nullptr;
    if (!window) {
        engine::Debug::LogError("template " + name + " has no window component");
        if (object) engine::GameObject::DestroyImmediate(object);
        return nullptr;
    }
    auto layer = static_cast<size_t>(window->m_Depth);
    // The depth is the index: Mid is 1 and picks m_WindowPanels[1]. An index past the end or an
    // empty slot falls back to the root itself.
    engine::GameObject* parent = layer < root->m_WindowPanels.size() && root->m_WindowPanels[layer]
                                     ? root->m_WindowPanels[layer]->gameObject()
                                     : root->gameObject();
    object->SetParent(parent);
    // Stored before Init, so a lookup by name from inside Init finds this window and does not
    // create a second one.
    m_WindowDic[Name] = window;
    m_OpenedOrder.push_back(name);
    window->Init(Name);
    return window;
}

WindowBase* WindowManager::GetWindowBase(WindowName Name) {
    auto it = m_WindowDic.find(Name);
    if (it == m_WindowDic.end() || !it->second) {
        engine::Debug::LogWarning(std::string("不存在已打开窗口：") + ToName(Name));
        return nullptr;
    }
    return it->second.get();
}

void WindowManager::CloseWindow(WindowName Name) {
    auto it = m_WindowDic.find(Name);
    if (it == m_WindowDic.end() || !it->second) {
        engine::Debug::LogWarning(std::string("不存在可关闭窗口：") + ToName(Name));
        return;
    }
    it->second->Close();
}

bool WindowManager::HasWindow(WindowName Name) const {
    auto it = m_WindowDic.find(Name);
    // Also true for a closed window, as long as its object has not been destroyed.
    return it != m_WindowDic.end() && it->second;
}
