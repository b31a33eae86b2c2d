#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct SizeWatch {
    Ref<Behaviour> owner;
    IBoxSizeChangedHandler* handler = nullptr;
    bool seen = false;
    Vector2 size;
};

struct State {
    std::vector<Canvas*> enabled;  // in enabling order
    std::vector<SizeWatch> sizeWatches;
    Player* hookedPlayer = nullptr;
    uint64_t lastUpdatedFrame = static_cast<uint64_t>(-1);
};
State& S() {
    static PerRun<State> s;
    return *s;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Bounds(const Matrix2D& m, const Rect& r) {
    Vector2 p[4] = {m.MultiplyPoint({r.x, r.y}), m.MultiplyPoint({r.x, r.y + r.height}),
                    m.MultiplyPoint({r.x + r.width, r.y + r.height}), m.MultiplyPoint({r.x + r.width, r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

struct Walk {
    std::vector<CanvasItem>& out;

    void Visit(GameObject* node, const Rect& parentRect, const Matrix2D& parentMatrix, bool parentIsBox,
               bool clipped, Rect clip, const Canvas* canvas, bool raycastable) {
        if (!node->activeInHierarchy()) return;
        Transform* t = Transform::Of(node);
        auto* rt = dynamic_cast<RectTransform*>(t);
        // One pass over the components: dynamic casts are the cost of this walk.
        const Mask* mask = nullptr;
        Canvas* ownCanvas = nullptr;
        GraphicRaycaster* raycaster = nullptr;
        size_t firstItem = out.size();
        for (auto& c : node->components()) {
            Component* comp = c.get();
            if (comp == t || comp->IsDestroyed()) continue;
            if (auto* g = dynamic_cast<Graphic*>(comp)) {
                if (g->enabled()) {
                    CanvasItem item;
                    item.graphic = g;
                    out.push_back(item);
                }
            } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
                if (cv->enabled()) ownCanvas = cv;
            } else if (auto* mk = dynamic_cast<Mask*>(comp)) {
                if (mk->enabled()) mask = mk;
            } else if (auto* gr = dynamic_cast<GraphicRaycaster*>(comp)) {
                raycaster = gr;
            }
        }
        if (ownCanvas) {
            canvas = ownCanvas;
            raycastable = raycaster && raycaster->enabled();
        }
        Rect rect;
        Matrix2D m = parentMatrix;
        if (rt) {
            const Canvas* driving = parentIsBox ? nullptr : ownCanvas;
            rect = rt->RectIn(parentRect, driving);
            m = parentMatrix * rt->LocalToParentIn(parentRect, driving);
        } else if (t) {
            m = parentMatrix * t->LocalToParentMatrix();
        }
        for (size_t i = firstItem; i < out.size(); ++i) {
            CanvasItem& item = out[i];
            item.rectTransform = rt;
            item.canvas = canvas;
            item.toScreen = m;
            item.rect = rect;
            item.clipped = clipped;
            item.clip = clip;
            item.visible = !(mask && !mask->showMaskGraphic);
            item.raycastable = raycastable;
        }
        if (mask) {
            Rect own = Bounds(m, rect);
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
        }
        for (GameObject* child : node->children()) Visit(child, rect, m, rt != nullptr, clipped, clip, canvas, raycastable);
    }
};

// Sibling indices from the scene root down: the tree order of an object.
std::vector<size_t> TreeOrder(const GameObject* object) {
    std::vector<size_t> order;
    for (const GameObject* g = object; g; g = g->parent()) {
        if (g->parent()) {
            order.push_back(g->GetSiblingIndex());
        } else {
            auto roots = Player::Current()->AllRoots();
            order.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), g) - roots.begin()));
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

void EnsureHooks() {
    State& s = S();
    Player* player = Player::Current();
    if (player && s.hookedPlayer != player) {
        s.hookedPlayer = player;
        player->AddHook(FramePhase::Layout, hook_order::kDefault, [] { Canvas::UpdateCanvasesForFrame(); });
    }
}
}  // namespace

bool Canvas::isRootCanvas() const {
    auto* rt = RectTransform::Of(gameObject());
    return rt && !dynamic_cast<RectTransform*>(rt->parent());
}

Vector2 Canvas::screenSize() const { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

float Canvas::scaleFactor() const {
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screenSize()) : 1.f;
}

Vector2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

void Canvas::CollectItems(std::vector<CanvasItem>& out) const {
    GameObject* node = gameObject();
    Transform* t = Transform::Of(node);
    Rect parentRect{0, 0, screenSize().x, screenSize().y};
    Matrix2D parentMatrix;
    if (auto* rt = dynamic_cast<RectTransform*>(t)) parentRect = rt->ParentRect();
    Transform* up = t ? t->parent() : nullptr;
    if (up) parentMatrix = up->LocalToWorldMatrix();
    Walk walk{out};
    walk.Visit(node, parentRect, parentMatrix, dynamic_cast<RectTransform*>(up) != nullptr, false, {}, this, false);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
    for (Canvas* c : S().enabled)
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) found.emplace_back(TreeOrder(c->gameObject()), c);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

void Canvas::CollectAllItems(std::vector<CanvasItem>& out) {
    for (Canvas* c : RootCanvases()) c->CollectItems(out);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases())
        if (auto* rt = RectTransform::Of(c->gameObject())) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    NotifyBoxSizes();
}

void Canvas::WatchBoxSize(IBoxSizeChangedHandler* handler, Behaviour* owner) {
    if (!handler || !owner) return;
    EnsureHooks();
    UnwatchBoxSize(owner);
    S().sizeWatches.push_back({Ref<Behaviour>(owner), handler, false, {}});
}

void Canvas::UnwatchBoxSize(const Behaviour* owner) {
    auto& list = S().sizeWatches;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [owner](const SizeWatch& w) { return !w.owner || w.owner.get() == owner; }),
               list.end());
}

void Canvas::NotifyBoxSizes() {
    // By owner, on a copy: a handler may start or stop watches.
    std::vector<Ref<Behaviour>> due;
    for (SizeWatch& w : S().sizeWatches) {
        Behaviour* owner = w.owner.get();
        if (!owner || !owner->isActiveAndEnabled()) continue;
        auto* rt = RectTransform::Of(owner->gameObject());
        if (!rt) continue;
        const Vector2 size = rt->size();
        if (w.seen && size == w.size) continue;
        w.seen = true;
        w.size = size;
        due.push_back(w.owner);
    }
    for (const Ref<Behaviour>& owner : due) {
        if (!owner) continue;
        for (const SizeWatch& w : S().sizeWatches)
            if (w.owner.get() == owner.get()) {
                w.handler->OnRectTransformDimensionsChange();
                break;
            }
    }
}

void Canvas::UpdateCanvasesForFrame() {
    Player* player = Player::Current();
    uint64_t frame = player ? player->time().frameCount : 0;
    if (S().lastUpdatedFrame == frame) return;
    S().lastUpdatedFrame = frame;
    ForceUpdateCanvases();
}

void Canvas::OnEnable() {
    EnsureHooks();
    S().enabled.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = S().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
