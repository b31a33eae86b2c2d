#pragma once
#include <vector>

#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Matrix2D.h"

namespace engine {

class Graphic;
class Mask;
class RectTransform;

// One graphic as the canvas would draw it, in draw order (later items are drawn on top).
struct CanvasItem {
    Graphic* graphic = nullptr;
    RectTransform* rectTransform = nullptr;
    const class Canvas* canvas = nullptr;  // the nearest canvas above the graphic
    Matrix2D toScreen;                     // the graphic's local space to screen pixels
    Matrix2D fromScreen;                   // its inverse, when invertible (for raycasts)
    bool invertible = false;
    Rect rect;                             // the graphic's box in its local space
    bool clipped = false;                  // true when a mask above limits it to clip
    Rect clip;                             // screen-space clip rectangle
    bool visible = true;                   // false for a mask's own hidden graphic
    bool raycastable = false;              // its canvas has an enabled graphic raycaster
};

// Told when the size of its object's box changes, and at the first layout after it starts watching
// (Canvas::WatchBoxSize, usually from OnEnable).
class IBoxSizeChangedHandler {
public:
    virtual ~IBoxSizeChangedHandler() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

// The top of a UI tree. A root canvas (one with no parent box) fills the screen, scaled by the
// CanvasScaler on its object.
//
// A root canvas lays itself out and collects its items again only after a change mark reached it
// (engine/core/ChangeMarks.h: boxes, activity, hierarchy, components, enabled flags, the screen),
// or when a field read by its layout or its item list changed without one (checked against what
// its last layout and item list read: layout inputs, layout components' settings, masks, scaler).
class Canvas : public Behaviour {
public:
    Canvas() { m_uiKind = ui_kind::kCanvas; m_frameCalls = false; }

    int sortingOrder = 0;

    bool isRootCanvas() const;
    Vector2 screenSize() const;
    float scaleFactor() const;
    // The root box size: the screen size over the scale factor.
    Vector2 canvasSize() const;

    // Graphics of this canvas's tree in draw order (nested canvases included).
    void CollectItems(std::vector<CanvasItem>& out) const;

    // Enabled root canvases on active objects, in draw order (sorting order, then tree order).
    static std::vector<Canvas*> RootCanvases();
    // Every canvas's items, in draw order over all root canvases.
    static void CollectAllItems(std::vector<CanvasItem>& out);
    // The same list, kept until something under a root canvas changes.
    static const std::vector<CanvasItem>& AllItems();
    // Counts the rebuilds of that list: it holds the same items while the count stays.
    static uint64_t AllItemsBuilds();
    // Runs layout (fitters, layout groups) on every root canvas now.
    static void ForceUpdateCanvases();
    // Runs layout on the root canvases changed since their last layout, then tells box-size watchers.
    static void UpdateDirtyCanvases();
    // Once per frame: runs in the frame's layout phase and by anything that draws.
    static void UpdateCanvasesForFrame();
    // The top-most canvas on or above the node (null when none).
    static Canvas* RootOf(const GameObject* node);

    // Box-size watchers, told after each layout run; a watcher added again is told anew.
    static void WatchBoxSize(IBoxSizeChangedHandler* handler, Behaviour* owner);
    static void UnwatchBoxSize(const Behaviour* owner);

    // Marks this canvas when a field its last layout or item list read changed without a mark.
    void CheckUnmarkedChanges();
    // Counts, for tests and benchmarks: layout runs, item list builds, changes that reached it,
    // and the components and masks read to look for changes made without a mark.
    uint64_t layoutRuns() const { return m_layoutRuns; }
    uint64_t uncheckedReads() const { return m_uncheckedReads; }
    uint64_t itemBuilds() const { return m_itemBuilds; }
    uint64_t changeCount() const { return m_changes; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void ui_marks::Changed(const GameObject*, unsigned);
    friend void ui_marks::ScreenChanged();
    // A change below this canvas; its layout reruns the layout nodes at or under layoutRoot (null:
    // every one).
    void Mark(const GameObject* layoutRoot = nullptr) {
        m_layoutDirty = m_itemsDirty = true;
        ++m_changes;
        if (!layoutRoot)
            m_layoutAll = true;
        else if (!m_layoutAll && (m_layoutRoots.empty() || m_layoutRoots.back() != layoutRoot))
            m_layoutRoots.push_back(layoutRoot);
    }
    void CollectItems(std::vector<CanvasItem>& out, std::vector<std::pair<Ref<Mask>, bool>>* masks) const;
    void RunLayout();
    void RebuildItems();
    void LayoutSignature(std::vector<float>& out) const;
    static const std::vector<Canvas*>& Roots();
    static void NotifyBoxSizes();

    bool m_layoutDirty = true;
    bool m_itemsDirty = true;
    bool m_structureDirty = true;  // the tree, its activity or its components changed
    std::vector<GameObject*> m_layoutNodes;  // where the last layout found layout components
    // What the next layout reruns: every layout node, or those at or under these nodes (the tops
    // of the layout group chains above the changed nodes).
    bool m_layoutAll = true;
    std::vector<const GameObject*> m_layoutRoots;
    uint64_t m_changes = 0;
    uint64_t m_layoutRuns = 0;
    uint64_t m_itemBuilds = 0;
    std::vector<CanvasItem> m_items;
    // What the last layout read: its components and the layout elements it asked, with their answers.
    std::vector<Ref<Component>> m_layoutRead;
    std::vector<float> m_layoutSignature;
    // What the last item list read and no mark covers.
    std::vector<std::pair<Ref<Mask>, bool>> m_masks;
    float m_itemScale = 0;
    float m_layoutScale = 0;
    // The count of written layout fields when the item list and the layout were last known to
    // match them: while it stands, there is nothing to read.
    uint64_t m_itemFieldWrites = 0;
    uint64_t m_layoutFieldWrites = 0;
    uint64_t m_uncheckedReads = 0;
};

}  // namespace engine
