#include "engine/core/Application.h"

#include "engine/core/ChangeMarks.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
// Maps a locale such as de_DE.UTF-8 by its prefix; an unset or unmatched one, C for example, gives
// English.
SystemLanguage LanguageFromEnvironment() {
    // The first one set wins, as the C library reads them for messages.
    std::string l;
    // An empty value counts as unset, so the search goes on.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            l = v;
            break;
        }
    auto starts = [&](const char* p) { return l.rfind(p, 0) == 0; };
    // These two come before the plain zh test, which would match them as well.
    if (starts("zh_TW") || starts("zh_HK")) return SystemLanguage::ChineseTraditional;
    if (starts("zh")) return SystemLanguage::ChineseSimplified;
    if (starts("de")) return SystemLanguage::German;
    if (starts("ru")) return SystemLanguage::Russian;
    if (starts("fr")) return SystemLanguage::French;
    if (starts("ja")) return SystemLanguage::Japanese;
    if (starts("ko")) return SystemLanguage::Korean;
    if (starts("es")) return SystemLanguage::Spanish;
    return SystemLanguage::English;
}

struct AppState {
    std::string dataPath = "data";
    std::string streamingPath = "StreamingAssets";
    std::string version = "1.0.0";
    RuntimePlatform platform = RuntimePlatform::Android;
    SystemLanguage language = LanguageFromEnvironment();
    int targetFrameRate = -1;
    bool runInBackground = false;
    int loadingPriority = 2;
    std::function<void(const std::string&)> urlOpener;
    std::string lastUrl;
    int screenWidth = 1136;
    int screenHeight = 640;
    int sleepTimeout = -2;  // system setting
};
// Built on first use, so the language is read from the environment at that moment.
AppState& S() {
    static AppState s;
    return s;
}

struct SizeListeners {
    int next = 1;
    std::vector<std::pair<int, std::function<void()>>> list;
};
PerRun<SizeListeners> g_sizeListeners;

struct PlatformNameRow {
    RuntimePlatform platform;
    const char* name;
};
// Read by both PlatformName and ParsePlatform; a platform without a row prints as Unknown and
// cannot be parsed.
constexpr PlatformNameRow kPlatforms[] = {
    {RuntimePlatform::Android, "Android"},          {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},  {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},      {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},  {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
};

}  // namespace

const char* PlatformName(RuntimePlatform platform) {
    for (auto& row : kPlatforms)
        if (row.platform == platform) return row.name;
    return "Unknown";
}

// Case matters, so android is refused; out keeps its value on failure.
bool ParsePlatform(std::string_view name, RuntimePlatform& out) {
    for (auto& row : kPlatforms)
        if (name == row.name) {
            out = row.platform;
            return true;
        }
    return false;
}

// The string getters return references into the shared state, so a held reference shows the value
// of a later set.
const std::string& Application::persistentDataPath() { return S().dataPath; }
void Application::SetPersistentDataPath(std::string path) { S().dataPath = std::move(path); }
const std::string& Application::streamingAssetsPath() { return S().streamingPath; }
void Application::SetStreamingAssetsPath(std::string path) { S().streamingPath = std::move(path); }
const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }
RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
bool Application::isEditor() {
    auto p = S().platform;
    return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}
SystemLanguage Application::systemLanguage() { return S().language; }
void Application::SetSystemLanguage(SystemLanguage language) { S().language = language; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::runInBackground() { return S().runInBackground; }
void Application::SetRunInBackground(bool on) { S().runInBackground = on; }
int Application::backgroundLoadingPriority() { return S().loadingPriority; }
void Application::SetBackgroundLoadingPriority(int priority) { S().loadingPriority = priority; }

void Application::OpenURL(const std::string& url) {
    // Recorded first, so lastOpenedUrl tells of the request even when no opener is installed.
    S().lastUrl = url;
    if (S().urlOpener) S().urlOpener(url);
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { S().urlOpener = std::move(opener); }
const std::string& Application::lastOpenedUrl() { return S().lastUrl; }

void Application::PinLocalTimeZone() {
    if (std::getenv("TZ")) return;
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

void Application::Quit() {
    FlushFileWrites();
    if (Player* p = Player::Current()) p->Quit();
}

void Application::ResetForTests() {
    // Copied before the state is overwritten, since both paths outlive the reset.
    std::string data = S().dataPath, streaming = S().streamingPath;
    S() = AppState{};
    S().dataPath = data;
    S().streamingPath = streaming;
    // The fresh state has read the environment again; a fixed language keeps tests from depending
    // on the machine.
    S().language = SystemLanguage::English;
}

int Screen::width() { return S().screenWidth; }
int Screen::height() { return S().screenHeight; }
void Screen::SetSize(int width, int height) {
    if (S().screenWidth == width && S().screenHeight == height) return;
    S().screenWidth = width;
    S().screenHeight = height;
    ui_marks::ScreenChanged();
    // A copy: a listener may add or remove listeners.
    auto listeners = g_sizeListeners->list;
    for (auto& [token, listener] : listeners) listener();
}
int Screen::AddSizeListener(std::function<void()> listener) {
    int token = g_sizeListeners->next++;
    g_sizeListeners->list.emplace_back(token, std::move(listener));
    return token;
}
void Screen::RemoveSizeListener(int token) {
    std::erase_if(g_sizeListeners->list, [token](const auto& entry) { return entry.first == token; });
}
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }

}  // namespace engine
