#pragma once
#include <string>
#include <string_view>

namespace K_SDK {

class Tools {
public:
    // Developer build: asked once, then cached for the run.
    static bool IsDev();
    static void ResetForTests();

    // 32 lower-case hex digits of the UTF-8 bytes. An empty text is returned as it is, with a warning.
    // Fit for identifiers only, never for secrets.
    static std::string md5(const std::string& text);
    // Standard Base64 with padding, and back; Decode throws std::invalid_argument on malformed text.
    static std::string Base64Encode(std::string_view text);
    static std::string Base64Decode(std::string_view text);
    // size letters a-z (lowerCase) or A-Z.
    static std::string RandomString(int size, bool lowerCase);
    // The system language is Chinese, Chinese Simplified or Chinese Traditional.
    static bool IsChinese();
    // The build is the Google Play or the iOS edition.
    // Stand-in: always the Google Play edition until the channels are built.
    static bool IsGooglePlayOrIOS();
    // "MM:SS" under an hour ("00:MM:SS" with isHMSFomart), else "H:MM:SS" with the days counted in H.
    static std::string FormatTime1(int value, bool isHMSFomart = false);
};

}  // namespace K_SDK
