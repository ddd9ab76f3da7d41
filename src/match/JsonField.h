#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>

#include "platform/Log.h"

namespace gemfall {

// Copies member `key` of a designer's JSON object into `out` when it is there
// with a fitting type. A member of the wrong type is logged and `out` keeps
// its value, so one typo costs one value, not the file.
template <class T>
bool ReadJsonField(const nlohmann::ordered_json& object, std::string_view key, T& out,
                   std::string_view file) {
    if (!object.is_object()) {
        return false;
    }
    const auto found = object.find(key);
    if (found == object.end()) {
        return false;
    }
    const bool fits = [&] {
        if constexpr (std::is_same_v<T, bool>) {
            return found->is_boolean();
        } else if constexpr (std::is_integral_v<T>) {
            return found->is_number_integer();
        } else if constexpr (std::is_floating_point_v<T>) {
            return found->is_number();
        } else {
            return found->is_string();
        }
    }();
    if (!fits) {
        Log::Warning(file, ": '", key, "' has the wrong type; kept its default");
        return false;
    }
    out = found->template get<T>();
    return true;
}

}  // namespace gemfall
