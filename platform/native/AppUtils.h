#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A failed call into the native side (the stand-in of a Java exception).
class NativeCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stand-in of the maker's native app-utilities class and the engine's player activity.
// Each method keeps the native name, arguments and result. Answers come from this machine
// (build facts, the data folder, free space); no hardware identifier is ever read.
class AppUtils {
public:
    struct Alert {
        std::string title, message, oneButton, twoButton;
    };
    struct Privacy {
        std::string title, content, protocol, buttonText;
    };

    static AppUtils& Get();
    // Back to a fresh install's state (tests).
    static void Reset();

    // Activity calls.
    std::string getPackageName();
    std::string packageName();
    std::string appVer();
    int versionCode();
    void showProgressDialog(const std::string& title, const std::string& msg);
    void hideProgressDialog();
    void ShowAlert(const std::string& title, const std::string& msg, const std::string& oneBtn,
                   const std::string& twoBtn);
    void ShowPrivacyDialog(const std::string& title, const std::string& content, const std::string& protocol,
                           const std::string& btnText);
    void ShowWeb(const std::string& url);
    bool IsNotificationOpen();
    void OpenNotificationSetting();
    void requestPermissions(const std::string& permissions);
    std::string GetUUID();
    std::string GetInternalPath();
    void CopyTextToClipboard(const std::string& text);
    void InitSelfCrash();
    void TestCrash();
    std::string getPermisions();
    void exitGame();
    void reStart();
    std::string GetAPKPath();
    int GetPMID(const std::string& str);
    std::string getInternalFreeSpace();
    std::string getIMEI();
    std::string getAndroidID();
    bool isAppInstalled(const std::string& packageName);

    // Configuration and observation for the front end and tests.
    void SetPackageName(std::string name) { m_packageName = std::move(name); }
    void SetVersionCode(int code) { m_versionCode = code; }
    void SetNotificationsOpen(bool open) { m_notificationsOpen = open; }
    void SetInstalledApps(std::vector<std::string> apps) { m_installed = std::move(apps); }
    // A method named here throws NativeCallError when called.
    void FailMethod(const std::string& method) { m_failing[method] = true; }
    // Front end hook: shows an alert and later answers "1" or "2" through the alert callback.
    void SetAlertPresenter(std::function<void(const Alert&)> presenter) { m_alertPresenter = std::move(presenter); }

    bool loadingShown() const { return m_loadingShown; }
    const std::string& loadingTitle() const { return m_loadingTitle; }
    const std::vector<Alert>& alerts() const { return m_alerts; }
    const std::vector<Privacy>& privacyDialogs() const { return m_privacy; }
    const std::vector<std::string>& webPages() const { return m_webPages; }
    const std::vector<std::string>& permissionRequests() const { return m_permissionRequests; }
    const std::string& clipboard() const { return m_clipboard; }
    bool crashHookInstalled() const { return m_crashHook; }
    int notificationSettingOpened() const { return m_notificationSettingOpened; }
    bool exitRequested() const { return m_exit; }
    bool restartRequested() const { return m_restart; }
    // How many times each method was called.
    int calls(const std::string& method) const;

private:
    AppUtils() = default;
    void Enter(const char* method);

    std::string m_packageName = "com.kestrel.escape";
    int m_versionCode = 1;
    bool m_notificationsOpen = true;
    std::vector<std::string> m_installed;
    std::map<std::string, bool> m_failing;
    std::map<std::string, int> m_calls;
    std::function<void(const Alert&)> m_alertPresenter;

    bool m_loadingShown = false;
    std::string m_loadingTitle;
    std::vector<Alert> m_alerts;
    std::vector<Privacy> m_privacy;
    std::vector<std::string> m_webPages;
    std::vector<std::string> m_permissionRequests;
    std::string m_clipboard;
    bool m_crashHook = false;
    int m_notificationSettingOpened = 0;
    bool m_exit = false;
    bool m_restart = false;
};

}  // namespace platform
