/*
 * Converts a bundle's manifest between JSON text and its list of asset entries. Parsing stops at
 * the first fault with a message and accepts only the current format number. Each entry keeps its
 * JSON object, through which settings such as a sprite's rect reach the decoders, and dumping
 * writes those extra keys back.
 */
#include "engine/bundle/BundleManifest.h"

#include <set>
#include <utility>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {
// Absent, non-string and empty values all count as missing.
bool NonEmptyString(const nlohmann::ordered_json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return !out.empty();
}
}  // namespace

bool BundleManifest::Parse(std::string_view text, BundleManifest& out, std::string& error) {
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "manifest is not a JSON object";
        return false;
    }
    auto format = root.find("format");
    // The number must be written as an integer: 1 is accepted, 1.0 is not.
    if (format == root.end() || !format->is_number_integer() || format->get<int>() != bundle::kFormatVersion) {
        error = "manifest format is not " + std::to_string(bundle::kFormatVersion);
        return false;
    }
    // Everything is gathered in a local manifest, so `out` stays untouched when parsing fails.
    BundleManifest manifest;
    if (!NonEmptyString(root, "bundle", manifest.bundle) || !bundle::IsBundleName(manifest.bundle)) {
        error = "manifest has no valid bundle name";
        return false;
    }
    auto assets = root.find("assets");
    if (assets == root.end() || !assets->is_array()) {
        error = "manifest has no asset list";
        return false;
    }
    std::set<std::pair<std::string, std::string>> seen;
    manifest.assets.reserve(assets->size());
    for (size_t i = 0; i < assets->size(); ++i) {
        auto& item = (*assets)[i];
        BundleManifestEntry entry;
        if (!item.is_object() || !NonEmptyString(item, "name", entry.name) || !NonEmptyString(item, "kind", entry.kind) ||
            !NonEmptyString(item, "file", entry.file)) {
            error = "manifest asset " + std::to_string(i) + " lacks a name, kind or file";
            return false;
        }
        // Uniqueness is per kind and ignores case, in line with the lookup by name: a texture
        // "Icon" and a sprite "icon" can coexist, but textures "Icon" and "icon" clash.
        if (!seen.emplace(entry.kind, bundle::ToLowerAscii(entry.name)).second) {
            error = "manifest lists " + entry.kind + " '" + entry.name + "' twice";
            return false;
        }
        // The item is moved only after its strings were copied out and checked.
        entry.json = std::move(item);
        manifest.assets.push_back(std::move(entry));
    }
    out = std::move(manifest);
    return true;
}

std::string BundleManifest::Dump() const {
    nlohmann::ordered_json root;
    root["format"] = bundle::kFormatVersion;
    root["bundle"] = bundle;
    root["assets"] = nlohmann::ordered_json::array();
    for (const auto& entry : assets) {
        nlohmann::ordered_json item;
        item["name"] = entry.name;
        item["kind"] = entry.kind;
        item["file"] = entry.file;
        // The three named fields win over the same keys in the kept JSON, so an edited name is not
        // undone. An entry with no JSON object writes just those three.
        if (entry.json.is_object())
            for (const auto& [key, value] : entry.json.items())
                if (key != "name" && key != "kind" && key != "file") item[key] = value;
        root["assets"].push_back(std::move(item));
    }
    return root.dump();
}

}  // namespace engine
