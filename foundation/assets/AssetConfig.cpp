/*
 * Turns the bundle list text into ABNameMap and answers lookups from it. The parameterless Parse
 * fetches the text and hands it to the overload, which checks and stores it entry by entry;
 * GetAbConfig then supplies file name and MD5 to the requests. Parse has to run before the first
 * request, because a lookup in the empty map gives a config without an MD5.
 */
#include "foundation/assets/AssetConfig.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace Kestrel::Asset {

namespace {
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

void AssetConfig::Parse() {
    ABNameMap->clear();
    auto text = engine::Resources::LoadText("abmd5");
    if (!text) return;
    Parse(*text);
}

void AssetConfig::Parse(const std::string& text) {
    ABNameMap->clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        // Splits at the last underscore, since names may contain some: "ui_main_" followed by 32
        // hex digits gives cut 7 and the name "ui_main".
        size_t cut = entry.rfind('_');
        // The file name is joined into a path, so only a plain "<name>_<32 hex>" is taken.
        bool ok = cut != std::string::npos && cut > 0 && entry.size() - cut - 1 == 32;
        for (size_t i = 0; ok && i < entry.size(); ++i) ok = i < cut ? IsNameChar(entry[i]) : i == cut || IsHex(entry[i]);
        if (!ok) {
            engine::Debug::LogError("AssetConfig: abmd5 entry [" + entry + "] is not <name>_<32 hex digits>; skipped");
            continue;
        }
        // The third field keeps the whole entry as the file name; a repeated name overwrites the
        // earlier one.
        ABConfig config{entry.substr(0, cut), entry.substr(cut + 1, 32), entry};
        (*ABNameMap)[config.ABName] = config;
    }
}

ABConfig AssetConfig::GetAbConfig(const std::string& name) {
    auto it = ABNameMap->find(name);
    if (it == ABNameMap->end()) it = ABNameMap->emplace(name, ABConfig{name, "", name}).first;
    return it->second;
}

}  // namespace Kestrel::Asset
