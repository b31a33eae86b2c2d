/*
 * Reads JSON node trees into a flat list of nodes and builds game objects from it. Parse and
 * LoadFile both end in FromJson, where Reader makes three passes: nodes, then component types,
 * then field values, each needing the results of the one before. Problems are gathered as
 * messages, and a template with any problem is not returned. Instantiate can therefore use the
 * stored types and indices without checking them again. Asset lookups go through one resolver
 * shared under a mutex and cleared at the end of a run.
 */
#include "engine/template/Template.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/template/TemplateIncludes.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Bounds the recursion of ReadNode. The root has depth 0, so a node at depth 256 is read and one
// at 257 is reported.
constexpr int kMaxDepth = 256;
// Limits the messages joined into the final text, not the ones collected: 60 errors give 50 lines
// and "... and 10 more".
constexpr size_t kMaxErrors = 50;

// The mutex guards resolver, which may be replaced on one thread while another looks up an asset.
struct ResolverState {
    std::mutex mutex;
    Template::AssetResolver resolver;
};
// The cleanup clears the one member and does not assign a fresh state, because a std::mutex cannot
// be assigned.
ResolverState& Resolver() {
    static PerRun<ResolverState> s{[] { return ResolverState{}; }, [](ResolverState& st) {
                                       std::lock_guard<std::mutex> lock(st.mutex);
                                       st.resolver = nullptr;
                                   }};
    return *s;
}

// Reports each unknown key with its place, so a misspelled key does not pass unnoticed as a
// default value.
bool AllowedKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where,
                 std::vector<std::string>& errors) {
    bool ok = true;
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known |= key == k;
        if (!known) {
            errors.push_back(where + ": unknown key '" + key + "'");
            ok = false;
        }
    }
    return ok;
}

// An absent key is fine and leaves out at its default. All elements are checked before the first
// is written, so a bad array changes nothing. out needs room for hi floats; a shorter array leaves
// the rest alone, so "scale": [2, 2] keeps the default z.
bool ReadNumbers(const nlohmann::json& j, const char* key, float* out, size_t lo, size_t hi, const std::string& where,
                 std::vector<std::string>& errors) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    bool ok = v.is_array() && v.size() >= lo && v.size() <= hi;
    for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
    if (!ok) {
        errors.push_back(where + ": '" + key + "' must be " + std::to_string(lo) +
                         (hi != lo ? " to " + std::to_string(hi) : std::string()) + " numbers");
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
    return true;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, const std::string& where,
                std::vector<std::string>& errors) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
        errors.push_back(where + ": '" + key + "' must be a number");
        return false;
    }
    out = j[key].get<float>();
    return true;
}

// Holds references to the new template's nodes and to the error list. Call ReadNode for the root
// first, then ReadComponentTypes, then CompileFields.
struct Reader {
    std::vector<Template::Node>& nodes;
    std::vector<std::string>& errors;
    // Runs parallel to nodes, with null for a node without a list. The pointers lead into the
    // document being read, which must outlive the Reader.
    std::vector<const nlohmann::json*> componentLists;  // per node

    // The root's path is empty, so it is shown by its name.
    std::string Where(int node) const {
        const auto& n = nodes[static_cast<size_t>(node)];
        return "node '" + (n.path.empty() ? n.name : n.path) + "'";
    }

    // Adds a node and then its children, depth first. The root gets index 0 and a parent has a
    // lower index than its children, which Instantiate relies on. A node that cannot be read is
    // skipped together with its subtree.
    void ReadNode(const nlohmann::json& j, int parent, int depth) {
        if (depth > kMaxDepth) {
            errors.push_back("nodes nested deeper than " + std::to_string(kMaxDepth));
            return;
        }
        std::string parentWhere = parent < 0 ? "root" : Where(parent) + " child";
        if (!j.is_object()) {
            errors.push_back(parentWhere + ": a node must be an object");
            return;
        }
        // Names are the parts of a path, so an empty name or one with '/' could not be addressed.
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
            j["name"].get<std::string>().find('/') != std::string::npos) {
            errors.push_back(parentWhere + ": a node needs a \"name\" without '/'");
            return;
        }
        Template::Node node;
        node.name = j["name"].get<std::string>();
        node.parent = parent;
        if (parent >= 0) {
            // The root's name is not part of any path: under a root "Menu", the child "Panel" has
            // the path "Panel" and its child "Title" has "Panel/Title".
            const std::string& pp = nodes[static_cast<size_t>(parent)].path;
            node.path = pp.empty() ? node.name : pp + "/" + node.name;
        }
        int index = static_cast<int>(nodes.size());
        nodes.push_back(node);
        componentLists.push_back(nullptr);
        if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(index);
        std::string where = Where(index);
        // Taken after push_back, which may move the nodes. Reading the children adds more nodes
        // and can make n dangle, so they come last and are given the index instead.
        Template::Node& n = nodes.back();

        AllowedKeys(j, {"name", "active", "rect", "transform", "components", "children"}, where, errors);
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                n.active = j["active"].get<bool>();
            else
                errors.push_back(where + ": 'active' must be a bool");
        }
        if (j.contains("rect") && j.contains("transform")) errors.push_back(where + ": both 'rect' and 'transform'");
        if (j.contains("rect")) {
            const auto& r = j["rect"];
            if (!r.is_object()) {
                errors.push_back(where + ": 'rect' must be an object");
            } else {
                AllowedKeys(r, {"anchorMin", "anchorMax", "pivot", "pos", "size", "scale", "rot", "z"}, where + " rect",
                            errors);
                ReadNumbers(r, "anchorMin", &n.anchorMin.x, 2, 2, where, errors);
                ReadNumbers(r, "anchorMax", &n.anchorMax.x, 2, 2, where, errors);
                ReadNumbers(r, "pivot", &n.pivot.x, 2, 2, where, errors);
                ReadNumbers(r, "pos", &n.position.x, 2, 2, where, errors);
                ReadNumbers(r, "size", &n.size.x, 2, 2, where, errors);
                ReadNumbers(r, "scale", &n.scale.x, 2, 3, where, errors);
                ReadNumber(r, "rot", n.rotation, where, errors);
                ReadNumber(r, "z", n.z, where, errors);
            }
        } else if (j.contains("transform")) {
            const auto& t = j["transform"];
            // This key alone clears hasRect; a node with neither "rect" nor "transform" keeps the
            // defaults of Template::Node.
            n.hasRect = false;
            if (!t.is_object()) {
                errors.push_back(where + ": 'transform' must be an object");
            } else {
                AllowedKeys(t, {"pos", "scale", "rot"}, where + " transform", errors);
                // Read into a local array because the values go to two members: [10, 20, 5]
                // becomes position (10, 20) and z 5.
                float pos[3] = {0, 0, 0};
                ReadNumbers(t, "pos", pos, 2, 3, where, errors);
                n.position = {pos[0], pos[1]};
                n.z = pos[2];
                ReadNumbers(t, "scale", &n.scale.x, 2, 3, where, errors);
                ReadNumber(t, "rot", n.rotation, where, errors);
            }
        }
        if (j.contains("components")) {
            if (j["components"].is_array())
                componentLists[static_cast<size_t>(index)] = &j["components"];
            else
                errors.push_back(where + ": 'components' must be an array");
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                errors.push_back(where + ": 'children' must be an array");
                return;
            }
            for (const auto& child : j["children"]) ReadNode(child, index, depth + 1);
        }
    }

    // Runs after all nodes are read and before any field is compiled, because a reference in one
    // node may ask for a component of a later one.
    void ReadComponentTypes() {
        const TypeInfo* transformType = TypeRegistry::Of<Transform>();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const nlohmann::json* list = componentLists[i];
            if (!list) continue;
            std::string where = Where(static_cast<int>(i));
            for (const auto& c : *list) {
                Template::Component comp;
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    errors.push_back(where + ": a component needs a \"type\"");
                    // An empty entry keeps nodes[i].components in step with the JSON list, since
                    // CompileFields uses the same index k for both.
                    nodes[i].components.push_back(comp);
                    continue;
                }
                std::string typeName = c["type"].get<std::string>();
                std::string cw = where + " component '" + typeName + "'";
                AllowedKeys(c, {"type", "enabled", "fields"}, cw, errors);
                comp.type = TypeRegistry::Find(typeName);
                // Each failed test adds a message and clears the type. CompileFields skips entries
                // without a type, so the remaining components are still checked in the same run.
                if (!comp.type || comp.type->isRecord())
                    errors.push_back(where + ": unknown component type '" + typeName + "'"), comp.type = nullptr;
                else if (comp.type->IsA(transformType))
                    errors.push_back(cw + ": a node's box is given by 'rect' or 'transform'"), comp.type = nullptr;
                else if (!comp.type->canCreate())
                    errors.push_back(cw + ": type cannot be created"), comp.type = nullptr;
                if (c.contains("enabled")) {
                    if (c["enabled"].is_boolean())
                        comp.enabled = c["enabled"].get<bool>();
                    else
                        errors.push_back(cw + ": 'enabled' must be a bool");
                }
                nodes[i].components.push_back(comp);
            }
        }
    }

    // Returns a node index, or -1 with error set. Paths start at the root unless they begin with a
    // "." or ".." part; an empty path is the root itself. From "Panel/Title", the path "../Icon"
    // leads to "Panel/Icon", while "Icon" means a child of the root.
    int ResolveNode(int from, std::string_view path, std::string& error) const {
        if (path.empty()) return 0;
        bool relative = path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
        int at = relative ? from : 0;
        std::string_view rest = path;
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            // After the last part the rest is empty and the loop ends, so "Panel/" means the same
            // as "Panel". In "Panel//Title" the middle part is empty and matches no node, because
            // names are not empty.
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part == ".") continue;
            if (part == "..") {
                if (nodes[static_cast<size_t>(at)].parent < 0) {
                    error = "path '" + std::string(path) + "' goes above the root";
                    return -1;
                }
                at = nodes[static_cast<size_t>(at)].parent;
                continue;
            }
            // Counts the matches and does not stop at the first, so that a path through duplicate
            // names is refused. Siblings with equal names are fine as long as no path goes through
            // them.
            int found = -1, count = 0;
            for (int child : nodes[static_cast<size_t>(at)].children)
                if (nodes[static_cast<size_t>(child)].name == part) {
                    if (found < 0) found = child;
                    ++count;
                }
            if (count == 0) {
                error = "no node at path '" + std::string(path) + "'";
                return -1;
            }
            if (count > 1) {
                error = "path '" + std::string(path) + "' is ambiguous: several children are named '" + std::string(part) + "'";
                return -1;
            }
            at = found;
        }
        return at;
    }

    // Returns an index into the node's component list, -1 with error set, or -2 for the node's own
    // transform. typeName narrows the search to a type that must itself be a wanted. With an empty
    // typeName, wanted must not be null.
    int ResolveComponent(int node, const TypeInfo* wanted, std::string_view typeName, std::string& error) const {
        const TypeInfo* want = wanted;
        if (!typeName.empty()) {
            const TypeInfo* named = TypeRegistry::Find(typeName);
            if (!named || named->isRecord()) {
                error = "unknown component type '" + std::string(typeName) + "'";
                return -1;
            }
            if (wanted && !named->IsA(wanted)) {
                error = "'" + named->name() + "' is not a " + wanted->name();
                return -1;
            }
            want = named;
        }
        const auto& n = nodes[static_cast<size_t>(node)];
        // Transforms are created by Instantiate and are not in the component list, so they have no
        // index. A plain Transform matches any node, but a RectTransform needs one with a box.
        if (want->IsA(TypeRegistry::Of<Transform>())) {
            if (want->IsA(TypeRegistry::Of<RectTransform>()) && !n.hasRect) {
                error = Where(node) + " has no UI box";
                return -1;
            }
            return -2;
        }
        // The first match in list order wins, and derived types count: asking for a Graphic may
        // find an Image.
        for (size_t k = 0; k < n.components.size(); ++k)
            if (n.components[k].type && n.components[k].type->IsA(want)) return static_cast<int>(k);
        error = Where(node) + " has no " + want->name();
        return -1;
    }

    // Returns the index of the first component that can take the call, or -1 with error set. kind
    // is both input and output, so the caller must read it again afterwards.
    int ResolveMethod(int node, std::string_view typeName, std::string_view method, MethodArgKind& kind,
                      std::string& error) const {
        const TypeInfo* named = nullptr;
        if (!typeName.empty()) {
            named = TypeRegistry::Find(typeName);
            if (!named || named->isRecord()) {
                error = "unknown component type '" + std::string(typeName) + "'";
                return -1;
            }
        }
        const auto& n = nodes[static_cast<size_t>(node)];
        bool otherForm = false;
        for (size_t k = 0; k < n.components.size(); ++k) {
            const TypeInfo* t = n.components[k].type;
            if (!t || (named && !t->IsA(named))) continue;
            if (t->FindMethod(method, kind)) return static_cast<int>(k);
            // JSON 3 reads as an int, so a method that takes a float is accepted too and kind
            // becomes Float. This is tried per component: an earlier component with the float form
            // wins over a later one with the int form.
            if (kind == MethodArgKind::Int && t->FindMethod(method, MethodArgKind::Float)) {
                kind = MethodArgKind::Float;
                return static_cast<int>(k);
            }
            // Remembers that the name exists with another argument, which lets the message
            // separate a wrong argument from an unknown method.
            otherForm |= t->HasMethod(method);
        }
        std::string signature = std::string(method) + "(" + KindName(kind) + ")";
        error = otherForm ? "method '" + std::string(method) + "' on " + Where(node) + " does not take " +
                                (kind == MethodArgKind::None ? std::string("no argument") : "a " + std::string(KindName(kind)))
                          : "no component" + (named ? " " + named->name() : std::string()) + " on " + Where(node) +
                                " has a bindable method " + signature;
        return -1;
    }

    void CompileFields() {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const nlohmann::json* list = componentLists[i];
            if (!list) continue;
            for (size_t k = 0; k < list->size(); ++k) {
                const auto& c = (*list)[k];
                Template::Component& comp = nodes[i].components[k];
                if (!comp.type || !c.is_object() || !c.contains("fields")) continue;
                std::string cw = Where(static_cast<int>(i)) + " component '" + comp.type->name() + "'";
                if (!c["fields"].is_object()) {
                    errors.push_back(cw + ": 'fields' must be an object");
                    continue;
                }
                // A new context for each component, because relative paths start at the node that
                // holds it. from is captured by value for that purpose.
                FieldCompileContext ctx;
                int from = static_cast<int>(i);
                ctx.resolveNode = [this, from](std::string_view path, std::string& error) {
                    return ResolveNode(from, path, error);
                };
                ctx.resolveComponent = [this](int node, const TypeInfo* wanted, std::string_view typeName,
                                              std::string& error) {
                    return ResolveComponent(node, wanted, typeName, error);
                };
                ctx.resolveMethod = [this](int node, std::string_view typeName, std::string_view method,
                                           MethodArgKind& kind, std::string& error) {
                    return ResolveMethod(node, typeName, method, kind, error);
                };
                for (auto& [key, value] : c["fields"].items()) {
                    ctx.where = cw + " field " + key;
                    const FieldInfo* field = comp.type->FindField(key);
                    if (!field) {
                        ctx.Error("unknown field");
                        continue;
                    }
                    // The document is const and compile rewrites the value, so it works on a copy.
                    // Items come sorted by key, and that is also the order in which Instantiate
                    // applies them.
                    nlohmann::json v = value;
                    if (field->compile(v, ctx)) comp.fields.emplace_back(field, std::move(v));
                }
                errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
            }
        }
    }
};

// Splits at the first colon: "ui:icons/ok" gives bundle "ui" and name "icons/ok", while "ok" alone
// gives an empty bundle. A missing resolver counts as not found, which is logged and returns null.
AssetPtr ResolveAsset(const std::string& ref, const std::string& type) {
    Template::AssetResolver resolver;
    {
        // Copies the resolver and releases the lock before calling it. A resolver that itself
        // looks up an asset would otherwise block on the same mutex.
        std::lock_guard<std::mutex> lock(Resolver().mutex);
        resolver = Resolver().resolver;
    }
    size_t colon = ref.find(':');
    std::string bundle = colon == std::string::npos ? "" : ref.substr(0, colon);
    std::string name = colon == std::string::npos ? ref : ref.substr(colon + 1);
    AssetPtr asset = resolver ? resolver(bundle, name, type) : nullptr;
    if (!asset) Debug::LogError("template asset '" + ref + "' (" + type + ") not found");
    return asset;
}

// Registers the decoder while static objects are initialized; the comma expression just supplies a
// value for the constant.
const bool kDecoderRegistered = (Template::RegisterDecoder(), true);
}  // namespace

// Returns null with all problems in error, one per line, or a finished template. error is left as
// it was on success.
std::shared_ptr<Template> Template::FromJson(const nlohmann::json& document, const std::string& name,
                                             std::string& error) {
    std::vector<std::string> errors;
    auto result = std::make_shared<Template>();
    result->name = name;
    if (!document.is_object() || !document.contains("root")) {
        error = "template '" + name + "': expected {\"format\": 1, \"root\": {...}}";
        return nullptr;
    }
    if (!document.contains("format") || document["format"] != 1) errors.push_back("'format' must be 1");
    AllowedKeys(document, {"format", "root"}, "template", errors);
    Reader reader{result->m_nodes, errors, {}};
    reader.ReadNode(document["root"], -1, 0);
    // With a node skipped, paths to it would fail as well and add misleading messages, so the
    // later passes wait for a clean tree.
    if (errors.empty()) {
        reader.ReadComponentTypes();
        reader.CompileFields();
    }
    if (!errors.empty()) {
        error.clear();
        for (size_t i = 0; i < errors.size() && i < kMaxErrors; ++i)
            error += (i ? "\n" : "") + ("template '" + name + "': " + errors[i]);
        if (errors.size() > kMaxErrors) error += "\n... and " + std::to_string(errors.size() - kMaxErrors) + " more";
        return nullptr;
    }
    // No errors means the root was read, so m_nodes[0] exists.
    if (result->name.empty()) result->name = result->m_nodes[0].name;
    return result;
}

std::shared_ptr<Template> Template::Parse(std::string_view json, const std::string& name, std::string& error) {
    // The last argument turns exceptions off; bad input comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "template '" + name + "': not valid JSON";
        return nullptr;
    }
    return FromJson(doc, name, error);
}

// Uses the file's own folder as content folder: "ui/menu.json" gives "ui/". Without a slash, npos
// + 1 wraps to 0 and the folder is empty, which the other overload reads as ".".
std::shared_ptr<Template> Template::LoadFile(const std::string& path, std::string& error) {
    return LoadFile(path, path.substr(0, path.find_last_of('/') + 1), error);
}

std::shared_ptr<Template> Template::LoadFile(const std::string& path, const std::string& contentFolder,
                                             std::string& error) {
    std::error_code ec;
    std::string folder = contentFolder.empty() ? "." : contentFolder;
    // A comparison of path text alone. With folder "ui", "ui/menu.json" becomes "menu.json"; a
    // file outside the folder gives an empty path or one starting with "..", and is refused.
    std::string rel = std::filesystem::path(path).lexically_relative(folder).generic_string();
    if (!std::filesystem::is_regular_file(path, ec) || rel.empty() || rel.starts_with("..")) {
        error = "cannot read template file '" + path + "'";
        return nullptr;
    }
    nlohmann::ordered_json document;
    if (!TemplateIncludes::ResolveFile(folder, rel, document, error)) return nullptr;
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The longer ending is tried first, so "menu.tmpl.json" becomes "menu" and not "menu.tmpl".
    // The size test keeps a file called just ".json" from ending up without a name.
    for (const char* ext : {".tmpl.json", ".json"})
        if (name.size() > std::string(ext).size() && name.ends_with(ext)) {
            name.resize(name.size() - std::string(ext).size());
            break;
        }
    return FromJson(nlohmann::json(document), name, error);
}

// Builds one copy in two rounds: first all objects and components, then the field values, so that
// a reference can point to a later node. Returns the root, or null for a template without nodes.
GameObject* Template::Instantiate(GameObject* parent) const {
    if (m_nodes.empty()) return nullptr;
    const size_t n = m_nodes.size();
    std::vector<GameObject*> objects(n);
    std::vector<Transform*> transforms(n);
    // Every node's components in one list; node i's start at first[i].
    std::vector<size_t> first(n + 1);
    // Component counts of 2, 0 and 3 give first = 0, 2, 2, 5; component k of node i is then
    // components[first[i] + k].
    for (size_t i = 0; i < n; ++i) first[i + 1] = first[i] + m_nodes[i].components.size();
    std::vector<engine::Component*> components;
    components.reserve(first[n]);
    for (size_t i = 0; i < n; ++i) {
        const Node& node = m_nodes[i];
        // The parent has a lower index, so its object already exists.
        GameObject* up = node.parent < 0 ? nullptr : objects[static_cast<size_t>(node.parent)];
        GameObject* go = GameObject::Create(i == 0 && !name.empty() ? name : node.name, up);
        // The root stays inactive until everything is in place, so lifecycle calls see a whole copy.
        if (i == 0 || !node.active) go->SetActive(false);
        objects[i] = go;
        if (node.hasRect) {
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetAnchorMin(node.anchorMin);
            rt->SetAnchorMax(node.anchorMax);
            rt->SetPivot(node.pivot);
            rt->SetAnchoredPosition(node.position);
            rt->SetSizeDelta(node.size);
            // Comes after the anchored position, whose x and y are read back and kept while z is
            // changed.
            if (node.z != 0) rt->SetLocalPosition({rt->localPosition().x, rt->localPosition().y, node.z});
            transforms[i] = rt;
        } else {
            auto* t = go->AddComponent<Transform>();
            t->SetLocalPosition({node.position.x, node.position.y, node.z});
            transforms[i] = t;
        }
        transforms[i]->SetLocalScale(node.scale);
        transforms[i]->SetLocalRotationZ(node.rotation);
        for (const Component& comp : node.components) {
            engine::Component* c = comp.type->Create(go);
            // Just a Behaviour can be switched off; for other components "enabled": false has no
            // effect.
            if (!comp.enabled)
                if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(false);
            components.push_back(c);
        }
    }
    std::map<std::string, AssetPtr> assets;
    // The callbacks capture locals by reference, so ctx must not outlive this call.
    FieldApplyContext ctx;
    ctx.node = [&](int i) { return objects[static_cast<size_t>(i)]; };
    ctx.component = [&](int i, int k) -> engine::Component* {
        return k == -2 ? transforms[static_cast<size_t>(i)] : components[first[static_cast<size_t>(i)] + static_cast<size_t>(k)];
    };
    ctx.asset = [&](const std::string& ref, const std::string& type) {
        // Each asset is looked up once per copy. The type is part of the key, since one reference
        // may be wanted as two types. A failed lookup is kept as null, so it is logged once and
        // not per field.
        auto [it, added] = assets.try_emplace(ref + "\n" + type);
        if (added) it->second = ResolveAsset(ref, type);
        return it->second;
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < m_nodes[i].components.size(); ++k)
            for (auto& [field, value] : m_nodes[i].components[k].fields)
                field->apply(static_cast<void*>(components[first[i] + k]), value, ctx);
    GameObject* root = objects[0];
    // The root joins its parent while still inactive and is switched on last, if the template
    // wants it active.
    if (parent) root->SetParent(parent);
    if (m_nodes[0].active) root->SetActive(true);
    return root;
}

// Gives other code the same lookup that fields use, including the log message when nothing is
// found.
AssetPtr Template::FindAsset(const std::string& ref, const std::string& type) { return ResolveAsset(ref, type); }

// Replaces the resolver until the run ends. After passing an empty one, lookups fail with a log
// message.
void Template::SetAssetResolver(AssetResolver resolver) {
    ResolverState& s = Resolver();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.resolver = std::move(resolver);
}

// Lets a template be loaded as an asset from bytes. Parse goes straight to FromJson, so includes
// are not resolved on this path, unlike in LoadFile.
void Template::RegisterDecoder() {
    AssetDecoders::Register("template", [](const std::string& name, std::string_view bytes,
                                           const nlohmann::ordered_json&, std::string& error) -> AssetPtr {
        return Parse(bytes, name, error);
    });
}

}  // namespace engine
