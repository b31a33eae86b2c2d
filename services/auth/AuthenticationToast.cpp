/*
 * Shows a short message that removes itself. Show copies the template, fills in the text and sizes
 * the box; Start then runs the tweens, and the end of the upward move destroys the object.
 */
#include "services/auth/AuthenticationToast.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/UiTweens.h"
#include "services/auth/Authentication_Flow.h"

ENGINE_REGISTER_TYPE(AuthenticationToast, engine::Behaviour)

void AuthenticationToast::Reflect(engine::TypeBuilder<AuthenticationToast>& t) {
    t.Field("m_FloatingTrans", &AuthenticationToast::m_FloatingTrans)
        .Field("m_FloatingText", &AuthenticationToast::m_FloatingText)
        .Field("m_Duration", &AuthenticationToast::m_Duration)
        .Method("AnimEnd", &AuthenticationToast::AnimEnd);
}

AuthenticationToast* AuthenticationToast::Show(const std::string& msg) {
    engine::GameObject* go = Authentication_Flow::Instantiate("Prefab/FloatingToast", Authentication_Flow::RootTransform());
    auto* toast = go ? go->GetComponent<AuthenticationToast>() : nullptr;
    if (!toast) return nullptr;
    if (toast->m_FloatingText) toast->m_FloatingText->text = msg;
    // Measured after the text is set, since the preferred size depends on it. A text of 200 by 30
    // gets a box of 250 by 80.
    if (toast->m_FloatingText && toast->m_FloatingTrans)
        toast->m_FloatingTrans->SetSizeDelta(
            {toast->m_FloatingText->preferredWidth() + 50, toast->m_FloatingText->preferredHeight() + 50});
    return toast;
}

void AuthenticationToast::Start() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vector2 from = rect->anchoredPosition();
    // The move takes all of m_Duration and the fades only its second half: at 2 s the toast rises
    // 120 units over 2 s and fades from 1 s to 2 s.
    engine::TweenAnchorPos(rect, {from.x, from.y + 120}, m_Duration).OnComplete([this] { AnimEnd(); });
    if (m_FloatingTrans)
        if (auto* bg = m_FloatingTrans->gameObject()->GetComponent<engine::Graphic>())
            engine::TweenFade(bg, 0, m_Duration * 0.5).SetDelay(m_Duration * 0.5);
    if (m_FloatingText) engine::TweenFade(m_FloatingText.get(), 0, m_Duration * 0.5).SetDelay(m_Duration * 0.5);
}

void AuthenticationToast::AnimEnd() { engine::GameObject::Destroy(gameObject()); }
