/*
 * Maintains the scene tree: parent links, child order, scene numbers and the cached active state.
 * Objects are created and destroyed through the current Player, which also keeps the list of roots
 * per scene; a node owns its components but holds its children as plain pointers. Since
 * m_activeInHierarchy is cached, a change of parent or of the own flag must end in
 * UpdateActiveInHierarchy, which walks down and notifies the components. Structural edits also
 * raise a kStructure mark.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>

#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
// Throws instead of returning null, so callers use the reference unchecked. The destroy functions
// test their argument first, so a null or already destroyed one is ignored even with no player
// running.
Player& CurrentPlayer() {
    Player* p = Player::Current();
    if (!p) throw std::logic_error("no engine player is running");
    return *p;
}

GameObject* FindActiveByName(GameObject* object, std::string_view name) {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!object->activeInHierarchy()) return nullptr;
    if (object->name() == name) return object;
    for (auto* child : object->children())
        if (auto* found = FindActiveByName(child, name)) return found;
    return nullptr;
}
}  // namespace

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Player& player = CurrentPlayer();
    if (!parent) return player.NewObject(std::move(name));
    // What SetParent does for a fresh object with no children or components, without passing
    // through the scene's roots.
    GameObject* object = player.NewObject(std::move(name), parent);
    object->m_parent = parent;
    object->m_scene = parent->m_scene;
    parent->m_children.push_back(object);
    // A new object starts out marked active, so this changes something only under an inactive
    // parent.
    object->UpdateActiveInHierarchy();
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    for (auto* root : CurrentPlayer().AllRoots())
        if (auto* found = FindActiveByName(root, name)) return found;
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (object && !object->IsDestroyed()) CurrentPlayer().QueueDestroy(object);
}
void GameObject::Destroy(Component* component) {
    if (component && !component->IsDestroyed()) CurrentPlayer().QueueDestroy(component);
}
void GameObject::DestroyImmediate(GameObject* object) {
    if (object && !object->IsDestroyed()) CurrentPlayer().DestroyObjectNow(object);
}
void GameObject::DestroyImmediate(Component* component) {
    if (component && !component->IsDestroyed()) CurrentPlayer().DestroyComponentNow(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    GameObject* top = object->root();
    if (top->m_scene == 1) return;
    Player& player = CurrentPlayer();
    // The player keeps roots per scene, so the root leaves its list while m_scene still has the
    // old number and is added again once the whole subtree carries the new one.
    player.RemoveRoot(top);
    std::vector<GameObject*> subtree;
    top->CollectSubtree(subtree);
    for (auto* g : subtree) g->m_scene = 1;
    player.AddRoot(top);
    ui_marks::Changed(top, ui_marks::kStructure);  // the roots' order decides the canvases' order
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->m_parent) g = g->m_parent;
    return g;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == m_parent || parent == this) return;
    // Walks from the new parent up to its root. With A > B > C, making C the parent of A visits C,
    // B, A and is refused; the loop it would create would keep root() and Path() from ever ending.
    // A null parent skips the walk.
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) {
            Debug::LogError("SetParent: a parent cannot become a child of its own child (" + m_name + ")");
            return;
        }
    Player& player = CurrentPlayer();
    // Marked here in the old place and again at the end in the new one, because the move alters
    // both.
    ui_marks::Changed(this, ui_marks::kStructure);
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        player.RemoveRoot(this);
    }
    m_parent = parent;
    // Under a parent the subtree takes the parent's scene. An object that becomes a root stays in
    // its own scene, so a kept object remains kept.
    int scene = parent ? parent->m_scene : m_scene;
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    for (auto* g : subtree) g->m_scene = scene;
    if (parent)
        parent->m_children.push_back(this);
    else
        player.AddRoot(this);
    // Must follow the relinking, because it reads the active state of the new parent.
    UpdateActiveInHierarchy();
    ui_marks::Changed(this, ui_marks::kStructure);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

size_t GameObject::GetSiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : Player::Current()->roots(m_scene);
    // Yields the list's size if the object is not in the list.
    return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::SetSiblingIndex(size_t index) {
    if (!m_parent) return;  // root order is creation order
    auto& list = m_parent->m_children;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C.
    // Larger values are cut to the end, which SetAsLastSibling relies on when it passes the
    // largest size_t.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
    ui_marks::Changed(this, ui_marks::kStructure);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

std::string GameObject::Path() const {
    std::string path = m_name;
    for (const GameObject* p = m_parent; p; p = p->m_parent) path = p->m_name + "/" + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Only the object's own flag changes here. Under an inactive parent, SetActive(true) is
    // remembered but notifies no component until the parent becomes active.
    m_activeSelf = active;
    UpdateActiveInHierarchy();
    ui_marks::Changed(this, ui_marks::kStructure);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto* child : m_children) child->CollectSubtree(out);
}

// Recomputes active-in-hierarchy for this subtree and tells the components what changed.
void GameObject::UpdateActiveInHierarchy() {
    // The parent's cached value already covers all its ancestors, which works because updates run
    // from the top down.
    bool now = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // Children depend only on this value and their own flags, so if it has not changed the subtree
    // needs no visit.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Snapshot: handlers may add components or children while we walk.
    std::vector<Ref<Component>> components;
    components.reserve(m_components.size());
    for (auto& c : m_components) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.get();
        // A handler may destroy a component or switch this object again. In the second case the
        // nested call has already notified the components of the newer state, so the rest of this
        // pass must be skipped.
        if (!c || m_activeInHierarchy != now) continue;
        if (now)
            c->OnHierarchyActive();
        else
            c->OnHierarchyInactive();
    }
    std::vector<Ref<GameObject>> kids(m_children.begin(), m_children.end());
    // A child that a handler destroyed is skipped, and so is one moved elsewhere, whose state
    // SetParent has already updated.
    for (auto& ref : kids)
        if (GameObject* child = ref.get(); child && child->m_parent == this) child->UpdateActiveInHierarchy();
}

Component* GameObject::FirstComponentOfKind(uint16_t kind) const {
    // One shared bit is enough for a match, so a mask of several kinds finds the first component
    // of any of them.
    for (auto& c : m_components)
        if ((c->uiKind() & kind) && !c->IsDestroyed()) return c.get();
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before OnAttached runs, so that the handler can
    // reach its object and find itself among the components.
    raw->m_gameObject = this;
    if (m_components.empty()) m_components.reserve(4);  // most nodes hold a few
    m_components.push_back(std::move(component));
    ui_marks::Changed(this, ui_marks::kStructure);
    raw->OnAttached();
}

}  // namespace engine
