#include "app/AppMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "devtools/walkthrough/WalkthroughPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "engine/core/UrlLauncher.h"
#include "engine/frontend/HeadlessFrontend.h"
#include "engine/frontend/SdlFrontend.h"
#include "foundation/core/BuildSetting.h"
#include "game/flow/LanguageManager.h"
#include "platform/AssetDelivery.h"
#include "platform/ads/AdSdk.h"

namespace app {

namespace {
constexpr const char* kGameName = "Kestrel Escape";

std::string FindFolder(const std::string& exeDir, const char* name, const char* fallback) {
    std::filesystem::path beside = std::filesystem::path(exeDir) / name;
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    return fallback;
}

std::optional<devtools::Walkthrough> LoadWalkthrough(const std::string& path) {
    std::string error;
    auto script = devtools::Walkthrough::Load(path, error);
    if (!script) std::fprintf(stderr, "kestrel_game: %s\n", error.c_str());
    return script;
}

devtools::WalkthroughPlayer::Options ReplayOptions(bool headless, bool screenshot) {
    devtools::WalkthroughPlayer::Options o;
    o.quitWhenDone = true;
    if (!headless) {  // slow enough to follow, and a moment to see the end
        o.pace = 0.6;
        o.minDragFrames = 30;
        o.linger = 2.0;
    } else if (screenshot) {  // the last step's fades and moves come to rest before the picture
        o.linger = 1.5;
    }
    o.report = [](const std::string& line) {
        std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    };
    return o;
}
// A new folder under the system's temporary folder; empty with the reason when none can be made.
std::string FreshDataDir(std::string& why) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "kestrel-escape-XXXXXX").string();
    if (ec) {
        why = ec.message();
        return {};
    }
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        why = std::strerror(errno);
        return {};
    }
    return buffer.data();
}

// A fresh data folder lasts as long as its run.
class RemovedAtExit {
public:
    explicit RemovedAtExit(std::string path) : m_path(std::move(path)) {}
    ~RemovedAtExit() {
        if (m_path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        if (ec) std::fprintf(stderr, "kestrel_game: cannot remove %s: %s\n", m_path.c_str(), ec.message().c_str());
    }
    RemovedAtExit(const RemovedAtExit&) = delete;
    RemovedAtExit& operator=(const RemovedAtExit&) = delete;

private:
    std::string m_path;
};

// For one run: every engine log line goes to the file, and the console shows errors only. The
// previous run's log is kept as "<log>.1", so the log of a run that crashed survives the next start.
class EngineLogToFile {
public:
    explicit EngineLogToFile(std::string path) : m_path(std::move(path)), m_console(engine::Debug::Console()) {
        std::error_code ec;
        if (std::filesystem::is_directory(m_path, ec)) {
            m_path = "nowhere (" + m_path + " is a folder)";
        } else {
            if (std::filesystem::exists(m_path, ec)) std::filesystem::rename(m_path, m_path + ".1", ec);
            m_sink = engine::Debug::AddSink([file = m_path](engine::LogLevel level, const std::string& line) {
                const char* tag = level == engine::LogLevel::Error ? "[error] "
                                  : level == engine::LogLevel::Warning ? "[warning] " : "";
                // Appended on the background writer, synced when the run quits or pauses.
                engine::AppendFile(file, tag + line + '\n');
            });
        }
        engine::Debug::SetConsole(m_console.first, std::max(m_console.second, engine::LogLevel::Error));
    }
    ~EngineLogToFile() {
        if (m_sink) engine::Debug::RemoveSink(m_sink);
        engine::FlushFileWrites();
        engine::Debug::SetConsole(m_console.first, m_console.second);
    }
    EngineLogToFile(const EngineLogToFile&) = delete;
    EngineLogToFile& operator=(const EngineLogToFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::pair<bool, engine::LogLevel> m_console;
    int m_sink = 0;
};
}  // namespace

int AppMain(const std::vector<std::string>& args, const std::string& exeDir) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "kestrel_game: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    std::optional<devtools::Walkthrough> script;
    if (!opt.walkthrough.empty() && !(script = LoadWalkthrough(opt.walkthrough))) return 2;

    // The window where a display exists, else headless; the rest of the run is the same.
    std::unique_ptr<engine::Frontend> frontend;
    if (opt.width > 0) engine::Screen::SetSize(opt.width, opt.height);
    if (!opt.headless && engine::Frontend::DisplayAvailable()) {
        std::string why;
        frontend = engine::SdlFrontend::Open(kGameName, {opt.width, opt.height, opt.fullscreen}, why);
        if (!frontend) std::fprintf(stderr, "kestrel_game: %s; running headless\n", why.c_str());
    }
    if (!frontend) frontend = std::make_unique<engine::HeadlessFrontend>();
    bool headless = dynamic_cast<engine::HeadlessFrontend*>(frontend.get()) != nullptr;
    // A headless run with nothing else asked plays the whole game through.
    if (!script && headless && !opt.frames) {
        std::string path = FindFolder(exeDir, "walkthroughs", KESTREL_WALKTHROUGHS_DIR) + "/Game.walk";
        if (!(script = LoadWalkthrough(path))) return 2;
    }

    // Replays and headless runs never touch the player's save: without --data they get a fresh folder.
    std::string data = opt.dataDir;
    bool fresh = false;
    if (data.empty() && (headless || script)) {
        std::string why;
        data = FreshDataDir(why);
        if (data.empty()) {
            std::fprintf(stderr, "kestrel_game: cannot make a temporary data folder: %s\n", why.c_str());
            return 1;
        }
        fresh = true;
    }
    // Declared before the log and the player, so it goes after them.
    RemovedAtExit freshFolder(fresh ? data : std::string());
    const char* freshNote = fresh ? " (a fresh folder, removed at exit)" : "";
    if (data.empty()) data = DefaultDataDir();
    std::string folderError;
    if (!engine::MakeFolderDurably(data, &folderError)) {
        std::fprintf(stderr, "kestrel_game: cannot create the data folder: %s\n", folderError.c_str());
        return 1;
    }
    // A kill between opening and renaming an atomic write leaves its temporary behind.
    engine::RemoveStaleTemporaries(data);
    engine::Application::SetPersistentDataPath(data);
    engine::Application::SetPlatform(opt.platform);
    engine::Resources::SetRoot(FindFolder(exeDir, "Resources", KESTREL_RESOURCES_DIR));
    engine::Application::SetStreamingAssetsPath(FindFolder(exeDir, "StreamingAssets", "StreamingAssets"));
    platform::AssetDelivery::SetPacksRoot(FindFolder(exeDir, "packs", "packs"));
    // In the window an advert is a card the player closes; headless it closes itself.
    if (!headless) {
        platform::AdSdk::Get().SetViewer(platform::AdSdk::Viewer::WindowCard);
        platform::AdSdk::Get().SetCardTitle(
            [](bool rewarded) { return LanguageManager::Instance()->GetText(rewarded ? "1204" : "1203"); });
    }
    // Links open in the desktop's browser only from a window, and only when the build allows it.
    if (!headless && Kestrel::Core::BuildSetting::OpenLinks())
        engine::Application::SetUrlOpener([](const std::string& url) { engine::UrlLauncher::Open(url); });

    // The engine's log goes to a file; the console shows its errors only.
    EngineLogToFile log(data + "/kestrel_game.log");
    if (script)
        std::printf("kestrel_game: replaying %s %s, data in %s%s\n", script->name().c_str(),
                    headless ? "headless (no window)" : "in the window", data.c_str(), freshNote);
    else
        std::printf("kestrel_game: %s, data in %s%s\n", headless ? "running headless (no window)" : "opening the window",
                    data.c_str(), freshNote);
    std::printf("kestrel_game: the engine's log is in %s\n", log.path().c_str());
    std::fflush(stdout);

    engine::Player player(frontend->CreateClock());
    frontend->Attach(player);
    Startup::Run();
    std::unique_ptr<devtools::WalkthroughPlayer> replay;
    if (script) {
        replay = std::make_unique<devtools::WalkthroughPlayer>(std::move(*script), ReplayOptions(headless, !opt.screenshot.empty()));
        replay->Start();
    }
    // A window runs until it is closed, a replay until its end; other headless runs stop on their own.
    std::optional<uint64_t> frames = opt.frames;
    if (!frames && headless && !replay) frames = 600;
    uint64_t ran = frontend->Run(player, frames);

    int status = 0;
    if (replay) {
        replay->Abandon(headless ? "the run stopped after " + std::to_string(ran) + " frames" : "the window was closed");
        if (!replay->succeeded()) {
            std::fprintf(stderr, "kestrel_game: walkthrough failed at %s\n", replay->error().c_str());
            status = 1;
        }
    }
    if (!opt.screenshot.empty()) {
        std::string why;
        if (frontend->SaveScreenshot(opt.screenshot, why)) {
            std::printf("kestrel_game: screenshot written to %s\n", opt.screenshot.c_str());
        } else {
            std::fprintf(stderr, "kestrel_game: screenshot failed: %s\n", why.c_str());
            status = 1;
        }
    }

    std::printf("kestrel_game: %s run on %s, data in %s\n", frontend->name(), engine::PlatformName(opt.platform),
                data.c_str());
    for (const auto& step : Startup::Steps()) std::printf("  %s\n", step.c_str());
    std::printf("  %llu frames, %.2f s of game time\n", static_cast<unsigned long long>(player.time().frameCount),
                player.time().time);
    return status;
}

}  // namespace app
