#pragma once
#include <optional>
#include <string>

// Where the cloud save goes and what it shares with the key service. Hosts, buckets and the
// credential word are settings, never constants: the deployment ships them in the built-in resource
// "KSDK/CosSetting" (outside version control), tests set throw-away values. The 16-character
// credential key is the user record's older key ("KSDK/CredentialKey"). Nothing here is ever logged.
struct CosSetting {
    std::string mainlandBucket;
    std::string hkBucket;      // the first project's Hong Kong bucket (its name holds "pelmix")
    std::string pelmixBucket;  // the first project's mainland bucket (its name holds "pelmix")
    std::string mainlandKeyService;
    std::string hkKeyService;
    std::string pelmixKeyService;
    // The object store's address, with "{bucket}" and "{region}" filled in per request, e.g.
    // "https://{bucket}.cos.{region}.example"; the object key follows after "/".
    std::string objectStoreUrl;
    std::string credentialWord;
    int transferTimeout = 15;     // seconds per storage request attempt
    bool allowPlainHttp = false;  // test configurations only, and only to loopback hosts

    // The address when usable (https, or loopback http when allowed), else empty.
    std::string Usable(const std::string& url) const;
    // objectStoreUrl for this bucket and region, empty when unset or unusable.
    std::string StoreBase(const std::string& bucket, const std::string& region) const;

    // The setting in force: the one set, else the built-in resource (read once), else empty.
    static const CosSetting& Current();
    static void Set(CosSetting setting);
    // A malformed text gives none.
    static std::optional<CosSetting> Parse(const std::string& json);
    static std::string CredentialKey();
};
