#include "services/sdk/MaxAdSDKRegister.h"

#include "engine/core/Debug.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Platform.h"

void MaxAdSDKRegister::OnBeforeSceneLoadRuntimeMethod() {
    if (KSDK* sdk = KSDK::Instance()) sdk->Init();
    engine::Debug::Log("==注册MAX广告插件");
    // The advert layer's wrapper is made and registered under A_Auto here once that layer is built.
    K_SDK::Platform::SetPlatformEnum(K_SDK::PlatformEnum::IOS_GP);
}
