#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AuthenticationRoot;

// The real-name flow before play: the privacy step, the real-name form (or its shortcuts), the
// re-confirm pop-up of a stored identity, and the minors' gate. Its pop-ups live under a canvas
// root of its own. In this edition only the age tip is reached in play.
class Authentication_Flow {
public:
    using Action = std::function<void()>;

    static void Init(engine::GameObject* rootTrans, bool isReqPermissions, const std::string& taptapClientID);
    static void ShowPrivacyPop(Action endCall, bool cosUser);
    static void ShowAuthenticationPop(Action endCall, bool showQuickService);
    // endCall runs once the real-name step has ended (before the minors' gate).
    static void CheckIsAuthentication(Action endCall = nullptr);
    static void CheckIsNonage();
    static void OpenAgeTip(const std::string& str);
    static void IfNeedRun(Action endCall);

    // The player passed the real-name step (the preference "AuthenticationSuc" exists).
    static bool isAuth();
    // The stored ID number gives an age under 18.
    static bool isNonage();
    // The root for the flow's pop-ups: made when there is none, else shown.
    static engine::GameObject* RootTransform();
    static void CreateRootTransform();
    // Hides the root; with isRemove destroys it, and the next RootTransform makes a new one.
    static void DestroyRoot(bool isRemove);
    static void CheckInit();
    static void ShowMsg(const std::string& msg);
    static bool isTapTapInstalled();
    static bool IsEn();
    static void CheckGetUser();

    // A built-in template ("Prefab/...") copied under parent; null (with an error) when it does not load.
    static engine::GameObject* Instantiate(const std::string& path, engine::GameObject* parent);
    static AuthenticationRoot* root();
    static bool isInit();
    static void ResetForTests();

private:
    static void Init_internal(engine::GameObject* rootTrans);
};
