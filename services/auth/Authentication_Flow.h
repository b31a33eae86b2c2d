#pragma once

// The real-name flow.
// Stand-in: only the passed-check test, a plain preference test that builds no UI.
class Authentication_Flow {
public:
    // The player passed the real-name check (the preference "AuthenticationSuc" exists).
    static bool isAuth();
};
