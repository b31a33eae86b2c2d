#pragma once
// Template files composed of part files, resolved at pack time (and by content checks).
//
// Wherever a template expects a node (its "root", or an element of a "children" array), it may
// hold an include instead:
//
//   {"include": "Mission1/Pop1Niche.node.json"}
//
// The path is relative to the folder of the file holding the include, '/'-separated, and must
// stay inside the content folder. The part file ("*.node.json") holds one node object, or, in a
// "children" array, an array of nodes spliced in place. Parts may include parts; a cycle is an
// error. Part files are not assets of their own: the packer writes the resolved template (one
// space of indent, a newline at the end) and leaves the parts out. References by path ("ref")
// read the resolved tree, so they may cross part files.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class TemplateIncludes {
public:
    static constexpr const char* kPartSuffix = ".node.json";

    // Reads a file by its path inside the content folder; nullopt when there is none.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    // Parses the template at path and replaces every include by its part's nodes. On failure,
    // error names the file and the node. included (when given) tells whether any include was met.
    static bool Resolve(const std::string& path, const Reader& read, nlohmann::ordered_json& out, std::string& error,
                        bool* included = nullptr);
    // The same for a content folder on disk; path is relative to it.
    static bool ResolveFile(const std::string& folder, const std::string& path, nlohmann::ordered_json& out,
                            std::string& error, bool* included = nullptr);
    // The bytes the packer writes for a resolved template.
    static std::string Serialize(const nlohmann::ordered_json& document);
};

}  // namespace engine
