// ParseNumber<T>: a whole text read as a number of type T, or nothing (no partial reads, no spaces, no
// infinities or NaN). Option values and other text input use it, and each caller says what range it takes.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Base {

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    static_assert(std::is_arithmetic_v<T>, "ParseNumber reads numbers");
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace Base
