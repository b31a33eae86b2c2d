/*
 * Ties two buttons to two pages of the build record. Enabling the behaviour subscribes one handler
 * to each button that is set and keeps the token it gets back; disabling hands that token back to
 * remove the handler. A click logs a line, then passes the matching address to the KSDK singleton.
 */
#include "services/sdk/UserPermissionRequest.h"

#include "engine/core/Debug.h"
#include "foundation/core/BuildSetting.h"
#include "services/sdk/KSDK.h"

ENGINE_REGISTER_TYPE(UserPermissionRequest, engine::Behaviour)

void UserPermissionRequest::Reflect(engine::TypeBuilder<UserPermissionRequest>& t) {
    t.Field("m_Button1", &UserPermissionRequest::m_Button1)
        .Field("m_Button2", &UserPermissionRequest::m_Button2)
        .Method("OnClickButton1", &UserPermissionRequest::OnClickButton1)
        .Method("OnClickButton2", &UserPermissionRequest::OnClickButton2);
}

// The lambdas capture this, so a listener must not outlive the object; OnDisable is the
// counterpart that takes them off.
void UserPermissionRequest::OnEnable() {
    if (m_Button1) m_Token1 = m_Button1->onClick.AddListener([this] { OnClickButton1(); });
    if (m_Button2) m_Token2 = m_Button2->onClick.AddListener([this] { OnClickButton2(); });
}

void UserPermissionRequest::OnDisable() {
    if (m_Button1) m_Button1->onClick.RemoveListener(m_Token1);
    if (m_Button2) m_Button2->onClick.RemoveListener(m_Token2);
}

void UserPermissionRequest::OnClickButton1() {
    engine::Debug::Log("点击 用户协议 按钮");
    // Without a KSDK instance the click ends at the log line and no page opens.
    if (KSDK* sdk = KSDK::Instance()) sdk->ShowWeb(Kestrel::Core::BuildSetting::TermsUrl());
}

void UserPermissionRequest::OnClickButton2() {
    engine::Debug::Log("点击 隐私政策 按钮");
    if (KSDK* sdk = KSDK::Instance()) sdk->ShowWeb(Kestrel::Core::BuildSetting::PrivacyUrl());
}
