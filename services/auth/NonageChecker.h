#pragma once
#include <cstdint>

#include "engine/core/Component.h"

// Re-runs the minors' gate when the app comes back from the background, and at the end of the
// allowed hour while a minor plays. Lives on the kept object "NonageChecker".
class NonageChecker : public engine::Behaviour {
public:
    static inline engine::Ref<NonageChecker> instance;

    // Creates the object when none exists.
    static NonageChecker* Ensure();
    // A minor was let in: check again when the local hour ends.
    void ArmHourCheck(int64_t serverTime);
    int64_t nextHourCheck() const { return m_nextHourCheck; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    int64_t m_nextHourCheck = 0;
};
