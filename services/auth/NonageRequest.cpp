/*
 * Opens one web page through KSDK from either of two buttons; the click listeners live only while
 * the component is enabled, and without a KSDK instance a click is just logged.
 */
#include "services/auth/NonageRequest.h"

#include "engine/core/Debug.h"
#include "engine/template/TypeRegistry.h"
#include "services/sdk/KSDK.h"

ENGINE_REGISTER_TYPE(NonageRequest, engine::Behaviour)

void NonageRequest::Reflect(engine::TypeBuilder<NonageRequest>& t) {
    t.Field("m_Button1", &NonageRequest::m_Button1)
        .Field("m_Button2", &NonageRequest::m_Button2)
        .Field("m_Url1", &NonageRequest::m_Url1)
        .Method("OnClickButton1", &NonageRequest::OnClickButton1);
}

void NonageRequest::OnEnable() {
    if (m_Button1) m_token1 = m_Button1->onClick.AddListener([this] { OnClickButton1(); });
    if (m_Button2) m_token2 = m_Button2->onClick.AddListener([this] { OnClickButton1(); });
}

// Each token from OnEnable takes off its own listener; without this, enabling again would add a
// second one and a click would open the page twice.
void NonageRequest::OnDisable() {
    if (m_Button1) m_Button1->onClick.RemoveListener(m_token1);
    if (m_Button2) m_Button2->onClick.RemoveListener(m_token2);
}

void NonageRequest::OnClickButton1() {
    engine::Debug::Log("点击 未成年通知 按钮");
    if (KSDK* sdk = KSDK::Instance()) sdk->ShowWeb(m_Url1);
}
