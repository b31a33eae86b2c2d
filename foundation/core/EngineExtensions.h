#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transform.h"
#include "foundation/core/JsonUtil.h"

// Helpers on scene objects and on text. A node here is a GameObject; names and tags compare exactly.
class EngineExtensions {
public:
    using GameObject = engine::GameObject;

    // --- Subtree search. Both walks test the start node first and return the first result that is
    // neither null nor failReturnValue; failReturnValue when there is none.
    template <class TP, class TR, class Visit>
    static TR BFSVisit(GameObject* start, Visit&& visit, TP para, TR failReturnValue = TR{}) {
        if (!start) return failReturnValue;
        std::deque<GameObject*> queue{start};
        while (!queue.empty()) {
            GameObject* node = queue.front();
            queue.pop_front();
            TR result = visit(node, para);
            if (result != TR{} && result != failReturnValue) return result;
            for (GameObject* child : node->children()) queue.push_back(child);
        }
        return failReturnValue;
    }
    // Depth-first pre-order: a node, then its first child's whole subtree, then the next child's.
    template <class TP, class TR, class Visit>
    static TR DFSVisit(GameObject* start, Visit&& visit, TP para, TR failReturnValue = TR{}) {
        if (!start) return failReturnValue;
        std::vector<GameObject*> stack{start};
        while (!stack.empty()) {
            GameObject* node = stack.back();
            stack.pop_back();
            TR result = visit(node, para);
            if (result != TR{} && result != failReturnValue) return result;
            const auto& children = node->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
        return failReturnValue;
    }

    // Breadth-first, the start node first. Null when none.
    static GameObject* FindChild_ByName(GameObject* node, std::string_view Name);
    static engine::Transform* FindChild_ByName(engine::Transform* node, std::string_view Name);
    static GameObject* FindChild_ByTag(GameObject* node, std::string_view tagName);
    // Depth-first pre-order. Null when none.
    static GameObject* FindChildSceneObjectByName(GameObject* node, std::string_view childName);

    // The T of the direct child (or relative path "a/b") name. Missing child or component: null,
    // logged as an error when reportError.
    template <class T>
    static T* FindComponent(GameObject* node, std::string_view name, bool reportError = true) {
        GameObject* child = FindPath(node, name);
        if (!child) {
            if (reportError) LogMissingTransform(name);
            return nullptr;
        }
        T* component = child->GetComponent<T>();
        if (!component && reportError) LogMissingComponent(typeid(T));
        return component;
    }
    // No such node: null, nothing logged. Node without T: an error.
    template <class T>
    static T* FindComponent_BFS(GameObject* node, std::string_view childName) {
        GameObject* child = FindChild_ByName(node, childName);
        if (!child) return nullptr;
        T* component = child->GetComponent<T>();
        if (!component) LogMissingComponent(typeid(T));
        return component;
    }
    // No such node or node without T: an error each.
    template <class T>
    static T* FindComponent_DFS(GameObject* node, std::string_view childName) {
        GameObject* child = FindChildSceneObjectByName(node, childName);
        if (!child) {
            LogMissingChild(childName, node);
            return nullptr;
        }
        T* component = child->GetComponent<T>();
        if (!component) LogMissingComponent(typeid(T));
        return component;
    }
    // One component: the node's own T, else the nearest ancestor's.
    template <class T>
    static T* GetComponentsInParent(GameObject* node) {
        return node ? node->GetComponentInParent<T>() : nullptr;
    }
    // Post-order: every child subtree in child order, then the node. Without includeInactive a node
    // whose own flag is off is skipped with its subtree.
    template <class T>
    static void GetChildren(GameObject* node, bool includeInactive, std::vector<T*>& list) {
        if (!node || (!includeInactive && !node->activeSelf())) return;
        for (GameObject* child : node->children()) GetChildren<T>(child, includeInactive, list);
        if (T* component = node->GetComponent<T>()) list.push_back(component);
    }
    template <class T>
    static std::vector<T*> FindComponentsInChildren(GameObject* node, bool recursive = true, bool includeInactive = true) {
        std::vector<T*> list;
        if (!node) return list;
        if (recursive) GetChildren<T>(node, includeInactive, list);
        else list = node->GetComponentsInChildren<T>(includeInactive);
        return list;
    }
    // Depth-first over the descendants (not the node): each child is compared, then searched before
    // its next sibling. Without recursive only the direct children are compared; without
    // includeInactive a child whose own flag is off is skipped with its subtree.
    static GameObject* GetChildByName(GameObject* node, std::string_view name, bool recursive = true,
                                      bool includeInactive = true);

    // --- Node and UI. Each changes only what it names; null arguments do nothing.
    static void InitTransformLocal(engine::Transform* node);
    // Local position zero and scale one; the rotation is kept.
    static void Reset(GameObject* go);
    static void SetPositionX(engine::Transform* node, float value);
    static void SetPositionY(engine::Transform* node, float value);
    static void SetPositionZ(engine::Transform* node, float value);
    static void SetLocalPositionX(engine::Transform* node, float value);
    static void SetLocalPositionY(engine::Transform* node, float value);
    static void SetLocalPositionZ(engine::Transform* node, float value);
    static void SetAnchoredPositionX(engine::RectTransform* node, float value);
    static void SetAnchoredPositionY(engine::RectTransform* node, float value);
    // Only a UI node is changed.
    static void SetAnchoredPositionZero(engine::Transform* node);
    static engine::Vector3 GetPositionZ_Zero(engine::Transform* node);
    // Last child to first, all but exclude; at the end of the frame unless isImmediate.
    static void RemoveAllChild(GameObject* node, GameObject* exclude = nullptr, bool isImmediate = false);
    static void SetActive(engine::Graphic* graphic, bool value);
    // Each returns its argument.
    static GameObject* SetActiveTry(GameObject* go, bool value);
    static engine::Image* SetActiveTry(engine::Image* image, bool value);
    static engine::Text* SetActiveTry(engine::Text* text, bool value);
    static engine::Transform* SetActiveTry(engine::Transform* node, bool value);
    // alpha on the 0..255 scale, clamped; red, green and blue are kept.
    static void SetAlpha(engine::Graphic* graphic, float alpha);
    static void SetColor(engine::Graphic* graphic, float r, float g, float b, float a = 1);
    static void SetColor255(engine::Graphic* graphic, int r, int g, int b, int a = 255);
    static void SetColorHex(engine::Graphic* graphic, std::string_view text);
    static engine::Color ToColorHex(std::string_view text);
    // A light colour: one channel random in [200/255, 1], the others 1 and 200/255, in random order.
    static engine::Color SetRandomColor(engine::Image* image);
    // Puts the default clip at its end and plays it, so it shows its last frame.
    static void PlayLastFrame(engine::Animation* animation);

    // --- Text to numbers. Empty text or no number: the default. Of a text with exactly one "." only
    // the part before it is read (3.7 gives 3, 1.2.3 the default). Blanks around and a sign are
    // allowed; overflow gives the default.
    static int ToInt(std::string_view text, int defaultValue = 0);
    static int64_t ToLong(std::string_view text, int64_t defaultValue = 0);
    // Any number style of the invariant culture: blanks, leading or trailing sign, parentheses,
    // thousands separators, exponent, the currency sign; "." is the decimal point.
    static float ToFloat(std::string_view text, float defaultValue = 0);

    // --- Texts.
    // Everything from one past the last occurrence of value; empty when value does not occur or
    // nothing follows it.
    static std::string GetLastSuffix(std::string_view str, std::string_view value);
    // Throws std::regex_error for a malformed pattern.
    static std::vector<std::string> Split_Regex(const std::string& target, const std::string& pattern);
    // "{0}天{1}时", "{0}时{1}分", "{0}分{1}秒" or "{0}秒", by the largest unit present. 64 bits are
    // kept, so large values do not wrap.
    static std::string _ToDayHourMin(int64_t seconds);
    // Whole minutes (unbounded) ":" seconds, each at least two digits: 3600 gives 60:00.
    static std::string _ToMinSecond(int64_t seconds);

    // --- Lists and random values.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) { return !list || list->empty(); }
    // Shuffles in place (Fisher-Yates) from one long-lived generator, so every order is equally
    // likely and two calls in one clock tick differ.
    template <class T>
    static void RandomSortList(std::vector<T>* list) {
        if (!list) return;
        for (size_t i = list->size(); i > 1; --i) {
            size_t j = std::uniform_int_distribution<size_t>(0, i - 1)(SharedGenerator());
            if (j != i - 1) std::swap((*list)[i - 1], (*list)[j]);
        }
    }
    // A uniform whole number between the two items, both included. Anything but two items logs an
    // error and gives 0.
    static int64_t ToRandomValue(const std::vector<int64_t>& list);
    static int64_t ToRandomValue(const std::vector<std::string>& list);

    // --- Copies. A JSON round trip: only what to_json/from_json carry survives. Failure: an error, null.
    template <class T>
    static std::optional<T> CloneObj(const T& obj) {
        try {
            return Kestrel::Core::JsonUtil::Json::parse(Kestrel::Core::JsonUtil::ToJson(obj)).template get<T>();
        } catch (const std::exception& e) {
            LogCloneFailure(e.what());
            return std::nullopt;
        }
    }

    static std::mt19937_64& SharedGenerator();

private:
    static GameObject* FindPath(GameObject* node, std::string_view path);
    static void LogMissingTransform(std::string_view name);
    static void LogMissingComponent(const std::type_info& type);
    static void LogMissingChild(std::string_view childName, GameObject* node);
    static void LogCloneFailure(const char* message);
};
