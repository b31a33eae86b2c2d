#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Set only while a recording layout runs.
LayoutRebuilder::Reads* g_reads = nullptr;

void Visit(GameObject* node, int axis) {
    if (!node->activeInHierarchy()) return;
    const auto& components = node->components();
    bool group = false;
    for (auto& c : components) {
        const uint16_t kind = c->uiKind();
        if (!(kind & ui_kind::kLayoutController) || c->IsDestroyed()) continue;
        if (kind & ui_kind::kLayoutGroup) {
            group = true;
            continue;
        }
        auto* b = static_cast<Behaviour*>(c.get());
        if (!b->enabled()) continue;
        LayoutRebuilder::NoteRead(b);
        if (kind & ui_kind::kSizeFitter) static_cast<ContentSizeFitter*>(b)->SetLayout(axis);
        if (kind & ui_kind::kAspectFitter) static_cast<AspectRatioFitter*>(b)->SetLayout(axis);
    }
    if (group)
        for (auto& c : components)
            if ((c->uiKind() & ui_kind::kLayoutGroup) && !c->IsDestroyed()) {
                auto* g = static_cast<HorizontalOrVerticalLayoutGroup*>(c.get());
                if (!g->enabled()) continue;
                LayoutRebuilder::NoteRead(g);
                g->SetLayout(axis);
            }
    for (GameObject* child : node->children()) Visit(child, axis);
}
}  // namespace

void LayoutRebuilder::NoteRead(const Component* component) {
    if (g_reads && (g_reads->empty() || g_reads->back() != component)) g_reads->push_back(component);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root, Reads* reads) {
    if (!root) return;
    Reads* outer = g_reads;
    g_reads = reads;
    Visit(root->gameObject(), 0);
    Visit(root->gameObject(), 1);
    g_reads = outer;
}

}  // namespace engine
