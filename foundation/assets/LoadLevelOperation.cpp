/*
 * Starts a scene load when constructed and reports its end through polling; the callback runs from
 * inside IsDown.
 */
#include "foundation/assets/LoadLevelOperation.h"

LoadLevelOperation::LoadLevelOperation(const std::string& LevelName, engine::LoadSceneMode LoadMode,
                                       std::function<void()> CallBack)
    : m_Request(engine::SceneManager::LoadSceneAsync(LevelName, LoadMode)), m_CallBack(std::move(CallBack)) {}

bool LoadLevelOperation::IsDown() {
    if (m_Request && !m_Request->isDone()) return false;
    if (!m_Called) {
        // Marked first, so a callback that calls IsDown again is not run twice.
        m_Called = true;
        if (m_CallBack) m_CallBack();
    }
    return true;
}

float LoadLevelOperation::GetPrograss() { return m_Request ? m_Request->progress() : 1.f; }
