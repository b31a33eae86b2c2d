#include "services/auth/NonageChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/template/TypeRegistry.h"
#include "services/auth/Authentication_Flow.h"
#include "services/auth/Pop_NonageTip.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(NonageChecker, engine::Behaviour)

NonageChecker* NonageChecker::Ensure() {
    if (NonageChecker* existing = instance.get()) return existing;
    return engine::GameObject::Create("NonageChecker")->AddComponent<NonageChecker>();
}

void NonageChecker::Awake() {
    instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void NonageChecker::ArmHourCheck(int64_t serverTime) {
    DateTime local = Pop_NonageTip::ChinaMoment(serverTime);
    m_nextHourCheck = serverTime - local.Minute() * 60 - local.Second() + 3600;
}

void NonageChecker::Update() {
    if (m_nextHourCheck == 0 || K_SDK::Tools::GetServerTime() < m_nextHourCheck) return;
    // Zero means not armed. Clearing it before the gate opens makes each arming fire once and
    // keeps a new one set meanwhile.
    m_nextHourCheck = 0;
    if (Pop_NonageTip::IsMinor()) Pop_NonageTip::IfNeedOpen(Authentication_Flow::RootTransform(), nullptr);
}

void NonageChecker::OnApplicationPause(bool paused) {
    if (paused) return;
    if (!engine::PlayerPrefs::GetString("AuthenticationIdNumber", "").empty())
        Pop_NonageTip::IfNeedOpen(Authentication_Flow::RootTransform(), nullptr);
}
