/*
 * Starts the SDK layer, creates the MAX advert object and registers it under its own adType,
 * skipping a step whose singleton is null; the platform kind is set regardless.
 */
#include "services/sdk/MaxAdSDKRegister.h"

#include "engine/core/Debug.h"
#include "services/ads/AdManager.h"
#include "services/ads/MaxAdSdk.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Platform.h"

void MaxAdSDKRegister::OnBeforeSceneLoadRuntimeMethod() {
    if (KSDK* sdk = KSDK::Instance()) sdk->Init();
    engine::Debug::Log("==注册MAX广告插件");
    auto max = MaxAdSdk::Create(K_SDK::ADTYPE::A_Auto);
    if (AdManager* ads = AdManager::Instance()) ads->AdCtr()->RegisterAd(max->adType, max);
    K_SDK::Platform::SetPlatformEnum(K_SDK::PlatformEnum::IOS_GP);
}
