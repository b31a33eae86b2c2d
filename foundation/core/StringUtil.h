#pragma once
#include <string>
#include <string_view>

namespace Kestrel::Core {

// Two reused text builders, for the main thread only.
class StringUtil {
public:
    // Emptied and handed out; the caller finishes its text before the next call.
    static std::string& GetShareStringBuilder();
    static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3);
    static std::string Concat(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view s4);

private:
    static std::string SharedStringBuilder;
    static std::string internalStringBuilder;
};

}  // namespace Kestrel::Core
