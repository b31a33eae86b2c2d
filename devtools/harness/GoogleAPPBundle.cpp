/*
 * Loads the four static signing texts from one JSON file, all or nothing: they are emptied first
 * and assigned only after every key has passed the check, so a failed load leaves nothing of an
 * earlier one.
 */
#include "devtools/harness/GoogleAPPBundle.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "foundation/core/Log.h"

bool GoogleAPPBundle::Load(const std::string& path) {
    for (auto* text : {&ksPath, &ksPass, &alias, &aliasPass}) (*text)->clear();
    auto bytes = engine::ReadFile(path);
    if (!bytes) {
        Log::e("GoogleAPPBundle", "no signing settings at " + path);
        return false;
    }
    // The parser's messages quote the text: only the file is named.
    nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    const char* keys[] = {"ksPath", "ksPass", "alias", "aliasPass"};
    // Unparsable text gives a discarded value, which is no object, so it fails here too. is_string
    // comes before get, which would throw on a number.
    if (!doc.is_object() || !std::all_of(std::begin(keys), std::end(keys), [&](const char* key) {
            auto it = doc.find(key);
            return it != doc.end() && it->is_string() && !it->get<std::string>().empty();
        })) {
        Log::e("GoogleAPPBundle", "the signing settings at " + path + " are malformed or incomplete");
        return false;
    }
    *ksPath = doc["ksPath"].get<std::string>();
    *ksPass = doc["ksPass"].get<std::string>();
    *alias = doc["alias"].get<std::string>();
    *aliasPass = doc["aliasPass"].get<std::string>();
    return true;
}
