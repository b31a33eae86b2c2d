#pragma once
#include <string>
#include <vector>

struct AuthenticationWhiteListItem {
    std::string name;
    std::string idNumber;
};

// The whitelist "Cfg/AuthenticationWhiteList": no identity is on it.
class AuthenticationWhite {
public:
    std::vector<AuthenticationWhiteListItem> authenticationWhiteList;
    bool CheckIsInWhiteList(const std::string& idNumber, const std::string& name) const;
};
