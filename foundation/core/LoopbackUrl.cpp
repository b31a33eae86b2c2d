#include "foundation/core/LoopbackUrl.h"

namespace Kestrel::Core {

bool IsLoopbackHttp(const std::string& url) {
    for (const std::string prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]"})
        if (url.rfind(prefix, 0) == 0 &&
            (url.size() == prefix.size() || url[prefix.size()] == ':' || url[prefix.size()] == '/'))
            return true;
    return false;
}

std::string HttpsOrAllowedLoopback(const std::string& url, bool allowPlainHttp) {
    if (url.rfind("https://", 0) == 0) return url;
    if (allowPlainHttp && IsLoopbackHttp(url)) return url;
    return {};
}

}  // namespace Kestrel::Core
