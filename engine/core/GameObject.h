#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Player;

// A named node of the scene tree that carries components.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates a new active object under parent (a root of the loaded scene when null).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // First active object with this name, searched depth-first over every loaded root.
    static GameObject* Find(std::string_view name);
    // Deferred to the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // "Untagged" unless set.
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Scene 0 is the loaded scene, 1 holds the objects kept across loads.
    int scene() const { return m_scene; }
    bool IsKeptAcrossLoads() const { return m_scene == 1; }

    GameObject* parent() const { return m_parent; }
    GameObject* root();
    void SetParent(GameObject* parent);
    size_t childCount() const { return m_children.size(); }
    GameObject* GetChild(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject* FindChild(std::string_view name) const;  // direct child only
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // "Root/Child/Grandchild" from the scene root down.
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    Component* AddComponentPtr(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : m_children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : m_children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // The first live component whose ui_kind bits include `kind`, as T: a bit test where hot walks
    // would cast.
    template <class T>
    T* ComponentOfKind(uint16_t kind) const {
        return static_cast<T*>(FirstComponentOfKind(kind));
    }
    Component* FirstComponentOfKind(uint16_t kind) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Player;
    friend class Component;
    explicit GameObject(std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void CollectSubtree(std::vector<GameObject*>& out);

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    int m_scene = 0;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    size_t m_objectSlot = 0;  // index in the player's object list
};

}  // namespace engine
#include "engine/core/Component.h"  // GetComponent<T> and friends need the complete type
