/*
 * Reads, writes and deletes named files in the persistent folder, adding a byte-order mark on
 * writing and removing it on reading. A failed write is logged and moves g_writeFailure from None
 * to Untold; TellWriteFailure moves it on to Told when it shows the message. The state never moves
 * back here, so repeated failures give one message.
 */
#include "game/flow/FileManager.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/PerRun.h"
#include "game/flow/LanguageManager.h"
#include "game/ui/UIRoot.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kCannotSaveText = "1206";
enum class WriteFailure { None, Untold, Told };
engine::PerRun<WriteFailure> g_writeFailure{WriteFailure::None};
}  // namespace

void FileManager::TellWriteFailure() {
    if (*g_writeFailure != WriteFailure::Untold || !UIRoot::Instance->get()) return;
    auto texts = LanguageManager::Instance();
    // Returning early leaves the state Untold, so a later call can still show the message.
    if (!texts || !texts->HasText(kCannotSaveText)) return;
    *g_writeFailure = WriteFailure::Told;
    UIRoot::Instance->get()->ShowTop(kCannotSaveText);
}

std::string FileManager::FilePath(const std::string& FileName) {
    return engine::Application::persistentDataPath() + "/" + FileName;
}

bool FileManager::WriteFile(const std::string& FileName, const std::string& Text) {
    std::string bytes;
    bytes.reserve(kBom.size() + Text.size());
    bytes.append(kBom).append(Text);
    const std::string path = FilePath(FileName);
    // Cleared first, so that the error text below cannot come from an earlier call.
    errno = 0;
    if (engine::WriteFileAtomic(path, bytes)) return true;
    engine::Debug::LogError(path + ": " + (errno ? std::strerror(errno) : "write failed"));
    // Told is left alone; going back to Untold would show the message again at each failed save.
    if (*g_writeFailure == WriteFailure::None) *g_writeFailure = WriteFailure::Untold;
    TellWriteFailure();
    return false;
}

std::string FileManager::ReadFile(const std::string& FileName) {
    const std::string path = FilePath(FileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    auto bytes = engine::ReadFile(path);
    if (!bytes) {
        std::string aside = engine::KeepAside(path);
        engine::Debug::LogError(path + ": cannot be read" + (aside.empty() ? "" : ", kept as " + aside));
        return {};
    }
    if (bytes->compare(0, kBom.size(), kBom) == 0) bytes->erase(0, kBom.size());
    return std::move(*bytes);
}

void FileManager::DeleteFile(const std::string& FileName) {
    const std::string path = FilePath(FileName);
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    // remove gives false without an error code when the file has vanished since the check; that is
    // logged as "not deleted".
    if (!fs::remove(path, ec) || ec) engine::Debug::LogError(path + ": " + (ec ? ec.message() : "not deleted"));
}
