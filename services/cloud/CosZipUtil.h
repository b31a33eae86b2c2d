#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Packs the local data into the upload archive and unpacks a downloaded archive over the local
// files. The archive names its origins: "kestrel/..." is the data folder, "saves/..." the files
// directly in the persistent data folder (and "CrashLog/..." the crash logs of a log archive).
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
    static bool MoveData(const std::string& unpacked, std::string& error);
};
