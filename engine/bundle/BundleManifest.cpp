#include "engine/bundle/BundleManifest.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Reads the manifest in one pass, straight into its entries: the three fields every asset has are
// taken as strings, any other field of an asset is built as JSON for its kind's decoder. What
// Parse then checks is what this saw; on a repeated key the last value counts, as in a document.
class ManifestReader : public nlohmann::json_sax<Json> {
public:
    struct Item {
        BundleManifestEntry entry;
        bool object = false;
        bool fieldsValid[3] = {false, false, false};  // name, kind, file: a non-empty string
    };
    bool rootObject = false;
    std::optional<Json> format;
    std::optional<std::string> bundle;
    bool assetsArray = false;
    std::vector<Item> items;

    bool null() override { return Value(Json()); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    bool string(string_t& v) override {
        if (m_depth == 1 && m_key == "bundle") {
            bundle = v;
            return true;
        }
        if (InItemField()) {
            if (int field = FieldIndex(); field >= 0) {
                SetField(field, std::move(v));
                return true;
            }
        }
        return Value(Json(std::move(v)));
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (!m_build.empty()) {
            m_buildKey = k;
            return true;
        }
        m_key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Containers: 1 the root, 2 the asset list (or another root member), 3 an asset.
    bool InItemField() const { return m_build.empty() && m_depth == 3 && m_inAssets; }
    int FieldIndex() const {
        if (m_key.size() != 4) return -1;
        if (m_key == "name") return 0;
        if (m_key == "kind") return 1;
        if (m_key == "file") return 2;
        return -1;
    }
    void SetField(int field, std::string value) {
        Item& item = items.back();
        item.fieldsValid[field] = !value.empty();
        std::string* targets[] = {&item.entry.name, &item.entry.kind, &item.entry.file};
        *targets[field] = std::move(value);
    }

    // A scalar value where it lands: a root member, an asset's field, inside a value being built,
    // or as an element of the asset list (which is then no asset).
    bool Value(Json v) {
        if (!m_build.empty()) return Add(std::move(v));
        if (m_depth == 1) {
            if (m_key == "format") format = std::move(v);
            if (m_key == "bundle") bundle.reset();
            if (m_key == "assets") assetsArray = false;
            return true;
        }
        if (m_depth == 2 && m_inAssets) {
            items.emplace_back();
            return true;
        }
        if (InItemField()) {
            if (int field = FieldIndex(); field >= 0) {
                items.back().fieldsValid[field] = false;
                return true;
            }
            items.back().entry.json[m_key] = std::move(v);
        }
        return true;
    }

    bool Open(bool object) {
        auto container = [object] { return object ? Json::object() : Json::array(); };
        if (!m_build.empty()) return Push(container());
        ++m_depth;
        if (m_depth == 1) {
            rootObject = object;
            return true;
        }
        if (m_depth == 2) {
            bool assets = m_key == "assets";
            if (assets) {
                assetsArray = !object;
                if (assetsArray) items.clear();
            }
            if (m_key == "format") format = container();
            if (m_key == "bundle") bundle.reset();
            m_inAssets = assets && assetsArray;
            return true;
        }
        if (m_depth == 3 && m_inAssets) {
            items.emplace_back();
            if (object) {
                items.back().object = true;
                items.back().entry.json = Json::object();
                return true;
            }
            --m_depth;  // an element that is no asset is skipped whole
            return Push(container());
        }
        if (InItemFieldAt(m_depth - 1)) {
            --m_depth;
            if (int field = FieldIndex(); field >= 0) items.back().fieldsValid[field] = false;
            return Push(container());
        }
        // Anything deeper outside the asset list is not read, only parsed.
        return true;
    }
    bool InItemFieldAt(int depth) const { return depth == 3 && m_inAssets; }

    bool Close() {
        if (!m_build.empty()) return Pop();
        if (m_depth == 2) m_inAssets = false;
        --m_depth;
        return true;
    }

    // Building one value: a stack of the containers open in it.
    bool Push(Json container) {
        m_build.push_back({std::move(container), m_build.empty() ? m_key : m_buildKey});
        return true;
    }
    bool Add(Json v) {
        Json& top = m_build.back().value;
        if (top.is_array())
            top.push_back(std::move(v));
        else
            top[m_buildKey] = std::move(v);
        return true;
    }
    bool Pop() {
        auto [value, key] = std::move(m_build.back());
        m_build.pop_back();
        if (!m_build.empty()) {
            Json& top = m_build.back().value;
            if (top.is_array())
                top.push_back(std::move(value));
            else
                top[key] = std::move(value);
            return true;
        }
        // A finished top-level value: an asset's field, or a skipped list element.
        if (m_depth == 3 && m_inAssets && items.back().object && FieldIndex() < 0) items.back().entry.json[key] = std::move(value);
        return true;
    }

    int m_depth = 0;
    bool m_inAssets = false;
    std::string m_key;
    std::string m_buildKey;
    struct Building {
        Json value;
        std::string key;
    };
    std::vector<Building> m_build;
};

// The first asset, in list order, whose kind and name (ignoring ASCII case) an earlier one has;
// the list's size when none. Sorting positions allocates no key per asset.
size_t FirstRepeat(const std::vector<ManifestReader::Item>& items) {
    auto order = [](const BundleManifestEntry& a, const BundleManifestEntry& b) {
        if (int kind = a.kind.compare(b.kind)) return kind < 0;
        return bundle::LessIgnoreCase(a.name, b.name);
    };
    // A list in strictly rising order, as the packer writes it, has no repeat: no sort then.
    bool ascending = true;
    for (size_t i = 1; i < items.size() && ascending; ++i) ascending = order(items[i - 1].entry, items[i].entry);
    if (ascending) return items.size();
    std::vector<uint32_t> positions(items.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<uint32_t>(i);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](uint32_t a, uint32_t b) { return order(items[a].entry, items[b].entry); });
    size_t first = items.size();
    for (size_t i = 1; i < positions.size(); ++i) {
        const auto& a = items[positions[i - 1]].entry;
        const auto& b = items[positions[i]].entry;
        if (a.kind == b.kind && bundle::EqualsIgnoreCase(a.name, b.name)) first = std::min<size_t>(first, positions[i]);
    }
    return first;
}

}  // namespace

bool BundleManifest::Parse(std::string_view text, BundleManifest& out, std::string& error) {
    ManifestReader reader;
    if (!Json::sax_parse(text, &reader) || !reader.rootObject) {
        error = "manifest is not a JSON object";
        return false;
    }
    const auto& format = reader.format;
    if (!format || !format->is_number_integer() || format->get<int>() != bundle::kFormatVersion) {
        error = "manifest format is not " + std::to_string(bundle::kFormatVersion);
        return false;
    }
    BundleManifest manifest;
    if (!reader.bundle || reader.bundle->empty() || !bundle::IsBundleName(*reader.bundle)) {
        error = "manifest has no valid bundle name";
        return false;
    }
    manifest.bundle = std::move(*reader.bundle);
    if (!reader.assetsArray) {
        error = "manifest has no asset list";
        return false;
    }
    for (size_t i = 0; i < reader.items.size(); ++i) {
        const auto& item = reader.items[i];
        if (!item.object || !item.fieldsValid[0] || !item.fieldsValid[1] || !item.fieldsValid[2]) {
            error = "manifest asset " + std::to_string(i) + " lacks a name, kind or file";
            return false;
        }
    }
    if (size_t twice = FirstRepeat(reader.items); twice < reader.items.size()) {
        const BundleManifestEntry& entry = reader.items[twice].entry;
        error = "manifest lists " + entry.kind + " '" + entry.name + "' twice";
        return false;
    }
    manifest.assets.reserve(reader.items.size());
    for (auto& item : reader.items) manifest.assets.push_back(std::move(item.entry));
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
        if (entry.json.is_object())
            for (const auto& [key, value] : entry.json.items())
                if (key != "name" && key != "kind" && key != "file") item[key] = value;
        root["assets"].push_back(std::move(item));
    }
    return root.dump();
}

}  // namespace engine
