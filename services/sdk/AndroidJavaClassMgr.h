#pragma once
#include <optional>
#include <string>

#include "platform/native/AppUtils.h"

// The one gateway to the native side. Off Android every operation answers its default and calls
// nothing. A failing native call is logged and answered with the same default, so no caller (start-up
// least of all) stops half-way.
class AndroidJavaClassMgr {
public:
    static AndroidJavaClassMgr& Instance();

    std::string GetPackageName();
    std::string GetPackageName2();
    std::string GetAppVer();
    // The version code as decimal text.
    std::string GetAppVersionCode();
    std::optional<platform::NativeObject> GetCurApplication();
    std::optional<platform::NativeObject> GetCurrentActivity();
    void ShowLoading(const std::string& title, const std::string& msg);
    void HideLoading();
    // The answer comes later as the message AlertCallBack to "K_SDK".
    void ShowAlert(const std::string& sTitle, const std::string& sMsg, const std::string& sOneBtn,
                   const std::string& sTwoBtn);
    void ShowPrivacy(const std::string& sTitle, const std::string& sContent, const std::string& sProtocol,
                     const std::string& sBtnText);
    void ShowPrivacyWeb(const std::string& sUrl);
    bool IsMessageNotificationServiceOpen();
    void OpenNotification();
    // One comma-separated text.
    void RequestPermissions(const std::string& permissions);
    std::string GetUUID();
    // Cached; asked again while the answer is empty.
    std::string GetInternalPath();
    void CopyTextToClipboard(const std::string& str);
    // The build setting; no native call, no state (safe from any thread).
    static bool IsDev();
    void InitSelfCrash();
    void TestCrash();
    std::string GetPermisions();
    void ExitGame();
    void ReStart();
    std::string GetAPKPath();
    int GetPMID(const std::string& str);
    std::string GetFreeSpace();
    std::string GetIMEI();
    std::string GetAndroidID();
    // An empty name is false without a call.
    bool isAppInstalled(const std::string& packageName);

private:
    AndroidJavaClassMgr() = default;
    static bool IsAndroid();
    // The app-utilities object, made by the native side on first need.
    static platform::AppUtils& AppUtils();
    // Runs the native call on Android; the default off Android or when the call fails.
    template <class R, class F>
    R Call(const char* method, R fallback, F&& call);

    // Taken once, at creation on Android.
    std::optional<platform::NativeObject> currentActivity;
    std::string internalPath;
};
