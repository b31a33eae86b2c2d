/*
 * Computes a UI box's size, place and screen outline from its anchors, pivot, size delta and
 * anchored position. Size flows down from the parent's rect, or from the screen or an enabled
 * canvas at the root, and rect() keeps the result for one size generation. Setters that take a
 * position or size turn it into anchor-relative values, so later changes of the parent still
 * apply. Screen tests go back through the inverse of the world matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Blends x and y separately, each with its own share from t.
Vector2 Mix(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const GameObject* object) {
    Transform* t = Transform::Of(object);
    // The kind bit is what makes the unchecked cast valid.
    return t && (t->uiKind() & ui_kind::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

// Anchors at opposite corners with no extra size make the box equal to the parent's rect.
void RectTransform::SetStretch() {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetAnchoredPosition({0, 0});
    SetSizeDelta({0, 0});
}

const Canvas* RectTransform::DrivingCanvas() const {
    // Under a parent that has a RectTransform, a canvas does not drive the box; the anchors do.
    if (RectTransform::Of(gameObject()->parent())) return nullptr;
    const Canvas* canvas = gameObject()->ComponentOfKind<const Canvas>(ui_kind::kCanvas);
    return canvas && canvas->enabled() ? canvas : nullptr;
}

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    if (p && (p->uiKind() & ui_kind::kRectTransform)) return static_cast<RectTransform*>(p)->rect();
    // A parent without a box gives an empty rect, so anchors add no size; with no parent at all
    // the screen is used.
    if (p) return {};
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::RectIn(const Rect& parentRect, const Canvas* canvas) const {
    Vector2 size;
    if (canvas) {
        size = canvas->canvasSize();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    // In a parent 400 wide, anchors 0 to 1 with a size delta of -20 give 380; a pivot of 0.5 then
    // puts the left edge at -190.
    size = {(m_anchorMax.x - m_anchorMin.x) * parentRect.width + m_sizeDelta.x,
            (m_anchorMax.y - m_anchorMin.y) * parentRect.height + m_sizeDelta.y};
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    // A root canvas's box follows its scaler's fields, which change without a mark: never kept.
    if (const Canvas* driving = DrivingCanvas()) return RectIn({}, driving);
    const uint64_t generation = ui_marks::SizeGeneration();
    // The kept rect also depends on the ancestors' sizes, so it is valid only while the shared
    // generation stands still.
    if (m_rectGeneration == generation) return m_rect;
    m_rect = RectIn(ParentRect(), nullptr);
    m_rectGeneration = generation;
    return m_rect;
}

Matrix2D RectTransform::LocalToParentIn(const Rect& parentRect, const Canvas* canvas) const {
    if (canvas) {
        // A canvas ignores this object's anchors, rotation and scale: it is centred on the screen
        // and scaled evenly.
        float s = canvas->scaleFactor();
        Vector2 screen = canvas->screenSize();
        return Matrix2D::TRS(screen / 2, 0, {s, s});
    }
    Vector2 parentSize{parentRect.width, parentRect.height};
    // The pivot picks a point between the anchors. For a parent from -200 to 200 with anchors 0 to
    // 1 and pivot 0.5, that is -200 + 200 = 0.
    Vector2 anchorRef = Vector2{parentRect.x, parentRect.y} +
                        Mix({m_anchorMin.x * parentSize.x, m_anchorMin.y * parentSize.y},
                            {m_anchorMax.x * parentSize.x, m_anchorMax.y * parentSize.y}, m_pivot);
    Vector2 p = anchorRef + m_anchoredPosition;
    return Matrix2D::TRS(p, m_rotationZ, {m_localScale.x, m_localScale.y});
}

Matrix2D RectTransform::LocalToParentMatrix() const { return LocalToParentIn(ParentRect()); }

Vector3 RectTransform::localPosition() const {
    Matrix2D m = LocalToParentMatrix();
    return {m.tx, m.ty, m_localPosition.z};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    Vector3 now = localPosition();
    // The anchors' part of the position is unknown here, so the difference is added: going from 30
    // to 50 adds 20 to the anchored position.
    SetAnchoredPosition(m_anchoredPosition + Vector2{position.x - now.x, position.y - now.y});
    if (m_localPosition.z != position.z) {
        // Depth has no anchored counterpart, so it is stored directly and marked as a move here.
        m_localPosition.z = position.z;
        Touch(ui_marks::kMove);
    }
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parentRect = ParentRect();
    float parentSize = axis == 0 ? parentRect.width : parentRect.height;
    Vector2 delta = m_sizeDelta;
    // Takes off what the anchors already supply: for size 300 in a parent of 400 with anchors 0.25
    // to 0.75, the delta is 100.
    Axis(delta, axis) = size - parentSize * (Axis(m_anchorMax, axis) - Axis(m_anchorMin, axis));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.f : 0.f;
    // Works on copies so that the other axis keeps its values.
    Vector2 anchorMin = m_anchorMin, anchorMax = m_anchorMax, sizeDelta = m_sizeDelta, position = m_anchoredPosition;
    Axis(anchorMin, axis) = anchor;
    Axis(anchorMax, axis) = anchor;
    Axis(sizeDelta, axis) = size;
    float pivot = Axis(m_pivot, axis);
    // Places the pivot, not the edge. With inset 10, size 100 and pivot 0.5, it is 60 from the
    // left edge and -60 from the right one.
    Axis(position, axis) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
    SetAnchorMin(anchorMin);
    SetAnchorMax(anchorMax);
    SetSizeDelta(sizeDelta);
    SetAnchoredPosition(position);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    // The order is bottom-left, top-left, top-right, bottom-right, as y points up.
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix2D m = LocalToWorldMatrix();
    // The 2D matrix carries no depth, so all four corners take the object's own z.
    float z = position().z;
    for (int i = 0; i < 4; ++i) {
        Vector2 p = m.MultiplyPoint(corners[i].xy());
        corners[i] = {p.x, p.y, z};
    }
}

// For a rotated box this is the upright rectangle around it, larger than the box itself.
Rect RectTransform::ScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    Matrix2D inverse;
    // A zero scale has no inverse; local is then left untouched.
    if (!LocalToWorldMatrix().Inverse(inverse)) return false;
    local = inverse.MultiplyPoint(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // Tested in local space, so a rotated box is matched exactly, and a collapsed one contains no
    // point.
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
