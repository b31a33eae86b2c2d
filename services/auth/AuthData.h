#pragma once
#include <string>

// The real-name flow's preference keys.
// Stand-in: only the privacy agreement ("IsAgreement") so far.
class AuthData {
public:
    // The preference "IsAgreement" reads as an integer above 0.
    static bool IsAgreement();
    // Stores "1".
    static void SaveAgreement();
};
