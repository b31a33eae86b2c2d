#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/puzzles/locks/LockBase.h"

// Offers a lock's paid skip in the HUD while its pop-up is open, optionally only once a flag is set.
class ComponentSkip : public engine::Behaviour {
public:
    engine::Ref<LockBase> m_Lock;
    std::string m_NeedPreOperation;  // empty: no flag needed
    std::string SkipID;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ComponentSkip>& t);

private:
    // The skip's price; a skip without a positive price is never offered (nor paid).
    int SkipPrice() const;
    bool LockOpend() const { return m_Lock && m_Lock->m_LockOpend; }
    bool PreOperationDone() const;
    void OfferSkip();
    bool m_Waiting = false;
};
