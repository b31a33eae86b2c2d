/*
 * Loads a bundle through a web request whose address and checks depend on requestType and the CDN
 * setting. Create builds the request through NewRequest, which gives null for an unsuitable name
 * or a needed but missing MD5; LoadAB sends it or reports a failure. Poll then waits, stores the
 * bundle and calls OnDone, which hands the request back to its owner.
 */
#include "foundation/assets/AssetRequest_WebGL.h"

#include "engine/bundle/BundleFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundation/assets/Asset.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetRequest_AppRemote.h"
#include "foundation/assets/AssetUtility.h"

namespace Kestrel::Asset {

namespace {
constexpr int kTimeOut = 30;

// True exactly when BundleUrl returns a DownloadUrl address, so the two have to change together;
// NewRequest bases its demand for an MD5 on it.
bool Downloads(AssetRequestEnum kind) {
    return kind != AssetRequestEnum::Webgl_weixin && !AssetConfig::cdnUrl_AppRemote->empty();
}
}  // namespace

std::string AssetRequest_WebGL::BundleUrl(AssetRequestEnum kind, const std::string& fileName) {
    if (kind == AssetRequestEnum::Webgl_weixin) return AssetUtility::GetAbPath(fileName);
    if (AssetConfig::cdnUrl_AppRemote->empty())
        return "file:///" + engine::Application::streamingAssetsPath() + "/WebGL/" + fileName;
    return AssetRequest_AppRemote::DownloadUrl(fileName);
}

std::shared_ptr<engine::BundleWebRequest> AssetRequest_WebGL::NewRequest() const {
    AssetRequestEnum kind = *AssetConfig::requestType;
    // The file name becomes part of a path or URL; and a download is only used when its MD5 can be checked.
    if (!AssetUtility::IsPlainFileName(realName) || (Downloads(kind) && md5.empty())) return nullptr;
    std::string url = BundleUrl(kind, realName);
    std::shared_ptr<engine::BundleWebRequest> request;
    if (Downloads(kind)) {
        request = engine::BundleWebRequest::GetAssetBundle(url, engine::Hash128::Compute(md5), 0);
        request->SetExpectedMd5(engine::bundle::ToLowerAscii(md5));
    } else if (!AssetConfig::cdnUrl_AppRemote->empty()) {
        // Reached only by Webgl_weixin with a CDN set. An unlisted bundle has no MD5, so its
        // realName supplies the hash instead.
        request = engine::BundleWebRequest::GetAssetBundle(url, engine::Hash128::Compute(md5.empty() ? realName : md5), 0);
    } else {
        request = engine::BundleWebRequest::GetAssetBundle(url);
    }
    request->SetTimeout(kTimeOut);
    return request;
}

void AssetRequest_WebGL::Create(const std::string& sbName, bool isShowLoadUI, AssetCallback complete, AssetCallback fiald) {
    AssetRequestBase::Create(sbName, isShowLoadUI, std::move(complete), std::move(fiald));
    webRequest = NewRequest();
}

std::shared_ptr<engine::AssetBundle> AssetRequest_WebGL::assetBundle() { return _assetBundle; }

bool AssetRequest_WebGL::isDone() {
    if (!webRequest || !webRequest->isDone()) return false;
    // Sets useTime at the first call that sees success, so that repeated calls do not stretch it.
    if (!m_timed && !isError()) {
        m_timed = true;
        useTime = ElapsedMs();
    }
    return true;
}

bool AssetRequest_WebGL::isError() {
    if (!webRequest) return true;
    auto result = webRequest->result();
    return result == engine::WebRequestResult::ConnectionError || result == engine::WebRequestResult::ProtocolError;
}

void AssetRequest_WebGL::LoadAB() {
    if (*AssetConfig::ShowLog) engine::Debug::Log("AssetRequest_WebGL->开始加载AB->:" + abName);
    // Null means that NewRequest refused. The failure still goes through StartPoll, so that OnDone
    // is called and the loader can free the slot and run the failure callbacks.
    if (!webRequest) {
        engine::Debug::LogError("AssetRequest_WebGL->refused bundle [" + realName + "]: not a plain file name, or no MD5 to check its download against");
        StartPoll(nullptr);
        return;
    }
    webRequest->Send();
    MarkStart();
    StartPolling();
    if (*Asset::OnShowResLoad) (*Asset::OnShowResLoad)(isShowLoad);
}

void AssetRequest_WebGL::ReLoad() {
    if (!webRequest || reLoadCount <= 0) return;
    // The new request is built before anything changes: if it is refused, the old request and the
    // retry count stay as they are.
    auto next = NewRequest();
    if (!next) return;
    --reLoadCount;
    isCanReLoad = reLoadCount >= 1;
    webRequest = std::move(next);
    webRequest->Send();
    StartPolling();
    if (*Asset::OnShowResLoad) (*Asset::OnShowResLoad)(isShowLoad);
}

void AssetRequest_WebGL::StartPolling() {
    StopCoroutine(m_poll);
    // Lets isDone take the time again for a reloaded request.
    m_timed = false;
    m_poll = StartCoroutine(Poll(engine::Ref<AssetRequest_WebGL>(this)));
}

engine::Routine AssetRequest_WebGL::Poll(engine::Ref<AssetRequest_WebGL> self) {
    for (;;) {
        AssetRequest_WebGL* request = self.get();
        if (!request) co_return;
        // webRequest is set whenever this routine runs, because LoadAB and ReLoad return before
        // StartPolling without one.
        if (request->webRequest->isDone()) break;
        co_await engine::NextFrame{};
    }
    AssetRequest_WebGL* request = self.get();
    request->_assetBundle = request->webRequest->assetBundle();
    if (!request->_assetBundle && !request->webRequest->error().empty())
        engine::Debug::LogError("AssetRequest_WebGL->[" + request->realName + "] " + request->webRequest->error());
    request->useTime = request->ElapsedMs();
    if (request->OnDone) request->OnDone(request);
}

}  // namespace Kestrel::Asset
