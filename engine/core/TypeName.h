// The plain name of a type ("MonoMgr", "Template"): demangled, without its namespaces.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The unqualified, demangled name behind `typeid(T).name()`.
std::string shortTypeName(const char* mangled);

template <typename T> const std::string& shortTypeName()
{
    static const std::string name = shortTypeName(typeid(T).name());
    return name;
}

} // namespace engine
