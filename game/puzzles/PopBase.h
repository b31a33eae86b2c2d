#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

// A close-up view over a chapter room, opened and closed through the mission manager.
class PopBase : public engine::Behaviour {
public:
    bool m_ShowFg = true;  // while open, the backdrop shows its frame and clips the pop-up layer

    // Once, when the pop-up's chapter (empty array) or close-up (the item name) is created.
    virtual void Init(const std::vector<std::string>& paramters);
    virtual void Btn_Open();
    virtual void Btn_Close();
    // Called by the mission manager.
    virtual void Open();
    virtual void Close();

    static void Reflect(engine::TypeBuilder<PopBase>& t);
};
