/*
 * Keeps two static buffers, one lent to callers and one used by Concat, so calling Concat while
 * filling the shared builder leaves that text intact.
 */
#include "foundation/core/StringUtil.h"

namespace Kestrel::Core {

std::string StringUtil::SharedStringBuilder;
std::string StringUtil::internalStringBuilder;

std::string& StringUtil::GetShareStringBuilder() {
    SharedStringBuilder.clear();
    return SharedStringBuilder;
}

std::string StringUtil::Concat(std::string_view s1, std::string_view s2, std::string_view s3) {
    internalStringBuilder.clear();
    internalStringBuilder.append(s1).append(s2).append(s3);
    // Returns a copy, so the result outlives the next Concat.
    return internalStringBuilder;
}

std::string StringUtil::Concat(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4) {
    internalStringBuilder.clear();
    internalStringBuilder.append(s1).append(s2).append(s3).append(s4);
    return internalStringBuilder;
}

}  // namespace Kestrel::Core
