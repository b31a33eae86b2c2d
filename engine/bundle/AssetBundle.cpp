/*
 * Turns a bundle's bytes, from a file or memory, into an index of named assets that are decoded
 * one by one when first asked for. Both sources end in Build, which opens the archive and checks
 * picture headers. The async forms run that same work through MainThreadQueue::RunAsync and hand
 * the result over in Finish. Lookups then go through Resolve, which keeps each entry's asset or
 * its failure. A process-wide count of unfinished create requests lets a caller block until loads
 * end.
 */
#include "engine/bundle/AssetBundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>

#include "engine/bundle/BuiltinDecoders.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleReader.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {
// The PNG signature and its IHDR chunk: what the load checks of a picture.
constexpr size_t kPictureHeaderBytes = 33;
}  // namespace

// Fails as a whole: one bad picture header returns null with the reason in `error`, and the partly
// filled bundle is dropped. Other kinds are not examined here, so their faults show only in
// Resolve.
std::shared_ptr<AssetBundle> AssetBundle::Build(std::shared_ptr<const BundleBytes> bytes, std::string& error) {
    RegisterBuiltinDecoders();
    auto archive = BundleArchive::Open(std::move(bytes), error);
    if (!archive) return nullptr;
    auto result = std::make_shared<AssetBundle>();
    result->m_name = archive->manifest().bundle;
    BundleManifest manifest = archive->TakeManifest();
    result->m_entries.reserve(manifest.assets.size());
    std::string header, why;  // kept across pictures: one allocation
    for (auto& manifestEntry : manifest.assets) {
        Entry entry;
        entry.manifest = std::move(manifestEntry);
        // A picture's header is checked now, so a file that is no picture still fails the load.
        if (IsPictureKind(entry.manifest.kind)) {
            // Entries are pushed in manifest order with none skipped, so the current size is also
            // this asset's index in the archive. Resolve relies on the same match.
            if (!archive->Peek(result->m_entries.size(), kPictureHeaderBytes, header, why) ||
                !CheckPicture(entry.manifest.kind, header, entry.manifest.json, why)) {
                error = entry.manifest.kind + " '" + entry.manifest.name + "': " + why;
                return nullptr;
            }
        }
        result->m_entries.push_back(std::move(entry));
    }
    result->m_archive = std::move(archive);
    return result;
}

namespace {
// One open, one size query, one read: bundle loads are dominated by fixed costs like these.
bool ReadWhole(const std::string& path, std::shared_ptr<BundleBytes>& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat st;
    // Type and size are checked before the allocation, so a directory or an oversized file costs
    // no memory. An empty file passes and is left for the archive to judge.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= bundle::kMaxBundleBytes;
    if (ok) {
        // Left unset before the read: filling it first would be a second pass over the bytes.
        out = BundleBytes::Allocate(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // A read may return fewer bytes than asked, so it repeats from `done`. Zero before the end
        // means the file became shorter after fstat, and counts as a failure like an error does.
        while (ok && done < out->size) {
            ssize_t n = ::read(fd, out->data.get() + done, out->size - done);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) why = "not a readable bundle file";
    return ok;
}
}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    std::string why;
    std::shared_ptr<BundleBytes> bytes;
    std::shared_ptr<AssetBundle> bundle;
    if (ReadWhole(path, bytes, why)) bundle = Build(std::move(bytes), why);
    if (!bundle && error) *error = why;
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string* error) {
    std::string why;
    auto bundle = Build(BundleBytes::Copy(bytes), why);
    if (!bundle && error) *error = why;
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // The lambda holds its own reference, so the request outlives a caller that drops it and
    // Finish still has a valid target.
    MainThreadQueue::RunAsync([request, path = std::move(path)] {
        std::string error;
        auto bundle = LoadFromFile(path, &error);
        // Logged before Finish, because `error` is moved away there.
        if (!bundle) Debug::LogError("AssetBundle: cannot load '" + path + "': " + error);
        request->Finish(std::move(bundle), std::move(error));
    });
    return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::string bytes) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    MainThreadQueue::RunAsync([request, bytes = std::move(bytes)] {
        std::string error;
        auto bundle = LoadFromMemory(bytes, &error);
        if (!bundle) Debug::LogError("AssetBundle: cannot load from memory: " + error);
        request->Finish(std::move(bundle), std::move(error));
    });
    return request;
}

// Tries an entry at most once: a failure is remembered, so later requests get null without another
// read or log line.
AssetPtr AssetBundle::Resolve(Entry& entry) {
    if (entry.asset || entry.failed) return entry.asset;
    std::string why, bytes;
    // The index comes from the entry's address, so `entry` must be an element of m_entries and not
    // a copy.
    if (m_archive->Read(static_cast<size_t>(&entry - m_entries.data()), bytes, why))
        entry.asset = AssetDecoders::Decode(entry.manifest.kind, entry.manifest.name, bytes, entry.manifest.json, why);
    if (!entry.asset) {
        entry.failed = true;
        Debug::LogError("AssetBundle '" + m_name + "': " + entry.manifest.kind + " '" + entry.manifest.name +
                        "': " + (why.empty() ? "cannot be decoded" : why));
    }
    return entry.asset;
}

AssetPtr AssetBundle::LoadAsset(std::string_view assetName, AssetTypeTest test) {
    if (m_unloaded || assetName.empty()) return nullptr;
    // The whole list is tried for an exact name before case is ignored. With "Icon" listed before
    // "icon", asking for "icon" finds the second in pass 0.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& entry : m_entries) {
            bool match = pass == 0 ? entry.manifest.name == assetName : bundle::EqualsIgnoreCase(entry.manifest.name, assetName);
            if (!match) continue;
            AssetPtr asset = Resolve(entry);
            // A name match of the wrong type does not end the search, since two kinds may share a
            // name. Such an entry has still been decoded and stays kept.
            if (asset && (!test || test(asset.get()))) return asset;
        }
    return nullptr;
}

std::vector<AssetPtr> AssetBundle::LoadAllAssets(AssetTypeTest test) {
    std::vector<AssetPtr> out;
    if (m_unloaded) return out;
    for (auto& entry : m_entries) {
        AssetPtr asset = Resolve(entry);
        if (asset && (!test || test(asset.get()))) out.push_back(asset);
    }
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string assetName, AssetTypeTest test) {
    auto request = std::make_shared<AssetBundleRequest>();
    // The asset is loaded here, within the call; only the done flag waits for the queue. A failed
    // load therefore also finishes, with a null asset.
    request->m_asset = LoadAsset(assetName, test);
    MainThreadQueue::Enqueue([request] { request->m_done = true; });
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (m_unloaded) return names;
    for (const auto& entry : m_entries) names.push_back(entry.manifest.name);
    return names;
}

// Looks at names only, so LoadAsset can still return null for a name found here, if the type
// differs or decoding fails.
bool AssetBundle::Contains(std::string_view assetName) const {
    if (m_unloaded) return false;
    for (const auto& entry : m_entries)
        if (bundle::EqualsIgnoreCase(entry.manifest.name, assetName)) return true;
    return false;
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    m_unloaded = true;
    m_entries.clear();
    m_archive.reset();
}

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bundle;
}

std::string AssetBundleCreateRequest::error() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

namespace {
struct RunningLoads {
    std::mutex mutex;
    std::condition_variable finished;
    size_t count = 0;
};
RunningLoads& Running() {
    static RunningLoads r;
    return r;
}

// Lowers the count once per request: Finish and the destructor both call this, and the flag makes
// the second call do nothing. The flag is read under the count's lock.
void StopCounting(bool& counted) {
    RunningLoads& running = Running();
    {
        std::lock_guard<std::mutex> lock(running.mutex);
        if (!counted) return;
        counted = false;
        --running.count;
    }
    running.finished.notify_all();
}
}  // namespace

AssetBundleCreateRequest::AssetBundleCreateRequest() {
    std::lock_guard<std::mutex> lock(Running().mutex);
    ++Running().count;
}

AssetBundleCreateRequest::~AssetBundleCreateRequest() { StopCounting(m_counted); }

void AssetBundleCreateRequest::Finish(std::shared_ptr<AssetBundle> bundle, std::string error) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bundle = std::move(bundle);
        m_error = std::move(error);
    }
    // The release store follows the writes of bundle and error, so a thread that sees isDone()
    // true also finds both set.
    m_done.store(true, std::memory_order_release);
    // Comes after the done flag, so a waiter woken by a zero count finds this request already
    // done.
    StopCounting(m_counted);
}

bool AssetBundleCreateRequest::WaitForRunningLoads(std::chrono::microseconds bound) {
    RunningLoads& running = Running();
    std::unique_lock<std::mutex> lock(running.mutex);
    // The predicate is tested before sleeping and after each wake, so this returns at once when
    // nothing runs, and false if loads remain at the bound.
    return running.finished.wait_for(lock, bound, [&] { return running.count == 0; });
}

size_t AssetBundleCreateRequest::runningLoads() {
    std::lock_guard<std::mutex> lock(Running().mutex);
    return Running().count;
}

}  // namespace engine
