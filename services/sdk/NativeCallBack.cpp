#include "services/sdk/NativeCallBack.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "foundation/core/EventCenter.h"
#include "services/sdk/NativeMessages.h"

namespace {
engine::Ref<NativeCallBack> g_instance;
}

NativeCallBack* NativeCallBack::Instance() { return g_instance.get(); }

void NativeCallBack::Create() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Player::AddStaticReset([] { g_instance.reset(); });
        K_SDK::NativeMessages::Declare("InterstitialClose", &NativeCallBack::InterstitialClose);
        K_SDK::NativeMessages::Declare("RewardClose", &NativeCallBack::RewardClose);
        K_SDK::NativeMessages::Declare("RewardCallBack", &NativeCallBack::RewardCallBack);
        K_SDK::NativeMessages::Declare("InitCallBack", &NativeCallBack::InitCallBack);
        K_SDK::NativeMessages::Declare("AdLog", &NativeCallBack::AdLog);
    }
    K_SDK::NativeMessages::ConnectNativeSide();
    engine::GameObject* sdk = engine::GameObject::Find("K_SDK");
    if (!sdk) return;
    engine::GameObject* child = engine::GameObject::Create("NativeCallBack", sdk);
    g_instance = child->AddComponent<NativeCallBack>();
}

void NativeCallBack::InterstitialClose(const std::string&) {
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::InterstitialClose);
}

void NativeCallBack::RewardClose(const std::string&) { K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardClose); }

void NativeCallBack::RewardCallBack(const std::string&) {
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardComplete);
}

void NativeCallBack::InitCallBack(const std::string& arg) { engine::Debug::Log("===InitCallBack:" + arg); }

void NativeCallBack::AdLog(const std::string& arg) { engine::Debug::Log("[NativeLog]" + arg); }
