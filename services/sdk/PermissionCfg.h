#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/sdk/PermissionItem.h"

// The built-in table "Cfg/PermissionCfg": the describing items and the pop-up's texts. Texts are
// stored in seven languages (Chinese, English, German, Russian, French, Japanese, Korean) and read in
// the device's language; icons are built-in pictures.
class PermissionCfg {
public:
    std::vector<PermissionItem> permissionItems;
    std::map<std::string, std::string> texts;

    // The first item whose list holds key; null when none does.
    const PermissionItem* Find(const std::string& key) const;
    // The text of id, or the id itself when the table has none.
    std::string Text(const std::string& id) const;

    // Loaded once per run; none (with a warning) when missing or damaged.
    static const PermissionCfg* Load();
    // column 0..6 as above.
    static std::optional<PermissionCfg> Parse(const std::string& json, size_t column, std::string& error);
    static size_t LanguageColumn();
};
