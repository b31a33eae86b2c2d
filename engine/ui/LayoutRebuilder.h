#pragma once
#include <vector>

namespace engine {

class Component;
class GameObject;
class RectTransform;

// Runs the layout of a subtree: widths first, then heights (a wrapped text's height needs its
// width), each pass top-down, the object's own fitters before its layout group.
class LayoutRebuilder {
public:
    struct Reads {
        // The layout components it ran and the boxes whose layout elements it asked (repeats possible).
        std::vector<const Component*> read;
        // The nodes with enabled layout components, in tree order.
        std::vector<GameObject*> nodes;
    };

    static void ForceRebuildLayoutImmediate(RectTransform* root, Reads* reads = nullptr);
    // Runs these nodes' layout components only, as a rebuild of their tree does while the tree,
    // its activity and its components stay as they were when the nodes were found.
    static void RebuildNodes(const std::vector<GameObject*>& nodes, Reads* reads = nullptr);
    // Notes a box whose layout elements the running layout asked.
    static void NoteRead(const Component* component);
};

}  // namespace engine
