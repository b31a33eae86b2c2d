/*
 * Runs one guide step at a time. InitClick stores the target circle, the gesture type and the
 * callback, then starts the animations. The pointer handlers let a gesture through when its type
 * matches and it starts inside the circle; they pass it to the object under the guide and then
 * call Complete. For a drag, m_Scroll carries that decision from the begin event to the later
 * ones.
 */
#include "game/ui/Guide.h"


#include "engine/tween/Tweens.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIRoot.h"

ENGINE_REGISTER_TYPE(Guide, engine::Behaviour)

void Guide::Reflect(engine::TypeBuilder<Guide>& t) {
    t.Field("m_FingerTrans", &Guide::m_FingerTrans).Field("m_TargetRadius", &Guide::m_TargetRadius)
        .Field("m_TargetPos", &Guide::m_TargetPos).Field("m_OperationName", &Guide::m_OperationName)
        .Field("m_GuideType", &Guide::m_GuideType).Method("Init", &Guide::Init).Method("Complete", &Guide::Complete);
}

void Guide::Init() {
    auto* image = GetComponent<engine::Image>();
    m_Material = image ? image->material : nullptr;
    m_Trans = engine::RectTransform::Of(gameObject());
    m_FingerImage = m_FingerTrans ? m_FingerTrans->gameObject()->GetComponent<engine::Image>() : nullptr;
    // Registering with the root keeps the guide as large as the screen after later size changes.
    if (UIRoot* root = UIRoot::Instance->get()) root->FitFullScreen(m_Trans.get());
}

void Guide::InitClick(engine::Vector2 Pos, float Radius, const std::string& OperationName,
                      std::function<void()> FinishCallBack, int GuideType) {
    // A step may be requested before Init has run, so the references are fetched here on demand.
    if (!m_Trans) Init();
    gameObject()->SetAsLastSibling();
    m_OperationName = OperationName;
    m_TargetRadius = Radius;
    m_TargetPos = Pos;
    if (m_Material) {
        m_Material->SetVector("_Center", {Pos.x, Pos.y, 0, 0});
        // The hole narrows from a full reference screen's width onto the target.
        m_Material->SetFloat("_Silder", 1136);
        // Touches are tested against m_TargetRadius, not this animated value, so the final circle
        // counts from the first moment.
        engine::TweenMaterialFloat(this, m_Material, "_Silder", Radius, 0.5);
    }
    m_GuideType = GuideType;
    m_FinishCallBack = std::move(FinishCallBack);
    gameObject()->SetActive(true);
    if (engine::RectTransform* finger = m_FingerTrans.get()) {
        // The previous step's finger loop never ends by itself and would keep pulling the finger
        // to the old target.
        engine::Tweens::Kill(finger);
        if (m_FingerImage) m_FingerImage->color = engine::Color::white();
        // With Pos at (65, 0) the finger first moves to (75, 10), then swings between there and
        // (65, 0), half a second each way.
        const engine::Vector2 off{Pos.x + 10, Pos.y + 10};
        engine::Ref<engine::RectTransform> fingerRef(finger);
        engine::TweenAnchorPos(finger, off, 0.5).OnComplete([fingerRef, Pos] {
            if (engine::RectTransform* f = fingerRef.get())
                engine::TweenAnchorPos(f, Pos, 0.5).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
        });
    }
}

void Guide::Complete() {
    if (m_FingerTrans) engine::Tweens::Kill(m_FingerTrans.get());
    gameObject()->SetActive(false);
    if (m_FinishCallBack) {
        // The callback may start the next step through InitClick, which replaces m_FinishCallBack;
        // the copy keeps the running function alive. Hiding comes first so that such a step stays
        // visible.
        auto done = m_FinishCallBack;
        done();
    }
}

bool Guide::ChargeEventIn(engine::Vector2 screen) const {
    engine::Vector2 local;
    if (!m_Trans || !m_Trans->ScreenPointToLocalPoint(screen, local)) return false;
    // The edge counts as inside: with centre (65, 0) and radius 100, local point (165, 0) passes
    // and (166, 0) does not.
    return engine::Vector2::Distance(local, m_TargetPos) <= m_TargetRadius;
}

std::vector<engine::GameObject*> Guide::Below(engine::Vector2 screen) const {
    std::vector<engine::RaycastResult> hits;
    engine::GraphicRaycaster::RaycastAll(screen, hits);
    // The first hit is normally the guide; its own finger or a second hit of it is skipped too,
    // so a click is never handed back to the guide.
    std::vector<engine::GameObject*> out;
    for (const auto& hit : hits) {
        engine::GameObject* g = hit.gameObject.get();
        bool own = false;
        // Walking up the parents also catches children of the guide at any depth.
        for (engine::GameObject* p = g; p; p = p->parent()) own = own || p == gameObject();
        if (g && !own) out.push_back(g);
    }
    return out;
}

void Guide::PassClickEvent(engine::PointerEventData& eventData) {
    std::vector<engine::GameObject*> below = Below(eventData.position);
    if (below.empty()) return;
    engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerClickHandler>(
        below.front(), [&](engine::IPointerClickHandler& h) { h.OnPointerClick(eventData); });
}

void Guide::OnPointerClick(engine::PointerEventData& eventData) {
    if (m_GuideType != 0 || !ChargeEventIn(eventData.position)) return;
    // The click is delivered before Complete, so its effects are in place when the finish callback
    // runs.
    PassClickEvent(eventData);
    Complete();
}

void Guide::OnBeginDrag(engine::PointerEventData& eventData) {
    if (m_GuideType != 1 || !ChargeEventIn(eventData.position)) return;
    std::vector<engine::GameObject*> below = Below(eventData.position);
    // The ScrollRect must sit on the topmost object itself. Without one, m_Scroll stays empty, the
    // later drag events do nothing and the step remains open.
    m_Scroll = below.empty() ? nullptr : below.front()->GetComponent<engine::ScrollRect>();
    if (engine::ScrollRect* scroll = m_Scroll.get()) {
        scroll->OnInitializePotentialDrag(eventData);
        scroll->OnBeginDrag(eventData);
    }
}

void Guide::OnDrag(engine::PointerEventData& eventData) {
    // The circle is not tested again, so an accepted drag may leave it.
    if (engine::ScrollRect* scroll = m_Scroll.get()) scroll->OnDrag(eventData);
}

void Guide::OnEndDrag(engine::PointerEventData& eventData) {
    engine::ScrollRect* scroll = m_Scroll.get();
    if (!scroll) return;
    scroll->OnEndDrag(eventData);
    // Cleared before Complete, so the callback starts with no drag held.
    m_Scroll = nullptr;
    Complete();
}
