#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    WebGLPlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor,
};

enum class SystemLanguage {
    ChineseSimplified,
    ChineseTraditional,
    Chinese,
    English,
    German,
    Russian,
    French,
    Japanese,
    Korean,
    Spanish,
    Unknown,
};

const char* PlatformName(RuntimePlatform platform);
bool ParsePlatform(std::string_view name, RuntimePlatform& out);

// Facts about the running app. Set up by the front end (or a test) before the first frame.
class Application {
public:
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    static const std::string& version();
    static void SetVersion(std::string version);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor();
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    static bool isPlaying() { return true; }

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool on);
    // 0 low ... 4 high, as the engine's background loading priority.
    static int backgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(int priority);

    // Opens a link through the front end (never through a shell).
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::string& lastOpenedUrl();

    static void Quit();
    // With no TZ set, the C library looks at the zone file again at every local-time conversion
    // (the zip library makes one per archive entry). Naming the same file once keeps the zone and
    // drops those lookups. Call before any other thread starts; a TZ already set is kept.
    static void PinLocalTimeZone();
    static void ResetForTests();
};

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static int width();
    static int height();
    // A change of size marks every canvas, then runs the size listeners in the order added.
    static void SetSize(int width, int height);
    // For those that adapt to the screen's shape (a resized window, a turned phone); per run.
    // Returns a token for RemoveSizeListener.
    static int AddSizeListener(std::function<void()> listener);
    static void RemoveSizeListener(int token);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine
