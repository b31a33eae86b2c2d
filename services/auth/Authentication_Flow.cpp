#include "services/auth/Authentication_Flow.h"

#include <map>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/time/GetServerTime.h"
#include "engine/core/Resources.h"
#include "engine/template/Template.h"
#include "engine/ui/EventSystem.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/Log.h"
#include "foundation/storage/UserData.h"
#include "game/ui/LanguageText.h"
#include "services/auth/AuthData.h"
#include "services/auth/AuthenticationAsset.h"
#include "services/auth/AuthenticationRoot.h"
#include "services/auth/AuthenticationToast.h"
#include "services/auth/Pop_AgeTip.h"
#include "services/auth/Pop_AlreadyRegister.h"
#include "services/auth/Pop_Authentication.h"
#include "services/auth/Pop_NonageTip.h"
#include "services/auth/TapTap.h"
#include "services/cloud/CosMgr.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Pop_PermissionsRequest.h"
#include "services/sdk/Tools.h"

namespace {

struct FlowState {
    // The object that pop-ups hang from, either handed in through Init or made by
    // CreateRootTransform. The component reference root below is set only by CreateRootTransform.
    engine::Ref<engine::GameObject> _root;
    bool isInit = false;
    engine::Ref<AuthenticationRoot> root;
    std::string _taptapClientID;
    Authentication_Flow::Action _endCall;
    std::map<std::string, std::shared_ptr<engine::Template>> templates;
};

engine::PerRun<FlowState> g_state;

FlowState& S() { return *g_state; }

bool HasStoredIdentity() {
    const auto& user = Kestrel::Core::UserData::GetData();
    return user.idName && !user.idName->empty() && user.idNumber && !user.idNumber->empty();
}

// Does nothing while no AuthenticationRoot component is held, which is the case for a root handed
// in through Init.
void SetBg(void (AuthenticationRoot::*set)()) {
    if (AuthenticationRoot* r = S().root.get()) (r->*set)();
}

void ShowForm(Authentication_Flow::Action endCall, bool showQuickService) {
    // Called for its side effect: the root has to exist before SetBg, which would otherwise find
    // no component to colour.
    Authentication_Flow::RootTransform();
    SetBg(&AuthenticationRoot::SetBgColorHalfBack);
    Pop_Authentication::IfNeedOpen(
        Authentication_Flow::RootTransform(),
        [endCall] {
            // The form's end leads into the minors' gate, and only the gate's own callback
            // finishes the flow: endCall first, then the root is destroyed. endCall is captured by
            // value because the closures outlive this call.
            Pop_NonageTip::IfNeedOpen(Authentication_Flow::RootTransform(), [endCall] {
                if (endCall) endCall();
                Authentication_Flow::DestroyRoot(true);
            });
        },
        showQuickService);
}

}  // namespace

void Authentication_Flow::ResetForTests() { S() = FlowState{}; }

bool Authentication_Flow::isInit() { return S().isInit; }

AuthenticationRoot* Authentication_Flow::root() { return S().root.get(); }

bool Authentication_Flow::isAuth() { return engine::PlayerPrefs::HasKey("AuthenticationSuc"); }

bool Authentication_Flow::isNonage() {
    if (!K_SDK::GetServerTime::IsGetServerTime()) return true;  // the device's date is the player's to move
    return Pop_NonageTip::CalculateAge(engine::PlayerPrefs::GetString("AuthenticationIdNumber", "")) < 18;
}

// Parses a template once per path and run, then copies the cached one. A failed load is not
// cached, so the next call tries again.
engine::GameObject* Authentication_Flow::Instantiate(const std::string& path, engine::GameObject* parent) {
    auto& cache = S().templates;
    auto it = cache.find(path);
    if (it == cache.end()) {
        auto text = engine::Resources::LoadText(path);
        std::string error;
        std::shared_ptr<engine::Template> t;
        // The name is the last part of the path: "Prefab/FloatingToast" gives "FloatingToast".
        // Without a slash, npos + 1 wraps to 0 and the whole path is used.
        if (text) t = engine::Template::Parse(*text, path.substr(path.rfind('/') + 1), error);
        if (!t) {
            engine::Debug::LogError("template " + path + " does not load: " + (text ? error : "missing"));
            return nullptr;
        }
        it = cache.emplace(path, std::move(t)).first;
    }
    return it->second->Instantiate(parent);
}

void Authentication_Flow::Init(engine::GameObject* rootTrans, bool isReqPermissions, const std::string& taptapClientID) {
    Init_internal(rootTrans);
    CheckGetUser();
    S()._taptapClientID = taptapClientID;
    if (TapTap* taptap = TapTap::Instance()) taptap->TapTapInit(taptapClientID);
    if (!AuthData::IsAgreement() && isReqPermissions) K_SDK::Tools::RequestPermissions(K_SDK::Tools::GetPermisions());
}

// With no root given, one is made at once only for a player who has not passed yet; for others
// RootTransform makes it on first need.
void Authentication_Flow::Init_internal(engine::GameObject* rootTrans) {
    if (rootTrans)
        S()._root = rootTrans;
    else if (!isAuth())
        CreateRootTransform();
    S().isInit = true;
}

void Authentication_Flow::CheckInit() {
    if (!S().isInit) Init_internal(nullptr);
}

void Authentication_Flow::CreateRootTransform() {
    // Asked before the template is copied, because afterwards the root's own event system could be
    // the current one and the answer would be true regardless.
    bool hadEventSystem = engine::EventSystem::current() != nullptr;
    engine::GameObject* go = Instantiate("Prefab/AuthenticationRoot", nullptr);
    if (!go) return;
    S()._root = go;
    S().root = go->GetComponent<AuthenticationRoot>();
    if (auto* own = EngineExtensions::FindChild_ByName(go, "EventSystem")) own->SetActive(!hadEventSystem);
}

// A held root may have been hidden by DestroyRoot(false), so it is activated again and its event
// system is switched off if another one is found. The result is null when the root's template does
// not load.
engine::GameObject* Authentication_Flow::RootTransform() {
    if (!S()._root) {
        CreateRootTransform();
        return S()._root.get();
    }
    engine::GameObject* go = S()._root.get();
    go->SetActive(true);
    if (auto* own = EngineExtensions::FindChild_ByName(go, "EventSystem")) {
        for (auto* other : engine::FindObjectsOfType<engine::EventSystem>())
            if (other->gameObject() != own) {
                own->SetActive(false);
                break;
            }
    }
    return go;
}

// Acts on whatever _root holds, so with isRemove a root handed in through Init is destroyed as
// well.
void Authentication_Flow::DestroyRoot(bool isRemove) {
    engine::GameObject* go = S()._root.get();
    if (!go) return;
    go->SetActive(false);
    if (isRemove) {
        engine::GameObject::Destroy(go);
        S()._root.reset();
        S().root.reset();
    }
}

void Authentication_Flow::ShowMsg(const std::string& msg) {
    if (S().isInit) AuthenticationToast::Show(msg);
}

bool Authentication_Flow::isTapTapInstalled() {
    TapTap* taptap = TapTap::Instance();
    return K_SDK::Tools::isAppInstalled("com.taptap") && taptap && taptap->isInit;
}

// More than a query: when it returns true it has also called SaveAuthentication and destroyed the
// root. When false, nothing has changed.
bool Authentication_Flow::IsEn() {
    if (!*Kestrel::Authentication::AuthenticationAsset::hasMediationSdk) return false;
    AuthData::SaveAuthentication();
    SetBg(&AuthenticationRoot::SetBgColorClear);
    DestroyRoot(true);
    return true;
}

void Authentication_Flow::CheckGetUser() {
    if (isTapTapInstalled() || AuthData::IsGetCosUser()) return;
    CosMgr::Instance()->GetUser([](const CosRet&) {
        // An answer from a cloud save not yet started fetched nothing: ask again at the next Init.
        if (!CosMgr::Instance()->isInit) return;
        using Kestrel::Core::UserData;
        auto file = UserData::ParseData();
        UserData& held = UserData::GetData();
        auto empty = [](const std::optional<std::string>& v) { return !v || v->empty(); };
        if (file) {
            if (empty(held.idName) && !empty(file->idName)) UserData::SetIDName(*file->idName);
            if (empty(held.idNumber) && !empty(file->idNumber)) UserData::SetIDNumber(*file->idNumber);
            if (empty(held.tkId) && !empty(file->tkId)) UserData::SetTkId(*file->tkId);
        }
        AuthData::SaveGetCosUserState();
    });
}

void Authentication_Flow::ShowPrivacyPop(Action endCall, bool /*cosUser*/) {
    CheckInit();
    // Shared by both paths below, the stored agreement and the pop-up's end. With the mediation
    // SDK it saves the authentication and removes the root; on Android it only removes the root;
    // elsewhere the root stays. The root goes only after endCall has run.
    auto finish = [endCall] {
        SetBg(&AuthenticationRoot::SetBgColorClear);
        if (*Kestrel::Authentication::AuthenticationAsset::hasMediationSdk) {
            AuthData::SaveAuthentication();
            if (endCall) endCall();
            DestroyRoot(true);
        } else if (engine::Application::platform() == engine::RuntimePlatform::Android) {
            if (endCall) endCall();
            DestroyRoot(true);
        } else if (endCall) {
            endCall();
        }
    };
    // Consent is stored only on the player's own agreement: without it the pop-up asks first,
    // on every platform.
    if (AuthData::IsAgreement()) {
        finish();
        return;
    }
    std::vector<std::string> permissions;
    std::string list = K_SDK::Tools::GetPermisions();
    // Splits at commas: "A,B" gives "A" (start moves to 2), then "B" (start moves to 4, past the
    // size 3, and the loop ends). "A," also yields a final empty entry, and an empty list yields
    // none.
    for (size_t start = 0; !list.empty() && start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        permissions.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    SetBg(&AuthenticationRoot::SetBgColorBack);
    Pop_PermissionsRequest::IfNeedOpen(permissions, RootTransform(), finish);
}

void Authentication_Flow::ShowAuthenticationPop(Action endCall, bool showQuickService) {
    CheckInit();
    std::string channel = KSDK::ChannelName();
    // These cases end the step without the form or the minors' gate: the authentication is saved,
    // endCall runs and the root is removed.
    if (*Kestrel::Authentication::AuthenticationAsset::hasMediationSdk || channel == "M233" || channel == "Oppo" ||
        channel == "MMY" || channel == "Vivo") {
        AuthData::SaveAuthentication();
        if (endCall) endCall();
        DestroyRoot(true);
        return;
    }
    if (isTapTapInstalled()) {
        // Not null here, since isTapTapInstalled has just found an instance.
        TapTap* taptap = TapTap::Instance();
        // TapTap's check kept failing: the form does the check.
        taptap->antiGiveUp = [endCall, showQuickService] { ShowForm(endCall, showQuickService); };
        taptap->TapTapAnti([endCall] {
            if (endCall) endCall();
            DestroyRoot(true);
        });
        return;
    }
    ShowForm(endCall, showQuickService);
}

void Authentication_Flow::CheckIsAuthentication(Action endCall) {
    // A null endCall leaves the one stored earlier in place.
    if (endCall) S()._endCall = std::move(endCall);
    // An identity that is stored but not yet passed is confirmed first, a passed player goes
    // straight on, and a player with neither gets the form. Each branch leads to CheckIsNonage.
    if (HasStoredIdentity() && !isAuth()) {
        Pop_AlreadyRegister::Open(RootTransform(), &CheckIsNonage);
    } else if (isAuth()) {
        CheckIsNonage();
    } else {
        Pop_Authentication::IfNeedOpen(RootTransform(), &CheckIsNonage, true);
    }
}

void Authentication_Flow::CheckIsNonage() {
    AuthData::SaveAuthenticationSuc();
    if (KSDK* sdk = KSDK::Instance()) sdk->Init();
    // Copied, not moved out, so a later CheckIsNonage in the same run hands the same callback to
    // the gate again.
    Action endCall = S()._endCall;
    if (!endCall) Log::i(" == Authentication_Flow _endCall is NUll");
    // The end of the check is the gate's pass: a blocked minor never reaches it.
    Pop_NonageTip::IfNeedOpen(RootTransform(), endCall);
}

void Authentication_Flow::OpenAgeTip(const std::string& str) {
    CheckInit();
    engine::GameObject* go = Instantiate("Prefab/Pop_AgeTip", RootTransform());
    auto* tip = go ? go->GetComponent<Pop_AgeTip>() : nullptr;
    // With an empty str the template's own text and its language binding stay as they are.
    if (tip && !str.empty() && tip->m_Text) {
        // The given text replaces the template's own, which its language binding would restore.
        if (auto* bound = tip->m_Text->gameObject()->GetComponent<LanguageText>()) bound->SetEnabled(false);
        tip->m_Text->text = str;
    }
}

void Authentication_Flow::IfNeedRun(Action) {}
