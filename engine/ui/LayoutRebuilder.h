#pragma once
#include <vector>

namespace engine {

class Component;
class RectTransform;

// Runs the layout of a subtree: widths first, then heights (a wrapped text's height needs its
// width), each pass top-down, the object's own fitters before its layout group.
class LayoutRebuilder {
public:
    // What a layout run read: the layout components it ran and the boxes whose layout elements it
    // asked (repeats possible).
    using Reads = std::vector<const Component*>;

    static void ForceRebuildLayoutImmediate(RectTransform* root, Reads* reads = nullptr);
    // Notes a box whose layout elements the running layout asked.
    static void NoteRead(const Component* component);
};

}  // namespace engine
