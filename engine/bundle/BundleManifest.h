#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One asset of a bundle: its name, its kind (which decoder reads it), the archive file holding
// its bytes, and the kind's own fields (a sprite's rect and pivot...), all in `json`.
struct BundleManifestEntry {
    std::string name;
    std::string kind;
    std::string file;
    nlohmann::ordered_json json;
};

// {"format":1,"bundle":"textures","assets":[{"name":..,"kind":..,"file":..,...}, ...]}
struct BundleManifest {
    std::string bundle;
    std::vector<BundleManifestEntry> assets;

    // Checks the shape; (kind, name) pairs must be unique, ignoring ASCII case.
    static bool Parse(std::string_view text, BundleManifest& out, std::string& error);
    std::string Dump() const;
};

}  // namespace engine
