/*
 * Gets a bundle from a local file, a cached copy or a download, then loads it into an AssetBundle.
 * Send chooses the source: the first two go straight to decoding, a download passes through
 * Transfer first. After that the state moves only when isDone is called, since it runs Advance, so
 * the caller has to keep polling. A request runs once and ends in Done with either a bundle or an
 * error text.
 */
#include "engine/bundle/BundleWebRequest.h"

#include <zlib.h>

#include <filesystem>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/Md5.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"

namespace engine {

namespace {
// The local path of a "file://" URL or an absolute path; empty for anything else.
std::string LocalPath(const std::string& uri) {
    constexpr std::string_view kFile = "file://";
    if (uri.compare(0, kFile.size(), kFile) == 0) return uri.substr(kFile.size());
    if (!uri.empty() && uri.front() == '/') return uri;
    return {};
}

uint32_t Crc32(std::string_view bytes) {
    // This call returns zlib's starting value, which is also the result for empty input.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes the length as uInt: feed large buffers in pieces.
    while (!bytes.empty()) {
        auto n = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
    return static_cast<uint32_t>(crc);
}
}  // namespace

Hash128 Hash128::Compute(std::string_view text) { return Hash128{Md5Hex(text)}; }

// A `crc` of 0 means that no CRC is compared.
std::shared_ptr<BundleWebRequest> BundleWebRequest::GetAssetBundle(std::string uri, uint32_t crc) {
    auto request = std::make_shared<BundleWebRequest>();
    request->m_uri = std::move(uri);
    request->m_crc = crc;
    return request;
}

std::shared_ptr<BundleWebRequest> BundleWebRequest::GetAssetBundle(std::string uri, Hash128 version, uint32_t crc) {
    auto request = GetAssetBundle(std::move(uri), crc);
    request->m_cached = true;
    request->m_version = std::move(version);
    // Reads the address back from the request, because `uri` was moved away above.
    request->m_cachePath = CachePath(request->m_uri, request->m_version);
    return request;
}

// One folder per address and one file per version, so a new version misses the old copy. Hashing
// the address turns it into a usable folder name.
std::string BundleWebRequest::CachePath(const std::string& uri, const Hash128& version) {
    return Application::persistentDataPath() + "/bundlecache/" + Md5Hex(uri) + "/" + version.hex;
}

void BundleWebRequest::Send() {
    // A second call does nothing, whether the request is running or done.
    if (m_state != State::Idle) return;
    std::string local = LocalPath(m_uri);
    if (!local.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(local, ec)) {
            Fail(WebRequestResult::ConnectionError, "no bundle file at '" + local + "'");
            return;
        }
        // The result describes only how the bytes were obtained; a bundle that then fails to load
        // shows up as an error text beside Success.
        m_result = WebRequestResult::Success;
        Decode(AssetBundle::LoadFromFileAsync(local));
        return;
    }
    std::error_code ec;
    if (m_cached && std::filesystem::is_regular_file(m_cachePath, ec)) {
        m_fromCache = true;
        m_result = WebRequestResult::Success;
        Decode(AssetBundle::LoadFromFileAsync(m_cachePath));
        return;
    }
    m_transfer = WebRequest::Get(m_uri);
    m_transfer->SetTimeout(m_timeoutSeconds);
    m_transfer->SetMaxBodyBytes(bundle::kMaxDownloadBytes);
    m_transfer->Send();
    m_state = State::Transfer;
}

bool BundleWebRequest::isDone() const {
    Advance();
    return m_state == State::Done;
}

// The result is passed separately because a download can succeed and its content still be refused,
// as the checks in Advance do.
void BundleWebRequest::Fail(WebRequestResult result, std::string error) const {
    m_result = result;
    m_error = std::move(error);
    m_bundle.reset();
    m_state = State::Done;
}

void BundleWebRequest::Decode(std::shared_ptr<AssetBundleCreateRequest> load) const {
    m_load = std::move(load);
    m_state = State::Decoding;
}

void BundleWebRequest::Advance() const {
    if (m_state == State::Transfer && m_transfer->isDone()) {
        // Moved into a local so that every way out of this block releases the transfer. `bytes`
        // refers into it and is valid only until the block ends.
        auto transfer = std::move(m_transfer);
        if (transfer->result() != WebRequestResult::Success) {
            Fail(transfer->result(), transfer->error());
            return;
        }
        const std::string& bytes = transfer->downloadText();
        m_result = WebRequestResult::Success;
        // This check and the MD5 one come before the copy is written, so a download that fails
        // either is not kept.
        if (m_crc != 0 && Crc32(bytes) != m_crc) {
            Fail(WebRequestResult::Success, "bundle from '" + RedactUrl(m_uri) + "' fails its CRC check");
            return;
        }
        // Compared as text, so the expected value must be written the way Md5Hex writes it.
        if (!m_expectedMd5.empty() && Md5Hex(bytes) != m_expectedMd5) {
            Fail(WebRequestResult::Success, "bundle from '" + RedactUrl(m_uri) + "' does not have the expected MD5");
            return;
        }
        if (m_cached) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(m_cachePath).parent_path(), ec);
            // A copy that cannot be kept only costs a download next time.
            if (!WriteFileNow(m_cachePath, bytes))
                Debug::LogWarning("BundleWebRequest: cannot keep a copy at '" + m_cachePath + "'");
        }
        Decode(AssetBundle::LoadFromMemoryAsync(bytes));
    }
    // Not an `else`: a load that finishes at once is picked up in the same call that started it.
    if (m_state == State::Decoding && m_load->isDone()) {
        m_bundle = m_load->assetBundle();
        m_error = m_bundle ? "" : m_load->error();
        if (!m_bundle && m_fromCache) {
            // A damaged cache copy would fail every later request too.
            std::error_code ec;
            std::filesystem::remove(m_cachePath, ec);
        }
        // Released only after the bundle and the error text have been taken from it.
        m_load.reset();
        m_state = State::Done;
    }
}

}  // namespace engine
