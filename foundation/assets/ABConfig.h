#pragma once
#include <string>

namespace Kestrel::Asset {

// One bundle of the "abmd5" list.
struct ABConfig {
    std::string ABName;
    std::string Md5;       // 32 hex digits, or empty
    std::string RealName;  // the bundle's file name
};

}  // namespace Kestrel::Asset
