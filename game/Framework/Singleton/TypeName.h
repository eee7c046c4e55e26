// The plain name of a type ("MonoMgr"), for objects named after the manager they carry.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

template <typename T> const std::string& TypeName()
{
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string full = status == 0 ? demangled.get() : typeid(T).name();
        // Keep the last name of a qualified type: "ns::Foo" gives "Foo".
        auto colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }();
    return name;
}
