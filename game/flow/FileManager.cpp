/*
 * Puts the game's saves on disk and reads them back through the engine's file calls, and passes a
 * failed write on to the player. Writing prepends a byte-order mark and reading strips it, so
 * callers see plain text. A failed write moves a small per-run state from None to Untold, and
 * showing the message moves it on to Told. Showing needs both the screen and its text, so
 * TellWriteFailure can be called again until both exist.
 */
#include "game/flow/FileManager.h"


#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/PerRun.h"
#include "game/flow/LanguageManager.h"
#include "game/ui/UIRoot.h"

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kCannotSaveText = "1206";
enum class WriteFailure { None, Untold, Told };
engine::PerRun<WriteFailure> g_writeFailure{WriteFailure::None};
}  // namespace

void FileManager::TellWriteFailure() {
    // Each early return leaves the state at Untold, so a failure during startup is kept for a
    // later call.
    if (*g_writeFailure != WriteFailure::Untold || !UIRoot::Instance->get()) return;
    auto texts = LanguageManager::Instance();
    if (!texts || !texts->HasText(kCannotSaveText)) return;
    *g_writeFailure = WriteFailure::Told;
    UIRoot::Instance->get()->ShowTop(kCannotSaveText);
}

std::string FileManager::FilePath(const std::string& FileName) {
    return engine::Application::persistentDataPath() + "/" + FileName;
}

void FileManager::NoteWriteFailure() {
    // Only None moves on: after Told, further failures change nothing and the message is not
    // repeated.
    if (*g_writeFailure == WriteFailure::None) *g_writeFailure = WriteFailure::Untold;
    TellWriteFailure();
}

void FileManager::WatchWriteFailures() {
    // Any of the game's files, written on the background writer: the player hears of it once.
    engine::SetWriteFailureHandler([](const std::string&, const std::string&) { NoteWriteFailure(); });
}

bool FileManager::WriteFile(const std::string& FileName, const std::string& Text) {
    std::string bytes;
    bytes.reserve(kBom.size() + Text.size());
    bytes.append(kBom).append(Text);
    const std::string path = FilePath(FileName);
    // A failure, now or on the writer, is logged and told by the engine's failure path.
    return engine::WriteFileAtomic(path, bytes);
}

std::string FileManager::ReadFile(const std::string& FileName, std::string* damaged) {
    const std::string path = FilePath(FileName);
    engine::ReadResult read = engine::ReadFileChecked(path, engine::kSaveFileReadLimit);
    switch (read.status) {
        case engine::ReadStatus::Ok:
            // compare clamps to the text's length, so a file shorter than the mark compares
            // unequal instead of throwing and is returned as it is.
            if (read.bytes.compare(0, kBom.size(), kBom) == 0) read.bytes.erase(0, kBom.size());
            return std::move(read.bytes);
        case engine::ReadStatus::Missing:
            return {};
        case engine::ReadStatus::NotAFile:
            // Not the game's to move: every write to it is refused and told on screen.
            engine::Debug::LogError(read.error + "; the save cannot be read or written");
            return {};
        case engine::ReadStatus::TooLarge:
        case engine::ReadStatus::Unreadable:
            break;
    }
    // Reached only for TooLarge and Unreadable, since the other cases return inside the switch.
    const std::string aside = engine::KeepAside(path);
    const std::string what = read.error + (aside.empty() ? "" : ", kept as " + aside);
    if (damaged) *damaged = what;
    else engine::Debug::LogError(what);
    return {};
}

void FileManager::DeleteFile(const std::string& FileName) { engine::RemoveFileAtomic(FilePath(FileName)); }
