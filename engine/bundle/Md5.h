#pragma once
#include <string>
#include <string_view>

namespace engine {

// 32 lower-case hex digits of the MD5 of the bytes (bundle file names carry it).
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
