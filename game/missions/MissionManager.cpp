/*
 * Creates chapters and bag close-ups from templates on first use, keeps them in maps for later
 * openings, and tracks what is open. Open pop-ups and panels are stacks whose last element is on
 * top, and the backdrop is recomputed from the pop-up stack as it changes. A closed chapter stays
 * in memory unless it is marked m_CloseDestroy. Init has to run first so that new objects get
 * their layers. References can become empty when their objects are destroyed, so the stacks are
 * pruned or tested before use.
 */
#include "game/missions/MissionManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "foundation/assets/AssetBundleManager.h"
#include "game/flow/GameManager.h"
#include "game/missions/MissionBase.h"
#include "game/missions/PanelBase.h"
#include "game/puzzles/BagPopBase.h"
#include "game/puzzles/PopBase.h"
#include "game/ui/UIRoot.h"

namespace {
engine::PerRun<engine::Ref<MissionManager>> g_instance;

// A component without a RectTransform counts as having a default-constructed size instead of
// failing.
engine::Vector2 SizeOf(const engine::Component* c) {
    const auto* rt = engine::RectTransform::Of(c->gameObject());
    return rt ? rt->sizeDelta() : engine::Vector2{};
}
}  // namespace

MissionManager* MissionManager::Instance() { return GameManagerComponent(g_instance); }

void MissionManager::Init() {
    UIRoot* root = UIRoot::Instance->get();
    if (!root) return;
    m_MissionPanel = root->m_MissionPanel;
    m_PopPanel = root->m_PopPanel;
}

std::shared_ptr<engine::Template> MissionManager::MissionPrefab(const std::string& name) {
    // Held across both the search and the load, so two callers asking for the same name cannot
    // both load it. A failed load is not stored, so the next request tries again.
    std::lock_guard<std::mutex> lock(m_MissionPrefabLock);
    if (auto it = m_MissionPrefabDic.find(name); it != m_MissionPrefabDic.end()) return it->second;
    AssetBundleManager* assets = AssetBundleManager::Instance();
    auto prefab = assets ? assets->LoadAsset<engine::Template>(AssetBundleNames::prefabs, name) : nullptr;
    if (prefab) m_MissionPrefabDic.emplace(name, prefab);
    return prefab;
}

void MissionManager::OpenMission(int MissionIndex) {
    // Indexes 0 to 4 pass. The check comes before the cast, so no value outside the enum reaches
    // the template lookup.
    if (MissionIndex < 0 || MissionIndex > static_cast<int>(MissionName::Mission5)) {
        engine::Debug::LogError("no chapter has the index " + std::to_string(MissionIndex));
        return;
    }
    OpenMission(static_cast<MissionName>(MissionIndex));
}

void MissionManager::OpenMission(MissionName Name) {
    UIRoot* root = UIRoot::Instance->get();
    // The loading screen is taken down by MissionBase::Open on success; each early return below
    // has to close it itself, or it would stay up.
    if (root) root->ShowLoading(true);
    // Closing comes before the map search because it can erase the entry: reopening the current
    // chapter with m_CloseDestroy set builds a new copy instead of finding the old one.
    if (m_MissionNow) CloseMissionNow();
    MissionBase* mission = nullptr;
    if (auto it = m_MissionDic.find(Name); it != m_MissionDic.end()) mission = it->second.get();
    if (!mission) {
        const std::string name = ToName(Name);
        auto prefab = MissionPrefab(name);
        if (!prefab) {
            engine::Debug::LogError("chapter template " + name + " is missing from prefabs");
            if (root) root->CloseLoading(false);
            return;
        }
        engine::GameObject* object = prefab->Instantiate(m_MissionPanel ? m_MissionPanel->gameObject() : nullptr);
        mission = object ? object->GetComponent<MissionBase>() : nullptr;
        if (!mission) {
            engine::Debug::LogError("template " + name + " has no chapter component");
            if (object) engine::GameObject::DestroyImmediate(object);
            if (root) root->CloseLoading(false);
            return;
        }
        // Runs only for a newly created object and before it is stored; a chapter found in the map
        // goes straight to Open.
        mission->Init(Name);
        m_MissionDic[Name] = mission;
    }
    m_MissionNow = mission;
    mission->Open();
}

void MissionManager::CloseMissionNow() {
    MissionBase* mission = m_MissionNow.get();
    if (!mission) {
        m_MissionNow.reset();
        return;
    }
    // Close comes before any destruction because it closes the open panels and pop-ups, whose
    // objects must still exist.
    mission->Close();
    if (mission->m_CloseDestroy) {
        // Its pop-ups live under the pop-up layer by now: they go with it, and leave the registry
        // so that the next copy's pop-ups of the same names are registered.
        for (auto& pop : mission->m_Pops) {
            if (!pop) continue;
            std::erase_if(m_PopDic, [&](const auto& entry) { return entry.second == pop.get(); });
            // A pop-up that was never opened has not been moved to this layer, so the parent test
            // passes over it.
            if (pop->gameObject()->parent() == PopLayer()) engine::GameObject::Destroy(pop->gameObject());
        }
        std::erase_if(m_MissionDic, [&](const auto& entry) { return entry.second == mission; });
        engine::GameObject::Destroy(mission->gameObject());
    }
    m_MissionNow.reset();
}

engine::GameObject* MissionManager::PopLayer() const { return m_PopPanel ? m_PopPanel->gameObject() : nullptr; }

bool MissionManager::AnyShowFg() const {
    return std::any_of(m_OpenedPops.begin(), m_OpenedPops.end(), [](const auto& p) { return p && p->m_ShowFg; });
}

PopBase* MissionManager::TopPop() const { return m_OpenedPops.empty() ? nullptr : m_OpenedPops.back().get(); }

void MissionManager::OpenPop(PopBase* pop) {
    if (!pop) return;
    const std::string& name = pop->gameObject()->name();
    auto it = m_PopDic.find(name);
    // An entry whose object is gone counts as absent and is replaced. Moving to the layer happens
    // only on registration, so later openings leave the parent as it is.
    if (it == m_PopDic.end() || !it->second) {
        m_PopDic[name] = pop;
        if (engine::GameObject* layer = PopLayer()) pop->gameObject()->SetParent(layer);
    }
    ShowOnTop(pop);
}

void MissionManager::OpenBagPop(const std::string& BagPopName) {
    BagPopBase* pop = nullptr;
    if (auto it = m_BagPopDic.find(BagPopName); it != m_BagPopDic.end()) pop = it->second.get();
    if (!pop) {
        AssetBundleManager* assets = AssetBundleManager::Instance();
        auto prefab = assets ? assets->LoadAsset<engine::Template>(AssetBundleNames::prefabs, BagPopName) : nullptr;
        engine::GameObject* object = prefab ? prefab->Instantiate(PopLayer()) : nullptr;
        pop = object ? object->GetComponent<BagPopBase>() : nullptr;
        if (!pop) {
            engine::Debug::LogError("bag close-up " + BagPopName + " has no template with a close-up component");
            if (object) engine::GameObject::DestroyImmediate(object);
            return;
        }
        m_BagPopDic[BagPopName] = pop;
        // The close-up learns its name once, at creation and before its first Open; a stored one
        // skips this.
        pop->Init({BagPopName});
    }
    ShowOnTop(pop);
}

void MissionManager::ShowOnTop(PopBase* pop) {
    // Removing the pop-up before adding it keeps it in the stack once: reopening A over [A, B]
    // gives [B, A].
    std::erase_if(m_OpenedPops, [pop](const auto& p) { return !p || p.get() == pop; });
    m_OpenedPops.emplace_back(pop);
    // Computed after the push, so the new pop-up's own m_ShowFg counts. The flag is taken from the
    // whole stack, the size only from the top.
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowPops(AnyShowFg(), SizeOf(pop));
    pop->Open();
}

void MissionManager::ClosePop() {
    std::erase_if(m_OpenedPops, [](const auto& p) { return !p; });
    if (m_OpenedPops.empty()) return;
    PopBase* top = m_OpenedPops.back().get();
    // Taken off before Close runs, so code reached from Close already sees the stack without it.
    m_OpenedPops.pop_back();
    top->Close();
    UIRoot* root = UIRoot::Instance->get();
    if (!root) return;
    // Pruned again because Close may have destroyed other pop-ups, and the new top is dereferenced
    // below. Closing B in [A, B] leaves the backdrop sized for A.
    std::erase_if(m_OpenedPops, [](const auto& p) { return !p; });
    if (m_OpenedPops.empty())
        root->HidePops();
    else
        root->ShowPops(AnyShowFg(), SizeOf(m_OpenedPops.back().get()));
}

void MissionManager::CloseAllPop() {
    std::vector<engine::Ref<PopBase>> open;
    // The swap empties the member before the first Close, so changes made to it during closing
    // cannot disturb this loop.
    open.swap(m_OpenedPops);
    for (auto& pop : open)
        if (pop) pop->Close();
    if (UIRoot* root = UIRoot::Instance->get()) root->HidePops();
}

void MissionManager::DestroyBagPop(const std::string& Name) {
    auto it = m_BagPopDic.find(Name);
    if (it == m_BagPopDic.end()) return;
    if (it->second) engine::GameObject::Destroy(it->second->gameObject());
    // Forgetting the entry makes the next OpenBagPop build a new close-up and run its Init again.
    m_BagPopDic.erase(it);
}

void MissionManager::OpenPanel(PanelBase* panel) {
    if (!panel) return;
    // On the stack at once, even when its Open has to wait for the black screen.
    m_PanelCloseStacks.emplace_back(panel);
    UIRoot* root = UIRoot::Instance->get();
    // Element 0 chooses the fade for opening; an empty list means none.
    const bool fade = !panel->m_IsDrakOpenClose.empty() && panel->m_IsDrakOpenClose[0];
    if (!fade || !root) {
        panel->Open();
        return;
    }
    engine::Ref<PanelBase> ref(panel);
    root->ShowBlack(false, [ref] {
        // The panel may be gone by the time the screen is black. HideBlack stands outside this
        // test, so the screen clears either way.
        if (ref) ref->Open();
        if (UIRoot* r = UIRoot::Instance->get()) r->HideBlack(false);
    });
}

void MissionManager::ClosePanel() {
    std::erase_if(m_PanelCloseStacks, [](const auto& p) { return !p; });
    if (m_PanelCloseStacks.empty()) return;
    // A copy of the reference is needed: the next line removes the stack element, and the callback
    // below uses the panel later.
    engine::Ref<PanelBase> panel = m_PanelCloseStacks.back();
    m_PanelCloseStacks.pop_back();
    UIRoot* root = UIRoot::Instance->get();
    const bool fade = !panel->m_IsDrakOpenClose.empty() && panel->m_IsDrakOpenClose[0];
    if (!fade || !root) {
        panel->Close();
        return;
    }
    root->ShowBlack(false, [panel] {
        if (panel) panel->Close();
        if (UIRoot* r = UIRoot::Instance->get()) r->HideBlack(false);
    });
}

void MissionManager::CloseAllPanel() {
    // Closes from the top down and without fades. The stack is read anew each round and popped
    // before Close, so changes made by Close are picked up safely.
    while (!m_PanelCloseStacks.empty()) {
        engine::Ref<PanelBase> panel = m_PanelCloseStacks.back();
        m_PanelCloseStacks.pop_back();
        if (panel) panel->Close();
    }
}

void MissionManager::ClearAll() {
    for (auto& [name, pop] : m_BagPopDic)
        if (pop) engine::GameObject::Destroy(pop->gameObject());
    for (auto& [name, mission] : m_MissionDic)
        if (mission) engine::GameObject::Destroy(mission->gameObject());
    // Registered pop-ups need their own pass: OpenPop moved them under the pop-up layer, so
    // destroying their chapter does not take them along.
    for (auto& [name, pop] : m_PopDic)
        if (pop) engine::GameObject::Destroy(pop->gameObject());
    m_BagPopDic.clear();
    m_MissionDic.clear();
    m_PopDic.clear();
    m_OpenedPops.clear();
    m_PanelCloseStacks.clear();
    m_MissionNow.reset();
}

int MissionManager::MissionNameIndex(const MissionBase* Mission) {
    return Mission ? static_cast<int>(Mission->m_MissionName) : -1;
}
