#pragma once

namespace engine {

class RectTransform;

// Runs the layout of a subtree: widths first, then heights (a wrapped text's height needs its
// width), each pass top-down, the object's own fitters before its layout group.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
