/*
 * Replaces each include object standing for a template's root or for a child node with the nodes
 * of the part file it names, giving one JSON document without those includes. Resolve reads and
 * parses the opening file, then Expand and ResolveChildren call each other down the tree, reading
 * parts on the way. They share a stack of open files, used to catch cycles and limit depth, and
 * one error text: the first failure sets it and false returns unwind the whole walk. File access
 * goes through a reader callback, which ResolveFile supplies for a folder on disk.
 */
#include "engine/template/TemplateIncludes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/FileIO.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
// The opening file counts too, so at most 63 parts can be open below it.
constexpr size_t kMaxDepth = 64;

bool IsInclude(const Json& j) { return j.is_object() && j.contains("include"); }

// Keeps the trailing slash so a relative target can be appended directly: "a/b.json" gives "a/",
// and "b.json" gives "".
std::string Folder(const std::string& file) {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// The target of an include, as a path inside the content folder; empty with why on a bad path.
std::string Target(const std::string& file, const std::string& target, std::string& why) {
    if (target.empty() || target.front() == '/' || target.find('\\') != std::string::npos ||
        target.find(':') != std::string::npos) {
        why = "not a relative '/'-separated path";
        return {};
    }
    if (!target.ends_with(TemplateIncludes::kPartSuffix)) {
        why = std::string("an included file must be a part file (*") + TemplateIncludes::kPartSuffix + ")";
        return {};
    }
    // Targets are relative to the including file: "../common/x" written in "windows/y" becomes
    // "common/x". Normalizing also gives a part one spelling, which the cycle check needs because
    // it compares strings.
    std::string normal = std::filesystem::path(Folder(file) + target).lexically_normal().generic_string();
    // After normalizing, a ".." that could not be cancelled stands at the front, so testing the
    // start is enough.
    if (normal.empty() || normal == ".." || normal.starts_with("../") || normal.front() == '/') {
        why = "goes outside the content folder";
        return {};
    }
    return normal;
}

struct Resolver {
    // Held by reference, so the reader must outlive the resolver.
    const TemplateIncludes::Reader& read;
    std::vector<std::string> stack;  // files being read, outermost first
    std::string error;
    bool included = false;

    bool Fail(const std::string& file, const std::string& where, const std::string& why) {
        error = file + ": " + where + ": " + why;
        return false;
    }

    // Turns value (a node or an include, at where in file) into the nodes it stands for, appended
    // to out. An include of an array of nodes gives several, unless one node is wanted.
    bool Expand(Json value, const std::string& file, const std::string& where, const std::string& parentPath,
                bool single, std::vector<Json>& out) {
        // A plain node stands for itself, but its children are resolved before it is moved to out.
        if (!IsInclude(value)) {
            if (!ResolveChildren(value, file, parentPath)) return false;
            out.push_back(std::move(value));
            return true;
        }
        const Json& target = value["include"];
        std::string shown = target.is_string() ? target.get<std::string>() : target.dump();
        std::string at = where + ": include '" + shown + "'";
        if (value.size() != 1) return Fail(file, at, "an include takes no other keys");
        if (!target.is_string()) return Fail(file, at, "the path must be a string");
        std::string why;
        std::string part = Target(file, shown, why);
        if (part.empty()) return Fail(file, at, why);
        if (std::find(stack.begin(), stack.end(), part) != stack.end()) {
            std::string cycle;
            for (auto it = std::find(stack.begin(), stack.end(), part); it != stack.end(); ++it) cycle += *it + " -> ";
            return Fail(file, at, "include cycle: " + cycle + part);
        }
        if (stack.size() >= kMaxDepth) return Fail(file, at, "includes nested deeper than " + std::to_string(kMaxDepth));
        std::optional<std::string> text = read(part);
        if (!text) return Fail(file, at, "no such file " + part);
        included = true;
        Json content = Json::parse(*text, nullptr, false);
        if (content.is_discarded()) return Fail(part, "file", "not valid JSON");
        // Decided by the JSON type, not the length: even an array of one node is refused here.
        if (content.is_array() && single) return Fail(file, at, "a part with several nodes cannot stand for one node");
        // The stack holds just the chain of open files, so two siblings may include the same part,
        // while a part that reaches itself is a cycle.
        stack.push_back(part);
        bool ok = true;
        if (content.is_array()) {
            // Elements are expanded with single set, so an include inside the array must give
            // exactly one node. parentPath stays the same because these nodes take the include's
            // place under the same parent.
            for (size_t i = 0; ok && i < content.size(); ++i)
                ok = Expand(std::move(content[i]), part, "node " + std::to_string(i), parentPath, true, out);
        } else if (content.is_object()) {
            ok = Expand(std::move(content), part, "node", parentPath, true, out);
        } else {
            ok = Fail(part, "file", "a part file holds a node object or an array of nodes");
        }
        stack.pop_back();
        return ok;
    }

    // Resolves the includes among node's children (node at parentPath's child in file).
    bool ResolveChildren(Json& node, const std::string& file, const std::string& parentPath) {
        if (!node.is_object()) return true;  // the template reader reports it
        // The "?" appears only in error paths; the node itself is not changed.
        std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "?";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        auto children = node.find("children");
        if (children == node.end() || !children->is_array()) return true;
        // Built separately because an include may give several nodes or, for an empty array, none.
        // With children A, an include of two nodes, and B, the result has four entries, yet errors
        // still call B child 2.
        std::vector<Json> resolved;
        for (size_t i = 0; i < children->size(); ++i) {
            std::string where = "node '" + path + "' child " + std::to_string(i);
            if (!Expand(std::move((*children)[i]), file, where, path, false, resolved)) return false;
        }
        *children = Json::array();
        for (auto& child : resolved) children->push_back(std::move(child));
        return true;
    }
};

}  // namespace

bool TemplateIncludes::Resolve(const std::string& path, const Reader& read, nlohmann::ordered_json& out,
                               std::string& error, bool* included) {
    Resolver resolver{read, {path}, {}, false};
    std::optional<std::string> text = read(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    Json document = Json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    // A document without a root passes through unchanged.
    if (document.contains("root")) {
        std::vector<Json> root;
        if (!resolver.Expand(std::move(document["root"]), path, "root", "", true, root)) {
            error = resolver.error;
            return false;
        }
        // Expanding with single set yields exactly one node on success, so front() has an element
        // to take.
        document["root"] = std::move(root.front());
    }
    // Both outputs are written only on success; after a failure the caller has just the error
    // text.
    if (included) *included = resolver.included;
    out = std::move(document);
    return true;
}

bool TemplateIncludes::ResolveFile(const std::string& folder, const std::string& path, nlohmann::ordered_json& out,
                                   std::string& error, bool* included) {
    // Paths reaching here were checked to stay inside the folder.
    Reader read = [&folder](const std::string& file) -> std::optional<std::string> {
        std::error_code ec;
        std::string full = folder + "/" + file;
        // The error_code form reports a failed lookup without throwing, so a missing file or a
        // directory becomes an empty result that Resolve turns into an error message.
        if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
        return ReadFile(full);
    };
    return Resolve(path, read, out, error, included);
}

// Indents by one space and leaves non-ASCII text unescaped. Invalid UTF-8 is replaced, where the
// default handler would throw.
std::string TemplateIncludes::Serialize(const nlohmann::ordered_json& document) { return document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n"; }

}  // namespace engine
