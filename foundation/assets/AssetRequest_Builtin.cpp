/*
 * Starts a bundle load from local content or the asset pack and leaves the waiting to the base
 * class. LoadAB opens the file or asks the retrieved pack for it, then StartPoll reports the
 * result. In app-bundle builds LoadGoogleAppBundlePack has to finish first, since it fills
 * playAssetPackRequest.
 */
#include "foundation/assets/AssetRequest_Builtin.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetUtility.h"
#include "foundation/core/BuildSetting.h"

namespace Kestrel::Asset {

namespace {
constexpr const char* kPackName = "pack";
}  // namespace

// Counts as done only with a bundle in hand; a load that ended without one stays false here. The
// base Poll watches the load itself, so such a failure is still reported.
bool AssetRequest_Builtin::isDone() {
    bool done = abRequest && abRequest->isDone() && abRequest->assetBundle();
    if (done && !m_timed) {
        m_timed = true;
        useTime = ElapsedMs();
    }
    return done;
}

void AssetRequest_Builtin::LoadAB() {
    if (*AssetConfig::ShowLog) engine::Debug::Log("AssetRequest_Builtin->开始加载AB:" + realName);
    if (!AssetUtility::IsPlainFileName(realName)) {
        // Never open a path that a bad list entry or name could steer out of the folder.
        engine::Debug::LogError("AssetRequest_Builtin->refused bundle file name [" + realName + "]");
        StartPoll(nullptr);
        return;
    }
    if (!Kestrel::Core::BuildSetting::IsAppBundle()) {
        MarkStart();
        abRequest = engine::AssetBundle::LoadFromFileAsync(AssetUtility::GetAbPath(realName));
    } else if (*playAssetPackRequest) {
        MarkStart();
        abRequest = (*playAssetPackRequest)->LoadAssetBundleAsync(realName);
    } else {
        // Without the pack no load can start; end as a failed load rather than waiting forever.
        engine::Debug::LogError("AssetRequest_Builtin->no asset pack to load [" + realName + "] from");
    }
    // abRequest is still null here if there was no pack, and StartPoll then ends the request as
    // failed.
    StartPoll(abRequest);
}

engine::Routine AssetRequest_Builtin::LoadGoogleAppBundlePack() {
    if (!Kestrel::Core::BuildSetting::IsAppBundle()) {
        engine::Debug::Log("====is not aab");
        co_await engine::NextFrame{};
        co_return;
    }
    auto request = platform::AssetDelivery::RetrieveAssetPackAsync(kPackName);
    co_await request;
    // On an error playAssetPackRequest is not assigned, so a LoadAB that finds it empty logs the
    // problem and fails instead of using a pack that did not arrive.
    if (request->Error() != platform::AssetDeliveryErrorCode::NoError) {
        engine::Debug::LogError(
            fmt::format("==Couldn't load google bundle {0} : {1}", kPackName, platform::ToString(request->Error())));
    } else {
        engine::Debug::LogWarning("====Pack 资源加载成功");
        *playAssetPackRequest = request;
    }
    co_await engine::NextFrame{};
}

}  // namespace Kestrel::Asset
