#pragma once
#include <cstdint>

namespace engine {

class GameObject;

// Kinds of UI component, set by their constructors, so hot walks test a bit in place of a cast.
namespace ui_kind {
inline constexpr uint16_t kTransform = 1 << 0;
inline constexpr uint16_t kRectTransform = 1 << 1;
inline constexpr uint16_t kGraphic = 1 << 2;
inline constexpr uint16_t kImage = 1 << 3;
inline constexpr uint16_t kText = 1 << 4;
inline constexpr uint16_t kCanvas = 1 << 5;
inline constexpr uint16_t kMask = 1 << 6;
inline constexpr uint16_t kRaycaster = 1 << 7;
inline constexpr uint16_t kSizeFitter = 1 << 8;
inline constexpr uint16_t kAspectFitter = 1 << 9;
inline constexpr uint16_t kLayoutGroup = 1 << 10;
inline constexpr uint16_t kLayoutElement = 1 << 11;  // implements ILayoutElement
inline constexpr uint16_t kOutline = 1 << 12;
inline constexpr uint16_t kScaler = 1 << 13;
inline constexpr uint16_t kLayoutController = kSizeFitter | kAspectFitter | kLayoutGroup;
}  // namespace ui_kind

// Change marks: whatever may change what the canvases lay out or draw tells the UI here, which
// marks the canvases above the node (engine/ui/Canvas.cpp).
namespace ui_marks {
// A box moved, turned or scaled: matrices change, sizes do not.
inline constexpr unsigned kMove = 1;
// A box's size or pivot changed: sizes below may change too.
inline constexpr unsigned kSize = 2;
// Activity, parent, sibling order, components, enabled flags.
inline constexpr unsigned kStructure = 4;

void Changed(const GameObject* node, unsigned what);
// Bumped by every mark; cached world matrices are good while it stays.
uint64_t MatrixGeneration();
// Bumped by marks that may change a box's size; cached box rectangles are good while it stays.
uint64_t SizeGeneration();
// The screen size changed: every canvas.
void ScreenChanged();
}  // namespace ui_marks

}  // namespace engine
