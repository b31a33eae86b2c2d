#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::Core {

// Standard alphabet with padding.
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // None when the text is not strict Base64 (bad characters, length, or padding).
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace Kestrel::Core
