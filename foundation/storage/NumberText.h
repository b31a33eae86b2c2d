#pragma once
#include <string>

namespace Kestrel::Core {

// The store's text of a float: "." as the decimal point whatever the locale, and the shortest form
// that reads back as the same value.
class NumberText {
public:
    static std::string FromFloat(float value);
};

}  // namespace Kestrel::Core
