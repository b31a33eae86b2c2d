/*
 * Fits a canvas to the screen's orientation once on waking, watches on each update for a second
 * event system, and lets callers set the opacity of a black mask.
 */
#include "services/auth/AuthenticationRoot.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

ENGINE_REGISTER_TYPE(AuthenticationRoot, engine::Behaviour)

void AuthenticationRoot::Reflect(engine::TypeBuilder<AuthenticationRoot>& t) {
    t.Field("m_EventSystem", &AuthenticationRoot::m_EventSystem).Field("m_Bg", &AuthenticationRoot::m_Bg);
}

void AuthenticationRoot::Awake() {
    if (auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>()) {
        bool landscape = engine::Screen::width() > engine::Screen::height();
        // The short side is 640 units either way: landscape matches the height, portrait (a square
        // screen included) the width. At 1920x1080 the scale is 1080 / 640 = 1.6875.
        scaler->SetReferenceResolution(landscape ? engine::Vector2{1136, 640} : engine::Vector2{640, 1136});
        scaler->SetMatchWidthOrHeight(landscape ? 1.0f : 0.0f);
    }
}

void AuthenticationRoot::Update() {
    engine::GameObject* own = m_EventSystem.get();
    if (!own || !own->activeInHierarchy()) return;
    // The limit is 1 because the root's own event system is counted as well.
    if (engine::FindObjectsOfType<engine::EventSystem>().size() > 1) own->SetActive(false);
}

void AuthenticationRoot::SetBgColorBack() {
    if (m_Bg) m_Bg->color = {0, 0, 0, 1};
}
void AuthenticationRoot::SetBgColorHalfBack() {
    if (m_Bg) m_Bg->color = {0, 0, 0, 0.4f};
}
void AuthenticationRoot::SetBgColorClear() {
    if (m_Bg) m_Bg->color = {0, 0, 0, 0};
}
