#pragma once
#include <optional>
#include <string>

#include "engine/core/PerRun.h"

namespace Kestrel::Authentication {

// Which item of the settings reply belongs to this game.
enum class GameTag { 通用 = 99 };

// The real-name configuration: credentials, the production and test triples, and the service
// hosts. It is the built-in resource "AuthenticationAsset", a settings file supplied at deploy time
// and kept out of version control; without it there is no configuration.
class AuthenticationAsset {
public:
    GameTag netCfg = GameTag::通用;
    std::string appID;
    std::string secretKey;
    std::string bizId;
    bool isTest = false;
    std::string appID_test;
    std::string secretKey_test;
    std::string bizId_test;

    // Hosts ("https://host[:port]"): the check, query and test endpoints of the gateway and the
    // maker's settings endpoint (real-name settings, holiday calendar).
    std::string checkUrl;
    std::string queryUrl;
    std::string testUrl;
    std::string settingsUrl;
    // The service's fixed test device id, sent in test-mode reports.
    std::string testDeviceId;
    // Loopback test settings only: plain http to 127.0.0.1, localhost or [::1].
    bool allowPlainHttp = false;

    // The loaded asset, kept once found; null (with a warning) while it is missing.
    static const AuthenticationAsset* GetConfig();
    static std::optional<AuthenticationAsset> Parse(const std::string& json);
    // A usable base address: https, or loopback http when allowed; empty otherwise.
    std::string Host(const std::string& url) const;

    // The settings download, a start hook after the first scene.
    static void OnAfterSceneLoadRuntimeMethod();
    // Applies a settings reply to the client's credentials; false when nothing was applied.
    static bool Apply(const std::string& text);

    // The build carries the advert mediation SDK (this edition does); tests switch it per run.
    static inline engine::PerRun<bool> hasMediationSdk{true};
    // Seconds before the next round after a failed one: 3 s, doubling, at most 5 min.
    static double NextRetryDelay();
    static constexpr double kFirstRetryDelay = 3.0;
    static constexpr double kMaxRetryDelay = 300.0;

    static void ResetForTests();

private:
    static void Download(bool second);
    static void Failed();
};

}  // namespace Kestrel::Authentication
