#pragma once
#include <string>

#include "engine/ui/Transform.h"

namespace engine {

class Canvas;

// A UI box: anchors in the parent's box, a pivot, an offset from the anchors and a size.
// The box of a root canvas is driven by the canvas (screen size over the scale factor).
class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };

    // A new object with a box, under parent (a scene root when null).
    RectTransform() { m_uiKind |= ui_kind::kRectTransform; }
    static RectTransform* Create(std::string name, GameObject* parent = nullptr);
    static RectTransform* Of(const GameObject* object);

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v) { Set(m_anchorMin, v, ui_marks::kSize); }
    void SetAnchorMax(Vector2 v) { Set(m_anchorMax, v, ui_marks::kSize); }
    void SetPivot(Vector2 v) { Set(m_pivot, v, ui_marks::kSize); }
    void SetAnchoredPosition(Vector2 v) { Set(m_anchoredPosition, v, ui_marks::kMove); }
    void SetSizeDelta(Vector2 v) { Set(m_sizeDelta, v, ui_marks::kSize); }
    // Stretch to fill the parent's box.
    void SetStretch();

    // The box in its own space: (-pivot * size, size). Kept until a change mark that may resize.
    Rect rect() const;
    Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
    // Changes sizeDelta so the box has this size along axis 0 (x) or 1 (y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors to one parent edge, inset from it, with this size (what layout groups do).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 position) override;
    Matrix2D LocalToParentMatrix() const override;

    // The same answers computed from a known parent box and driving canvas (the canvas walk
    // uses these to avoid looking the parent up again).
    Rect RectIn(const Rect& parentRect) const { return RectIn(parentRect, DrivingCanvas()); }
    Matrix2D LocalToParentIn(const Rect& parentRect) const { return LocalToParentIn(parentRect, DrivingCanvas()); }
    Rect RectIn(const Rect& parentRect, const Canvas* driving) const;
    Matrix2D LocalToParentIn(const Rect& parentRect, const Canvas* driving) const;

    // Corners in world (screen) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect ScreenRect() const;
    // False when the box is collapsed (zero scale) and no local point exists.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    Vector2 LocalPointToScreenPoint(Vector2 local) const { return TransformPoint(local); }
    bool ContainsScreenPoint(Vector2 screen) const;

    // The parent's box in the parent's space; the screen when there is no parent box.
    Rect ParentRect() const;
    // The root canvas that drives this box, if any.
    const Canvas* DrivingCanvas() const;

private:
    void Set(Vector2& field, Vector2 value, unsigned what) {
        if (field == value) return;
        field = value;
        Touch(what);
    }

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100, 100};
    mutable Rect m_rect;
    mutable uint64_t m_rectGeneration = 0;
};

}  // namespace engine
