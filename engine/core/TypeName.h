#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// "Kestrel::Core::TimeMgr" -> "Kestrel.Core.TimeMgr" (namespaces joined by dots).
std::string DemangledName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);
// The name without its namespaces: "TimeMgr".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() { return FullTypeName(typeid(T)); }
template <class T>
std::string ShortTypeName() { return ShortTypeName(typeid(T)); }

}  // namespace engine
