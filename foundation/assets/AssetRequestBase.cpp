/*
 * Carries the parts that bundle requests share: resolving the name, polling a load and running the
 * callbacks. Create fills in names and MD5 from AssetConfig, a derived LoadAB can call MarkStart
 * and StartPoll, and Poll stores the bundle and reports through OnDone, whose receiver ends the
 * request with OnComplete or OnFiald.
 */
#include "foundation/assets/AssetRequestBase.h"

#include <exception>

#include "engine/core/Debug.h"
#include "foundation/assets/Asset.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetUtility.h"

namespace Kestrel::Asset {

void AssetRequestBase::Create(const std::string& sbName, bool isShowLoadUI, AssetCallback complete, AssetCallback fiald) {
    abName = sbName;
    gameObject()->SetName(sbName);
    isShowLoad = isShowLoadUI;
    if (complete) onComplete.push_back(std::move(complete));
    if (fiald) onFiald.push_back(std::move(fiald));
    ABConfig config = AssetConfig::GetAbConfig(sbName);
    realName = config.RealName;
    // An unlisted name has no MD5; md5 then stays empty and realName equals abName.
    if (!config.Md5.empty()) md5 = config.Md5;
}

void AssetRequestBase::OnComplete() {
    engine::GameObject::Destroy(gameObject());
    if (*Asset::OnHideResLoad) (*Asset::OnHideResLoad)(isShowLoad);
    // The loop runs over a copy, so a callback may add to onComplete without invalidating the
    // iteration.
    auto callbacks = onComplete;
    for (auto& callback : callbacks)
        if (callback) callback();
}

void AssetRequestBase::OnFiald() {
    engine::GameObject::Destroy(gameObject());
    // A throwing callback is logged here and skips the remaining ones, instead of unwinding into
    // AssetRequestDone.
    try {
        if (*Asset::OnHideResLoad) (*Asset::OnHideResLoad)(isShowLoad);
        auto callbacks = onFiald;
        for (auto& callback : callbacks)
            if (callback) callback();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void AssetRequestBase::MarkStart() {
    startTime = AssetUtility::NowTime();
    m_started = std::chrono::steady_clock::now();
}

double AssetRequestBase::ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_started).count();
}

void AssetRequestBase::StartPoll(std::shared_ptr<engine::AssetBundleCreateRequest> load) {
    StartCoroutine(Poll(engine::Ref<AssetRequestBase>(this), std::move(load)));
}

// Holds a Ref instead of this, because the component can be destroyed during the waits; the check
// after them then ends the routine without a report.
engine::Routine AssetRequestBase::Poll(engine::Ref<AssetRequestBase> self, std::shared_ptr<engine::AssetBundleCreateRequest> load) {
    if (load) {
        while (!load->isDone()) co_await engine::NextFrame{};
    } else {
        // Lets the caller of LoadAB finish its own work before OnDone runs.
        co_await engine::NextFrame{};
    }
    AssetRequestBase* request = self.get();
    if (!request) co_return;
    request->_assetBundle = load ? load->assetBundle() : nullptr;
    request->useTime = request->ElapsedMs();
    if (request->OnDone) request->OnDone(request);
}

}  // namespace Kestrel::Asset
