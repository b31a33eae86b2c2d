/*
 * Turns the text of a settings reply into credential items and looks one up by name. The outer
 * shape is checked strictly, single fields loosely.
 */
#include "services/auth/AuthenticationCfg.h"

#include <nlohmann/json.hpp>

namespace AuthenticationCfg {

const DataItem* RootName::GetByName(const std::string& name) const {
    for (const auto& item : data)
        if (item.name == name) return &item;
    return nullptr;
}

std::optional<RootName> RootName::Parse(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    RootName root;
    auto data = doc.find("data");
    // An object without "data" is accepted as an empty reply, while "data" of another type rejects
    // the whole text.
    if (data == doc.end()) return root;
    if (!data->is_array()) return std::nullopt;
    // A missing or non-string field reads as an empty string, so the item is still kept.
    auto field = [](const nlohmann::json& item, const char* key) {
        auto it = item.find(key);
        return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const auto& item : *data) {
        if (!item.is_object()) return std::nullopt;
        root.data.push_back({field(item, "name"), field(item, "appID"), field(item, "secretKey"), field(item, "bizId")});
    }
    return root;
}

}  // namespace AuthenticationCfg
