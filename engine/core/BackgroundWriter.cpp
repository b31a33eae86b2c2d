#include "engine/core/BackgroundWriter.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <vector>

#include "engine/core/FileSyncing.h"

namespace engine {

namespace {

constexpr std::chrono::milliseconds kSettle{2};

// A forked child has no writer thread: it starts afresh and leaves the parent's changes to it.
void AtForkPrepare() { BackgroundWriter::ForkHooks::Prepare(); }
void AtForkParent() { BackgroundWriter::ForkHooks::Parent(); }
void AtForkChild() { BackgroundWriter::ForkHooks::Child(); }

}  // namespace

BackgroundWriter& BackgroundWriter::Get() {
    static BackgroundWriter* writer = [] {
        auto* w = new BackgroundWriter();
        pthread_atfork(AtForkPrepare, AtForkParent, AtForkChild);
        return w;
    }();
    return *writer;
}

void BackgroundWriter::ForkHooks::Prepare() { Get().m_mutex.lock(); }
void BackgroundWriter::ForkHooks::Parent() { Get().m_mutex.unlock(); }
void BackgroundWriter::ForkHooks::Child() {
    BackgroundWriter& w = Get();
    w.m_thread.release();  // the thread object names a thread of the parent
    w.m_order.clear();
    w.m_entries.clear();
    w.m_appended.clear();
    w.m_flushDone = w.m_flushAsked;
    // The parent's writer may be registered as a waiter: a notify in the child could go to it and
    // never reach the child's own writer. Fresh condition variables know no waiters.
    new (&w.m_wake) std::condition_variable();
    new (&w.m_idle) std::condition_variable();
    w.m_mutex.unlock();
}

BackgroundWriter::~BackgroundWriter() = default;

void BackgroundWriter::StopAtExit() {
    BackgroundWriter& w = Get();
    w.Flush();
    {
        std::lock_guard<std::mutex> lock(w.m_mutex);
        w.m_stop = true;
    }
    w.m_wake.notify_all();
    if (w.m_thread && w.m_thread->joinable()) w.m_thread->join();
}

std::string BackgroundWriter::Key(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

void BackgroundWriter::Submit(const std::string& given, Change change) {
    const std::string path = Key(given);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry& entry = m_entries[path];
        if (!entry.waiting) {
            entry.waiting = std::move(change);
            m_order.push_back(path);
        } else if (change.kind == Kind::Append && entry.waiting->kind != Kind::Remove) {
            entry.waiting->bytes += change.bytes;
            entry.waiting->rotateAtBytes = change.rotateAtBytes;
        } else if (change.kind == Kind::Append) {
            // Appending to a file about to go makes a new file of these bytes.
            change.kind = Kind::Replace;
            entry.waiting = std::move(change);
        } else {
            entry.waiting = std::move(change);
        }
        if (!m_thread) {
            m_thread = std::make_unique<std::thread>([this] { Run(); });
            static const bool registered = std::atexit([] { StopAtExit(); }) == 0;
            (void)registered;
        }
    }
    m_wake.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Nothing to wait for, or no writer left to wait on (past the exit's last flush).
    if (!m_thread || m_stop) return;
    const uint64_t ticket = ++m_flushAsked;
    m_wake.notify_one();
    m_idle.wait(lock, [&] { return m_flushDone >= ticket; });
}

std::optional<std::optional<std::string>> BackgroundWriter::Latest(const std::string& path) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_entries.empty()) return std::nullopt;
    auto it = m_entries.find(Key(path));
    if (it == m_entries.end()) return std::nullopt;
    const Change& latest = it->second.waiting ? *it->second.waiting : *it->second.writing;
    if (latest.kind == Kind::Replace) return std::optional<std::string>(latest.bytes);
    if (latest.kind == Kind::Remove) return std::optional<std::string>();
    lock.unlock();
    Flush();
    return std::nullopt;
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_order.empty() || m_flushDone < m_flushAsked; });
        if (!m_order.empty()) {
            // A tap often saves several times in a row: a short wait lets the burst land as one
            // write per file. A flush (quit, pause, a read by other means) cuts the wait short.
            m_wake.wait_for(lock, kSettle, [&] { return m_stop || m_flushDone < m_flushAsked; });
            // Everything waiting goes in one pass: each file written and renamed in order, then
            // each folder synced once, after all its renames.
            // The changes stay in their entries (nodes do not move; only reads touch a change being
            // written), so a large save is not copied once more.
            std::vector<std::pair<std::string, const Change*>> batch;
            batch.reserve(m_order.size());
            while (!m_order.empty()) {
                std::string path = std::move(m_order.front());
                m_order.pop_front();
                Entry& entry = m_entries[path];
                entry.writing = std::move(entry.waiting);
                entry.waiting.reset();
                batch.emplace_back(std::move(path), &*entry.writing);
            }
            lock.unlock();
            ApplyBatch(batch);
            lock.lock();
            for (const auto& [path, change] : batch) {
                Entry& done = m_entries[path];
                done.writing.reset();
                if (!done.waiting) m_entries.erase(path);
            }
            continue;
        }
        if (m_flushDone < m_flushAsked) {
            const uint64_t asked = m_flushAsked;
            lock.unlock();
            SyncAppended();
            lock.lock();
            m_flushDone = asked;
            m_idle.notify_all();
            continue;
        }
        if (m_stop) return;
    }
}

void BackgroundWriter::ApplyBatch(const std::vector<std::pair<std::string, const Change*>>& batch) {
    std::map<std::string, std::vector<std::string>> folders;  // folder to sync, and the files waiting on it
    for (const auto& [path, pending] : batch) {
        const Change& change = *pending;
        std::string error;
        bool ok = true;
        switch (change.kind) {
            case Kind::Replace:
                ok = file_sync::WriteAndSwap(path, change.bytes, change.access, error);
                break;
            case Kind::Remove:
                ok = file_sync::Remove(path, error);
                break;
            case Kind::Append:
                ok = file_sync::AppendRotating(path, change.bytes, change.rotateAtBytes, error);
                if (ok) m_appended.insert(path);
                break;
        }
        if (!ok) Fail(path, error);
        else if (change.kind != Kind::Append) folders[std::filesystem::path(path).parent_path().string()].push_back(path);
    }
    for (const auto& [folder, paths] : folders) {
        std::string error;
        if (file_sync::SyncFolderOf(paths.front(), error)) {
            for (const auto& path : paths) file_sync::SwapIsDurable(path);
            continue;
        }
        for (const auto& path : paths) Fail(path, error);
    }
}

void BackgroundWriter::SyncAppended() {
    std::set<std::string> paths;
    paths.swap(m_appended);
    for (const auto& path : paths) {
        std::string error;
        if (!file_sync::SyncFileAndFolder(path, error)) Fail(path, error);
    }
}

void BackgroundWriter::Fail(const std::string& path, const std::string& error) {
    FailureHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_failure;
    }
    if (handler) handler(path, error);
}

void BackgroundWriter::SetFailureHandler(FailureHandler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failure = std::move(handler);
}

}  // namespace engine
