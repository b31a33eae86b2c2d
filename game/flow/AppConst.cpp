/*
 * Builds two store links from the built-in resource "AppConst" and opens https links through the
 * engine. Each link request reads the resource anew; StoreLink then joins host, path and encoded
 * id, or gives an empty string when the host or id is empty. OpenUrl refuses that empty string
 * like any other text that is not https, so missing settings end in a log line and no page opens.
 */
#include "game/flow/AppConst.h"

#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace {

struct StoreSettings {
    std::string host;
    std::string packageId;
    std::string developerName;
};

StoreSettings ReadSettings() {
    StoreSettings s;
    std::optional<std::string> text = engine::Resources::LoadText("AppConst");
    // With exceptions turned off, a text that does not parse gives a discarded value. That is no
    // object either, so missing and damaged resources share the branch below.
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        engine::Debug::LogError("the built-in resource AppConst is missing or damaged; the store links are empty");
        return s;
    }
    s.host = j.value("StoreHost", "");
    s.packageId = j.value("PackageId", "");
    s.developerName = j.value("DeveloperName", "");
    // The host carries no path or query of its own: the links add theirs.
    if (s.host.rfind("https://", 0) != 0 || s.host.find_first_of("?#", 0) != std::string::npos) {
        engine::Debug::LogError("AppConst: StoreHost must be a plain https address");
        s.host.clear();
    }
    return s;
}

// A query value percent-encoded, so a setting cannot add keys or paths to the link.
std::string Encode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 within isalnum's range and makes c >> 4 a table
    // index from 0 to 15.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StoreLink(const std::string& path, const std::string& id) {
    StoreSettings s = ReadSettings();
    if (s.host.empty() || id.empty()) return "";
    return s.host + path + "?id=" + Encode(id);
}

}  // namespace

std::string AppConst::LikeUrl() { return StoreLink("/store/apps/details", ReadSettings().packageId); }

std::string AppConst::MoreGameUrl() { return StoreLink("/store/apps/developer", ReadSettings().developerName); }

bool AppConst::OpenUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        engine::Debug::LogWarning("refused to open a link that is not https: [" + url + "]");
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}

void AppConst::OpenLike() { OpenUrl(LikeUrl()); }

void AppConst::OpenMoreGame() {
    std::string url = MoreGameUrl();
    engine::Debug::Log(url);
    OpenUrl(url);
}
