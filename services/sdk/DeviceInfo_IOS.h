#pragma once
#include <string>

// The iPhone counterpart of the native bridge; empty in this edition.
class DeviceInfo_IOS {
public:
    static void showLoading(const std::string&, const std::string&) {}
    static void hideLoading() {}
    static void ShowPrivacy(const std::string&, const std::string&, const std::string&, const std::string&) {}
    static void ShowPrivacyWeb(const std::string&) {}
    static void OpenNotification() {}
    static void K_ShowAlert(const std::string&, const std::string&, const std::string&, const std::string&) {}
    // Nothing is unpacked and no completion message follows, so a caller must not wait for one.
    static void K_UnZip(const std::string&, const std::string&) {}
    static void K_CopyTextToClipboard(const std::string&) {}
    static void k_CallCrash() {}
    static void k_exit() {}
    static void k_Rater() {}
    // The same answer AndroidJavaClassMgr falls back to when it cannot ask.
    static bool IsMessageNotificationServiceOpen() { return true; }
    static bool k_IsDev() { return true; }
    static std::string GetBundleVersion_IOS() { return ""; }
    static std::string GetAppInfo() { return ""; }
    // A fixed placeholder of 21 characters.
    static std::string K_GetIdfa() { return "00000000-0000-0000-00"; }
};
