/*
 * Turns an engine asset request into a pollable operation. IsDown is also what delivers the asset,
 * so the callback waits until somebody polls.
 */
#include "foundation/assets/LoadAssetOperation.h"

LoadAssetOperation::LoadAssetOperation(std::shared_ptr<engine::AssetBundleRequest> Request, LoadFinishCallBack CallBack)
    : m_Request(std::move(Request)), m_CallBack(std::move(CallBack)) {}

bool LoadAssetOperation::IsDown() {
    // A null request counts as finished, and the callback then receives null.
    if (m_Request && !m_Request->isDone()) return false;
    // Callers poll every frame; a second call must not deliver the asset again.
    if (!m_Called) {
        // Set before the call, so a callback that polls again cannot re-enter itself.
        m_Called = true;
        if (m_CallBack) m_CallBack(GetLoadedAsset());
    }
    return true;
}

float LoadAssetOperation::GetPrograss() { return m_Request ? m_Request->progress() : 1.f; }

engine::AssetPtr LoadAssetOperation::GetLoadedAsset() { return m_Request ? m_Request->asset() : nullptr; }
