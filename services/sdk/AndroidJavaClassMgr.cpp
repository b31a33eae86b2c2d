/*
 * Wraps calls to the Android native side so that callers elsewhere need neither a platform test
 * nor exception handling. Nearly all operations pass a method name, a fallback answer and a lambda
 * to Call, which decides whether the lambda runs and turns a thrown failure into a log line plus
 * the fallback. Instance builds the object and connects the native message side, so callers reach
 * the operations through it. The state kept is the activity taken at creation and the internal
 * path once it is known.
 */
#include "services/sdk/AndroidJavaClassMgr.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "foundation/core/BuildSetting.h"
#include "services/sdk/NativeMessages.h"

AndroidJavaClassMgr& AndroidJavaClassMgr::Instance() {
    // The manager lives for the run; each player's end brings back a fresh one.
    static engine::PerRun<std::unique_ptr<AndroidJavaClassMgr>> slot;
    std::unique_ptr<AndroidJavaClassMgr>& instance = *slot;
    // The object is stored in the slot before the native side is connected, so a message that
    // leads back into Instance during the connection finds it instead of creating a second one.
    if (!instance) {
        instance.reset(new AndroidJavaClassMgr());
        // Native code can answer (alerts, consent) as soon as it can be called.
        K_SDK::NativeMessages::ConnectNativeSide();
        if (IsAndroid()) instance->currentActivity = platform::AppUtils::Get().currentActivity();
    }
    return *instance;
}

bool AndroidJavaClassMgr::IsAndroid() {
    return engine::Application::platform() == engine::RuntimePlatform::Android;
}

platform::AppUtils& AndroidJavaClassMgr::AppUtils() { return platform::AppUtils::Get(); }

// R is deduced from the fallback, and the lambda's result must convert to it. The lambda runs
// before Call returns, which is why callers may capture their arguments by reference. Only
// exceptions derived from std::exception are turned into the fallback.
template <class R, class F>
R AndroidJavaClassMgr::Call(const char* method, R fallback, F&& call) {
    if (!IsAndroid()) return fallback;
    try {
        // AppUtils() is evaluated inside the try, so a failure to make the utilities object is
        // handled like a failure of the method itself.
        return call(AppUtils());
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("native call ") + method + " failed: " + e.what());
        return fallback;
    }
}

namespace {
// Call needs a value to return, and void cannot be passed as a fallback, so operations without a
// result return this instead. Their callers cannot tell a failed call from a completed one.
struct None {};  // the result of a call that answers nothing
}

std::string AndroidJavaClassMgr::GetPackageName() {
    return Call("getPackageName", std::string(), [](platform::AppUtils& a) { return a.getPackageName(); });
}

std::string AndroidJavaClassMgr::GetPackageName2() {
    return Call("packageName", std::string(), [](platform::AppUtils& a) { return a.packageName(); });
}

std::string AndroidJavaClassMgr::GetAppVer() {
    return Call("appVer", std::string(), [](platform::AppUtils& a) { return a.appVer(); });
}

// The conversion to text happens inside the lambda: version code 42 gives "42", while a failure
// gives an empty text rather than "0".
std::string AndroidJavaClassMgr::GetAppVersionCode() {
    return Call("versionCode", std::string(), [](platform::AppUtils& a) { return std::to_string(a.versionCode()); });
}

// The empty optional is the fallback, so "no application object" stays distinct from a real
// handle.
std::optional<platform::NativeObject> AndroidJavaClassMgr::GetCurApplication() {
    return Call("getCurApplication", std::optional<platform::NativeObject>(),
                [](platform::AppUtils& a) { return std::optional<platform::NativeObject>(a.getCurApplication()); });
}

// Answers from the stored activity without a native call, so it does not follow a change of
// activity after creation.
std::optional<platform::NativeObject> AndroidJavaClassMgr::GetCurrentActivity() {
    return IsAndroid() ? currentActivity : std::nullopt;
}

void AndroidJavaClassMgr::ShowLoading(const std::string& title, const std::string& msg) {
    Call("showProgressDialog", None{}, [&](platform::AppUtils& a) {
        a.showProgressDialog(title, msg);
        return None{};
    });
}

void AndroidJavaClassMgr::HideLoading() {
    Call("hideProgressDialog", None{}, [](platform::AppUtils& a) {
        a.hideProgressDialog();
        return None{};
    });
}

void AndroidJavaClassMgr::ShowAlert(const std::string& sTitle, const std::string& sMsg, const std::string& sOneBtn,
                                    const std::string& sTwoBtn) {
    Call("ShowAlert", None{}, [&](platform::AppUtils& a) {
        a.ShowAlert(sTitle, sMsg, sOneBtn, sTwoBtn);
        return None{};
    });
}

void AndroidJavaClassMgr::ShowPrivacy(const std::string& sTitle, const std::string& sContent,
                                      const std::string& sProtocol, const std::string& sBtnText) {
    Call("ShowPrivacyDialog", None{}, [&](platform::AppUtils& a) {
        a.ShowPrivacyDialog(sTitle, sContent, sProtocol, sBtnText);
        return None{};
    });
}

void AndroidJavaClassMgr::ShowPrivacyWeb(const std::string& sUrl) {
    Call("ShowWeb", None{}, [&](platform::AppUtils& a) {
        a.ShowWeb(sUrl);
        return None{};
    });
}

// The fallback is true: off Android, or when the query fails, notifications count as switched on.
bool AndroidJavaClassMgr::IsMessageNotificationServiceOpen() {
    return Call("IsNotificationOpen", true, [](platform::AppUtils& a) { return a.IsNotificationOpen(); });
}

void AndroidJavaClassMgr::OpenNotification() {
    Call("OpenNotificationSetting", None{}, [](platform::AppUtils& a) {
        a.OpenNotificationSetting();
        return None{};
    });
}

void AndroidJavaClassMgr::RequestPermissions(const std::string& permissions) {
    Call("requestPermissions", None{}, [&](platform::AppUtils& a) {
        a.requestPermissions(permissions);
        return None{};
    });
}

std::string AndroidJavaClassMgr::GetUUID() {
    return Call("GetUUID", std::string(), [](platform::AppUtils& a) { return a.GetUUID(); });
}

std::string AndroidJavaClassMgr::GetInternalPath() {
    // The fallback is empty too, so a failed query leaves the field empty and does not fix a wrong
    // answer for the rest of the run.
    if (internalPath.empty())
        internalPath = Call("GetInternalPath", std::string(), [](platform::AppUtils& a) { return a.GetInternalPath(); });
    return internalPath;
}

void AndroidJavaClassMgr::CopyTextToClipboard(const std::string& str) {
    Call("CopyTextToClipboard", None{}, [&](platform::AppUtils& a) {
        a.CopyTextToClipboard(str);
        return None{};
    });
}

bool AndroidJavaClassMgr::IsDev() { return Kestrel::Core::BuildSetting::IsDB(); }

void AndroidJavaClassMgr::InitSelfCrash() {
    Call("InitSelfCrash", None{}, [](platform::AppUtils& a) {
        a.InitSelfCrash();
        return None{};
    });
}

void AndroidJavaClassMgr::TestCrash() {
    Call("TestCrash", None{}, [](platform::AppUtils& a) {
        a.TestCrash();
        return None{};
    });
}

std::string AndroidJavaClassMgr::GetPermisions() {
    return Call("getPermisions", std::string(), [](platform::AppUtils& a) { return a.getPermisions(); });
}

void AndroidJavaClassMgr::ExitGame() {
    Call("exitGame", None{}, [](platform::AppUtils& a) {
        a.exitGame();
        return None{};
    });
}

void AndroidJavaClassMgr::ReStart() {
    Call("reStart", None{}, [](platform::AppUtils& a) {
        a.reStart();
        return None{};
    });
}

std::string AndroidJavaClassMgr::GetAPKPath() {
    return Call("GetAPKPath", std::string(), [](platform::AppUtils& a) { return a.GetAPKPath(); });
}

// -1 is the answer both off Android and after a failed call.
int AndroidJavaClassMgr::GetPMID(const std::string& str) {
    return Call("GetPMID", -1, [&](platform::AppUtils& a) { return a.GetPMID(str); });
}

std::string AndroidJavaClassMgr::GetFreeSpace() {
    // The fallback is the text "100" rather than an empty one, so a caller that parses the answer
    // still gets a number. It must be a std::string: a bare literal would make R a const char*, to
    // which the lambda's string does not convert.
    return Call("getInternalFreeSpace", std::string("100"), [](platform::AppUtils& a) { return a.getInternalFreeSpace(); });
}

std::string AndroidJavaClassMgr::GetIMEI() {
    return Call("getIMEI", std::string(), [](platform::AppUtils& a) { return a.getIMEI(); });
}

std::string AndroidJavaClassMgr::GetAndroidID() {
    return Call("getAndroidID", std::string(), [](platform::AppUtils& a) { return a.getAndroidID(); });
}

// False also covers a failed query, so it does not prove that the package is absent.
bool AndroidJavaClassMgr::isAppInstalled(const std::string& packageName) {
    if (packageName.empty()) return false;
    return Call("isAppInstalled", false, [&](platform::AppUtils& a) { return a.isAppInstalled(packageName); });
}
