/*
 * Lists the publishing platform kinds and gives each its text, also usable at compile time.
 */
#pragma once
#include <string_view>

namespace K_SDK {

// Publishing platform kind.
enum class PlatformEnum { JVT = 0, IOS_cn = 1, IOS_GP = 2, Duvo_cn = 3, Other = 4 };

constexpr std::string_view ToString(PlatformEnum value) {
    switch (value) {
        case PlatformEnum::JVT: return "JVT";
        case PlatformEnum::IOS_cn: return "IOS_cn";
        case PlatformEnum::IOS_GP: return "IOS_GP";
        case PlatformEnum::Duvo_cn: return "Duvo_cn";
        case PlatformEnum::Other: return "Other";
    }
    // Reached only by a value cast from a number outside the listed members.
    return "";
}

}  // namespace K_SDK
