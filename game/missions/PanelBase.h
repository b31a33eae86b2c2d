#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

// A room panel: a sub-view of a chapter that opens over the room.
class PanelBase : public engine::Behaviour {
public:
    std::vector<bool> m_IsDrakOpenClose{false, false};  // [0]: open and close through the black fade

    virtual void Btn_Open();
    virtual void Init();
    virtual void Open();
    virtual void Close();

    // The analytics user level a panel reports in a chapter; 0 for none.
    static int UserLevelOf(int LastMission, const std::string& panelName);

    static void Reflect(engine::TypeBuilder<PanelBase>& t);
};
