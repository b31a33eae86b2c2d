/*
 * Supplies the cloud save settings and turns them into addresses. The setting lives in g_current:
 * Set replaces it, and Current fills it on first use by passing the built-in resource text through
 * Parse. StoreBase checks the address template with Usable before filling it in, and answers an
 * empty string for whatever it refuses, so a caller tests for empty instead of catching an error.
 */
#include "services/cloud/CosSetting.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/PerRun.h"
#include "engine/core/Resources.h"
#include "foundation/core/Log.h"
#include "foundation/core/LoopbackUrl.h"
#include "foundation/storage/UserData.h"

namespace {
engine::PerRun<std::optional<CosSetting>> g_current;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again. An empty from would match at every position, so it must not be
    // passed.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}  // namespace

std::string CosSetting::Usable(const std::string& url) const {
    return Kestrel::Core::HttpsOrAllowedLoopback(url, allowPlainHttp);
}

std::string CosSetting::StoreBase(const std::string& bucket, const std::string& region) const {
    std::string base = Usable(objectStoreUrl);
    if (base.empty() || bucket.empty()) return {};
    // Bucket and region become part of a host name or a path: only plain names are accepted.
    for (const std::string* part : {&bucket, &region})
        for (char c : *part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return {};
    ReplaceAll(base, "{bucket}", bucket);
    ReplaceAll(base, "{region}", region);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

const CosSetting& CosSetting::Current() {
    auto& current = *g_current;
    if (!current) {
        // Stored before the load, so a missing or malformed resource leaves an empty setting in
        // force and later calls do not read it again.
        current = CosSetting{};
        if (auto text = engine::Resources::LoadText("KSDK/CosSetting")) {
            if (auto parsed = Parse(*text))
                current = std::move(*parsed);
            else
                Log::w("KSDK/CosSetting is malformed; the cloud save has no service");
        }
    }
    return *current;
}

void CosSetting::Set(CosSetting setting) { *g_current = std::move(setting); }

std::optional<CosSetting> CosSetting::Parse(const std::string& json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    // A missing key takes its default, but value() throws when a key holds the wrong type, so a
    // transferTimeout written as "15" in quotes rejects the whole text.
    try {
        CosSetting s;
        s.mainlandBucket = doc.value("mainlandBucket", std::string{});
        s.hkBucket = doc.value("hkBucket", std::string{});
        s.pelmixBucket = doc.value("pelmixBucket", std::string{});
        s.mainlandKeyService = doc.value("mainlandKeyService", std::string{});
        s.hkKeyService = doc.value("hkKeyService", std::string{});
        s.pelmixKeyService = doc.value("pelmixKeyService", std::string{});
        s.objectStoreUrl = doc.value("objectStoreUrl", std::string{});
        s.credentialWord = doc.value("credentialWord", std::string{});
        s.transferTimeout = doc.value("transferTimeout", 15);
        s.allowPlainHttp = doc.value("allowPlainHttp", false);
        return s;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string CosSetting::CredentialKey() { return Kestrel::Core::UserData::LegacyKey(); }
