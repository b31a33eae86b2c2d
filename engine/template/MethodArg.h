#pragma once
#include <string>
#include <variant>

namespace engine {

// The argument a bound method takes: none, an int, a float or a string.
enum class MethodArgKind { None = 0, Int = 1, Float = 2, String = 3 };
using MethodArg = std::variant<std::monostate, int, float, std::string>;

inline MethodArgKind KindOf(const MethodArg& arg) { return static_cast<MethodArgKind>(arg.index()); }
inline const char* KindName(MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::Int: return "int";
        case MethodArgKind::Float: return "float";
        case MethodArgKind::String: return "string";
        default: return "";
    }
}

}  // namespace engine
