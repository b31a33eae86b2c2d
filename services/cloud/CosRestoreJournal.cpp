#include "services/cloud/CosRestoreJournal.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "foundation/core/Log.h"
#include "services/cloud/CosArgs.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kTag = "CosZipUtil";

bool Present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}
}  // namespace

std::string CosRestoreJournal::Path() { return CosConst::CosTempDir() + "/restore.journal"; }
std::string CosRestoreJournal::AsideDir() { return CosConst::CosTempDir() + "/restore-aside"; }
bool CosRestoreJournal::Exists() { return Present(Path()); }

bool CosRestoreJournal::Write(const std::vector<Piece>& pieces) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : pieces)
        list.push_back({{"target", p.target}, {"aside", p.aside}, {"hadCurrent", p.hadCurrent}});
    nlohmann::ordered_json doc = {{"pieces", list}};
    // On disk before the first move: a kill after it must find the journal.
    if (!engine::WriteFileAtomic(Path(), doc.dump())) return false;
    engine::FlushFileWrites();
    return engine::FileExists(Path());
}

bool CosRestoreJournal::PutBack(const std::vector<Piece>& pieces) {
    bool whole = true;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        std::error_code ec;
        if (it->hadCurrent && Present(it->aside)) {
            fs::remove_all(it->target, ec);
            fs::rename(it->aside, it->target, ec);
        } else if (!it->hadCurrent && Present(it->target)) {
            fs::remove_all(it->target, ec);  // placed by the restore
        }
        // A piece that had a current one and has no aside copy was never moved.
        if (ec) {
            Log::e(kTag, "cannot put back '" + it->target + "': " + ec.message());
            whole = false;
        }
    }
    return whole;
}

void CosRestoreJournal::Finish() {
    // The journal goes first, and for good, before the aside copies it points at.
    engine::RemoveFileAtomic(Path());
    engine::FlushFileWrites();
    std::error_code ec;
    fs::remove_all(AsideDir(), ec);
}

bool CosRestoreJournal::RollBackUnfinished() {
    if (!Exists()) return true;
    auto text = engine::ReadFile(Path());
    std::vector<Piece> pieces;
    try {
        auto doc = nlohmann::json::parse(text.value_or(""));
        for (const auto& p : doc.at("pieces"))
            pieces.push_back({"", p.at("target").get<std::string>(), p.at("aside").get<std::string>(),
                              p.at("hadCurrent").get<bool>(), false});
    } catch (const std::exception& e) {
        // Nothing is touched, and the journal stays, so no later restore clears the aside copies.
        Log::e(kTag, "the journal of an unfinished cloud restore cannot be read (" + std::string(e.what()) +
                         "); the files moved aside are kept in " + AsideDir());
        return false;
    }
    if (!PutBack(pieces)) {
        Log::e(kTag, "an unfinished cloud restore could not be wholly undone; its journal is kept for the next start");
        return false;
    }
    Finish();
    Log::w(kTag, "an unfinished cloud restore was undone: " + std::to_string(pieces.size()) +
                     " save files and folders are as they were before it");
    return true;
}
