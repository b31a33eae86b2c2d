#pragma once
#include <memory>
#include <string>

namespace Kestrel::Core {

// Per-build settings from the built-in resource "BuildSet", read once per run.
class BuildSetting {
public:
    int db = 0;  // 500 marks a developer build
    bool isAppBundle = false;
    std::string customArgs;
    // "free" picks the free price column of the hint and skip tables; anything else is normal.
    std::string priceMode = "normal";
    // Whether links (the store page) open in the desktop's browser; off leaves them unopened.
    bool openLinks = true;

    const std::string& privacyUrl() const { return m_privacyUrl; }
    const std::string& termsUrl() const { return m_termsUrl; }

    static const BuildSetting& Setting();
    static bool IsDB() { return Setting().db == 500; }
    static bool IsAppBundle() { return Setting().isAppBundle; }
    static const std::string& CustomArgs() { return Setting().customArgs; }
    static bool IsFreePrice() { return Setting().priceMode == "free"; }
    static bool OpenLinks() { return Setting().openLinks; }
    static const std::string& PrivacyUrl() { return Setting().m_privacyUrl; }
    static const std::string& TermsUrl() { return Setting().m_termsUrl; }

    // Parses a "BuildSet" text; absent keys keep their defaults, unknown keys are ignored.
    static bool Parse(const std::string& text, BuildSetting& out, std::string& error);
    static void ResetForTests();

private:
    std::string m_privacyUrl;
    std::string m_termsUrl;
};

}  // namespace Kestrel::Core
