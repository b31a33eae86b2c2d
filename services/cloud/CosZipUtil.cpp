/*
 * Packs local saves, game data or crash logs into an archive for upload, and restores an archive
 * that was downloaded. Packing copies the files to a staging folder, zips it, checks the size and
 * unpacks the result once as a test; the callback gets true only after all of that. Restoring
 * unpacks to a temporary folder and then swaps the pieces in through MoveData, which undoes the
 * swap on failure. The working folders have fixed names and are emptied at the start, so two runs
 * of the same kind must not overlap.
 */
#include "services/cloud/CosZipUtil.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZipHelper.h"
#include "services/analytics/CosAnalytics.h"
#include "services/cloud/CosArgs.h"
#include "services/cloud/CosMgr.h"

namespace fs = std::filesystem;

namespace {

void Say(const std::string& message) { Log::i("==[CosZipUtil]:" + message); }

std::string Root() { return engine::Application::persistentDataPath(); }

// Errors are dropped on purpose: a folder that does not exist is the normal case for these
// cleanups.
void RemoveAll(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Copies the files of from into to, with sub-folders when deep.
void CopyFiles(const fs::path& from, const fs::path& to, bool deep) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        // Links are skipped, so the copy neither follows one out of the folder nor runs in a
        // circle.
        if (entry.is_symlink()) continue;
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
        else if (deep && entry.is_directory())
            CopyFiles(entry.path(), to / entry.path().filename(), true);
    }
}

// One piece of local data that a restore replaces.
struct Piece {
    fs::path incoming;  // in the unpacked archive; empty for a piece that is only emptied
    fs::path target;    // where it lives
    fs::path aside;     // where the current one was moved
    // Set only once the rename to aside has succeeded; the rollback uses it to know that there is
    // something to put back.
    bool hadCurrent = false;
    // Set once the new content is at target, so the rollback knows what it has to delete.
    bool placed = false;
};

}  // namespace

// The root files a restore replaces. Packing copies every regular file at the top of the root, but
// files with other names are not restored from the archive.
const std::vector<std::string>& CosZipUtil::SaveFileNames() {
    static const std::vector<std::string> names = {
        "Setting",  "Mission1",    "Mission2",    "Mission3",    "Mission4",    "Mission5",
        "GameTips", "Mission1Bag", "Mission2Bag", "Mission3Bag", "Mission4Bag", "Mission5Bag"};
    return names;
}

// The entries taken from the archive's "kestrel" folder on a restore; anything else in it is
// ignored.
const std::vector<std::string>& CosZipUtil::DataEntryNames() {
    static const std::vector<std::string> names = {"kestrel.data", "db", "data"};
    return names;
}

// isLog switches the source folder, the output folder and the archive name; the top-level save
// files go into both kinds. Early failures call back before this method returns, later ones from
// the zip callbacks.
void CosZipUtil::ZipData(CallBack callback, bool isLog) {
    auto mgr = CosMgr::Instance();
    if (!mgr->isInit) {
        Say("Cos 还未 初始化!");
        if (callback) callback(false);
        return;
    }
    const fs::path dir = isLog ? CosConst::putlogPath() : CosConst::putdataPath();
    const fs::path staging = dir / "waitzipfolder";
    const fs::path archive = dir / (isLog ? CosConst::putlogFileName : CosConst::putdataFileName);
    try {
        RemoveAll(staging);
        fs::create_directories(staging);
        fs::path source = isLog ? fs::path(Root()) / "kestrel" / "CrashLog" : fs::path(mgr->cosArgsConfig.dataPath);
        std::error_code ec;
        // The error code keeps a missing folder from throwing here. When the data path is the root
        // itself the deep copy is skipped, and its top-level files still arrive through "saves".
        bool sourceIsRoot = fs::equivalent(source, Root(), ec);
        if (fs::is_directory(source) && !sourceIsRoot)
            CopyFiles(source, staging / (isLog ? "CrashLog" : "kestrel"), true);
        CopyFiles(Root(), staging / "saves", false);
    } catch (const std::exception& e) {
        Say(std::string("== 压缩失败 ") + e.what());
        RemoveAll(staging);
        if (callback) callback(false);
        return;
    }
    K_SDK::ZipHelper::AsyncZip(staging.string(), archive.string(), [callback, staging, archive](bool ok) {
        RemoveAll(staging);
        if (!ok) {
            Say("== 压缩失败");
            if (callback) callback(false);
            return;
        }
        Say("== 压缩成功");
        std::error_code ec;
        // A size that cannot be read is rejected like an archive that is too large, and is logged
        // as 0.
        uintmax_t size = fs::file_size(archive, ec);
        if (ec || !SizeAccepted(size)) {
            Say("== 压缩包过大: " + std::to_string(ec ? 0 : size));
            if (callback) callback(false);
            return;
        }
        TestZipFile(archive.string(), callback);
    });
}

// Proves that the archive can be unpacked, then throws the unpacked files away; their content is
// not compared with the source. This result is the final answer of ZipData.
void CosZipUtil::TestZipFile(const std::string& zipPath, CallBack callback) {
    Say("== 开始测试解压");
    const fs::path target = fs::path(CosConst::CosTempDir()) / "testzip";
    RemoveAll(target);
    K_SDK::ZipHelper::AsyncUnZip(zipPath, target.string(), [callback, zipPath, target](bool ok, std::string) {
        if (ok) Say("==测试解压完成!:" + zipPath);
        RemoveAll(target);
        if (callback) callback(ok);
    });
}

// With moveData false this only checks that the downloaded archive unpacks: the temporary folder
// is deleted and local data stays untouched.
void CosZipUtil::UnZipData(CallBack callback, bool moveData) {
    const fs::path archive = fs::path(CosConst::downlocalDir()) / CosConst::localFileName;
    const fs::path temp = fs::path(CosConst::downlocalDir()) / "temp";
    // Files left from an earlier run would otherwise be restored as if they came from this
    // archive.
    RemoveAll(temp);
    K_SDK::ZipHelper::AsyncUnZip(archive.string(), temp.string(), [callback, moveData, archive, temp](bool ok, std::string msg) {
        if (!ok) {
            if (!msg.empty()) CosAnalytics::CosExc("UnZipData", msg);
            RemoveAll(temp);
            if (callback) callback(false);
            return;
        }
        Say("==解压完成!:" + archive.string());
        bool done = true;
        if (moveData) {
            std::string error;
            // Has to run before temp is removed, because it moves the pieces out of that folder.
            done = MoveData(temp.string(), error);
            if (!done) Say("== 恢复失败: " + error);
        }
        RemoveAll(temp);
        if (callback) callback(done);
    });
}

// Works in three steps: list the pieces, move all current targets aside, then move the new ones
// in. An exception in the last two steps starts the rollback. It relies on renames, so the folders
// involved should be on one file system.
bool CosZipUtil::MoveData(const std::string& unpacked, std::string& error) {
    const fs::path from(unpacked);
    const fs::path root(Root());
    const fs::path data = CosMgr::Instance()->cosArgsConfig.dataPath.empty()
                              ? root / "kestrel"
                              : fs::path(CosMgr::Instance()->cosArgsConfig.dataPath);
    const bool hasSaves = fs::is_directory(from / "saves");
    const bool hasData = fs::is_directory(from / "kestrel");
    if (!hasSaves && !hasData) {
        error = "the archive holds no save data";
        return false;
    }

    std::vector<Piece> pieces;
    if (hasData)
        for (const auto& name : DataEntryNames())
            if (fs::exists(fs::symlink_status(from / "kestrel" / name)))
                pieces.push_back({from / "kestrel" / name, data / name, {}, false, false});
    if (hasSaves) {
        // The archive's set of save files replaces the current set.
        for (const auto& name : SaveFileNames()) {
            fs::path incoming = from / "saves" / name;
            // A name missing from the archive still gets a piece, with an empty incoming path. Its
            // current file is moved aside and not replaced: an archive without "Mission3" leaves
            // no "Mission3" behind.
            pieces.push_back({fs::is_regular_file(fs::symlink_status(incoming)) ? incoming : fs::path(), root / name, {},
                              false, false});
        }
        pieces.push_back({fs::path(), root / "Backup", {}, false, false});
    }

    const fs::path asideDir = fs::path(CosConst::CosTempDir()) / "restore-aside";
    RemoveAll(asideDir);
    try {
        fs::create_directories(asideDir);
        for (size_t i = 0; i < pieces.size(); ++i) {
            Piece& p = pieces[i];
            if (!p.incoming.empty()) {
                auto status = fs::symlink_status(p.incoming);
                if (!fs::is_regular_file(status) && !fs::is_directory(status))
                    throw std::runtime_error("'" + p.incoming.filename().string() + "' is not a file or folder");
            }
            // symlink_status looks at the entry itself, so even a link whose destination is gone
            // is moved aside.
            if (fs::exists(fs::symlink_status(p.target))) {
                // The index serves as the name, so pieces from different folders cannot collide;
                // the piece at index 3 goes to "restore-aside/3".
                p.aside = asideDir / std::to_string(i);
                fs::rename(p.target, p.aside);
                p.hadCurrent = true;
            }
        }
        for (Piece& p : pieces) {
            if (p.incoming.empty()) {
                // Backup is the one emptied piece that is created again, as an empty folder.
                if (p.target.filename() == "Backup") {
                    fs::create_directories(p.target);
                    p.placed = true;
                }
                continue;
            }
            fs::create_directories(p.target.parent_path());
            fs::rename(p.incoming, p.target);
            p.placed = true;
        }
    } catch (const std::exception& e) {
        error = e.what();
        // Everything goes back as it was.
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            // Calls with an error code do not throw, so one piece that cannot be put back does not
            // stop the others.
            std::error_code ec;
            if (it->placed) fs::remove_all(it->target, ec);
            if (it->hadCurrent) {
                fs::remove_all(it->target, ec);
                fs::rename(it->aside, it->target, ec);
                if (ec) Log::e("CosZipUtil", "cannot put back '" + it->target.string() + "': " + ec.message());
            }
        }
        RemoveAll(asideDir);
        return false;
    }
    // Reached only when every piece is in place; until then the previous data still exists in this
    // folder.
    RemoveAll(asideDir);
    return true;
}
