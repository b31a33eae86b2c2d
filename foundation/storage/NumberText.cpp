/*
 * Turns a float into text with std::to_chars, giving "0" if the conversion reports an error.
 */
#include "foundation/storage/NumberText.h"

#include <charconv>

namespace Kestrel::Core {

std::string NumberText::FromFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace Kestrel::Core
