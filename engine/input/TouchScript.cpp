/*
 * Finds scene objects by path and answers whether a press on one of them would land. CanReach ties
 * the parts together: it asks ScreenPointOf for the centre of the box, casts there with
 * TopObjectAt and compares the hit with the object. Both helpers enter a HitPose scope and update
 * dirty canvases before they read layout.
 */
#include "engine/input/TouchScript.h"

#include <vector>

#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HitPose.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject* TouchScript::FindPath(std::string_view path) {
    Player* player = Player::Current();
    if (!player || path.empty()) return nullptr;
    size_t slash = path.find('/');
    // For "Root/A/B", first is "Root" and rest is "A/B". Without a slash rest is empty, and the
    // root itself is returned.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : player->AllRoots()) {
        if (root->name() != first) continue;
        GameObject* node = root;
        std::string_view left = rest;
        while (node && !left.empty()) {
            size_t s = left.find('/');
            node = node->FindChild(left.substr(0, s));
            left = s == std::string_view::npos ? std::string_view{} : left.substr(s + 1);
        }
        // Roots may share a name, so a path that breaks off under one root goes on to the next
        // match.
        if (node) return node;
    }
    return nullptr;
}

bool TouchScript::ScreenPointOf(const GameObject* object, Vector2& screen) {
    auto* rt = RectTransform::Of(object);
    if (!rt) return false;
    HitPose::Scope pose;
    Canvas::UpdateDirtyCanvases();
    screen = rt->LocalPointToScreenPoint(rt->rect().center());
    return true;
}

GameObject* TouchScript::TopObjectAt(Vector2 screen) {
    HitPose::Scope pose;
    Canvas::UpdateDirtyCanvases();
    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

bool TouchScript::CanReach(const GameObject* object, Vector2& screen, std::string& reason) {
    if (!object) {
        reason = "no such object";
        return false;
    }
    if (!object->activeInHierarchy()) {
        reason = "'" + object->Path() + "' is inactive";
        return false;
    }
    HitPose::Scope pose;  // the point and the raycast in the same pose
    if (!ScreenPointOf(object, screen)) {
        reason = "'" + object->Path() + "' has no UI box";
        return false;
    }
    GameObject* top = TopObjectAt(screen);
    // The climb through the parents lets a hit on a child, such as a label inside a button, count
    // for the object.
    for (const GameObject* g = top; g; g = g->parent())
        if (g == object) return true;
    reason = top ? "'" + top->Path() + "' is on top of '" + object->Path() + "'"
                 : "nothing that takes touches is at '" + object->Path() + "'";
    return false;
}

}  // namespace engine
