/*
 * Reads the permission table from a JSON resource and answers lookups by permission name and by
 * text id. Load parses it with the column that LanguageColumn picks and keeps the result. A
 * malformed entry or a missing icon rejects the whole table, not just its own row.
 */
#include "services/sdk/PermissionCfg.h"

#include <nlohmann/json.hpp>

#include "engine/bundle/ResourceAssets.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"

namespace {
// loaded records that a read was tried, cfg that it succeeded, so a missing or damaged table is
// not read again and warns once.
struct Cache {
    bool loaded = false;
    std::optional<PermissionCfg> cfg;
};
engine::PerRun<Cache> g_cache;

// A text's entry: seven columns, the asked one or else English.
std::string Column(const nlohmann::json& row, size_t column) {
    if (!row.is_array() || row.size() != 7) throw std::runtime_error("a text needs seven languages");
    const auto& cell = row.at(column);
    // An empty or non-string cell falls back to index 1: with column 5, an empty Japanese cell
    // yields the English text. If that is no string either, get throws and Parse fails.
    return cell.is_string() && !cell.get<std::string>().empty() ? cell.get<std::string>() : row.at(1).get<std::string>();
}
}  // namespace

const PermissionItem* PermissionCfg::Find(const std::string& key) const {
    for (const auto& item : permissionItems)
        for (const auto& name : item.permission)
            if (name == key) return &item;
    return nullptr;
}

std::string PermissionCfg::Text(const std::string& id) const {
    auto it = texts.find(id);
    return it == texts.end() ? id : it->second;
}

size_t PermissionCfg::LanguageColumn() {
    using L = engine::SystemLanguage;
    // The results are positions in a text row and must match the order in which the table stores
    // its languages; an unlisted language reads English.
    switch (engine::Application::systemLanguage()) {
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional: return 0;
        case L::German: return 2;
        case L::Russian: return 3;
        case L::French: return 4;
        case L::Japanese: return 5;
        case L::Korean: return 6;
        default: return 1;
    }
}

std::optional<PermissionCfg> PermissionCfg::Parse(const std::string& json, size_t column, std::string& error) {
    // With exceptions switched off, bad input gives a discarded value, which the is_object check
    // rejects along with arrays and plain values.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    try {
        PermissionCfg cfg;
        // Texts are read before the items because cfg.Text below resolves each item's name and des
        // through them. A table without texts is accepted, and the ids then show as they are.
        if (auto texts = doc.find("texts"); texts != doc.end() && texts->is_object())
            for (auto it = texts->begin(); it != texts->end(); ++it) cfg.texts[it.key()] = Column(it.value(), column);
        auto items = doc.find("permissionItems");
        if (items == doc.end() || !items->is_array()) throw std::runtime_error("no permissionItems list");
        for (const auto& entry : *items) {
            PermissionItem item;
            item.permission = entry.at("permission").get<std::vector<std::string>>();
            item.name = cfg.Text(entry.at("name").get<std::string>());
            item.des = cfg.Text(entry.at("des").get<std::string>());
            std::string icon = entry.value("icon", std::string{});
            if (!icon.empty()) {
                item.icon = engine::ResourceAssets::LoadSprite(icon);
                if (!item.icon) throw std::runtime_error("icon '" + icon + "' is missing");
            }
            cfg.permissionItems.push_back(std::move(item));
        }
        return cfg;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

const PermissionCfg* PermissionCfg::Load() {
    Cache& cache = *g_cache;
    if (!cache.loaded) {
        cache.loaded = true;
        // This wording stays when the resource is not found; a failing Parse replaces it with its
        // own reason.
        std::string error = "missing";
        if (auto text = engine::Resources::LoadText("Cfg/PermissionCfg")) cache.cfg = Parse(*text, LanguageColumn(), error);
        if (!cache.cfg) engine::Debug::LogWarning("Cfg/PermissionCfg: " + error);
    }
    // The pointer leads into the cache, so the caller does not own it.
    return cache.cfg ? &*cache.cfg : nullptr;
}
