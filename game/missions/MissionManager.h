#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionName.h"

class MissionBase;
class PopBase;
class BagPopBase;
class PanelBase;

// Creates the chapter scenes from their templates, keeps them, opens and closes them, and keeps
// the stacks of open pop-ups and room panels. Lives on the game manager's object.
class MissionManager : public engine::Behaviour {
public:
    static MissionManager* Instance();

    // Takes the chapter layer and the pop-up layer from the UI root.
    void Init();
    // Closes the open chapter first; the chapter is created on its first opening.
    void OpenMission(MissionName Name);
    // The same by index; an index outside the chapters is refused.
    void OpenMission(int MissionIndex);
    void CloseMissionNow();
    // A chapter's MissionName index; -1 for none.
    static int MissionNameIndex(const MissionBase* Mission);
    // The open chapter's MissionName index; -1 when none is open.
    int MissionNowIndex() const { return MissionNameIndex(m_MissionNow.get()); }

    void OpenPop(PopBase* PopBase);
    void OpenBagPop(const std::string& BagPopName);
    void ClosePop();
    void CloseAllPop();
    void DestroyBagPop(const std::string& Name);
    // The pop-up on top, or null.
    PopBase* TopPop() const;

    void OpenPanel(PanelBase* PanelBase);
    void ClosePanel();
    void CloseAllPanel();

    // Destroys every created chapter, pop-up and bag close-up; the template cache stays.
    void ClearAll();

    engine::Ref<engine::RectTransform> m_MissionPanel;
    engine::Ref<engine::RectTransform> m_PopPanel;
    engine::Ref<MissionBase> m_MissionNow;
    std::map<MissionName, engine::Ref<MissionBase>> m_MissionDic;
    std::map<std::string, engine::Ref<PopBase>> m_PopDic;
    std::map<std::string, engine::Ref<BagPopBase>> m_BagPopDic;
    std::vector<engine::Ref<PopBase>> m_OpenedPops;
    std::vector<engine::Ref<PanelBase>> m_PanelCloseStacks;

private:
    std::shared_ptr<engine::Template> MissionPrefab(const std::string& name);
    // Steps 2-4 of opening a pop-up: on top, the backdrop, then its Open.
    void ShowOnTop(PopBase* pop);
    bool AnyShowFg() const;
    engine::GameObject* PopLayer() const;

    std::map<std::string, std::shared_ptr<engine::Template>> m_MissionPrefabDic;
    std::mutex m_MissionPrefabLock;
};
