#pragma once
#include <cstdint>
#include <string>

// The real-name flow's preference keys.
class AuthData {
public:
    static void SaveAgreement();
    // The name and ID number of a verified identity, and "AuthenticationSuc".
    static void SaveAuthentication(const std::string& name, const std::string& idNumber);
    // The placeholder adult identity (its ID number is a setting).
    static void SaveAuthentication();
    static void SaveAuthenticationSuc();
    static void SavePi(const std::string& pi);
    static void SaveGetCosUserState();
    static bool IsAgreement();
    static bool IsGetCosUser();
    // Age by the stored ID number, without the format check.
    static int32_t CalculateAge();
    static int64_t GetServerTime();
};
