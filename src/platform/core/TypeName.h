#pragma once

#include <string_view>

namespace gemfall {

// The plain name of a type ("TimeManager" for gemfall::TimeManager), read off
// the compiler's signature of this function.
template <class T>
constexpr std::string_view TypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    // GCC: "... [with T = gemfall::TimeManager; ...]", Clang: "... [T = gemfall::TimeManager]".
    const auto start = name.find("T = ") + 4;
    name = name.substr(start);
    name = name.substr(0, name.find_first_of(";]"));
    const auto colons = name.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

}  // namespace gemfall
