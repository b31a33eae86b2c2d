#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/bundle/BundleReader.h"
#include "engine/core/Routine.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

// Answers whether an asset is of the asked type; a base type matches every asset it bases.
using AssetTypeTest = bool (*)(const Asset*);
template <class T>
bool IsAssetOf(const Asset* asset) {
    return dynamic_cast<const T*>(asset) != nullptr;
}

// A loaded bundle: one bundle file's bytes and the index of its assets, looked up by name and type.
// An asset is read, checked and decoded at its first request and kept; a picture's pixels wait for
// its first draw or pixel read.
// Built on a worker thread, then used on the main thread only.
class AssetBundle {
public:
    // Blocking forms (a worker, a tool, or a cache read that must be synchronous).
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, std::string* error = nullptr);
    // Reading and checking run on the background runner; poll the request each frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::string bytes);

    const std::string& name() const { return m_name; }

    // Exact name first, then the same name ignoring ASCII case; manifest order. Null when absent
    // (or after Unload).
    AssetPtr LoadAsset(std::string_view assetName, AssetTypeTest test);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        return AssetAs<T>(LoadAsset(assetName, &IsAssetOf<T>));
    }
    std::vector<AssetPtr> LoadAllAssets(AssetTypeTest test);
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& asset : LoadAllAssets(&IsAssetOf<T>)) out.push_back(AssetAs<T>(asset));
        return out;
    }
    // Finishes on the next frame's main-thread drain.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string assetName, AssetTypeTest test);
    template <class T>
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string assetName) {
        return LoadAssetAsync(std::move(assetName), &IsAssetOf<T>);
    }

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    // Drops the bundle's index and its assets. Assets already handed out are shared, so they stay
    // usable whatever the flag says.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return m_unloaded; }

private:
    struct Entry {
        BundleManifestEntry manifest;
        AssetPtr asset;  // once requested
        bool failed = false;
    };
    static std::shared_ptr<AssetBundle> Build(std::shared_ptr<const BundleBytes> bytes, std::string& error);
    AssetPtr Resolve(Entry& entry);

    std::string m_name;
    // The file's bytes and their index; an asset's bytes are read (and checked) at its first request.
    std::unique_ptr<BundleArchive> m_archive;
    std::vector<Entry> m_entries;
    bool m_unloaded = false;
};

// The asynchronous load of one bundle. It counts as running from its creation until Finish (or
// its end, for one that is never finished).
class AssetBundleCreateRequest : public AsyncOperation {
public:
    AssetBundleCreateRequest();
    ~AssetBundleCreateRequest() override;
    AssetBundleCreateRequest(const AssetBundleCreateRequest&) = delete;
    AssetBundleCreateRequest& operator=(const AssetBundleCreateRequest&) = delete;

    bool isDone() const override { return m_done.load(std::memory_order_acquire); }
    // Null when the load failed (see error()).
    std::shared_ptr<AssetBundle> assetBundle() const;
    std::string error() const;

    // Called once by whoever performs the load.
    void Finish(std::shared_ptr<AssetBundle> bundle, std::string error);

    // Any thread: blocks until no bundle load is running, or at most `bound`; true when none runs.
    // Fixed-step runs wait here, woken by the load that finishes, rather than napping.
    static bool WaitForRunningLoads(std::chrono::microseconds bound);
    static size_t runningLoads();

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<AssetBundle> m_bundle;
    std::string m_error;
    std::atomic<bool> m_done{false};
    bool m_counted = true;  // still counted as running; guarded by the count's lock
};

// The asynchronous load of one asset from a loaded bundle.
class AssetBundleRequest : public AsyncOperation {
public:
    bool isDone() const override { return m_done; }
    AssetPtr asset() const { return m_asset; }

private:
    friend class AssetBundle;
    AssetPtr m_asset;
    bool m_done = false;
};

}  // namespace engine
