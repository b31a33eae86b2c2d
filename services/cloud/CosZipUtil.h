#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Packs the local data into the upload archive and unpacks a downloaded archive over the local
// files. At the archive's top lie the data folder's restored entries and the save files of the
// persistent data folder (a log archive holds the crash logs). Archives of the earlier layout,
// with "kestrel/..." for the data folder and "saves/..." for the save files, still restore.
class CosZipUtil {
public:
    using CallBack = std::function<void(bool)>;

    static void ZipData(CallBack callback, bool isLog);
    // With moveData, restores the save files and folders of the archive, each where it came from,
    // after moving the current ones aside; they are put back if anything fails.
    static void UnZipData(CallBack callback, bool moveData);
    static void TestZipFile(const std::string& zipPath, CallBack callback);

    static constexpr uint64_t kMaxArchiveBytes = 1024000;
    static bool SizeAccepted(uint64_t size) { return size <= kMaxArchiveBytes; }

    // The files directly in the persistent data folder that a restore may write.
    static const std::vector<std::string>& SaveFileNames();
    // The entries of the data folder that a restore may write (files and folders).
    static const std::vector<std::string>& DataEntryNames();

    // The restore step alone, from an unpacked folder; false (with everything as before) on failure.
    // Its moves are journalled first (CosRestoreJournal), so a restore cut short is undone at the
    // next start.
    static bool MoveData(const std::string& unpacked, std::string& error);
    // Called once the journal is written (0) and after each move of a restore with the count so
    // far: tests stop the process there.
    static void SetMoveHookForTests(std::function<void(int)> hook);
};
