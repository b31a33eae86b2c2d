/*
 * Asks for the player's agreement in a pop-up that describes the permissions about to be
 * requested. IfNeedOpen decides whether one is needed and builds it from a template; OnOpen then
 * keeps the permissions to request and OnRefreshUI draws their cells. Agreeing saves the
 * agreement, sends the request and closes, while refusing only shows a message. Closed drops the
 * shared instance before it runs the waiting close actions.
 */
#include "services/sdk/Pop_PermissionsRequest.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Permission.h"
#include "engine/core/Resources.h"
#include "engine/template/Template.h"
#include "foundation/core/Log.h"
#include "services/auth/AuthData.h"
#include "services/auth/Authentication_Flow.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(Pop_PermissionsRequest, engine::Behaviour)

namespace {
engine::PerRun<engine::Ref<Pop_PermissionsRequest>> g_instance;

std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError("built-in template '" + path + "' is missing");
        return nullptr;
    }
    std::string error;
    // The template is named by what follows the last slash: "A/B" gives "B". Without a slash,
    // rfind returns npos and adding 1 wraps to 0, so the whole path is the name.
    auto tmpl = engine::Template::Parse(*text, path.substr(path.rfind('/') + 1), error);
    if (!tmpl) engine::Debug::LogError("built-in template '" + path + "': " + error);
    return tmpl;
}
}  // namespace

void Pop_PermissionsRequest::Reflect(engine::TypeBuilder<Pop_PermissionsRequest>& t) {
    t.Field("Sol_PermissionCell", &Pop_PermissionsRequest::Sol_PermissionCell)
        .Field("Tran_PermissionsContent", &Pop_PermissionsRequest::Tran_PermissionsContent)
        .Field("Tran_Permission", &Pop_PermissionsRequest::Tran_Permission)
        .Field("Tran_Empty", &Pop_PermissionsRequest::Tran_Empty)
        .Field("Btn_Permissions", &Pop_PermissionsRequest::Btn_Permissions)
        .Field("Btn_Refuse", &Pop_PermissionsRequest::Btn_Refuse)
        .Method("OnBtn_PermissionsClick", &Pop_PermissionsRequest::OnBtn_PermissionsClick)
        .Method("OnBtn_RefuseClick", &Pop_PermissionsRequest::OnBtn_RefuseClick)
        .Method("Btn_OpenLog", &Pop_PermissionsRequest::Btn_OpenLog);
}

Pop_PermissionsRequest* Pop_PermissionsRequest::instance() { return g_instance->get(); }

void Pop_PermissionsRequest::IfNeedOpen(const std::vector<std::string>& permissions, engine::GameObject* content,
                                        std::function<void()> closeAction) {
    // A call made while a pop-up is open adds only its close action; its permissions are not
    // merged into the open one.
    if (Pop_PermissionsRequest* open = instance()) {
        // The caller still hears when the open pop-up closes.
        if (closeAction) open->m_LaterCloseActions.push_back(std::move(closeAction));
        return;
    }
    // With the agreement already saved nothing is shown, and the close action runs before this
    // call returns.
    if (AuthData::IsAgreement()) {
        if (closeAction) closeAction();
        return;
    }
    // This list may end up empty and the pop-up still opens, since the agreement itself is
    // missing; OnRefreshUI then shows Tran_Empty.
    std::vector<std::string> waiting;
    for (const auto& name : permissions) {
        if (name.empty() || engine::Permission::HasUserAuthorizedPermission(name)) continue;
        waiting.push_back(name);
        engine::Debug::Log("=====>PermissionsRequest:需要请求权限[" + name + "]");
    }
    auto tmpl = LoadTemplate(kTemplate);
    engine::GameObject* go = tmpl ? tmpl->Instantiate(content) : nullptr;
    auto* pop = go ? go->GetComponent<Pop_PermissionsRequest>() : nullptr;
    if (!pop) {
        if (go) engine::GameObject::Destroy(go);
        engine::Debug::LogError("Pop_PermissionsRequest: the pop-up cannot be made");
        return;
    }
    *g_instance = engine::Ref<Pop_PermissionsRequest>(pop);
    // OnOpen must come first, because OnRefreshUI draws from the cfg and waiteRequest that it
    // sets.
    pop->OnOpen(waiting, std::move(closeAction));
    pop->OnRefreshUI();
}

void Pop_PermissionsRequest::OnOpen(const std::vector<std::string>& list, std::function<void()> action) {
    cfg = PermissionCfg::Load();
    waiteRequest.clear();
    for (const auto& name : list) {
        // A name the table does not describe is dropped, so no permission is requested without an
        // explanation. When the table failed to load, that drops every name.
        if (cfg && cfg->Find(name))
            waiteRequest.push_back(name);
        else
            Log::w("PermissionsRequest", "no description for [" + name + "]: not requested");
    }
    closeAction = std::move(action);
}

void Pop_PermissionsRequest::OnRefreshUI() {
    for (auto& cell : solPermissionCells)
        if (cell) engine::GameObject::Destroy(cell->gameObject());
    solPermissionCells.clear();
    // The row template is loaded only when there is something to list.
    std::shared_ptr<engine::Template> row = waiteRequest.empty() ? nullptr : LoadTemplate(Sol_PermissionCell);
    std::vector<const PermissionItem*> shown;
    for (const auto& name : waiteRequest) {
        const PermissionItem* item = cfg ? cfg->Find(name) : nullptr;
        if (!item || !row || !Tran_PermissionsContent) continue;
        // One item can describe several permissions, and Find returns the same pointer for each of
        // them. Two names from one item therefore draw a single cell, while both stay in
        // waiteRequest and are requested.
        if (std::find(shown.begin(), shown.end(), item) != shown.end()) continue;
        shown.push_back(item);
        engine::GameObject* go = row->Instantiate(Tran_PermissionsContent->gameObject());
        auto* cell = go->GetComponent<::Sol_PermissionCell>();
        if (!cell) continue;
        cell->Init(*item);
        go->SetActive(true);
        solPermissionCells.emplace_back(cell);
    }
    if (Btn_Permissions) Btn_Permissions->SetInteractable(true);
    bool any = !waiteRequest.empty();
    if (Tran_Permission) Tran_Permission->gameObject()->SetActive(any);
    if (Tran_Empty) Tran_Empty->gameObject()->SetActive(!any);
}

void Pop_PermissionsRequest::OnBtn_PermissionsClick() {
    // From here on IfNeedOpen takes its early way out and opens no further pop-up.
    AuthData::SaveAgreement();
    den.clear();
    if (!waiteRequest.empty()) {
        std::string joined;
        // The comma goes before each name but the first: A and B become "A,B", sent as one
        // request.
        for (const auto& name : waiteRequest) joined += (joined.empty() ? "" : ",") + name;
        K_SDK::Tools::RequestPermissions(joined);
    }
    if (Btn_Permissions) Btn_Permissions->SetInteractable(false);
    // Closes at once, without waiting for the answers to the request.
    Closed();
}

void Pop_PermissionsRequest::OnBtn_RefuseClick() { Authentication_Flow::ShowMsg("须同意才能进入游戏"); }

void Pop_PermissionsRequest::Closed() {
    // Cleared before the actions run, so an action that calls IfNeedOpen is not queued on the
    // pop-up that is closing.
    if (instance() == this) *g_instance = engine::Ref<Pop_PermissionsRequest>();
    engine::GameObject::Destroy(gameObject());
    Authentication_Flow::DestroyRoot(false);
    // Both the action and the later list are moved into locals and emptied before anything is
    // called. A nested call to Closed then finds nothing left, so no action runs twice, and the
    // loop below does not depend on this object's members.
    std::function<void()> action = std::move(closeAction);
    closeAction = nullptr;
    std::vector<std::function<void()>> later = std::move(m_LaterCloseActions);
    m_LaterCloseActions.clear();
    if (action) action();
    for (auto& a : later)
        if (a) a();
}

void Pop_PermissionsRequest::CheckEnd() {
    // The answer handlers take names out of waiteRequest, so empty means the last one has been
    // answered.
    if (waiteRequest.empty()) Closed();
}

void Pop_PermissionsRequest::Btn_OpenLog() {
    // The first four presses only count; the fifth resets the count and flips the forced log, so
    // five more flip it back.
    if (++touchCount < 5) return;
    touchCount = 0;
    Log::SetForceOpenLog(!Log::ForceOpenLog());
}

void Pop_PermissionsRequest::PermissionGranted(const std::string& permissionName) {
    // Removes every copy of the name, so a permission listed twice needs only one answer.
    std::erase(waiteRequest, permissionName);
    CheckEnd();
}

void Pop_PermissionsRequest::PermissionDenied(const std::string& permissionName) {
    std::erase(waiteRequest, permissionName);
    den.push_back(permissionName);
    CheckEnd();
}

void Pop_PermissionsRequest::PermissionDeniedAndDontAskAgain(const std::string& permissionName) {
    // Both kinds of denial are recorded alike in den.
    PermissionDenied(permissionName);
}

void Pop_PermissionsRequest::OnEnable() {
    // The listeners capture this, so the tokens are kept for OnDisable to remove exactly these
    // two; left in place, they could call into a destroyed pop-up.
    if (Btn_Permissions) m_AgreeToken = Btn_Permissions->onClick.AddListener([this] { OnBtn_PermissionsClick(); });
    if (Btn_Refuse) m_RefuseToken = Btn_Refuse->onClick.AddListener([this] { OnBtn_RefuseClick(); });
    // Made anew on each enable and released in OnDisable, since its handlers capture this as well.
    permissionCallbacks = std::make_shared<PermissionCallbacks>();
    permissionCallbacks->PermissionGranted = [this](const std::string& n) { PermissionGranted(n); };
    permissionCallbacks->PermissionDenied = [this](const std::string& n) { PermissionDenied(n); };
    permissionCallbacks->PermissionDeniedAndDontAskAgain = [this](const std::string& n) { PermissionDeniedAndDontAskAgain(n); };
}

void Pop_PermissionsRequest::OnDisable() {
    if (Btn_Permissions) Btn_Permissions->onClick.RemoveListener(m_AgreeToken);
    if (Btn_Refuse) Btn_Refuse->onClick.RemoveListener(m_RefuseToken);
    permissionCallbacks.reset();
}

void Pop_PermissionsRequest::OnDestroy() {
    // Covers a pop-up destroyed by other means than Closed. The comparison keeps an old pop-up
    // from clearing the reference to a newer one.
    if (instance() == this) *g_instance = engine::Ref<Pop_PermissionsRequest>();
}
