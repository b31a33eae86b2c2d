#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "game/missions/ChapterLocks.h"
#include "game/missions/ChapterOperationDatas.h"
#include "game/missions/MissionName.h"

class PopBase;
class PanelBase;
class Window_Common;

// The base of the chapter classes: the root component of a chapter template.
class MissionBase : public engine::Behaviour {
public:
    std::vector<engine::Ref<PopBase>> m_Pops;  // every pop-up and lock of the chapter
    std::vector<engine::Ref<PanelBase>> m_Panels;
    std::vector<ChapterOperationDatas> m_OperationDatas;  // one per chapter step
    std::vector<ChapterLocks> m_ChapterLocks;             // one per chapter step
    int m_ChapterIndex = 0;
    bool m_CloseDestroy = false;

    MissionName m_MissionName = MissionName::Mission1;
    engine::Ref<Window_Common> m_Common;

    // Once per scene object, when the chapter is created.
    virtual void Init(MissionName Name);
    // Initialises the scene triggers and operations of the steps not yet initialised.
    virtual void InitOperation();
    virtual void Open();
    virtual void Close();

    void Btn_ClosePanel();
    void Btn_GoToMission(int Missionindex);

    // Runs the chapter's declared parameterless action of that name; false when it has none.
    static bool CallAction(MissionBase* mission, const std::string& name);

    static void Reflect(engine::TypeBuilder<MissionBase>& t);
};
