/*
 * Answers the app's native calls from settings, files and system queries on this machine, and
 * records what was asked so it can be read back. The native calls open with Enter, which counts
 * the call and throws NativeCallError if the method was set to fail, so a failed call leaves
 * nothing but its count. Messages in the other direction go through SendMessage to the one sender
 * set by SetMessageSender; TapTapLogin uses the same route. That sender sits outside the AppUtils
 * object, so Reset does not clear it.
 */
#include "platform/native/AppUtils.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"

namespace platform {

namespace {
std::unique_ptr<AppUtils>& Slot() {
    static std::unique_ptr<AppUtils> slot;
    return slot;
}

// Joins 32 random hex digits and four dashes, which makes the 36 characters GetUUID checks for.
std::string NewUuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        int d = hex(rd);
        if (i == 12) d = 4;               // version 4
        // Keeps the two low bits and sets bit 3, so the digit is 8, 9, a or b: 13 (1101) becomes 9
        // (1001).
        if (i == 16) d = (d & 0x3) | 0x8;  // variant
        out += digits[d];
    }
    return out;
}

// The match is case-sensitive and anchored at the start, so ShowWeb also refuses an upper-case
// scheme.
bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

// Function statics are built on first use, so a message sent while other files' statics are still
// being set up finds the mutex and sender ready.
std::mutex& SenderMutex() {
    static std::mutex m;
    return m;
}
AppUtils::MessageSender& Sender() {
    static AppUtils::MessageSender sender;
    return sender;
}
}  // namespace

void AppUtils::SetMessageSender(MessageSender sender) {
    std::lock_guard<std::mutex> lock(SenderMutex());
    Sender() = std::move(sender);
}

void AppUtils::SendMessage(const std::string& objectPath, const std::string& method, const std::string& arg) {
    MessageSender sender;
    {
        // The sender is copied under the lock and called after its release, so a receiver may send
        // again or set another sender without a deadlock; std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(SenderMutex());
        sender = Sender();
    }
    if (!sender) {
        engine::Debug::LogWarning("native message " + method + " dropped: nothing receives native messages");
        return;
    }
    sender(objectPath, method, arg);
}

NativeObject AppUtils::getCurApplication() {
    Enter("getCurApplication");
    return {"android.app.Application"};
}

AppUtils& AppUtils::Get() {
    if (!Slot()) Slot().reset(new AppUtils());
    return *Slot();
}

void AppUtils::Reset() { Slot().reset(new AppUtils()); }

int AppUtils::calls(const std::string& method) const {
    auto it = m_calls.find(method);
    return it == m_calls.end() ? 0 : it->second;
}

void AppUtils::Enter(const char* method) {
    // Counted before the failure test, so calls() includes calls that threw.
    ++m_calls[method];
    if (auto it = m_failing.find(method); it != m_failing.end() && it->second)
        throw NativeCallError(std::string("native call failed: ") + method);
}

std::string AppUtils::getPackageName() {
    Enter("getPackageName");
    return m_packageName;
}

std::string AppUtils::packageName() {
    Enter("packageName");
    return m_packageName;
}

std::string AppUtils::appVer() {
    Enter("appVer");
    return engine::Application::version();
}

int AppUtils::versionCode() {
    Enter("versionCode");
    return m_versionCode;
}

void AppUtils::showProgressDialog(const std::string& title, const std::string& msg) {
    Enter("showProgressDialog");
    m_loadingShown = true;
    m_loadingTitle = title;
    m_loadingMessage = msg;
}

void AppUtils::hideProgressDialog() {
    Enter("hideProgressDialog");
    m_loadingShown = false;
}

void AppUtils::ShowAlert(const std::string& title, const std::string& msg, const std::string& oneBtn,
                         const std::string& twoBtn) {
    Enter("ShowAlert");
    m_alerts.push_back({title, msg, oneBtn, twoBtn});
    // The alert is on record before the presenter sees it, so alerts() read from inside the hook
    // already includes it.
    if (m_alertPresenter) m_alertPresenter(m_alerts.back());
    if (!m_alertAutoAnswer.empty()) SendMessage("K_SDK", "AlertCallBack", m_alertAutoAnswer);
}

void AppUtils::ShowPrivacyDialog(const std::string& title, const std::string& content, const std::string& protocol,
                                 const std::string& btnText) {
    Enter("ShowPrivacyDialog");
    m_privacy.push_back({title, content, protocol, btnText});
}

void AppUtils::ShowWeb(const std::string& url) {
    Enter("ShowWeb");
    // Only secure pages are opened; anything else is refused and logged.
    if (!IsHttps(url)) {
        engine::Debug::LogWarning("ShowWeb refused a non-https address");
        return;
    }
    // Reached only by accepted pages, so webPages() lists no refused ones, while calls() counts
    // both.
    m_webPages.push_back(url);
    engine::Application::OpenURL(url);
}

bool AppUtils::IsNotificationOpen() {
    Enter("IsNotificationOpen");
    return m_notificationsOpen;
}

void AppUtils::OpenNotificationSetting() {
    Enter("OpenNotificationSetting");
    ++m_notificationSettingOpened;
}

void AppUtils::requestPermissions(const std::string& permissions) {
    Enter("requestPermissions");
    m_permissionRequests.push_back(permissions);
}

std::string AppUtils::GetUUID() {
    Enter("GetUUID");
    // One id per install, kept in the data folder.
    std::string path = engine::Application::persistentDataPath() + "/native/uuid";
    // A missing file or one of another length is replaced by a new id.
    if (auto kept = engine::ReadFile(path); kept && kept->size() == 36) return *kept;
    std::string id = NewUuid();
    engine::WriteFileAtomic(path, id);
    return id;
}

std::string AppUtils::GetInternalPath() {
    Enter("GetInternalPath");
    // The app's private folder, apart from the shared data folder as on a phone.
    return engine::Application::persistentDataPath() + "/internal";
}

void AppUtils::CopyTextToClipboard(const std::string& text) {
    Enter("CopyTextToClipboard");
    m_clipboard = text;
}

void AppUtils::InitSelfCrash() {
    Enter("InitSelfCrash");
    m_crashHook = true;
}

void AppUtils::TestCrash() {
    Enter("TestCrash");
    ++m_crashTests;
    // A desktop stand-in records the request instead of ending the process.
    engine::Debug::LogWarning("native TestCrash requested");
}

std::string AppUtils::getPermisions() {
    Enter("getPermisions");
    return "android.permission.INTERNET,android.permission.ACCESS_NETWORK_STATE";
}

void AppUtils::exitGame() {
    Enter("exitGame");
    m_exit = true;
    // The flag is set first, so exitRequested() is already true for code that runs during Quit.
    engine::Application::Quit();
}

void AppUtils::reStart() {
    Enter("reStart");
    m_restart = true;
}

std::string AppUtils::GetAPKPath() {
    Enter("GetAPKPath");
    std::error_code ec;
    // On Linux this link leads to the running program, and canonical resolves it to the real path.
    // With ec passed, a failure gives an empty string instead of an exception.
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

int AppUtils::GetPMID(const std::string&) {
    Enter("GetPMID");
    return -1;
}

std::string AppUtils::getInternalFreeSpace() {
    Enter("getInternalFreeSpace");
    struct statvfs st {};
    if (statvfs(engine::Application::persistentDataPath().c_str(), &st) != 0) return "0";
    // Blocks open to ordinary users times the fragment size, in whole MiB rounded down: 262144
    // blocks of 4096 bytes give 1024. The cast comes first so that the product is worked out in at
    // least 64 bits. Under 1 MiB the answer is "0", the same as when statvfs fails.
    unsigned long long freeMb = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize / (1024ULL * 1024ULL);
    return std::to_string(freeMb);
}

std::string AppUtils::getIMEI() {
    Enter("getIMEI");
    return "";
}

std::string AppUtils::getAndroidID() {
    Enter("getAndroidID");
    return "";
}

bool AppUtils::isAppInstalled(const std::string& packageName) {
    Enter("isAppInstalled");
    // Exact, case-sensitive match against the list from SetInstalledApps; while that list is empty
    // the answer is false.
    for (auto& p : m_installed)
        if (p == packageName) return true;
    return false;
}

}  // namespace platform
