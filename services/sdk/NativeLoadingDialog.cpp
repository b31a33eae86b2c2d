/*
 * Shows and hides the native progress dialog through the Android or the iOS bridge, picked from
 * the platform reported at run time. On other platforms both calls only write a log line.
 */
#include "services/sdk/NativeLoadingDialog.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "services/sdk/AndroidJavaClassMgr.h"
#include "services/sdk/DeviceInfo_IOS.h"

void NativeLoadingDialog::ShowLoading(const char* title, const char* msg) {
    engine::Debug::Log("===========ShowLoading===============");
    // A null pointer becomes empty text here, because building a std::string from null is
    // undefined.
    std::string t = title ? title : "", m = msg ? msg : "";
    auto platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Android)
        AndroidJavaClassMgr::Instance().ShowLoading(t, m);
    else if (platform == engine::RuntimePlatform::IPhonePlayer)
        DeviceInfo_IOS::showLoading(t, m);
}

void NativeLoadingDialog::HideLoading() {
    engine::Debug::Log("===========HideLoading===============");
    auto platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Android)
        AndroidJavaClassMgr::Instance().HideLoading();
    else if (platform == engine::RuntimePlatform::IPhonePlayer)
        DeviceInfo_IOS::hideLoading();
}
