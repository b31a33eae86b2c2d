#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/sdk/PermissionCallbacks.h"
#include "services/sdk/PermissionCfg.h"
#include "services/sdk/Sol_PermissionCell.h"

// The privacy and permission pop-up off Android: lists the permissions still to grant that the
// table describes; agreeing records the agreement, asks the native side for them and closes;
// refusing shows a message and stays. Main thread only.
class Pop_PermissionsRequest : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefab/Pop_PermissionsRequest";

    // The open pop-up, or none.
    static Pop_PermissionsRequest* instance();

    std::string Sol_PermissionCell;  // the built-in template of one row, set in the layout
    engine::Ref<engine::RectTransform> Tran_PermissionsContent;
    engine::Ref<engine::RectTransform> Tran_Permission;
    engine::Ref<engine::RectTransform> Tran_Empty;
    engine::Ref<engine::Button> Btn_Permissions;
    engine::Ref<engine::Button> Btn_Refuse;

    const PermissionCfg* cfg = nullptr;
    std::vector<std::string> waiteRequest;
    std::vector<std::string> den;
    std::vector<engine::Ref<::Sol_PermissionCell>> solPermissionCells;
    std::shared_ptr<PermissionCallbacks> permissionCallbacks;
    std::function<void()> closeAction;
    int touchCount = 0;

    // Opens the pop-up under content unless the player agreed before (then closeAction runs at
    // once). While one is open, a second call's closeAction runs when that one closes.
    static void IfNeedOpen(const std::vector<std::string>& permissions, engine::GameObject* content,
                           std::function<void()> closeAction);
    void OnOpen(const std::vector<std::string>& list, std::function<void()> closeAction);
    void OnRefreshUI();
    void Closed();
    void CheckEnd();

    void OnBtn_PermissionsClick();
    void OnBtn_RefuseClick();
    void Btn_OpenLog();

    void PermissionGranted(const std::string& permissionName);
    void PermissionDenied(const std::string& permissionName);
    void PermissionDeniedAndDontAskAgain(const std::string& permissionName);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<Pop_PermissionsRequest>& t);

private:
    engine::BoundEvent::Token m_AgreeToken = 0, m_RefuseToken = 0;
    std::vector<std::function<void()>> m_LaterCloseActions;
};
