#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/PerRun.h"

struct zip;

namespace K_SDK {

// Packs a folder into a zip archive and unpacks an archive into a folder, on the calling thread or on
// the background runner with the callback on the main thread.
//
// The static settings hold the last call of each kind (the synchronous unzip reuses the filter); each
// asynchronous call keeps its own copy, so overlapping calls each run and complete once.
class ZipHelper {
public:
    using UnZipCallBack = std::function<void(bool, std::string)>;
    using ZipCallBack = std::function<void(bool)>;

    static void AsyncUnZip(std::string zipPath, std::string targetDir, UnZipCallBack callBack,
                           std::string filterFileName = "");
    static void UnZip(std::string zipPath, std::string targetDir, UnZipCallBack callBack);
    static void AsyncZip(std::string dirPath, std::string zipFilePath, ZipCallBack callBack);

    // 0 after success, 1 after an error; reports through the stored callback (at once after the
    // synchronous form, queued otherwise). The password is not used.
    static int _UnZip(const std::string& ZipFile, const std::string& TargetDirectory, const std::string& Password,
                      bool OverWrite);
    // Queues the stored zip callback with the outcome.
    static bool _ZipFile(const std::string& dirPath, const std::string& zipFilePath);
    static void Logs(std::string_view message);

    // What one archive may unpack to; an archive over either limit is refused whole.
    static constexpr uint64_t kDefaultMaxUnZipBytes = 256ull << 20;
    static constexpr uint64_t kDefaultMaxUnZipEntries = 10000;
    static void SetUnZipLimits(uint64_t maxBytes, uint64_t maxEntries);

private:
    static void Compress(const std::string& strFile, zip* s, const std::string& staticFile);
    static int RunUnZip(const std::string& zipPath, const std::string& targetDir, const std::string& filter,
                        bool overWrite, bool queued, const UnZipCallBack& callBack);
    static bool RunZip(const std::string& dirPath, const std::string& zipFilePath, const ZipCallBack& callBack);

    // The described unzip and zip, under s_Lock.
    struct Described {
        std::string m_UnZipFile;
        std::string m_TargetDirectory;
        UnZipCallBack m_CallBack;
        bool IsMainUnZip = true;
        std::string _filterFileName;
        std::string m_ZipFile;
        std::string m_ZipFilePath;
        ZipCallBack m_ZipCallBack;
        uint64_t s_MaxUnZipBytes = kDefaultMaxUnZipBytes;
        uint64_t s_MaxUnZipEntries = kDefaultMaxUnZipEntries;
    };

    static inline std::mutex s_Lock;
    static engine::PerRun<Described> s_Described;
};

inline engine::PerRun<ZipHelper::Described> ZipHelper::s_Described{[] { return Described{}; }, [](Described& d) {
                                                                      std::lock_guard<std::mutex> lock(s_Lock);
                                                                      d = Described{};
                                                                  }};

}  // namespace K_SDK
