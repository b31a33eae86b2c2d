#pragma once
#include <string>

namespace Kestrel::Core {

// A plain-http address on this machine (127.0.0.1, localhost, [::1]): the only plain-http hosts a
// test configuration may name.
bool IsLoopbackHttp(const std::string& url);

// The address as given when it is https, or plain http on this machine where a test configuration
// allows it; empty otherwise.
std::string HttpsOrAllowedLoopback(const std::string& url, bool allowPlainHttp);

}  // namespace Kestrel::Core
