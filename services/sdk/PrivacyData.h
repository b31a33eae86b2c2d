#pragma once
#include <map>
#include <string>

namespace K_SDK {

// The contents of a native privacy dialog. Nothing in the game builds one.
struct PrivacyData {
    std::string Title = "title";
    std::string Content = "content";
    std::map<std::string, std::string> Protocols;
    std::string BtnText = "OK";
};

}  // namespace K_SDK
