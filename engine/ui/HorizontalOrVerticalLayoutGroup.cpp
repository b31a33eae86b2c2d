/*
 * Lays out an object's active children in a row or column, as m_vertical says. ChildSizes gives
 * each child's minimum, preferred and flexible size; Totals sums them along the layout's direction
 * or takes the largest across it; SetLayout then divides the box among the children. Each call
 * handles one axis and reads the box's current size, so that size must be settled before SetLayout
 * runs for the axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : gameObject()->children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rt = RectTransform::Of(child);
        if (rt && !LayoutUtility::IgnoresLayout(rt)) out.push_back(rt);
    }
    return out;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child,
                                                                                   int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child counts with its present size as both minimum and preferred, so
        // shrinking cannot change it. Force expand can still give it a larger slot.
        s.min = s.preferred = Along(child->size(), axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    bool along = (axis == 1) == m_vertical;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    Sizes t{pad, pad, 0};
    auto children = rectChildren();
    for (auto* child : children) {
        Sizes s = ChildSizes(child, axis);
        if (along) {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        } else {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        }
    }
    // Each child added a spacing, one more than there are gaps: three children of 50 with spacing
    // 10 and no padding come to 180, then 170.
    if (along && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    // Keeps preferred at or above the minimum, so the divisor for minMaxLerp in SetLayout is never
    // negative.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    auto* rt = RectTransform::Of(gameObject());
    float available = rt ? Along(rt->size(), axis) : 0;
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float surplus = available - required;
    // A box of 100 without padding, needing 60 at fraction 0.5, starts at 20. If the content is
    // too big the surplus is negative, and a fraction above 0 moves the start ahead of the
    // padding.
    return (axis == 0 ? padding.left : padding.top) + surplus * AnchorFraction(childAlignment, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto* self = RectTransform::Of(gameObject());
    if (!self) return;
    bool along = (axis == 1) == m_vertical;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    float size = Along(self->size(), axis);
    float alignment = AnchorFraction(childAlignment, axis);
    auto place = [&](RectTransform* child, float pos, float childSize) {
        if (control) {
            child->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
        } else {
            // The child keeps its own size and is aligned within its slot: 60 in a slot of 100 at
            // 0.5 moves in by 20.
            float own = Along(child->size(), axis);
            child->SetInsetAndSizeFromParentEdge(edge, pos + (childSize - own) * alignment, own);
        }
    };
    auto children = rectChildren();
    if (!along) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* child : children) {
            Sizes s = ChildSizes(child, axis);
            float most = s.flexible > 0 ? size : s.preferred;
            // With an inner size of 180, a flexible child fills 180, one preferring 120 gets 120,
            // and one with a minimum of 200 gets 200 and overflows.
            float required = inner < s.min ? s.min : std::min(inner, most);
            place(child, StartOffset(axis, required), required);
        }
        return;
    }
    Sizes total = Totals(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - total.preferred;
    // Spare room goes to flexible children by weight: 300 available with 200 preferred and weights
    // 1 and 3 adds 25 and 75. With no flexible child, the whole run is shifted by the alignment
    // instead.
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // Between the two totals all children shrink by the same fraction: a size of 150 between 100
    // and 200 gives 0.5, so each lands halfway from its minimum to its preferred size. Below the
    // minimum total the clamp holds them at their minimum and the run overflows.
    if (total.min != total.preferred) minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (auto* child : children) {
        Sizes s = ChildSizes(child, axis);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        place(child, pos, childSize);
        pos += childSize + spacing;
    }
}

}  // namespace engine
