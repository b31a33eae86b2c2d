/*
 * Declares a layout group whose direction is fixed at construction; the horizontal and vertical
 * classes differ only in the flag they pass. The group has two roles: SetLayout arranges its
 * children, and as a layout element it reports its own size through Totals. That lets a size
 * fitter or an enclosing group ask it like any other element.
 */
#pragma once
#include <vector>

#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/LayoutField.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;
template <class C>
class TypeBuilder;

// Padding inside the group's box, summed per axis: left 8 and right 12 make horizontal() 20.
struct RectOffset {
    LayoutField<float> left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(TypeBuilder<RectOffset>& t);
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Places the active children of its object one after another along one axis. Inactive children
// and children whose layout element says to ignore layout take no place.
class HorizontalOrVerticalLayoutGroup : public Behaviour, public ILayoutElement {
public:
    RectOffset padding;
    // These settings are LayoutFields because a canvas compares the count of written layout fields
    // to tell whether its last layout still holds; a plain member would change without being
    // counted.
    LayoutField<float> spacing = 0;
    LayoutField<TextAnchor> childAlignment = TextAnchor::UpperLeft;
    LayoutField<bool> childControlWidth = true;
    LayoutField<bool> childControlHeight = true;
    LayoutField<bool> childForceExpandWidth = true;
    LayoutField<bool> childForceExpandHeight = true;

    bool isVertical() const { return m_vertical; }
    std::vector<RectTransform*> rectChildren() const;
    // Positions (and, where it controls them, sizes) the children along axis 0 or 1.
    void SetLayout(int axis);

    // Axis 0 is width and axis 1 height, whichever way the group runs. layoutPriority is not
    // overridden and stays 0, so an element on the same object with a higher priority and an
    // opinion wins over these.
    float minWidth() const override { return Totals(0).min; }
    float preferredWidth() const override { return Totals(0).preferred; }
    float flexibleWidth() const override { return Totals(0).flexible; }
    float minHeight() const override { return Totals(1).min; }
    float preferredHeight() const override { return Totals(1).preferred; }
    float flexibleHeight() const override { return Totals(1).flexible; }

protected:
    // Carries both kind flags, since the group arranges children and is itself asked for sizes.
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {
        m_uiKind = ui_kind::kLayoutGroup | ui_kind::kLayoutElement;
        m_frameCalls = false;
    }

private:
    struct Sizes {
        // Starts at zero, not at the -1 that means "no opinion" in ILayoutElement.
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes Totals(int axis) const;
    Sizes ChildSizes(const RectTransform* child, int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
