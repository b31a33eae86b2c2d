#pragma once
#include <string>

// The real-name flow and its pop-ups.
// Stand-in: only the passed-check test (a preference test that builds no UI); the age tip does not
// open yet.
class Authentication_Flow {
public:
    // The player passed the real-name check (the preference "AuthenticationSuc" exists).
    static bool isAuth();
    static void OpenAgeTip(const std::string& text);
    // Stand-ins for the privacy pop-up until the flow's root and toast exist: the message goes to
    // the engine log, and there is no root to hide.
    static void ShowMsg(const std::string& msg);
    static void DestroyRoot(bool isRemove);
};
