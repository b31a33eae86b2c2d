#pragma once
// A template: a tree of named nodes to copy into the scene (windows, chapters, pop-ups, slots).
//
// JSON (what bundles carry as asset kind "template", and what content/ holds, *.tmpl.json):
//
//   {"format": 1,
//    "root": {
//      "name": "Window_Start",                 // required; the copy's root takes the template's name
//      "active": true,                          // default true
//      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "pos": [0, 0], "size": [0, 0], "scale": [1, 1], "rot": 0, "z": 0},
//      // or, for a node without a UI box:  "transform": {"pos": [x, y, z], "scale": [1, 1], "rot": 0}
//      // with neither, the node has a box with the defaults: anchors and pivot at the centre,
//      // pos [0, 0], size [100, 100]
//      "components": [
//        {"type": "Image", "enabled": true, "fields": {"sprite": "textures:StartBg", "color": [1, 1, 1, 1]}},
//        {"type": "Window_Start", "fields": {"m_MissionImage": {"ref": "MissionImage"}}}
//      ],
//      "children": [
//        {"name": "BtnStart", "components": [{"type": "Button", "fields": {"onClick": [
//            {"target": {"ref": "", "comp": "Window_Start"}, "method": "Btn_Start"},
//            {"target": {"ref": "."}, "method": "Btn_GoToMission", "arg": 2}]}}]},
//        {"name": "MissionImage", "components": [{"type": "Image"}]}
//      ]}}
//
// Field values by the field's declared type: numbers, bools, strings; enums as integers;
// vectors [x, y(, z)]; rects [x, y, w, h]; colours [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)"; arrays;
// records as objects of their fields; null for an empty reference.
// References: {"ref": path} names a node of this template; for a component field it means the
// node's component of the field's type (or {"ref": path, "comp": "Type"} to choose), and the
// node's transform for a Transform or RectTransform field. A path is node names joined by "/"
// from the root ("" is the root itself), or, when it starts with "." or "..", relative to the node
// holding the field ("./Child", "../Sibling").
// Assets: "bundle:name" (or {"asset": "bundle:name"}; "name" alone lets the resolver search),
// resolved when the template is instantiated.
// Button bindings (any BoundEvent field): a target reference, a registered method, and an
// optional "arg" (an integer, a number with a fraction, or a string) that picks the method's form.
// Unknown keys, node paths, types, fields and methods are errors: the template does not load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TypeInfo;
struct FieldInfo;

class Template : public Asset {
public:
    struct Component {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::vector<std::pair<const FieldInfo*, nlohmann::json>> fields;  // values in resolved form
    };
    struct Node {
        std::string name;
        std::string path;  // from the root, "" for the root
        int parent = -1;
        std::vector<int> children;
        bool active = true;
        bool hasRect = true;
        Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        Vector2 position;  // anchored position (box) or local position (plain transform)
        Vector2 size{100, 100};
        float z = 0;
        Vector3 scale{1, 1, 1};
        float rotation = 0;
        std::vector<Component> components;
    };

    const char* typeName() const override { return "Template"; }
    // Nodes in pre-order; node 0 is the root.
    const std::vector<Node>& nodes() const { return m_nodes; }

    // Null with every problem in error (one per line) when the JSON is not a valid template.
    static std::shared_ptr<Template> Parse(std::string_view json, const std::string& name, std::string& error);
    static std::shared_ptr<Template> FromJson(const nlohmann::json& document, const std::string& name,
                                              std::string& error);
    // A content file; the asset name is the file name without ".tmpl.json" or ".json". Includes of
    // part files (TemplateIncludes.h) are resolved inside contentFolder (by default the file's own).
    static std::shared_ptr<Template> LoadFile(const std::string& path, std::string& error);
    static std::shared_ptr<Template> LoadFile(const std::string& path, const std::string& contentFolder,
                                              std::string& error);

    // Builds a copy under parent (a scene root when null): every node and component, fields set
    // and references pointing into the copy, then Awake/OnEnable on the active nodes in pre-order.
    // The copy's root is named after the template.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

    // Finds assets named in templates: (bundle or "", name, type name such as "Sprite").
    using AssetResolver = std::function<AssetPtr(const std::string& bundle, const std::string& name, const std::string& type)>;
    static void SetAssetResolver(AssetResolver resolver);
    // Finds an asset by a reference as templates write it ("bundle:name" or "name"); logs a miss.
    static AssetPtr FindAsset(const std::string& ref, const std::string& type);

    // Makes the asset decoder registry read kind "template" (also done at start-up).
    static void RegisterDecoder();

private:
    std::vector<Node> m_nodes;
};

}  // namespace engine
