#include "services/auth/AuthenticationAsset.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/core/HttpClient.h"
#include "foundation/core/K_SDK_DelayCallAction.h"
#include "foundation/core/Log.h"
#include "foundation/core/LoopbackUrl.h"
#include "services/auth/Authentication.h"
#include "services/auth/AuthenticationCfg.h"
#include "services/sdk/Tools.h"

namespace Kestrel::Authentication {

namespace {

engine::PerRun<std::optional<AuthenticationAsset>> g_asset;
engine::PerRun<double> g_retryDelay{AuthenticationAsset::kFirstRetryDelay};

bool IsDigits(const std::string& text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A fingerprint of a key for log lines: the first 4 hex digits of its SHA-256.
std::string Fingerprint(const std::string& key) { return Authentication::SHA256(key).substr(0, 4); }

}  // namespace

void AuthenticationAsset::ResetForTests() {
    g_asset->reset();
    *g_retryDelay = kFirstRetryDelay;
    *hasMediationSdk = true;
}

// A missing key, or one of the wrong type, keeps the member's default. Text that is not a JSON
// object, or a netCfg integer other than 99, rejects the whole asset; without a netCfg it is
// accepted.
std::optional<AuthenticationAsset> AuthenticationAsset::Parse(const std::string& json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    AuthenticationAsset a;
    auto text = [&](const char* key, std::string& out) {
        if (auto it = doc.find(key); it != doc.end() && it->is_string()) out = it->get<std::string>();
    };
    if (auto it = doc.find("netCfg"); it != doc.end() && it->is_number_integer() && it->get<int>() != 99) {
        Log::w("AuthenticationAsset: netCfg " + std::to_string(it->get<int>()) + " names no item of this game");
        return std::nullopt;
    }
    text("appID", a.appID);
    text("secretKey", a.secretKey);
    text("bizId", a.bizId);
    text("appID_test", a.appID_test);
    text("secretKey_test", a.secretKey_test);
    text("bizId_test", a.bizId_test);
    text("checkUrl", a.checkUrl);
    text("queryUrl", a.queryUrl);
    text("testUrl", a.testUrl);
    text("settingsUrl", a.settingsUrl);
    text("testDeviceId", a.testDeviceId);
    if (auto it = doc.find("isTest"); it != doc.end() && it->is_boolean()) a.isTest = it->get<bool>();
    if (auto it = doc.find("allowPlainHttp"); it != doc.end() && it->is_boolean()) a.allowPlainHttp = it->get<bool>();
    return a;
}

const AuthenticationAsset* AuthenticationAsset::GetConfig() {
    // Kept once found; looked for again at each call while missing.
    if (!g_asset->has_value()) {
        if (auto text = engine::Resources::LoadText("AuthenticationAsset")) {
            *g_asset = Parse(*text);
            if (!g_asset->has_value()) Log::w("AuthenticationAsset is malformed");
        }
    }
    if (!g_asset->has_value()) {
        Log::w("未发现实名认证配置文件");
        return nullptr;
    }
    // Points into g_asset, so the pointer holds until ResetForTests clears it.
    return &**g_asset;
}

std::string AuthenticationAsset::Host(const std::string& url) const {
    return Kestrel::Core::HttpsOrAllowedLoopback(url, allowPlainHttp);
}

double AuthenticationAsset::NextRetryDelay() { return *g_retryDelay; }

// Replaces the three credentials together or not at all: each return of false comes before the
// first assignment. Outside test mode InitConfig then leaves the new values in place.
bool AuthenticationAsset::Apply(const std::string& text) {
    auto root = AuthenticationCfg::RootName::Parse(text);
    if (!root) return false;
    // netCfg is 通用 (the only tag of this game): the item named "universal".
    const AuthenticationCfg::DataItem* item = root->GetByName("universal");
    if (!item) return false;
    // A damaged item would break every later request: keep the credentials held.
    if (!Authentication::IsHexKey(item->secretKey) || !Authentication::IsHexKey(item->appID) ||
        !IsDigits(item->bizId, 10)) {
        Log::w("[实名认证]=== the settings item is malformed; the credentials are kept");
        return false;
    }
    *Authentication::appID = item->appID;
    *Authentication::secretKey = item->secretKey;
    *Authentication::bizId = item->bizId;
    return true;
}

void AuthenticationAsset::OnAfterSceneLoadRuntimeMethod() {
    const AuthenticationAsset* asset = GetConfig();
    if (!asset) return;
    // A player already marked as verified, or one who holds a pi, needs no fresh credentials.
    // After that, only a false hasMediationSdk lets the download start.
    if (engine::PlayerPrefs::HasKey("AuthenticationSuc")) return;
    if (!engine::PlayerPrefs::GetString("AuthenticationPi", "").empty()) return;
    if (*hasMediationSdk) return;
    Download(false);
}

void AuthenticationAsset::Download(bool second) {
    const AuthenticationAsset* asset = GetConfig();
    if (!asset) return;
    std::string host = asset->Host(asset->settingsUrl);
    if (host.empty()) {
        Log::w("[实名认证]=== the settings endpoint is not configured or not https");
        return;
    }
    Kestrel::Core::HttpClient::Get(host + "/api/get_authentication_setting.php", [second](const Kestrel::Core::HttpRet& ret) {
        if (ret.isOk()) {
            *g_retryDelay = kFirstRetryDelay;
            std::string text = ret.text();
            if (K_SDK::Tools::IsDev()) {
                // Item names and key fingerprints only: the reply holds the secret keys.
                std::string summary;
                if (auto root = AuthenticationCfg::RootName::Parse(text))
                    for (const auto& item : root->data)
                        summary += (summary.empty() ? "" : ",") + item.name + "(key " + Fingerprint(item.secretKey) + ")";
                engine::Debug::Log("==get_authentication_setting:" + summary);
            }
            Apply(text);
        } else if (!second) {
            Download(true);
        } else {
            Failed();
        }
    })->SetMaxReplyBytes(Authentication::kMaxReplyBytes);
}

// Waits the current delay and doubles it for the next time, so successive failures wait d, 2d, 4d
// and so on up to kMaxRetryDelay. Going back through OnAfterSceneLoadRuntimeMethod repeats its
// checks, so a player verified in the meantime causes no further download.
void AuthenticationAsset::Failed() {
    double delay = *g_retryDelay;
    *g_retryDelay = std::min(delay * 2, kMaxRetryDelay);
    K_SDK::DelayCallAction::Instance()->DelayAction(static_cast<float>(delay), [] { OnAfterSceneLoadRuntimeMethod(); });
}

}  // namespace Kestrel::Authentication
