/*
 * Runs named actions once per frame and holds back changes made while they run. During the walk,
 * adds and removals go to a static pending map that Update applies afterwards; changing
 * updateActions directly could destroy the running action or the walk's iterator.
 */
#include "foundation/core/K_SDK_DelayCallAction.h"

#include "engine/core/Time.h"

namespace K_SDK {

void DelayCallAction::AddUpdateAction(const std::string& name, UpdateAction action) {
    if (*isRunAction)
        (*updateActionsTempDic)[name] = std::move(action);
    else
        updateActions[name] = std::move(action);
}

void DelayCallAction::RemoveUpdateAction(const std::string& name) {
    if (*isRunAction)
        (*updateActionsTempDic)[name] = std::nullopt;
    else
        updateActions.erase(name);
}

void DelayCallAction::RemoveAllUpdateAction() {
    if (*isRunAction) {
        // Drops the changes queued so far, so only those made after this call survive it.
        updateActionsTempDic->clear();
        *removeAllPending = true;
    } else {
        updateActions.clear();
    }
}

void DelayCallAction::Update() {
    if (updateActions.empty()) return;
    *isRunAction = true;
    const float dt = engine::Time::deltaTime();
    for (auto& [name, action] : updateActions)
        if (action) action(dt);
    *isRunAction = false;
    if (*removeAllPending) updateActions.clear();
    *removeAllPending = false;
    auto pending = std::move(*updateActionsTempDic);
    // A moved-from map has unspecified content, hence the explicit clear.
    updateActionsTempDic->clear();
    for (auto& [name, action] : pending) {
        if (action)
            updateActions[name] = std::move(*action);
        else
            updateActions.erase(name);
    }
}

}  // namespace K_SDK
