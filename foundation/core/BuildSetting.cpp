/*
 * Loads the "BuildSet" resource on the first call to Setting and serves the same record
 * afterwards. Parse turns the JSON text into a record, and Setting falls back to the defaults when
 * the text is absent, empty or damaged. One mutex guards the stored pointer.
 */
#include "foundation/core/BuildSetting.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"

namespace Kestrel::Core {

namespace {
std::mutex g_mutex;
engine::PerRun<std::unique_ptr<BuildSetting>> g_setting{[] { return std::unique_ptr<BuildSetting>(); },
                                                       [](std::unique_ptr<BuildSetting>& s) {
                                                           std::lock_guard<std::mutex> lock(g_mutex);
                                                           s.reset();
                                                       }};
}  // namespace

bool BuildSetting::Parse(const std::string& text, BuildSetting& out, std::string& error) {
    try {
        auto doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        // Filled locally and moved to out only at the end, so a wrong type in a late key leaves
        // out untouched. For example, a number under "termsUrl" throws and discards the values
        // read before it.
        BuildSetting s;
        if (doc.contains("db")) s.db = doc["db"].get<int>();
        if (doc.contains("isAppBundle")) s.isAppBundle = doc["isAppBundle"].get<bool>();
        if (doc.contains("customArgs")) s.customArgs = doc["customArgs"].get<std::string>();
        if (doc.contains("priceMode")) s.priceMode = doc["priceMode"].get<std::string>();
        if (doc.contains("openLinks")) s.openLinks = doc["openLinks"].get<bool>();
        if (doc.contains("privacyUrl")) s.m_privacyUrl = doc["privacyUrl"].get<std::string>();
        if (doc.contains("termsUrl")) s.m_termsUrl = doc["termsUrl"].get<std::string>();
        out = std::move(s);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

const BuildSetting& BuildSetting::Setting() {
    // Held during the whole load, so simultaneous first callers wait for one parse. The mutex is
    // not recursive: code called below must not come back to Setting on this thread.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (*g_setting) return **g_setting;
    // Seeded with the defaults before parsing: nothing reached from here can load the record again.
    *g_setting = std::make_unique<BuildSetting>();
    auto text = engine::Resources::LoadText("BuildSet");
    if (text && !text->empty()) {
        BuildSetting parsed;
        // After a failed parse the defaults stay in place, and later calls do not try again.
        std::string error;
        if (Parse(*text, parsed, error))
            **g_setting = std::move(parsed);
        else
            engine::Debug::Log("BuildSet: " + error);  // the engine log directly, not the gated Log
    }
    // The reference outlives the lock but not the record: a reset leaves it dangling.
    return **g_setting;
}

void BuildSetting::ResetForTests() {
    // Takes the lock itself, so it must not be called by code that already holds it.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_setting->reset();
}

}  // namespace Kestrel::Core
