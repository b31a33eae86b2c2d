/*
 * Builds the upload archive from local saves or crash logs, and puts the content of a downloaded
 * archive back in place. Packing copies the chosen files to a staging folder, zips it, checks the
 * size and then unpacks the result once as a test before reporting success. Restoring unpacks to a
 * temporary folder and moves entries into place by rename, with a journal written before the first
 * move. Both directions share the same name lists, so what is packed and what is restored stay in
 * step. The zip work is asynchronous and its result arrives through the callback.
 */
#include "services/cloud/CosZipUtil.h"

#include <filesystem>
#include <exception>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "foundation/core/FileUtil.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZipHelper.h"
#include "services/analytics/CosAnalytics.h"
#include "services/cloud/CosArgs.h"
#include "services/cloud/CosMgr.h"
#include "services/cloud/CosRestoreJournal.h"

namespace fs = std::filesystem;

namespace {

void Say(const std::string& message) { Log::i("==[CosZipUtil]:" + message); }

std::string Root() { return engine::Application::persistentDataPath(); }

// Errors are dropped on purpose of the signature: a missing path is fine, and a failed delete does
// not stop the caller.
void RemoveAll(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Copies the files of from into to, with sub-folders when deep; the writer's temps stay behind.
void CopyFiles(const fs::path& from, const fs::path& to, bool deep) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        // Links are skipped, so the copy neither leaves the source tree nor loops through a link
        // to a parent folder.
        if (entry.is_symlink() || engine::IsWriterTemporary(entry.path().string())) continue;
        if (entry.is_regular_file())
            Kestrel::Core::FileUtil::CopyFileOrThrow(entry.path(), to / entry.path().filename());
        else if (deep && entry.is_directory())
            CopyFiles(entry.path(), to / entry.path().filename(), true);
    }
}

// Copies the named entries of from (files, or folders with their sub-folders) into to.
void CopyNamed(const fs::path& from, const std::vector<std::string>& names, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& name : names) {
        // A missing name gives a "not found" status rather than an exception, so it matches
        // neither branch and is skipped. A link is skipped as well, because symlink_status does
        // not follow it.
        auto status = fs::symlink_status(from / name);
        if (fs::is_regular_file(status))
            Kestrel::Core::FileUtil::CopyFileOrThrow(from / name, to / name);
        else if (fs::is_directory(status))
            CopyFiles(from / name, to / name, true);
    }
}

bool AnyPresent(const fs::path& dir, const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (fs::exists(fs::symlink_status(dir / name))) return true;
    return false;
}

// Holding the hook in a function-local static means it is constructed on first use, whatever the
// order of static initialisation.
std::function<void(int)>& MoveHook() {
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

// Used by both packing and restoring. A restore that finds saves in the archive moves aside the
// current file of each name listed here, even where the archive lacks it, so adding a name also
// affects restores of archives packed before it was added.
const std::vector<std::string>& CosZipUtil::SaveFileNames() {
    static const std::vector<std::string> names = {
        "Setting",  "Mission1",    "Mission2",    "Mission3",    "Mission4",    "Mission5",
        "GameTips", "Mission1Bag", "Mission2Bag", "Mission3Bag", "Mission4Bag", "Mission5Bag"};
    return names;
}

// Unlike the save files, an entry missing from the archive leaves the current one untouched.
const std::vector<std::string>& CosZipUtil::DataEntryNames() {
    static const std::vector<std::string> names = {"kestrel.data", "db", "data"};
    return names;
}

void CosZipUtil::ZipData(CallBack callback, bool isLog) {
    auto mgr = CosMgr::Instance();
    if (!mgr->isInit) {
        Say("Cos 还未 初始化!");
        if (callback) callback(false);
        return;
    }
    const fs::path dir = isLog ? CosConst::putlogPath() : CosConst::putdataPath();
    // Staging lies beside the archive, not around it, so the archive being written is not part of
    // its own input.
    const fs::path staging = dir / "waitzipfolder";
    const fs::path archive = dir / (isLog ? CosConst::putlogFileName : CosConst::putdataFileName);
    try {
        // Leftovers of an interrupted run would otherwise be packed too.
        RemoveAll(staging);
        fs::create_directories(staging);
        // Only what a restore writes back: the rest of the folder (the preferences with the real-name
        // identity, the log, damaged copies) stays on the device.
        if (isLog) {
            fs::path logs = fs::path(Root()) / "kestrel" / "CrashLog";
            if (fs::is_directory(logs)) CopyFiles(logs, staging, true);
        } else {
            fs::path source(mgr->cosArgsConfig.dataPath);
            std::error_code ec;
            // The data entries are left out when the data path is the persistent folder itself. An
            // empty data path is not a directory, so then only the save files are packed.
            if (fs::is_directory(source) && !fs::equivalent(source, Root(), ec)) CopyNamed(source, DataEntryNames(), staging);
            CopyNamed(Root(), SaveFileNames(), staging);
        }
    } catch (const std::exception& e) {
        Say(std::string("== 压缩失败 ") + e.what());
        RemoveAll(staging);
        if (callback) callback(false);
        return;
    }
    // The paths are captured by value because this function may have returned before the zip ends;
    // staging must exist until then.
    K_SDK::ZipHelper::AsyncZip(staging.string(), archive.string(), [callback, staging, archive](bool ok) {
        RemoveAll(staging);
        if (!ok) {
            Say("== 压缩失败");
            if (callback) callback(false);
            return;
        }
        Say("== 压缩成功");
        std::error_code ec;
        uintmax_t size = fs::file_size(archive, ec);
        // On error file_size returns the largest uintmax_t, so ec is tested first and logged as 0.
        // An archive of 1024000 bytes passes, one of 1024001 is refused.
        if (ec || !SizeAccepted(size)) {
            Say("== 压缩包过大: " + std::to_string(ec ? 0 : size));
            if (callback) callback(false);
            return;
        }
        TestZipFile(archive.string(), callback);
    });
}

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

void CosZipUtil::UnZipData(CallBack callback, bool moveData) {
    const fs::path archive = fs::path(CosConst::downlocalDir()) / CosConst::localFileName;
    const fs::path temp = fs::path(CosConst::downlocalDir()) / "temp";
    // Old files left here would be taken for content of the new archive.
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
        // Without moveData the callback only tells whether the archive unpacked; the unpacked
        // files are deleted either way.
        if (moveData) {
            std::string error;
            done = MoveData(temp.string(), error);
            if (!done) Say("== 恢复失败: " + error);
        }
        RemoveAll(temp);
        if (callback) callback(done);
    });
}

void CosZipUtil::SetMoveHookForTests(std::function<void(int)> hook) { MoveHook() = std::move(hook); }

// Works in four steps: find the layout, list the pieces, write the journal, move. Failures before
// the moves return without touching a current file; a failure during them goes through PutBack.
bool CosZipUtil::MoveData(const std::string& unpacked, std::string& error) {
    using Piece = CosRestoreJournal::Piece;
    const fs::path from(unpacked);
    const fs::path root(Root());
    const fs::path data = CosMgr::Instance()->cosArgsConfig.dataPath.empty()
                              ? root / "kestrel"
                              : fs::path(CosMgr::Instance()->cosArgsConfig.dataPath);
    // Saves still waiting for the disk land before their files are moved.
    engine::FlushFileWrites();
    // Going on would clear the aside folder, which may hold the only copies of the files that the
    // earlier restore moved away.
    if (CosRestoreJournal::Exists()) {
        error = "an earlier restore is not undone yet";
        return false;
    }
    // One of the two folders is enough to choose the earlier layout: an archive with only
    // "saves/Setting" has saves and no data, and names at its top are then ignored.
    const bool earlierLayout = fs::is_directory(from / "saves") || fs::is_directory(from / "kestrel");
    const fs::path dataFrom = earlierLayout ? from / "kestrel" : from;
    const fs::path savesFrom = earlierLayout ? from / "saves" : from;
    const bool hasData = earlierLayout ? fs::is_directory(dataFrom) : AnyPresent(dataFrom, DataEntryNames());
    const bool hasSaves = earlierLayout ? fs::is_directory(savesFrom) : AnyPresent(savesFrom, SaveFileNames());
    if (!hasSaves && !hasData) {
        error = "the archive holds no save data";
        return false;
    }

    std::vector<Piece> pieces;
    // The aside path stays empty here and is filled in below, once the pieces have their final
    // indexes.
    auto add = [&](const fs::path& incoming, const fs::path& target, bool emptyFolder) {
        pieces.push_back({incoming.string(), target.string(), "", fs::exists(fs::symlink_status(target)), emptyFolder});
    };
    if (hasData)
        for (const auto& name : DataEntryNames())
            if (fs::exists(fs::symlink_status(dataFrom / name))) add(dataFrom / name, data / name, false);
    if (hasSaves) {
        // The archive's set of save files replaces the current set.
        for (const auto& name : SaveFileNames()) {
            // A save absent from the archive gets an empty incoming path: its current file goes
            // aside and nothing replaces it. With only "Setting" in the archive, a current
            // "Mission2" is gone after the restore.
            fs::path incoming = savesFrom / name;
            add(fs::is_regular_file(fs::symlink_status(incoming)) ? incoming : fs::path(), root / name, false);
        }
        add(fs::path(), root / "Backup", true);
    }
    for (const Piece& p : pieces) {
        if (p.incoming.empty()) continue;
        // Checked for the whole list before the first move, so a link among the data entries
        // refuses the restore while nothing has changed yet.
        auto status = fs::symlink_status(p.incoming);
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) {
            error = "'" + fs::path(p.incoming).filename().string() + "' is not a file or folder";
            return false;
        }
    }

    const fs::path asideDir = CosRestoreJournal::AsideDir();
    RemoveAll(asideDir);  // no journal: what is there belongs to a restore that finished
    std::error_code ec;
    fs::create_directories(asideDir, ec);
    // Named by index because targets come from two folders and could share a name: pieces 0 and 3
    // go to "0" and "3". This must precede the journal write, which records these paths.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].hadCurrent) pieces[i].aside = (asideDir / std::to_string(i)).string();
    if (ec || !CosRestoreJournal::Write(pieces)) {
        error = "the restore journal cannot be written";
        RemoveAll(asideDir);
        return false;
    }

    int moves = 0;
    if (MoveHook()) MoveHook()(moves);
    auto moved = [&] {
        if (MoveHook()) MoveHook()(++moves);
    };
    try {
        // Current files all leave first, so that no target is occupied when the incoming ones
        // arrive. With two current files and one incoming, the hook sees 0, 1, 2, 3.
        for (const Piece& p : pieces)
            if (p.hadCurrent) {
                fs::rename(p.target, p.aside);
                moved();
            }
        for (const Piece& p : pieces) {
            if (p.emptyFolder) {
                fs::create_directories(p.target);
                moved();
            } else if (!p.incoming.empty()) {
                // The data folder may not exist yet, and rename does not create parents.
                fs::create_directories(fs::path(p.target).parent_path());
                fs::rename(p.incoming, p.target);
                moved();
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        // Everything goes back as it was; a put-back that fails keeps the journal for the next start.
        if (CosRestoreJournal::PutBack(pieces)) CosRestoreJournal::Finish();
        return false;
    }
    // Only after the last move; until here the journal still allows the whole restore to be
    // undone.
    CosRestoreJournal::Finish();
    return true;
}
