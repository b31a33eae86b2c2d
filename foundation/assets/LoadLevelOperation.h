#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "foundation/assets/LoadOperationBase.h"

// Starts the asynchronous load of a scene at construction.
class LoadLevelOperation : public LoadOperationBase {
public:
    LoadLevelOperation(const std::string& LevelName, engine::LoadSceneMode LoadMode, std::function<void()> CallBack = nullptr);

    // True once the scene is loaded; the callback runs on the first such answer only.
    bool IsDown() override;
    float GetPrograss() override;

private:
    std::shared_ptr<engine::AsyncOperation> m_Request;
    std::function<void()> m_CallBack;
    bool m_Called = false;
};
