/*
 * Runs fitters and layout groups over a tree, or over a known list of nodes, in two passes, width
 * before height. Both entry points share RunNode, which handles one object. While g_reads is set,
 * the code notes what the layout asked and which nodes ran, and such a node list can later be
 * given to RebuildNodes to skip the tree walk.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Set only while a recording layout runs.
LayoutRebuilder::Reads* g_reads = nullptr;

// The node's own fitters, then its layout groups; true when it has an enabled one.
bool RunNode(GameObject* node, int axis) {
    const auto& components = node->components();
    bool ran = false, group = false;
    for (auto& c : components) {
        const uint16_t kind = c->uiKind();
        if (!(kind & ui_kind::kLayoutController) || c->IsDestroyed()) continue;
        if (kind & ui_kind::kLayoutGroup) {
            group = true;
            // Groups wait for the second loop, so that they place children in a box the fitters
            // have already sized.
            continue;
        }
        auto* b = static_cast<Behaviour*>(c.get());
        if (!b->enabled()) continue;
        ran = true;
        LayoutRebuilder::NoteRead(b);
        if (kind & ui_kind::kSizeFitter) static_cast<ContentSizeFitter*>(b)->SetLayout(axis);
        if (kind & ui_kind::kAspectFitter) static_cast<AspectRatioFitter*>(b)->SetLayout(axis);
    }
    if (group)
        for (auto& c : components)
            if ((c->uiKind() & ui_kind::kLayoutGroup) && !c->IsDestroyed()) {
                auto* g = static_cast<HorizontalOrVerticalLayoutGroup*>(c.get());
                if (!g->enabled()) continue;
                ran = true;
                LayoutRebuilder::NoteRead(g);
                g->SetLayout(axis);
            }
    return ran;
}

void Visit(GameObject* node, int axis) {
    if (!node->activeInHierarchy()) return;
    // Noted in the width pass alone, or each node would be listed twice. RunNode stands first in
    // the condition because it must run even when nothing is recorded.
    if (RunNode(node, axis) && g_reads && axis == 0) g_reads->nodes.push_back(node);
    // Children come after their parent, whose group may just have sized them.
    for (GameObject* child : node->children()) Visit(child, axis);
}
}  // namespace

void LayoutRebuilder::NoteRead(const Component* component) {
    // Drops immediate repeats only: A, A, B, A is kept as A, B, A.
    if (g_reads && (g_reads->read.empty() || g_reads->read.back() != component)) g_reads->read.push_back(component);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root, Reads* reads) {
    if (!root) return;
    // Restored at the end, so a rebuild started inside another one does not stop or divert the
    // outer recording.
    Reads* outer = g_reads;
    g_reads = reads;
    Visit(root->gameObject(), 0);
    Visit(root->gameObject(), 1);
    g_reads = outer;
}

void LayoutRebuilder::RebuildNodes(const std::vector<GameObject*>& nodes, Reads* reads) {
    Reads* outer = g_reads;
    g_reads = reads;
    // The whole list finishes its widths before any height is computed, as in the tree walk.
    for (int axis = 0; axis < 2; ++axis)
        for (GameObject* node : nodes)
            if (RunNode(node, axis) && reads && axis == 0) reads->nodes.push_back(node);
    g_reads = outer;
}

}  // namespace engine
