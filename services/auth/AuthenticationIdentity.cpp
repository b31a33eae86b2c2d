#include "services/auth/AuthenticationIdentity.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "foundation/core/Log.h"

namespace {
std::optional<AuthenticationIdentity> g_identity;
}

const AuthenticationIdentity& AuthenticationIdentity::Get() {
    if (!g_identity) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::Player::AddStaticReset([] { g_identity.reset(); });
        }
        g_identity = AuthenticationIdentity{};
        auto text = engine::Resources::LoadText("Cfg/AuthenticationIdentity");
        nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!doc.is_object()) {
            Log::w("Cfg/AuthenticationIdentity is missing or malformed");
            return *g_identity;
        }
        auto read = [&](const char* key, std::string& out) {
            if (auto it = doc.find(key); it != doc.end() && it->is_string()) out = it->get<std::string>();
        };
        read("placeholderName", g_identity->placeholderName);
        read("placeholderIdNumber", g_identity->placeholderIdNumber);
        read("testAdultName", g_identity->testAdultName);
        read("testAdultIdNumber", g_identity->testAdultIdNumber);
        read("testMinorName", g_identity->testMinorName);
        read("testMinorIdNumber", g_identity->testMinorIdNumber);
    }
    return *g_identity;
}
