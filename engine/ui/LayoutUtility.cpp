/*
 * Answers size questions about a box by asking the layout elements on its object. The size getters
 * choose a width or height getter by axis and leave the choice between elements to Property. Each
 * query also notes the box with LayoutRebuilder, so a recording layout knows what it depended on.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// With 200 at priority 0 and 50 at priority 1 the result is 50; a further 80 at priority 1 makes
// it 80. If the priority 1 elements all answer -1, the 200 stands.
template <class Get>
float Property(const RectTransform* rect, float fallback, Get get) {
    if (!rect) return fallback;
    LayoutRebuilder::NoteRead(rect);
    float best = fallback;
    // Starts lowest so that a first answer, even one of negative priority, replaces the fallback.
    int bestPriority = INT_MIN;
    for (auto& c : rect->gameObject()->components()) {
        // Every layout element is a behaviour; only they carry the bit.
        if (!(c->uiKind() & ui_kind::kLayoutElement) || c->IsDestroyed()) continue;
        if (!static_cast<const Behaviour*>(c.get())->isActiveAndEnabled()) continue;
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element) continue;
        float v = get(element);
        if (v < 0) continue;
        int p = element->layoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, 0, [](auto* e) { return e->minWidth(); })
                     : Property(rect, 0, [](auto* e) { return e->minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0 ? Property(rect, 0, [](auto* e) { return e->preferredWidth(); })
                                : Property(rect, 0, [](auto* e) { return e->preferredHeight(); });
    // A minimum of 100 with a preferred size of 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, 0, [](auto* e) { return e->flexibleWidth(); })
                     : Property(rect, 0, [](auto* e) { return e->flexibleHeight(); });
}

// One enabled element that says so is enough, whatever its priority. Unlike the size queries, this
// needs a non-null rect.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    LayoutRebuilder::NoteRead(rect);
    for (auto& c : rect->gameObject()->components()) {
        if (!(c->uiKind() & ui_kind::kLayoutElement) || c->IsDestroyed()) continue;
        if (!static_cast<const Behaviour*>(c.get())->enabled()) continue;
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (element && element->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
