/*
 * Turns named text messages from the native side into event centre events or log lines. Create
 * routes native sends into NativeMessages and attaches the component under K_SDK; from then on a
 * message reaches its handler by the name given in Reflect. The advert handlers ignore their text
 * argument.
 */
#include "services/sdk/NativeCallBack.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/EventCenter.h"
#include "services/sdk/NativeMessages.h"

namespace {
engine::PerRun<engine::Ref<NativeCallBack>> g_instance;
}

ENGINE_REGISTER_TYPE(NativeCallBack, engine::Behaviour)

void NativeCallBack::Reflect(engine::TypeBuilder<NativeCallBack>& t) {
    // These strings are what a native message's method name is matched against, so they must stay
    // equal to what the native sender uses.
    t.Method("InterstitialClose", &NativeCallBack::InterstitialClose)
        .Method("RewardClose", &NativeCallBack::RewardClose)
        .Method("RewardCallBack", &NativeCallBack::RewardCallBack)
        .Method("InitCallBack", &NativeCallBack::InitCallBack)
        .Method("AdLog", &NativeCallBack::AdLog);
}

NativeCallBack* NativeCallBack::Instance() { return g_instance->get(); }

void NativeCallBack::Create() {
    // Comes before the lookup, so native sends are routed even when K_SDK does not exist and no
    // component is made.
    K_SDK::NativeMessages::ConnectNativeSide();
    engine::GameObject* sdk = engine::GameObject::Find("K_SDK");
    if (!sdk) return;
    engine::GameObject* child = engine::GameObject::Create("NativeCallBack", sdk);
    *g_instance = child->AddComponent<NativeCallBack>();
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
