#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

namespace engine {

// The 128-bit version hash of a version text (the MD5 of its bytes) that keys bundle cache copies.
struct Hash128 {
    std::string hex;  // 32 lower-case hex digits
    static Hash128 Compute(std::string_view text);
};

// Fetches a bundle and decodes it on the background runner. http(s) goes through the web requests;
// "file://" URLs and absolute paths are read from disk. With a version hash a checked download is
// kept in the bundle cache, and a later request for the same URL and version reads that copy.
// The request advances when polled (isDone), so its owner polls it once per frame.
class BundleWebRequest : public AsyncOperation {
public:
    // crc: CRC-32 the bytes must have; 0 checks nothing.
    static std::shared_ptr<BundleWebRequest> GetAssetBundle(std::string uri, uint32_t crc = 0);
    static std::shared_ptr<BundleWebRequest> GetAssetBundle(std::string uri, Hash128 version, uint32_t crc);

    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }
    // Downloaded bytes (not local files) with another MD5 are refused before they are decoded or cached.
    void SetExpectedMd5(std::string md5) { m_expectedMd5 = std::move(md5); }
    void Send();

    bool isDone() const override;
    bool sent() const { return m_state != State::Idle; }
    // The transfer's outcome; Success also when the bytes then failed their checks or decoding.
    WebRequestResult result() const { return m_result; }
    // Empty on success.
    const std::string& error() const { return m_error; }
    // Null until done, and after any failure.
    std::shared_ptr<AssetBundle> assetBundle() const { return m_bundle; }
    const std::string& url() const { return m_uri; }
    bool fromCache() const { return m_fromCache; }

    // <persistent>/bundlecache/<MD5 of the URL>/<version hash>
    static std::string CachePath(const std::string& uri, const Hash128& version);

private:
    enum class State { Idle, Transfer, Decoding, Done };
    void Advance() const;
    void Fail(WebRequestResult result, std::string error) const;
    void Decode(std::shared_ptr<AssetBundleCreateRequest> load) const;

    std::string m_uri;
    bool m_cached = false;
    Hash128 m_version;
    uint32_t m_crc = 0;
    int m_timeoutSeconds = 0;
    std::string m_expectedMd5;
    std::string m_cachePath;

    // Polling moves the request on, hence mutable.
    mutable State m_state = State::Idle;
    mutable std::shared_ptr<WebRequest> m_transfer;
    mutable std::shared_ptr<AssetBundleCreateRequest> m_load;
    mutable WebRequestResult m_result = WebRequestResult::InProgress;
    mutable std::string m_error;
    mutable std::shared_ptr<AssetBundle> m_bundle;
    mutable bool m_fromCache = false;
};

}  // namespace engine
