#pragma once
#include <string>

// The two store links that the like, rating and more-games buttons open. Their package identifier,
// developer name and store host are settings of the build (the built-in resource "AppConst").
class AppConst {
public:
    static std::string LikeUrl();
    static std::string MoreGameUrl();
    static void OpenLike();
    static void OpenMoreGame();
    // Opens only https links, through the engine (never a shell).
    static bool OpenUrl(const std::string& url);
};
