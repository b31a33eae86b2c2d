#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Matrix2D.h"

namespace engine {

class Graphic;
class RectTransform;

// One graphic as the canvas would draw it, in draw order (later items are drawn on top).
struct CanvasItem {
    Graphic* graphic = nullptr;
    RectTransform* rectTransform = nullptr;
    const class Canvas* canvas = nullptr;  // the nearest canvas above the graphic
    Matrix2D toScreen;                     // the graphic's local space to screen pixels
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
class Canvas : public Behaviour {
public:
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
    // Runs layout (fitters, layout groups) on every root canvas now.
    static void ForceUpdateCanvases();
    // Once per frame: runs in the frame's render phase and by anything that draws.
    static void UpdateCanvasesForFrame();

    // Box-size watchers, told after each layout run; a watcher added again is told anew.
    static void WatchBoxSize(IBoxSizeChangedHandler* handler, Behaviour* owner);
    static void UnwatchBoxSize(const Behaviour* owner);

    void OnEnable() override;
    void OnDisable() override;

private:
    static void NotifyBoxSizes();
};

}  // namespace engine
