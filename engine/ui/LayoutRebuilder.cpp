#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Visit(GameObject* node, int axis) {
    if (!node->activeInHierarchy()) return;
    for (auto& c : node->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->enabled()) f->SetLayout(axis);
        if (auto* f = dynamic_cast<AspectRatioFitter*>(c.get()); f && f->enabled()) f->SetLayout(axis);
    }
    for (auto& c : node->components())
        if (auto* g = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(c.get()); g && !g->IsDestroyed() && g->enabled())
            g->SetLayout(axis);
    for (GameObject* child : node->children()) Visit(child, axis);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    Visit(root->gameObject(), 0);
    Visit(root->gameObject(), 1);
}

}  // namespace engine
