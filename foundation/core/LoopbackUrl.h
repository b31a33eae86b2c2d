#pragma once
#include <string>

namespace Kestrel::Core {

// A plain-http address on this machine (127.0.0.1, localhost, [::1]): the only plain-http hosts a
// test configuration may name.
bool IsLoopbackHttp(const std::string& url);

}  // namespace Kestrel::Core
