#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"

namespace Kestrel::Asset {

using AssetCallback = std::function<void()>;

// The load of one bundle, as a component on a scene object named after the bundle.
class AssetRequestBase : public engine::Behaviour {
public:
    std::string abName;
    std::string realName;
    std::string md5;
    // Repeated requests for a bundle in flight append theirs; they run in request order.
    std::vector<AssetCallback> onComplete;
    std::vector<AssetCallback> onFiald;
    std::function<void(AssetRequestBase*)> OnDone;
    double startTime = 0;
    double useTime = 0;
    bool isShowLoad = false;
    int state = -1;
    std::shared_ptr<engine::AssetBundle> _assetBundle;
    bool isCanReLoad = false;

    virtual void Create(const std::string& sbName, bool isShowLoadUI, AssetCallback onComplete, AssetCallback fiald);
    virtual std::shared_ptr<engine::AssetBundle> assetBundle() { return nullptr; }
    virtual bool isDone() { return false; }
    virtual bool isError() { return false; }
    virtual void LoadAB() {}
    virtual void ReLoad() {}

    void OnComplete();
    void OnFiald();

protected:
    // Polls a started bundle load once per frame; a null load ends as a failure on the next frame.
    void StartPoll(std::shared_ptr<engine::AssetBundleCreateRequest> load);
    void MarkStart();
    double ElapsedMs() const;

private:
    static engine::Routine Poll(engine::Ref<AssetRequestBase> self, std::shared_ptr<engine::AssetBundleCreateRequest> load);
    // useTime comes from a monotonic clock; startTime stays wall-clock for the logs.
    std::chrono::steady_clock::time_point m_started{};
};

}  // namespace Kestrel::Asset
