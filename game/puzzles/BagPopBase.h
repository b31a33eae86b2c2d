#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/puzzles/OperationBase.h"
#include "game/puzzles/PopBase.h"

// A pop-up that may belong to a bag item; the item is used up once every operation is done.
class BagPopBase : public PopBase {
public:
    std::string m_BagItemName;  // set by Init; empty for a chapter's own pop-ups
    std::vector<engine::Ref<OperationBase>> m_Operations;
    bool m_IsDelete = false;

    void Init(const std::vector<std::string>& paramters) override;
    void Close() override;
    // m_IsDelete once every operation's value is 1 (never with no operations).
    virtual void ChargeDelete();

    static void Reflect(engine::TypeBuilder<BagPopBase>& t);
};
