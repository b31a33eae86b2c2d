#include "engine/bundle/BundleManifest.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
using simdjson::dom::element;
using simdjson::dom::element_type;

// An object's members in the order their keys first came, a repeated key taking its last value,
// as a JSON document reads. Long objects get an index, so a forged one cannot cost n^2.
class Members {
public:
    void Add(std::string_view key, Json value) {
        if (Json* held = Find(key)) {
            *held = std::move(value);
            return;
        }
        m_members.emplace_back(std::string(key), std::move(value));
        if (!m_index.empty() || m_members.size() == kIndexFrom)
            for (size_t i = m_index.size(); i < m_members.size(); ++i) m_index.emplace(m_members[i].first, i);
    }
    Json Take() {
        Json out = Json::object_t(std::make_move_iterator(m_members.begin()), std::make_move_iterator(m_members.end()));
        m_members.clear();
        m_index.clear();
        return out;
    }

private:
    static constexpr size_t kIndexFrom = 16;
    Json* Find(std::string_view key) {
        if (!m_index.empty()) {
            auto it = m_index.find(std::string(key));
            return it == m_index.end() ? nullptr : &m_members[it->second].second;
        }
        for (auto& [name, value] : m_members)
            if (name == key) return &value;
        return nullptr;
    }
    std::vector<std::pair<std::string, Json>> m_members;
    std::unordered_map<std::string, size_t> m_index;
};

// The value as nlohmann's own reader would hold it: a non-negative integer is unsigned.
Json ToJson(element value) {
    simdjson::dom::array items;
    simdjson::dom::object fields;
    int64_t integer = 0;
    uint64_t large = 0;
    double real = 0;
    std::string_view text;
    bool truth = false;
    if (value.get(items) == simdjson::SUCCESS) {
        Json out = Json::array();
        for (element item : items) out.push_back(ToJson(item));
        return out;
    }
    if (value.get(fields) == simdjson::SUCCESS) {
        Members members;
        for (auto field : fields) members.Add(field.key, ToJson(field.value));
        return members.Take();
    }
    if (value.type() == element_type::INT64 && value.get(integer) == simdjson::SUCCESS)
        return integer >= 0 ? Json(static_cast<uint64_t>(integer)) : Json(integer);
    if (value.type() == element_type::UINT64 && value.get(large) == simdjson::SUCCESS) return Json(large);
    if (value.type() == element_type::DOUBLE && value.get(real) == simdjson::SUCCESS) return Json(real);
    if (value.get(text) == simdjson::SUCCESS) return Json(std::string(text));
    if (value.get(truth) == simdjson::SUCCESS) return Json(truth);
    return Json();
}

int FieldIndex(std::string_view key) {
    if (key == "name") return 0;
    if (key == "kind") return 1;
    if (key == "file") return 2;
    return -1;
}

// One asset of the list: the three fields every asset has as strings, any other field as JSON
// for its kind's decoder. False when it is no object or one of the three is not a non-empty string.
bool ReadAsset(element value, BundleManifestEntry& entry) {
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS) return false;
    std::string* targets[] = {&entry.name, &entry.kind, &entry.file};
    bool valid[3] = {false, false, false};
    Members extras;
    for (auto field : object) {
        int index = FieldIndex(field.key);
        if (index < 0) {
            extras.Add(field.key, ToJson(field.value));
            continue;
        }
        std::string_view text;
        valid[index] = field.value.get(text) == simdjson::SUCCESS && !text.empty();
        if (valid[index]) *targets[index] = std::string(text);
    }
    entry.json = extras.Take();
    return valid[0] && valid[1] && valid[2];
}

// The first asset, in list order, whose kind and name (ignoring ASCII case) an earlier one has;
// the list's size when none. Sorting positions allocates no key per asset.
size_t FirstRepeat(const std::vector<BundleManifestEntry>& items) {
    auto order = [](const BundleManifestEntry& a, const BundleManifestEntry& b) {
        if (int kind = a.kind.compare(b.kind)) return kind < 0;
        return bundle::LessIgnoreCase(a.name, b.name);
    };
    // A list in strictly rising order, as the packer writes it, has no repeat: no sort then.
    bool ascending = true;
    for (size_t i = 1; i < items.size() && ascending; ++i) ascending = order(items[i - 1], items[i]);
    if (ascending) return items.size();
    std::vector<uint32_t> positions(items.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<uint32_t>(i);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](uint32_t a, uint32_t b) { return order(items[a], items[b]); });
    size_t first = items.size();
    for (size_t i = 1; i < positions.size(); ++i) {
        const auto& a = items[positions[i - 1]];
        const auto& b = items[positions[i]];
        if (a.kind == b.kind && bundle::EqualsIgnoreCase(a.name, b.name)) first = std::min<size_t>(first, positions[i]);
    }
    return first;
}

}  // namespace

bool BundleManifest::Parse(std::string_view text, BundleManifest& out, std::string& error) {
    // A leading byte-order mark is skipped, as the files' other JSON readers do.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    simdjson::dom::parser parser;
    simdjson::dom::object root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
        error = "manifest is not a JSON object";
        return false;
    }
    // A repeated key: the last value counts.
    std::optional<element> format, bundle, assets;
    for (auto field : root) {
        if (field.key == "format") format = field.value;
        if (field.key == "bundle") bundle = field.value;
        if (field.key == "assets") assets = field.value;
    }
    int64_t version = 0;
    if (!format || format->type() != element_type::INT64 || format->get(version) != simdjson::SUCCESS ||
        version != bundle::kFormatVersion) {
        error = "manifest format is not " + std::to_string(bundle::kFormatVersion);
        return false;
    }
    BundleManifest manifest;
    std::string_view name;
    if (!bundle || bundle->get(name) != simdjson::SUCCESS || !bundle::IsBundleName(name)) {
        error = "manifest has no valid bundle name";
        return false;
    }
    manifest.bundle = name;
    simdjson::dom::array list;
    if (!assets || assets->get(list) != simdjson::SUCCESS) {
        error = "manifest has no asset list";
        return false;
    }
    // The shortest asset, {"name":"a","kind":"b","file":"c"}, bounds what a forged list can reserve.
    manifest.assets.reserve(std::min<size_t>(list.size(), text.size() / 34));
    for (element value : list) {
        if (!ReadAsset(value, manifest.assets.emplace_back())) {
            error = "manifest asset " + std::to_string(manifest.assets.size() - 1) + " lacks a name, kind or file";
            return false;
        }
    }
    if (size_t twice = FirstRepeat(manifest.assets); twice < manifest.assets.size()) {
        const BundleManifestEntry& entry = manifest.assets[twice];
        error = "manifest lists " + entry.kind + " '" + entry.name + "' twice";
        return false;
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
