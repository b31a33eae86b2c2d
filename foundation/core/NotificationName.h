#pragma once
#include <string_view>

namespace Kestrel::SDK {

// A member stands for the text of its own name.
enum class NotificationName {
    RefreshGlod = 0,
    RefreshLanguage = 1,
};

constexpr std::string_view ToString(NotificationName name) {
    switch (name) {
        case NotificationName::RefreshGlod: return "RefreshGlod";
        case NotificationName::RefreshLanguage: return "RefreshLanguage";
    }
    return {};
}

}  // namespace Kestrel::SDK
