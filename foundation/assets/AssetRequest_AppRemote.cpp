#include "foundation/assets/AssetRequest_AppRemote.h"

#include <filesystem>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/Md5.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/assets/Asset.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetUtility.h"

namespace Kestrel::Asset {

namespace {
// Adds a slash only where one is missing: "a" and "a/" joined with "b" both give "a/b". An empty
// base returns the part unchanged.
std::string Join(std::string base, const std::string& part) {
    if (!base.empty() && base.back() != '/') base += '/';
    return base + part;
}

void Progress(const std::string& line) {
    if (*AssetConfig::ShowLog) engine::Debug::Log(line);
}

bool IsFile(const std::string& path) {
    // The error_code overload makes a failing lookup count as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::string AssetRequest_AppRemote::DownloadUrl(const std::string& fileName) {
    return Join(Join(Join(*AssetConfig::cdnUrl_AppRemote, "StreamingAssets"), AssetUtility::GetPlatformName()), fileName);
}

// Keyed by the bundle name, not by realName, so a new version overwrites the old copy instead of
// piling up beside it.
std::string AssetRequest_AppRemote::CachePath(const std::string& bundleName) {
    return engine::Application::persistentDataPath() + "/abRes/" + bundleName;
}

std::shared_ptr<engine::WebRequest> AssetRequest_AppRemote::NewDownload() const {
    auto request = engine::WebRequest::Get(DownloadUrl(realName));
    request->SetTimeout(*timeOut);
    request->SetMaxBodyBytes(engine::bundle::kMaxDownloadBytes);
    return request;
}

void AssetRequest_AppRemote::Create(const std::string& sbName, bool isShowLoadUI, AssetCallback complete,
                                    AssetCallback fiald) {
    AssetRequestBase::Create(sbName, isShowLoadUI, std::move(complete), std::move(fiald));
    webRequest = NewDownload();
}

// A file load takes precedence over the download. A download that was created but not sent counts
// as unfinished, because Create makes webRequest while the request may still have to wait for a
// slot.
bool AssetRequest_AppRemote::isDone() {
    if (abRequest) return abRequest->isDone();
    if (webRequest && webRequest->sent()) return webRequest->isDone();
    return false;
}

bool AssetRequest_AppRemote::isError() {
    if (abRequest) return false;
    if (!webRequest) return true;
    auto result = webRequest->result();
    return result == engine::WebRequestResult::ConnectionError || result == engine::WebRequestResult::ProtocolError;
}

void AssetRequest_AppRemote::LoadAB() {
    // Both names become file names: anything but a plain name could reach outside the folders.
    if (!AssetUtility::IsPlainFileName(abName) || !AssetUtility::IsPlainFileName(realName)) {
        engine::Debug::LogError("AssetRequest_AppRemote->refused bundle name [" + abName + "] / [" + realName + "]");
        StartPoll(nullptr);
        return;
    }
    std::string cached = engine::PlayerPrefs::GetString("md5_" + abName, "");
    // Without a listed MD5 an existing copy is accepted as it is. With one, a missing preference
    // also counts as changed: "" differs from the MD5, so a first run downloads even when the app
    // has the file.
    bool changed = !md5.empty() && cached != md5;
    std::string cacheFile = CachePath(abName);
    std::string appFile = AssetUtility::GetAbPath(abName);
    if (!changed && IsFile(cacheFile)) {
        // Drops the unsent download, which also makes ReLoad do nothing for a bundle read from the
        // cache.
        webRequest.reset();
        Progress("AssetRequest_AppRemote->开始加载缓存AB:" + cacheFile);
        MarkStart();
        abRequest = engine::AssetBundle::LoadFromFileAsync(cacheFile);
        StartPolling();
    } else if (!changed && IsFile(appFile)) {
        Progress("AssetRequest_AppRemote->开始加载内部AB:" + appFile);
        MarkStart();
        abRequest = engine::AssetBundle::LoadFromFileAsync(appFile);
        StartPolling();
    } else {
        Progress("AssetRequest_AppRemote->开始加载远端AB:" + realName);
        if (!webRequest) webRequest = NewDownload();
        webRequest->Send();
        MarkStart();
        StartPolling();
        if (*Asset::OnShowResLoad) (*Asset::OnShowResLoad)(isShowLoad);
    }
}

// With the initial reLoadCount of 1 a single retry is possible: the count falls to 0 and
// isCanReLoad becomes false. The clock is not restarted, so useTime runs from the first attempt.
void AssetRequest_AppRemote::ReLoad() {
    if (!webRequest || reLoadCount <= 0) return;
    --reLoadCount;
    isCanReLoad = reLoadCount >= 1;
    webRequest = NewDownload();
    webRequest->Send();
    StartPolling();
}

void AssetRequest_AppRemote::StartPolling() {
    // Two routines polling at once could each call OnDone, so the earlier one is stopped first.
    StopCoroutine(m_poll);
    m_poll = StartCoroutine(Poll(engine::Ref<AssetRequest_AppRemote>(this)));
}

void AssetRequest_AppRemote::CacheDownload() {
    const std::string& bytes = webRequest->downloadText();
    // The map's MD5 ships with the app; a download that does not carry it is never cached or decoded.
    if (md5.empty()) {
        engine::Debug::LogError("AssetRequest_AppRemote->no MD5 to check the download of [" + realName + "] against");
        return;
    }
    if (engine::Md5Hex(bytes) != engine::bundle::ToLowerAscii(md5)) {
        engine::Debug::LogError("AssetRequest_AppRemote->download of [" + realName + "] does not match its MD5");
        return;
    }
    std::string path = CachePath(abName);
    std::error_code ec;
    std::filesystem::create_directories(engine::Application::persistentDataPath() + "/abRes", ec);
    std::string error;
    // The preference vouches for the cache copy, so it is set only once the copy is whole on disk.
    if (engine::WriteFileNow(path, bytes)) {
        engine::Debug::Log("资源保存成功!" + path);
        engine::PlayerPrefs::SetString("md5_" + abName, md5);
        _assetBundle = engine::AssetBundle::LoadFromFile(path, &error);
    } else {
        engine::Debug::LogWarning("AssetRequest_AppRemote->cannot write the cache copy " + path);
        _assetBundle = engine::AssetBundle::LoadFromMemory(bytes, &error);
    }
    if (!_assetBundle) engine::Debug::LogError("AssetRequest_AppRemote->[" + realName + "] " + error);
}

engine::Routine AssetRequest_AppRemote::Poll(engine::Ref<AssetRequest_AppRemote> self) {
    for (;;) {
        // The pointer is fetched anew after each wait, as the component may be destroyed in
        // between.
        AssetRequest_AppRemote* request = self.get();
        if (!request) co_return;
        if (request->isDone()) break;
        co_await engine::NextFrame{};
    }
    // No wait lies between the loop's last check and this line, so the pointer is not null here.
    AssetRequest_AppRemote* request = self.get();
    if (request->abRequest)
        request->_assetBundle = request->abRequest->assetBundle();
    else if (!request->isError())
        request->CacheDownload();
    else if (request->webRequest)
        engine::Debug::LogError("AssetRequest_AppRemote->download of [" + request->realName +
                                "] failed: " + request->webRequest->error());
    request->useTime = request->ElapsedMs();
    if (request->OnDone) request->OnDone(request);
}

}  // namespace Kestrel::Asset
