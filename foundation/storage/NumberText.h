#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Kestrel::Core {

// Numbers to and from the store's text: "." as the decimal point whatever the locale,
// floats in their shortest form that reads back as the same value.
class NumberText {
public:
    // Drops a fraction ("3.7" is 3); anything else that is not a 32-bit integer gives the default.
    static int32_t ToInt(std::string_view text, int32_t defaultValue = 0);
    static int64_t ToLong(std::string_view text, int64_t defaultValue = 0);
    static float ToFloat(std::string_view text, float defaultValue = 0);
    static std::string FromFloat(float value);
};

}  // namespace Kestrel::Core
