#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

class Window_Bag;

// A tappable scene operation: may need a selected bag item, saves its state under its name and
// runs the open chapter's actions named after it.
class OperationBase : public engine::Behaviour {
public:
    std::string m_OperationName;
    std::string m_NeedItemName;
    std::string m_FloatingTextId;  // may be empty: then nothing is shown
    bool m_ItemDestroy = false;

    // The chapter value under m_OperationName (0 when absent); written as decimal text.
    int m_Value() const;
    void m_Value(int value);

    // Restores the saved state at once, without animations or chapter actions.
    virtual void Init() = 0;

    static void Reflect(engine::TypeBuilder<OperationBase>& t);

protected:
    // The bag window, or null before it exists.
    static Window_Bag* Bag();
    // The needed-item step: true when the tap may go on (no item needed, or it is selected; used
    // up when m_ItemDestroy). Otherwise the top text is shown.
    bool ChargeItem();
    void ShowFloatingText() const;
    // The open chapter's declared action of that name; a missing one is skipped.
    static void CallMissionAction(const std::string& name);
};
