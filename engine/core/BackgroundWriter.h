#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FileIO.h"

namespace engine {

// One thread that does the game's file writes and their syncs. Each file has at most one change
// waiting: a newer one replaces it (appends join it), and the files are written in the order their
// first waiting change came. Reads see the waiting content. Reached through FileIO.h.
class BackgroundWriter {
public:
    enum class Kind { Replace, Append, Remove };
    struct Change {
        Kind kind = Kind::Replace;
        std::string bytes;
        FileAccess access = FileAccess::Shared;
        uintmax_t rotateAtBytes = 0;
    };
    using FailureHandler = std::function<void(const std::string& path, const std::string& error)>;

    static BackgroundWriter& Get();
    ~BackgroundWriter();
    struct ForkHooks {
        static void Prepare();
        static void Parent();
        static void Child();
    };

    void Submit(const std::string& path, Change change);
    void Flush();
    // The content a read must see while a change waits or is being written: bytes for a replace,
    // none for a removal. Nothing when the file has no change of its own in hand (an append
    // waiting is flushed first, so the read finds it on disk).
    std::optional<std::optional<std::string>> Latest(const std::string& path);
    void SetFailureHandler(FailureHandler handler);
    // The one name a file goes by: "a//b" and "a/b" are the same file.
    static std::string Key(const std::string& path);

private:
    struct Entry {
        std::optional<Change> waiting;
        std::optional<Change> writing;
    };
    BackgroundWriter() = default;
    static void StopAtExit();
    void Run();
    void ApplyBatch(const std::vector<std::pair<std::string, const Change*>>& batch);
    void SyncAppended();
    void Fail(const std::string& path, const std::string& error);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::unique_ptr<std::thread> m_thread;
    bool m_stop = false;
    std::deque<std::string> m_order;
    std::unordered_map<std::string, Entry> m_entries;
    std::set<std::string> m_appended;  // appended since the last sync (writer thread only)
    uint64_t m_flushAsked = 0, m_flushDone = 0;
    FailureHandler m_failure;
};

}  // namespace engine
