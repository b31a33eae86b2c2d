#pragma once
#include <string>

// Identities the flow writes without the service, from the built-in settings
// "Cfg/AuthenticationIdentity": the placeholder adult of the skip paths and the developer test
// identities of the form. All synthetic; none is anybody's.
struct AuthenticationIdentity {
    std::string placeholderName = "TapTap实名";
    std::string placeholderIdNumber;
    std::string testAdultName, testAdultIdNumber;
    std::string testMinorName, testMinorIdNumber;

    // Read once per run; empty fields when the settings are missing or malformed.
    static const AuthenticationIdentity& Get();
};
