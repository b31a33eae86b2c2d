/*
 * Turns the tree of UI objects into a flat list of drawable items and decides when boxes must be
 * laid out again. Changes arrive in two ways: ui_marks::Changed climbs from a node and marks the
 * canvases above it, while CheckUnmarkedChanges compares stored field values for writes that made
 * no mark. Once per frame the layout hook runs the dirty root canvases and then tells the box-size
 * watchers. AllItems rebuilds stale item lists when asked and joins them in root order. The
 * generation counters in the shared State tell the caches when they are out of date.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/LayoutField.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// One watcher per owner; while seen is false the next notification reports the box whatever its
// size, so a new watcher gets a first call.
struct SizeWatch {
    Ref<Behaviour> owner;
    IBoxSizeChangedHandler* handler = nullptr;
    bool seen = false;
    Vector2 size;
};

struct State {
    std::vector<Canvas*> enabled;  // in enabling order
    std::vector<SizeWatch> sizeWatches;
    Player* hookedPlayer = nullptr;
    // Starts at the largest value so that frame 0 does not look already updated.
    uint64_t lastUpdatedFrame = static_cast<uint64_t>(-1);
    // Change generations (engine/core/ChangeMarks.h); caches hold the one they were built at.
    uint64_t matrixGeneration = 1;
    uint64_t sizeGeneration = 1;
    uint64_t structureGeneration = 1;
    uint64_t notifiedGeneration = 0;  // box-size watchers were last told at this one
    bool watchAdded = false;
    // Root canvases in draw order, with the sorting orders they were sorted by.
    std::vector<Canvas*> roots;
    // Compared with the live sortingOrder values in Roots, because a change of order need not
    // raise structureGeneration.
    std::vector<int> rootOrders;
    uint64_t rootsGeneration = 0;
    // Every root canvas's items in draw order; rebuilt when one of them changes.
    std::vector<CanvasItem> allItems;
    std::vector<std::pair<Canvas*, uint64_t>> allItemsFrom;  // root canvas, its item builds
    uint64_t allItemsBuilds = 0;
};
State& S() {
    static PerRun<State> s;
    return *s;
}

// Boxes that do not meet give a zero size, never a negative one: spans 0..10 and 20..30 give x0 =
// 20 and x1 = 10, so the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Takes all four corners, since under rotation any of them can be the extreme: a 2 by 1 box turned
// by 90 degrees gets bounds of 1 by 2.
Rect Bounds(const Matrix2D& m, const Rect& r) {
    Vector2 p[4] = {m.MultiplyPoint({r.x, r.y}), m.MultiplyPoint({r.x, r.y + r.height}),
                    m.MultiplyPoint({r.x + r.width, r.y + r.height}), m.MultiplyPoint({r.x + r.width, r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Walks depth first, adding a node's graphics before those of its children, which gives the draw
// order. Clip, canvas and raycast state are passed by value, so what one child changes does not
// reach its siblings.
struct Walk {
    std::vector<CanvasItem>& out;
    std::vector<std::pair<Ref<Mask>, bool>>* masks = nullptr;

    void Visit(GameObject* node, const Rect& parentRect, const Matrix2D& parentMatrix, bool parentIsBox,
               bool clipped, Rect clip, const Canvas* canvas, bool raycastable) {
        if (!node->activeInHierarchy()) return;
        // One pass over the components, by their kind bits.
        Transform* t = nullptr;
        Mask* mask = nullptr;
        Canvas* ownCanvas = nullptr;
        GraphicRaycaster* raycaster = nullptr;
        // The transform, canvas or mask may come after a graphic in the component list, so items
        // are added bare here and filled in from this index once the whole node is read.
        size_t firstItem = out.size();
        for (auto& c : node->components()) {
            Component* comp = c.get();
            const uint16_t kind = comp->uiKind();
            if (!kind || comp->IsDestroyed()) continue;
            if (kind & ui_kind::kTransform) {
                if (!t) t = static_cast<Transform*>(comp);
            } else if (kind & ui_kind::kGraphic) {
                auto* g = static_cast<Graphic*>(comp);
                if (g->enabled()) {
                    CanvasItem item;
                    item.graphic = g;
                    out.push_back(item);
                }
            } else if (kind & ui_kind::kCanvas) {
                auto* cv = static_cast<Canvas*>(comp);
                if (cv->enabled()) ownCanvas = cv;
            } else if (kind & ui_kind::kMask) {
                auto* mk = static_cast<Mask*>(comp);
                if (mk->enabled()) mask = mk;
            } else if (kind & ui_kind::kRaycaster) {
                raycaster = static_cast<GraphicRaycaster*>(comp);
            }
        }
        auto* rt = t && (t->uiKind() & ui_kind::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
        // Keeps the showMaskGraphic value this walk used, for CheckUnmarkedChanges to compare
        // later.
        if (mask && masks) masks->emplace_back(mask, mask->showMaskGraphic);
        if (ownCanvas) {
            // A nested canvas takes over its whole subtree: without an enabled raycaster of its
            // own, nothing under it is raycastable, even if the outer canvas is.
            canvas = ownCanvas;
            raycastable = raycaster && raycaster->enabled();
        }
        Rect rect;
        Matrix2D m = parentMatrix;
        if (rt) {
            // Only a canvas whose parent has no RectTransform drives its own box, the same
            // condition as in isRootCanvas; a nested one is placed within its parent's rect.
            const Canvas* driving = parentIsBox ? nullptr : ownCanvas;
            rect = rt->RectIn(parentRect, driving);
            m = parentMatrix * rt->LocalToParentIn(parentRect, driving);
        } else if (t) {
            m = parentMatrix * t->LocalToParentMatrix();
        }
        for (size_t i = firstItem; i < out.size(); ++i) {
            CanvasItem& item = out[i];
            item.rectTransform = rt;
            item.canvas = canvas;
            item.toScreen = m;
            item.invertible = m.Inverse(item.fromScreen);
            item.rect = rect;
            item.clipped = clipped;
            item.clip = clip;
            // A hidden mask graphic stays in the list with visible off, so readers of the list
            // must test the flag.
            item.visible = !(mask && !mask->showMaskGraphic);
            item.raycastable = raycastable;
        }
        // Runs after the node's own items are filled in, so a mask clips its children but not its
        // own graphic. The clip is an upright box: a rotated mask clips to its bounds, not to its
        // turned shape.
        if (mask) {
            Rect own = Bounds(m, rect);
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
        }
        for (GameObject* child : node->children()) Visit(child, rect, m, rt != nullptr, clipped, clip, canvas, raycastable);
    }
};

// Sibling indices from the scene root down: the tree order of an object.
std::vector<size_t> TreeOrder(const GameObject* object) {
    // Lists compare element by element, so a parent sorts before its children: the second scene
    // root is {1}, its third child is {1, 2}, and both come before the third root, {2}.
    std::vector<size_t> order;
    for (const GameObject* g = object; g; g = g->parent()) {
        if (g->parent()) {
            order.push_back(g->GetSiblingIndex());
        } else {
            auto roots = Player::Current()->AllRoots();
            order.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), g) - roots.begin()));
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

// Adds the layout hook once per player; later calls for the same player do nothing, so every entry
// point that needs the hook can call this freely.
void EnsureHooks() {
    State& s = S();
    Player* player = Player::Current();
    if (player && s.hookedPlayer != player) {
        s.hookedPlayer = player;
        player->AddHook(FramePhase::Layout, hook_order::kDefault, [] { Canvas::UpdateCanvasesForFrame(); });
    }
}
}  // namespace

bool Canvas::isRootCanvas() const {
    auto* rt = RectTransform::Of(gameObject());
    return rt && !RectTransform::Of(gameObject()->parent());
}

Vector2 Canvas::screenSize() const { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

float Canvas::scaleFactor() const {
    auto* scaler = gameObject()->ComponentOfKind<const CanvasScaler>(ui_kind::kScaler);
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screenSize()) : 1.f;
}

// The size in canvas units: a screen 1920 wide at a scale factor of 2 gives a canvas 960 wide.
Vector2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

void Canvas::CollectItems(std::vector<CanvasItem>& out) const { CollectItems(out, nullptr); }

void Canvas::CollectItems(std::vector<CanvasItem>& out, std::vector<std::pair<Ref<Mask>, bool>>* masks) const {
    GameObject* node = gameObject();
    Transform* t = Transform::Of(node);
    Rect parentRect{0, 0, screenSize().x, screenSize().y};
    Matrix2D parentMatrix;
    // Starting from the parent's rect and world matrix lets the walk begin at a nested canvas as
    // well as at a root one.
    if (t && (t->uiKind() & ui_kind::kRectTransform)) parentRect = static_cast<RectTransform*>(t)->ParentRect();
    Transform* up = t ? t->parent() : nullptr;
    if (up) parentMatrix = up->LocalToWorldMatrix();
    Walk walk{out, masks};
    // Raycastable starts false and is set from the raycaster when Visit meets this canvas enabled.
    walk.Visit(node, parentRect, parentMatrix, up && (up->uiKind() & ui_kind::kRectTransform), false, {}, this, false);
}

std::vector<Canvas*> Canvas::RootCanvases() { return Roots(); }

// Returns the cached list itself, which a later call may refill in place; callers that keep it
// across other work must go by index or copy it, as RootCanvases does.
const std::vector<Canvas*>& Canvas::Roots() {
    State& s = S();
    bool fresh = s.rootsGeneration == s.structureGeneration;
    for (size_t i = 0; fresh && i < s.roots.size(); ++i) fresh = s.roots[i]->sortingOrder == s.rootOrders[i];
    if (fresh) return s.roots;
    std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
    for (Canvas* c : s.enabled)
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) found.emplace_back(TreeOrder(c->gameObject()), c);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Lower sorting orders come first and so are drawn underneath; equal ones fall back to
        // tree order.
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    s.roots.clear();
    s.rootOrders.clear();
    for (auto& f : found) {
        s.roots.push_back(f.second);
        s.rootOrders.push_back(f.second->sortingOrder);
    }
    s.rootsGeneration = s.structureGeneration;
    return s.roots;
}

void Canvas::RebuildItems() {
    // Read before the walk, so a field written during it still counts as newer and is checked next
    // time.
    m_itemFieldWrites = layout_fields::Writes();
    m_items.clear();
    m_masks.clear();
    CollectItems(m_items, &m_masks);
    m_itemScale = scaleFactor();
    m_itemsDirty = false;
    // AllItems compares this count to learn that the joined list is out of date.
    ++m_itemBuilds;
}

const std::vector<CanvasItem>& Canvas::AllItems() {
    State& s = S();
    const std::vector<Canvas*>& roots = Roots();
    bool fresh = roots.size() == s.allItemsFrom.size();
    // Does not stop at the first stale canvas: each root must have its items up to date before the
    // lists are joined below.
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        // The check may mark the canvas, so the dirty flag is read again on the next line.
        if (!c->m_itemsDirty) c->CheckUnmarkedChanges();
        if (c->m_itemsDirty) c->RebuildItems();
        fresh = fresh && s.allItemsFrom[i] == std::make_pair(c, c->m_itemBuilds);
    }
    if (fresh) return s.allItems;
    s.allItems.clear();
    s.allItemsFrom.clear();
    ++s.allItemsBuilds;
    for (Canvas* c : roots) {
        s.allItems.insert(s.allItems.end(), c->m_items.begin(), c->m_items.end());
        s.allItemsFrom.emplace_back(c, c->m_itemBuilds);
    }
    return s.allItems;
}

uint64_t Canvas::AllItemsBuilds() { return S().allItemsBuilds; }

void Canvas::CollectAllItems(std::vector<CanvasItem>& out) {
    const auto& items = AllItems();
    out.insert(out.end(), items.begin(), items.end());
}

// Lays out in one of three widths: a full walk after a structure change, all known layout nodes
// when everything is asked for, or else just the nodes under the marked roots. Whichever ran, it
// then stores what was read, so that CheckUnmarkedChanges has something to compare with.
void Canvas::RunLayout() {
    m_layoutDirty = false;
    ++m_layoutRuns;
    m_layoutFieldWrites = layout_fields::Writes();
    LayoutRebuilder::Reads reads;
    // Marks made while it runs (its own box changes) are for the next run.
    const bool all = m_layoutAll || m_structureDirty;
    std::vector<const GameObject*> roots = std::move(m_layoutRoots);
    // A moved-from vector has no guaranteed content, so it is emptied before new marks are added.
    m_layoutRoots.clear();
    m_layoutAll = false;
    // Without a change of the tree, its activity or its components, the layout components are
    // where the last walk found them; a change reaches the layout nodes at or under the top of the
    // layout group chain above it (a group places its children and sizes itself by them).
    if (m_structureDirty) {
        if (auto* rt = RectTransform::Of(gameObject())) LayoutRebuilder::ForceRebuildLayoutImmediate(rt, &reads);
        m_structureDirty = false;
        // Only the full walk renews this list; the two cheaper paths depend on it until the next
        // structure change.
        m_layoutNodes = std::move(reads.nodes);
    } else if (all) {
        LayoutRebuilder::RebuildNodes(m_layoutNodes, &reads);
    } else {
        std::vector<GameObject*> touched;
        // A node is touched when it or one of its ancestors was marked. Going through
        // m_layoutNodes rather than the roots keeps the order of the full walk and takes each node
        // once.
        for (GameObject* node : m_layoutNodes)
            for (const GameObject* g = node; g; g = g->parent())
                if (std::find(roots.begin(), roots.end(), g) != roots.end()) {
                    touched.push_back(node);
                    break;
                }
        LayoutRebuilder::RebuildNodes(touched, &reads);
    }
    auto& read = reads.read;
    // A partial run adds its reads to what the untouched nodes read before.
    if (!all)
        for (const Ref<Component>& ref : m_layoutRead)
            if (const Component* c = ref.get()) read.push_back(c);
    // The same component can be read several times or also come from the earlier list; sorting
    // first lets unique drop every repeat, so each one is signed once.
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    m_layoutRead.clear();
    for (const Component* c : read) m_layoutRead.emplace_back(const_cast<Component*>(c));
    LayoutSignature(m_layoutSignature);
    m_layoutScale = scaleFactor();
}

// The settings of the layout components and the answers of the layout elements the last layout
// read: fields that change without a mark (texts, sprites, layout settings).
void Canvas::LayoutSignature(std::vector<float>& out) const {
    // Flattens each component into a run of numbers: 7 for a rect (three sizes on two axes and the
    // ignore flag), 2 for either fitter and 10 for a layout group. The order follows m_layoutRead,
    // so two signatures can be compared directly as long as that list is the same.
    out.clear();
    for (const Ref<Component>& ref : m_layoutRead) {
        const Component* c = ref.get();
        if (!c) {
            // A destroyed component leaves one number where there were several, so the signature
            // no longer matches and a layout follows.
            out.push_back(-2);
            continue;
        }
        const uint16_t kind = c->uiKind();
        if (kind & ui_kind::kRectTransform) {
            auto* rt = static_cast<const RectTransform*>(c);
            for (int axis = 0; axis < 2; ++axis) {
                out.push_back(LayoutUtility::GetMinSize(rt, axis));
                out.push_back(LayoutUtility::GetPreferredSize(rt, axis));
                out.push_back(LayoutUtility::GetFlexibleSize(rt, axis));
            }
            out.push_back(LayoutUtility::IgnoresLayout(rt) ? 1.f : 0.f);
        } else if (kind & ui_kind::kSizeFitter) {
            auto* f = static_cast<const ContentSizeFitter*>(c);
            out.push_back(static_cast<float>(f->horizontalFit.value()));
            out.push_back(static_cast<float>(f->verticalFit.value()));
        } else if (kind & ui_kind::kAspectFitter) {
            auto* f = static_cast<const AspectRatioFitter*>(c);
            out.push_back(static_cast<float>(f->aspectMode.value()));
            out.push_back(f->aspectRatio);
        } else if (kind & ui_kind::kLayoutGroup) {
            auto* g = static_cast<const HorizontalOrVerticalLayoutGroup*>(c);
            out.insert(out.end(), {g->padding.left, g->padding.right, g->padding.top, g->padding.bottom, g->spacing,
                                   static_cast<float>(g->childAlignment.value()), g->childControlWidth ? 1.f : 0.f,
                                   g->childControlHeight ? 1.f : 0.f, g->childForceExpandWidth ? 1.f : 0.f,
                                   g->childForceExpandHeight ? 1.f : 0.f});
        }
    }
}

// Tests the cheap things first: the scale, then the global count of field writes, and only if that
// count moved the stored values. The layout part is skipped once the items are found changed,
// since the one mark at the end covers both.
void Canvas::CheckUnmarkedChanges() {
    const uint64_t writes = layout_fields::Writes();
    bool changed = false;
    if (!m_itemsDirty) {
        changed = m_itemScale != scaleFactor();
        if (!changed && m_itemFieldWrites != writes) {
            m_uncheckedReads += m_masks.size();
            for (size_t i = 0; !changed && i < m_masks.size(); ++i) {
                const Mask* mask = m_masks[i].first.get();
                changed = !mask || mask->showMaskGraphic != m_masks[i].second;
            }
            // Nothing relevant changed, so this count is remembered and the values are not
            // compared again until another field is written.
            if (!changed) m_itemFieldWrites = writes;
        }
    }
    if (!changed && !m_layoutDirty) {
        changed = m_layoutScale != scaleFactor();
        if (!changed && m_layoutFieldWrites != writes) {
            if (!m_layoutRead.empty()) {
                static std::vector<float> now;  // scratch, reused
                m_uncheckedReads += m_layoutRead.size();
                LayoutSignature(now);
                changed = now != m_layoutSignature;
            }
            if (!changed) m_layoutFieldWrites = writes;
        }
    }
    // As a mark: boxes below may take other sizes.
    if (changed) ui_marks::Changed(gameObject(), ui_marks::kSize);
}

// Keeps overwriting the result on the way up, so the topmost canvas wins, enabled or not; null
// when there is none.
Canvas* Canvas::RootOf(const GameObject* node) {
    Canvas* top = nullptr;
    for (const GameObject* g = node; g; g = g->parent())
        for (auto& c : g->components())
            if (c->uiKind() & ui_kind::kCanvas) top = static_cast<Canvas*>(c.get());
    return top;
}

void Canvas::UpdateDirtyCanvases() {
    // By index: the list is rebuilt in place should a layout change the canvases.
    const std::vector<Canvas*>& roots = Roots();
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        if (!c->m_layoutDirty) c->CheckUnmarkedChanges();
        if (c->m_layoutDirty) c->RunLayout();
    }
    // Waits until every root is laid out, so watchers see final sizes and not those between two
    // canvases.
    NotifyBoxSizes();
}

void Canvas::ForceUpdateCanvases() {
    const std::vector<Canvas*>& roots = Roots();
    for (size_t i = 0; i < roots.size(); ++i) {
        // Covers all known layout nodes without looking at the dirty flag; the tree itself is
        // walked again only if the structure is dirty.
        roots[i]->m_layoutAll = true;
        roots[i]->RunLayout();
    }
    NotifyBoxSizes();
}

void Canvas::WatchBoxSize(IBoxSizeChangedHandler* handler, Behaviour* owner) {
    if (!handler || !owner) return;
    EnsureHooks();
    // Replaces an earlier watch of the same owner, so an owner has at most one and is told its
    // size afresh.
    UnwatchBoxSize(owner);
    S().sizeWatches.push_back({Ref<Behaviour>(owner), handler, false, {}});
    S().watchAdded = true;
}

void Canvas::UnwatchBoxSize(const Behaviour* owner) {
    auto& list = S().sizeWatches;
    // Also drops the watches whose owner has been destroyed.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [owner](const SizeWatch& w) { return !w.owner || w.owner.get() == owner; }),
               list.end());
}

void Canvas::NotifyBoxSizes() {
    State& s = S();
    // Sizes and owners' activity change only with a mark.
    if (!s.watchAdded && s.notifiedGeneration == s.matrixGeneration) return;
    s.watchAdded = false;
    // Stored before any handler runs, so a mark made by a handler leads to another pass at the
    // next call.
    s.notifiedGeneration = s.matrixGeneration;
    // By owner, on a copy: a handler may start or stop watches.
    std::vector<Ref<Behaviour>> due;
    for (SizeWatch& w : s.sizeWatches) {
        Behaviour* owner = w.owner.get();
        // An inactive owner keeps its old recorded size: if its box goes from 100 to 120 wide
        // meanwhile, it is told once it is active again.
        if (!owner || !owner->isActiveAndEnabled()) continue;
        auto* rt = RectTransform::Of(owner->gameObject());
        if (!rt) continue;
        const Vector2 size = rt->size();
        if (w.seen && size == w.size) continue;
        w.seen = true;
        w.size = size;
        due.push_back(w.owner);
    }
    for (const Ref<Behaviour>& owner : due) {
        if (!owner) continue;
        // Looks the owner up again because an earlier handler may have ended its watch. The break
        // is needed: the handler may change this list, after which the loop must not go on.
        for (const SizeWatch& w : S().sizeWatches)
            if (w.owner.get() == owner.get()) {
                w.handler->OnRectTransformDimensionsChange();
                break;
            }
    }
}

void Canvas::UpdateCanvasesForFrame() {
    Player* player = Player::Current();
    uint64_t frame = player ? player->time().frameCount : 0;
    if (S().lastUpdatedFrame == frame) return;
    // Set before the work, so a call made from within a layout or handler in the same frame
    // returns at once.
    S().lastUpdatedFrame = frame;
    UpdateDirtyCanvases();
}

void Canvas::OnEnable() {
    EnsureHooks();
    S().enabled.push_back(this);
    Mark();
    // Makes the first layout walk the tree, as no layout nodes are known yet or they may be old.
    m_structureDirty = true;
    ++S().structureGeneration;
}

void Canvas::OnDisable() {
    auto& list = S().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Makes the next call of Roots rebuild its list without this canvas.
    ++S().structureGeneration;
}

namespace ui_marks {

void Changed(const GameObject* node, unsigned what) {
    State& s = S();
    // Every kind of change raises the matrix generation, which also lets NotifyBoxSizes run; the
    // other two rise only for what they cover.
    ++s.matrixGeneration;
    if (what & (kSize | kStructure)) ++s.sizeGeneration;
    if (what & kStructure) ++s.structureGeneration;
    // The canvases above, and the top of the chain of layout groups above the node.
    Canvas* canvases[8];
    size_t count = 0;
    const GameObject* layoutRoot = node;
    bool chain = true;
    for (const GameObject* g = node; g; g = g->parent()) {
        bool group = false;
        for (auto& c : g->components()) {
            const uint16_t kind = c->uiKind();
            group = group || (kind & ui_kind::kLayoutGroup);
            if (!(kind & ui_kind::kCanvas)) continue;
            auto* canvas = static_cast<Canvas*>(c.get());
            if (what & kStructure) canvas->m_structureDirty = true;
            if (count < std::size(canvases))
                canvases[count++] = canvas;
            else
                canvas->Mark();  // deeper than kept: lays out whole
        }
        // Only an unbroken run of groups counts: for a node in group A, in group B, in a plain
        // panel, in group C, the layout root is B. The node itself neither extends nor ends the
        // chain.
        if (g != node && chain) {
            if (group)
                layoutRoot = g;
            else
                chain = false;
        }
    }
    for (size_t i = 0; i < count; ++i) canvases[i]->Mark(layoutRoot);
}

void ScreenChanged() {
    State& s = S();
    ++s.matrixGeneration;
    ++s.sizeGeneration;
    ++s.structureGeneration;
    // Canvases that are disabled now need nothing here, since OnEnable marks them when they
    // return.
    for (Canvas* c : s.enabled) {
        c->Mark();
        c->m_structureDirty = true;
    }
}

uint64_t MatrixGeneration() { return S().matrixGeneration; }
uint64_t SizeGeneration() { return S().sizeGeneration; }

}  // namespace ui_marks

}  // namespace engine
