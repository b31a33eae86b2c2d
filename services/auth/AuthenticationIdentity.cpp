/*
 * Loads a set of identities from a JSON resource on the first call and returns the same per-run
 * object from then on.
 */
#include "services/auth/AuthenticationIdentity.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"
#include "foundation/core/Log.h"

namespace {
engine::PerRun<std::optional<AuthenticationIdentity>> g_identity;
}

const AuthenticationIdentity& AuthenticationIdentity::Get() {
    std::optional<AuthenticationIdentity>& g = *g_identity;
    if (!g) {
        // Stored before the resource is read, so a failed load counts as done too: later calls
        // return the defaults without loading or warning again.
        g = AuthenticationIdentity{};
        auto text = engine::Resources::LoadText("Cfg/AuthenticationIdentity");
        nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!doc.is_object()) {
            Log::w("Cfg/AuthenticationIdentity is missing or malformed");
            return *g;
        }
        // Writes only when the key holds a string, so otherwise the field keeps its default, as
        // placeholderName does with its initial text.
        auto read = [&](const char* key, std::string& out) {
            if (auto it = doc.find(key); it != doc.end() && it->is_string()) out = it->get<std::string>();
        };
        read("placeholderName", g->placeholderName);
        read("placeholderIdNumber", g->placeholderIdNumber);
        read("testAdultName", g->testAdultName);
        read("testAdultIdNumber", g->testAdultIdNumber);
        read("testMinorName", g->testMinorName);
        read("testMinorIdNumber", g->testMinorIdNumber);
    }
    return *g;
}
